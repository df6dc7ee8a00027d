// Entry point of zylcli2: decides the edition, starts the trace log, turns the
// arguments into one command line and runs it; the command's status is the exit status.
#include <malloc.h>
#include <strings.h>

#include <csignal>
#include <cstring>
#include <string>

#include "app/Composition.h"
#include "frontend/CliVersion.h"
#include "frontend/CmdToolManager.h"
#include "frontend/CommandLine.h"
#include "frontend/OemSignature.h"
#include "frontend/StandardOutput.h"
#include "frontend/dispatch/CpController.h"
#include "output/CLIHelper.h"
#include "output/DebugFileLogger.h"

// The static C library's start-up asks the kernel for the program's own path (a readlink
// of /proc/self/exe, about a twentieth of a trivial program's start) only to expand
// $ORIGIN in the search paths of libraries loaded at run time; nothing here is loaded
// by such a path. (char*)-1 is the library's own answer for an unknown origin.
extern "C" const char* _dl_get_origin(void)
{
    return reinterpret_cast<const char*>(-1);
}

namespace {

// A run is short and its large buffers come and go: served from the heap instead of
// their own mappings, they are not mapped, faulted in and unmapped again each time.
void tuneAllocator()
{
    mallopt(M_MMAP_THRESHOLD, 4 << 20);
}

// The name the program was started by, without its folder.
std::string programName(const char* path)
{
    if (path == nullptr || path[0] == '\0') {
        return "zylcli2";
    }
    const char* slash = std::strrchr(path, '/');
    return slash != nullptr ? slash + 1 : path;
}

}  // namespace

int main(int argc, char** argv)
{
    // Before any file is opened: a closed standard stream must not lend its number to one.
    stdoutput::holdStandardStreams();
    tuneAllocator();
    // A file that reaches the size limit fails its write, as on a full disk, so that the
    // command reports it and takes back what it made instead of dying mid-file.
    std::signal(SIGXFSZ, SIG_IGN);
    CmdToolManager* manager = CmdToolManager::getInstance();
    composeProgram();

    bool nolog = false;
    for (int i = 0; i < argc; ++i) {
        if (strcasecmp(argv[i], "nolog") == 0) {
            nolog = true;
            _logLevel = 0;
        }
    }
    isOEMQuor = false;
    if (!g_isOEMHonoured(1)) {
        std::strcpy(_logFileName, "tevcli2.log");
        std::strcpy(_confFileName, "tevcli2conf.ini");
        _logLevel = 0;
        isOEMQuor = true;
    }
    if (g_isOEMKLE()) {
        isOEMkl = true;
    }
    DebugFileLogger* logger = DebugFileLogger::getInstance(nolog);

    std::string commandLine;
    if (argc > 1) {
        bool help = false;
        std::string joined = cmdline::joinArguments(argc, argv, &help);
        if (help) {
            _gnpcliHelp = true;
        }
        manager->createCmdString(joined.data(), commandLine);
    } else if (argc == 1) {
        char generalHelp[] = "pleh ? ";
        manager->createCmdString(generalHelp, commandLine);
    }

    std::string loggedLine = argc > 1 ? cmdline::loggedCommandLine(argc, argv) : commandLine;
    // Command lines carry keys and pass phrases: the log only ever sees them masked, and
    // masked per argument, where a value's extent is known.
    DEBUG_LOG(1, "CtMain::main processing for command=%s (%d %d)", loggedLine.c_str(), isOEMQuor ? 1 : 0,
              isOEMkl ? 1 : 0);
    int status = manager->process(commandLine, nullptr);
    DEBUG_LOG(1, "CtMain::main command completed with retcode=%d", status);
    status = cmdline::exitStatus(status, manager->isNPCLI());
    const int delivered = stdoutput::finishStandardOutput(status, programName(argc > 0 ? argv[0] : nullptr));
    if (delivered != status) {
        DEBUG_LOG(1, "CtMain::main the output did not reach standard output whole, exit status %d", delivered);
        status = delivered;
    }
    if (logger != nullptr) {
        DebugFileLogger::destroyInstance();
    }
    return status;
}

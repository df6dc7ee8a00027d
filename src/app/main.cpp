// Entry point of zylcli2: decides the edition, starts the trace log, turns the
// arguments into one command line and runs it; the command's status is the exit status.
#include <strings.h>

#include <cstring>
#include <string>

#include "app/Composition.h"
#include "frontend/CliVersion.h"
#include "frontend/CmdToolManager.h"
#include "frontend/CommandLine.h"
#include "frontend/OemSignature.h"
#include "frontend/dispatch/CpController.h"
#include "output/CLIHelper.h"
#include "output/DebugFileLogger.h"

namespace {

// Runs when main returns; the controller management has nothing to release yet.
class CmdToolCleaner {
 public:
    virtual ~CmdToolCleaner() {}
};

}  // namespace

int main(int argc, char** argv)
{
    CmdToolCleaner cleaner;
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
    if (logger != nullptr) {
        DebugFileLogger::destroyInstance();
    }
    return status;
}

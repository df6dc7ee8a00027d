/*
 * Copies one component image from the controller into a file named by the user. process checks the
 * path length, type and location first, then has the controller write into a temporary file in the
 * same directory, and renames that over the target once the data is written and closed. A failure
 * after the temporary file exists removes it and leaves the target as it was.
 */
#include "commands/controller/GetImageCp.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "base/TrustedFiles.h"
#include "data/controller/CtrlDataManager.h"
#include "output/DebugFileLogger.h"

namespace {

constexpr U32 kHighestType = 8;
constexpr U32 kHighestLocation = 1;
// The longest file name kept; a longer one is refused rather than cut into another name.
constexpr size_t kLongestPath = 149;

}  // namespace

int GetImageCp::process(CpController* cpController, ParsedObject* parsed)
{
    CpStart s;
    if (const int failure = begin(cpController, parsed, cpneeds::kCtrl, s)) {
        return failure;
    }
    DEBUG_LOG(3, "GetImageCp::process Entering");
    const KeyValueAdapter& options = *s.options;
    KeyValue* file = options.get(TOKEN_FILEPATH, 0);
    const std::string path = file != nullptr ? file->getValue() : std::string();
    if (path.size() > kLongestPath) {
        return handleOutput(-1, "File name is longer than 149 characters.");
    }
    KeyValue* type = options.get(TOKEN_CLI_TYPE, 0);
    // Without the option the type is 0. The range check comes before the cast to U8 further down,
    // where 256 would turn into 0.
    const U32 componentType = type != nullptr ? type->getIntValue() : 0;
    if (componentType > kHighestType) {
        return handleOutput(-1, "Invalid Component Image Type");
    }
    U32 location = 0;
    if (KeyValue* where = options.get(TOKEN_LOCATION, 0)) {
        location = where->getIntValue();
        if (location > kHighestLocation) {
            return handleOutput(-1, "Invalid Component location");
        }
    }
    // The file's own rule: an existing file is replaced only when it is the user's.
    std::vector<char> partial(path.begin(), path.end());
    const char suffix[] = ".XXXXXX";
    // sizeof counts the terminating null, which mkstemp needs and the vector does not have yet.
    // For a.bin the template is a.bin.XXXXXX; mkstemp replaces the X characters in place, so
    // partial then holds the real name.
    partial.insert(partial.end(), suffix, suffix + sizeof suffix);
    int fd = path.empty() || !mayReplaceLogFile(path.c_str()) ? -1 : mkstemp(partial.data());
    FILE* out = fd >= 0 ? fdopen(fd, "wb") : nullptr;
    if (out == nullptr) {
        // When fdopen fails, the descriptor is still open and the empty file exists, so both are
        // cleaned up here.
        if (fd >= 0) {
            close(fd);
            unlink(partial.data());
        }
        return handleOutput(-1, "Unable to create temporary file");
    }
    int status = s.ctrl->getComponentImage(static_cast<U8>(componentType), static_cast<U8>(location), out);
    // Buffered data can still fail to be written at fclose, so its result counts, but an earlier
    // error keeps its own code.
    if (std::fclose(out) != 0 && status == 0) {
        status = -1;
    }
    if (status == 0 && std::rename(partial.data(), path.c_str()) != 0) {
        status = -1;
    }
    if (status != 0) {
        unlink(partial.data());
        std::string description;
        getfwerrordescription(status, description, errTypeStr);
        if (description.empty()) {
            description = "Component Image Upload Failed.";
        }
        DEBUG_LOG(3, "GetImageCp::process Exiting retCode:%d", status);
        return handleOutput(status, description);
    }
    DEBUG_LOG(3, "GetImageCp::process Exiting retCode:0");
    return handleOutput(0, "Component Image Upload Successful.");
}

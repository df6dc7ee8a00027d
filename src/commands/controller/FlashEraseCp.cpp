/*
 * Runs one of two requests on the controller's cache flash, erase or rekey, picked by the option
 * present. Each path asks for support first, sends the request, and on failure shows the
 * description of the failing status. Erase is looked at first and returns on its own, so a command
 * carrying both options would not reach the rekey.
 */
#include "commands/controller/FlashEraseCp.h"

#include <string>

#include "data/controller/CtrlDataManager.h"
#include "output/DebugFileLogger.h"
#include "output/messages/CliStatus.h"
#include "output/rows/RowValues.h"

namespace {

// The cache offload's encryption type as the firmware encodes it.
constexpr U8 kCacheOffloadEncryptionNone = 1;

}  // namespace

int FlashEraseCp::process(CpController* cpController, ParsedObject* parsed)
{
    DEBUG_LOG(3, "FlashEraseCp::process Entering");
    CpStart s;
    if (const int failure = begin(cpController, parsed, cpneeds::kCtrl, s)) {
        return failure;
    }
    CtrlDataManager& ctrl = *s.ctrl;
    const KeyValueAdapter& options = *s.options;
    std::string description;
    if (options(TOKEN_FLASHERASE) > 0) {
        bool supported = false;
        // A failed query and a plain no end in the same refusal, so supported counts just when the
        // call returned 0.
        if (ctrl.isNVCacheEraseSupported(&supported) != 0 || !supported) {
            return handleOutput(-1, rows::words()->getCliMessage(CLI_CTRL_NVCACHE_ERASE_NOT_SUPPORTED));
        }
        json::Array objResp;
        const int status = ctrl.startFlashErase(objResp);
        DEBUG_LOG(3, "FlashEraseCp::process - startFlashErase retCode:%d", status);
        if (status != 0) {
            getfwerrordescription(status, description, errTypeStr);
            return handleOutput(status, description);
        }
        // The array handed to startFlashErase becomes a section of the output; on failure it is
        // dropped and the description is shown instead.
        objObj["NVCache Information"] = objResp;
        return handleOutput(0, "");
    }
    if (options(TOKEN_FLASHREKEY) > 0) {
        bool supported = false;
        if (ctrl.isNVCacheRekeySupported(&supported) != 0 || !supported) {
            return handleOutput(-1, rows::words()->getCliMessage(CLI_CTRL_NVCAC_REKEY_NOT_SUPP));
        }
        U8 type = 0;
        bool populated = false;
        bool modifiable = false;
        // A type that cannot be read does not hold the rekey back.
        if (ctrl.getCacheOffloadEncryptionType(&type, &populated, &modifiable) == 0 && populated &&
            type == kCacheOffloadEncryptionNone) {
            // The rekey is refused here when the type was read, is populated and equals 1, which
            // means there is no encryption to change a key for.
            return handleOutput(-1, rows::words()->getCliMessage(CLI_CTRL_NVCAC_REKEY_NONE));
        }
        const int status = ctrl.setFlashRekey();
        DEBUG_LOG(3, "FlashEraseCp::process - setFlashRekey retCode:%d", status);
        if (status != 0) {
            getfwerrordescription(status, description, errTypeStr);
            return handleOutput(status, description);
        }
        return handleOutput(0, rows::words()->getCliMessage(CLI_CTRL_NVCAC_REKEY_SUCC));
    }
    // With neither option nothing is sent and the answer is an empty success.
    return handleOutput(0, "");
}

#include "commands/vdrive/VdOperationCp.h"

#include <string>
#include <utility>

#include "commands/vdrive/VdTargets.h"
#include "data/config/ConfigDataManager.h"
#include "data/config/VirtualDisk.h"
#include "data/controller/CtrlDataManager.h"
#include "data/volume/VolumeDataManager.h"
#include "grammar/CmdObject.h"
#include "grammar/TokenNumbers.h"
#include "output/CLIHelper.h"
#include "output/messages/CliStatus.h"

int runVdOperationCommand(CLIHelper& out, const VdOperationCommand& command, CpController* cpController,
                          ParsedObject* parsed)
{
    const U8 needs = cpneeds::kVolumes | cpneeds::kConfig | (command.needsSuspendResume ? cpneeds::kCtrl : 0);
    CpStart s;
    if (const int failure = cpBegin(out, cpController, parsed, needs, s, {{needs, CLI_FAILED_TO_GET_CONFIGURATION}})) {
        return failure;
    }
    if (const int status = s.config->createVDList(false)) {
        return out.handleOutput(status, cfgMessage(CLI_FAILED_TO_GET_CONFIGURATION));
    }
    if (command.needsSuspendResume) {
        bool supported = false;
        if (const int status = s.ctrl->isSuspendResumeBGOpsSupported(&supported)) {
            std::string text, type;
            out.getfwerrordescription(status, text, type);
            return out.handleOutput(-1, text.empty() ? cfgMessage(CLI_FAILED_TO_COMMUNICATE_WITH_CTRL) : text);
        }
        if (!supported) {
            return out.handleOutput(-1, cfgMessage(command.unsupported));
        }
    }
    KeyValueAdapter& o = *s.options;
    VdList* list = s.config->getVdList();
    const U16 count = list != nullptr ? list->getCount() : 0;
    const CfgTargets targets = cfgTargets(o, TOKEN_OBJ_VD, "VALL");
    if (targets.all && count == 0) {
        return out.handleOutput(-1, cfgMessage(CLI_STAT_VD_NOT_CONFIG));
    }
    if (list != nullptr) {
        list->sort(command.sort);
    }
    const VdOperation* op = nullptr;
    for (const VdOperation& candidate : command.operations) {
        if (o(candidate.token) > 0) {
            op = &candidate;
        }
    }
    const size_t n = targets.all ? count : targets.numbers.size();
    bool partial = false;
    int retVal = 0;
    auto row = [&](U16 ld, const char* word, int status, const std::string& text, const std::string& type) {
        json::Object r;
        out.crtDtldStatusForLdOp(ld, word, status, text, r, type);
        out.arrStat.Insert(std::move(r));
        partial = partial || status != 0;
    };
    for (size_t i = 0; i < n; ++i) {
        const U64 number = targets.all ? vdDisplayId(list->get(static_cast<U16>(i))) : targets.numbers[i];
        const U16 ld = static_cast<U16>(number);
        VirtualDisk* vd = vdNamed(list, s.volumes, targets.all, number);
        if (vd == nullptr) {
            row(ld, "", -1, cfgMessage(CLI_VD_INVLD_NUM), "CLI");
            continue;
        }
        if (op == nullptr) {
            continue;
        }
        retVal = (vd->*op->request)();
        if (retVal != 0) {
            std::string text, type;
            out.getfwerrordescription(retVal, text, type);
            row(ld, op->rowWord, retVal, text.empty() ? cfgMessage(op->failure) : text, type);
        } else {
            row(ld, op->rowWord, 0, "", "-");
        }
    }
    const std::string text = partial ? "" : cfgMessage(op != nullptr ? op->success : command.generic);
    const int printed = out.handleOutput(partial ? 1 : 0, text);
    if (!partial) {
        return printed != 0 ? printed : retVal;
    }
    // A printed failure never exits 0.
    if (command.failureIsMinusOne) {
        return -1;
    }
    return retVal != 0 ? retVal : 1;
}

/*
 * Shows or clears the bad block tables of the virtual drives named, or of all of them. After the
 * support check and a fresh read of the configuration, the command takes one of three ways: one
 * request for all logs, one request per listed drive, or one clear per drive. Results gather in a
 * local table, while refusals and failures go to arrStat and mark the run as partial. The table
 * joins the output object after the loops, and the partial mark then decides the printed status
 * and the exit code.
 */
#include "commands/vdrive/BbmtCp.h"

#include <cstdio>
#include <string>
#include <utility>

#include "commands/vdrive/VdTargets.h"
#include "data/config/ConfigDataManager.h"
#include "data/config/VirtualDisk.h"
#include "data/controller/CtrlDataManager.h"
#include "data/volume/VolumeDataManager.h"
#include "grammar/CmdObject.h"
#include "output/messages/CliStatus.h"
#include "output/rows/RowValues.h"

namespace {

// The format must hold exactly one %s, which takes the configured word for a virtual drive. With
// "VD" as that word, "Get %s BBM Table" becomes "Get VD BBM Table". Text beyond 95 characters is
// cut.
std::string withVdWord(const char* format)
{
    char text[96];
    std::snprintf(text, sizeof text, format, rows::words()->STR_VD_OBJ);
    return text;
}

}  // namespace

int BbmtCp::process(CpController* cpController, ParsedObject* parsed)
{
    CpStart s;
    if (const int failure = begin(cpController, parsed, cpneeds::kCtrl | cpneeds::kVolumes | cpneeds::kConfig, s,
                                  {{cpneeds::kCtrl, CLI_VD_BBM_NOT_SUPPORTED},
                                   {cpneeds::kVolumes, CLI_FAILED_TO_GET_CONFIGURATION},
                                   {cpneeds::kConfig, CLI_FAILED_TO_GET_CONFIG_INSTANCE}})) {
        return failure;
    }
    U8 supported = 0;
    // The call's own result is dropped. The flag starts at 0, so a query that leaves it unset is
    // treated as no support.
    if (s.ctrl->isBBMSupported(&supported), supported == 0) {
        return printNow(-1, cfgMessage(CLI_VD_BBM_NOT_SUPPORTED));
    }
    // Runs before getVdList so that the list comes from the refreshed configuration. The variable
    // is used again below for the status of the latest request.
    int last = s.config->updateConfig(s.controller, false, false, true, false, false);
    if (last != 0) {
        std::string text, type;
        getfwerrordescription(last, text, type);
        json::Object row;
        formOpStat(last, "BBMT", text, row, type, "", 0xFFFF);
        arrStat.Insert(std::move(row));
        return printNow(last, text);
    }
    KeyValueAdapter& o = *s.options;
    VdList* list = s.config->getVdList();
    const U16 count = list != nullptr ? list->getCount() : 0;
    const CfgTargets targets = cfgTargets(o, TOKEN_OBJ_VD, "VALL");
    if (targets.all && count == 0) {
        return printNow(0, cfgMessage(CLI_STAT_VD_NOT_CONFIG));
    }
    const size_t n = targets.all ? count : targets.numbers.size();
    // Sorted before the loops, so that a run over all drives follows the sorted order.
    ConfigDataManager::sortVdList(list);
    const bool show = s.cmd->getTokenId() == TOKEN_SHOW;
    const std::string operation = withVdWord(show ? "Get %s BBM Table" : "Delete %s BBM Table");
    bool partial = false;
    json::Array table;
    // Tells the two arrays apart by address: a row put into arrStat marks the run as partial,
    // whatever its status. Success rows therefore have to go into the table.
    auto row = [&](json::Array& to, U16 ld, int status, const std::string& text, const std::string& type) {
        json::Object r;
        crtDtldStatusForLdOp(ld, operation, status, text, r, type);
        to.Insert(std::move(r));
        partial = partial || &to == &arrStat;
    };
    // Prefers the description of the status and falls back to the command's own message; the error
    // type is filled in either case.
    auto refusedText = [&](int status, int message, std::string& type) {
        std::string text;
        getfwerrordescription(status, text, type);
        return text.empty() ? cfgMessage(message) : text;
    };
    // A listed number must name a configured drive.
    auto listedValid = [&](U64 number) {
        // The range is tested before the cast, because 65537 cut to 16 bits would be 1 and pass as
        // drive 1.
        if (number <= 0xFFFF && s.volumes->isTargetIdValid(static_cast<U16>(number), false)) {
            return true;
        }
        row(arrStat, static_cast<U16>(number), -1, cfgMessage(CLI_VD_INVLD_NUM), "CLI");
        return false;
    };
    if (show && targets.all) {
        // One request covers all drives, so a failure here has no drive to be charged to and ends
        // the command.
        last = s.volumes->getLdBBMLogAll(&table);
        if (last != 0) {
            std::string type;
            const std::string text = refusedText(last, CLI_VD_BBM_LOG_GET_FAIL, type);
            json::Object r;
            formOpStat(last, operation, text, r, type, "", 0xFFFF);
            arrStat.Insert(std::move(r));
            return recordForDispatch(last, "");
        }
        if (table.Empty()) {
            return printNow(0, withVdWord("%s BBM table is empty"));
        }
    } else if (show) {
        for (U64 number : targets.numbers) {
            if (!listedValid(number)) {
                continue;
            }
            last = s.volumes->getLdBBMLog(static_cast<U16>(number), &table);
            if (last != 0) {
                std::string type;
                const std::string text = refusedText(last, CLI_VD_BBM_LOG_GET_FAIL, type);
                // The row shows -1, while the real status stays in the variable that the exit code
                // is taken from.
                row(arrStat, static_cast<U16>(number), -1, text, type);
            }
        }
    } else {
        for (size_t i = 0; i < n; ++i) {
            const U64 number = targets.all ? vdDisplayId(list->get(static_cast<U16>(i))) : targets.numbers[i];
            if (!targets.all && !listedValid(number)) {
                continue;
            }
            VirtualDisk* vd = vdByDisplayId(list, number);
            if (vd == nullptr) {
                continue;
            }
            const U16 ld = static_cast<U16>(number);
            U8 badBlocks = 0;
            vd->getBadBlockStatus(&badBlocks);
            if (badBlocks == 0) {
                // An empty table counts as a refusal: the row goes to arrStat, the run becomes
                // partial and no clear is sent.
                row(arrStat, ld, -1, withVdWord("%s BBM table is empty"), "CLI");
                continue;
            }
            last = vd->clearVdBadBlock();
            if (last != 0) {
                std::string type;
                const std::string text = refusedText(last, CLI_VD_BBM_LOG_CLEAR_FAIL, type);
                row(arrStat, ld, last, text, type);
            } else {
                row(table, ld, 0, cfgMessage(CLI_VD_BBM_LOG_CLEAR_SUCCESS), "-");
            }
        }
    }
    if (!table.Empty()) {
        objObj[withVdWord("%s Bad Block Management Table")] = std::move(table);
    }
    if (isOEMkl) {
        objObj["Legacy Message"] = json::String("VD - Volume | LD - Volume\n");
    }
    const int printed = printNow(partial ? 1 : 0, "");
    // A printed failure never exits 0: the last failed request's status, else 1.
    if (partial) {
        // The variable holds the status of the latest request. If drive 1 fails with 5 and drive 2
        // then succeeds, it is back at 0 and the command returns 1.
        return last != 0 ? last : 1;
    }
    return printed != 0 ? printed : last;
}

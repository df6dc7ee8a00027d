#include "commands/vdrive/ShowVdInfoCp.h"

#include <climits>
#include <cstdio>
#include <utility>
#include <vector>

#include "commands/vdrive/VdTargets.h"
#include "data/Qk8Fields.h"
#include "data/config/ConfigDataManager.h"
#include "data/config/VirtualDisk.h"
#include "data/controller/CtrlDataManager.h"
#include "data/volume/VdTexts.h"
#include "data/volume/VolumeDataManager.h"
#include "grammar/CmdObject.h"
#include "output/json/Writer.h"
#include "output/messages/CliStatus.h"
#include "output/rows/RowValues.h"
#include "wire/qk8/DriveAu.h"

namespace {

constexpr U16 kComplete = 0xFFFF;
constexpr U8 kStatusWithPercent = 1;
constexpr U8 kStatusWithTime = 3;

// The progress options in the order they are tested: option, selector, the operation
// the firmware reports for it, and its "Operation" text (null: the migrate word).
struct ProgressOption {
    U16 token;
    U8 selector;
    U8 operation;
    const char* text;
};
constexpr ProgressOption kProgressOptions[] = {
    {TOKEN_INIT, 0, QK8_LD_OPERATION_FGI, "INIT"},     {TOKEN_CC, 1, QK8_LD_OPERATION_CC, "CC"},
    {TOKEN_BGI, 2, QK8_LD_OPERATION_BGI, "BGI"},       {TOKEN_OCE, 4, QK8_LD_OPERATION_OCE, nullptr},
    {TOKEN_ERASE, 5, QK8_LD_OPERATION_ERASE, "ERASE"},
};

const ProgressOption* bySelector(U8 selector)
{
    for (const ProgressOption& o : kProgressOptions) {
        if (o.selector == selector) {
            return &o;
        }
    }
    return nullptr;
}

const char* operationText(const ProgressOption& o)
{
    return o.text != nullptr ? o.text : rows::words()->STR_OBJ_MIGRATE;
}

void notInProgress(json::Object& row)
{
    row["Progress%"] = rows::dash();
    row["Status"] = json::String(cfgMessage(CLI_VD_NOT_IN_PROGRESS));
    row["Estimated Time Left"] = rows::dash();
}

// The text of the last response, or the catalogue's message when it has none.
std::string responseOr(CLIHelper& out, int status, int message, std::string& type)
{
    std::string text;
    out.getfwerrordescription(status, text, type);
    return text.empty() ? cfgMessage(message) : text;
}

}  // namespace

std::string vdEstimatedTimeLeft(U16 progress, U32 elapsedSecs)
{
    const float done = 100.0f * static_cast<float>(progress) / 65535.0f;
    // Nothing done gives no rate to go by; an estimate beyond 32 bits is no estimate.
    if (done <= 0.0f) {
        return "-";
    }
    const float left = static_cast<float>(elapsedSecs) / done * (100.0f - done);
    if (left > static_cast<float>(INT_MAX)) {
        return "-";
    }
    return vdtext::durationText(static_cast<long long>(left));
}

void ShowVdInfoCp::crtDtldStatus(U16 ldNumber, int retCode, std::string opStat, json::Object& objStat,
                                 std::string errType)
{
    objStat[rows::words()->STR_VD_OBJ] = json::Number(ldNumber);
    rows::vdResultColumns(objStat, retCode, errType, opStat);
}

void ShowVdInfoCp::showVdOpProgress(U16 ldNumber, QK8_LD_PROGRESS progress, U8 vdOp, json::Object& objVd)
{
    objVd[rows::words()->STR_VD_OBJ] = json::Number(ldNumber);
    const ProgressOption* option = bySelector(vdOp);
    objVd["Operation"] = json::String(option != nullptr ? operationText(*option) : "-");
    if (option == nullptr || progress.operation != option->operation) {
        notInProgress(objVd);
        return;
    }
    const U8 status = static_cast<U8>(qk8Field<kQk8ProgressFieldTable>(&progress.progress, "info.status"));
    const bool suspended = qk8Field<kQk8ProgressFieldTable>(&progress.progress, "info.suspended") != 0;
    const U16 done = progress.progress.qkProgress.progress;
    if (status == kStatusWithPercent || status == kStatusWithTime) {
        objVd["Progress%"] = json::Number(static_cast<long>(done) * 100 / 65535);
    } else {
        objVd["Progress%"] = rows::dash();
    }
    if (done == kComplete) {
        objVd["Status"] = json::String("Completed");
        objVd["Estimated Time Left"] = rows::dash();
        return;
    }
    objVd["Status"] = json::String(suspended ? "Suspended" : "In Progress");
    objVd["Estimated Time Left"] = json::String(
        status == kStatusWithTime ? vdEstimatedTimeLeft(done, progress.progress.qkProgress.elapsedSecs) : "-");
}

int ShowVdInfoCp::process(CpController* cpController, ParsedObject* parsed)
{
    CpStart s;
    if (const int failure = begin(cpController, parsed, cpneeds::kCtrl | cpneeds::kVolumes | cpneeds::kConfig, s,
                                  {{cpneeds::kVolumes, CLI_FAILED_TO_GET_CONFIGURATION},
                                   {cpneeds::kConfig, CLI_FAILED_TO_GET_CONFIG_INSTANCE}})) {
        return failure;
    }
    Controller* controller = s.controller;
    KeyValueAdapter& o = *s.options;
    if (const int status = s.config->updateConfig(controller, false, false, true, false, false)) {
        std::string text, type;
        getfwerrordescription(status, text, type);
        json::Object row;
        formOpStat(status, "VirtualDrive", text, row, type, "", 0xFFFF);
        arrStat.Insert(std::move(row));
        return printNow(status, cfgMessage(CLI_FAILED_TO_GET_CONFIGURATION));
    }
    if (o(TOKEN_OCE) > 0) {
        bool supported = false;
        if (s.ctrl == nullptr || s.ctrl->isOCESupported(&supported) != 0 || !supported) {
            return printNow(-1, cfgMessage(CLI_VD_OCE_NOT_SUPPORTED));
        }
    }
    const bool showAll = o(TOKEN_ALL) > 0;
    const bool withOsName = o(TOKEN_NO_OSDRIVENAME) == 0;
    const ProgressOption* progressOption = nullptr;
    for (const ProgressOption& p : kProgressOptions) {
        if (o(p.token) > 0) {
            progressOption = &p;
            break;
        }
    }

    VdList* list = s.config->getVdList();
    const U16 count = list != nullptr ? list->getCount() : 0;
    const CfgTargets targets = cfgTargets(o, TOKEN_OBJ_VD, "VALL");
    if (targets.all && count == 0) {
        return printNow(0, cfgMessage(CLI_STAT_VD_NOT_CONFIG));
    }
    const size_t n = targets.all ? count : targets.numbers.size();
    ConfigDataManager::sortVdList(list);

    const bool textWriter = json::WriterFactory::getWriterType() == json::WriterFactory::LegacyWriter;
    json::Array shown;
    json::Object vdRow;
    VirtualDisk* legendVd = nullptr;
    bool partial = false;
    auto failure = [&](U16 number, int status, const std::string& text, const std::string& type) {
        json::Object row;
        crtDtldStatus(number, status, text, row, type);
        arrStat.Insert(std::move(row));
        partial = true;
    };
    auto success = [&](U16 number) {
        json::Object row;
        crtDtldStatus(number, 0, "", row, "-");
        arrStat.Insert(std::move(row));
    };
    // The configuration is read once for every listed id: a long range costs one read.
    std::vector<bool> usedIds;
    const bool idsRead = !targets.all && s.volumes->usedTargetIds(usedIds);
    for (size_t i = 0; i < n; ++i) {
        U64 number = 0;
        if (targets.all) {
            number = vdDisplayId(list->get(static_cast<U16>(i)));
        } else {
            number = targets.numbers[i];
            // An unreadable configuration refuses no id, as the look-up by id does.
            if (number > 0xFFFF || (idsRead && !usedIds[number])) {
                failure(static_cast<U16>(number), -1, cfgMessage(CLI_VD_INVLD_NUM), "CLI");
                continue;
            }
        }
        const U16 ld = static_cast<U16>(number);
        VirtualDisk* vd = vdByDisplayId(list, number);
        if (vd == nullptr) {
            continue;
        }
        std::string type;
        if (progressOption != nullptr) {
            QK8_LD_PROGRESS* progress = nullptr;
            if (const int status = vd->getProgress(&progress)) {
                const std::string text = responseOr(*this, status, CLI_VD_GET_PROGRESS_FAIL, type);
                failure(ld, status, text, type);
                continue;
            }
            if (progress != nullptr) {
                showVdOpProgress(ld, *progress, progressOption->selector, vdRow);
            } else {
                vdRow[rows::words()->STR_VD_OBJ] = json::Number(ld);
                vdRow["Operation"] = json::String(operationText(*progressOption));
                notInProgress(vdRow);
            }
            shown.Insert(vdRow);
            success(ld);
        } else if (showAll) {
            int status = 0;
            if (textWriter) {
                status = vd->getVdDetldInfo(objObj, getCtrlIDorSasAddr(), withOsName);
            } else {
                json::Object detail;
                status = vd->getVdDetldInfo(detail, getCtrlIDorSasAddr(), withOsName);
                shown.Insert(std::move(detail));
            }
            if (status != 0) {
                failure(ld, status, responseOr(*this, status, CLI_VD_INFO_GET_FAIL, type), type);
            } else {
                success(ld);
            }
        } else {
            if (const int status = vd->getVdInfo(vdRow)) {
                failure(ld, status, responseOr(*this, status, CLI_VD_INFO_GET_FAIL, type), type);
            } else if (!vdRow.Empty()) {
                success(ld);
                shown.Insert(vdRow);
                legendVd = vd;
            }
        }
    }

    if (progressOption != nullptr) {
        if (!shown.Empty()) {
            char key[64];
            std::snprintf(key, sizeof key, "%s Operation Status", rows::words()->STR_VD_OBJ);
            objObj[key] = std::move(shown);
        }
    } else if (showAll) {
        if (json::WriterFactory::getWriterType() == json::WriterFactory::JSONWriter) {
            objObj[rows::words()->STR_VDS_DET_OBJ] = std::move(shown);
        }
    } else if (!shown.Empty()) {
        objObj[rows::words()->STR_VDS_DET_OBJ] = std::move(shown);
        if (legendVd != nullptr) {
            objObj["Legacy Message"] = json::String(legendVd->getLegends(1));
        }
    }
    return printNow(partial ? 1 : 0, "");
}

#include "commands/configuration/CpDelVD.h"

#include <algorithm>

#include "data/config/ConfigDataManager.h"
#include "data/controller/CtrlDataManager.h"
#include "data/volume/VolumeDataManager.h"
#include "facade/ArkLIBFacade.h"
#include "frontend/dispatch/CpController.h"
#include "grammar/CmdObject.h"
#include "output/messages/CliStatus.h"
#include "output/messages/Resource.h"
#include "output/rows/RowValues.h"

namespace {

// What the boot-device question answers for a virtual drive that may not go unforced.
constexpr U8 kExposedOs = 1;
constexpr U8 kObjectLd = 2;

int exposedMessage(U8 exposedType)
{
    return exposedType == kExposedOs ? CLI_VD_HAS_OS : CLI_VD_HAS_OS_PARTITION_COULD_NOT_READ;
}

// A row of one virtual drive; the number is shown as typed, even beyond 16 bits.
void deleteRow(long number, int retCode, const std::string& opStat, json::Object& row, const std::string& errType)
{
    row[rows::words()->STR_VD_OBJ] = json::Number(number);
    rows::vdResultColumns(row, retCode, errType, opStat);
}

}  // namespace

CpDelVD::~CpDelVD()
{
    qk8FreeRecord(ldIdBitmap);
}

void CpDelVD::crtDtldStatus(U16 ldNumber, int retCode, std::string opStat, json::Object& objStat, std::string errType)
{
    deleteRow(ldNumber, retCode, opStat, objStat, errType);
}

void CpDelVD::populateLDIDList()
{
    if (ldIdBitmap == nullptr || listFilled) {
        return;
    }
    listFilled = true;
    const U32 n = ldIdBitmap->numberOfValidBits;
    ldIdList.reserve(n);
    for (U32 bit = 0; bit < (n + 31) / 32 * 32 && ldIdList.size() < n; ++bit) {
        if (qk8BitmapTest(ldIdBitmap, bit)) {
            ldIdList.push_back(static_cast<S32>(bit));
        }
    }
    ldCount = static_cast<U16>(ldIdList.size());
}

int CpDelVD::returnStatus(int retCode, std::string opStat)
{
    if (opStat.empty() && retCode == 0) {
        opStat = cfgMessage(CLI_STAT_DELETE_VD);
    } else if (opStat.empty() && retCode != -1) {
        std::string type;
        getfwerrordescription(retCode, opStat, type);
        if (opStat.empty()) {
            opStat = cfgMessage(CLI_STAT_DELETE_VD_FAILED);
        }
    }
    setError(retCode, opStat);
    return handleOutput(retCode, opStat);
}

int CpDelVD::process(CpController* cpController, ParsedObject* parsed)
{
    CpStart s;
    if (const int failure = begin(cpController, parsed, cpneeds::kCtrl | cpneeds::kVolumes, s)) {
        return failure;
    }
    CtrlDataManager* ctrl = s.ctrl;
    VolumeDataManager* volumes = s.volumes;
    KeyValueAdapter& options = *s.options;
    if (ldIdBitmap == nullptr) {
        if (const int status = volumes->getLDIDBitmap(&ldIdBitmap)) {
            std::string text, type;
            getfwerrordescription(status, text, type);
            return returnStatus(status, text);
        }
    }
    populateLDIDList();
    if (options(TOKEN_CONFIG) != 0) {
        return deleteConfig(s, options);
    }
    const CfgTargets targets = cfgTargets(options, TOKEN_OBJ_VD, "VALL");
    if (targets.all && ldCount == 0) {
        return printNow(0, cfgMessage(CLI_STAT_VD_NOT_CONFIG));
    }
    const bool discard = options(TOKEN_DISCARDCACHE) != 0;
    const bool force = options(TOKEN_FORCE) != 0;
    const size_t passes = targets.all ? ldCount : targets.numbers.size();
    bool failed = false;
    for (size_t i = 0; i < passes; ++i) {
        const U64 number = targets.all ? static_cast<U64>(ldIdList[i]) : targets.numbers[i];
        const bool known = std::find(ldIdList.begin(), ldIdList.end(), static_cast<S64>(number)) != ldIdList.end();
        json::Object row;
        if (!known) {
            deleteRow(static_cast<long>(number), -1, cfgMessage(CLI_VD_INVLD_NUM), row, "CLI");
            arrStat.Insert(std::move(row));
            failed = true;
            continue;
        }
        const U16 target = static_cast<U16>(number);
        if (discard) {
            bool supported = false;
            if (ctrl->isDiscardcacheSupported(&supported) != 0 || !supported) {
                return returnStatus(-1, cfgMessage(CLI_DISCARDCC_NOT_SUPPORTTED_ON_VD));
            }
        }
        U8 exposed = 0;
        if (!force && ctrl->isOSDriveOrLD(target, &exposed, kObjectLd)) {
            failed = true;
            crtDtldStatus(target, -1, cfgMessage(exposedMessage(exposed)), row, "CLI");
        } else if (const int status = volumes->deleteVd(target, discard ? 1 : 0)) {
            failed = true;
            std::string text, type;
            getfwerrordescription(status, text, type);
            crtDtldStatus(target, status, text.empty() ? cfgMessage(CLI_STAT_DELETE_VD_FAILED) : text, row, type);
        } else {
            crtDtldStatus(target, 0, "-", row, "-");
        }
        arrStat.Insert(std::move(row));
    }
    return returnStatus(failed ? -1 : 0, "");
}

int CpDelVD::deleteConfig(CpStart& s, KeyValueAdapter& keyValues)
{
    cpMoreManagers(s, cpneeds::kConfig);
    CtrlDataManager* ctrl = s.ctrl;
    ConfigDataManager* config = s.config;
    if (ctrl == nullptr || config == nullptr) {
        return -1;
    }
    const bool force = keyValues(TOKEN_FORCE) != 0;
    for (size_t i = 0; !force && i < ldIdList.size(); ++i) {
        U8 exposed = 0;
        if (ctrl->isOSDriveOrLD(static_cast<U16>(ldIdList[i]), &exposed, kObjectLd)) {
            return returnStatus(-1, cfgMessage(exposedMessage(exposed)));
        }
    }
    const int status = config->clearConfiguration(force);
    std::string text = cfgMessage(CLI_CTRL_CFG_CLEAR_SUCCESS);
    if (status != 0) {
        std::string type;
        getfwerrordescription(status, text, type);
        if (text.empty()) {
            text = cfgMessage(CLI_CTRL_CFG_CLEAR_FAIL);
        }
    }
    return returnStatus(status, text);
}

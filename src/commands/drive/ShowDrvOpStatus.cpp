/*
 * Shows one chosen aspect of each selected drive, such as operation progress, phy error counters,
 * key id, power-on hours, SMART data or telemetry logs. process resolves the selection, checks
 * controller capabilities, and then hands a fresh Drive record to one handler per drive. The
 * record carries the address strings and the row being built, while results gather in shared
 * output objects and overallStat_. A handler that returns a value has already finished the output,
 * so the command ends there; otherwise the loop moves to the next drive.
 */
#include "commands/drive/ShowDrvOpStatus.h"

#include <cstdio>
#include <cstring>
#include <utility>

#include "commands/drive/DrvPhyCounters.h"
#include "data/config/PhysicalDevice.h"
#include "data/controller/CtrlDataManager.h"
#include "data/drive/DriveDataManager.h"
#include "data/drive/PdPassthruData.h"
#include "facade/ArkLIBFacade.h"
#include "frontend/dispatch/CpController.h"
#include "grammar/CmdObject.h"
#include "grammar/KeyValue.h"
#include "output/DebugFileLogger.h"
#include "output/json/Writer.h"
#include "output/messages/CliStatus.h"
#include "output/messages/CtMessage.h"
#include "output/messages/Resource.h"

namespace {

// Besides being a selection status, this is the overall status for drives that a handler turns
// down without a firmware code.
constexpr int kSelectionFailed = 255;
// The length that both counter parsers and the hex dump are told the counter buffer has.
constexpr U32 kCounterLogBytes = 512;
constexpr U8 kSas = QK8_PD_INTERFACE_TYPE_SAS, kSata = QK8_PD_INTERFACE_TYPE_SATA;
constexpr int kTelemetryHostLog = 7, kTelemetryControllerLog = 8;
// getDriveTelemetryLogs can return these message ids in place of a firmware status, so they must
// be tested before a firmware text is looked up.
constexpr int kFileOpenFailed = CLI_STAT_FILE_READ_FAIL, kFileWriteFailed = CLI_CTRL_LOG_FILE_FAIL;
// Progress is a 16-bit fraction, so this largest value means 100 percent.
constexpr U16 kProgressDone = 0xFFFF;

std::string message(int id)
{
    return Resource::getInstance()->getCliMessage(id);
}

bool textOutput()
{
    return json::WriterFactory::getWriterType() == json::WriterFactory::LegacyWriter;
}

// The operations an option counts as its own, in the order the options are tested.
struct ProgressOption {
    U16 token;
    // Places not listed in the table are filled with zero; matches passes over entries equal to
    // QK8_PD_AU_OPERATION_NONE.
    U8 operations[3];
};
constexpr ProgressOption kProgressOptions[] = {
    {TOKEN_REBUILD, {QK8_PD_AU_OPERATION_REBUILD}},
    {TOKEN_REPLACE_DRIVE, {QK8_PD_AU_OPERATION_COPYBACK}},
    {TOKEN_CLEAR, {QK8_PD_AU_OPERATION_CLEAR}},
    {TOKEN_ERASE, {QK8_PD_AU_OPERATION_ERASE, QK8_PD_AU_OPERATION_SANITIZE}},
    {TOKEN_PATROLREAD, {QK8_PD_AU_OPERATION_PR}},
    {TOKEN_RECONFIG,
     {QK8_PD_AU_OPERATION_NVME_RECONFIGURE, QK8_PD_AU_OPERATION_DEPOPULATION, QK8_PD_AU_OPERATION_RESTORATION}},
};

// Only the first option present, in table order, is compared. With rebuild and erase both given, a
// running sanitize does not match, because the rebuild entry already answers false.
bool matches(KeyValueAdapter& o, U8 operation)
{
    for (const ProgressOption& p : kProgressOptions) {
        if (!o(p.token))
            continue;
        for (U8 op : p.operations)
            if (op != QK8_PD_AU_OPERATION_NONE && op == operation)
                return true;
        return false;
    }
    return false;
}

// Tells process whether progress records have to be fetched; it reads the same table as matches,
// so a new entry takes effect in both.
bool anyProgressOption(KeyValueAdapter& o)
{
    for (const ProgressOption& p : kProgressOptions)
        if (o(p.token))
            return true;
    return false;
}

// A capability check that must succeed and answer true.
template <class Check>
bool supported(CtrlDataManager* ctrl, Check check)
{
    bool yes = false;
    return (ctrl->*check)(&yes) == 0 && yes;
}

}  // namespace

// Extrapolates the remaining time from the average speed so far. Progress 13107 is 20 percent;
// after 60 seconds that gives 60 / 20 * 80 = 240 seconds. At full progress the result is 0.
U32 drvOpEstimateSeconds(U16 progress, U32 elapsed)
{
    float x = 100.0f * static_cast<float>(progress) / 65535.0f;
    // No progress means no speed to extrapolate from, and the division below would be by zero.
    if (x == 0.0f)
        return 0;
    float t = static_cast<float>(elapsed) / x * (100.0f - x);
    return t > 0.0f ? static_cast<U32>(t) : 0;
}

ShowDrvOpStatus::ShowDrvOpStatus()
{
    OprStr = "Show Drive Information";
}

std::string ShowDrvOpStatus::getLegends()
{
    return "EID-Enclosure Persistent ID|Slt-Slot No/Drive Bay No|PD-Drive|PID-Persistent ID|PortNum - Port "
           "Number\nPhyNo - Phy Number | InvalDwdCnt - Invalid dword count|RungDispartyErrCnt - Running Disparity "
           "error count\nLosOfDwrdSynCnt - Loss of dword synchronization count | PhyResetPrbCnt - Phy reset problem "
           "count\n";
}

// Writes a failure row whose text is the firmware's if there is one, else the fixed text; with a
// null fixed text the row may stay without a reason.
void ShowDrvOpStatus::failRow(Drive& d, int status, const char* fixed)
{
    // Cleared so that the emptiness test below judges only what this lookup wrote.
    d.opStat[0] = '\0';
    getFWErrorMsg(static_cast<U32>(status), d.opStat, errTypeStr);
    if (d.opStat[0] == '\0' && fixed != nullptr)
        snprintf(d.opStat, sizeof d.opStat, "%s", fixed);
    buildDrvCmdStatus(d.drvStr, d.devId, d.opStat, errTypeStr, status);
}

int ShowDrvOpStatus::process(CpController* cpController, ParsedObject* parsed)
{
    DEBUG_LOG(3, "ShowDrvOpStatus::process - Entering");
    CpStart s;
    if (const int failure = begin(cpController, parsed, cpneeds::kCtrl | cpneeds::kDrives, s)) {
        return failure;
    }
    // Kept in a member because handlers such as keyId ask the controller for capabilities
    // themselves.
    ctrl_ = s.ctrl;
    overallStat_ = 0;
    ArrayList<PhysicalDevice*> list(4);
    json::Array arrDrive;
    int retCode = s.drives->extractDriveList(s.controller, s.cmd, &list, arrDrive, false);
    if (retCode != 0 || list.getCount() == 0) {
        DEBUG_LOG(3, "ShowDrvOpStatus::process - No drives found.");
        if (!arrDrive.Empty()) {
            arrStat = arrDrive;
        }
        // The code is translated only when the selection left no rows. If the translation is
        // empty, the not-found message stands in, so the row has a text.
        if (retCode != 0 && retCode != kSelectionFailed && arrDrive.Empty()) {
            std::string errMsg;
            getfwerrordescription(retCode, errMsg, errTypeStr);
            if (errMsg.empty()) {
                errMsg = message(CLI_STAT_DRV_NOT_FND);
                errTypeStr = "CLI";
            }
            json::Object objResp;
            formOpStat(retCode, "PhysicalDrive", errMsg, objResp, errTypeStr, "", 0xFFFF);
            arrStat.Insert(std::move(objResp));
        }
        return handleOutput(-1, message(CLI_STAT_DRV_NOT_FND));
    }
    if (!arrDrive.Empty()) {
        arrStat = arrDrive;
    }
    if (!arrStat.Empty()) {
        overallStat_ = kSelectionFailed;
    }
    KeyValueAdapter& o = *s.options;
    // Erase is tested outside the chain below, so its capability check runs even when another
    // option is given as well; that option may then replace the title.
    if (o(TOKEN_ERASE)) {
        OprStr = message(CLI_STAT_DRV_SHOW_ERASE);
        if (!supported(ctrl_, &CtrlDataManager::isDriveEraseSupported)) {
            return handleOutput(-1, message(CLI_STAT_DRV_ERASE_NOT_SUPPORTED));
        }
    }
    U16 maxVdAllowed = 0;
    // The result is judged only for rebuild and replace drive, which are refused when the call
    // fails or the controller allows no virtual drives.
    retCode = ctrl_->getMaxAllowedVd(&maxVdAllowed);
    if (o(TOKEN_REBUILD)) {
        OprStr = message(CLI_STAT_DRV_SHOW_RBLD);
        if (retCode != 0 || maxVdAllowed == 0) {
            return handleOutput(-1, message(CLI_STAT_DRV_REBUILD_NOT_SUPPORTED));
        }
    } else if (o(TOKEN_REPLACE_DRIVE)) {
        OprStr = message(CLI_STAT_DRV_SHOW_CB);
        if (retCode != 0 || maxVdAllowed == 0) {
            return handleOutput(-1, message(CLI_STAT_DRV_REPLACEDRIVE_NOT_SUPPORTED));
        }
    } else if (o(TOKEN_CLEAR)) {
        OprStr = message(CLI_STAT_DRV_SHOW_INIT);
    } else if (o(TOKEN_PATROLREAD)) {
        OprStr = message(CLI_STAT_DRV_SHOW_PR);
        if (!supported(ctrl_, &CtrlDataManager::isPatrolReadSupported)) {
            return handleOutput(-1, message(CLI_CTRL_PATROL_READ_NOT_SUPPORTED));
        }
    } else if (o(TOKEN_PHY_ERROR_COUNTERS)) {
        OprStr = message(CLI_STAT_DRV_SHOW_PHY_ERR);
    } else if (o(TOKEN_SMART)) {
        OprStr = message(CLI_STAT_DRV_SHOW_SMRT);
    } else if (o(TOKEN_SMART_INFORMATION)) {
        OprStr = message(CLI_STAT_DRV_SHOW_SMRT_INFO);
    } else if (o(TOKEN_RECONFIG)) {
        OprStr = message(CLI_STAT_DRV_SHOW_RECONFIG);
        if (!supported(ctrl_, &CtrlDataManager::isNVMeReconfigureSupported)) {
            return handleOutput(-1, message(CLI_CTRL_DRIVE_RECONFIG_NOT_SUPPORTED));
        }
    }
    const bool progressShow = anyProgressOption(o);
    for (U16 i = 0; i < list.getCount(); ++i) {
        // A new record for each pass, since handlers move drvStatObj out of it and fill opStat.
        Drive d;
        d.pd = list.get(i);
        if (d.pd->getEnclDeviceId(&d.enclId) != 0 || d.pd->getSlotNumber(&d.slotId) != 0 ||
            d.pd->getDeviceId(&d.devId) != 0) {
            continue;
        }
        snprintf(d.drvStr, sizeof d.drvStr, "%d:%d", d.enclId, d.slotId);
        char head[512];
        // With a controller text of c0, enclosure 252 and slot 3 this gives /c0/e252/s3, a key
        // that keeps the counters of different drives apart in objObj.
        snprintf(head, sizeof head, "/%s/e%d/s%d", getCtrlIDorSasAddr(), d.enclId, d.slotId);
        d.headDrvStr = head;
        d.drvStatObj["EID:Slt"] = json::String(d.drvStr);
        d.drvStatObj["PID"] = json::Number(d.devId);
        // Stays null unless a progress option was given; progress relies on that to tell nothing
        // asked from nothing running.
        QK8_PD_AU_PROGRESS_ARRAY* records = nullptr;
        if (progressShow) {
            int cmd_status = d.pd->getProgress(&records);
            if (cmd_status != 0) {
                overallStat_ = cmd_status;
                getFWErrorMsg(static_cast<U32>(cmd_status), d.opStat, errTypeStr);
                buildDrvCmdStatus(d.drvStr, d.devId, d.opStat, errTypeStr, cmd_status);
                continue;
            }
        }
        // Set only when a handler has already called handleOutput; process must return that result
        // and not produce the output again.
        std::optional<int> ended;
        // The first option present picks the single handler for the drive, and progress is the
        // fallback. Phy error counters given with rebuild therefore show the counters alone.
        if (o(TOKEN_PHY_ERROR_COUNTERS)) {
            ended = phyErrorCounters(d);
        } else if (o(TOKEN_KEYID)) {
            ended = keyId(d);
        } else if (o(TOKEN_POH)) {
            powerOnHours(d, o(TOKEN_IGNORESELFTEST) > 0);
        } else if (o(TOKEN_SMART)) {
            smartData(d);
        } else if (o(TOKEN_TELEMETRYLOGS)) {
            ended = telemetryLogs(d, o, list.getCount());
        } else if (o(TOKEN_SMART_INFORMATION)) {
            smartInformation(d);
        } else {
            progress(d, o, records);
        }
        // Comes before the early return, so the records are released whether or not the handler
        // ended the command.
        qk8FreeRecord(records);
        if (ended) {
            return *ended;
        }
    }
    // smartData fills this array for writers other than text; for the text writer it puts each
    // dump straight into objObj.
    if (!arrSmart_.Empty()) {
        objObj["Smart Data"] = std::move(arrSmart_);
    }
    if (printLegends_) {
        objObj["Legacy Message"] = json::String(getLegends());
    }
    DEBUG_LOG(3, "ShowDrvOpStatus::process - Exiting (%d)", overallStat_);
    return handleOutput(overallStat_, "");
}

void ShowDrvOpStatus::progress(Drive& d, KeyValueAdapter& o, QK8_PD_AU_PROGRESS_ARRAY* records)
{
    char dash[] = "-";
    // process has already dealt with a failed fetch, so status 0 can be written before any element
    // is read.
    buildDrvCmdStatus(d.drvStr, d.devId, dash, "-", 0);
    if (records == nullptr) {
        return;
    }
    const U16 n = records->arrayHeader.availableNumberOfElements;
    const U16 stride = records->arrayHeader.sizeOfEachElementInBytes;
    // An empty array means that the drive is idle, which gets a row of its own instead of being
    // left out.
    if (n == 0) {
        json::Object row;
        row["EID:Slt"] = json::String(d.drvStr);
        row["PID"] = json::Number(d.devId);
        row["Progress%"] = json::String("-");
        row["Status"] = json::String("Not in progress");
        row["Estimated Time Left"] = json::String("-");
        arrObjObj.Insert(std::move(row));
        return;
    }
    // The facade hands out only arrays whose elements fit the record; elements shorter
    // than a progress record do not hold one.
    if (stride < sizeof(QK8_PD_AU_PROGRESS)) {
        DEBUG_LOG(2, "ShowDrvOpStatus::process - progress elements of %u bytes: no rows", stride);
        return;
    }
    // The elements follow the array header directly.
    U8* base = reinterpret_cast<U8*>(records) + sizeof(QK8_ARRAY_HEADER);
    // Steps by the stride the record reports, not by the size of the struct, so longer elements
    // are read correctly: with a stride of 64, element 2 starts 128 bytes after the header.
    // Copying into a local avoids relying on the alignment of the raw bytes.
    auto element = [&](U16 k) {
        QK8_PD_AU_PROGRESS e;
        memcpy(&e, base + static_cast<size_t>(k) * stride, sizeof e);
        return e;
    };
    QK8_PD_AU_PROGRESS first = element(0);
    // The first row speaks for the whole drive and is taken from element 0. Rows per allocation
    // unit follow only when there are at least two, so one element gives one row and three give
    // four.
    formProgressData(o, 0, d.drvStr, d.devId, &first);
    if (n >= 2) {
        for (U16 k = 0; k < n; ++k) {
            QK8_PD_AU_PROGRESS e = element(k);
            formProgressData(o, 1, d.drvStr, d.devId, &e);
        }
    }
}

// Adds one progress row. Type 0 reads the drive's overall progress; any other type reads the
// unit's own progress and adds its LUN or namespace.
int ShowDrvOpStatus::formProgressData(KeyValueAdapter kValHelper, U8 type, char* drvStr, U16 drivePid,
                                      QK8_PD_AU_PROGRESS* pdAUProgress)
{
    const U8 pdOperation = pdAUProgress->auOperation;
    json::Object row;
    row["EID:Slt"] = json::String(drvStr);
    row["PID"] = json::Number(drivePid);
    if (type != 0) {
        U64 lun = 0;
        // Copied bytewise, so the field need not be aligned or typed as a U64.
        memcpy(&lun, &pdAUProgress->auRef.lun, sizeof lun);
        row["LUN/NSID"] = json::String(pdLuNsIdText(pdAUProgress->auRef.ns, pdLunId(lun)));
    }
    const QK8_PROGRESS& p = type == 0 ? pdAUProgress->pdProgress : pdAUProgress->auProgress;
    // The low two bits select what is shown: 1 gives a percentage, 3 a percentage and a time
    // estimate, 0 and 2 neither. Bit 2 marks a suspended operation, so an info value of 7 shows
    // all three.
    const U8 status = p.qkProgress.info & 3;
    const bool isSuspended = p.qkProgress.info & 4;
    const U16 progVal = p.qkProgress.progress;
    // An operation other than the one asked for is reported as not in progress, even if it is
    // running.
    if (matches(kValHelper, pdOperation)) {
        if (status == 1 || status == 3) {
            // Integer division rounds down: 32768 gives 50, and 65534 gives 99, so 100 appears
            // only at the completed value. The product is computed as int and does not overflow.
            row["Progress%"] = json::Number(progVal * 100 / 65535);
        } else {
            row["Progress%"] = json::String("-");
        }
        // Tested ahead of the suspended bit, so a finished operation reads as completed whatever
        // that bit says.
        if (progVal == kProgressDone) {
            row["Status"] = json::String("Completed");
            row["Estimated Time Left"] = json::String("-");
        } else {
            row["Status"] = json::String(isSuspended ? "Suspended" : "In Progress");
            row["Estimated Time Left"] = json::String(
                status == 3 ? pdTimeLeftText(drvOpEstimateSeconds(progVal, p.qkProgress.elapsedSecs)) : "-");
        }
    } else {
        row["Progress%"] = json::String("-");
        row["Status"] = json::String("Not in progress");
        row["Estimated Time Left"] = json::String("-");
    }
    arrObjObj.Insert(std::move(row));
    return 0;
}

std::optional<int> ShowDrvOpStatus::phyErrorCounters(Drive& d)
{
    U8 devIntType = 0;
    d.pd->getDeviceInterface(&devIntType);
    // An unsuitable drive costs only its own row; returning nullopt lets the loop reach the next
    // drive.
    if (devIntType != kSas && devIntType != kSata) {
        char text[] = "Phy error counters is not supported for the device";
        buildDrvCmdStatus(d.drvStr, d.devId, text, "CLI", -1);
        overallStat_ = kSelectionFailed;
        return std::nullopt;
    }
    // The buffer belongs to this method once it is filled, and every path that can hold one must
    // release it with delete[].
    U8* resRepPhy = nullptr;
    int status = d.pd->getDrvErrCounters(&resRepPhy);
    if (status != 0) {
        getFWErrorMsg(static_cast<U32>(status), d.opStat, errTypeStr);
        if (d.opStat[0] == '\0') {
            snprintf(d.opStat, sizeof d.opStat, "Failed reading drive phy error counters");
        }
        buildDrvCmdStatus(d.drvStr, d.devId, d.opStat, errTypeStr, status);
        overallStat_ = kSelectionFailed;
        delete[] resRepPhy;
        return std::nullopt;
    }
    // A successful status without a buffer is handled apart, because both parsers below read from
    // the pointer.
    if (resRepPhy == nullptr) {
        char text[] = "ResRepPhy is NULL";
        buildDrvCmdStatus(d.drvStr, d.devId, text, "CLI", -1);
        overallStat_ = kSelectionFailed;
        return std::nullopt;
    }
    if (devIntType == kSata) {
        objObj[d.headDrvStr] = sataPhyCounters(resRepPhy, kCounterLogBytes);
        delete[] resRepPhy;
        return std::nullopt;
    }
    DEBUG_LOG_HEXDUMP(4, resRepPhy, kCounterLogBytes);
    json::Array arrObj;
    bool pageFound = sasPhyCounterRows(resRepPhy, kCounterLogBytes, d.drvStatObj, arrObj);
    // The rows are complete by now, so the buffer can go before the page test, which may return
    // early.
    delete[] resRepPhy;
    // A page that is not found ends the whole command, not just this drive.
    if (!pageFound) {
        return handleOutput(-1, message(CLI_STAT_DRV_PHY_PROTO_SPEC_PAGE_NOT_FOUND));
    }
    if (!arrObj.Empty()) {
        objObj[d.headDrvStr] = std::move(arrObj);
        // The legend explains the columns of the SAS rows, so it is printed only once such rows
        // exist.
        printLegends_ = true;
    }
    return std::nullopt;
}

std::optional<int> ShowDrvOpStatus::keyId(Drive& d)
{
    // The answer concerns the controller and not the drive, so a refusal ends the command instead
    // of being repeated for each drive.
    if (!supported(ctrl_, &CtrlDataManager::isSecurityEnabled)) {
        return handleOutput(-1, message(CLI_CTRL_SECURITY_NOT_SUPPORTED));
    }
    std::string keyIdText;
    QK8_REF_ARRAY* pdRef = nullptr;
    int stat = d.pd->getKeyID(keyIdText, &pdRef);
    if (stat != 0) {
        overallStat_ = stat;
        getFWErrorMsg(static_cast<U32>(stat), d.opStat, errTypeStr);
        buildDrvCmdStatus(d.drvStr, d.devId, d.opStat, errTypeStr, stat);
        return std::nullopt;
    }
    d.drvStatObj["Key-ID"] = json::String(keyIdText);
    // The object already holds EID:Slt and PID from process. It is moved into the output, so it
    // must not be used after this.
    arrObjObj.Insert(std::move(d.drvStatObj));
    char dash[] = "-";
    buildDrvCmdStatus(d.drvStr, d.devId, dash, "-", 0);
    return std::nullopt;
}

void ShowDrvOpStatus::powerOnHours(Drive& d, bool ignoreSelfTest)
{
    U64 hours = 0;
    std::string errorMsg;
    // The warning goes only to text output, where a loose line does not break up a structured
    // document.
    if (!ignoreSelfTest && textOutput()) {
        PRINT_MESSAGE(MSGID_CP_WARN_SELF_TEST);
    }
    int stat = d.pd->getPDPowerOnHours(&hours, errorMsg, ignoreSelfTest);
    OprStr = message(CLI_STAT_DRV_SHOW_POH);
    if (stat != 0) {
        overallStat_ = stat;
        getFWErrorMsg(static_cast<U32>(stat), d.opStat, errTypeStr);
        // The firmware's reason is preferred; if there is none, the text that getPDPowerOnHours
        // left in errorMsg is shown as a CLI error.
        if (d.opStat[0] != '\0') {
            buildDrvCmdStatus(d.drvStr, d.devId, d.opStat, errTypeStr, stat);
        } else {
            buildDrvCmdStatus(d.drvStr, d.devId, errorMsg.data(), "CLI", stat);
        }
        return;
    }
    d.drvStatObj["POH"] = json::Number(static_cast<long>(hours));
    arrObjObj.Insert(std::move(d.drvStatObj));
    char dash[] = "-";
    buildDrvCmdStatus(d.drvStr, d.devId, dash, "-", 0);
}

void ShowDrvOpStatus::smartData(Drive& d)
{
    U8 buffer[520] = {};
    int retCode = d.pd->getDriveSmartInfo(buffer);
    if (retCode == 0) {
        std::string tempStr;
        // Each byte becomes two hex digits and a space, three characters, so 0x0a adds "0a ". The
        // four-byte hex buffer leaves room for the terminator.
        tempStr.reserve(512 * 3);
        for (int i = 0; i < 512; ++i) {
            char hex[4];
            snprintf(hex, sizeof hex, "%02x ", buffer[i]);
            tempStr += hex;
        }
        if (textOutput()) {
            char key[512];
            // The drive's address is part of the key, so dumps of several drives do not replace
            // each other.
            snprintf(key, sizeof key, "Smart Data Info /%s/e%d/s%d", getCtrlIDorSasAddr(), d.enclId, d.slotId);
            objObj[key] = json::String(std::move(tempStr), json::String::HexDump);
        } else {
            json::Object smartObj;
            smartObj["EID:Slt"] = json::String(d.drvStr);
            smartObj["PID"] = json::Number(d.devId);
            smartObj["Smart Info"] = json::String(std::move(tempStr), json::String::HexDump);
            arrSmart_.Insert(std::move(smartObj));
        }
    }
    OprStr = "Show Drive Smart Info";
    // Runs for success as well, since the same row call below serves both outcomes.
    getFWErrorMsg(static_cast<U32>(retCode), d.opStat, errTypeStr);
    buildDrvCmdStatus(d.drvStr, d.devId, d.opStat, errTypeStr, retCode);
    if (retCode != 0) {
        overallStat_ = retCode;
    }
}

// Works in two calls to getDriveTelemetryLogs: the first learns how many blocks the drive has, the
// second fetches the logs with the count settled in between. Bad arguments end the command before
// the drive is asked, while trouble with the drive itself becomes a row.
std::optional<int> ShowDrvOpStatus::telemetryLogs(Drive& d, KeyValueAdapter& o, U16 drives)
{
    U32 noOfBlocksUsr = 0, noOfBlocksDrv = 0;
    KeyValue* page = o(TOKEN_LOGPAGE, 0);
    // A log page that was not given becomes 0, which the test below refuses like any other
    // unsupported page.
    int logPageNo = page ? static_cast<int>(*page) : 0;
    std::string fileName;
    if (logPageNo != kTelemetryHostLog && logPageNo != kTelemetryControllerLog) {
        return handleOutput(-1, message(CLI_CTRL_TELEMETRY_LOGPAGE_NOT_SUPPORTED));
    }
    if (KeyValue* file = o(TOKEN_FILEPATH, 0)) {
        fileName = file->getValue();
        if (fileName.empty()) {
            return handleOutput(-1, message(CLI_STAT_FILE_NOT_GIVEN));
        }
    }
    if (KeyValue* blocks = o(TOKEN_NOOFBLOCKS, 0)) {
        noOfBlocksUsr = static_cast<U32>(*blocks);
        // Zero is used further down to mean that no count was given, so it cannot be accepted from
        // the user.
        if (noOfBlocksUsr == 0) {
            return handleOutput(-1, "noofblocks value must be greater than 0");
        }
    }
    // There is one file name for the whole command, so a selection of two or more drives is
    // refused.
    if (drives >= 2) {
        return handleOutput(-1, message(CLI_DRIVE_MULTI_NOT_ALLOWED));
    }
    auto cliRow = [&](int id) {
        std::string text = message(id);
        buildDrvCmdStatus(d.drvStr, d.devId, text.data(), "CLI", -1);
        overallStat_ = kSelectionFailed;
    };
    U8 devIntType = 0;
    d.pd->getDeviceInterface(&devIntType);
    // The reverse of the phy counter test: here SAS and SATA drives are the ones turned down.
    if (devIntType == kSas || devIntType == kSata) {
        cliRow(CLI_DRIVE_TELEMETRY_NOT_SUPPORTED_TYPE);
        return std::nullopt;
    }
    int retCode = d.pd->getDriveTelemetryLogs(static_cast<U8>(logPageNo), &noOfBlocksDrv, fileName, true);
    if (retCode != 0) {
        getFWErrorMsg(static_cast<U32>(retCode), d.opStat, errTypeStr);
        buildDrvCmdStatus(d.drvStr, d.devId, d.opStat, errTypeStr, retCode);
        overallStat_ = retCode;
        return std::nullopt;
    }
    if (noOfBlocksDrv == 0) {
        cliRow(CLI_DRIVE_TELEMETRY_LOGS_NOT_PRESENT);
        return std::nullopt;
    }
    // For a drive with 100 blocks, asking for 200 is refused, asking for 40 fetches 40, and giving
    // no count fetches all 100.
    if (noOfBlocksDrv < noOfBlocksUsr) {
        cliRow(CLI_DRIVE_TELEMETRY_LOGS_LESS_THAN_REQ);
        return std::nullopt;
    }
    if (noOfBlocksUsr != 0) {
        noOfBlocksDrv = noOfBlocksUsr;
    }
    retCode = d.pd->getDriveTelemetryLogs(static_cast<U8>(logPageNo), &noOfBlocksDrv, fileName, false);
    // These two codes double as message ids, so the text comes from the CLI messages and not from
    // the firmware lookup.
    if (retCode == kFileOpenFailed || retCode == kFileWriteFailed) {
        std::string text = message(retCode);
        buildDrvCmdStatus(d.drvStr, d.devId, text.data(), "CLI", retCode);
    } else if (retCode != 0) {
        getFWErrorMsg(static_cast<U32>(retCode), d.opStat, errTypeStr);
        buildDrvCmdStatus(d.drvStr, d.devId, d.opStat, errTypeStr, retCode);
    } else {
        char dash[] = "-";
        buildDrvCmdStatus(d.drvStr, d.devId, dash, "-", 0);
    }
    if (retCode != 0) {
        overallStat_ = retCode;
    }
    return std::nullopt;
}

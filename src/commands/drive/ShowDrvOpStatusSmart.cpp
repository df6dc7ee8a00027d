// The SMART information show of the drive status command: the reads of each drive by
// its interface (SCSI pages, ATA identify data, SMART data and logs, the NVMe health
// log), decoded by the SCSI, SATA and NVMe decoders, into one result object per drive.
#include <cstdio>
#include <cstring>
#include <vector>

#include "base/StringUtils.h"
#include "commands/drive/DrvDiagTables.h"
#include "commands/drive/DrvSmartNvme.h"
#include "commands/drive/DrvSmartSata.h"
#include "commands/drive/DrvSmartScsi.h"
#include "commands/drive/ShowDrvOpStatus.h"
#include "data/config/PhysicalDevice.h"
#include "output/DebugFileLogger.h"
#include "wire/BigEndian.h"
#include "wire/Bytes.h"

namespace {

constexpr U8 kInfoExceptionsPage = 0x1C, kControlPage = 0x0A;
constexpr U8 kReadErrors = 0x43, kWriteErrors = 0x42, kVerifyErrors = 0x45, kNonMediumErrors = 0x46;
constexpr U16 kCounterTransfer = 60, kNonMediumTransfer = 256;
constexpr int kCounterAlloc = 252;
constexpr U8 kAtaSelfTestLog = 6, kAtaSelectiveLog = 9;
// The self-test and mode page decoders are given 512 and 64 bytes as their bounds, both well
// inside the 2000-byte buffers they read from.
constexpr U32 kPage = 520, kLogBytes = 512, kModeBytes = 64;

// Only logs the status. Where a read is passed straight into this call, its failure is not acted
// on and the decoding goes on over a zeroed buffer.
void logRead(const char* what, int status)
{
    DEBUG_LOG(3, "ShDrOpCp::process - %s retCode:%d", what, status);
}

}  // namespace

// Picks the path by interface and publishes its object under a title built from controller,
// enclosure and slot. A path that returns nothing has already added its failure row and set
// overallStat_, so whatever it collected is dropped. A returned status, even a failing one, still
// lets the collected members be published.
void ShowDrvOpStatus::smartInformation(Drive& d)
{
    DEBUG_LOG(3, "ShDrOpCp::process - Getting Drive SMART Information...");
    OprStr = "Show Drive Smart Information";
    U8 iface = 0;
    d.pd->getDeviceInterface(&iface);
    std::string title = std::string("Drive Smart Information /") + getCtrlIDorSasAddr() + "/e" +
                        std::to_string(d.enclId) + "/s" + std::to_string(d.slotId);
    json::Object info;
    std::optional<int> recorded;
    switch (iface) {
    case QK8_PD_INTERFACE_TYPE_SAS:
        recorded = smartScsi(d, info);
        break;
    case QK8_PD_INTERFACE_TYPE_SATA:
        recorded = smartSata(d, info);
        break;
    case QK8_PD_INTERFACE_TYPE_NVME:
        recorded = smartNvme(d, info);
        break;
    // A drive with another interface gets no row and leaves the overall status as it was.
    default:
        return;
    }
    if (!recorded) {
        return;
    }
    // The object is empty when a SCSI or NVMe path ended on a failed read before adding a member;
    // the failure row then stands alone.
    if (!info.Empty()) {
        objObj[title] = std::move(info);
    }
    // Only a failure is copied, so a good drive does not erase the failure of one handled before
    // it.
    if (*recorded != 0) {
        overallStat_ = *recorded;
    }
}

// Collects the SAS members in stages. Failures of the first two reads return nothing and a failed
// cycle counter read returns its status, all before any member is added. After that a failed read
// only leaves its own members out, and the self-test log read alone decides the returned status.
std::optional<int> ShowDrvOpStatus::smartScsi(Drive& d, json::Object& infoobj)
{
    PhysicalDevice* pd = d.pd;
    std::vector<U8> buffer(2000, 0);
    int status = pd->getSmartDataInfo(buffer.data(), kInfoExceptionsPage);
    logRead("getSmartDataInfo", status);
    if (status != 0) {
        overallStat_ = status;
        failRow(d, status, "Failed to get smart info");
        return std::nullopt;
    }
    U8 inquiry[kPage] = {};
    status = pd->getSmartParamsCompliance(inquiry);
    logRead("getSmartParamsCompliance", status);
    if (status != 0) {
        overallStat_ = status;
        failRow(d, status, "Failed to get smart param info");
        return std::nullopt;
    }
    char compArr[16] = {};
    // The low three bits of byte 2 give the version, and 4 to 7 map to SPC-2 to SPC-5: a value of
    // 6 prints "SPC-4". Other values leave the text empty.
    int scsiVersion = inquiry[2] & 7;
    if (scsiVersion >= 4 && scsiVersion <= 7) {
        snprintf(compArr, sizeof compArr, "SPC-%d", scsiVersion - 2);
    }
    U8 formFactorPage[kPage] = {};
    logRead("getSmartFormFactor", pd->getSmartFormFactor(formFactorPage));
    std::string formFact;
    int formFactor = formFactorPage[7] & 0x0F;
    // Code 0, which is also what an unread page gives, leaves the text empty. The null check
    // matters because a std::string must not be built from a null pointer.
    if (formFactor > 0 && calculateFormFactor(formFactor) != nullptr) {
        formFact = std::string(calculateFormFactor(formFactor)) + " inches";
    }
    U8 idPage[kPage] = {};
    logRead("getSmartTransportProtocol", pd->getSmartTransportProtocol(idPage));
    // Starts at -1 so that, if the decoder finds no protocol, the range check further down leaves
    // the row out.
    int trans_prot = -1;
    char s_tp[256];
    // The descriptors start at byte 4 and byte 3 holds their length. As a single byte it is at
    // most 255, so the decoder's range ends by byte 259 of the 520.
    getSCSIDecodeludevid(idPage + 4, idPage[3], s_tp, sizeof s_tp, &trans_prot);
    U8 temperature[kPage] = {};
    logRead("getSmartTemperature", pd->getSmartTemperature(temperature));
    U8 cycles[kPage] = {};
    status = pd->getSmartStartStopCycleCounterLog(cycles);
    logRead("getSmartStartStopCycleCounterLog", status);
    if (status != 0) {
        failRow(d, status, nullptr);
        return status;
    }
    json::Object smartinfoObj;
    smartinfoObj["SMART Support Availability"] = json::String("Available - device has SMART capability.");
    smartinfoObj["SMART Support"] = json::String((buffer[14] & 0x08) ? "Disabled" : "Enabled");
    smartinfoObj["Temperature Warning"] = json::String((buffer[14] & 0x10) ? "Enabled" : "Disabled");
    smartinfoObj["SMART Health Status"] = json::String("OK");
    smartinfoObj["Compliance"] = json::String(compArr);
    smartinfoObj["Form Factor"] = json::String(formFact);
    // Keeps the index inside the 16 names used here; the starting value -1 fails the test too.
    if (trans_prot >= 0 && trans_prot <= 15) {
        smartinfoObj["Transport protocol"] = json::String(transport_proto_arr[trans_prot]);
    }
    smartinfoObj["Current Drive Temperature(C)"] = json::Number(temperature[9]);
    smartinfoObj["Drive Trip Temperature(C)"] = json::Number(temperature[15]);
    U8 power[kPage] = {};
    status = pd->getSmartAccumulatePower(power);
    logRead("getSmartAccumulatePower", status);
    if (status == 0) {
        // Bytes 8 to 11 hold minutes, high byte first. A value of 605 becomes 10 hours and 5
        // minutes and prints as "10:05".
        int powAccum = static_cast<int>(wireBe32(power + 8));
        char text[32];
        snprintf(text, sizeof text, "%d:%02d", powAccum / 60, powAccum % 60);
        smartinfoObj["Accumulated power on time(hours:minutes)"] = json::String(text);
    }
    // The page read is 56 bytes long at most.
    scsiStartStopMembers(cycles, 56, smartinfoObj);
    U16 progress = 0;
    bool inProgress = false;
    // A drive that reports no progress runs no test: nothing is left of one.
    if (pd->getSASSmartTestProg(d.devId, progress, inProgress) == 0 && inProgress) {
        char text[48];
        // Progress runs from 0 to 65535 and the product is computed as int, so it cannot overflow.
        // A progress of 16384 gives 25 after the division and prints "75% of test remaining".
        snprintf(text, sizeof text, "%d%% of test remaining", 100 - progress * 100 / 65535);
        smartinfoObj["Self-test execution status"] = json::String(text);
    }
    infoobj["SMART INFORMATION"] = std::move(smartinfoObj);

    json::Object ecObj;
    std::vector<U8> err(65532, 0);
    logRead("getSmartErrorCounterLog", pd->getSmartErrorCounterLog(err.data(), kReadErrors, 4, 4));
    // The first four-byte read is made for this byte, which each later counter read passes on. It
    // must be saved here because counterPage clears err before reading.
    const U8 buffer_response = err[3];
    scsiErrorCounter counters[3];
    // Each page is decoded over what its read transfers, never past it.
    auto counterPage = [&](U8 page, U16 transfer) {
        // Cleared before each read, so a page that comes back short is not decoded with counters
        // left from the page before.
        std::fill(err.begin(), err.end(), 0);
        int s = pd->getSmartErrorCounterLog(err.data(), page, buffer_response, transfer);
        logRead("getSmartErrorCounterLog", s);
        return s;
    };
    // Takes the smaller of the two sizes, here 60, as the bound for the three error counter pages.
    const int counterAlloc = kCounterAlloc < kCounterTransfer ? kCounterAlloc : kCounterTransfer;
    if (counterPage(kReadErrors, kCounterTransfer) == 0) {
        getSmartDecodeErrorCounterPage(err.data(), &counters[0], counterAlloc);
        ecObj["Read ErrorCounter Logs"] = scsiErrorCounterMembers(counters[0]);
    }
    if (counterPage(kWriteErrors, kCounterTransfer) == 0) {
        getSmartDecodeErrorCounterPage(err.data(), &counters[1], counterAlloc);
        ecObj["Write ErrorCounter Logs"] = scsiErrorCounterMembers(counters[1]);
    }
    if (counterPage(kVerifyErrors, kCounterTransfer) == 0) {
        getSmartDecodeErrorCounterPage(err.data(), &counters[2], counterAlloc);
        // Verify counters are shown only when at least one is set, while the read and write
        // counters appear whenever their page was read.
        if (scsiErrorCounterAnySet(counters[2])) {
            ecObj["Verify ErrorCounter Logs"] = scsiErrorCounterMembers(counters[2]);
        }
    }
    // This read transfers 256 bytes, so the decoder's bound of 252 stays inside it.
    if (counterPage(kNonMediumErrors, kNonMediumTransfer) == 0) {
        scsiNonMediumError nme;
        getSmartscsiDecodeNonMediumErrPage(err.data(), &nme, kCounterAlloc);
        if (nme.gotPC0) {
            ecObj["Non-medium error count"] = json::Number(static_cast<long>(nme.counterPC0));
        }
    }
    infoobj["Error Counter Logs"] = std::move(ecObj);

    std::fill(buffer.begin(), buffer.end(), 0);
    // This status becomes the drive's result. If it fails, the members gathered so far are still
    // shown and the caller records the failure.
    const int recorded = pd->getSmartSelfTestLogInfo(buffer.data(), 0);
    logRead("getSmartSelfTestLogInfo", recorded);
    if (recorded == 0) {
        json::Array arrObj = scsiSelfTestRows(buffer.data(), kLogBytes);
        if (!arrObj.Empty()) {
            infoobj["SMART SELFTEST LOGS"] = std::move(arrObj);
        }
    }
    std::fill(buffer.begin(), buffer.end(), 0);
    status = pd->getSmartDataInfo(buffer.data(), kControlPage);
    logRead("getSmartDataInfo", status);
    std::string duration;
    // The status is tested first so that a failed read is never decoded; the decoder can also
    // report that the page holds no duration.
    if (status == 0 && scsiExtendedSelfTestText(buffer.data(), kModeBytes, duration)) {
        infoobj["Long (extended) Self-test duration"] = json::String(duration);
    }
    return recorded;
}

// Works in steps that each depend on the one before: the identify data tells whether SMART is on,
// and the SMART data tells which logs can be read. Stopping early keeps the members already added.
std::optional<int> ShowDrvOpStatus::smartSata(Drive& d, json::Object& info)
{
    PhysicalDevice* pd = d.pd;
    U8 identify[kLogBytes] = {};
    // The whole status is kept: a status whose low byte is 0 is still a failure.
    const int cmd_status = pd->getSmartDataInfo(identify, 0);
    DEBUG_LOG(4, "ShDrOpCp::process - getSmartDataInfo (identify) retCode:%d", cmd_status);
    if (cmd_status != 0) {
        overallStat_ = cmd_status;
        failRow(d, cmd_status, "Failed to get smart info");
        return std::nullopt;
    }
    sataIdentifyMembers(identify, info);
    // With SMART off, only the identify members are shown and the drive counts as successful.
    if (!isAtaSmartOn(identify)) {
        return 0;
    }
    info["SMART overall-health self-assessment test result"] = json::String("PASSED");
    U8 data[kLogBytes] = {};
    int status = pd->getATASmartReadValues(data);
    logRead("getATASmartReadValues", status);
    if (status != 0) {
        return 0;
    }
    sataSmartValueMembers(data, identify, info);
    int recorded = 0;
    std::vector<U8> buffer(2000, 0);
    if (!isSmartTestLogCapable(data, identify)) {
        info["ATA SMART SELFTEST LOGS"] = json::String("SMART Self-test Log not supported");
    } else {
        recorded = pd->getSmartSelfTestLogInfo(buffer.data(), kAtaSelfTestLog);
        logRead("getSmartSelfTestLogInfo", recorded);
        if (recorded == 0) {
            info["SMART Self-test log structure revision number"] = json::Number(wireLe16(buffer.data()));
            json::Array rows = ataSelfTestRows(buffer.data());
            // An empty log gets a text of its own, so it can be told from a log that is not
            // supported.
            if (rows.Empty()) {
                info["ATA SMART SELFTEST LOGS"] = json::String("No self-tests have been logged.");
            } else {
                info["ATA SMART SELFTEST LOGS"] = std::move(rows);
            }
        }
    }
    if (!isSupportSelectiveSelfTest(data)) {
        info["ATA SMART SELECTIVE SELFTEST LOGS"] = json::String("Selective Self-tests/Logging not supported");
        return recorded;
    }
    std::fill(buffer.begin(), buffer.end(), 0);
    recorded = pd->getSmartSelfTestLogInfo(buffer.data(), kAtaSelectiveLog);
    logRead("getSmartSelfTestLogInfo", recorded);
    if (recorded != 0) {
        return recorded;
    }
    info["SMART Selective self-test log data structure revision number"] = json::Number(wireLe16(buffer.data()));
    json::Array spans;
    // Adds one row per span, five in all; the decoder takes both the SMART data and the selective
    // log.
    for (int value = 0; value < 5; ++value) {
        json::Object row;
        ataPrintSmartSelectiveSelfTestEntries(data, buffer.data(), row, value);
        spans.Insert(std::move(row));
    }
    info["ATA SMART SELECTIVE SELFTEST LOGS"] = std::move(spans);
    char flags[16];
    // The flags are bytes 502 and 503, low byte first: 08 00 prints "(0x8)". The longest text,
    // "(0xffff)", fits the 16 characters.
    snprintf(flags, sizeof flags, "(0x%x)", wireLe16(buffer.data() + 502));
    info["Selective self-test flags"] = json::String(flags);
    return 0;
}

// Only the health log read can fail the drive. The test progress and the self-test log are extras
// that are left out when their reads fail.
std::optional<int> ShowDrvOpStatus::smartNvme(Drive& d, json::Object& infoobj)
{
    PhysicalDevice* pd = d.pd;
    std::vector<U8> buffer(2000, 0);
    int status = pd->getnvmeSmartStateInfo(buffer.data());
    logRead("getnvmeSmartStateInfo", status);
    if (status != 0) {
        failRow(d, status, nullptr);
        return status;
    }
    json::Object smartinfoObj;
    nvmeSmartMembers(buffer.data(), smartinfoObj);
    char progress[64] = {};
    if (pd->getnvmeSmartTestProg(progress) == 0) {
        smartinfoObj["Self-test execution status"] = json::String(progress);
    }
    std::fill(buffer.begin(), buffer.end(), 0);
    if (pd->getSmartSelfTestLogInfo(buffer.data(), 0) == 0) {
        // The self-test rows come from the same decoder as on the SAS path, with the same 512-byte
        // bound.
        json::Array rows = scsiSelfTestRows(buffer.data(), kLogBytes);
        if (!rows.Empty()) {
            smartinfoObj["SMART SELFTEST LOGS"] = std::move(rows);
        }
    }
    infoobj["SMART INFORMATION"] = std::move(smartinfoObj);
    return 0;
}

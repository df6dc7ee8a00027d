// A drive's own health answers: REQUEST SENSE (fixed or descriptor format) with the
// progress of a background self-test, SEND DIAGNOSTIC, the health log pages (self-test
// results, informational exceptions, start-stop cycles, background scan, SAS phy
// counters), the informational exceptions control mode page and its MODE SELECT, the
// ATA SMART commands and logs behind ATA PASS-THROUGH, and the NVMe SMART, self-test
// and telemetry log pages. Self-tests and the SMART switch live for the host only.
#include <algorithm>
#include <cstddef>
#include <cstring>

#include "platform/sim/dev/SimDevices.h"
#include "wire/MpiDevice.h"
#include "wire/ScsiCommands.h"

namespace {

constexpr U8 kAscLogicalUnitNotReady = 0x04, kAscqSelfTestInProgress = 0x09;
constexpr U8 kAscFailurePrediction = 0x5D;
constexpr U8 kPageInfoExceptionsControl = 0x1C, kPageControl = 0x0A;
constexpr U8 kLogSupported = 0x00, kLogTemperature = 0x0D, kLogStartStop = 0x0E, kLogSelfTest = 0x10,
             kLogBackgroundScan = 0x15, kLogPhy = 0x18, kLogInfoExceptions = 0x2F;
constexpr U8 kTestBackgroundShort = 1, kTestBackgroundExtended = 2, kTestAbort = 4, kTestForegroundShort = 5,
             kTestForegroundExtended = 6;
constexpr U32 kShortPolls = 2, kExtendedPolls = 4;
constexpr U32 kSelfTestEntries = 20;
constexpr U8 kAtaSmart = 0xB0, kAtaReadLogExt = 0x2F;
constexpr U8 kSmartReadData = 0xD0, kSmartReadLog = 0xD5, kSmartExecute = 0xD4, kSmartEnable = 0xD8,
             kSmartDisable = 0xD9, kSmartStatus = 0xDA;
constexpr U8 kAtaLogSelfTest = 0x06, kAtaLogPhyEvents = 0x11;
constexpr U8 kNvmeGetLogPage = 0x02;
constexpr U8 kNvmeLogSmart = 0x02, kNvmeLogSelfTest = 0x06, kNvmeLogTelemetryHost = 0x07,
             kNvmeLogTelemetryController = 0x08;
constexpr U16 kTelemetryLastBlock = 9;  // data area 3 ends in block 9: ten blocks with the header
constexpr U16 kNvmeInvalidField = 0x02;

void be16(U8* p, U32 v)
{
    p[0] = static_cast<U8>(v >> 8);
    p[1] = static_cast<U8>(v);
}
void be32(U8* p, U32 v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<U8>(v >> (24 - 8 * i));
}

bool isDrive(const SimDeviceRef& d)
{
    return d.kind == SimDeviceRef::Drive;
}

SimScsiResult checkCondition(U8 key, U8 asc, U8 ascq = 0)
{
    SimScsiResult r;
    r.status = MPI3_SCSI_STATUS_CHECK_CONDITION;
    r.sense = simSense(key, asc, ascq, false);
    return r;
}
SimScsiResult invalidField()
{
    return checkCondition(SCSI_SENSE_ILLEGAL_REQUEST, SCSI_ASC_INVALID_FIELD_IN_CDB);
}

SimScsiResult answer(SimBytes data, U32 allocation)
{
    SimScsiResult r;
    if (data.size() > allocation)
        data.resize(allocation);
    r.data = std::move(data);
    return r;
}

SimDriveRuntime& runtimeOf(const SimInstance& inst, const SimDrive& d)
{
    return inst.driveRuntime[d.id];
}

bool endless(const SimInstance& inst, const SimDrive& d)
{
    return std::find(inst.endlessSelfTests.begin(), inst.endlessSelfTests.end(), d.id) != inst.endlessSelfTests.end();
}

bool smartOn(const SimInstance& inst, const SimDrive& d)
{
    int s = runtimeOf(inst, d).smartEnabled;
    return s < 0 ? d.health.smartEnabled : s != 0;
}

// The self-test log, newest first: what ran here, then what the description gives.
std::vector<SimHealth::SelfTest> selfTestLog(const SimInstance& inst, const SimDrive& d)
{
    std::vector<SimHealth::SelfTest> log = runtimeOf(inst, d).logged;
    log.insert(log.end(), d.health.selfTests.begin(), d.health.selfTests.end());
    if (log.size() > kSelfTestEntries)
        log.resize(kSelfTestEntries);
    return log;
}

void logTest(const SimInstance& inst, const SimDrive& d, U8 code, U8 result)
{
    std::vector<SimHealth::SelfTest>& logged = runtimeOf(inst, d).logged;
    logged.insert(logged.begin(), {code, result, d.health.powerOnHours});
}

// Progress of the running test in 1/65536 units.
U16 testProgress(const SimInstance& inst, const SimDrive& d)
{
    const SimDriveRuntime& r = runtimeOf(inst, d);
    U32 total = r.testCode == kTestBackgroundExtended ? kExtendedPolls : kShortPolls;
    if (endless(inst, d))
        return 0x1000;
    return static_cast<U16>(0x10000 * (total - std::min(total, r.pollsLeft)) / (total + 1));
}

SimBytes senseData(bool descriptor, U8 key, U8 asc, U8 ascq, bool progress, U16 value)
{
    if (!descriptor) {
        SimBytes s = simSense(key, asc, ascq, false);
        if (progress) {
            s[15] = 0x80;
            be16(s.data() + 16, value);
        }
        return s;
    }
    SimBytes s = {SCSI_SENSE_DESC_CURRENT, key, asc, ascq, 0, 0, 0, 0};
    if (progress) {
        U8 desc[8] = {0x02, 0x06, 0, 0, 0x80, 0, 0, 0};
        be16(desc + 5, value);
        s.insert(s.end(), desc, desc + sizeof desc);
        s[7] = sizeof desc;
    }
    return s;
}

SimBytes logPage(U8 page, const SimBytes& params)
{
    SimBytes b(4 + params.size(), 0);
    b[0] = page;
    if (!params.empty())
        memcpy(b.data() + 4, params.data(), params.size());
    be16(b.data() + 2, static_cast<U32>(b.size() - 4));
    return b;
}

SimBytes selfTestResults(const SimInstance& inst, const SimDrive& d)
{
    std::vector<SimHealth::SelfTest> log = selfTestLog(inst, d);
    SimBytes params(kSelfTestEntries * 20, 0);
    for (U32 i = 0; i < kSelfTestEntries; ++i) {
        U8* p = params.data() + 20 * i;
        be16(p, i + 1);
        p[2] = 0x03;
        p[3] = 0x10;
        if (i < log.size()) {
            p[4] = static_cast<U8>((log[i].code << 5) | (log[i].result & 0x0F));
            be16(p + 6, std::min<U32>(log[i].hours, 0xFFFF));
        }
    }
    return logPage(kLogSelfTest, params);
}

SimBytes infoExceptions(const SimDrive& d)
{
    U8 p[8] = {0,
               0,
               0x03,
               4,
               static_cast<U8>(d.health.smartAlert ? kAscFailurePrediction : 0),
               static_cast<U8>(d.health.smartAlert ? 0x10 : 0),
               static_cast<U8>(d.temperature),
               0};
    return logPage(kLogInfoExceptions, SimBytes(p, p + sizeof p));
}

SimBytes startStop(const SimDrive& d)
{
    SimBytes params;
    auto counter = [&](U16 code, U32 value) {
        U8 p[8] = {0, 0, 0x03, 4};
        be16(p, code);
        be32(p + 4, value);
        params.insert(params.end(), p, p + sizeof p);
    };
    counter(0x0003, 50000);                                         // specified cycles over the life
    counter(0x0004, std::max<U32>(1, d.health.powerOnHours / 24));  // cycles so far
    return logPage(kLogStartStop, params);
}

SimBytes backgroundScan(const SimDrive& d)
{
    U8 p[16] = {0, 0, 0x03, 12};
    be32(p + 4, d.health.powerOnHours * 60);
    return logPage(kLogBackgroundScan, SimBytes(p, p + sizeof p));
}

// One port with one phy; its error counters are the drive's other errors.
SimBytes phyCounters(const SimDrive& d)
{
    SimBytes p(8 + 48, 0);
    be16(p.data(), 1);
    p[2] = 0x03;
    p[3] = static_cast<U8>(p.size() - 4);
    p[4] = 0x06;  // SAS
    p[7] = 1;
    U8* phy = p.data() + 8;
    phy[3] = 44;
    be32(phy + 32, d.health.otherErrors);
    return logPage(kLogPhy, p);
}

bool healthPageOf(const SimInstance& inst, const SimDrive& d, U8 page, SimBytes& out)
{
    switch (page) {
    case kLogSelfTest:
        out = selfTestResults(inst, d);
        return true;
    case kLogInfoExceptions:
        out = infoExceptions(d);
        return true;
    case kLogStartStop:
        out = startStop(d);
        return true;
    case kLogBackgroundScan:
        out = backgroundScan(d);
        return true;
    case kLogPhy:
        if (d.iface != SimInterface::SAS)
            return false;
        out = phyCounters(d);
        return true;
    default:
        return false;
    }
}

// How long the drive says its self-tests take: a disk reads its whole surface in the
// extended test, a solid-state drive is done in minutes.
U32 extendedTestSeconds(const SimDrive& d)
{
    constexpr U64 kDiskBytesPerSecond = 150000000;
    constexpr U32 kSolidStateSeconds = 600;
    if (d.medium != SimMedium::HDD)
        return kSolidStateSeconds;
    U64 seconds = d.sizeBlocks * d.blockSize / kDiskBytesPerSecond;
    return static_cast<U32>(std::clamp<U64>(seconds, 60, 0xFFFF));
}

// ATA SMART READ DATA: a few attributes, the self-test state, the polling times and the
// checksum.
SimBytes ataSmartData(const SimInstance& inst, const SimDrive& d)
{
    SimBytes b(512, 0);
    b[0] = 0x10;
    auto attribute = [&](int n, U8 id, U8 value, U32 raw) {
        U8* a = b.data() + 2 + 12 * n;
        a[0] = id;
        a[1] = 0x32;
        a[3] = value;
        a[4] = value;
        memcpy(a + 5, &raw, 4);
    };
    attribute(0, 0x05, 100, d.health.mediaErrors);   // reallocated sectors
    attribute(1, 0x09, 100, d.health.powerOnHours);  // power-on hours
    attribute(2, 0xC2, 100, static_cast<U32>(std::max<int>(0, d.temperature)));
    const SimDriveRuntime& r = runtimeOf(inst, d);
    // Self-test execution status: in progress, with the tenths still to run.
    U32 done = testProgress(inst, d) * 100u / 0x10000;
    b[363] = r.testCode ? static_cast<U8>(0xF0 | ((100 - done) / 10)) : 0;
    // Short and extended polling times in minutes; an extended time beyond a byte is
    // FFh with the minutes in the word at 375.
    const U32 extended = extendedTestSeconds(d) / 60;
    b[372] = d.medium == SimMedium::HDD ? 2 : 1;
    if (extended < 0xFF) {
        b[373] = static_cast<U8>(extended);
    } else {
        b[373] = 0xFF;
        b[375] = static_cast<U8>(extended);
        b[376] = static_cast<U8>(extended >> 8);
    }
    U8 sum = 0;
    for (U32 i = 0; i < 511; ++i)
        sum = static_cast<U8>(sum + b[i]);
    b[511] = static_cast<U8>(-sum);
    return b;
}

SimBytes ataSelfTestLog(const SimInstance& inst, const SimDrive& d)
{
    SimBytes b(512, 0);
    b[0] = 1;
    std::vector<SimHealth::SelfTest> log = selfTestLog(inst, d);
    for (size_t i = 0; i < log.size() && i < 21; ++i) {
        U8* e = b.data() + 2 + 24 * i;
        e[0] = log[i].code;
        e[1] = static_cast<U8>(log[i].result << 4);
        U16 hours = static_cast<U16>(std::min<U32>(log[i].hours, 0xFFFF));
        memcpy(e + 2, &hours, 2);
    }
    b[508] = static_cast<U8>(std::min<size_t>(log.size(), 21));
    U8 sum = 0;
    for (U32 i = 0; i < 511; ++i)
        sum = static_cast<U8>(sum + b[i]);
    b[511] = static_cast<U8>(-sum);
    return b;
}

// SATA phy event counters (log 11h): CRC errors and resets, 4-byte values.
SimBytes ataPhyEvents(const SimDrive& d)
{
    SimBytes b(512, 0);
    U16 ids[] = {0x2001, 0x200A};  // R_ERR response count, device-to-host non-data FIS retries
    for (int i = 0; i < 2; ++i) {
        memcpy(b.data() + 4 + 6 * i, &ids[i], 2);
        U32 v = i == 0 ? d.health.otherErrors : 0;
        memcpy(b.data() + 6 + 6 * i, &v, 4);
    }
    U8 sum = 0;
    for (U32 i = 0; i < 511; ++i)
        sum = static_cast<U8>(sum + b[i]);
    b[511] = static_cast<U8>(-sum);
    return b;
}

void startTest(const SimInstance& inst, const SimDrive& d, U8 code)
{
    SimDriveRuntime& r = runtimeOf(inst, d);
    if (code == kTestAbort) {
        if (r.testCode)
            logTest(inst, d, r.testCode, 1);
        r.testCode = 0;
        return;
    }
    if (code == kTestForegroundShort || code == kTestForegroundExtended) {
        logTest(inst, d, code, 0);
        return;
    }
    r.testCode = code;
    r.pollsLeft = code == kTestBackgroundExtended ? kExtendedPolls : kShortPolls;
}

}  // namespace

bool simSmartOn(const SimInstance& inst, const SimDrive& d)
{
    return smartOn(inst, d);
}

bool simIsSmartChange(const U8* frame, U32 frameBytes)
{
    // The frame may end after its CDB.
    if (frameBytes < offsetof(MPI3_SCSI_IO_REQUEST, CDB) + 16)
        return false;
    MPI3_SCSI_IO_REQUEST req{};
    memcpy(&req, frame, std::min<size_t>(frameBytes, sizeof req));
    const U8* cdb = req.CDB;
    constexpr U8 kModeSelect6 = 0x15;
    return cdb[0] == kModeSelect6 || (cdb[0] == SCSI_ATA_PASS_THROUGH_16 && cdb[14] == kAtaSmart &&
                                      (cdb[4] == kSmartEnable || cdb[4] == kSmartDisable));
}

bool simKeepSmartStates(SimInstance& inst)
{
    bool changed = false;
    for (SimDrive& d : inst.ctrl.drives) {
        SimDriveRuntime& r = inst.driveRuntime[d.id];
        if (r.smartEnabled < 0)
            continue;
        changed |= d.health.smartEnabled != (r.smartEnabled != 0);
        d.health.smartEnabled = r.smartEnabled != 0;
        r.smartEnabled = -1;
    }
    return changed;
}

SimScsiResult simRequestSense(const SimInstance& inst, const SimDeviceRef& dev, const U8* cdb)
{
    bool descriptor = cdb[1] & 1;
    U8 allocation = cdb[4];
    if (!isDrive(dev))
        return answer(senseData(descriptor, 0, 0, 0, false, 0), allocation);
    const SimDrive& d = *dev.drive;
    SimDriveRuntime& r = runtimeOf(inst, d);
    if (r.testCode) {
        if (endless(inst, d) || r.pollsLeft > 0) {
            if (!endless(inst, d))
                --r.pollsLeft;
            return answer(senseData(descriptor, SCSI_SENSE_NOT_READY, kAscLogicalUnitNotReady, kAscqSelfTestInProgress,
                                    true, testProgress(inst, d)),
                          allocation);
        }
        logTest(inst, d, r.testCode, 0);
        r.testCode = 0;
    }
    return answer(senseData(descriptor, 0, 0, 0, false, 0), allocation);
}

SimScsiResult simSendDiagnostic(const SimInstance& inst, const SimDeviceRef& dev, const U8* cdb)
{
    if (!isDrive(dev))
        return invalidField();
    U8 code = cdb[1] >> 5;
    bool selfTestBit = cdb[1] & 0x04;
    if (code == 0 && selfTestBit) {
        logTest(inst, *dev.drive, kTestForegroundShort, 0);
        return {};
    }
    if (code != kTestBackgroundShort && code != kTestBackgroundExtended && code != kTestAbort &&
        code != kTestForegroundShort && code != kTestForegroundExtended)
        return invalidField();
    startTest(inst, *dev.drive, code);
    return {};
}

bool simDriveLogPage(const SimInstance& inst, const SimDeviceRef& dev, U8 page, SimBytes& out)
{
    if (!isDrive(dev))
        return false;
    if (page == kLogSupported) {
        SimBytes list = {kLogSupported, kLogTemperature, kLogStartStop, kLogSelfTest, kLogBackgroundScan};
        if (dev.drive->iface == SimInterface::SAS)
            list.push_back(kLogPhy);
        list.push_back(kLogInfoExceptions);
        out = logPage(kLogSupported, list);
        return true;
    }
    return healthPageOf(inst, *dev.drive, page, out);
}

SimBytes simInfoExceptionsControlPage(const SimInstance& inst, const SimDeviceRef& dev, U8 control)
{
    SimBytes p(12, 0);
    p[0] = 0x80 | kPageInfoExceptionsControl;
    p[1] = 0x0A;
    if (control == SCSI_MODE_PC_CHANGEABLE) {
        p[2] = 0x08 | 0x04;  // DEXCPT and TEST
        p[3] = 0x0F;
        return p;
    }
    bool on = control == SCSI_MODE_PC_DEFAULT || !isDrive(dev) || smartOn(inst, *dev.drive);
    p[2] = on ? 0x00 : 0x08;
    p[3] = 0x06;  // report on request
    return p;
}

SimBytes simControlModePage(const SimDeviceRef& dev, U8 control)
{
    SimBytes p(12, 0);
    p[0] = 0x80 | kPageControl;
    p[1] = 0x0A;
    if (control == SCSI_MODE_PC_CHANGEABLE || !isDrive(dev))
        return p;
    // Bytes 10-11: the extended self-test completion time in seconds.
    const U32 seconds = extendedTestSeconds(*dev.drive);
    p[10] = static_cast<U8>(seconds >> 8);
    p[11] = static_cast<U8>(seconds);
    return p;
}

SimScsiResult simModeSelect(const SimInstance& inst, const SimDeviceRef& dev, const U8* cdb, const SimBytes& data)
{
    U32 length = cdb[4];
    if (!isDrive(dev) || !(cdb[1] & 0x10) || data.size() < length || length < 4)
        return invalidField();
    U32 at = 4 + data[3];  // past the header and any block descriptor
    if (at + 12 > length || (data[at] & 0x3F) != kPageInfoExceptionsControl || data[at + 1] != 0x0A)
        return checkCondition(SCSI_SENSE_ILLEGAL_REQUEST, 0x26);  // invalid field in parameter list
    runtimeOf(inst, *dev.drive).smartEnabled = (data[at + 2] & 0x08) ? 0 : 1;
    return {};
}

SimScsiResult simAtaHealth(const SimInstance& inst, const SimDeviceRef& dev, const U8* cdb, bool* handled)
{
    *handled = true;
    const SimDrive& d = *dev.drive;
    U8 command = cdb[14], features = cdb[4], lba = cdb[8];
    if (command == kAtaReadLogExt) {
        if (lba != kAtaLogPhyEvents)
            return checkCondition(SCSI_SENSE_ABORTED_COMMAND, 0);
        return answer(ataPhyEvents(d), 512);
    }
    if (command != kAtaSmart) {
        *handled = false;
        return {};
    }
    if (cdb[10] != 0x4F || cdb[12] != 0xC2)
        return checkCondition(SCSI_SENSE_ABORTED_COMMAND, 0);
    SimDriveRuntime& r = runtimeOf(inst, d);
    bool on = smartOn(inst, d);
    switch (features) {
    case kSmartEnable:
    case kSmartDisable:
        r.smartEnabled = features == kSmartEnable;
        return {};
    case kSmartStatus:
        return {};
    case kSmartReadData:
        return on ? answer(ataSmartData(inst, d), 512) : checkCondition(SCSI_SENSE_ABORTED_COMMAND, 0);
    case kSmartReadLog:
        if (!on || lba != kAtaLogSelfTest)
            return checkCondition(SCSI_SENSE_ABORTED_COMMAND, 0);
        return answer(ataSelfTestLog(inst, d), 512);
    case kSmartExecute:
        if (!on)
            return checkCondition(SCSI_SENSE_ABORTED_COMMAND, 0);
        // Off-line subcommands 1 and 2 run in the background, 7Fh aborts, 81h and 82h
        // run captive.
        if (lba == 0x7F)
            startTest(inst, d, kTestAbort);
        else if (lba == 1 || lba == 2)
            startTest(inst, d, lba);
        else if (lba == 0x81 || lba == 0x82)
            startTest(inst, d, lba == 0x81 ? kTestForegroundShort : kTestForegroundExtended);
        else
            return checkCondition(SCSI_SENSE_ABORTED_COMMAND, 0);
        return {};
    default:
        return checkCondition(SCSI_SENSE_ABORTED_COMMAND, 0);
    }
}

bool simNvmeLogPage(const SimInstance& inst, const SimDrive& d, const U8* cmd, SimBytes& out, U16& status)
{
    if (cmd[0] != kNvmeGetLogPage)
        return false;
    U32 cdw10, cdw12;
    memcpy(&cdw10, cmd + 40, 4);
    memcpy(&cdw12, cmd + 48, 4);
    U8 lid = static_cast<U8>(cdw10);
    U32 bytes = ((cdw10 >> 16) + 1) * 4;
    SimBytes log;
    if (lid == kNvmeLogSmart) {
        log.assign(512, 0);
        log[0] = d.health.smartAlert ? 0x04 : 0;
        U16 kelvin = static_cast<U16>(d.temperature + 273);
        memcpy(log.data() + 1, &kelvin, 2);
        log[3] = 100;
        log[4] = 10;
        log[5] = d.health.percentUsed;
        U64 hours = d.health.powerOnHours, media = d.health.mediaErrors;
        memcpy(log.data() + 128, &hours, 8);
        memcpy(log.data() + 160, &media, 8);
    } else if (lid == kNvmeLogSelfTest) {
        log.assign(564, 0);
        const SimDriveRuntime& r = runtimeOf(inst, d);
        if (r.testCode) {
            log[0] = r.testCode == kTestBackgroundExtended ? 2 : 1;
            log[1] = static_cast<U8>(testProgress(inst, d) * 100 / 0x10000);
        }
        std::vector<SimHealth::SelfTest> tests = selfTestLog(inst, d);
        for (size_t i = 0; i < tests.size(); ++i) {
            U8* e = log.data() + 4 + 28 * i;
            e[0] = static_cast<U8>((tests[i].code << 4) | tests[i].result);
            U64 hours = tests[i].hours;
            memcpy(e + 4, &hours, 8);
        }
    } else if (lid == kNvmeLogTelemetryHost || lid == kNvmeLogTelemetryController) {
        // A header block and data areas up to block 9, the data a counting pattern.
        log.assign(512u * (kTelemetryLastBlock + 1), 0);
        for (size_t i = 512; i < log.size(); ++i)
            log[i] = static_cast<U8>(i * 7 + lid);
        log[0] = lid;
        U16 last[3] = {3, 6, kTelemetryLastBlock};
        memcpy(log.data() + 8, last, sizeof last);
        log[382] = 1;
    } else {
        status = kNvmeInvalidField;
        return true;
    }
    if (cdw12 >= log.size()) {
        status = kNvmeInvalidField;
        return true;
    }
    out.assign(log.begin() + cdw12, log.begin() + std::min<size_t>(log.size(), cdw12 + static_cast<size_t>(bytes)));
    status = 0;
    return true;
}

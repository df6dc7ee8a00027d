// A drive's own health answers: REQUEST SENSE (fixed or descriptor format) with the
// progress of a background self-test, SEND DIAGNOSTIC, the health log pages (self-test
// results, informational exceptions, start-stop cycles, background scan, SAS phy
// counters), the informational exceptions control mode page and its MODE SELECT, the
// ATA SMART commands and logs behind ATA PASS-THROUGH, and the NVMe SMART, self-test
// and telemetry log pages. A background self-test and the tests logged are kept in the
// model until the test ends or is aborted; a SMART switch is kept by the request that
// made it.
#include <algorithm>
#include <cstddef>
#include <cstring>

#include "platform/sim/dev/SimDevices.h"
#include "wire/BigEndian.h"
#include "wire/MpiDevice.h"
#include "wire/ScsiCommands.h"

namespace {

constexpr U8 kAscLogicalUnitNotReady = 0x04, kAscqSelfTestInProgress = 0x09;
constexpr U8 kRequestSense = 0x03, kSendDiagnostic = 0x1D;
constexpr U8 kAscFailurePrediction = 0x5D;
constexpr U8 kPageInfoExceptionsControl = 0x1C;
constexpr U8 kLogSupported = 0x00, kLogWriteErrors = 0x02, kLogReadErrors = 0x03, kLogVerifyErrors = 0x05,
             kLogNonMediumErrors = 0x06, kLogTemperature = 0x0D, kLogStartStop = 0x0E, kLogSelfTest = 0x10,
             kLogBackgroundScan = 0x15, kLogPhy = 0x18, kLogInfoExceptions = 0x2F;
constexpr U8 kTestBackgroundShort = 1, kTestBackgroundExtended = 2, kTestAbort = 4, kTestForegroundShort = 5,
             kTestForegroundExtended = 6;
constexpr U32 kShortPolls = 2, kExtendedPolls = 4;
constexpr U32 kSelfTestEntries = 20;
constexpr U8 kResultFailedFirst = 3, kResultFailedSegment = 7, kResultFailedLast = 7, kResultInProgress = 15;
constexpr U8 kAscUnrecoveredRead = 0x11;
constexpr U8 kAtaSmart = 0xB0, kAtaReadLogExt = 0x2F;
constexpr U8 kSmartReadData = 0xD0, kSmartReadLog = 0xD5, kSmartExecute = 0xD4, kSmartEnable = 0xD8,
             kSmartDisable = 0xD9, kSmartStatus = 0xDA;
constexpr U8 kAtaLogSelfTest = 0x06, kAtaLogSelective = 0x09, kAtaLogPhyEvents = 0x11;
constexpr U8 kNvmeGetLogPage = 0x02;
constexpr U8 kNvmeLogSmart = 0x02, kNvmeLogSelfTest = 0x06, kNvmeLogTelemetryHost = 0x07,
             kNvmeLogTelemetryController = 0x08;
constexpr U16 kTelemetryLastBlock = 9;  // data area 3 ends in block 9: ten blocks with the header
constexpr U16 kNvmeInvalidField = 0x02;

U8 checksum(const SimBytes& b)
{
    U8 sum = 0;
    for (U32 i = 0; i < 511; ++i)
        sum = static_cast<U8>(sum + b[i]);
    return static_cast<U8>(-sum);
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
// A SMART command the drive cannot serve while SMART is off: refused for the drive's
// state, which asking again does not change (an abort would be asked again).
SimScsiResult smartOff()
{
    return checkCondition(SCSI_SENSE_ILLEGAL_REQUEST, SCSI_ASC_COMMAND_SEQUENCE_ERROR);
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

bool endless(const SimInstance& inst, const SimDrive& d)
{
    return std::find(inst.endlessSelfTests.begin(), inst.endlessSelfTests.end(), d.id) != inst.endlessSelfTests.end();
}

// How long the drive says its extended self-test takes, in minutes: the same for the
// SCSI Control mode page and the ATA SMART polling time. A disk's does not fit the ATA
// byte.
U32 extendedTestMinutes(const SimDrive& d)
{
    return d.medium == SimMedium::SSD ? 30 : 500;
}

// A short test takes the two minutes the ATA polling time gives.
U64 testSeconds(const SimDrive& d, U8 code)
{
    return code == kTestBackgroundExtended ? extendedTestMinutes(d) * 60ull : 120;
}

U32 testPolls(U8 code)
{
    return code == kTestBackgroundExtended ? kExtendedPolls : kShortPolls;
}

U64 secondsRun(const SimDriveRuntime& r)
{
    const U64 now = simNow();
    return r.startedAt && now > r.startedAt ? now - r.startedAt : 0;
}

void logTo(SimDriveRuntime& r, const SimDrive& d, U8 code, U8 result)
{
    r.logged.insert(r.logged.begin(), {code, result, d.health.powerOnHours});
    r.testChanged = true;
}

// The drive's runtime, its test taken from the model the first time; a test that has
// had its time is logged as completed.
SimDriveRuntime& runtimeOf(const SimInstance& inst, const SimDrive& d)
{
    SimDriveRuntime& r = inst.driveRuntime[d.id];
    if (!r.loaded) {
        r.loaded = true;
        r.testCode = d.health.runningTest;
        r.startedAt = d.health.testStartedAt;
        r.pollsLeft = testPolls(r.testCode);
    }
    if (r.testCode && r.startedAt && !endless(inst, d) && secondsRun(r) >= testSeconds(d, r.testCode)) {
        logTo(r, d, r.testCode, 0);
        r.testCode = 0;
    }
    return r;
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
    logTo(runtimeOf(inst, d), d, code, result);
}

// Progress of the running test in 1/65536 units: how far its polls or its time have
// brought it.
U16 testProgress(const SimInstance& inst, const SimDrive& d)
{
    const SimDriveRuntime& r = runtimeOf(inst, d);
    if (endless(inst, d))
        return 0x1000;
    const U64 polls = testPolls(r.testCode), seconds = testSeconds(d, r.testCode);
    const U64 byPolls = 0x10000 * (polls - std::min<U64>(polls, r.pollsLeft)) / (polls + 1);
    const U64 byTime = 0x10000 * std::min(secondsRun(r), seconds) / (seconds + 1);
    return static_cast<U16>(std::max(byPolls, byTime));
}

SimBytes senseData(bool descriptor, U8 key, U8 asc, U8 ascq, bool progress, U16 value)
{
    if (!descriptor) {
        SimBytes s = simSense(key, asc, ascq, false);
        if (progress) {
            s[15] = 0x80;
            wirePutBe16(s.data() + 16, value);
        }
        return s;
    }
    SimBytes s = {SCSI_SENSE_DESC_CURRENT, key, asc, ascq, 0, 0, 0, 0};
    if (progress) {
        U8 desc[8] = {0x02, 0x06, 0, 0, 0x80, 0, 0, 0};
        wirePutBe16(desc + 5, value);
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
    wirePutBe16(b.data() + 2, static_cast<U32>(b.size() - 4));
    return b;
}

SimBytes selfTestResults(const SimInstance& inst, const SimDrive& d)
{
    std::vector<SimHealth::SelfTest> log = selfTestLog(inst, d);
    // A test under way heads the log, in progress.
    if (U8 running = runtimeOf(inst, d).testCode) {
        log.insert(log.begin(), {running, kResultInProgress, d.health.powerOnHours});
        log.resize(std::min<size_t>(log.size(), kSelfTestEntries));
    }
    SimBytes params(kSelfTestEntries * 20, 0);
    for (U32 i = 0; i < kSelfTestEntries; ++i) {
        U8* p = params.data() + 20 * i;
        wirePutBe16(p, i + 1);
        p[2] = 0x03;
        p[3] = 0x10;
        if (i < log.size()) {
            const SimHealth::SelfTest& t = log[i];
            p[4] = static_cast<U8>((t.code << 5) | (t.result & 0x0F));
            wirePutBe16(p + 6, std::min<U32>(t.hours, 0xFFFF));
            // A failed test names the first failing block and its sense (an unrecovered
            // read error); a test that found none leaves the address all ones.
            bool failed = t.result >= kResultFailedFirst && t.result <= kResultFailedLast;
            memset(p + 8, 0xFF, 8);
            if (failed) {
                wirePutBe32(p + 8, 0);
                wirePutBe32(p + 12, 0x00100000 + t.hours * 64);
                p[5] = t.result == kResultFailedSegment ? 3 : 0;
                p[16] = SCSI_SENSE_MEDIUM_ERROR;
                p[17] = kAscUnrecoveredRead;
            }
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
    // The date of manufacture (four year and two week characters), then four counters.
    const U8 date[10] = {0x00, 0x01, 0x03, 6, '2', '0', '2', '1', '1', '4'};
    SimBytes params(sizeof date + 4 * 8, 0);
    memcpy(params.data(), date, sizeof date);
    U8* at = params.data() + sizeof date;
    auto counter = [&at](U16 code, U32 value) {
        wirePutBe16(at, code);
        at[2] = 0x03;
        at[3] = 4;
        wirePutBe32(at + 4, value);
        at += 8;
    };
    U32 cycles = std::max<U32>(1, d.health.powerOnHours / 24);
    counter(0x0003, 50000);       // specified cycles over the life
    counter(0x0004, cycles);      // cycles so far
    counter(0x0005, 0xFFFFFFFF);  // load-unload cycles over the life: not reported
    counter(0x0006, cycles * 3);  // load-unload cycles so far
    return logPage(kLogStartStop, params);
}

SimBytes backgroundScan(const SimDrive& d)
{
    U8 p[16] = {0, 0, 0x03, 12};
    wirePutBe32(p + 4, d.health.powerOnHours * 60);
    return logPage(kLogBackgroundScan, SimBytes(p, p + sizeof p));
}

// One port with two phys; the first phy's counters are the drive's other errors, the
// second phy's are what resets of the link left; all 0 once they were reset.
SimBytes phyCounters(const SimInstance& inst, const SimDrive& d)
{
    SimDeviceRef ref;
    ref.kind = SimDeviceRef::Drive;
    ref.drive = &d;
    const U64 port = simDeviceSasAddress(inst, ref);
    const U32 kept = d.health.phyCountersReset ? 0 : 1;
    constexpr U32 kPhys = 2, kDescriptor = 48;
    SimBytes p(8 + kPhys * kDescriptor, 0);
    wirePutBe16(p.data(), 1);
    p[2] = 0x03;
    p[3] = static_cast<U8>(p.size() - 4);
    p[4] = 0x06;  // SAS
    p[7] = kPhys;
    for (U32 i = 0; i < kPhys; ++i) {
        U8* phy = p.data() + 8 + i * kDescriptor;
        phy[1] = static_cast<U8>(i);
        phy[3] = kDescriptor - 4;
        wirePutBe64(phy + 8, port + i);
        wirePutBe32(phy + 32, kept * (i == 0 ? d.health.otherErrors : 0));
        wirePutBe32(phy + 36, kept * (i == 0 ? d.health.otherErrors / 2 : 1));
        wirePutBe32(phy + 40, kept * (i == 0 ? 0 : 2));
        wirePutBe32(phy + 44, kept * (i == 0 ? 0 : 1));
    }
    return logPage(kLogPhy, p);
}

// One log parameter of `bytes` value bytes holding `value` (big-endian, from the end).
void parameter(SimBytes& params, U16 code, U32 bytes, U64 value)
{
    SimBytes p(4 + bytes, 0);
    wirePutBe16(p.data(), code);
    p[2] = 0x02;
    p[3] = static_cast<U8>(bytes);
    for (U32 i = 0; i < bytes && i < 8; ++i)
        p[4 + bytes - 1 - i] = static_cast<U8>(value >> (8 * i));
    params.insert(params.end(), p.begin(), p.end());
}

// The error counter pages: the corrected and uncorrected errors of the drive's medium
// errors, the bytes it moved in its hours; each page ends in a vendor parameter.
SimBytes errorCounters(const SimDrive& d, U8 page)
{
    constexpr U16 kVendorParameter = 0x8000;
    const U64 media = d.health.mediaErrors;
    const U64 bytes = static_cast<U64>(d.health.powerOnHours) * 3600 * 20000000ull;
    SimBytes params;
    switch (page) {
    case kLogReadErrors:
        parameter(params, 0, 8, media * 40 + 12);
        parameter(params, 1, 1, media);
        parameter(params, 2, 1, 0);
        parameter(params, 3, 8, media * 41 + 12);
        parameter(params, 4, 1, media * 41 + 12);
        parameter(params, 5, 8, bytes);
        parameter(params, 6, 1, media);
        break;
    case kLogWriteErrors:
        parameter(params, 0, 1, 0);
        parameter(params, 1, 1, 0);
        parameter(params, 2, 1, media / 2);
        parameter(params, 3, 10, media / 2);
        parameter(params, 4, 1, media / 2);
        parameter(params, 5, 8, bytes / 3);
        parameter(params, 6, 1, 0);
        break;
    case kLogVerifyErrors:
        for (U16 code = 0; code <= 6; ++code)
            parameter(params, code, 1, 0);
        break;
    default:
        parameter(params, 0, 10, d.health.otherErrors);
        break;
    }
    parameter(params, kVendorParameter, 0, 0);
    return logPage(page, params);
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
        out = phyCounters(inst, d);
        return true;
    case kLogWriteErrors:
    case kLogReadErrors:
    case kLogVerifyErrors:
    case kLogNonMediumErrors:
        if (d.iface != SimInterface::SAS)
            return false;
        out = errorCounters(d, page);
        return true;
    default:
        return false;
    }
}

// ATA SMART READ DATA: a few attributes, the offline collection and self-test state,
// the drive's capabilities and polling times, and the checksum.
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
    b[362] = 0x82;  // offline collection completed, automatic collection on
    // Self-test execution status: in progress, with the tenths still to run.
    U32 done = testProgress(inst, d) * 100u / 0x10000;
    b[363] = r.testCode ? static_cast<U8>(0xF0 | std::min<U32>(9, (100 - done) / 10)) : 0;
    const bool ssd = d.medium == SimMedium::SSD;
    U16 offlineSeconds = ssd ? 30 : 600;
    memcpy(b.data() + 364, &offlineSeconds, 2);
    b[367] = 0x7B;  // all but abort on new command
    b[368] = 0x03;  // saves before power saving, auto save timer
    b[370] = 0x01;  // error logging
    b[372] = 2;
    // Extended test time: a disk's does not fit the byte and is in the word.
    U16 extended = static_cast<U16>(extendedTestMinutes(d));
    b[373] = extended > 0xFE ? 0xFF : static_cast<U8>(extended);
    memcpy(b.data() + 375, &extended, 2);
    b[374] = 5;
    b[511] = checksum(b);
    return b;
}

// The SMART self-test log: a ring of 21 descriptors, the most recent test at the index
// before `mostrecenttest` (byte 508, 1-based), older ones before it.
SimBytes ataSelfTestLog(const SimInstance& inst, const SimDrive& d)
{
    SimBytes b(512, 0);
    b[0] = 1;
    std::vector<SimHealth::SelfTest> log = selfTestLog(inst, d);
    const size_t n = std::min<size_t>(log.size(), 21);
    for (size_t i = 0; i < n; ++i) {
        const SimHealth::SelfTest& t = log[n - 1 - i];  // oldest first
        U8* e = b.data() + 2 + 24 * i;
        e[0] = t.code;
        e[1] = static_cast<U8>(t.result << 4);
        U16 hours = static_cast<U16>(std::min<U32>(t.hours, 0xFFFF));
        memcpy(e + 2, &hours, 2);
        if (t.result >= kResultFailedFirst && t.result <= kResultFailedLast) {
            U32 lba = 0x00100000 + t.hours * 64;
            memcpy(e + 5, &lba, 4);
        }
    }
    b[508] = static_cast<U8>(n);
    b[511] = checksum(b);
    return b;
}

// The selective self-test log: two spans, the second above 32 bits of blocks; the
// second is the one tested while a test runs.
SimBytes ataSelectiveLog(const SimInstance& inst, const SimDrive& d)
{
    SimBytes b(512, 0);
    b[0] = 1;
    U64 spans[2][2] = {{0, 0x000FFFFF}, {0x100000000ull, 0x1000FFFFFull}};
    memcpy(b.data() + 2, spans, sizeof spans);
    U16 current = runtimeOf(inst, d).testCode ? 2 : 0;
    memcpy(b.data() + 500, &current, 2);
    b[502] = 0x08;  // the spans are tested after a power cycle
    b[511] = checksum(b);
    return b;
}

// SATA phy event counters (log 11h): named counters, one without a name and one of the
// vendor, of one to four value bytes; counter 1 (R_ERR responses) too; all 0 once
// they were reset.
SimBytes ataPhyEvents(const SimDrive& d)
{
    SimBytes b(512, 0);
    size_t at = 4;
    auto counter = [&](U16 id, U32 value) {
        U32 bytes = ((id >> 12) & 7) * 2u;
        if (d.health.phyCountersReset)
            value = 0;
        memcpy(b.data() + at, &id, 2);
        memcpy(b.data() + at + 2, &value, std::min<U32>(bytes, 4));
        at += 2 + bytes;
    };
    counter(0x2001, d.health.otherErrors);  // R_ERR responses for data FIS
    counter(0x200B, d.health.otherErrors);  // CRC errors within host-to-device FIS
    counter(0x100A, 1);                     // COMRESET signatures
    counter(0x1011, 0);                     // not named
    counter(0x9002, 7);                     // the vendor's
    b[511] = checksum(b);
    return b;
}

void startTest(const SimInstance& inst, const SimDrive& d, U8 code)
{
    SimDriveRuntime& r = runtimeOf(inst, d);
    if (code == kTestAbort) {
        if (r.testCode)
            logTo(r, d, r.testCode, 1);
        r.testCode = 0;
        r.testChanged = true;
        return;
    }
    if (code == kTestForegroundShort || code == kTestForegroundExtended) {
        logTest(inst, d, code, 0);
        return;
    }
    r.testCode = code;
    r.startedAt = simNow();
    r.pollsLeft = testPolls(code);
    r.testChanged = true;
}

}  // namespace

bool simIsPhyCounterReset(const U8* cdb)
{
    constexpr U8 kLogSelect = 0x4C, kParameterCodeReset = 0x02, kResetCounters = 0x01;
    return (cdb[0] == kLogSelect && (cdb[1] & kParameterCodeReset)) ||
           (cdb[0] == SCSI_ATA_PASS_THROUGH_16 && cdb[14] == kAtaReadLogExt && cdb[8] == kAtaLogPhyEvents &&
            (cdb[4] & kResetCounters));
}

SimScsiResult simResetPhyCounters(SimInstance& inst, const SimDeviceRef& dev, const U8* cdb)
{
    SimDrive* d = nullptr;
    for (SimDrive& x : inst.ctrl.drives)
        if (&x == dev.drive)
            d = &x;
    const bool ata = cdb[0] == SCSI_ATA_PASS_THROUGH_16;
    if (d == nullptr || d->iface != (ata ? SimInterface::SATA : SimInterface::SAS))
        return ata ? checkCondition(SCSI_SENSE_ABORTED_COMMAND, 0) : invalidField();
    // The log read with the reset bit answers the counters as they were.
    SimScsiResult r = ata ? answer(ataPhyEvents(*d), 512) : SimScsiResult{};
    d->health.phyCountersReset = true;
    inst.deviceChanged = true;
    return r;
}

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

bool simIsSelfTestFrame(const SimInstance& inst, const U8* frame, U32 frameBytes)
{
    if (frameBytes < offsetof(MPI3_SCSI_IO_REQUEST, CDB) + 16)
        return false;
    MPI3_SCSI_IO_REQUEST req{};
    memcpy(&req, frame, std::min<size_t>(frameBytes, sizeof req));
    const U8* cdb = req.CDB;
    if (cdb[0] == kSendDiagnostic ||
        (cdb[0] == SCSI_ATA_PASS_THROUGH_16 && cdb[14] == kAtaSmart && cdb[4] == kSmartExecute))
        return true;
    // REQUEST SENSE ends a test whose polls it used up.
    if (cdb[0] != kRequestSense)
        return false;
    const SimDeviceRef dev = simDeviceByHandle(inst, req.DevHandle);
    return isDrive(dev) && runtimeOf(inst, *dev.drive).testCode != 0;
}

bool simKeepSelfTests(SimInstance& inst)
{
    bool changed = false;
    for (SimDrive& d : inst.ctrl.drives) {
        auto it = inst.driveRuntime.find(d.id);
        if (it == inst.driveRuntime.end() || !it->second.testChanged)
            continue;
        SimDriveRuntime& r = it->second;
        std::vector<SimHealth::SelfTest>& log = d.health.selfTests;
        log.insert(log.begin(), r.logged.begin(), r.logged.end());
        if (log.size() > kSelfTestEntries)
            log.resize(kSelfTestEntries);
        d.health.runningTest = r.testCode;
        d.health.testStartedAt = r.testCode ? r.startedAt : 0;
        r.logged.clear();
        r.testChanged = false;
        changed = true;
    }
    return changed;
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
        // Built in a fixed array: the release build's flow checks misread a vector
        // grown from one element.
        const bool sas = dev.drive->iface == SimInterface::SAS;
        U8 list[12];
        size_t n = 0;
        list[n++] = kLogSupported;
        if (sas)
            for (U8 p : {kLogWriteErrors, kLogReadErrors, kLogVerifyErrors, kLogNonMediumErrors})
                list[n++] = p;
        for (U8 p : {kLogTemperature, kLogStartStop, kLogSelfTest, kLogBackgroundScan})
            list[n++] = p;
        if (sas)
            list[n++] = kLogPhy;
        list[n++] = kLogInfoExceptions;
        out = logPage(kLogSupported, SimBytes(list, list + n));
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
    p[0] = 0x80 | SCSI_MODE_PAGE_CONTROL;
    p[1] = 0x0A;
    if (control == SCSI_MODE_PC_CHANGEABLE || !isDrive(dev))
        return p;
    // Bytes 10-11: the extended self-test completion time in seconds.
    const U32 seconds = extendedTestMinutes(*dev.drive) * 60;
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
        return on ? answer(ataSmartData(inst, d), 512) : smartOff();
    case kSmartReadLog:
        if (!on)
            return smartOff();
        if (lba == kAtaLogSelfTest)
            return answer(ataSelfTestLog(inst, d), 512);
        if (lba == kAtaLogSelective)
            return answer(ataSelectiveLog(inst, d), 512);
        return checkCondition(SCSI_SENSE_ABORTED_COMMAND, 0);
    case kSmartExecute:
        if (!on)
            return smartOff();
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
        // Counters of the drive's hours: data units of 512000 bytes and commands.
        U64 hours = d.health.powerOnHours, media = d.health.mediaErrors;
        U64 counters[][2] = {{32, hours * 1843}, {48, hours * 1129},    {64, hours * 901234}, {80, hours * 554321},
                             {96, hours / 3},    {112, hours / 24 + 1}, {128, hours},         {144, 3},
                             {160, media},       {176, media * 2}};
        for (const auto& c : counters)
            memcpy(log.data() + c[0], &c[1], 8);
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

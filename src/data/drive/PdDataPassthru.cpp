// What a drive tells about itself through passthrough: SMART and health data, logs,
// self-tests and their progress, power-on hours, error counters, the telemetry log
// written to a file, and the progress row of a running drive operation. SATA drives
// are asked in ATA commands inside ATA PASS-THROUGH(16), NVMe drives partly in NVMe
// admin commands; an interface a query does not serve is answered -1 without sending.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "base/TrustedFiles.h"
#include "data/PdOutputTexts.h"
#include "data/Qk8Fields.h"
#include "data/drive/PdDataQki.h"
#include "data/drive/PdPassthruData.h"
#include "facade/ArkLIBFacadeDevicePassthru.h"
#include "model/ControllerId.h"
#include "output/DebugFileLogger.h"
#include "output/messages/Resource.h"
#include "wire/Ak8Passthru.h"
#include "wire/Bytes.h"
#include "wire/qk8/DriveAu.h"

namespace {

// Builds fixed SCSI command blocks and NVMe entries and sends them through two funnels,
// scsiCommand and nvmeRead, which take the drive's persistent id from the held records and address
// the controller. Many queries ask getDeviceInterface first, choose the command from the answer
// and hand back the facade's status, 0 being success. Buffers mostly belong to the caller and must
// be as large as the transfer length the method passes on. The longer operations chain the small
// ones: setSmartEnabled reads before it writes, and getPDPowerOnHours runs a self-test, polls
// sense data, checks the log page and then reads the hours.
constexpr U8 kSas = QK8_PD_INTERFACE_TYPE_SAS, kSata = QK8_PD_INTERFACE_TYPE_SATA, kNvme = QK8_PD_INTERFACE_TYPE_NVME;
// Roomier than the 20 and 18 bytes the two sense queries ask for; both zero the buffer first, so a
// short reply reads as zeros.
constexpr U32 kSenseBuffer = 256;
// Progress statuses whose share done is usable; the second also has a usable elapsed time.
constexpr int kMsgUnsupported = 20901, kMsgSenseFailed = 20902, kMsgSelfTestFailed = 20903, kMsgPohFailed = 20904,
              kMsgLowPower = 20939;
// Statuses that getDriveTelemetryLogs makes itself, next to those it passes on from nvmeRead.
constexpr int kFileOpenFailed = 2310, kFileWriteFailed = 4122;
constexpr U8 kNvmeGetLogPage = 0x02;
constexpr U32 kNvmeSelfTestLogBytes = 564;
// Also the size of the chunk buffer for the log body, so a telemetry chunk may hold at most 1024
// dwords.
constexpr U32 kTelemetryHeaderBytes = 4096;
constexpr U8 kSequentialAccess = 1;

using Cdb = std::vector<U8>;

std::string message(int id)
{
    return Resource::getInstance()->getCliMessage(id);
}

// The 64-byte Get Log Page submission entry.
void getLogPage(U8* cmd, U32 nsid, U8 lid, U8 byte41, U16 numdl, U32 offset)
{
    // Callers pass uninitialised stack memory. Clearing it leaves the fields not set below at
    // zero, among them the upper halves of the dword count and of the offset, so the offset
    // reaches no further than 32 bits.
    memset(cmd, 0, 64);
    cmd[0] = kNvmeGetLogPage;
    memcpy(cmd + 4, &nsid, 4);
    // numdl is the dword count less one: 127 asks for 128 dwords, 512 bytes. With lid 0x02 and
    // byte41 0 the value is 0x007F0002, whose low byte lands at entry byte 40 and byte41 at entry
    // byte 41.
    U32 cdw10 = lid | (static_cast<U32>(byte41) << 8) | (static_cast<U32>(numdl) << 16);
    memcpy(cmd + 40, &cdw10, 4);
    memcpy(cmd + 48, &offset, 4);
}

}  // namespace

// Sends one SCSI command to the drive. cdbLength must fit request.cdb; callers here pass 6, 10 or
// 16 bytes. The CDB carries its own allocation length, so it and `length` have to be kept in step
// by the caller.
int PdDataQki::scsiCommand(const U8* cdb, U8 cdbLength, U8* buffer, U32 length, U32 dir)
{
    U16 pid = kNoId16;
    int status = getDeviceId(&pid);
    if (status != 0)
        return status;
    // The cast gives null when the controller is not addressed by a TriModeCtrlId; such a
    // controller has no id to send to.
    auto* id = dynamic_cast<TriModeCtrlId*>(controllerIdPtr_);
    ArkLIBFacadeDevicePassthru* facade = ArkLIBFacadeDevicePassthru::getInstance();
    if (id == nullptr)
        return -1;
    _AK8_SCSI_PASSTHRU_T request{};
    request.persistentId = pid;
    request.cdbLength = cdbLength;
    memcpy(request.cdb, cdb, cdbLength);
    _CLI_PT_DATA_BUF_T data{};
    data.address = reinterpret_cast<U64>(buffer);
    // A null buffer forces length 0 and no direction, whatever the caller passed, so the request
    // cannot announce a transfer that has no memory behind it.
    data.length = buffer ? length : 0;
    data.flags = buffer ? dir : AK8_DIR_NONE;
    return facade->issueSCSIPassthru(static_cast<int>(id->getCtrlId()), &request, &data);
}

// Sends a 64-byte NVMe entry whose data flows from drive to host. `command` must be a full 64
// bytes, as getLogPage fills it, and `length` should match the dword count coded in the entry.
int PdDataQki::nvmeRead(const U8* command, U8* buffer, U32 length)
{
    U16 pid = kNoId16;
    int status = getDeviceId(&pid);
    if (status != 0)
        return status;
    auto* id = dynamic_cast<TriModeCtrlId*>(controllerIdPtr_);
    ArkLIBFacadeDevicePassthru* facade = ArkLIBFacadeDevicePassthru::getInstance();
    if (id == nullptr)
        return -1;
    // The request is a heap record owned by this method, and the early return above comes before
    // the allocation so that it has nothing to free.
    auto* request = static_cast<_AK8_NVME_ENCAPSULATION_T*>(qk8AllocRecord(sizeof(_AK8_NVME_ENCAPSULATION_T)));
    if (request == nullptr)
        return -1;
    request->header.info = ak8HeaderInfo(AK8_API_HEADER_TYPE_REGULAR, AK8_API_BUFFER_STATUS_SUCCESS);
    request->persistentId = pid;
    request->timeout = 10;
    request->dir = AK8_DIR_READ;
    request->encapsulatedNVMeFlags = 1;
    request->errorResponseAllocationLength = 1024;
    request->encapsulatedCmdLength = 64;
    memcpy(request->encapsulatedNVMeCmd, command, 64);
    _CLI_PT_DATA_BUF_T data{};
    data.address = reinterpret_cast<U64>(buffer);
    data.length = length;
    data.flags = AK8_DIR_READ;
    // The status is kept while the request is freed, so success and failure release it alike.
    status = facade->issueNVMEPassthru(static_cast<int>(id->getCtrlId()), request, &data);
    qk8FreeRecord(request);
    return status;
}

// The command of an interface-dependent query: the SATA or the SAS form (NVMe drives
// take the SAS form where `nvmeAsSas`), none for another interface.
static const Cdb* byInterface(U8 iface, const Cdb& sata, const Cdb& sas, bool nvmeAsSas)
{
    // An empty command means the interface has no such form. The result points at one of the
    // arguments, so callers keep both vectors in named variables until the command is sent; a null
    // result becomes their -1.
    if (iface == kSata && !sata.empty())
        return &sata;
    if ((iface == kSas || (iface == kNvme && nvmeAsSas)) && !sas.empty())
        return &sas;
    return nullptr;
}

// On success *Data receives a new[] block of 512 bytes that the caller must delete[]. On failure
// the block is freed here and *Data is left as it was.
int PdDataQki::getDrvErrCounters(U8** Data)
{
    U8 iface = 0;
    int status = getDeviceInterface(&iface);
    if (status != 0)
        return status;
    // In the 16-byte form the ATA feature sits in byte 4, the sector count in byte 6, the LBA in
    // bytes 8, 10 and 12 and the command in byte 14. The other SATA commands here use the same
    // layout.
    static const Cdb sata = {0x85, 0x08, 0x0E, 0, 0, 0, 0x01, 0, 0x11, 0, 0, 0, 0, 0, 0x2F, 0};
    static const Cdb sas = {0x4D, 0, 0x58, 0, 0, 0, 0, 0x02, 0x01, 0};
    const Cdb* cdb = byInterface(iface, sata, sas, false);
    if (cdb == nullptr)
        return -1;
    U8* buffer = new U8[512]();
    status = scsiCommand(cdb->data(), static_cast<U8>(cdb->size()), buffer, 512, AK8_DIR_READ);
    if (status != 0) {
        delete[] buffer;
        return status;
    }
    *Data = buffer;
    return 0;
}

// SAS drives take a command without data.
int PdDataQki::resetDrvErrCounters()
{
    U8 iface = 0;
    int status = getDeviceInterface(&iface);
    if (status != 0)
        return status;
    if (iface == kSata) {
        // The same read as in getDrvErrCounters, with 1 in the feature byte. It still returns a
        // sector, which needs somewhere to land although its content is dropped.
        static const U8 cdb[] = {0x85, 0x08, 0x0E, 0, 0x01, 0, 0x01, 0, 0x11, 0, 0, 0, 0, 0, 0x2F, 0};
        U8 discarded[512] = {};
        return scsiCommand(cdb, sizeof cdb, discarded, sizeof discarded, AK8_DIR_READ);
    }
    if (iface == kSas) {
        static const U8 cdb[] = {0x4C, 0x02, 0x40, 0, 0, 0, 0, 0, 0, 0};
        return scsiCommand(cdb, sizeof cdb, nullptr, 0, AK8_DIR_NONE);
    }
    return -1;
}

// `buffer` must hold 512 bytes. Its layout depends on the interface: the ATA form for SATA, the
// log page form for SAS and NVMe, so the caller has to know the interface to read it.
int PdDataQki::getDriveSmartInfo(U8* buffer)
{
    U8 iface = 0;
    int status = getDeviceInterface(&iface);
    if (status != 0)
        return status;
    static const Cdb sata = {0x85, 0x08, 0x0E, 0, 0xD0, 0, 0, 0, 0, 0, 0x4F, 0, 0xC2, 0, 0xB0, 0};
    static const Cdb sas = {0x4D, 0, 0x6F, 0, 0, 0, 0, 0x02, 0, 0};
    const Cdb* cdb = byInterface(iface, sata, sas, true);
    return cdb ? scsiCommand(cdb->data(), static_cast<U8>(cdb->size()), buffer, 512, AK8_DIR_READ) : -1;
}

// Serves SATA alone and transfers one 512-byte sector; on another interface the buffer stays
// untouched.
int PdDataQki::getATASmartReadValues(U8* buffer)
{
    U8 iface = 0;
    int status = getDeviceInterface(&iface);
    if (status != 0)
        return status;
    static const U8 cdb[] = {0x85, 0x08, 0x0E, 0, 0xD0, 0, 0x01, 0, 0, 0, 0x4F, 0, 0xC2, 0, 0xB0, 0};
    return iface == kSata ? scsiCommand(cdb, sizeof cdb, buffer, 512, AK8_DIR_READ) : -1;
}

// `pagecode` matters to SAS alone, where 64 bytes arrive. A SATA drive ignores it and returns 512
// bytes of identify data, so a caller that does not know the interface must offer 512.
int PdDataQki::getSmartDataInfo(U8* buffer, U8 pagecode)
{
    U8 iface = 0;
    int status = getDeviceInterface(&iface);
    if (status != 0)
        return status;
    if (iface == kSas) {
        U8 cdb[] = {0x1A, 0, pagecode, 0, 0x40, 0};
        return scsiCommand(cdb, sizeof cdb, buffer, 64, AK8_DIR_READ);
    }
    if (iface == kSata) {
        static const U8 cdb[] = {0x85, 0x08, 0x0E, 0, 0, 0, 0x01, 0, 0, 0, 0, 0, 0, 0, 0xEC, 0};
        return scsiCommand(cdb, sizeof cdb, buffer, 512, AK8_DIR_READ);
    }
    return -1;
}

// Each interface uses one of the two arguments: SATA puts stateStatus in the feature byte and
// moves no data, SAS writes 24 bytes from `buffer`, the 0x18 in its CDB. The unused argument can
// hold anything.
int PdDataQki::setSmartState(U8* buffer, U8 stateStatus)
{
    U8 iface = 0;
    int status = getDeviceInterface(&iface);
    if (status != 0)
        return status;
    if (iface == kSata) {
        U8 cdb[] = {0x85, 0x06, 0x0C, 0, stateStatus, 0, 0x01, 0, 0, 0, 0x4F, 0, 0xC2, 0, 0xB0, 0};
        return scsiCommand(cdb, sizeof cdb, nullptr, 0, AK8_DIR_NONE);
    }
    if (iface == kSas) {
        static const U8 cdb[] = {0x15, 0x10, 0, 0, 0x18, 0};
        return scsiCommand(cdb, sizeof cdb, buffer, 24, AK8_DIR_WRITE);
    }
    return -1;
}

// A request is sent only when the drive does not already report as asked.
int PdDataQki::setSmartEnabled(bool on)
{
    constexpr U8 kInformationalExceptionsPage = 0x1C;
    constexpr U8 kAtaSmartEnable = 0xD8, kAtaSmartDisable = 0xD9;
    // A SATA drive's change that answers 69 counts as done.
    constexpr int kAtaPassthroughDone = 69;
    U8 iface = 0;
    int status = getDeviceInterface(&iface);
    if (status != 0)
        return status;
    // One buffer serves both interfaces; the larger read, SATA identify, fills 512 of its bytes.
    U8 buffer[520] = {};
    if (iface == kSas) {
        status = getSmartDataInfo(buffer, kInformationalExceptionsPage);
        // The page just read is edited in place and the same bytes are written back, so settings
        // not touched by the edit survive. False from the helper means nothing is sent and the
        // read's status 0 is returned.
        if (status == 0 && pdSasSmartPagePrepare(buffer, on))
            status = setSmartState(buffer, 0);
        return status;
    }
    if (iface == kSata) {
        status = getSmartDataInfo(buffer, 0);
        // With `on` true and a drive that already reports SMART enabled the two sides are equal,
        // so nothing is sent and 0 is returned.
        if (status == 0 && on != pdAtaSmartEnabled(buffer))
            status = setSmartState(buffer, on ? kAtaSmartEnable : kAtaSmartDisable);
        return status == kAtaPassthroughDone ? 0 : status;
    }
    return -1;
}

int PdDataQki::getSmartSelfTestLogInfo(U8* buffer, U8 ll_code)
{
    U8 iface = 0;
    int status = getDeviceInterface(&iface);
    if (status != 0)
        return status;
    // Not static, unlike the SAS form: a static vector would keep the ll_code of the first call.
    Cdb sata = {0x85, 0x08, 0x0E, 0, 0xD5, 0, 0x01, 0, ll_code, 0, 0x4F, 0, 0xC2, 0, 0xB0, 0};
    // Bytes 7 and 8 are the allocation length, high byte first: 0x01, 0x94 is 404 bytes, which
    // fits the 512-byte buffer.
    static const Cdb sas = {0x4D, 0, 0x50, 0, 0, 0, 0, 0x01, 0x94, 0};
    const Cdb* cdb = byInterface(iface, sata, sas, true);
    return cdb ? scsiCommand(cdb->data(), static_cast<U8>(cdb->size()), buffer, 512, AK8_DIR_READ) : -1;
}

// Starts or stops a test, depending on the code. It goes out unconverted, in byte 8 for SATA and
// in byte 1 for SAS and NVMe, so the caller must pass it in the form that interface expects,
// already shifted into place for the SCSI byte.
int PdDataQki::startstopSmartSelftest(U8 selftestcode)
{
    U8 iface = 0;
    int status = getDeviceInterface(&iface);
    if (status != 0)
        return status;
    Cdb sata = {0x85, 0x06, 0x0C, 0, 0xD4, 0, 0, 0, selftestcode, 0, 0x4F, 0, 0xC2, 0, 0xB0, 0};
    Cdb sas = {0x1D, selftestcode, 0, 0, 0, 0};
    const Cdb* cdb = byInterface(iface, sata, sas, true);
    return cdb ? scsiCommand(cdb->data(), static_cast<U8>(cdb->size()), nullptr, 0, AK8_DIR_NONE) : -1;
}

// The SAS-only log and inquiry reads: one CDB and a buffer length each.
int PdDataQki::sasRead(const U8* cdb, U8 cdbLength, U8* buffer, U32 length)
{
    U8 iface = 0;
    int status = getDeviceInterface(&iface);
    if (status != 0)
        return status;
    return iface == kSas ? scsiCommand(cdb, cdbLength, buffer, length, AK8_DIR_READ) : -1;
}

// respLen fills the low byte of the allocation length while the high byte stays 0, so at most 255
// bytes are asked for. dataLength is the size announced for `buffer`.
int PdDataQki::getSmartErrorCounterLog(U8* buffer, U8 pageCode, U8 respLen, U16 dataLength)
{
    U8 cdb[] = {0x4D, 0, pageCode, 0, 0, 0, 0, 0, respLen, 0};
    return sasRead(cdb, sizeof cdb, buffer, dataLength);
}
// The drive is asked for 16 bytes, but 252 are announced as the transfer size, so `buffer` must
// hold 252. The start-stop and power queries below do the same with 56 and 20 bytes.
int PdDataQki::getSmartTemperature(U8* buffer)
{
    static const U8 cdb[] = {0x4D, 0, 0x4D, 0, 0, 0, 0, 0, 0x10, 0};
    return sasRead(cdb, sizeof cdb, buffer, 252);
}
int PdDataQki::getSmartStartStopCycleCounterLog(U8* buffer)
{
    static const U8 cdb[] = {0x4D, 0, 0x4E, 0, 0, 0, 0, 0, 0x38, 0};
    return sasRead(cdb, sizeof cdb, buffer, 252);
}
int PdDataQki::getSmartAccumulatePower(U8* buffer)
{
    static const U8 cdb[] = {0x4D, 0, 0x55, 0, 0, 0, 0, 0, 0x14, 0};
    return sasRead(cdb, sizeof cdb, buffer, 252);
}
// Asks for 36 bytes of standard inquiry data, with 64 announced as the buffer size.
int PdDataQki::getSmartParamsCompliance(U8* buffer)
{
    static const U8 cdb[] = {0x12, 0, 0, 0, 0x24, 0};
    return sasRead(cdb, sizeof cdb, buffer, 64);
}
int PdDataQki::getSmartFormFactor(U8* buffer)
{
    static const U8 cdb[] = {0x12, 0x01, 0xB1, 0, 0x40, 0};
    return sasRead(cdb, sizeof cdb, buffer, 64);
}
int PdDataQki::getSmartTransportProtocol(U8* buffer)
{
    static const U8 cdb[] = {0x12, 0x01, 0x83, 0, 0xFC, 0};
    return sasRead(cdb, sizeof cdb, buffer, 252);
}

// Goes straight to scsiCommand without asking the interface. getPDPowerOnHours calls it after
// isDriveLogPageSupported has found the page it relies on. The buffer must hold 32 bytes.
int PdDataQki::getSASPdPOH(U8* pPdDataBuff)
{
    static const U8 cdb[] = {0x4D, 0, 0x50, 0, 0, 0, 0, 0, 0x20, 0};
    return scsiCommand(cdb, sizeof cdb, pPdDataBuff, 32, AK8_DIR_READ);
}

// False also covers a failed command, so it means "not shown to be supported" rather than "refused
// by the drive".
bool PdDataQki::isDriveLogPageSupported(U8 pageCode)
{
    static const U8 cdb[] = {0x4D, 0, 0x40, 0, 0, 0, 0, 0, 0x20, 0};
    U8 pages[32] = {};
    if (scsiCommand(cdb, sizeof cdb, pages, sizeof pages, AK8_DIR_READ) != 0)
        return false;
    // Byte 3 counts the page codes, which start at byte 4. A count of 10 gives end 14 and checks
    // bytes 4 to 13; a count of 200 is cut to 32, so codes past the 28th are not seen.
    U32 end = std::min<U32>(4u + pages[3], sizeof pages);
    for (U32 i = 4; i < end; ++i)
        if (pages[i] == pageCode)
            return true;
    return false;
}

// The three numbers are written on success alone and errMsg on failure alone. deviceId serves the
// log line; the drive addressed is this object's own.
int PdDataQki::requestSenseData(int deviceId, int& nSense, int& nASQ, int& nASCQ, std::string& errMsg)
{
    static const U8 cdb[] = {0x03, 0, 0, 0, 0x14, 0};
    U8 sense[kSenseBuffer] = {};
    int status = scsiCommand(cdb, sizeof cdb, sense, sizeof sense, AK8_DIR_READ);
    PdSense s;
    // Sense data shorter than its format is no answer.
    if (status == 0 && !pdDecodeSense(sense, 20, s))
        status = -1;
    if (status != 0) {
        errMsg = message(kMsgSenseFailed);
        DEBUG_LOG(3, "PdDataQki::requestSenseData - drive %d: no sense data (0x%x)", deviceId, status);
        return status;
    }
    nSense = s.key;
    nASQ = s.asc;
    nASCQ = s.ascq;
    return 0;
}

// On a failed command neither output is touched. The 18 given to the decoder equals the allocation
// length 0x12, so it looks at no more than was asked for.
int PdDataQki::getSASSmartTestProg(int deviceId, U16& progress, bool& inProgress)
{
    static const U8 cdb[] = {0x03, 0, 0, 0, 0x12, 0};
    U8 sense[kSenseBuffer] = {};
    int status = scsiCommand(cdb, sizeof cdb, sense, sizeof sense, AK8_DIR_READ);
    if (status != 0) {
        DEBUG_LOG(3, "PdDataQki::getSASSmartTestProg - drive %d: 0x%x", deviceId, status);
        return status;
    }
    inProgress = pdSenseProgress(sense, 18, progress);
    return 0;
}

// `buffer` must hold 512 bytes, the 128 dwords that the count 127 stands for.
int PdDataQki::getnvmeSmartStateInfo(U8* buffer)
{
    U8 cmd[64];
    getLogPage(cmd, 0xFFFFFFFFu, 0x02, 0, 127, 0);
    return nvmeRead(cmd, buffer, 512);
}

int PdDataQki::getnvmeSmartTestProg(char* progMsg)
{
    U8 cmd[64];
    getLogPage(cmd, 0xFFFFFFFFu, 0x06, 0, 127, 0);
    std::vector<U8> log(kNvmeSelfTestLogBytes, 0);
    int status = nvmeRead(cmd, log.data(), static_cast<U32>(log.size()));
    if (status != 0)
        return status;
    std::string text;
    // progMsg changes only when the log yields a text, yet 0 is returned either way, so the caller
    // should preset it and give it room for the longest text.
    if (pdNvmeSelfTestText(log.data(), text))
        strcpy(progMsg, text.c_str());
    return 0;
}

int PdDataQki::isNVMeDrvSmartSupported(U16* oacs)
{
    int status = getQkPdInfo(true, true, false);
    if (status != 0)
        return status;
    U32 length = 0;
    const U8* identify = genericPayload(driveInquiryDataArray_, driveInquiryData_, &length);
    // Two bytes are copied from offset 256, so 258 bytes must be present. With less, or no
    // identify data, *oacs keeps its old value and the status is still 0; the caller has to preset
    // it.
    if (length > 257)
        memcpy(oacs, identify + 256, 2);
    return 0;
}

int PdDataQki::getSupportedMinChunkSize(U16* suppMinChunkSz)
{
    int status = getQkPdInfo(false, false, false);
    if (status != 0)
        return status;
    // A size the drive does not report leaves the caller's value alone and still counts as
    // success.
    if (qkPdStaticInfoPopulatedPtr_->minFWDownloadChunkSizeInKB)
        *suppMinChunkSz = qkPdStaticInfoPtr_->minFWDownloadChunkSizeInKB;
    return 0;
}

// The self-test that the hours come from is waited for at most a bounded time; a test
// that never ends fails the read with the self-test message.
int PdDataQki::getPDPowerOnHours(U64* poh, std::string& errorMsg, bool ignore)
{
    int status = getQkPdInfo(false, false, false);
    if (status != 0)
        return status;
    U16 pid = 0;
    getDeviceId(&pid);
    // `ignore` skips the self-test and its wait; the hours are then read from the log as it
    // stands.
    if (!ignore) {
        static const U8 selfTest[] = {0x1D, 0x20, 0, 0, 0, 0};
        status = scsiCommand(selfTest, sizeof selfTest, nullptr, 0, AK8_DIR_NONE);
        if (status != 0) {
            errorMsg = message(kMsgSelfTestFailed);
            return status;
        }
        int key = 0, asc = 0, ascq = 0;
        U32 waited = 0;
        for (;;) {
            status = requestSenseData(pid, key, asc, ascq, errorMsg);
            if (status != 0)
                return status;
            // Key 2 with 0x04/0x09 is the one answer taken as "test still running"; another answer
            // ends the wait and is judged below.
            if (!(key == 2 && asc == 0x04 && ascq == 0x09))
                break;
            // Tested before the delay, so the final answer is read after the last wait. `waited`
            // adds up the delays and leaves out the time the commands take.
            if (waited >= kPdSelfTestWaitLimitSeconds) {
                DEBUG_LOG(3, "PdDataQki::getPDPowerOnHours - drive %u: self-test still running after %u s", pid,
                          waited);
                errorMsg = message(kMsgSelfTestFailed);
                return -1;
            }
            pdIssueDelay();
            waited += kPdDelaySeconds;
        }
        if (key != 0) {
            // These three not-ready answers get the low-power text with the codes attached, to
            // tell them from a test that really failed. Both kinds return -1.
            if (key == 2 && asc == 0x04 && (ascq == 0x01 || ascq == 0x02 || ascq == 0x0B)) {
                char text[400];
                snprintf(text, sizeof text, "%s(Key/ASC/ASCQ:0x%x/0x%x/0x%x)", message(kMsgLowPower).c_str(), key, asc,
                         ascq);
                errorMsg = text;
            } else {
                errorMsg = message(kMsgSelfTestFailed);
            }
            return -1;
        }
    }
    // Checked after the self-test, so an unsupported page is reported only once the test has ended
    // or was skipped.
    if (!isDriveLogPageSupported(0x10)) {
        errorMsg = message(kMsgUnsupported);
        return -1;
    }
    U8 log[32] = {};
    status = getSASPdPOH(log);
    if (status != 0) {
        errorMsg = message(kMsgPohFailed);
        return status;
    }
    U64 hours = 0;
    // Hours of zero in bytes 10 and 11 are ambiguous. They are accepted as a true 0 if byte 8 is
    // 0x20; otherwise the read fails and *poh is not written.
    if (log[10] || log[11]) {
        hours = extractPOHFromInquiryData(log, 10);
    } else if (log[8] != 0x20) {
        errorMsg = message(kMsgPohFailed);
        return -1;
    }
    *poh = hours;
    return 0;
}

// The telemetry file is named on the command line and written as root: no final link
// is followed, nothing but an own regular file is taken, a new one is made 0600.
int PdDataQki::getDriveTelemetryLogs(U8 logPageNo, U32* noOfBlocks, std::string fileName, bool isheader)
{
    // Called first with isheader true to learn the block count, then with false and that same
    // count to write the file. The header call does not use fileName.
    if (isheader) {
        U8 cmd[64];
        getLogPage(cmd, 0, logPageNo, 0x01, 127, 0);
        // Zeroed because the count is taken from bytes 12 and 13 even when the read fails; if
        // nothing arrived it is then 0.
        std::vector<U8> header(kTelemetryHeaderBytes, 0);
        int status = nvmeRead(cmd, header.data(), static_cast<U32>(header.size()));
        *noOfBlocks = wireLe16(header.data() + 12);
        return status;
    }
    // Replaced only by a whole log: one cut short leaves what was there before.
    RequestedOutput out;
    // Opened before the first chunk is requested, so an unusable name costs no drive command.
    if (!out.open(fileName.c_str(), false)) {
        DEBUG_LOG(3, "PdDataQki::getDriveTelemetryLogs - the file cannot be used");
        return kFileOpenFailed;
    }
    int status = 0;
    std::vector<U8> chunk(kTelemetryHeaderBytes, 0);
    for (const PdTelemetryChunk& c : pdTelemetryChunks(*noOfBlocks)) {
        U8 cmd[64];
        // The count field is zero-based: 1024 dwords are sent as 1023 and bring 4096 bytes.
        getLogPage(cmd, 0, logPageNo, 0x80, static_cast<U16>(c.dwords - 1), c.offset);
        // Without this a short transfer would put the previous chunk's bytes into the file again.
        std::fill(chunk.begin(), chunk.end(), 0);
        status = nvmeRead(cmd, chunk.data(), c.dwords * 4);
        if (status != 0)
            break;
        if (!out.write(chunk.data(), static_cast<size_t>(c.dwords) * 4)) {
            status = kFileWriteFailed;
            break;
        }
    }
    // finish() must stand first in the condition: it has to run after a failure too, with false,
    // and the short circuit would skip it. An earlier error is kept in preference to its own.
    if (!out.finish(status == 0) && status == 0)
        status = kFileWriteFailed;
    return status;
}

// Adds nothing to objPd and returns 0 for a sequential-access device or a drive with no operation
// running, so the caller tells "no row" by the empty object.
int PdDataQki::PdProgInfo(json::Object& objPd)
{
    int status = getQkPdInfo(false, false, false);
    if (status != 0)
        return status;
    U8 type = 0;
    getDeviceType(&type);
    if (type == kSequentialAccess)
        return 0;
    QK8_PD_AU_PROGRESS_ARRAY* progress = nullptr;
    status = getProgress(&progress);
    if (status != 0)
        return status;
    // An element smaller than the structure would make the copy below read past it, so it counts
    // as no progress.
    if (progress == nullptr || progress->arrayHeader.availableNumberOfElements == 0 ||
        progress->arrayHeader.sizeOfEachElementInBytes < sizeof(QK8_PD_AU_PROGRESS)) {
        qk8FreeRecord(progress);
        return 0;
    }
    // Copied out so that the array can be freed before the later returns. The row describes the
    // first element.
    QK8_PD_AU_PROGRESS e = progress->_pdAuProgressArray[0];
    qk8FreeRecord(progress);
    if (e.auOperation == 0)
        return 0;
    const auto& pr = e.pdProgress.qkProgress;
    const U32 state = qk8Field<kQk8ProgressFieldTable>(&e.pdProgress, "info.status");
    const bool suspended = qk8Field<kQk8ProgressFieldTable>(&e.pdProgress, "info.suspended") != 0;
    char text[64];
    objPd["EID:Slt"] = json::TrivialType_T<std::string>(locationText());
    if (qkPdStaticInfoPopulatedPtr_->ref.qkDevRef.persistentId)
        objPd["PID"] = json::TrivialType_T<long>(qkPdStaticInfoPtr_->ref.qkDevRef.persistentId);
    else
        objPd["PID"] = json::TrivialType_T<std::string>("-");
    objPd["Operation"] = json::TrivialType_T<std::string>(pdOperationText(e.auOperation));
    if (state == QK8_PROGRESS_STATUS_PERCENT || state == QK8_PROGRESS_STATUS_PERCENT_AND_TIME) {
        // progress is a share of 65535, and the division cuts off: 32768 gives 50, 65534 gives 99,
        // and 100 appears at 65535 alone.
        snprintf(text, sizeof text, "%u", pr.progress * 100u / 65535u);
        objPd["Progress%"] = json::TrivialType_T<std::string>(text);
    } else {
        objPd["Progress%"] = json::TrivialType_T<std::string>("-");
    }
    objPd["Status"] = json::TrivialType_T<std::string>(suspended ? "Suspended" : "In progress");
    // The estimate needs both share and elapsed time, so a state with the share alone shows a
    // percentage but "-" here.
    objPd["Estimated Time Left"] = json::TrivialType_T<std::string>(
        state == QK8_PROGRESS_STATUS_PERCENT_AND_TIME ? pdTimeLeftText(pdEstimateSeconds(pr.progress, pr.elapsedSecs))
                                                      : "-");
    return 0;
}

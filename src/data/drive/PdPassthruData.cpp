#include "data/drive/PdPassthruData.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/StringUtils.h"
#include "base/System.h"
#include "wire/BigEndian.h"
#include "wire/Bytes.h"

namespace {

constexpr U8 kFixedCurrent = 0x70, kFixedDeferred = 0x71;
constexpr U8 kDescCurrent = 0x72, kDescDeferred = 0x73;
constexpr U32 kFixedSenseKeyBytes = 3;   // response code, segment, key
constexpr U32 kFixedAscBytes = 14;       // through the qualifier at byte 13
constexpr U32 kFixedProgressBytes = 18;  // through the sense-key-specific bytes 15-17
constexpr U32 kDescHeaderBytes = 8;
constexpr int kProgressSearchBytes = 18;
constexpr U8 kDescSenseKeySpecific = 0x02;
constexpr U8 kDescProgress = 0x0A;
constexpr U8 kDescProgressLength = 6;
constexpr U32 kTelemetryChunkBytes = 4096;
constexpr U32 kTelemetryFullDwords = 1024;
constexpr U32 kBlockBytes = 512;

bool isFixed(U8 rc)
{
    return rc == kFixedCurrent || rc == kFixedDeferred;
}
bool isDescriptor(U8 rc)
{
    return rc == kDescCurrent || rc == kDescDeferred;
}

// Bytes of the sense data the device says it filled, within what was received.
U32 reportedBytes(const U8* sense, U32 senseLen)
{
    if (senseLen < kDescHeaderBytes)
        return senseLen;
    return std::min<U32>(senseLen, kDescHeaderBytes + sense[7]);
}

PdDelayHook gDelayHook = nullptr;

}  // namespace

const U8* sg_scsi_sense_desc_find(const U8* sensep, int sense_len, int desc_type)
{
    if (!sensep || sense_len < static_cast<int>(kDescHeaderBytes) || sensep[7] == 0 || !isDescriptor(sensep[0] & 0x7F))
        return nullptr;
    int span = std::min<int>(sensep[7], sense_len - static_cast<int>(kDescHeaderBytes));
    const U8* descs = sensep + kDescHeaderBytes;
    for (int k = 0; k < span;) {
        const U8* d = descs + k;
        if (d[0] == desc_type)
            return d;
        if (k + 1 >= span)
            break;  // no length byte
        k += d[1] + 2;
    }
    return nullptr;
}

bool pdSenseDescriptorWhole(const U8* sense, U32 senseLen, const U8* desc)
{
    if (!sense || !desc || desc < sense + kDescHeaderBytes)
        return false;
    U32 end = reportedBytes(sense, senseLen);
    U32 at = static_cast<U32>(desc - sense);
    return at + 1 < end && at + 2 + desc[1] <= end;
}

unsigned hex2int(const char* hex)
{
    unsigned value = 0;
    for (; hex && *hex; ++hex) {
        char c = *hex;
        unsigned v;
        if (c >= '0' && c <= '9')
            v = static_cast<unsigned>(c - '0');
        else if (c >= 'a' && c <= 'f')
            v = static_cast<unsigned>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            v = static_cast<unsigned>(c - 'A' + 10);
        else
            v = static_cast<unsigned>(c) & 0x0F;
        value = value * 16 + v;
    }
    return value;
}

U64 extractPOHFromInquiryData(const U8* data, int offset)
{
    char text[8];
    snprintf(text, sizeof text, "%02x%02x", data[offset], data[offset + 1]);
    return hex2int(text);
}

bool pdDecodeSense(const U8* sense, U32 senseLen, PdSense& out)
{
    if (!sense || senseLen < kFixedSenseKeyBytes)
        return false;
    U8 rc = sense[0] & 0x7F;
    if (isFixed(rc)) {
        if (reportedBytes(sense, senseLen) < kFixedAscBytes)
            return false;
        out.key = sense[2];
        out.asc = sense[12];
        out.ascq = sense[13];
        return true;
    }
    if (isDescriptor(rc)) {
        if (senseLen < 4)
            return false;
        out.key = sense[1];
        out.asc = sense[2];
        out.ascq = sense[3];
        return true;
    }
    return false;
}

bool pdSenseProgress(const U8* sense, U32 senseLen, U16& progress)
{
    if (!sense || senseLen < kFixedSenseKeyBytes)
        return false;
    U8 rc = sense[0] & 0x7F;
    if (isFixed(rc)) {
        U8 key = sense[2] & 0x0F;
        if ((key == 0 || key == 2) && reportedBytes(sense, senseLen) >= kFixedProgressBytes && (sense[15] & 0x80)) {
            progress = wireBe16(sense + 16);
            return true;
        }
        return false;
    }
    if (!isDescriptor(rc))
        return false;
    U8 key = sense[1] & 0x0F;
    if (key != 0 && key != 2)
        return false;
    int searched = std::min<int>(kProgressSearchBytes, static_cast<int>(senseLen));
    const U8* d = sg_scsi_sense_desc_find(sense, searched, kDescSenseKeySpecific);
    if (d && pdSenseDescriptorWhole(sense, static_cast<U32>(searched), d) && d[1] == kDescProgressLength &&
        (d[4] & 0x80)) {
        progress = wireBe16(d + 5);
        return true;
    }
    d = sg_scsi_sense_desc_find(sense, searched, kDescProgress);
    if (d && pdSenseDescriptorWhole(sense, static_cast<U32>(searched), d) && d[1] == kDescProgressLength) {
        progress = wireBe16(d + 6);
        return true;
    }
    return false;
}

bool pdNvmeSelfTestText(const U8* log, std::string& out)
{
    char text[64];
    int completed = log[1] & 0x7F;
    switch (log[0] & 0x0F) {
    case 0:
        out = "No self-test in progress";
        return true;
    case 1:
        snprintf(text, sizeof text, "Short self-test in progress (%d%% completed)", completed);
        break;
    case 2:
        snprintf(text, sizeof text, "Extended self-test in progress (%d%% completed)", completed);
        break;
    default:
        return false;
    }
    out = text;
    return true;
}

U32 pdEstimateSeconds(U16 progress, U32 elapsed)
{
    double x = 100.0 * progress / 65535.0;
    if (x == 0)
        return 0;
    return static_cast<U32>(elapsed / x * (100.0 - x));
}

std::string pdTimeLeftText(U32 seconds)
{
    char text[64];
    if (seconds < 60) {
        snprintf(text, sizeof text, "%u Seconds", seconds);
        return text;
    }
    U32 m = seconds / 60;
    if (m < 60)
        snprintf(text, sizeof text, "%u Minutes", m);
    else if (m <= 1439)
        snprintf(text, sizeof text, "%u Hours %u Minutes", m / 60, m % 60);
    else
        snprintf(text, sizeof text, "%u Days %u Hours %u Minutes", m / 1440, (m % 1440) / 60, (m % 1440) % 60);
    return text;
}

std::vector<PdTelemetryChunk> pdTelemetryChunks(U32 blocks)
{
    std::vector<PdTelemetryChunk> out;
    U32 offset = 0;
    for (U32 remaining = blocks; remaining != 0;) {
        U32 dwords = remaining > 7 ? kTelemetryFullDwords : remaining * (kBlockBytes / 4);
        out.push_back({dwords, offset});
        offset += kTelemetryChunkBytes;
        remaining -= dwords * 4 / kBlockBytes;
    }
    return out;
}

U64 pdLunId(U64 lun)
{
    switch ((lun >> 6) & 3) {
    case 0:
        return (lun >> 8) & 0xFF;
    case 1:
        return ((lun & 0x3F) << 8) | ((lun >> 8) & 0xFF);
    default:
        return kPdInvalidLun;
    }
}

std::string pdLuNsIdText(U32 nsId, U64 lunId)
{
    bool lunValid = lunId != kPdInvalidLun;
    char text[48];
    if (nsId && lunValid)
        snprintf(text, sizeof text, "%llu/%u", static_cast<unsigned long long>(lunId), nsId);
    else if (lunValid)
        snprintf(text, sizeof text, "%llu/-", static_cast<unsigned long long>(lunId));
    else if (nsId)
        snprintf(text, sizeof text, "-/%u", nsId);
    else
        text[0] = '\0';
    return text;
}

void pdIssueDelay()
{
    if (gDelayHook)
        gDelayHook(kPdDelaySeconds);
    else
        System::getInstance()->sysSleep(kPdDelaySeconds);
}

void setPdDelayHookForTest(PdDelayHook hook)
{
    gDelayHook = hook;
}

bool pdAtaSmartEnabled(const U8* identify)
{
    auto word = [identify](int index) { return wireLe16(identify + 2 * index); };
    return (word(83) >> 14) == 1 && (word(82) & 1) != 0 && (word(87) >> 14) == 1 && (word(85) & 1) != 0;
}

bool pdSasSmartPagePrepare(U8* page, bool on)
{
    // The mode parameter header (block-descriptor length 8) and the descriptor's first
    // byte.
    constexpr U8 kHeader[5] = {0x00, 0x00, 0x00, 0x08, 0x11};
    constexpr U8 kReportOn = 0x10, kReportOff = 0x08;
    constexpr int kFlagByte = 14;
    memcpy(page, kHeader, sizeof kHeader);
    const U8 flag = on ? kReportOn : kReportOff;
    if (page[kFlagByte] == flag) {
        return false;
    }
    page[kFlagByte] = flag;
    return true;
}

void pdWipe(void* p, size_t bytes)
{
    wipeBytes(p, bytes);
}

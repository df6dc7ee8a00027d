/*
 * Translates an ATA drive's raw IDENTIFY, SMART data and self-test log buffers into JSON members
 * with readable text. Small predicates at the top test single bits, checking first whether the
 * word holding them is valid, and the member builders further down combine these with wording from
 * lookup tables. Nothing is kept between calls, so a caller must hand in buffers of the same drive
 * wherever a function takes two of them. The log functions work separately from the identify and
 * SMART value members and produce one object per logged test or span.
 */
#include "commands/drive/DrvSmartSata.h"

#include <cstdio>
#include <cstring>

#include "base/StringUtils.h"
#include "commands/drive/DrvDiagTables.h"
#include "wire/Bytes.h"

namespace {

constexpr int kSelfTestDescriptors = 21, kSelfTestDescriptorBytes = 24;
constexpr U16 kNotIndicated = 0xFFFF;

// IDENTIFY data is addressed by 16-bit word, so word 80 is read from bytes 160 and 161.
U16 word(const U8* p, int n)
{
    return wireLe16(p + 2 * n);
}

// Bits 15-14 = 01b: the word is valid.
bool valid(U16 w)
{
    return (w & 0xC000) == 0x4000;
}

// Both 0 and FFFFh are how a drive leaves a word unreported, so neither may be decoded as a value.
bool indicated(U16 w)
{
    return w != 0 && w != kNotIndicated;
}

// The format string must consume exactly one int; a result beyond 159 characters is cut.
std::string format(const char* f, int v)
{
    char text[160];
    snprintf(text, sizeof text, f, v);
    return text;
}

// Byte 367 holds one offline capability per bit, so 0x10 answers yes for bit 4 alone.
bool capabilityBit(const U8* data, int bit)
{
    return data[367] & (1u << bit);
}

// Words 84 and 87 count only if word 80 claims ATA-6 or ATA-7 (bits 6 and 7), and either word is
// enough. When they don't confirm the log, bit 0 of SMART data byte 370 decides, whichever log was
// asked about.
bool logCapable(const U8* data, const U8* atainfo, U16 bit)
{
    U16 major = word(atainfo, 80), w84 = word(atainfo, 84), w87 = word(atainfo, 87);
    if ((major & 0x00C0) && ((valid(w84) && (w84 & bit)) || (valid(w87) && (w87 & bit))))
        return true;
    return data[370] & 1;
}

// The number is padded to four places, so 2 gives "   2 minutes"; the minutes are ignored when the
// test is not supported.
std::string pollingTime(bool supported, int minutes)
{
    return supported ? format("%4d minutes", minutes) : "Not Supported";
}

}  // namespace

char* getATAFWVerString(char* buff_out, const unsigned char* buff_in, int size)
{
    char swapped[64] = {};
    // Stopping at 62 keeps the end of the zeroed 64-byte scratch buffer untouched, so the text
    // handed to the trim is terminated. An odd last byte has no partner to swap with and is
    // dropped.
    int n = size < 62 ? size : 62;
    for (int i = 0; i + 1 < n; i += 2) {
        swapped[i] = static_cast<char>(buff_in[i + 1]);
        swapped[i + 1] = static_cast<char>(buff_in[i]);
    }
    trimSpaces(buff_out, swapped);
    return buff_out;
}

void getSATAVersionandSpeed(U16 sata_word222, U16 sata_word076, U16 sata_word077, json::Object& infoObj)
{
    // Bit 0 set, as in FFFFh, means the word carries no speed data and counts as 0. Otherwise bits
    // 1-7 flag supported speeds and the highest one set is the maximum: 0x000E has bits 1 to 3, so
    // bit 3 is the one looked up.
    U16 allspeeds = (sata_word076 & 1) ? 0 : (sata_word076 & 0xFE);
    int maxspeed = allspeeds ? findMSB(allspeeds) : 0;
    // Unlike word 76, this is a number in bits 1-3 and not a set of flags: 0x0006 gives 3, looked
    // up in the same speed table.
    int curspeed = (sata_word077 & 1) ? 0 : ((sata_word077 >> 1) & 7);
    const char* version = getSATAVersion(sata_word222);
    const char* maxText = getSATASpeed(maxspeed);
    const char* curText = getSATASpeed(curspeed);
    char text[128];
    // A speed without a text takes its punctuation with it, so no stray comma or empty "(current:
    // )" is left.
    snprintf(text, sizeof text, "%s%s%s%s%s%s", version ? version : "Unknown", maxText ? ", " : "",
             maxText ? maxText : "", curText ? " (current: " : "", curText ? curText : "", curText ? ")" : "");
    infoObj["SATA Version"] = json::String(text);
}

bool isGeneralPurposeLoggingCapable(const U8* atainfo)
{
    // Word 84 alone decides when it is valid, even if word 87 says otherwise; word 87 is only the
    // fallback. This differs from logCapable, where either word can say yes.
    U16 w84 = word(atainfo, 84), w87 = word(atainfo, 87);
    if (valid(w84))
        return w84 & 0x0020;
    if (valid(w87))
        return w87 & 0x0020;
    return false;
}

bool isSmartErrorLogCapable(const U8* data, const U8* atainfo)
{
    return logCapable(data, atainfo, 0x0001);
}

bool isSmartTestLogCapable(const U8* data, const U8* atainfo)
{
    return logCapable(data, atainfo, 0x0002);
}

bool isSCTCapable(const U8* atainfo)
{
    return word(atainfo, 206) & 1;
}

bool isAtaSmartOn(const U8* atainfo)
{
    // Word 83 vouches for the support bit in word 82, and word 87 for the enabled bit in word 85.
    // An invalid voucher makes the answer "off", whatever the bit says.
    return valid(word(atainfo, 83)) && (word(atainfo, 82) & 1) && valid(word(atainfo, 87)) && (word(atainfo, 85) & 1);
}

bool isSupportExecuteOfflineImmediate(const U8* data)
{
    return capabilityBit(data, 0);
}
bool isSupportAutomaticTimer(const U8* data)
{
    return capabilityBit(data, 1);
}
bool isSupportOfflineAbort(const U8* data)
{
    return capabilityBit(data, 2);
}
bool isSupportOfflineSurfaceScan(const U8* data)
{
    return capabilityBit(data, 3);
}
bool isSupportSelfTest(const U8* data)
{
    return capabilityBit(data, 4);
}
bool isSupportConveyanceSelfTest(const U8* data)
{
    return capabilityBit(data, 5);
}
bool isSupportSelectiveSelfTest(const U8* data)
{
    return capabilityBit(data, 6);
}

void sataIdentifyMembers(const U8* atainfo, json::Object& info)
{
    info["SMART Support Availability"] = json::String("Available - device has SMART capability.");
    info["SMART Support"] = json::String(isAtaSmartOn(atainfo) ? "Enabled" : "Disabled");
    U16 ff = word(atainfo, 168);
    // Zero means the drive does not report a form factor, and the member is then left out; an
    // unlisted code is shown in hex.
    if (ff != 0) {
        const char* text = getATAFormFactor(ff);
        info["Form Factor"] = json::String(text ? std::string(text) : format("Unknown (0x%04x)", ff));
    }
    char firmware[16] = {};
    // Words 23-26 are bytes 46-53: eight characters, which fit the 16-byte buffer with their
    // terminator.
    getATAFWVerString(firmware, atainfo + 46, 8);
    info["Firmware Version"] = json::String(firmware[0] ? firmware : "Not Available");
    getSATAVersionandSpeed(word(atainfo, 222), word(atainfo, 76), word(atainfo, 77), info);
    std::string version;
    U16 w80 = word(atainfo, 80), w81 = word(atainfo, 81);
    // With both words unreported the version stays empty and is written as "Not Available" below.
    // One reported word is enough to go on.
    if (indicated(w80) || indicated(w81)) {
        const char* major = getATAMajorVersion(w80);
        const char* minor = getATAMinorVersion(w81);
        std::string base = major ? major : format("Unknown(0x%04x)", w80);
        char text[160];
        // A known minor revision text replaces the major one altogether. Otherwise the major text,
        // or its hex code, is kept with a note telling an unknown minor code from an absent one.
        if (minor)
            version = minor;
        else if (indicated(w81)) {
            snprintf(text, sizeof text, "%s (unknown minor revision code: 0x%04x)", base.c_str(), w81);
            version = text;
        } else {
            snprintf(text, sizeof text, "%s (minor revision not indicated)", base.c_str());
            version = text;
        }
    }
    info["ATA Version"] = json::String(version.empty() ? "Not Available" : version);
    // Word 169 bit 0 gates the member, so a drive without TRIM has none. Word 69 bits 14 and 5
    // only add detail: 0x4020 gives "Available, deterministic, zeroed".
    if (word(atainfo, 169) & 1) {
        U16 w69 = word(atainfo, 69);
        info["TRIM Command"] = json::String(std::string("Available") + ((w69 & 0x4000) ? ", deterministic" : "") +
                                            ((w69 & 0x0020) ? ", zeroed" : ""));
    }
}

std::string printSmartSelfExecStatus(U8 status)
{
    // The high four bits are the outcome and the low four the tenths still to run. For 0xF9 the
    // outcome is 15, in progress, and the text reads "( 249) Self-test routine in progress...90%
    // of test remaining." 0xF0 is handled first, as the general form would print "00%".
    U8 value = status >> 4;
    std::string text;
    if (value == 15 && status == 0xF0)
        text =
            "The previous self-test routine completed with unknown result or self-test in progress with less than "
            "10%% remaining.";
    else if (value == 15)
        text = format("Self-test routine in progress...%1d0%% of test remaining.", status & 0x0F);
    else
        text = smartSelfExecStatusText(value);
    char head[16];
    snprintf(head, sizeof head, "(%4d) ", status);
    return head + text;
}

void printSmartOfflineCollectCap(U8 capability, json::Object& obj)
{
    // A zero byte gives one summary member. Any other value gives all seven, since the wording for
    // a cleared bit is looked up as well.
    if (capability == 0) {
        obj["Capability1"] = json::String("Offline data collection not supported.");
        return;
    }
    for (int bit = 0; bit < 7; ++bit)
        obj[format("Capability%d", bit + 1)] = json::String(offlineCapabilityText(bit, capability & (1u << bit)));
}

void printSmartCapability(U16 capability, json::Object& obj)
{
    if (capability == 0) {
        obj["Capability1"] = json::String("Automatic saving of SMART data is not implemented.");
        return;
    }
    // Bit 0 is answered either way, while the second member appears only when bit 1 is set.
    obj["Capability1"] = json::String((capability & 1) ? "Saves SMART data before entering power-saving mode."
                                                       : "Does not save SMART data before entering power-saving mode.");
    if (capability & 2)
        obj["Capability2"] = json::String("Supports SMART auto save timer.");
}

void printSmartErrorLogCapability(const U8* data, const U8* atainfo, json::Object& obj)
{
    char text[64];
    snprintf(text, sizeof text, "Error logging %s supported.", isSmartErrorLogCapable(data, atainfo) ? "" : "NOT ");
    obj["Capability1"] = json::String(text);
    obj["Capability2"] = json::String(isGeneralPurposeLoggingCapable(atainfo) ? "General Purpose Logging supported."
                                                                              : "No General Purpose Logging support.");
}

void printSCTCapability(U16 sctcapabilities, json::Object& sctCapObj)
{
    // Without bit 0 the object stays empty, with no status either. The member numbers belong to
    // the bits, so they can have gaps: 0x0021 gives Capability1 and Capability4 only.
    if (!(sctcapabilities & 1))
        return;
    sctCapObj["status"] = json::String(format("(0x%04x)", sctcapabilities));
    sctCapObj["Capability1"] = json::String("SCT Status supported.");
    if (sctcapabilities & 0x08)
        sctCapObj["Capability2"] = json::String("SCT Error Recovery Control supported.");
    if (sctcapabilities & 0x10)
        sctCapObj["Capability3"] = json::String("SCT Feature Control supported.");
    if (sctcapabilities & 0x20)
        sctCapObj["Capability4"] = json::String("SCT Data Table supported.");
}

// Needs the IDENTIFY data besides the SMART data, because error logging and SCT support are
// decided from it. Each nested object is filled completely before it is moved into `info`.
void sataSmartValueMembers(const U8* data, const U8* atainfo, json::Object& info)
{
    char text[160];
    snprintf(text, sizeof text, "(0x%02x) %s", data[362], getOfflineDataCollectionStatus(data[362]));
    info["Offline Data Collection Status"] = json::String(text);
    info["Self-test execution status"] = json::String(printSmartSelfExecStatus(data[363]));
    info["Total time to complete Offline Data Collection"] = json::String(format("%5d seconds", wireLe16(data + 364)));
    json::Object offline;
    offline["status"] = json::String(format("(0x%02x)", data[367]));
    printSmartOfflineCollectCap(data[367], offline);
    info["Offline Data Collection Capabilities"] = std::move(offline);
    json::Object smartCap;
    U16 capability = wireLe16(data + 368);
    smartCap["status"] = json::String(format("(0x%04x)", capability));
    printSmartCapability(capability, smartCap);
    info["SMART Capabilities"] = std::move(smartCap);
    json::Object errorLog;
    errorLog["status"] = json::String(format("(0x%02x)", data[370]));
    printSmartErrorLogCapability(data, atainfo, errorLog);
    info["Error Logging Capability"] = std::move(errorLog);
    info["Short self-test routine recommended polling time"] =
        json::String(pollingTime(isSupportSelfTest(data), data[372]));
    int extended = data[373];
    U16 extendedWord = wireLe16(data + 375);
    // One byte can't tell more than 255 minutes, so FFh points to the word at 375: 0x012C there
    // gives 300 minutes. If that word is 0 or FFFFh, 255 stands.
    if (data[373] == 0xFF && indicated(extendedWord))
        extended = extendedWord;
    info["Extended self-test routine recommended polling time"] =
        json::String(pollingTime(isSupportSelfTest(data), extended));
    info["Conveyance self-test routine recommended polling time"] =
        json::String(pollingTime(isSupportConveyanceSelfTest(data), data[374]));
    json::Object sct;
    printSCTCapability(word(atainfo, 206), sct);
    info["SCT capabilities"] = std::move(sct);
    info["SMART Attributes Data Structure revision number"] = json::Number(wireLe16(data));
}

// Returns true when the entry holds a non-zero byte, so true means "in use" and false means the
// caller may skip it. A size of 0 gives false.
bool skipUnusedEntries(const void* data, int size)
{
    const U8* p = static_cast<const U8*>(data);
    for (int i = 0; i < size; ++i)
        if (p[i] != 0)
            return true;
    return false;
}

void ataPrintSmartSelfTestEntries(unsigned testnum, U8 test_type, U8 test_status, U16 timestamp,
                                  unsigned lba_first_error, json::Object& sataSelfTestLogObj)
{
    sataSelfTestLogObj["TestNum"] = json::Number(testnum);
    std::string type;
    // Named types come first; of the rest, 0x40-0x7E and 0x90 upwards are shown as vendor tests
    // and the others as reserved.
    if (const char* name = ataSelfTestTypeName(test_type))
        type = name;
    else if ((test_type >= 0x40 && test_type <= 0x7E) || test_type >= 0x90)
        type = format("Vendor (0x%02x)", test_type);
    else
        type = format("Reserved (0x%02x)", test_type);
    sataSelfTestLogObj["TestDescription"] = json::String(type);
    U8 status = test_status >> 4;
    const char* statusText = ataSelfTestStatusText(status);
    sataSelfTestLogObj["Status"] =
        json::String(statusText ? std::string(statusText) : format("Unknown status (0x%x)", status));
    // The low four bits count tenths, so 3 gives "30%".
    sataSelfTestLogObj["Remaining"] = json::String(format("%d0%%", test_status & 0x0F));
    sataSelfTestLogObj[" LifeTime(hours)"] = json::Number(timestamp);
    char lba[16];
    snprintf(lba, sizeof lba, "%u", lba_first_error);
    // The address has a meaning only for outcomes 3 to 8; for others a dash hides whatever the
    // field holds.
    sataSelfTestLogObj["LBAofFirstError"] = json::String(status >= 3 && status <= 8 ? lba : "-");
}

json::Array ataSelfTestRows(const U8* log)
{
    json::Array rows;
    unsigned testnum = 1;
    // This index counts from 1, and 0 goes with an empty log.
    int mostRecent = log[508];
    for (int i = kSelfTestDescriptors - 1; i >= 0; --i) {
        // Runs backwards from the newest entry through the circular log, visiting every slot once.
        // With an index of 3, i = 20 gives slot 2, the third descriptor, followed by 1, 0, 20 and
        // so on.
        int j = (i + mostRecent) % kSelfTestDescriptors;
        const U8* d = log + 2 + kSelfTestDescriptorBytes * j;
        // An empty slot uses up no test number, so the rows stay numbered without gaps.
        if (!skipUnusedEntries(d, kSelfTestDescriptorBytes))
            continue;
        json::Object row;
        // Byte 4 of the descriptor is passed over: hours are in bytes 2-3 and the failing address
        // in bytes 5-8.
        ataPrintSmartSelfTestEntries(testnum++, d[0], d[1], wireLe16(d + 2), wireLe32(d + 5), row);
        rows.Insert(std::move(row));
    }
    return rows;
}

void ataPrintSmartSelectiveSelfTestEntries(const U8* data, const U8* log, json::Object& sataSelfTestLogObj, int value)
{
    // Spans are pairs of 8-byte addresses behind a 2-byte revision, so span 1 starts at byte 18
    // and its end is at byte 26.
    U64 start = wireLe64(log + 2 + 16 * value), end = wireLe64(log + 10 + 16 * value);
    // The log numbers the span under test from 1, so 0 there matches no span.
    bool active = value + 1 == wireLe16(log + 500);
    sataSelfTestLogObj["SPAN"] = json::Number(value + 1);
    sataSelfTestLogObj["MIN_LBA"] = json::RealNumber(start);
    sataSelfTestLogObj["MAX_LBA"] = json::RealNumber(end);
    std::string status = "Not_testing";
    if (active) {
        // The outcome is taken from the SMART data and not from the log, so it can describe only
        // the active span.
        const char* t = ataSelectiveStatusText(data[363] >> 4);
        status = t ? t : "Unknown_status ";
    }
    sataSelfTestLogObj["CURRENT_TEST_STATUS"] = json::String(status);
}

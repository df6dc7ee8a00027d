// The drive status command's decoders as tables of small buffers laid out by the
// command sets' field lists: the progress estimate, SAS and SATA phy counters, the
// SCSI identification, error counter, start-stop and self-test pages, ATA IDENTIFY and
// SMART data, the SATA self-test and selective logs, and the NVMe health log.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "commands/drive/DrvDiagTables.h"
#include "commands/drive/DrvPhyCounters.h"
#include "commands/drive/DrvSmartNvme.h"
#include "commands/drive/DrvSmartSata.h"
#include "commands/drive/DrvSmartScsi.h"
#include "commands/drive/ShowDrvOpStatus.h"
#include "data/drive/PdPassthruData.h"

namespace {

using Bytes = std::vector<U8>;

// Find returns End() for a missing key, so absence can be checked without indexing the object.
bool has(const json::Object& o, const char* key)
{
    return o.Find(key) != o.End();
}
std::string text(const json::Object& o, const char* key)
{
    const json::String& s = o[key];
    return s.Value();
}
long number(const json::Object& o, const char* key)
{
    const json::Number& n = o[key];
    return n.Value();
}
// Reads 64-bit values such as block addresses. number() returns long, which is 32 bits wide on
// some platforms and could not hold 4294967296 there.
unsigned long long real(const json::Object& o, const char* key)
{
    const json::RealNumber& n = o[key];
    return n.Value();
}
// Member names come back in iteration order, so a comparison with a list pins the order and the
// exact set of members, not just their presence.
std::vector<std::string> keys(const json::Object& o)
{
    std::vector<std::string> k;
    for (auto it = o.Begin(); it != o.End(); ++it)
        k.push_back(it->name);
    return k;
}
const json::Object& row(const json::Array& a, unsigned long i)
{
    return a[i];
}

// High byte first, as SCSI fields are stored. The casts drop everything above 16 bits, which be32
// relies on only for values it has already masked.
void be16(U8* p, unsigned v)
{
    p[0] = static_cast<U8>(v >> 8);
    p[1] = static_cast<U8>(v);
}
void be32(U8* p, unsigned v)
{
    be16(p, v >> 16);
    be16(p + 2, v & 0xFFFF);
}
// Low byte first, as ATA and NVMe fields are stored. Writing byte by byte allows odd offsets, such
// as the NVMe temperature at byte 1.
void le16(U8* p, unsigned v)
{
    p[0] = static_cast<U8>(v);
    p[1] = static_cast<U8>(v >> 8);
}

// ---- Progress -------------------------------------------------------------------------

TEST(DriveProgressEstimate, SinglePrecisionSecondsAndTheirTexts)
{
    // The expected seconds fit elapsed * 65535 / progress - elapsed with the fraction dropped:
    // 3600 * 65535 / 16384 is 14399.78, less 3600 gives 10799. Full scale is 65535, since 65536
    // would give 10800. Zero progress must give 0 instead of dividing by zero.
    struct Case {
        U16 progress;
        U32 elapsed;
        U32 seconds;
    } cases[] = {
        {16384, 3600, 10799},  // 25.0006 % done after an hour
        {32768, 600, 599},    {0, 500, 0}, {65534, 1000, 0}, {6553, 100, 900},
    };
    for (const Case& c : cases)
        EXPECT_EQ(drvOpEstimateSeconds(c.progress, c.elapsed), c.seconds) << c.progress << " " << c.elapsed;
    EXPECT_EQ(pdTimeLeftText(10799), "2 Hours 59 Minutes");
    // The values sit on both sides of each unit change. Smaller remainders are dropped, so 3599
    // seconds read as 59 minutes, while lower units that are zero still appear once hours or days
    // are shown.
    struct Text {
        U32 seconds;
        const char* text;
    } texts[] = {{0, "0 Seconds"},
                 {59, "59 Seconds"},
                 {60, "1 Minutes"},
                 {3599, "59 Minutes"},
                 {3600, "1 Hours 0 Minutes"},
                 {86399, "23 Hours 59 Minutes"},
                 {86400, "1 Days 0 Hours 0 Minutes"}};
    for (const Text& t : texts)
        EXPECT_EQ(pdTimeLeftText(t.seconds), t.text);
}

TEST(DriveProgressLun, TextOfLunAndNamespace)
{
    // Packs the first two LUN bytes into the low end of the integer, first byte lowest. The top
    // two bits of the first byte select the addressing method: 0x00 and 0x40 take the number from
    // the second byte, while 0x80 yields a dash.
    auto lun = [](U8 b0, U8 b1) { return static_cast<U64>(b0) | (static_cast<U64>(b1) << 8); };
    EXPECT_EQ(pdLuNsIdText(0, pdLunId(lun(0x40, 0x05))), "5/-");
    EXPECT_EQ(pdLuNsIdText(3, pdLunId(lun(0x00, 0x02))), "2/3");
    EXPECT_EQ(pdLuNsIdText(1, pdLunId(lun(0x80, 0x00))), "-/1");
}

// ---- Phy counters ---------------------------------------------------------------------

// A SATA phy event counters log of the given counters (identifier, value bytes).
Bytes sataLog(std::vector<std::pair<U16, Bytes>> counters)
{
    // Bytes after the last counter stay zero, which is how a log without further entries looks.
    Bytes b(512, 0);
    // Counters start after a four-byte header and are packed without padding, so each one's
    // position depends on the value sizes before it.
    size_t at = 4;
    for (auto& [id, value] : counters) {
        // Bits 12 to 14 of the identifier give the value's length in 16-bit words, so the caller
        // must pass matching bytes: 0x200B needs four, 0x1011 needs two.
        le16(b.data() + at, id);
        std::copy(value.begin(), value.end(), b.begin() + static_cast<long>(at) + 2);
        at += 2 + value.size();
    }
    return b;
}

TEST(SataPhyCounters, NamedUnnamedVendorAndLeftOut)
{
    EXPECT_STREQ(find_phy_desc(0x200B), "CRC errors within host-to-device FIS");
    EXPECT_EQ(find_phy_desc(0x1001), nullptr);
    // In 0x9002 the top bit marks a vendor counter, the next three bits say one word, and the low
    // twelve bits leave ID 0x2. A named counter becomes a direct member, 0x9002 and 0x1011 go to
    // Details, and 0x1001 appears in neither.
    Bytes log = sataLog({{0x200B, {5, 0, 0, 0}}, {0x9002, {7, 0}}, {0x1001, {9, 0}}, {0x1011, {3, 0}}});
    json::Object o = sataPhyCounters(log.data(), 512);
    EXPECT_EQ(keys(o), (std::vector<std::string>{"CRC errors within host-to-device FIS", "Details"}));
    EXPECT_EQ(text(o, "CRC errors within host-to-device FIS"), "5");
    const json::Array& details = o["Details"];
    ASSERT_EQ(details.Size(), 2u);
    EXPECT_EQ(keys(row(details, 0)), (std::vector<std::string>{"ID", "Vendor", "Data Length", "Value"}));
    EXPECT_EQ(text(row(details, 0), "ID"), "0x2");
    EXPECT_EQ(number(row(details, 0), "Vendor"), 1);
    EXPECT_EQ(number(row(details, 0), "Data Length"), 2);
    // The value is right-aligned in four characters, so the leading blanks are part of the
    // expected text.
    EXPECT_EQ(text(row(details, 0), "Value"), "   7");
    EXPECT_EQ(text(row(details, 1), "ID"), "0x11");
    EXPECT_EQ(number(row(details, 1), "Vendor"), 0);
}

TEST(SataPhyCounters, EmptyLogAndAValuePastTheLog)
{
    // Without counters the object stays wholly empty; not even a Details array is added.
    Bytes empty(512, 0);
    EXPECT_TRUE(sataPhyCounters(empty.data(), 512).Empty());
    // The last counter claims four words where only two bytes remain: the walk stops.
    Bytes log(512, 0);
    le16(log.data() + 4, 0x100A);
    log[6] = 2;
    le16(log.data() + 508, 0x4002);
    json::Object o = sataPhyCounters(log.data(), 512);
    EXPECT_EQ(keys(o), (std::vector<std::string>{"Signature device-to-host register FISes due to COMRESET"}));
}

// A protocol-specific port page: one port parameter of `phys` descriptors.
Bytes sasPage(int phys, int paramLenCut = 0)
{
    Bytes b(512, 0);
    b[0] = 0x18;
    U8* p = b.data() + 4;
    be16(p, 1);
    // The length excludes the parameter's own four-byte header, leaving four more fixed bytes and
    // 48 per phy: two phys give 100. It is stored in one byte, so five phys (244) is the most that
    // fits before it wraps.
    p[3] = static_cast<U8>(4 + 48 * phys - 4 + 4 + paramLenCut);
    p[7] = static_cast<U8>(phys);
    for (int i = 0; i < phys; ++i) {
        // Descriptors start eight bytes into the parameter and are 48 bytes apart.
        U8* d = p + 8 + 48 * i;
        d[1] = static_cast<U8>(i);
        // The descriptor's additional length counts what follows its first four bytes, 48 - 4.
        d[3] = 44;
        // Each counter has its own range of ten plus the phy index, so a wrong offset or a
        // mixed-up phy shows in the value: phy 1 holds 11, 21, 31 and 41.
        be32(d + 32, 10 + i);
        be32(d + 36, 20 + i);
        be32(d + 40, 30 + i);
        be32(d + 44, 40 + i);
    }
    // The page length covers the whole parameter including its four-byte header, 104 for two phys.
    // It has to be set after p[3], from which it is derived.
    be16(b.data() + 2, p[3] + 4);
    return b;
}

TEST(SasPhyCounters, TwoPhysOfOnePortAndTheBounds)
{
    Bytes page = sasPage(2);
    // Members of the start object lead every row, so each phy line repeats the drive's identity
    // before its own counters.
    json::Object start;
    start["EID:Slt"] = json::String("252:3");
    start["PID"] = json::Number(3);
    json::Array rows;
    ASSERT_TRUE(sasPhyCounterRows(page.data(), 512, start, rows));
    ASSERT_EQ(rows.Size(), 2u);
    EXPECT_EQ(keys(row(rows, 0)),
              (std::vector<std::string>{"EID:Slt", "PID", "PortNum", "PhyNo", "InvalDwdCnt", "RungDispartyErrCnt",
                                        "LosOfDwrdSynCnt", "PhyResetPrbCnt"}));
    EXPECT_EQ(number(row(rows, 0), "PortNum"), 1);
    EXPECT_EQ(number(row(rows, 1), "PortNum"), 1);
    EXPECT_EQ(number(row(rows, 1), "PhyNo"), 1);
    EXPECT_EQ(number(row(rows, 1), "InvalDwdCnt"), 11);
    EXPECT_EQ(number(row(rows, 1), "PhyResetPrbCnt"), 41);

    // A page with the right code but no parameters is a valid answer without rows. Only a wrong
    // page code makes the call return false.
    Bytes zero(512, 0);
    zero[0] = 0x18;
    json::Array none;
    EXPECT_TRUE(sasPhyCounterRows(zero.data(), 512, start, none));
    EXPECT_TRUE(none.Empty());

    Bytes other = sasPage(1);
    other[0] = 0x58;  // the page control bits are part of the byte compared
    EXPECT_FALSE(sasPhyCounterRows(other.data(), 512, start, none));

    // A parameter claiming more than the page holds gives no row of it; a page longer
    // than what arrived stops at what arrived.
    Bytes claims = sasPage(2);
    claims[4 + 7] = 3;  // three phys in a parameter of two
    json::Array cut;
    // These 80 bytes hold the page header, the parameter header, one whole descriptor and 20 bytes
    // of the second. The parameter does not fit as a whole, so even the complete first descriptor
    // gives no row.
    EXPECT_TRUE(sasPhyCounterRows(claims.data(), 4 + 8 + 48 + 20, start, cut));
    EXPECT_TRUE(cut.Empty());
    json::Array firstOnly;
    // With the full buffer the parameter length of 100 is the limit: it covers two descriptors, so
    // the claimed third phy gives no row.
    EXPECT_TRUE(sasPhyCounterRows(claims.data(), 512, start, firstOnly));
    EXPECT_EQ(firstOnly.Size(), 2u);
}

// ---- SCSI pages -----------------------------------------------------------------------

TEST(ScsiDeviceIdentification, TransportOfTheFirstTargetPortWithPiv)
{
    // A binary NAA designator with association 0, the logical unit. It carries no transport, so
    // the -1 set beforehand must survive the call.
    Bytes lu = {0x01, 0x03, 0x00, 0x08, 1, 2, 3, 4, 5, 6, 7, 8};
    char s[256];
    int transport = -1;
    EXPECT_EQ(getSCSIDecodeludevid(lu.data(), static_cast<int>(lu.size()), s, sizeof s, &transport), 0);
    EXPECT_EQ(transport, -1);
    Bytes both = lu;
    // In 0x61 the high nibble is protocol 6 and the low nibble the binary code set. In 0x93 the
    // top bit (PIV) says the protocol field is valid, and association 1 makes it a target port.
    Bytes port = {0x61, 0x93, 0x00, 0x08, 1, 2, 3, 4, 5, 6, 7, 8};
    both.insert(both.end(), port.begin(), port.end());
    // Reset so that the 6 expected below can only come from this call.
    transport = -1;
    EXPECT_EQ(getSCSIDecodeludevid(both.data(), static_cast<int>(both.size()), s, sizeof s, &transport), 0);
    EXPECT_EQ(transport, 6);
    EXPECT_STREQ(transport_proto_arr[transport], "SAS (SPL-3)");
    // The designator claims 32 bytes but four follow, so decoding must fail with an error text
    // instead of reading beyond the buffer.
    Bytes runsPast = {0x61, 0x93, 0x00, 0x20, 1, 2, 3, 4};
    transport = -1;
    EXPECT_EQ(getSCSIDecodeludevid(runsPast.data(), static_cast<int>(runsPast.size()), s, sizeof s, &transport), -1);
    EXPECT_STREQ(s, "error: designator length");
    // The designators are sound here, but 16 bytes of room are too few for the text. The call then
    // fails and leaves an empty string, not a truncated one.
    EXPECT_EQ(getSCSIDecodeludevid(both.data(), 24, s, 16, &transport), -1);
    EXPECT_STREQ(s, "");
    // An offset of -1 starts the iteration, and each match is written back as the place to go on
    // from. Association 1 skips the first designator of 4 + 8 bytes, giving 12; the next call
    // finds no more and returns -1.
    int off = -1;
    EXPECT_EQ(scsiVPDDevIdIter(both.data(), 24, &off, 1, -1, -1), 0);
    EXPECT_EQ(off, 12);
    EXPECT_EQ(scsiVPDDevIdIter(both.data(), 24, &off, 1, -1, -1), -1);
}

// An error counter page of parameters (code, value bytes).
Bytes counterPage(std::vector<std::pair<U16, Bytes>> params)
{
    Bytes b(512, 0);
    size_t at = 4;
    for (auto& [code, value] : params) {
        be16(b.data() + at, code);
        // The length byte counts only the value, not the four-byte parameter header before it.
        b[at + 3] = static_cast<U8>(value.size());
        std::copy(value.begin(), value.end(), b.begin() + static_cast<long>(at) + 4);
        at += 4 + value.size();
    }
    // Set once all parameters are placed, because the page length is their total size without the
    // four-byte page header.
    be16(b.data() + 2, static_cast<unsigned>(at - 4));
    return b;
}

TEST(ScsiErrorCounters, ValueWidthsGigabytesAndTheBound)
{
    Bytes eight = {0, 0, 0, 0, 0, 0, 0x12, 0x34};
    // Wider than the 64-bit counter: only the last eight bytes count, so 0xAABB is dropped and
    // 0x1234 remains.
    Bytes ten = {0xAA, 0xBB, 0, 0, 0, 0, 0, 0, 0x12, 0x34};
    Bytes bytes5 = {0, 0, 0x01, 0x1F, 0x71, 0xFB, 0x04, 0xCB};  // 1234567890123
    // Parameter 2 has no value bytes and must be recorded as present with a count of zero.
    // Parameter 0x8000 lies outside the standard counters and lands in the extra slot 7.
    Bytes page = counterPage({{0, eight}, {1, ten}, {2, {}}, {5, bytes5}, {0x8000, {9}}});
    scsiErrorCounter ec;
    getSmartDecodeErrorCounterPage(page.data(), &ec, 252);
    EXPECT_EQ(ec.counter[0], 0x1234u);
    EXPECT_EQ(ec.counter[1], 0x1234u);
    EXPECT_TRUE(ec.gotPC[2]);
    EXPECT_EQ(ec.counter[2], 0u);
    EXPECT_TRUE(ec.gotExtraPC);
    EXPECT_EQ(ec.counter[7], 9u);
    // All seven members are written, including those for parameters 3, 4 and 6, which the page
    // does not contain. The processed bytes are divided by 10^9 and rounded to three decimals:
    // 1234567890123 becomes 1234.568.
    json::Object o = scsiErrorCounterMembers(ec);
    EXPECT_EQ(keys(o), (std::vector<std::string>{"Errors Corrected by ECCfast", "Errors Corrected by ECCdelayed",
                                                 "Errors Corrected by Rereads Rewrites", "Total Errors Corrected",
                                                 "Correction Algorithm Invocations", "GigaBytes Processed",
                                                 "Total Uncorrected Errors"}));
    EXPECT_EQ(text(o, "GigaBytes Processed"), "1234.568");
    // Only the bytes that arrived are walked: a parameter past them is not read.
    getSmartDecodeErrorCounterPage(page.data(), &ec, 4 + 12 + 14);
    // The 30 bytes are the page header (4), parameter 0 (4 + 8) and parameter 1 (4 + 10), ending
    // just before parameter 2. Since ec is reused, the false flags also show that each decode
    // clears the earlier result.
    EXPECT_TRUE(ec.gotPC[1]);
    EXPECT_FALSE(ec.gotPC[2]);
    EXPECT_FALSE(ec.gotPC[5]);
    // Present counters that are all zero do not count as set; the check looks at values, not at
    // the presence flags.
    Bytes zeros = counterPage({{0, {0}}, {1, {0}}, {6, {0}}});
    getSmartDecodeErrorCounterPage(zeros.data(), &ec, 252);
    EXPECT_FALSE(scsiErrorCounterAnySet(ec));
    scsiNonMediumError nme;
    // The unrelated parameter 0x8001 comes first, so the decoder has to step over it by its length
    // to reach parameter 0, whose ten-byte value again counts by its last eight bytes.
    Bytes nonMedium = counterPage({{0x8001, {1}}, {0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 7}}});
    getSmartscsiDecodeNonMediumErrPage(nonMedium.data(), &nme, 252);
    EXPECT_TRUE(nme.gotPC0);
    EXPECT_EQ(nme.counterPC0, 7u);
}

TEST(ScsiStartStop, DateCountersAndAllOnes)
{
    Bytes page(56, 0);
    // Parameter 1 holds the year and then the week as ASCII digits, shown as week/year. Parameter
    // 3 is all ones, meaning no value, and is left out. Parameter 2 has no member in the output
    // either, but its two-byte value must be skipped correctly to reach the load-unload count in
    // parameter 6.
    U8 params[] = {0x00, 0x01, 0x03, 6,    '2',  '0',  '1',  '9', '2', '7', 0x00, 0x03, 0x03, 4,
                   0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x04, 0x03, 4,   0,   0,   0x01, 0x00, 0x00, 0x02,
                   0x03, 0x02, 0x01, 0x01, 0x00, 0x06, 0x03, 4,   0,   0,   0,    9};
    memcpy(page.data() + 4, params, sizeof params);
    be16(page.data() + 2, sizeof params);
    json::Object o;
    scsiStartStopMembers(page.data(), 56, o);
    EXPECT_EQ(keys(o), (std::vector<std::string>{"Manufactured in week of year", "Accumulated start-stop cycles",
                                                 "Accumulated load-unload cycles"}));
    EXPECT_EQ(text(o, "Manufactured in week of year"), "27/2019");
    EXPECT_EQ(number(o, "Accumulated start-stop cycles"), 256);
    EXPECT_EQ(number(o, "Accumulated load-unload cycles"), 9);
}

Bytes selfTestPage(std::vector<Bytes> entries)
{
    Bytes b(512, 0);
    b[0] = 0x10;
    for (size_t i = 0; i < entries.size(); ++i)
        memcpy(b.data() + 4 + 20 * i, entries[i].data(), entries[i].size());
    // The length always declares the log's full 20 entries of 20 bytes. Unused entries stay zero,
    // and the decoder must recognize them as empty and give no rows.
    be16(b.data() + 2, 400);
    return b;
}

TEST(ScsiSelfTestLog, RowsOfResultsHoursAddressesAndSense)
{
    // Byte 4 is 0x27: the top three bits are test code 1, background short, and the low nibble is
    // result 7, a failed segment. Then come segment 2, hours 0x0190 = 400, address 0x1000 = 4096
    // and the sense bytes.
    Bytes failed = {0, 1, 3, 16, 0x27, 2, 0x01, 0x90, 0, 0, 0, 0, 0, 0, 0x10, 0x00, 0x03, 0x11, 0x00, 0};
    // Result 15 means still running, so zero hours are shown as "Now". An all-ones address stands
    // for no failing block and becomes a dash.
    Bytes running = {0, 2, 3, 16, 0x2F, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0};
    Bytes passed = {0, 3, 3, 16, 0x20, 0, 0, 5, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0};
    Bytes page = selfTestPage({failed, running, passed});
    json::Array rows = scsiSelfTestRows(page.data(), 512);
    ASSERT_EQ(rows.Size(), 3u);
    EXPECT_EQ(keys(row(rows, 0)), (std::vector<std::string>{"SmartNum", "TestDescription", "Status", "SegmentNumber",
                                                            "LifeTime(hours)", "LBAfirsterr", "[SenseKey ASC ASQ]"}));
    EXPECT_EQ(text(row(rows, 0), "TestDescription"), "Background short");
    EXPECT_EQ(text(row(rows, 0), "Status"), "Failed in segment-->");
    EXPECT_EQ(number(row(rows, 0), "SegmentNumber"), 2);
    EXPECT_EQ(number(row(rows, 0), "LifeTime(hours)"), 400);
    EXPECT_EQ(text(row(rows, 0), "LBAfirsterr"), "4096");
    EXPECT_EQ(text(row(rows, 0), "[SenseKey ASC ASQ]"), "[0x3 0x11 0x0]");
    EXPECT_EQ(text(row(rows, 1), "LifeTime(hours)"), "Now");
    EXPECT_EQ(text(row(rows, 1), "SegmentNumber"), "-");
    EXPECT_EQ(text(row(rows, 2), "LBAfirsterr"), "-");
    EXPECT_EQ(text(row(rows, 2), "[SenseKey ASC ASQ]"), "[- - -]");
    Bytes none = selfTestPage({});
    EXPECT_TRUE(scsiSelfTestRows(none.data(), 512).Empty());
}

TEST(ScsiControlPage, ExtendedSelfTestTime)
{
    Bytes mode(64, 0);
    // The control mode page starts at byte 12 with its code and length. The extended self-test
    // time is at page bytes 10 and 11, hence offset 22.
    mode[12] = 0x0A;
    mode[13] = 0x0A;
    be16(mode.data() + 22, 5400);
    std::string t;
    ASSERT_TRUE(scsiExtendedSelfTestText(mode.data(), 64, t));
    EXPECT_EQ(t, "5400 seconds [90.0 minutes]");
    // With length 9 the page ends at buffer byte 22, cutting the two-byte time in half, so the
    // field must be refused.
    mode[13] = 9;
    EXPECT_FALSE(scsiExtendedSelfTestText(mode.data(), 64, t));
    EXPECT_STREQ(calculateFormFactor(3), "2.5");
    // Codes without a known size give a null pointer, which callers have to check before using the
    // text.
    EXPECT_EQ(calculateFormFactor(0), nullptr);
    EXPECT_EQ(calculateFormFactor(6), nullptr);
}

// ---- ATA ------------------------------------------------------------------------------

Bytes identify(std::vector<std::pair<int, U16>> words)
{
    Bytes b(512, 0);
    // IDENTIFY data is addressed by 16-bit word, so word w sits at byte 2 * w; w must stay below
    // 256 to remain in the buffer.
    for (auto [w, v] : words)
        le16(b.data() + 2 * w, v);
    return b;
}

TEST(AtaIdentify, SmartFormFactorFirmwareTrim)
{
    Bytes on = identify({{82, 0x0001}, {83, 0x4000}, {85, 0x0001}, {87, 0x4000}, {168, 0x0003}});
    // The firmware revision is at words 23 to 26. ATA strings store the two characters of each
    // word swapped, so "B20D 0  " turns into "2BD00" once the pairs are exchanged and the blanks
    // trimmed.
    memcpy(on.data() + 46, "B20D 0  ", 8);
    json::Object o;
    sataIdentifyMembers(on.data(), o);
    EXPECT_EQ(text(o, "SMART Support"), "Enabled");
    EXPECT_EQ(text(o, "Form Factor"), "2.5 inches");
    EXPECT_EQ(text(o, "Firmware Version"), "2BD00");
    EXPECT_FALSE(has(o, "TRIM Command"));
    // Word 83 counts only when its top two bits are 01. 0xC000 has 11, so SMART reads as disabled
    // although its bits in words 82 and 85 are set. Word 169 announces TRIM, and the two bits in
    // word 69 add "deterministic" and "zeroed".
    Bytes off =
        identify({{82, 0x0001}, {83, 0xC000}, {85, 0x0001}, {87, 0x4000}, {168, 0x000A}, {169, 1}, {69, 0x4020}});
    memcpy(off.data() + 46, "        ", 8);
    json::Object p;
    sataIdentifyMembers(off.data(), p);
    EXPECT_EQ(text(p, "SMART Support"), "Disabled");
    EXPECT_EQ(text(p, "Form Factor"), "Unknown (0x000a)");
    EXPECT_EQ(text(p, "Firmware Version"), "Not Available");
    EXPECT_EQ(text(p, "TRIM Command"), "Available, deterministic, zeroed");
    json::Object q;
    // An all-zero sector still yields SMART, firmware and version members; only the form factor
    // and TRIM disappear.
    Bytes none = identify({});
    sataIdentifyMembers(none.data(), q);
    EXPECT_FALSE(has(q, "Form Factor"));
    EXPECT_EQ(keys(q), (std::vector<std::string>{"SMART Support Availability", "SMART Support", "Firmware Version",
                                                 "SATA Version", "ATA Version"}));
}

TEST(AtaIdentify, SataAndAtaVersions)
{
    // The version comes from the highest bit set in the low part of word 222. Bit 0 set in word 76
    // makes the speed bits invalid, so the second case has no speed. In the third, the speeds
    // still appear though the version is unknown.
    struct Sata {
        U16 w222, w76, w77;
        const char* text;
    } sata[] = {{0x10FF, 0x000E, 0x0006, "SATA 3.2, 6.0 Gb/s (current: 6.0 Gb/s)"},
                {0x10FF, 0x0001, 0x0001, "SATA 3.2"},
                {0x0000, 0x000E, 0x0006, "Unknown, 6.0 Gb/s (current: 6.0 Gb/s)"}};
    for (const Sata& c : sata) {
        json::Object o;
        getSATAVersionandSpeed(c.w222, c.w76, c.w77, o);
        EXPECT_EQ(text(o, "SATA Version"), c.text);
    }
    // A recognized minor revision decides the text: word 80 reaches bit 10, ACS-3, yet minor
    // 0x0110 gives ACS-2. Otherwise the highest major bit is named with a note on the minor code.
    // Words of all zeros or all ones count as not reported.
    struct Ata {
        U16 w80, w81;
        const char* text;
    } ata[] = {{0x07F0, 0x0110, "ACS-2 T13/2015-D revision 3"},
               {0x07F0, 0x0000, "ACS-3 (minor revision not indicated)"},
               {0x07F0, 0x1234, "ACS-3 (unknown minor revision code: 0x1234)"},
               {0x0001, 0x1234, "Unknown(0x0001) (unknown minor revision code: 0x1234)"},
               {0x0000, 0x0000, "Not Available"},
               {0xFFFF, 0xFFFF, "Not Available"}};
    for (const Ata& c : ata) {
        Bytes id = identify({{80, c.w80}, {81, c.w81}});
        json::Object o;
        sataIdentifyMembers(id.data(), o);
        EXPECT_EQ(text(o, "ATA Version"), c.text) << std::hex << c.w80 << " " << c.w81;
    }
}

TEST(AtaSmartData, StatusTextsCapabilitiesAndPollingTimes)
{
    // The top bit is ignored for some codes only: 0x82 reads as completed, but 0x83 is reserved
    // while 0x03 is in progress.
    EXPECT_STREQ(getOfflineDataCollectionStatus(0x83), "is in a Reserved state");
    EXPECT_STREQ(getOfflineDataCollectionStatus(0x82), "was completed without error");
    EXPECT_STREQ(getOfflineDataCollectionStatus(0x40), "is in a Vendor Specific state");
    EXPECT_STREQ(getOfflineDataCollectionStatus(0x03), "is in progress");
    // The high nibble is the result and the low nibble the tenths remaining: 0xF9 is in progress
    // with 90% left. With 0xF0 nothing is left to report, so a separate text covers the ambiguity.
    EXPECT_EQ(printSmartSelfExecStatus(0xF9), "( 249) Self-test routine in progress...90% of test remaining.");
    EXPECT_EQ(printSmartSelfExecStatus(0xF0),
              "( 240) The previous self-test routine completed with unknown result or self-test in progress with "
              "less than 10%% remaining.");
    EXPECT_EQ(printSmartSelfExecStatus(0x90), "( 144) Reserved");
    json::Object cap;
    printSmartOfflineCollectCap(0, cap);
    EXPECT_EQ(keys(cap), std::vector<std::string>{"Capability1"});
    EXPECT_EQ(text(cap, "Capability1"), "Offline data collection not supported.");
    json::Object sct;
    printSCTCapability(0, sct);
    EXPECT_TRUE(sct.Empty());
    // 0x0039 has bits 0, 3, 4 and 5 set, one capability member for each, after the raw status. A
    // zero word adds nothing at all, not even the status.
    printSCTCapability(0x0039, sct);
    EXPECT_EQ(keys(sct),
              (std::vector<std::string>{"status", "Capability1", "Capability2", "Capability3", "Capability4"}));
    EXPECT_EQ(text(sct, "status"), "(0x0039)");

    Bytes data(512, 0);
    Bytes id = identify({});
    data[367] = 0x10;  // self-test, no conveyance test
    // 0xFF in the one-byte extended test time refers the decoder to the 16-bit field at byte 375,
    // where 0x01F4 is 500 minutes.
    data[373] = 0xFF;
    le16(data.data() + 375, 0x01F4);
    json::Object o;
    sataSmartValueMembers(data.data(), id.data(), o);
    EXPECT_EQ(text(o, "Extended self-test routine recommended polling time"), " 500 minutes");
    EXPECT_EQ(text(o, "Conveyance self-test routine recommended polling time"), "Not Supported");
    EXPECT_EQ(text(o, "Offline Data Collection Status"), "(0x00) was never started");
    const json::Object& smartCap = o["SMART Capabilities"];
    EXPECT_EQ(text(smartCap, "Capability1"), "Automatic saving of SMART data is not implemented.");
    const json::Object& errorLog = o["Error Logging Capability"];
    EXPECT_EQ(text(errorLog, "Capability1"), "Error logging NOT  supported.");
    // An all-ones wide field holds no usable time, so the result falls back to the 255 of the
    // single byte.
    le16(data.data() + 375, 0xFFFF);
    json::Object p;
    sataSmartValueMembers(data.data(), id.data(), p);
    EXPECT_EQ(text(p, "Extended self-test routine recommended polling time"), " 255 minutes");
}

// A SMART self-test log of descriptors (index, type, status, hours, failing LBA).
struct Descriptor {
    // Zero-based slot in the log, whereas the most recent index passed to ataLog counts from one.
    int index;
    U8 type, status;
    U16 hours;
    U32 lba;
};
Bytes ataLog(std::vector<Descriptor> ds, U8 mostRecent)
{
    Bytes b(512, 0);
    b[0] = 1;
    for (const Descriptor& d : ds) {
        // Descriptors of 24 bytes follow the two-byte revision. Twenty-one of them fit before the
        // index at byte 508, so valid slots are 0 to 20.
        U8* e = b.data() + 2 + 24 * d.index;
        e[0] = d.type;
        e[1] = d.status;
        le16(e + 2, d.hours);
        // Copied in host byte order, so the bytes match the log's low-byte-first layout only on a
        // little-endian host.
        memcpy(e + 5, &d.lba, 4);
    }
    b[508] = mostRecent;
    return b;
}

TEST(AtaSelfTestLog, RingOrderTypesAndStatuses)
{
    // Index 3 means slot 2 is the newest, so rows run from slot 2 back to slot 0 and TestNum
    // counts from the newest. Status 0x72 splits into result 7, a read failure, and 2 tenths
    // remaining, shown as 20%.
    Bytes log = ataLog({{0, 0x01, 0x00, 10, 0}, {1, 0x82, 0x72, 20, 123456}, {2, 0x05, 0xA0, 30, 0}}, 3);
    json::Array rows = ataSelfTestRows(log.data());
    ASSERT_EQ(rows.Size(), 3u);
    EXPECT_EQ(keys(row(rows, 0)), (std::vector<std::string>{"TestNum", "TestDescription", "Status", "Remaining",
                                                            " LifeTime(hours)", "LBAofFirstError"}));
    // The leading blank belongs to the member name; the SCSI rows use the same name without it.
    EXPECT_EQ(number(row(rows, 0), " LifeTime(hours)"), 30);
    EXPECT_EQ(number(row(rows, 0), "TestNum"), 1);
    EXPECT_EQ(text(row(rows, 0), "TestDescription"), "Reserved (0x05)");
    EXPECT_EQ(text(row(rows, 0), "Status"), "Unknown status (0xa)");
    EXPECT_EQ(number(row(rows, 1), "TestNum"), 2);
    EXPECT_EQ(text(row(rows, 1), "TestDescription"), "Extended captive");
    EXPECT_EQ(text(row(rows, 1), "Status"), "Completed: read failure");
    EXPECT_EQ(text(row(rows, 1), "Remaining"), "20%");
    EXPECT_EQ(text(row(rows, 1), "LBAofFirstError"), "123456");
    EXPECT_EQ(number(row(rows, 2), "TestNum"), 3);
    EXPECT_EQ(text(row(rows, 2), "Status"), "Completed without error");
    EXPECT_EQ(text(row(rows, 2), "Remaining"), "00%");
    EXPECT_EQ(text(row(rows, 2), "LBAofFirstError"), "-");
    // A most recent index of zero means that no test was ever logged.
    Bytes empty = ataLog({}, 0);
    EXPECT_TRUE(ataSelfTestRows(empty.data()).Empty());
    json::Object o;
    ataPrintSmartSelfTestEntries(1, 0x90, 0x00, 0, 0, o);
    EXPECT_EQ(text(o, "TestDescription"), "Vendor (0x90)");
    ataPrintSmartSelfTestEntries(1, 0x80, 0x00, 0, 0, o);
    EXPECT_EQ(text(o, "TestDescription"), "Reserved (0x80)");
}

TEST(AtaSelectiveLog, SpansAndTheSpanUnderTest)
{
    Bytes log(512, 0);
    U64 start = 0x100000000ull, end = 0x100000FFFull;
    // Spans start at byte 2 as pairs of eight-byte start and end addresses, so adding 16 selects
    // the second span. Both addresses exceed 32 bits, exposing any narrowing.
    memcpy(log.data() + 2 + 16, &start, 8);
    memcpy(log.data() + 10 + 16, &end, 8);
    // The span under test is numbered from one: 2 matches v == 1 in the loop below.
    le16(log.data() + 500, 2);
    Bytes data(512, 0);
    data[363] = 0xF3;
    std::vector<std::string> statuses;
    for (int v = 0; v < 5; ++v) {
        json::Object o;
        ataPrintSmartSelectiveSelfTestEntries(data.data(), log.data(), o, v);
        EXPECT_EQ(number(o, "SPAN"), v + 1);
        statuses.push_back(text(o, "CURRENT_TEST_STATUS"));
        if (v == 1) {
            EXPECT_EQ(real(o, "MIN_LBA"), 4294967296ull);
        }
    }
    EXPECT_EQ(statuses, (std::vector<std::string>{"Not_testing", "Self_test_in_progress", "Not_testing", "Not_testing",
                                                  "Not_testing"}));
    // With no current span, no row may claim to be under test, even though the status byte still
    // says in progress.
    le16(log.data() + 500, 0);
    json::Object o;
    ataPrintSmartSelectiveSelfTestEntries(data.data(), log.data(), o, 1);
    EXPECT_EQ(text(o, "CURRENT_TEST_STATUS"), "Not_testing");
    le16(log.data() + 500, 1);
    // Result 10 has no text for the span under test; the trailing blank is part of the expected
    // string.
    data[363] = 0xA0;
    ataPrintSmartSelectiveSelfTestEntries(data.data(), log.data(), o, 0);
    EXPECT_EQ(text(o, "CURRENT_TEST_STATUS"), "Unknown_status ");
}

// ---- NVMe -----------------------------------------------------------------------------

TEST(NvmeHealthLog, TemperatureSpareAndCounters)
{
    Bytes log(512, 0);
    // The temperature is in Kelvin and shown less 273, so 318 gives 45 Celsius.
    le16(log.data() + 1, 318);
    log[3] = 100;
    log[4] = 10;
    log[5] = 3;
    // Data units are thousands of 512-byte blocks: one unit is 512,000 bytes, or 512KB, and the
    // 2000 units read are 1.024 * 10^9 bytes, shown as 1.02GB.
    log[48] = 1;
    le16(log.data() + 32, 2000);
    le16(log.data() + 128, 12345);
    json::Object o;
    nvmeSmartMembers(log.data(), o);
    // Several names end in a blank, which is part of the member name and must be kept when looking
    // them up.
    EXPECT_EQ(keys(o), (std::vector<std::string>{
                           "Critical Warning", "Temperature", "Available Spare", "Available Spare Threshold",
                           "Percentage Used", "Data Units Read", "Data Units Written", "Host Write Commands ",
                           "Controller Busy Time ", "Power Cycles ", "Power On Hours", "Unsafe Shutdowns ",
                           "Media and Data Integrity Errors ", "Error Information Log Entries "}));
    EXPECT_EQ(text(o, "Temperature"), "45 Celsius");
    EXPECT_EQ(text(o, "Available Spare"), "100%");
    EXPECT_EQ(text(o, "Available Spare Threshold"), "10%");
    EXPECT_EQ(text(o, "Percentage Used"), "3%");
    EXPECT_EQ(text(o, "Data Units Read"), "2,000 [1.02GB]");
    EXPECT_EQ(text(o, "Data Units Written"), "1 [512KB]");
    EXPECT_EQ(text(o, "Power On Hours"), "12,345");
    EXPECT_EQ(text(o, "Power Cycles "), "0");
    // Zeros are decoded like any other values: 0 Kelvin becomes -273, and a zero data unit count
    // is printed without a size in brackets.
    Bytes cold(512, 0);
    json::Object p;
    nvmeSmartMembers(cold.data(), p);
    EXPECT_EQ(text(p, "Temperature"), "-273 Celsius");
    EXPECT_EQ(text(p, "Data Units Read"), "0");
}

// ---- Tables ---------------------------------------------------------------------------

TEST(DriveDiagTables, CountsAndEnds)
{
    int named = 0;
    // The table has no separate size; a null description ends it, and without that entry the walk
    // would run past the array.
    while (phy_event_arr[named].desc != nullptr)
        ++named;
    EXPECT_EQ(named, 18);
    int minors = 0;
    // The counter is wider than the code it tests. A 16-bit one would wrap from 0xFFFF to 0 and
    // the loop would never end.
    for (unsigned code = 0; code <= 0xFFFF; ++code)
        minors += getATAMinorVersion(static_cast<U16>(code)) != nullptr;
    EXPECT_EQ(minors, 51);
    EXPECT_STREQ(getATAMajorVersion(0x8000), "ACS >5 (15)");
    EXPECT_STREQ(getSATASpeed(9), ">6.0 Gb/s (7)");
    EXPECT_EQ(getSATASpeed(0), nullptr);
    // 0x0800 is bit 11, the highest version bit, while 0x1000 belongs to the transport type in the
    // top nibble and therefore names no version.
    EXPECT_STREQ(getSATAVersion(0x0800), "SATA >3.5 (11)");
    EXPECT_EQ(getSATAVersion(0x1000), nullptr);
    EXPECT_STREQ(getATAFormFactor(9), "CFast");
    // Index 15 is the largest a four-bit field can produce, so both tables need an entry there to
    // be indexed directly by a nibble.
    EXPECT_STREQ(smart_selftest_result_arr[15], "Self test in progress ...");
    EXPECT_STREQ(transport_proto_arr[15], "None given [0xf]");
}

}  // namespace

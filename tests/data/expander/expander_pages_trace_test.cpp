// The configuration page dump, the health logs and the firmware trace: each report's
// whole file per sample expander through the facade and library to the simulated
// expanders, and the edges of the page walk, the hex dump, the trace decoder and its
// statement formatter on small buffers laid out by hand.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "data/expander/ExpanderPages.h"
#include "data/expander/ExpanderReportSupport.h"
#include "data/expander/ExpanderTrace.h"

namespace {

using namespace expandertest;

// Appends the low byte first, so 0x1234 goes in as 34 12, whatever the byte order of the machine
// running the test.
void le16(std::vector<U8>& b, U16 v)
{
    b.push_back(static_cast<U8>(v));
    b.push_back(static_cast<U8>(v >> 8));
}

void le32(std::vector<U8>& b, U32 v)
{
    for (int i = 0; i < 4; ++i) {
        b.push_back(static_cast<U8>(v >> (8 * i)));
    }
}

// A page: flags, checksum, reserved, length from byte 4 on, id, data.
std::vector<U8> page(U8 flags, U16 id, const std::vector<U8>& data)
{
    // The checksum byte stays 0. The length counts itself, the id and the data but not the first
    // four bytes: 4 data bytes give a length of 8 in a page of 12 bytes.
    std::vector<U8> p = {flags, 0, 0, 0};
    le16(p, static_cast<U16>(4 + data.size()));
    le16(p, id);
    p.insert(p.end(), data.begin(), data.end());
    return p;
}

// Builds the 8-byte header in front of the pages, with the region's size in bytes 6 and 7, low
// byte first. A caller that does not know the size yet can pass 0 and patch byte 6 later.
std::vector<U8> regionHeader(U16 size, U8 flags = 1, U8 type = 1)
{
    std::vector<U8> h = {flags, 1, type, 8, 0, 0};
    le16(h, size);
    return h;
}

struct Expander {
    const char* name;
    U16 ses;
    U8 gen4;
};
// The golden file test walks this table with a fixed bound of 2 and holds one expected status per
// entry, so a further sample needs changes there too.
constexpr Expander kSamples[] = {{"sas3", kSas3Ses, 0}, {"sas3_5", kSas3_5Ses, 0}};

class ExpanderPagesTest : public ExpanderReportTest {};

TEST_F(ExpanderPagesTest, EachReportMatchesItsGoldenFilePerExpander)
{
    start(sampleHost("expanders.json"));
    struct Report {
        const char* file;
        // The reports share one signature, which lets a pointer to member pick the one to run.
        int (DriveDataManager::*run)(U16, FILE*, U8);
        int status[2];  // per sample
    } reports[] = {
        {"config_pages", &DriveDataManager::processEnclConfigPages, {0, 0}},
        {"fwlogs", &DriveDataManager::processEnclFirmwareHealthLogs, {0, 0}},
        {"fwtrace", &DriveDataManager::processFwTrace, {0, 0}},
    };
    for (const Report& r : reports) {
        for (size_t i = 0; i < 2; ++i) {
            const Expander& x = kSamples[i];
            int status = 1;
            // The parentheses around manager_->*r.run are needed, because a call binds tighter
            // than ->*.
            const std::string text = report([&](FILE* f) { return (manager_->*r.run)(x.ses, f, x.gen4); }, &status);
            EXPECT_EQ(status, r.status[i]) << r.file << " " << x.name;
            expectGolden(text, std::string(r.file) + "/" + x.name + ".txt");
        }
    }
}

TEST_F(ExpanderPagesTest, RegionFailuresWriteTheirLine)
{
    struct Case {
        const char* what;
        // The bytes are the region's start. A header ending in 00 20 claims 0x2000 bytes, twice
        // the 4096 present. In the 16-byte region the page starts at byte 8 with length 0x40, so
        // it would end at 8 + 4 + 64 = 76. The 227 in the messages is region id 0xE3 in decimal.
        const char* members;
        // Null marks the case that runs the health logs instead of the page dump; their error line
        // is spelled out in the loop.
        const char* text;
        // The header whose first byte is 0 is the one case that counts as success: nothing is
        // printed and the status is 0.
        int status;
    } cases[] = {
        {"no manufacturing region", R"("regions": [{"id": "0xEA", "size": 4}])",
         "Failed to get the region size of the Manufacturing page.\n", -1},
        {"a region size that is no whole word", R"("regions": [{"id": "0xE3", "size": 6}])",
         "Invalid region size '6' retrieved for the region '227'\n", -1},
        {"a failing chunk", R"("regions": [{"id": "0xE3", "size": 64, "bytes": ["01"], "failAt": 8}])",
         "Region upload failed for the region '227'\n", -1},
        {"a header that is not valid",
         R"("regions": [{"id": "0xE3", "size": 64, "bytes": ["00 01 01 08 00 00 40 00"]}])", "", 0},
        {"4 KiB with a header claiming 0x2000",
         R"("regions": [{"id": "0xE3", "size": 4096, "bytes": ["01 01 01 08 00 00 00 20"]}])",
         "Failed to iterate through the config pages.\n", -1},
        {"a page reaching past the region",
         R"("regions": [{"id": "0xE3", "size": 16, "bytes": ["01 01 01 08 00 00 10 00 01 00 00 00 40 00 05 FF"]}])",
         "Failed to iterate through the config pages.\n", -1},
        {"unprogrammed with no fallback image", R"("regions": [{"id": "0xE3", "size": 16, "bytes": ["f:8:FF"]}])",
         "Failed to iterate through the config pages.\n", -1},
        {"no configuration image in the firmware",
         R"("regions": [{"id": "0xE3", "size": 16, "bytes": ["f:8:FF"]},
                        {"id": "0xE1", "size": 128, "bytes": ["f:76:00", "w:0"]},
                        {"id": "0x00", "size": 128, "bytes": ["f:76:00", "w:FFFFFFFF"]}])",
         "Failed to iterate through the config pages.\n"
         "Firmware does not have the concatenated configuration image.",
         -1},
        {"no health-log region", R"("regions": [{"id": "0xE3", "size": 16, "bytes": ["00"]}])", nullptr, -1},
    };
    for (const Case& c : cases) {
        start(expandersWith(kUnknown, c.members));
        int status = 1;
        if (c.text != nullptr) {
            EXPECT_EQ(report([&](FILE* f) { return manager_->processEnclConfigPages(kUnknownSes, f, 0); }, &status),
                      c.text)
                << c.what;
        } else {
            EXPECT_EQ(
                report([&](FILE* f) { return manager_->processEnclFirmwareHealthLogs(kUnknownSes, f, 0); }, &status),
                "Error reading the health logs of the device.\n")
                << c.what;
        }
        EXPECT_EQ(status, c.status) << c.what;
    }
}

TEST_F(ExpanderPagesTest, PagesPrintUnderTheirNamesInEitherDumpForm)
{
    start(sampleHost("expanders.json"));
    // The size is passed as 0 because it is known only once the pages are appended.
    std::vector<U8> region = regionHeader(0);
    // The flags 0x01 and 0x05 both print and 0x00 does not, so bit 0 is what makes a page valid.
    // The page with id 0xFFFF has that bit set and is still left out.
    for (const auto& p :
         {page(0x01, 0xFF05, {0x41, 0x42, 0x00, 0x7F}), page(0x01, 0x1234, {1, 2}), page(0x00, 0xFF01, {9, 9, 9, 9}),
          page(0x01, 0xFFFF, {1, 2, 3, 4}), page(0x05, 0xEE0B, {0x20, 0x7E, 0x7F, 0x1F, 'x', 'y', 'z', '!', 0,  0, 0,
                                                                0,    'q',  'r',  's',  't', 'u', 'v', 'w', 'x'})}) {
        region.insert(region.end(), p.begin(), p.end());
    }
    // Only the low size byte is written, so the region must stay under 256 bytes. It now holds 8 +
    // 12 + 10 + 12 + 12 + 28 = 82.
    region[6] = static_cast<U8>(region.size());
    // Word form: the missing words as blank fields, the characters in fours; byte form
    // for the 6-byte page; the invalid page and the one with id 0xFFFF not at all.
    const std::string heading = std::string(17, ' ') + "0        4        8        C\n";
    // The dump starts at a page's length field. Words are read low byte first, so length 0x0008
    // and id 0xFF05 show as ff050008. A length of 6 is no whole number of words and takes the byte
    // form. In the character column 0x20 to 0x7E appear as themselves, while 0x1F and 0x7F become
    // dots.
    const std::string expected = "\n\nPhy Connector Information Configuration Page (0xFF05) / Buffer Id 0xE3\n" +
                                 heading + "00000000: ff050008 7f004241 " + std::string(18, ' ') + "  .... AB..\n" +
                                 "\n\nPage Id 0x1234 / Buffer Id 0xE3\n" + "\n" + std::string(10, ' ') +
                                 "0  1  2  3  4  5  6  7  \n" + "00000000 06 00 34 12 01 02 \n" +
                                 "\n\nSES Temperature Sensor (0xEE0B) / Buffer Id 0xE3\n" + heading +
                                 "00000000: ee0b0018 1f7f7e20 217a7978 00000000   ....  ~.. xyz! ....\n" +
                                 "00000010: 74737271 78777675 " + std::string(18, ' ') + "  qrst uvwx\n";
    int status = 1;
    EXPECT_EQ(fileText(
                  [&](FILE* f) {
                      return manager_->joxProcessIteratebuffer(region.data(), region.data(),
                                                               static_cast<U32>(region.size()), 0xE3, 8, f);
                  },
                  &status),
              expected);
    EXPECT_EQ(status, 0);
    // Ids and lengths that print nothing.
    for (const auto& p : {page(0x01, 0x0000, {1, 2, 3, 4}), std::vector<U8>{1, 0, 0, 0, 0, 0, 0x05, 0xFF}}) {
        // The first page has id 0 and the second a length of 0. The print method gets no buffer
        // size, so the page's own length is all it has to go by.
        EXPECT_EQ(fileText(
                      [&](FILE* f) {
                          manager_->joxPrintPageData(0xE3, p.data(), f);
                          // The print call yields no status of its own, so the lambda supplies one
                          // for fileText().
                          return 0;
                      },
                      &status),
                  "");
    }
    EXPECT_STREQ(getConstSting(sExpanderConfigPages, 0x1001, nullptr), "SAS I/O Unit Page 1 Configuration Page");
    EXPECT_STREQ(getConstSting(sExpanderConfigPages, 0xE006, nullptr), "Health Configuration Page");
    // An id that is not in the table gives back the third argument, be it null or a text, so a
    // caller passing null has to check the result.
    EXPECT_EQ(getConstSting(sExpanderConfigPages, 0x1234, nullptr), nullptr);
    EXPECT_STREQ(getConstSting(sExpanderConfigPages, 0x1234, "unknown"), "unknown");
}

TEST_F(ExpanderPagesTest, TheImageChainIsFollowedOnlyInsideTheImage)
{
    start(sampleHost("expanders.json"));
    // Image header, then chained headers at 84 and 168: (0xEA, type 2), (0x7F, type 1).
    std::vector<U8> image(84 * 3, 0);
    // Captures image by reference, so it writes into whatever the vector holds at the time. memcpy
    // stores the value in the machine's own byte order.
    auto word = [&](size_t at, U32 v) { memcpy(&image[at], &v, 4); };
    word(76, 84);
    // In a chained header byte 3 is the header type, byte 5 the image type and the word at 76 the
    // distance to the next header, counted from this header's own start: 84 + 84 = 168. 0xFFFFFFFF
    // ends the chain.
    image[84 + 3] = 0xEA, image[84 + 5] = 2, word(84 + 76, 84);
    image[168 + 3] = 0x7F, image[168 + 5] = 1, word(168 + 76, 0xFFFFFFFF);
    struct Case {
        const char* what;
        // Spoils one place in a fresh image just before the call. A next offset of 100 leads to 84
        // + 100 = 184, inside the 252 bytes, but a header of 84 bytes there would end at 268. With
        // 0x1000 even the start lies outside.
        std::function<void()> change;
        U8 type;
        int result;
        U32 offset;
    } cases[] = {
        {"the second chained image", [] {}, 1, 0, 168},
        {"the first", [] {}, 2, 0, 84},
        {"a type not in the chain", [] {}, 3, -1, 0},
        {"a header type that is no chained header", [&] { image[168 + 3] = 0x10; }, 1, -1, 0},
        {"a next offset past the image", [&] { word(84 + 76, 0x1000); }, 1, -1, 0},
        {"a header reaching past the image", [&] { word(84 + 76, 100); }, 1, -1, 0},
        {"no chain", [&] { word(76, 0xFFFFFFFF); }, 1, -1, 0},
    };
    const std::vector<U8> original = image;
    for (const Case& c : cases) {
        // Undoes the change of the case before, so that the cases do not depend on their order.
        image = original;
        c.change();
        // 7 is no expected result. The failing cases expect 0, so the method has to clear the
        // offset itself.
        U32 offset = 7;
        EXPECT_EQ(manager_->tivreliFwImgGetConcatenatedImageByImageType(
                      kSas3Ses, image.data(), static_cast<U32>(image.size()), c.type, &offset),
                  c.result)
            << c.what;
        EXPECT_EQ(offset, c.offset) << c.what;
    }
    // With no image and no place for the offset, the call must fail without touching either
    // pointer.
    EXPECT_EQ(manager_->tivreliFwImgGetConcatenatedImageByImageType(kSas3Ses, nullptr, 0, 1, nullptr), -1);
}

TEST(TraceStatementTest, OwnFormatterTakesOnlyWordConversions)
{
    // Arguments are 32-bit words, so a conversion is accepted only if one word can serve it. %s
    // and %n would use the word as an address, %ld and %f would want another size or type, and *
    // would take a word as width. Too few words or a width or precision of 2000 are refused too,
    // while spare words are ignored. %c uses the low byte: 0x141 gives 0x41, an A.
    struct Case {
        const char* statement;
        std::vector<U32> args;
        const char* text;  // null: refused, the entry prints raw
    } cases[] = {
        {"phy %d up\n", {5}, "phy 5 up\n"},
        {"[%5d|%-5d|%05d|%+d]", {1, 2, 3, 4}, "[    1|2    |00003|+4]"},
        {"%x %X %o %u", {255, 255, 8, 0xFFFFFFFF}, "ff FF 10 4294967295"},
        {"%i %d", {0xFFFFFFFF, 0x80000000}, "-1 -2147483648"},
        {"%c%c", {0x141, 'b'}, "Ab"},
        {"%p|%10p", {0x1234, 0xAB}, "0x1234|      0xab"},
        {"%.3x %#x %#o", {5, 0x1F, 8}, "005 0x1f 010"},
        {"100%% done", {}, "100% done"},
        {"fewer words than asked is fine: %d", {1, 2, 3}, "fewer words than asked is fine: 1"},
        {"%n", {1}, nullptr},
        {"%s", {1}, nullptr},
        {"%-8s", {1}, nullptr},
        {"%*d", {1, 2}, nullptr},
        {"%1$d", {1}, nullptr},
        {"%ld", {1}, nullptr},
        {"%hhx", {1}, nullptr},
        {"%f", {1}, nullptr},
        {"%d %d", {1}, nullptr},
        {"%d", {}, nullptr},
        {"%2000d", {1}, nullptr},
        {"%.2000d", {1}, nullptr},
        {"cut %", {1}, nullptr},
    };
    for (const Case& c : cases) {
        // A refused statement has to leave the output as it was, so that no half-formatted text
        // gets out.
        std::string out = "untouched";
        const bool ok = formatTraceStatement(c.statement, c.args.data(), static_cast<U32>(c.args.size()), &out);
        EXPECT_EQ(ok, c.text != nullptr) << c.statement;
        EXPECT_EQ(out, c.text ? c.text : "untouched") << c.statement;
    }
}

// A trace buffer: header, the records, the entry words.
std::vector<U8> traceBuffer(const std::vector<std::vector<U8>>& records, const std::vector<U32>& words, U32 version = 1)
{
    // The texts are gathered first because the header in front of them carries their total length.
    std::vector<U8> texts;
    for (const auto& r : records) {
        texts.insert(texts.end(), r.begin(), r.end());
    }
    std::vector<U8> b;
    le32(b, version);
    le32(b, 0);
    le32(b, 1);
    // This fourth word closes the 16-byte header. The entry words start right behind that many
    // bytes of text, so a wrong length would shift every entry.
    le32(b, static_cast<U32>(texts.size()));
    b.insert(b.end(), texts.begin(), texts.end());
    for (U32 w : words) {
        le32(b, w);
    }
    return b;
}

std::vector<U8> record(U8 subsystem, const std::vector<std::string>& texts)
{
    // The two leading bytes belong to the body and count in its length.
    std::vector<U8> body = {0, 0};
    for (const std::string& t : texts) {
        body.insert(body.end(), t.begin(), t.end());
        body.push_back(0);
    }
    // Pads to whole words so that the next record, or the first entry word, starts on a multiple
    // of 4. "r0 %u\n" takes 2 + 6 + 1 = 9 bytes and is padded to 12.
    while (body.size() % 4 != 0) {
        body.push_back(0);
    }
    std::vector<U8> r = {subsystem, 0};
    // The count is the number of texts, not bytes; a statement whose number reaches it finds no
    // text.
    le16(r, static_cast<U16>(texts.size()));
    le32(r, static_cast<U32>(body.size()));
    le32(r, 0);
    le32(r, 0);
    r.insert(r.end(), body.begin(), body.end());
    return r;
}

// Packs the argument count into the top byte, the subsystem below it and the text number plus one
// into the low half. Text 4 of subsystem 1 with two arguments is 0x02010005. Storing number + 1
// leaves 0 free to mean no text.
U32 statement(U8 subsystem, U16 number, U8 count)
{
    return static_cast<U32>(count) << 24 | static_cast<U32>(subsystem) << 16 | static_cast<U32>(number + 1);
}

std::string decoded(const std::vector<U8>& b, int* status)
{
    return fileText([&](FILE* f) { return decodeTraceBuffer(b.data(), static_cast<U32>(b.size()), f); }, status);
}

TEST(TraceDecoderTest, EntriesAtTheirEdges)
{
    // Numbers run from 0, so the time stamp is text 2 and the %s text is 5. The formatter by
    // itself refuses %s, yet the decoder prints that word as 0xab, so it has to deal with %s
    // before formatting.
    const auto one =
        record(1, {"zero\n", "one %u\n", "TSTAMP", "three %u %u %u\n", "four %x %x\n", "str %s alt %#x\n"});
    // This comes to 90061001 ms. As the second word it prints as 00:01:01:01.001: the 25 hours
    // wrap to 1 and the day is dropped, since days are taken from the first word alone.
    const U32 tstamp = ((25u * 60 + 1) * 60 + 1) * 1000 + 1;  // 25 h 1 min 1 s 1 ms
    struct Case {
        const char* what;
        // In 0x05010001 the count is 5, and only that word is skipped, not five more after it. A
        // statement asking for two arguments with one word left prints nothing, not even the word
        // that is there.
        std::vector<U32> words;
        const char* text;  // after the size line
    } cases[] = {
        {"no arguments", {statement(1, 0, 0)}, "zero\n"},
        {"two words, text number 4 of subsystem 1", {0x02010005, 7, 8}, "four 7 8\n"},
        {"a time stamp never takes days from its second word", {statement(1, 2, 2), 0, tstamp}, "<00:01:01:01.001> "},
        {"days from the first", {statement(1, 2, 2), 2 * 86400000u, 0}, "<02:00:00:00.000> "},
        {"a count above 4 is skipped, the next word read as a statement",
         {0x05010001, statement(1, 1, 1), 9},
         "one 9\n"},
        {"number field 0 finds nothing", {0x01010000, 7}, "0x7"},
        {"an unknown subsystem prints raw", {statement(9, 0, 3), 1, 2, 3}, "0x1 0x2 0x3"},
        {"two raw words", {statement(9, 0, 2), 10, 11}, "0xA 0xB"},
        {"no statement and no argument: nothing", {statement(9, 0, 0)}, ""},
        {"a string and an alternate form", {statement(1, 5, 2), 0xAB, 0x1F}, "str 0xab alt  1f\n"},
        {"an index past the record's count", {statement(1, 7, 1), 1}, "0x1"},
        {"arguments past the buffer are not taken", {statement(1, 1, 2), 5}, ""},
    };
    for (const Case& c : cases) {
        int status = 1;
        const std::vector<U8> b = traceBuffer({one}, c.words);
        // The size line gives the whole buffer, with header and texts, not just the entries.
        EXPECT_EQ(decoded(b, &status), "\nTotal trace Buffer Size = " + std::to_string(b.size()) + "\n" + c.text)
            << c.what;
        EXPECT_EQ(status, 0) << c.what;
    }
}

TEST(TraceDecoderTest, HeadersRecordsAndStatementsAtTheirBounds)
{
    int status = 0;
    EXPECT_EQ(decoded(traceBuffer({}, {}, 2), &status),
              "\nInvalid Trace header version. Only version '1' is supported.\n\nFound version is: '2'\n");
    EXPECT_EQ(status, -1);
    std::vector<U8> b = traceBuffer({record(1, {"x"})}, {});
    // Byte 12 is the low byte of the text length, which becomes 240 in a buffer of 36 bytes.
    b[12] = 0xF0;  // more text than buffer
    EXPECT_EQ(decoded(b, &status), "\nInvalid Trace header data. String length is greater than the data size.\n");
    EXPECT_EQ(status, -1);
    // One byte short of the header. Byte 12 still holds the oversized length, so the expected
    // message also shows that the buffer's size is checked before the header's fields are used.
    b.resize(15);
    EXPECT_EQ(decoded(b, &status), "\nInvalid Trace header data. The buffer of 15 bytes holds no trace header.\n");
    EXPECT_EQ(status, -1);

    // Thirty-two records are kept, the 33rd and all after it are not.
    std::vector<std::vector<U8>> records;
    // The record for subsystem s is number s in the buffer, so 31 is the last one kept.
    for (U8 s = 0; s < 34; ++s) {
        records.push_back(record(s, {"r" + std::to_string(s) + " %u\n"}));
    }
    // The statements for 32 and 33 find no record and print raw. Raw words end without a line
    // break, hence 0x20x3 is 0x2 followed by 0x3.
    b = traceBuffer(records, {statement(31, 0, 1), 1, statement(32, 0, 1), 2, statement(33, 0, 1), 3});
    EXPECT_EQ(decoded(b, &status), "\nTotal trace Buffer Size = " + std::to_string(b.size()) + "\nr31 1\n0x20x3");

    // A statement is cut at 1023 characters.
    b = traceBuffer({record(1, {std::string(1500, 'a') + "%d"})}, {statement(1, 0, 1), 4});
    // The full text would be 1501 characters with the 4 at its end, so the number is lost along
    // with the last 477 letters.
    EXPECT_EQ(decoded(b, &status),
              "\nTotal trace Buffer Size = " + std::to_string(b.size()) + "\n" + std::string(1023, 'a'));
}

TEST_F(ExpanderPagesTest, TraceRegionFailuresAndItsPieces)
{
    struct Case {
        const char* what;
        const char* members;
        // A decoding failure leaves two messages, the decoder's own and then the report's closing
        // line. A failure to read the region writes only one.
        const char* text;
    } cases[] = {
        {"no trace region", R"("regions": [{"id": "0xEA", "size": 4}])", "\nFailed to read region size.\n"},
        {"a failing piece", R"("regions": [{"id": "0xE7", "size": 64, "bytes": ["w:1 0 0 0"], "failAt": 4}])",
         "\nTrace buffer is empty or not valid trace entries are available.\n"},
        {"version 2", R"("regions": [{"id": "0xE7", "size": 16, "bytes": ["w:2 0 0 0"]}])",
         "\nInvalid Trace header version. Only version '1' is supported.\n\nFound version is: '2'\n"
         "\nError decoding Trace buffer.\n"},
        {"under 16 bytes", R"("regions": [{"id": "0xE7", "size": 12, "bytes": ["w:1 0 0"]}])",
         "\nInvalid Trace header data. The buffer of 12 bytes holds no trace header.\n"
         "\nError decoding Trace buffer.\n"},
    };
    for (const Case& c : cases) {
        start(expandersWith(kUnknown, c.members));
        // Starts at 0 because these cases expect -1.
        int status = 0;
        EXPECT_EQ(report([&](FILE* f) { return manager_->processFwTrace(kUnknownSes, f, 0); }, &status), c.text)
            << c.what;
        EXPECT_EQ(status, -1) << c.what;
    }
    // The region moves in pieces of 512 KiB.
    start(expandersWith(kUnknown, R"("regions": [{"id": "0xE7", "size": "0x90000", "bytes": ["w:1 0 0 0"]}])"));
    int status = 1;
    report([&](FILE* f) { return manager_->processFwTrace(kUnknownSes, f, 0); }, &status);
    EXPECT_EQ(status, 0);
    // Mode 3 reads the 4-byte descriptor that tells the region's size; mode 2 reads data. Bytes 3
    // to 5 are the offset and bytes 6 to 8 the length, high byte first. 0x90000 splits into
    // 0x80000 at offset 0 and the remaining 0x10000 at offset 0x80000.
    EXPECT_EQ(deviceCdbs(), (std::vector<SimBytes>{{0x3C, 3, 0xE7, 0, 0, 0, 0, 0, 4, 0},
                                                   {0x3C, 2, 0xE7, 0, 0, 0, 0x08, 0, 0, 0},
                                                   {0x3C, 2, 0xE7, 0x08, 0, 0, 0x01, 0, 0, 0}}));
}

}  // namespace

// Status catalogue and wording, printf catalogue.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "base/FileIO.h"
#include "output/CtPrint.h"
#include "output/messages/CliStatus.h"
#include "output/messages/CtMessage.h"
#include "output/messages/Resource.h"

namespace {

// Resource is a shared instance that keeps the chosen wording between calls. It is reset on both
// sides of each test so that no wording carries over, which the check of the words at construction
// depends on.
class CliMessageTest : public ::testing::Test {
 protected:
    void SetUp() override { Resource::resetForTest(); }
    void TearDown() override { Resource::resetForTest(); }

    // Selects the wording first, because the words are filled in when the message is fetched. The
    // result is copied into a string, since the returned pointer leads to a buffer that the next
    // fetch overwrites. A null given text means the code's own text is used.
    static std::string text(int wording, int code, const char* given = nullptr)
    {
        Resource* r = Resource::getInstance();
        r->setOemString(wording);
        return r->getCliMessage(code, given);
    }
};

struct WordingCase {
    int code;
    int wording;  // 1 default, 2 NonRAID, 3 volume
    const char* expected;
};

// Rows come in groups for the same code, so that a text with replaced words can be compared across
// wordings. For 20774, "Controller OCE PD Expansion" turns into "Adapter Transformation Drive
// Transformation", four words replaced in one text. A text without such words, as for 2306, stays
// the same.
const WordingCase wordingCases[] = {
    {2305, 1, "OK"},
    {2306, 1, "Un-supported command."},
    {2306, 3, "Un-supported command."},
    {8231, 1, "Invalid PDs specified."},
    {8231, 2, "Invalid PDs specified."},
    {8231, 3, "Invalid Drives specified."},
    {8219, 1, "One or more PDs are not Data Protection capable"},
    {8219, 3, "One or more Drives are not Data Integrity capable"},
    {20550, 1, "Fail On Smart Error-JBOD PDs"},
    {20550, 2, "Fail On Smart Error-NonRAID PDs"},
    {20550, 3, "Fail On Smart Error-JBOD Drives"},
    {2312, 3,
     "The Adapter is running in safe mode;only limited operations are supported.To exit safe "
     "mode,Correct the problem and reboot your computer."},
    {20544, 1, "Please reboot the system for the changes to take effect. "},
    {20545, 3, "Please reset the Adapter for the changes to take effect."},
    {20774, 1, "Failed to retrieve Controller OCE PD Expansion support."},
    {20774, 3, "Failed to retrieve Adapter Transformation Drive Transformation support."},
    {8244, 1, "DiscardCache not supported on Virtual Drive."},
    {8244, 3, "DiscardCache not supported on Volume."},
    {8237, 3, "Invalid Volume number"},
    {12294, 3, "Drives are unlocked. Could not find any foreign Configuration."},
    {20655, 1, "Expansion of Drive Group successful"},
    {20655, 3, "Transformation of Array successful"},
    // Any number other than 2 and 3 is the default wording.
    {8231, 0, "Invalid PDs specified."},
    {8231, 7, "Invalid PDs specified."},
};

TEST_F(CliMessageTest, TextsInEachWording)
{
    for (const WordingCase& c : wordingCases) {
        EXPECT_EQ(text(c.wording, c.code), c.expected) << "code " << c.code << " wording " << c.wording;
        // The number is stored as given, even when it falls back to the default words: after
        // wording 7 this reads 7, not 1.
        EXPECT_EQ(Resource::getInstance()->oemCheck, c.wording);
    }
}

// The lookup replaces words but leaves % conversions alone, so its result is still a format
// string. The caller has to supply an argument of the matching type.
TEST_F(CliMessageTest, PrintfConversionsSurviveForTheCallerToFill)
{
    struct Case {
        int code;
        int wording;
        long value;
        const char* expected;
    } cases[] = {
        {12325, 1, 1024, "Controller maximum SCSI IO data transfer size limit exceeded 1024 KiB"},
        {12326, 3, 8, "Adapter supports maximum 8 Drives for parallel FW download"},
        {20582, 1, 4, "Valid range for Spinup PD Count is from 0 to 4."},
        {20589, 3, 16, "Valid range for Concurrent Drive is from 1 to 16."},
    };
    for (const Case& c : cases) {
        std::string format = text(c.wording, c.code);
        char out[400];
        // The argument type must match the conversion in the text. Passing a long for %d, or an
        // int for %ld, is undefined, so the format decides which call is made.
        if (format.find("%ld") != std::string::npos) {
            std::snprintf(out, sizeof(out), format.c_str(), c.value);
        } else {
            std::snprintf(out, sizeof(out), format.c_str(), static_cast<int>(c.value));
        }
        EXPECT_STREQ(out, c.expected) << c.code;
    }
}

TEST_F(CliMessageTest, UnknownCodesGiveTheEmptyText)
{
    // The codes cover several ways to miss: 3000 lies between two blocks of the catalogue, 12310
    // lies inside the block 12288 to 12327 but has no row, and 20957 lies past the last block.
    for (int code : {3000, int(CLI_STAT_START), int(CLI_STAT_END), 0, -1, 20957, 12310}) {
        EXPECT_EQ(text(1, 2305), "OK");  // the buffer held a text before
        EXPECT_EQ(text(1, code), "") << code;
    }
}

// Placeholders are replaced wherever they occur, also repeated or side by side, and the words
// around them are not adjusted, hence "A Adapter". An unclosed bracket stays as it is. An empty
// given text is not the same as a null one: it yields an empty message, not the "OK" of code 2305.
TEST_F(CliMessageTest, GivenTexts)
{
    struct Case {
        int wording;
        const char* given;
        const char* expected;
    } cases[] = {
        {1, "A [STR_CTRL_OBJ] reset is required", "A Controller reset is required"},
        {3, "A [STR_CTRL_OBJ] reset is required", "A Adapter reset is required"},
        {3, "[STR_PD_OBJ] and [STR_PD_OBJ] again", "Drive and Drive again"},
        {1, "[STR_VD_OBJ][STR_VD_OBJ][STR_VD_OBJ]", "VDVDVD"},
        // Not a placeholder: code reads that word directly.
        {3, "All [STR_PD_DET_OBJ] here", "All [STR_PD_DET_OBJ] here"},
        {2, "[STR_JBOD_OBJ] [STR_OBJ_HOTSPARE] [STR_DRIVEGROUP_OBJ]", "NonRAID HotSpare DriveGroup"},
        {3, "[STR_OBJ_BBU]/[STR_OBJ_HSP]/[STR_DGS_OBJ]/[STR_VDS_DET_OBJ]/[STR_OBJ_SPARE]",
         "Energy Pack/Spare/Arrays/Volumes/Spare"},
        {1, "", ""},
        {1, "[STR_CTRL_OBJ", "[STR_CTRL_OBJ"},
    };
    for (const Case& c : cases) {
        // A given text wins over the code's own text.
        EXPECT_EQ(text(c.wording, 2305, c.given), c.expected) << c.given;
    }
}

TEST_F(CliMessageTest, BufferHoldsAtMost349Characters)
{
    // Two limits act one after the other. The given text is first cut to 349 characters, then its
    // placeholders are replaced and the result is cut again. With 336 letters the 12-character
    // placeholder still fits, 348 in all, but its 15-character word would make 351, so the last
    // two letters are lost.
    struct Case {
        const char* what;
        std::string given;
        // With 340 letters the first cut leaves only 9 characters of the placeholder, which no
        // longer matches. In the last case 14 + 335 = 349 fits, but only 299 characters after the
        // placeholder survive the replacement, giving 10 + 299 = 309.
        std::string expected;
    } cases[] = {
        {"long given text is cut", std::string(400, 'x'), std::string(349, 'x')},
        {"text of exactly 349 kept", std::string(349, 'x'), std::string(349, 'x')},
        {"a word that grows the text is cut at the end", std::string(336, 'a') + "[STR_OBJ_PI]",
         std::string(336, 'a') + "Data Protecti"},
        {"a placeholder cut by the copy is left alone", std::string(340, 'a') + "[STR_OBJ_PI]",
         std::string(340, 'a') + "[STR_OBJ_"},
        {"the text after a placeholder carries at most 299 characters", "[STR_CTRL_OBJ]" + std::string(335, 'y'),
         "Controller" + std::string(299, 'y')},
    };
    for (const Case& c : cases) {
        // Code 0 has no text of its own, so what comes back can only stem from the given text.
        std::string got = text(1, 0, c.given.c_str());
        EXPECT_EQ(got, c.expected) << c.what;
        // One byte of the buffer is kept for the terminating null.
        EXPECT_LE(got.size(), Resource::MSGBUF_SIZE - 1) << c.what;
    }
}

// Each call returns the same buffer, so a pointer kept from an earlier call shows the later text.
// A caller that needs two messages at once must copy the first.
TEST_F(CliMessageTest, ResultIsTheSharedBuffer)
{
    Resource* r = Resource::getInstance();
    char* first = r->getCliMessage(2305);
    EXPECT_EQ(first, r->msgbuf);
    r->getCliMessage(2306);
    EXPECT_STREQ(first, "Un-supported command.");
}

struct WordRow {
    // A pointer to a data member lets one loop read each word of the Resource through r->*member.
    const char* Resource::*member;
    const char* name;
    const char* words[3];  // default, wording 2, wording 3
};

const WordRow wordRows[] = {
    {&Resource::STR_VD_OBJ, "STR_VD_OBJ", {"VD", "VD", "Volume"}},
    {&Resource::STR_VD_DET_OBJ, "STR_VD_DET_OBJ", {"Virtual Drive", "Virtual Drive", "Volume"}},
    {&Resource::STR_VDS_DET_OBJ, "STR_VDS_DET_OBJ", {"Virtual Drives", "Virtual Drives", "Volumes"}},
    {&Resource::STR_RECON_OBJ, "STR_RECON_OBJ", {"Expansion", "Expansion", "Transformation"}},
    {&Resource::STR_DG_OBJ, "STR_DG_OBJ", {"Drive Group", "Drive Group", "Array"}},
    {&Resource::STR_DGS_OBJ, "STR_DGS_OBJ", {"drive groups", "drive groups", "Arrays"}},
    {&Resource::STR_DRIVEGROUP_OBJ, "STR_DRIVEGROUP_OBJ", {"DriveGroup", "DriveGroup", "Array"}},
    {&Resource::STR_CTRL_OBJ, "STR_CTRL_OBJ", {"Controller", "Controller", "Adapter"}},
    {&Resource::STR_EPD_OBJ, "STR_EPD_OBJ", {"EPD", "EPD", "EPD"}},
    {&Resource::STR_JBOD_OBJ, "STR_JBOD_OBJ", {"JBOD", "NonRAID", "JBOD"}},
    {&Resource::STR_PD_OBJ, "STR_PD_OBJ", {"PD", "PD", "Drive"}},
    {&Resource::STR_PD_DET_OBJ, "STR_PD_DET_OBJ", {"Physical Drives", "Physical Drives", "Drives"}},
    {&Resource::STR_OBJ_SPARE, "STR_OBJ_SPARE", {"Hot Spare", "Hot Spare", "Spare"}},
    {&Resource::STR_OBJ_HOTSPARE, "STR_OBJ_HOTSPARE", {"HotSpare", "HotSpare", "Spare"}},
    {&Resource::STR_OBJ_PI, "STR_OBJ_PI", {"Data Protection", "Data Protection", "Data Integrity"}},
    {&Resource::STR_OBJ_BBU, "STR_OBJ_BBU", {"BBU", "BBU", "Energy Pack"}},
    {&Resource::STR_OBJ_MIGRATE, "STR_OBJ_MIGRATE", {"OCE", "OCE", "Transformation"}},
    {&Resource::STR_OBJ_HSP, "STR_OBJ_HSP", {"HSP", "HSP", "Spare"}},
    {&Resource::STR_OBJ_GHS, "STR_OBJ_GHS", {"GHS", "GHS", "Global Spare"}},
};

// The words are checked before any wording is set, then after each switch. Because the same
// instance is used throughout, a word that a switch failed to rewrite would show up as left over
// from the wording before.
TEST_F(CliMessageTest, WordsOfEachWording)
{
    Resource* r = Resource::getInstance();
    for (const WordRow& w : wordRows) {
        EXPECT_STREQ(r->*w.member, w.words[0]) << "at construction: " << w.name;
    }
    // Going 3, 2, 1 makes the words change away from wording 3 and back to the defaults:
    // STR_PD_OBJ goes from "Drive" to "PD", and STR_JBOD_OBJ from "JBOD" to "NonRAID" and back.
    const int wordings[] = {3, 2, 1};
    // Maps each wording to its index in words, which is the wording minus one.
    const int column[] = {2, 1, 0};
    for (int i = 0; i < 3; ++i) {
        r->setOemString(wordings[i]);
        for (const WordRow& w : wordRows) {
            EXPECT_STREQ(r->*w.member, w.words[column[i]]) << w.name << " wording " << wordings[i];
        }
    }
}

TEST(CliCatalogue, RowsAreWellFormed)
{
    std::set<int> codes;
    std::set<std::string> placeholders;
    for (const Resource::Keyword& k : Resource::CliKeywordReplaceList) {
        placeholders.insert(k.placeholder);
    }
    // Both ends of each range are inclusive. A new row outside these blocks fails the test until
    // its range is added here.
    const std::pair<int, int> blocks[] = {{2305, 2319},   {4096, 4184},   {8192, 8255},
                                          {12288, 12327}, {16384, 16423}, {20480, 20955}};
    for (const CliQkiMsg& row : CliStringMsg) {
        // The insert reports false for a code already present. Since the lookup takes the first
        // match, a second row with that code could not be reached.
        EXPECT_TRUE(codes.insert(row.cliStat).second) << "code twice: " << row.cliStat;
        bool inBlock = false;
        for (const auto& b : blocks) {
            inBlock = inBlock || (row.cliStat >= b.first && row.cliStat <= b.second);
        }
        EXPECT_TRUE(inBlock) << row.cliStat;
        std::string t = row.message;
        EXPECT_LE(t.size(), 191u) << row.cliStat;
        // Every bracketed word is one the lookup replaces.
        for (std::size_t at = t.find("[STR_"); at != std::string::npos; at = t.find("[STR_", at + 1)) {
            std::size_t end = t.find(']', at);
            // The substring below needs a closing bracket, so a missing one ends the test here.
            ASSERT_NE(end, std::string::npos) << row.cliStat;
            EXPECT_EQ(placeholders.count(t.substr(at, end - at + 1)), 1u) << row.cliStat << ": " << t;
        }
    }
    // The set holds each code once, so equal sizes confirm both that codes are unique and that the
    // count constant fits the table. The set is sorted, which makes its first and last elements
    // the lowest and highest codes.
    EXPECT_EQ(codes.size(), CLI_STRING_MSG_COUNT);
    EXPECT_EQ(*codes.begin(), CLI_STAT_OK);
    EXPECT_EQ(*codes.rbegin(), CLI_DEBUG_TOKEN_NO_CLAIMS);
}

TEST(CliCatalogue, FirstMatchingRowWins)
{
    static const CliQkiMsg rows[] = {{10, "first"}, {11, "other"}, {10, "second"}};
    EXPECT_STREQ(findCliText(rows, 3, 10), "first");
    EXPECT_STREQ(findCliText(rows, 3, 11), "other");
    EXPECT_EQ(findCliText(rows, 3, 12), nullptr);
    // The search is bounded by the count it is given.
    EXPECT_EQ(findCliText(rows, 1, 11), nullptr);
}

TEST(PrintfCatalogue, FirstMatchingRowWins)
{
    // The highest 32-bit id is an ordinary id here, not an end marker: it is found with a count of
    // 4 and missed with a count of 3.
    static const _Message rows[] = {{7, "first"}, {8, "other"}, {7, "second"}, {0xFFFFFFFFu, "last"}};
    EXPECT_STREQ(findMessageFormat(rows, 4, 7), "first");
    EXPECT_STREQ(findMessageFormat(rows, 4, 0xFFFFFFFFu), "last");
    EXPECT_EQ(findMessageFormat(rows, 3, 0xFFFFFFFFu), nullptr);
    EXPECT_EQ(findMessageFormat(rows, 4, 9), nullptr);
}

// Some ids occur more than once in the catalogue. That does no harm as long as the repeated rows
// carry the same text, so each one is compared with the first, which is also the one the lookup
// must return.
TEST(PrintfCatalogue, RepeatedIdsAndTheLastRow)
{
    struct Repeat {
        U32 id;
        int times;
    } repeats[] = {{201473u, 3}, {217173u, 2}, {221460u, 2}, {MSGID_CP_EVT_COUNT, 1}};
    for (const Repeat& r : repeats) {
        int n = 0;
        const char* firstText = nullptr;
        for (const _Message& m : gMessages) {
            if (m.messageID == r.id) {
                firstText = firstText ? firstText : m.mesgStr;
                EXPECT_STREQ(m.mesgStr, firstText) << r.id;
                ++n;
            }
        }
        EXPECT_EQ(n, r.times) << r.id;
        CtMessage message(r.id);
        EXPECT_EQ(*message.getMessageString(), firstText);
    }
    // The last row must stay last: its position is tied to the count constant, so a row appended
    // after it fails here.
    EXPECT_EQ(gMessages[G_MESSAGES_COUNT - 1].messageID, static_cast<U32>(MSGID_LAST));
    CtMessage last(MSGID_LAST);
    EXPECT_EQ(*last.getMessageString(), "Last Message String.");
    EXPECT_EQ(last.getMessageId(), 0xFFFFFFFFu);
}

// An id without a row gives an empty string rather than a null pointer, so the result can be
// dereferenced for any of these ids.
TEST(PrintfCatalogue, LookupByMessageObject)
{
    struct Case {
        U32 id;
        const char* expected;
    } cases[] = {
        {MSGID_COMMON_ANYSTR, "%s"},
        {MSGID_COMMON_NEWLINE, "\n"},
        {MSGID_CP_EVT_DT_EVDATA_PD_SPARE, "Spare Type: %s \nEnclosure Affinity: %s\nArrays Dedicated to:%s"},
        {MSGID_CP_SNAPSHOT_SOURCE_TARGET_ID, "      Source Target ID: %d\n"},
        {MSGID_CP_EVT_DT_EVDATA_RATE, "Previous Rate: %d\n Current Rate: %d \n"},
        {MSGID_CP_CFG_FRN_EKM_SECURED, ""},  // named, but has no row
        {12345u, ""},
    };
    for (const Case& c : cases) {
        CtMessage message(c.id);
        EXPECT_EQ(*message.getMessageString(), c.expected) << c.id;
        // A second fetch replaces the owned string with the same text.
        EXPECT_EQ(*message.getMessageString(), c.expected) << c.id;
    }
}

// A conversion is '%', flags, width, precision, length and one conversion
// letter; "%%" prints a percent sign. Anything else is undefined in printf.
bool formatIsWellFormed(const char* f)
{
    for (const char* p = std::strchr(f, '%'); p; p = std::strchr(p, '%')) {
        ++p;
        // Both signs of "%%" are passed over together; otherwise the second would be taken for the
        // start of a new conversion.
        if (*p == '%') {
            ++p;
            continue;
        }
        // The skips follow the order of the parts in a conversion, and each may be empty. In
        // "%-10.3lu" they pass "-", "10", ".3" and "l" and stop at "u". A width given as * is not
        // skipped, so such a format is rejected.
        p += std::strspn(p, "-+ #0");
        p += std::strspn(p, "0123456789");
        if (*p == '.') {
            ++p;
            p += std::strspn(p, "0123456789");
        }
        p += std::strspn(p, "hlLqjzt");
        // The end of the text is tested first because strchr also finds the terminating null of
        // its list; without that test a lone % at the end would pass.
        if (*p == '\0' || !std::strchr("diouxXeEfgGcsp", *p)) {
            return false;
        }
    }
    return true;
}

TEST(PrintfCatalogue, EveryFormatIsWellFormed)
{
    for (const _Message& m : gMessages) {
        EXPECT_TRUE(formatIsWellFormed(m.mesgStr)) << m.messageID << ": " << m.mesgStr;
    }
    // Shows that the checker can fail: the first % is followed by ")", which is no conversion
    // letter.
    EXPECT_FALSE(formatIsWellFormed("Drive Life(%):%d\n"));
}

// A literal percent sign has to be stored as "%%", or printf would try to read the bracket as part
// of a conversion. The 42 must land in the second conversion, after the colon.
TEST(PrintfCatalogue, PercentSignsInParenthesesPrintLiterally)
{
    struct Case {
        U32 id;
        const char* expected;
    } cases[] = {
        {MSGID_CP_EVT_DT_EVDATA_PD_LIFE, "Drive Life(%):42\n"},
        {MSGID_CP_EVT_DT_EVDATA_PD_WARNING_LEVEL, "Drive Warning Level(%):42\n"},
        {MSGID_CP_EVT_DT_EVDATA_PD_CRITICAL_LEVEL, "Drive Critical Level(%):42\n"},
    };
    for (const Case& c : cases) {
        CtMessage message(c.id);
        char out[64];
        std::snprintf(out, sizeof(out), message.getMessageString()->c_str(), 42);
        EXPECT_STREQ(out, c.expected);
    }
}

// PRINT_MESSAGE through the paging printer, screen only, into a scratch stream.
class PrintMessageTest : public ::testing::Test {
 protected:
    void SetUp() override
    {
        OsCtPrint::resetForTest();
        screen_ = std::tmpfile();
        ASSERT_NE(screen_, nullptr);
        OsCtPrint::setScreenForTest(screen_);
        CtPrint::getInstance()->setDisplayValue(CtPrint::SCREEN_OUTPUT);
    }
    void TearDown() override
    {
        // The printer is reset before the file is closed, so that it is not left writing to a
        // closed stream.
        OsCtPrint::resetForTest();
        std::fclose(screen_);
    }
    // The flush is needed before switching from writing to reading on the same stream. The final
    // rewind moves the position back but does not empty the file, so a later, shorter print would
    // leave old characters behind it.
    std::string screen()
    {
        std::fflush(screen_);
        std::rewind(screen_);
        std::string out;
        // An int is needed to tell EOF from a byte of value 0xFF.
        int c;
        while ((c = std::fgetc(screen_)) != EOF) {
            out.push_back(static_cast<char>(c));
        }
        std::rewind(screen_);
        return out;
    }

    FILE* screen_ = nullptr;
};

// The five XML special characters become entities. Tab, newline and carriage return pass, as does
// 0x7f, while other control characters and bytes from 0x80 up each become one space. Replacement
// is by byte, so the two-byte UTF-8 letter after "caf" gives two spaces.
TEST_F(PrintMessageTest, EscapesWhatItPrints)
{
    struct Case {
        const char* argument;
        const char* expected;
    } cases[] = {
        {"a < b & c", "a &lt; b &amp; c"},
        {"\"q\" 'a' >", "&quot;q&quot; &apos;a&apos; &gt;"},
        {"tab\there\nline\r\v\f", "tab\there\nline\r  "},
        {"x\x01y\x1fz\x7f", "x y z\x7f"},
        {"caf\xc3\xa9", "caf  "},
        {"\xe9", " "},
    };
    for (const Case& c : cases) {
        PRINT_MESSAGE(MSGID_COMMON_ANYSTR, c.argument);
        EXPECT_EQ(screen(), c.expected) << c.argument;
        // Each case gets a new file, since reading the screen does not remove what was printed.
        std::fclose(screen_);
        screen_ = std::tmpfile();
        OsCtPrint::setScreenForTest(screen_);
    }
}

TEST_F(PrintMessageTest, FormatsWithTheArguments)
{
    PRINT_MESSAGE(MSGID_CP_EVT_DT_PARAM, 113, "Info", 2);
    PRINT_MESSAGE(MSGID_CP_EVT_DT_EVDATA_PD_LIFE, 97);
    // 0x1234567890 is 78187493520, which needs more than 32 bits, so a value cut to 32 bits would
    // show here.
    PRINT_MESSAGE(MSGID_CP_EVT_DT_EVDATA_LBA, 0x1234567890ULL);
    PRINT_MESSAGE(MSGID_COMMON_HEX16, 0xab);
    EXPECT_EQ(screen(), "Code: 113\nClass: Info\nLocale: 2\nDrive Life(%):97\nLBA: 78187493520\n00ab ");
}

// Covers ids without a row and one whose row has no text; the arguments passed with them are
// ignored.
TEST_F(PrintMessageTest, IdWithoutTextPrintsNothing)
{
    PRINT_MESSAGE(12345u, "ignored");
    PRINT_MESSAGE(MSGID_COMMON_INT16, 5);
    PRINT_MESSAGE(MSGID_CP_CFG_FRN_EKM_SECURED);
    EXPECT_EQ(screen(), "");
}

// The formatted text is cut to 2047 characters first and escaped afterwards, so the output may
// grow to 2047 * 5 = 10235 characters. Cutting after the escaping could split an entity.
TEST_F(PrintMessageTest, LongResultIsCutBeforeEscaping)
{
    std::string argument(3000, '&');
    PRINT_MESSAGE(MSGID_COMMON_ANYSTR, argument.c_str());
    std::string expected;
    for (int i = 0; i < 2047; ++i) {
        expected += "&amp;";
    }
    EXPECT_EQ(screen(), expected);
}

// FPRINT_MESSAGE into scratch files.
class FprintMessageTest : public ::testing::Test {
 protected:
    void SetUp() override
    {
        // mkdtemp writes the unique name over the X characters, so this must be a writable array,
        // and it is copied to dir_ only after the call.
        char dir[] = "/tmp/zyl_fprint_XXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        dir_ = dir;
        path_ = dir_ + "/events.txt";
    }
    void TearDown() override
    {
        // The file goes first because a directory can only be removed when it is empty.
        std::remove(path_.c_str());
        std::remove(dir_.c_str());
    }
    std::string contents()
    {
        std::ifstream in(path_, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

    std::string dir_;
    std::string path_;
};

// Unlike the screen path, file output keeps <, & and quotes as they are. The result is 0 for
// success, not a character count, and the contents are read after the close so that buffered text
// has reached the file.
TEST_F(FprintMessageTest, WritesUnescaped)
{
    FileIO* io = FileIO::getInstance();
    FileHandle* fp = io->fopen(path_.c_str(), "w");
    ASSERT_NE(fp, nullptr);
    EXPECT_EQ(FPRINT_MESSAGE(fp, MSGID_COMMON_ANYSTR, "a < b & \"c\""), 0);
    EXPECT_EQ(FPRINT_MESSAGE(fp, MSGID_CP_EVT_DT_EVDATA_PD_CRITICAL_LEVEL, 90), 0);
    EXPECT_EQ(FPRINT_MESSAGE(fp, MSGID_CP_EVT_COUNT, 0, 12UL), 0);
    io->fclose(fp);
    EXPECT_EQ(contents(), "a < b & \"c\"Drive Critical Level(%):90\nAdapter: 0 - Number of Events : 12\n\n");
}

// Having nothing to write counts as success, whether the row, its text or the formatted result is
// missing; -1 is expected only when the file refuses the write.
TEST_F(FprintMessageTest, OutcomeOfEachCase)
{
    struct Case {
        const char* what;
        const char* mode;
        U32 id;
        const char* argument;
        int result;
        std::string written;
    } cases[] = {
        {"id without a row", "w", 12345u, "x", 0, ""},
        {"row without a text", "w", MSGID_COMMON_INT16, "x", 0, ""},
        {"empty result is no failed write", "w", MSGID_COMMON_ANYSTR, "", 0, ""},
        {"write refused by the file", "r", MSGID_COMMON_ANYSTR, "text", -1, ""},
        {"long result cut to 1023", "w", MSGID_COMMON_ANYSTR, nullptr, 0, std::string(1023, 'z')},
    };
    std::string longText(1500, 'z');
    for (const Case& c : cases) {
        {
            // Creates the file empty for each case: mode "r" needs an existing file, and text from
            // the case before must not remain. The inner block closes this stream before the file
            // is opened again.
            std::ofstream create(path_, std::ios::trunc);
        }
        FileIO* io = FileIO::getInstance();
        FileHandle* fp = io->fopen(path_.c_str(), c.mode);
        ASSERT_NE(fp, nullptr) << c.what;
        // A null argument in the table stands for the 1500-character text, which is cut to 1023 on
        // its way to the file, a lower limit than the 2047 of the screen.
        EXPECT_EQ(FPRINT_MESSAGE(fp, c.id, c.argument ? c.argument : longText.c_str()), c.result) << c.what;
        io->fclose(fp);
        EXPECT_EQ(contents(), c.written) << c.what;
    }
}

}  // namespace

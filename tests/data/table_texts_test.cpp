// The text tables of drive and virtual-drive output: each table's words for its
// codes, the edges between codes with and without a text, and the legends whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "data/drive/PdTexts.h"
#include "data/volume/VdTexts.h"

namespace {

// Holds the pdtext and vdtext functions to literal words, with no controller or firmware behind
// them: codes go in as plain numbers and texts come out. Tables pair a code with its word and
// often go one step past the last known code, because the fallback differs by function: Unknown,
// None, a dash, an empty string or a null pointer. Drive states get chosen samples first and then
// a sweep over bases, flags and context. The tests share no state, so their order does not matter.
TEST(DriveStateTexts, BasesConditionsAndEditions)
{
    // The low byte of the word is the base state and the high byte a condition: 0x1001 is base 1
    // with 0x1000, giving UConf plus Shld. The condition wins over the unsupported mark, so that
    // word is UConfShld and not UConfUnsp. Bases 4 and 5 share a name, which quor switches from
    // JBOD to NonRAID. Two conditions at once, as in 0x1104, a condition on base 6, or an unknown
    // base gives Unknown.
    struct Case {
        U16 word;
        bool supported, globalSpare, spare, quor;
        const char* text;
        bool host;
    } cases[] = {
        {1, true, false, false, false, "UConf", false},
        {1, false, false, false, false, "UConfUnsp", false},
        {0x1001, false, false, false, false, "UConfShld", false},
        {2, true, false, false, false, "Conf", false},
        {3, true, true, true, false, "GHS", false},
        {3, true, false, true, false, "DHS", false},
        {3, true, false, false, false, "HSP", false},
        {4, true, false, false, false, "JBOD", true},
        {5, true, false, false, true, "NonRAID", true},
        {0x2004, true, false, false, true, "NonRAIDSntz", true},
        {0x0104, true, false, false, false, "JBODDepop", true},
        {0x8003, true, true, false, false, "GHSFormat", false},
        {0x4002, true, false, false, false, "ConfDgrd", false},
        {6, true, false, false, false, "Unusbl", false},
        {0x1100, true, false, false, false, "Unknown", false},
        {0x0106, true, false, false, false, "Unknown", false},
        {0x1104, true, false, false, false, "Unknown", false},
        {0, true, false, false, false, "Unknown", false},
        {7, true, false, false, false, "Unknown", false},
        {0x0200, true, false, false, false, "Unknown", false},
    };
    for (const Case& c : cases) {
        pdtext::StateContext ctx;
        ctx.supported = c.supported;
        ctx.globalSpare = c.globalSpare;
        ctx.spare = c.spare;
        ctx.quor = c.quor;
        // Starts as the opposite of the expected value, so a call that leaves the flag unwritten
        // fails. Unknown words have to write false too, even 0x1104 with its base of 4.
        bool host = !c.host;
        EXPECT_EQ(pdtext::driveState(c.word, ctx, &host), c.text) << std::hex << c.word;
        EXPECT_EQ(host, c.host) << std::hex << c.word;
    }
}

TEST(DriveStateTexts, EveryFlaggedWordHasItsText)
{
    // There are 45 texts: seven names that take a condition, each plain and with five suffixes,
    // make 42; UConfUnsp, Unusbl and Unknown have no suffixed forms.
    const std::set<std::string> all = {
        "UConf",      "UConfUnsp",     "Conf",        "GHS",        "DHS",       "HSP",       "JBOD",
        "NonRAID",    "Unusbl",        "UConfDepop",  "ConfDepop",  "GHSDepop",  "DHSDepop",  "HSPDepop",
        "JBODDepop",  "NonRAIDDepop",  "UConfShld",   "ConfShld",   "GHSShld",   "DHSShld",   "HSPShld",
        "JBODShld",   "NonRAIDShld",   "UConfSntz",   "ConfSntz",   "GHSSntz",   "DHSSntz",   "HSPSntz",
        "JBODSntz",   "NonRAIDSntz",   "UConfDgrd",   "ConfDgrd",   "GHSDgrd",   "DHSDgrd",   "HSPDgrd",
        "JBODDgrd",   "NonRAIDDgrd",   "UConfFormat", "ConfFormat", "GHSFormat", "DHSFormat", "HSPFormat",
        "JBODFormat", "NonRAIDFormat", "Unknown"};
    std::set<std::string> seen;
    // No flag, then each condition alone. Combinations of flags are left to the samples in the
    // test above.
    const U16 flags[] = {0, 0x0100, 0x1000, 0x2000, 0x4000, 0x8000};
    // Walks 2 x 3 x 2 x 8 x 6 = 576 combinations. The spare counter stands for three situations: 0
    // is no spare, 1 a spare that is not global, 2 a global one. Bases 0 and 7 lie just outside
    // the known range and supply Unknown.
    for (int edition = 0; edition < 2; ++edition)
        for (int spare = 0; spare < 3; ++spare)
            for (int supported = 0; supported < 2; ++supported)
                for (U16 base = 0; base <= 7; ++base)
                    for (U16 f : flags) {
                        pdtext::StateContext ctx;
                        ctx.quor = edition;
                        ctx.globalSpare = spare == 2;
                        ctx.spare = spare >= 1;
                        ctx.supported = supported;
                        // A null host pointer is allowed when the caller wants only the text.
                        std::string t = pdtext::driveState(static_cast<U16>(base | f), ctx, nullptr);
                        EXPECT_TRUE(all.count(t)) << t;
                        seen.insert(t);
                    }
    // Equality works both ways: no text outside the list appears, and each listed one is reached
    // by some combination. A new state or condition therefore needs its texts in the list and its
    // code in the loops.
    EXPECT_EQ(seen, all);
}

TEST(LunTexts, StatusAddressesAndSizes)
{
    const char* status[] = {"Unknown", "Unusable", "Missing", "Good",   "Bad", "Rebuild",
                            "Replace", "Offline",  "Failed",  "Online", "-"};
    for (U16 s = 0; s <= 10; ++s)
        EXPECT_EQ(pdtext::lunStatus(s), status[s]);
    // The whole 16-bit value is the code, unlike in driveState: 0x0103 has 3 in its low byte but
    // is not read as Good.
    EXPECT_EQ(pdtext::lunStatus(0x0103), "-");

    // The top two bits of the first byte choose the addressing method. With 01 the other six bits
    // are the high part of a 14-bit number: 0x41 0x05 gives 1 x 256 + 5 = 261. With 00 the second
    // byte is the number. Methods 10 and 11 are refused, and the output is then not looked at.
    struct Lun {
        U8 b0, b1;
        bool has;
        U64 lun;
    } luns[] = {{0x40, 0x05, true, 5},
                {0x41, 0x05, true, 261},
                {0x00, 0x07, true, 7},
                {0x80, 0, false, 0},
                {0xC1, 2, false, 0}};
    for (const Lun& l : luns) {
        U8 bytes[8] = {l.b0, l.b1};
        U64 out = 99;
        EXPECT_EQ(pdtext::decodeLun(bytes, &out), l.has) << int(l.b0);
        if (l.has) {
            EXPECT_EQ(out, l.lun);
        }
    }
    EXPECT_EQ(pdtext::lunNsid(true, 3, 2), "3/2");
    // LUN 0 is a valid number, so a separate flag has to say whether there is one; a namespace ID
    // of 0 itself means none and prints as a dash.
    EXPECT_EQ(pdtext::lunNsid(true, 0, 0), "0/-");
    EXPECT_EQ(pdtext::lunNsid(false, 0, 1), "-/1");
    EXPECT_EQ(pdtext::lunNsid(false, 0, 0), "-/-");
    EXPECT_EQ(pdtext::sizeKiB(1000000, 4096), 4000000u);
    EXPECT_EQ(pdtext::sizeKiB(1000000, 512), 500000u);
    // The product 1953525168 x 512 is about 10^12 and does not fit in 32 bits, so the
    // multiplication needs 64 bits before the division by 1024.
    EXPECT_EQ(pdtext::sizeKiB(1953525168, 512), 976762584u);
    EXPECT_EQ(pdtext::sizeKiB(0, 512), 0u);
    // A block size of 0 gives size 0 and not an error.
    EXPECT_EQ(pdtext::sizeKiB(10, 0), 0u);
}

TEST(DriveRowTexts, ColumnWords)
{
    const char* intf[] = {"Unknown", "SAS", "SATA", "NVMe", "Unknown"};
    const char* med[] = {"Unknown", "HDD", "SSD", "Tape", "Unknown"};
    const char* sed[] = {"None", "Enterprise", "Opal", "Ruby", "Unknown"};
    // Index 4 is the first code past each table. For interface and media, code 0 is Unknown as
    // well, while for the SED type 0 is a real answer, None.
    for (U8 i = 0; i < 5; ++i) {
        EXPECT_STREQ(pdtext::interfaceText(i), intf[i]);
        EXPECT_STREQ(pdtext::mediaText(i), med[i]);
        EXPECT_STREQ(pdtext::sedTypeText(i), sed[i]);
    }
    EXPECT_STREQ(pdtext::powerStateText(0), "U");
    EXPECT_STREQ(pdtext::powerStateText(1), "D");
    // The codes are not contiguous: 0xFF has its own letter, while 2, right after the known low
    // codes, falls to the dash.
    EXPECT_STREQ(pdtext::powerStateText(0xFF), "T");
    EXPECT_STREQ(pdtext::powerStateText(2), "-");
}

// Splits a legend into lines without their newlines; an empty text gives no lines and a blank line
// gives an empty string. The failure is an EXPECT because googletest's ASSERT macros return
// without a value and so cannot be used in a function that returns one.
std::vector<std::string> linesOf(const std::string& s)
{
    std::vector<std::string> out;
    size_t at = 0;
    while (at < s.size()) {
        size_t nl = s.find('\n', at);
        EXPECT_NE(nl, std::string::npos) << "every line ends in a newline";
        // Without this stop an unterminated last line would loop forever: npos + 1 wraps to 0 and
        // the search would start over. That line is reported and left out of the result.
        if (nl == std::string::npos)
            break;
        out.push_back(s.substr(at, nl - at));
        at = nl + 1;
    }
    return out;
}

TEST(DriveLegends, ThreeWordings)
{
    std::vector<std::string> kle = linesOf(pdtext::legend(3, false));
    std::vector<std::string> quor = linesOf(pdtext::legend(1, true));
    std::vector<std::string> plain = linesOf(pdtext::legend(1, false));
    ASSERT_EQ(kle.size(), 10u);
    ASSERT_EQ(quor.size(), 10u);
    ASSERT_EQ(plain.size(), 10u);
    EXPECT_EQ(kle[0], "EID-Enclosure Persistent ID|Slt-Drive Bay No|PD-Drive|PID-Persistent ID|DG-Array");
    EXPECT_EQ(kle[2], "GHS-Global Spare Drive|DHS-Dedicated Spare Drive|UConfShld-Unconfigured Shielded|");
    EXPECT_EQ(kle[9], "Connector-Port|UConfDepop-Unconfigured Depopulation");
    EXPECT_EQ(quor[0], "EID-Enclosure Persistent ID|Slt-Slot Number|PID-Persistent ID|DG-DriveGroup");
    EXPECT_EQ(quor[3],
              "ConfShld-Configured Shielded|NonRAIDShld-NonRAID Shielded|GHSShld-GHS Shielded|DHSShld-DHS "
              "Shielded");
    EXPECT_EQ(quor[5],
              "DHSSntz-DHS Sanitize|UConfDgrd-Unconfigured Degraded|ConfDgrd-Configured "
              "Degraded|NonRAIDDgrd-NonRAID Degraded");
    EXPECT_EQ(plain[3], "ConfShld-Configured Shielded|Shld-JBOD Shielded|GHSShld-GHS Shielded|DHSShld-DHS Shielded");
    EXPECT_EQ(plain[4], kle[4]);
    EXPECT_EQ(plain[5], kle[5]);
    EXPECT_EQ(plain[9], "UConfDepop-Unconfigured Depopulation");
    for (size_t i : {1u, 6u, 7u, 8u}) {
        EXPECT_EQ(plain[i], kle[i]);
        EXPECT_EQ(quor[i], kle[i]);
    }
    EXPECT_EQ(kle[8],
              "NS-Namespace|LU-Logical Unit|LUN-Logical Unit Number|NSID-Namespace ID|Alt-EID-Alternate "
              "Enclosure Persistent ID");
}

TEST(VdTexts, LevelsCacheStatesAccess)
{
    // A span depth above 1 appends a 0 to the level: 5 with depth 3 is 50, and 0 with depth 2 is
    // 00. Depth 0 counts as unspanned, so 6 stays 6. Level 17 reads 10 at depth 1 as well as 3, so
    // its text does not come from the depth.
    struct Level {
        U8 prl, depth;
        const char* text;
    } levels[] = {{0, 1, "0"},  {1, 1, "1"},  {1, 2, "10"}, {17, 1, "10"}, {17, 3, "10"},
                  {5, 3, "50"}, {0, 2, "00"}, {6, 0, "6"},  {6, 2, "60"},  {5, 1, "5"}};
    for (const Level& l : levels) {
        std::string t;
        ASSERT_TRUE(vdtext::raidLevel(l.prl, l.depth, &t));
        EXPECT_EQ(t, l.text);
    }
    // An unknown level is reported by the return value, and the caller's string keeps what it
    // held.
    std::string untouched = "x";
    EXPECT_FALSE(vdtext::raidLevel(2, 1, &untouched));
    EXPECT_EQ(untouched, "x");
    // Three bits make the text: 0x04 selects R over NR, 0x01 WB over WT, and 0x02 turns WB into
    // AWB. The last has no effect alone: 0x02 without 0x01 stays WT.
    EXPECT_EQ(vdtext::cachePolicy(0x07), "R,AWB");
    EXPECT_EQ(vdtext::cachePolicy(0x01), "NR,WB");
    EXPECT_EQ(vdtext::cachePolicy(0x04), "R,WT");
    EXPECT_EQ(vdtext::cachePolicy(0x02), "NR,WT");
    const char* states[] = {"OfLn", "Pdgd", "Dgrd", "Optl", "Unknown"};
    const char* access[] = {"RW", "RO", "B", "Unknown"};
    // Differs from the access table only at code 3, where a foreign drive reads RW instead of
    // Unknown.
    const char* foreign[] = {"RW", "RO", "B", "RW"};
    for (U8 i = 0; i < 5; ++i)
        EXPECT_STREQ(vdtext::state(i), states[i]);
    for (U8 i = 0; i < 4; ++i) {
        EXPECT_STREQ(vdtext::access(i), access[i]);
        EXPECT_STREQ(vdtext::foreignAccess(i), foreign[i]);
    }
}

TEST(VdTexts, Legend)
{
    const std::string common =
        "Rec=Recovery|OfLn=OffLine|Pdgd=Partially Degraded|Dgrd=Degraded\nOptl=Optimal|RO=Read Only|RW=Read "
        "Write|CurrentCache-Current Cache Status\nR=Read Ahead Always|NR=No Read Ahead|WB=WriteBack|\nAWB=Always "
        "WriteBack|WT=WriteThrough|Access-Access Policy\n";
    EXPECT_EQ(vdtext::legend(false), common);
    // The extra words go in front of the first line with no newline between, so both forms have
    // the same number of lines.
    EXPECT_EQ(vdtext::legend(true), "VD-Volume|Virtual Drive-Volume|PD-Drive|" + common);
}

TEST(VdTexts, ProgressAndTimeLeft)
{
    // Progress is a share of 0xFFFF, and the percentage is cut down: 655 x 100 / 65535 is 0.99,
    // shown as 0. Time left scales the elapsed time by what remains: 600 x 32767 / 32768 is just
    // under 600 seconds, so 9 Minutes, with the odd seconds dropped. Progress 0 must not be
    // divided by and gives 0 Seconds; full progress gives a dash. Status 1 keeps the percentage
    // but has no time left, and status 2 has neither.
    struct Case {
        U8 status;
        U16 progress;
        U32 elapsed;
        const char* percent;
        const char* left;
    } cases[] = {
        {3, 32768, 600, "50", "9 Minutes"},
        {3, 655, 100, "0", "2 Hours 45 Minutes"},
        {3, 6554, 3600, "10", "8 Hours 59 Minutes"},
        {3, 0, 100, "0", "0 Seconds"},
        {3, 0xFFFF, 100, "100", "-"},
        {3, 65000, 10, "99", "0 Seconds"},
        {3, 6, 60, "0", "7 Days 14 Hours 1 Minutes"},
        // Beyond what an int holds: a day count, never a negative number of seconds.
        {3, 1, 100000, "0", "75849 Days 12 Hours 50 Minutes"},
        {3, 1, 0xFFFFFFFF, "0", "3257712615 Days 17 Hours 27 Minutes"},
        {1, 32768, 600, "50", "-"},
        {2, 32768, 600, "-", "-"},
    };
    for (const Case& c : cases) {
        vdtext::Progress p;
        p.status = c.status;
        p.progress = c.progress;
        p.elapsedSecs = c.elapsed;
        EXPECT_EQ(vdtext::progressPercent(p), c.percent) << c.progress;
        EXPECT_EQ(vdtext::timeLeft(p), c.left) << c.progress;
    }
    const char* ops[] = {"None", "Consistency Check", "Background Initialization", "Initialization", "OCE", "Erase",
                         "None"};
    // The caller supplies the word for operation 4. Code 6, past the table, reads None here,
    // whereas backgroundOperation below answers Unknown for its code 9.
    for (U8 i = 0; i < 7; ++i)
        EXPECT_STREQ(vdtext::operation(i, "OCE"), ops[i]);
}

TEST(VdTexts, BackgroundOperationForms)
{
    // The name comes first, then the suspended mark, then the percentage, which statuses 1 and 3
    // print and 0 and 2 do not. Active appears for status 0 only when the operation is not
    // suspended. Operation 0 is None with nothing after it, whatever the status.
    struct Case {
        U8 op, status;
        bool suspended, kle;
        const char* text;
    } cases[] = {
        {1, 1, true, false, "Consistency Check (Suspended) (50%)"},
        {1, 2, true, false, "Consistency Check (Suspended)"},
        {1, 3, false, false, "Consistency Check (50%)"},
        {1, 0, false, false, "Consistency Check (Active)"},
        {2, 1, false, false, "Background Initialization (50%)"},
        {3, 0, true, false, "Initialization (Suspended)"},
        {4, 3, false, false, "Online Capacity Expansion (50%)"},
        {4, 0, false, true, "Transformation (Active)"},
        {5, 3, true, false, "Erase (Suspended) (50%)"},
        {0, 3, false, false, "None"},
        {9, 3, false, false, "Unknown"},
    };
    for (const Case& c : cases) {
        vdtext::Progress p;
        p.operation = c.op;
        p.status = c.status;
        p.suspended = c.suspended;
        // Half of 0xFFFF, the source of the 50% in the texts above.
        p.progress = 32768;
        EXPECT_EQ(vdtext::backgroundOperation(p, c.kle), c.text);
    }
}

TEST(VdTexts, PropertyValues)
{
    EXPECT_EQ(vdtext::accessPolicyStatus(4, "VD"), "VD access has been reduced due to VD state Offline");
    // The noun passed in replaces VD at both places in the sentence, not just at its start.
    EXPECT_EQ(vdtext::accessPolicyStatus(4, "Volume"), "Volume access has been reduced due to Volume state Offline");
    EXPECT_EQ(vdtext::accessPolicyStatus(0, "VD"), "VD has desired access");
    EXPECT_EQ(vdtext::accessPolicyStatus(1, "VD"), "VD access has been reduced due to preserved cache");
    EXPECT_EQ(vdtext::accessPolicyStatus(8, "VD"), "VD access has been reduced due to controller in safe mode");
    EXPECT_EQ(vdtext::accessPolicyStatus(2, "VD"), "Unknown");
    struct Erase {
        U8 type;
        const char* name;
    } erases[] = {{0, "Simple"},
                  {1, "Normal"},
                  {2, "Thorough"},
                  {0x20, "Cryptographic"},
                  {0x21, "Sanitize Overwrite"},
                  {0x22, "Sanitize Block"},
                  {0x23, "Sanitize Freeze Lock"},
                  {0x24, "Sanitize Antifreeze Lock"}};
    for (const Erase& e : erases)
        EXPECT_STREQ(vdtext::eraseType(e.type), e.name);
    // 3 and 0x25 are the edges of the two ranges of erase codes. No name is a null pointer here,
    // as for powerSave and initState, so callers must test before printing; other tables answer
    // with a word, and secured with an empty string.
    EXPECT_EQ(vdtext::eraseType(3), nullptr);
    EXPECT_EQ(vdtext::eraseType(0x25), nullptr);
    EXPECT_STREQ(vdtext::driveWriteCache(0), "Default");
    EXPECT_STREQ(vdtext::driveWriteCache(1), "Enabled");
    EXPECT_STREQ(vdtext::driveWriteCache(7), "Disabled");
    EXPECT_STREQ(vdtext::powerSave(4), "T10");
    EXPECT_EQ(vdtext::powerSave(3), nullptr);
    EXPECT_STREQ(vdtext::initState(2), "Full Init");
    EXPECT_EQ(vdtext::initState(3), nullptr);
    EXPECT_STREQ(vdtext::secured(2), "");
    EXPECT_STREQ(vdtext::cacheBypassMode(2), "Cachebypass All Write IOs");
    EXPECT_STREQ(vdtext::cacheBypassMode(5), "Unknown");
    EXPECT_STREQ(vdtext::cacheBypassSize(4), "Cachebypass-1024KiB");
    EXPECT_STREQ(vdtext::cacheBypassSize(5), "Unknown");
    EXPECT_STREQ(vdtext::dataFormat(1), "PRP");
    EXPECT_STREQ(vdtext::dataFormat(3), "None");
}

TEST(VdTexts, PropertyKeysInOrder)
{
    // A set drops duplicates, so two properties with the same key would make it smaller than 38.
    // Adding a property means raising this number and giving it a key of its own.
    std::set<std::string> keys;
    for (int p = 0; p < vdtext::VD_PROP_COUNT; ++p)
        keys.insert(vdtext::propertyKey(static_cast<vdtext::VdProperty>(p), false));
    EXPECT_EQ(keys.size(), 38u);
    EXPECT_STREQ(vdtext::propertyKey(vdtext::VD_PROP_STRIP_SIZE, false), "Strip Size");
    // With true the keys speak of Volume and Drive instead of VD and PD.
    EXPECT_STREQ(vdtext::propertyKey(vdtext::VD_PROP_EMULATED_DRIVE, true), "Volume has Emulated Drive");
    EXPECT_STREQ(vdtext::propertyKey(vdtext::VD_PROP_READY_FOR_OS, false), "VD Ready for OS Requests");
    EXPECT_STREQ(vdtext::propertyKey(vdtext::VD_PROP_LU_NS_COUNT, true), "LU/NS Count used per Drive");
    EXPECT_STREQ(vdtext::propertyKey(vdtext::VD_PROP_CREATION_TIME, true),
                 "Creation Time(LocalTime yyyy/mm/dd hh:mm:sec)");
    EXPECT_STREQ(vdtext::propertyKey(vdtext::VD_PROP_HOST_NAMESPACE, false), "Host Namespace");
}

}  // namespace

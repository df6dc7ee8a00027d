// Rows of snapdumps, personalities, the comparison with defaults, enclosure commands,
// the driver RTT result and auto-configuration properties.
#include <functional>
#include <string>
#include <vector>

#include "output/rows_fixture.h"

using namespace json;
using namespace rowtest;

namespace {

// Groups the tests below under one suite name; the setup is that of RowsTest.
class SnapdumpRowsTest : public RowsTest {};

// The time column has one of these two names, chosen by the afterBoot flag of
// formSnapdumpInfoOpStat. The time text itself is expected unchanged under either key.
const char kBootKey[] = "Timestamp(Milliseconds after boot)";
const char kLocalKey[] = "Timestamp(Localtime yyyy/mm/dd hh:mm:sec)";

}  // namespace

TEST_F(SnapdumpRowsTest, SnapdumpListRows)
{
    // Arguments of one formSnapdumpInfoOpStat call and the expected cells. The integer fields have
    // fixed widths, so the cases can reach the top of the range: 65535 for id, 0xFFFFFFFF for size
    // and 255 for trigger.
    struct Case {
        const char* what;
        std::string time;
        U32 size;
        U16 id;
        U8 trigger;
        bool afterBoot;
        std::vector<Cell> row;
    };
    // Triggers 0 to 3 have a name; for 4 and 255 the row ends after the time cell instead of
    // showing Unknown, which belongs to trigger 0 alone. Size 0xFFFFFFFF must come out as
    // 4294967295; passed through a signed 32-bit value it would be -1.
    const Case cases[] = {
        {"unknown trigger",
         "2026/12/21 10:11:12",
         1024,
         0,
         0,
         false,
         {N("ID", 0), N("Size(Bytes)", 1024), S(kLocalKey, "2026/12/21 10:11:12"), S("Trigger Type", "Unknown")}},
        {"firmware, time after boot",
         "123456",
         4096,
         1,
         1,
         true,
         {N("ID", 1), N("Size(Bytes)", 4096), S(kBootKey, "123456"), S("Trigger Type", "Firmware")}},
        {"on demand",
         "2026/01/02 03:04:05",
         0,
         2,
         2,
         false,
         {N("ID", 2), N("Size(Bytes)", 0), S(kLocalKey, "2026/01/02 03:04:05"), S("Trigger Type", "OnDemand")}},
        {"host diagnostics, size above 2 GiB stays positive",
         "9",
         0xFFFFFFFFu,
         65535,
         3,
         true,
         {N("ID", 65535), N("Size(Bytes)", 4294967295L), S(kBootKey, "9"), S("Trigger Type", "HostDiag")}},
        {"trigger 4 writes no trigger key", "1", 10, 3, 4, true, {N("ID", 3), N("Size(Bytes)", 10), S(kBootKey, "1")}},
        {"trigger 255 writes no trigger key",
         "1",
         10,
         3,
         255,
         false,
         {N("ID", 3), N("Size(Bytes)", 10), S(kLocalKey, "1")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Object row;
        // Size comes before id in the call, although ID is the first cell of the row. Both are
        // integers, so swapped arguments would still compile and only the expected cells would
        // show it.
        helper.formSnapdumpInfoOpStat(c.time, c.size, c.id, c.trigger, row, c.afterBoot);
        expectRow(row, c.row);
    }
}

TEST_F(SnapdumpRowsTest, PersonalityRows)
{
    struct Case {
        bool current, requested, mutableFlag, force;
        std::vector<Cell> row;
    };
    // The second case inverts all four flags of the first, so each flag is seen as Yes and as No.
    // Neighbouring flags differ within a case, so swapping two adjacent ones fails the test.
    const Case cases[] = {
        {true,
         false,
         true,
         false,
         {N("ID", 1), S("Name", "RAID"), S("IsCurrent", "Yes"), S("IsRequested", "No"), S("IsMutable", "Yes"),
          S("IsMutableWithForce", "No")}},
        {false,
         true,
         false,
         true,
         {N("ID", 1), S("Name", "RAID"), S("IsCurrent", "No"), S("IsRequested", "Yes"), S("IsMutable", "No"),
          S("IsMutableWithForce", "Yes")}},
    };
    for (const Case& c : cases) {
        Object row;
        helper.formPersonalityInfoOpStat(1, "RAID", c.current, c.requested, c.mutableFlag, c.force, row);
        expectRow(row, c.row);
    }
}

TEST_F(SnapdumpRowsTest, SnapdumpOperationRowsCarryTheMessageAlways)
{
    struct Case {
        const char* what;
        U32 errCode;
        std::string msg;
        std::string type;
        std::vector<Cell> row;
    };
    // The text stands under Msg here, not ErrMsg as in the enclosure rows, and is kept on success
    // too. The type is not: with code 0 the given DCMD turns into a dash. On failure the code is
    // shown in hex, so 32 is 0x20, and an empty type becomes a dash.
    const Case cases[] = {
        {"success keeps the text",
         0,
         "Snapdump saved to snapdump_1.zip",
         "DCMD",
         {N("ID", 1), S("Status", "Success"), S("ErrType", "-"), S("ErrCd", "-"),
          S("Msg", "Snapdump saved to snapdump_1.zip")}},
        {"failure with a type",
         0x20,
         "No snapdump",
         "DCMD",
         {N("ID", 1), S("Status", "Failed"), S("ErrType", "DCMD"), H("ErrCd", 32, "0x20"), S("Msg", "No snapdump")}},
        {"failure without a type",
         0x20,
         "No snapdump",
         "",
         {N("ID", 1), S("Status", "Failed"), S("ErrType", "-"), H("ErrCd", 32, "0x20"), S("Msg", "No snapdump")}},
        {"a library code stays unsigned",
         0x10000005u,
         "Unsupported",
         "AK8 Library",
         {N("ID", 1), S("Status", "Failed"), S("ErrType", "AK8 Library"), H("ErrCd", 0x10000005, "0x10000005"),
          S("Msg", "Unsupported")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Object row;
        helper.formSnapdumpOpStat(1, c.errCode, c.msg, row, c.type);
        expectRow(row, c.row);
    }
}

TEST_F(SnapdumpRowsTest, ComparisonRows)
{
    // Holds both forms of the two values, numbers and texts, because formCompareOpStat takes both
    // and the numeric flag picks one pair. The rate flag asks for a percent sign.
    struct Case {
        const char* what;
        bool numeric;
        U32 curr, def;
        std::string currStr, defStr;
        bool rate;
        std::vector<Cell> row;
    };
    // The pair that must not be used is filled as well, so a wrong choice shows up: the numeric
    // cases would print x and y, the text case 30 and 100. The rate flag counts only for numbers:
    // 30 becomes "30 %", but On stays On although rate is true.
    const Case cases[] = {
        {"a rate",
         true,
         30,
         100,
         "x",
         "y",
         true,
         {S("Ctrl Prop", "Rebuild Rate"), S("Current Value", "30 %"), S("Default Value", "100 %")}},
        {"a number",
         true,
         30,
         0,
         "x",
         "y",
         false,
         {S("Ctrl Prop", "Rebuild Rate"), S("Current Value", "30"), S("Default Value", "0")}},
        {"texts",
         false,
         30,
         100,
         "On",
         "Off",
         true,
         {S("Ctrl Prop", "Rebuild Rate"), S("Current Value", "On"), S("Default Value", "Off")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Object row;
        helper.formCompareOpStat(c.numeric, row, "Rebuild Rate", c.curr, c.def, c.currStr, c.defStr, c.rate);
        expectRow(row, c.row);
    }

    // The row is emptied first: a second call leaves only its own keys.
    Object row;
    // Two kinds of leftovers are tried: a key the builder does not write itself, and the cells of
    // an earlier comparison. After the last call just the three cells for BGI Rate may remain,
    // with 20 and 30 shown as rates.
    row["Stale"] = String("x");
    helper.formCompareOpStat(false, row, "Cache Flush", 0, 0, "4", "4", false);
    helper.formCompareOpStat(true, row, "BGI Rate", 20, 30, "", "", true);
    expectRow(row, {S("Ctrl Prop", "BGI Rate"), S("Current Value", "20 %"), S("Default Value", "30 %")});
}

TEST_F(SnapdumpRowsTest, EnclosureAndDriverRttRows)
{
    struct Case {
        const char* what;
        int retCode;
        std::string msg;
        std::string type;
        std::vector<Cell> status;
    };
    // Only the status cells are listed, since the enclosure row and the driver RTT row share them
    // and differ in their id cell. On success the given text and type are both replaced by dashes.
    const Case cases[] = {
        {"success ignores text and type",
         0,
         "ignored",
         "DCMD",
         {S("Status", "Success"), S("ErrType", "-"), S("ErrCd", "-"), S("ErrMsg", "-")}},
        {"failure",
         0x3E,
         "Enclosure not found",
         "DCMD",
         {S("Status", "Failed"), S("ErrType", "DCMD"), H("ErrCd", 62, "0x3E"), S("ErrMsg", "Enclosure not found")}},
        {"failure without a type",
         1,
         "Busy",
         "",
         {S("Status", "Failed"), S("ErrType", "-"), H("ErrCd", 1, "0x1"), S("ErrMsg", "Busy")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Object row;
        helper.enclDetailedErrStatus(252, c.retCode, c.msg, row, c.type);
        std::vector<Cell> expected = {N("EID", 252)};
        expected.insert(expected.end(), c.status.begin(), c.status.end());
        expectRow(row, expected);

        // buildDriverRTTCmdStatus puts its row into the helper's arrStat instead of an object from
        // the caller. Without this Clear the row of the previous case would still be there and the
        // size check below would fail.
        helper.arrStat.Clear();
        // The return code comes back unchanged, 0x3E as 62 for example, besides being shown in the
        // row.
        EXPECT_EQ(c.retCode, helper.buildDriverRTTCmdStatus(3, c.retCode, c.msg, c.type));
        ASSERT_EQ(1u, helper.arrStat.Size());
        // Swaps the EID cell for CtrlID, so the same status cells serve for the second builder.
        expected[0] = N("CtrlID", 3);
        expectRow(helper.arrStat[0], expected);
    }
}

TEST_F(SnapdumpRowsTest, AutoConfigurationRows)
{
    Object row;
    // This row has no status cells at all, just the property name and its value.
    helper.formAutoCfgStat("Auto Configure Behavior", "EPD", row);
    expectRow(row, {S("Auto-config property", "Auto Configure Behavior"), S("Value", "EPD")});
}

TEST_F(SnapdumpRowsTest, SnapdumpListAsATable)
{
    Array list;
    Object row;
    helper.formSnapdumpInfoOpStat("2026/12/21 10:11:12", 2048, 0, 2, row, false);
    list.Insert(row);
    row.Clear();
    // Both calls pass false for afterBoot, so the two rows share the local time key and fit under
    // one header. Trigger 2 is printed as OnDemand and trigger 1 as Firmware.
    helper.formSnapdumpInfoOpStat("2026/12/21 11:00:00", 512, 1, 1, row, false);
    list.Insert(row);
    Object page;
    page["Snapdump Details"] = list;
    Writer::Write(page);
    EXPECT_EQ(
        "\n"
        "Snapdump Details :\n"
        "================\n"
        "\n"
        "----------------------------------------------------------------------\n"
        "ID Size(Bytes) Timestamp(Localtime yyyy/mm/dd hh:mm:sec) Trigger Type \n"
        "----------------------------------------------------------------------\n"
        " 0        2048 2026/12/21 10:11:12                       OnDemand     \n"
        " 1         512 2026/12/21 11:00:00                       Firmware     \n"
        "----------------------------------------------------------------------\n"
        "\n",
        out());
}

// Status rows of SAS phys, PCIe lanes and links: which number stands for all, which
// word means success, and when the caller's message shows.
#include <functional>
#include <string>
#include <vector>

#include "output/rows_fixture.h"

using namespace json;
using namespace rowtest;

namespace {

// Adds nothing to RowsTest; deriving gives the tests below their own suite name.
class PhyRowsTest : public RowsTest {};

// Status keys of a failure with code 5 and the given type and message cells.
std::vector<Cell> failed(std::vector<Cell> ids, std::vector<Cell> extra, const std::string& type,
                         const std::string& msg)
{
    // Cells are added in the column order that LinkRowsAsATable prints: ids, Status, the extra
    // cells such as State or Speed, then the three error cells.
    ids.push_back(S("Status", "Failed"));
    ids.insert(ids.end(), extra.begin(), extra.end());
    ids.push_back(S("ErrType", type));
    // The code is fixed, so a case that expects this row must run with retCode 5; with another
    // code its ErrCd cell would not match.
    ids.push_back(H("ErrCd", 5, "0x5"));
    ids.push_back(S("ErrMsg", msg));
    return ids;
}

// Cells of a row for return code 0, in the same order as failed(). The status word is a parameter
// because the builders differ: the speed and phy view rows say Succeeded, while link state, phy
// set, phy state and counter reset say Success. Type and code are dashes, so ErrCd is a text cell
// here and not a number.
std::vector<Cell> succeeded(std::vector<Cell> ids, const std::string& word, std::vector<Cell> extra,
                            const std::string& msg)
{
    ids.push_back(S("Status", word));
    ids.insert(ids.end(), extra.begin(), extra.end());
    ids.push_back(S("ErrType", "-"));
    ids.push_back(S("ErrCd", "-"));
    ids.push_back(S("ErrMsg", msg));
    return ids;
}

}  // namespace

TEST_F(PhyRowsTest, EveryBuilderOnBothSides)
{
    using Build = std::function<void(CLIHelper&, int, Object&)>;
    // One builder call and the row it must give. The lambda in build fixes the arguments, so
    // builders with different parameter lists fit one table; the loop passes in only the helper,
    // the return code and the row to fill.
    struct Case {
        const char* what;
        int retCode;
        Build build;
        std::vector<Cell> row;
    };
    // What 255 turns into depends on the builder: PALL in the link state, phy state and speed
    // rows, a dash for PortNum in formPhySetOpStat, and plain 255 in formPhyShowOpStat and
    // formPhyResetOpStat. An empty message or type gives a dash. PhyNum 300 checks that the link
    // state row keeps a phy number above one byte; cut to 8 bits it would be 44.
    const Case cases[] = {
        {"link state, all links, failure", 5,
         [](CLIHelper& h, int rc, Object& o) { h.formLinkStateOpStat(rc, 255, 4, "OFF", "Busy", o, "DCMD"); },
         failed({N("PhyNum", 4), S("LinkNum", "PALL")}, {S("State", "OFF")}, "DCMD", "Busy")},
        {"link state, link 3, success keeps the message", 0,
         [](CLIHelper& h, int rc, Object& o) { h.formLinkStateOpStat(rc, 3, 300, "ON", "Done", o, "DCMD"); },
         succeeded({N("PhyNum", 300), N("LinkNum", 3)}, "Success", {S("State", "ON")}, "Done")},
        {"link state, empty message on failure", 5,
         [](CLIHelper& h, int rc, Object& o) { h.formLinkStateOpStat(rc, 1, 2, "ON", "", o, ""); },
         failed({N("PhyNum", 2), N("LinkNum", 1)}, {S("State", "ON")}, "-", "-")},
        {"phy set, port 255 is no port", 5,
         [](CLIHelper& h, int rc, Object& o) { h.formPhySetOpStat(rc, 255, 7, "OFF", "Bad", o, "SCSI"); },
         failed({N("PhyNum", 7), S("PortNum", "-")}, {S("State", "OFF")}, "SCSI", "Bad")},
        {"phy set, port 2, success without message", 0,
         [](CLIHelper& h, int rc, Object& o) { h.formPhySetOpStat(rc, 2, 7, "ON", "", o, "SCSI"); },
         succeeded({N("PhyNum", 7), N("PortNum", 2)}, "Success", {S("State", "ON")}, "-")},
        {"all phys, failure names PhyNum", 5,
         [](CLIHelper& h, int rc, Object& o) { h.formPhyStateOpStat(rc, 255, "OFF", "No", o, "CLI"); },
         failed({S("PhyNum", "PALL")}, {S("State", "OFF")}, "CLI", "No")},
        {"all phys, success names PortNum", 0,
         [](CLIHelper& h, int rc, Object& o) { h.formPhyStateOpStat(rc, 255, "ON", "Yes", o, "CLI"); },
         succeeded({S("PortNum", "PALL")}, "Success", {S("State", "ON")}, "Yes")},
        {"all phys, one port", 0, [](CLIHelper& h, int rc, Object& o) { h.formPhyStateOpStat(rc, 1, "ON", "", o, ""); },
         succeeded({N("PortNum", 1)}, "Success", {S("State", "ON")}, "-")},
        {"phy speed, all phys, success says Succeeded", 0,
         [](CLIHelper& h, int rc, Object& o) { h.formPhySpeedShowOpStat(rc, 255, "12.0Gb/s", "Set", o, ""); },
         succeeded({S("PhyNum", "PALL")}, "Succeeded", {S("Speed", "12.0Gb/s")}, "Set")},
        {"phy speed, one phy, failure", 5,
         [](CLIHelper& h, int rc, Object& o) { h.formPhySpeedShowOpStat(rc, 6, "6.0Gb/s", "Bad", o, "DCMD"); },
         failed({N("PhyNum", 6)}, {S("Speed", "6.0Gb/s")}, "DCMD", "Bad")},
        {"link speed, all links, success", 0,
         [](CLIHelper& h, int rc, Object& o) { h.formPCIePhySpeedShowOpStat(rc, 255, "16GT/s", "", o, ""); },
         succeeded({S("LinkNum", "PALL")}, "Succeeded", {S("Speed", "16GT/s")}, "-")},
        {"link speed, link 2, failure", 5,
         [](CLIHelper& h, int rc, Object& o) { h.formPCIePhySpeedShowOpStat(rc, 2, "8GT/s", "Bad", o, ""); },
         failed({N("LinkNum", 2)}, {S("Speed", "8GT/s")}, "-", "Bad")},
        {"phy view, success ignores the message; 255 stays a number", 0,
         [](CLIHelper& h, int rc, Object& o) { h.formPhyShowOpStat(rc, 255, "ignored", o, "DCMD"); },
         succeeded({N("PhyNum", 255)}, "Succeeded", {}, "-")},
        {"phy view, failure", 5,
         [](CLIHelper& h, int rc, Object& o) { h.formPhyShowOpStat(rc, 1, "No phy", o, "DCMD"); },
         failed({N("PhyNum", 1)}, {}, "DCMD", "No phy")},
        {"counter reset, success shows the message; 255 stays a number", 0,
         [](CLIHelper& h, int rc, Object& o) { h.formPhyResetOpStat(rc, 255, "Counters cleared", o, ""); },
         succeeded({N("PhyNum", 255)}, "Success", {}, "Counters cleared")},
        {"counter reset, failure without message", 5,
         [](CLIHelper& h, int rc, Object& o) { h.formPhyResetOpStat(rc, 0, "", o, "IOC"); },
         failed({N("PhyNum", 0)}, {}, "IOC", "-")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh object per case keeps keys of one builder, such as LinkNum, out of the next row.
        Object row;
        c.build(helper, c.retCode, row);
        expectRow(row, c.row);
    }
}

TEST_F(PhyRowsTest, LinkRowsAsATable)
{
    Array rows;
    Object row;
    helper.formLinkStateOpStat(0, 0, 0, "ON", "", row, "");
    rows.Insert(row);
    // The object is used again, so the first row's cells go before the second build. The expected
    // table shows both rows, so the inserted one has to outlive this call.
    row.Clear();
    // Expected as PALL, Failed and 0x2A. PALL is right-aligned because the first row has the
    // number 0 in LinkNum, while 0x2A is left-aligned under the first row's dash.
    helper.formLinkStateOpStat(0x2A, 255, 12, "OFF", "Link busy", row, "DCMD");
    rows.Insert(row);
    Object page;
    page["Link Status"] = rows;
    Writer::Write(page);
    EXPECT_EQ(
        "\n"
        "Link Status :\n"
        "===========\n"
        "\n"
        "-----------------------------------------------------\n"
        "PhyNum LinkNum Status  State ErrType ErrCd ErrMsg    \n"
        "-----------------------------------------------------\n"
        "     0       0 Success ON    -       -     -         \n"
        "    12    PALL Failed  OFF   DCMD    0x2A  Link busy \n"
        "-----------------------------------------------------\n"
        "\n",
        out());
}

// Status rows of property, drive and virtual-drive operations, and the texts of the
// last error that fill them: with and without a recorded failure, with the program's
// own status codes, and with no drive id (PID 0xFFFF).
#include <cstring>
#include <string>
#include <vector>

#include "output/rows_fixture.h"

using namespace json;
using namespace rowtest;

namespace {

// Groups the status tests under one suite name. Several of them change state outside the helper,
// such as the installed handler or the wording, and set it themselves before the call that depends
// on it.
class StatusRowsTest : public RowsTest {};

}  // namespace

TEST_F(StatusRowsTest, PropertyRows)
{
    // Arguments of one formOpStat call and the expected cells. An empty driveStr and a pid of
    // 0xFFFF each mean that the matching cell is left out.
    struct Case {
        const char* what;
        int retCode;
        std::string key;
        std::string msg;
        std::string errType;
        std::string driveStr;
        U16 pid;
        std::vector<Cell> row;
    };
    // With code 0 the message becomes the Description and the drive cells are dropped, even when a
    // drive is given. On failure EID:Slt and PID are decided separately: the PID 0 case has an
    // empty drive text and still gets its PID cell. Code -1 is shown as 0xFF, but this is no
    // general cut to one byte, because 0x1000 stays 4096.
    const Case cases[] = {
        {"success keeps only name and description",
         0,
         "Patrol Read Rate",
         "30 %",
         "DCMD",
         "252:1",
         5,
         {S("Prop", "Patrol Read Rate"), S("Description", "30 %")}},
        {"failure on a drive",
         26,
         "Locate",
         "Drive not found",
         "DCMD",
         "252:1",
         5,
         {S("Prop", "Locate"), S("EID:Slt", "252:1"), N("PID", 5), S("Status", "Failed"), S("ErrType", "DCMD"),
          H("ErrCd", 26, "0x1A"), S("ErrMsg", "Drive not found")}},
        {"failure without drive and without type",
         0x1000,
         "Cache Flush",
         "Timeout",
         "",
         "",
         0xFFFF,
         {S("Prop", "Cache Flush"), S("Status", "Failed"), S("ErrType", "-"), H("ErrCd", 4096, "0x1000"),
          S("ErrMsg", "Timeout")}},
        {"PID 0 is a drive id",
         3,
         "Start",
         "Busy",
         "CLI",
         "",
         0,
         {S("Prop", "Start"), N("PID", 0), S("Status", "Failed"), S("ErrType", "CLI"), H("ErrCd", 3, "0x3"),
          S("ErrMsg", "Busy")}},
        {"a negative code prints as 255",
         -1,
         "Set",
         "Bad",
         "CLI",
         "",
         0xFFFF,
         {S("Prop", "Set"), S("Status", "Failed"), S("ErrType", "CLI"), H("ErrCd", 255, "0xFF"), S("ErrMsg", "Bad")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Object row;
        helper.formOpStat(c.retCode, c.key, c.msg, row, c.errType, c.driveStr, c.pid);
        expectRow(row, c.row);
    }
}

TEST_F(StatusRowsTest, DriveRowsGoIntoDetailedStatus)
{
    struct Case {
        const char* what;
        std::string drive;
        U16 pid;
        std::string desc;
        std::string errType;
        int status;
        std::vector<Cell> row;
    };
    // Without a drive id the PID cell disappears and the first key changes from EID:Slt to EID.
    // Unlike the property rows, a successful drive row keeps its text, and it keeps a given type
    // as well; only the code becomes a dash. Hex codes have no leading zero, so 0x0C reads 0xC.
    const Case cases[] = {
        {"failure on a slot",
         "252:3",
         17,
         "Drive is missing.",
         "",
         0x0C,
         {S("EID:Slt", "252:3"), N("PID", 17), S("Status", "Failed"), S("ErrType", "-"), H("ErrCd", 12, "0xC"),
          S("ErrMsg", "Drive is missing.")}},
        {"success keeps a given type and the text",
         "252:4",
         18,
         "Started.",
         "DCMD",
         0,
         {S("EID:Slt", "252:4"), N("PID", 18), S("Status", "Success"), S("ErrType", "DCMD"), S("ErrCd", "-"),
          S("ErrMsg", "Started.")}},
        {"no drive id: the text goes under EID",
         "252",
         0xFFFF,
         "Enclosure busy.",
         "SCSI",
         2,
         {S("EID", "252"), S("Status", "Failed"), S("ErrType", "SCSI"), H("ErrCd", 2, "0x2"),
          S("ErrMsg", "Enclosure busy.")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The rows collect in the helper's arrStat, so it is emptied for each case to leave
        // exactly one row to check.
        helper.arrStat.Clear();
        // The case is const, while the builder is given writable character buffers. A vector
        // filled from a string's range has no terminating zero, so one is added by hand; without
        // it the text would have no end.
        std::vector<char> drive(c.drive.begin(), c.drive.end());
        drive.push_back('\0');
        std::vector<char> desc(c.desc.begin(), c.desc.end());
        desc.push_back('\0');
        helper.buildDrvCmdStatus(drive.data(), c.pid, desc.data(), c.errType, c.status);
        // An ASSERT and not an EXPECT, because the next line reads element 0, which must exist. A
        // failure here ends the whole test, not just this case.
        ASSERT_EQ(1u, helper.arrStat.Size());
        expectRow(helper.arrStat[0], c.row);
    }
}

TEST_F(StatusRowsTest, DriveRowsAsDetailedStatusTable)
{
    // No hook is set, and the expected header shows the operating system as Unknown. This and
    // NoCtrlCase are static members of CLIHelper, not settings of this one helper, and both are
    // set before handleOutput prints.
    CLIHelper::osVersionHook = nullptr;
    char ok[] = "252:1";
    char bad[] = "252:2";
    char okText[] = "Start Drive Erase Succeeded.";
    char badText[] = "Drive is missing.";
    // Both rows are gathered first and appear in call order once handleOutput runs. The empty type
    // of the first row is printed as a dash.
    helper.buildDrvCmdStatus(ok, 10, okText, "", 0);
    helper.buildDrvCmdStatus(bad, 11, badText, "DCMD", 0x35);
    CLIHelper::NoCtrlCase = true;
    // The code 0x35 makes the header say Failure but is not printed there; the 0x35 in the table
    // comes from the second drive row. The text given here becomes the Description line above the
    // table.
    helper.handleOutput(0x35, "Drive erase failed.");
    // The first row decides each column's alignment: its "-" makes ErrCd a text column.
    EXPECT_EQ(
        "CLI Version = \n"
        "Operating system = Unknown\n"
        "Status = Failure\n"
        "Description = Drive erase failed.\n"
        "\n"
        "Detailed Status :\n"
        "===============\n"
        "\n"
        "---------------------------------------------------------------\n"
        "EID:Slt PID Status  ErrType ErrCd ErrMsg                       \n"
        "---------------------------------------------------------------\n"
        "252:1    10 Success -       -     Start Drive Erase Succeeded. \n"
        "252:2    11 Failed  DCMD    0x35  Drive is missing.            \n"
        "---------------------------------------------------------------\n"
        "\n"
        "\n",
        out());
}

TEST_F(StatusRowsTest, VirtualDriveRowsFollowTheWording)
{
    struct Case {
        const char* what;
        int wording;
        U16 ld;
        std::string operation;
        int retCode;
        std::string opStat;
        std::string errType;
        std::vector<Cell> row;
    };
    // The wording picks the name of the id column: VD for 1, Volume for 3. On success the type is
    // kept if given, CLI in the second case, while the code and the text become dashes. An empty
    // operation is shown as a dash too.
    const Case cases[] = {
        {"failure",
         1,
         2,
         "Start Init",
         0x16,
         "Operation in progress",
         "DCMD",
         {N("VD", 2), S("Operation", "Start Init"), S("Status", "Failed"), S("ErrType", "DCMD"), H("ErrCd", 22, "0x16"),
          S("ErrMsg", "Operation in progress")}},
        {"success keeps the type, dashes code and text",
         1,
         0,
         "",
         0,
         "ignored",
         "CLI",
         {N("VD", 0), S("Operation", "-"), S("Status", "Success"), S("ErrType", "CLI"), S("ErrCd", "-"),
          S("ErrMsg", "-")}},
        {"volume wording",
         3,
         7,
         "Delete",
         0,
         "",
         "",
         {N("Volume", 7), S("Operation", "Delete"), S("Status", "Success"), S("ErrType", "-"), S("ErrCd", "-"),
          S("ErrMsg", "-")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The wording lives in a shared Resource instance and stays set after a case, so each
        // round sets it before the row is built.
        Resource::getInstance()->setOemString(c.wording);
        Object row;
        helper.crtDtldStatusForLdOp(c.ld, c.operation, c.retCode, c.opStat, row, c.errType);
        expectRow(row, c.row);
    }
}

TEST_F(StatusRowsTest, ErrorDescriptionPrefersTheHandlersText)
{
    // The first fields set up the state that getfwerrordescription looks at: whether a handler is
    // installed, what it recorded last and the wording. The last two are the message and type it
    // must return for the given error.
    struct Case {
        const char* what;
        bool installed;
        U32 recorded;  // 0: the last request succeeded
        std::string recordedText;
        std::string recordedType;
        int wording;
        int error;
        std::string msg;
        std::string type;
    };
    // A failure recorded by an installed handler decides both results, even if the error passed in
    // has a text of its own. Otherwise codes from 2305 to 20955 get the type CLI and their
    // catalogue text, which is empty for a code without a row, such as 5000. Codes outside that
    // range, such as 2304, 20956 or -1, give an empty text and a dash as type.
    const Case cases[] = {
        {"own code, no handler", false, 0, "", "", 1, 2305, "OK", "CLI"},
        {"local failure, no handler", false, 0, "", "", 1, -1, "", "-"},
        {"own code, last request succeeded", true, 0, "", "", 1, 8231, "Invalid PDs specified.", "CLI"},
        {"own code in the volume wording", true, 0, "", "", 3, 8231, "Invalid Drives specified.", "CLI"},
        {"firmware text wins over the catalogue", true, 0x0C, "Device not found", "DCMD", 1, 8231, "Device not found",
         "DCMD"},
        {"firmware failure of a library code", true, 0x10000001, "Initialization failed", "AK8 Library", 1, 0x10000001,
         "Initialization failed", "AK8 Library"},
        {"recorded text without a type", true, 5, "Busy", "", 1, 5, "Busy", "-"},
        {"last own code", false, 0, "", "", 1, 20955, "No Diagnostic Tokens present.", "CLI"},
        {"own range, no catalogue row", false, 0, "", "", 1, 5000, "", "CLI"},
        {"just below the own range", false, 0, "", "", 1, 2304, "", "-"},
        {"just above the own range", false, 0, "", "", 1, 20956, "", "-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResponseDataSource::install(c.installed ? &handler : nullptr);
        // Runs even when no handler is installed. A recorded code of 0 replaces the failure of the
        // case before, so nothing carries over.
        handler.fail(c.recorded, c.recordedText, c.recordedType);
        Resource::getInstance()->setOemString(c.wording);
        // Both strings start with a wrong value, so a result of "" proves that the function really
        // wrote it and did not just leave the argument alone.
        std::string msg = "stale";
        std::string type = "stale";
        helper.getfwerrordescription(c.error, msg, type);
        EXPECT_EQ(c.msg, msg);
        EXPECT_EQ(c.type, type);
    }
}

TEST_F(StatusRowsTest, FirmwareMessageIsBoundedAndKeepsAnEmptyType)
{
    struct Case {
        const char* what;
        bool installed;
        U32 recorded;
        std::string text;
        std::string type;
        std::string msg;
        std::string outType;
    };
    const std::string longText(700, 'x');
    // Here an empty type stays empty, whereas getfwerrordescription turns it into a dash. The 700
    // characters of the long text must shrink to 511, which with the terminating zero fill 512
    // bytes.
    const Case cases[] = {
        {"recorded failure", true, 7, "Invalid sequence number", "DCMD", "Invalid sequence number", "DCMD"},
        {"empty type stays empty", true, 7, "Timeout", "", "Timeout", ""},
        {"no failure", true, 0, "", "", "", ""},
        {"no handler", false, 0, "", "", "", ""},
        {"long text is cut to 511 characters", true, 7, longText, "IOCTL", std::string(511, 'x'), "IOCTL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResponseDataSource::install(c.installed ? &handler : nullptr);
        handler.fail(c.recorded, c.text, c.type);
        // Larger than the 512 bytes the function may use, so there is room behind the limit to
        // watch. The fill with z marks these bytes: index 511 is the last one allowed, and index
        // 512 must still hold its z afterwards.
        char text[520];
        std::memset(text, 'z', sizeof(text));
        std::string type = "stale";
        // The same code is passed in all cases and appears in none of the results; the expected
        // text and type are those recorded by the handler.
        helper.getFWErrorMsg(0x1234, text, type);
        EXPECT_EQ(c.msg, std::string(text));
        EXPECT_EQ(c.outType, type);
        EXPECT_EQ('z', text[512]) << "wrote past the 512 bytes it may use";
    }
}

TEST_F(StatusRowsTest, ReasonTextIsReportedOnce)
{
    ResponseDataSource::install(&handler);
    handler.reason = "Retry the command later.";
    char text[200];
    helper.getReasonCodeMsg(text);
    EXPECT_STREQ("Retry the command later.", text);
    // The first call cleared the reason, so the second finds none and has to empty the buffer,
    // which still holds the old text. It clears again all the same, hence two clears after two
    // calls.
    helper.getReasonCodeMsg(text);
    EXPECT_STREQ("", text);
    EXPECT_EQ(2, handler.clears);

    // Cut to 199 characters; nothing is written past the 200 bytes.
    handler.reason = std::string(300, 'r');
    // Ten bytes longer than the function may fill. With 199 characters and the terminating zero it
    // uses indexes 0 to 199, so the z at index 200 has to survive.
    char bounded[210];
    std::memset(bounded, 'z', sizeof(bounded));
    helper.getReasonCodeMsg(bounded);
    EXPECT_EQ(std::string(199, 'r'), std::string(bounded));
    EXPECT_EQ('z', bounded[200]);

    // Without a handler there is no reason and nothing to clear.
    ResponseDataSource::install(nullptr);
    // Puts text into the buffer first, since it is already empty after the second call above and
    // an untouched buffer would pass unnoticed.
    std::strcpy(text, "stale");
    helper.getReasonCodeMsg(text);
    EXPECT_STREQ("", text);
}

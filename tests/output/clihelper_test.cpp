// The result output core: the "Command Status" block and its descriptions and notes,
// "Detailed Status" and "Response Data", the one-document rule, the failure documents of
// an output file that cannot be made, the status block of controller-less commands and
// the small text helpers.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "output/CtError.h"
#include "output/OutputCapture.h"

using namespace json;
namespace fs = std::filesystem;

// Forward declarations are enough because these tests handle the two types through pointers alone.
class ControllerId;
class Controller;

namespace {

// The four notes are joined with no separator added, so their own endings count: kReboot ends in a
// space, while kSafe, kCompat and kReset do not. Trimming one of them changes the expected
// documents.
const std::string kSafe =
    "The Controller is running in safe mode;only limited operations are supported.To exit safe "
    "mode,Correct the problem and reboot your computer.";
const std::string kCompat = "CLI and Firmware are not compatible. For best results, Use the compatible versions.";
const std::string kReboot = "Please reboot the system for the changes to take effect. ";
const std::string kReset = "Please reset the Controller for the changes to take effect.";

// Stands in for the real version text so that whole documents can be compared byte for byte. The
// buffer's length goes unused: the text needs six bytes with its terminator.
void testVersion(char* buf, unsigned long)
{
    std::strcpy(buf, "9.9.1");
}
void testOS(char* buf)
{
    std::strcpy(buf, "TestOS1.0");
}
// Ignores its argument, so the made-up ids passed to setctrlId are not dereferenced here.
U8 displayId7(ControllerId*)
{
    return 7;
}

// The answer, the result code and the call counter of readSafeMode. They are globals because a
// plain function pointer carries no state, and SetUp puts them back before each test.
bool safeModeAnswer = false;
int safeModeStatus = 0;
int safeModeReads = 0;
// Counts the call first, so a failed read is counted too. On a non-zero status the caller's bool
// stays untouched, which leaves the caller to decide what a failed read means.
int readSafeMode(Controller*, bool* safeMode)
{
    ++safeModeReads;
    if (safeModeStatus == 0) {
        *safeMode = safeModeAnswer;
    }
    return safeModeStatus;
}

// A non-null address with no object behind it. It serves as long as the pointer is merely compared
// with null or handed to a hook that ignores it, as readSafeMode does.
Controller* someController()
{
    return reinterpret_cast<Controller*>(0x1000);
}

class CLIHelperTest : public OutputTest {
 protected:
    // The base class goes first because it resets CLIHelper: the hooks and the controller have to
    // be put in after that reset, not before it.
    void SetUp() override
    {
        OutputTest::SetUp();
        CLIHelper::cliVersionHook = testVersion;
        CLIHelper::osVersionHook = testOS;
        CLIHelper::safeModeHook = readSafeMode;
        safeModeAnswer = false;
        safeModeStatus = 0;
        safeModeReads = 0;
        // As the dispatcher does for a command on controller 0.
        CLIHelper::setctrlId(reinterpret_cast<ControllerId*>(0x10));
        CLIHelper::setController(someController());
        CLIHelper::setCtrlSasAddr(nullptr);
    }

    // The value of "Description" in the text output.
    std::string description(const std::string& text)
    {
        // The leading newline ties the match to the start of a line, so "Description = " inside
        // another value is not taken for the field.
        std::string key = "\nDescription = ";
        std::size_t at = text.find(key);
        if (at == std::string::npos) {
            return "<none>";
        }
        at += key.size();
        // If no newline follows, find gives npos and the count becomes huge; substr then stops at
        // the end of the text.
        return text.substr(at, text.find('\n', at) - at);
    }

    // A new object for each test, so its holders start empty. CLIHelper's static members outlive
    // it and depend on the resets in the fixture.
    CLIHelper helper;
};

}  // namespace

TEST_F(CLIHelperTest, SuccessAndFailureDocumentsByteExact)
{
    EXPECT_EQ(0, helper.handleOutput(0, ""));
    EXPECT_EQ(
        "CLI Version = 9.9.1\n"
        "Operating system = TestOS1.0\n"
        "Controller = 0\n"
        "Status = Success\n"
        "Description = None\n"
        "\n",
        out());
    EXPECT_TRUE(CLIHelper::errorHandled);

    // The fixture's screen keeps the success document, so the failure goes to a capture of its own
    // and can be compared whole.
    ScreenCapture failure;
    Writer::setScreenForTest(failure.stream());
    // Handling a document sets this flag, and while it is set a further handleOutput prints
    // nothing. Tests that write several documents clear it by hand.
    CLIHelper::errorHandled = false;
    Object row;
    row["Status"] = String("Failed");
    // HexDump prints 26 as 0x1A. The table sets it right-aligned under the five-character heading
    // ErrCd, hence the two spaces after "Failed".
    row["ErrCd"] = Number(26, Number::HexDump);
    helper.arrStat.Insert(row);
    helper.objObj["Drive"] = String("/c0/e252/s1");
    EXPECT_EQ(-1, helper.handleOutput(-1, "Drive is missing."));
    EXPECT_EQ(
        "CLI Version = 9.9.1\n"
        "Operating system = TestOS1.0\n"
        "Controller = 0\n"
        "Status = Failure\n"
        "Description = Drive is missing.\n"
        "\n"
        "Detailed Status :\n"
        "===============\n"
        "\n"
        "-------------\n"
        "Status ErrCd \n"
        "-------------\n"
        "Failed  0x1A \n"
        "-------------\n"
        "\n"
        "\n"
        "Drive = /c0/e252/s1\n"
        "\n",
        failure.text());
}

TEST_F(CLIHelperTest, JsonDocumentOfOneController)
{
    WriterFactory::setWriterType(WriterFactory::JSONWriter);
    // Count and index are both set to one: a run over a single controller, whose document
    // therefore has no separator after it.
    g_lCtMgmtCtrlCnt = g_lCtMgmtCtrlCntIndex = 1;
    helper.objObj["Size"] = RealNumber(5, RealNumber::NoDecimal);
    helper.handleOutput(0, "");
    // The frame around the documents has to be ended before the text is compared, as the expected
    // text runs to its last brace.
    Writer::closeFrame();
    EXPECT_EQ(
        "{\n"
        "\"Controllers\":[\n"
        "{\n"
        "\t&quot;Command Status&quot; : {\n"
        "\t\t&quot;CLI Version&quot; : &quot;9.9.1&quot;,\n"
        "\t\t&quot;Operating system&quot; : &quot;TestOS1.0&quot;,\n"
        "\t\t&quot;Controller&quot; : &quot;0&quot;,\n"
        "\t\t&quot;Status&quot; : &quot;Success&quot;,\n"
        "\t\t&quot;Description&quot; : &quot;None&quot;\n"
        "\t},\n"
        "\t&quot;Response Data&quot; : {\n"
        "\t\t&quot;Size&quot; : 5\n"
        "\t}\n"
        "}\n"
        "]\n"
        "}\n",
        out());
}

// Checks how handleOutput puts the description together. The notes come in the order safe mode,
// reboot or reset, compatibility, and opStat follows them directly. Without opStat the operation
// name with " Succeeded." or " Failed." is used, then cmdDescription; "None" stands where nothing
// is left.
TEST_F(CLIHelperTest, Descriptions)
{
    struct Case {
        const char* what;
        int retCode;
        std::string opStat;
        std::string oprStr;
        std::string cmdDescription;
        bool safe;
        bool compat;
        // 2 gives the reboot note and 3 the reset note; 0 and 1 give none.
        U8 resetStatus;
        // A non-zero value suppresses the safe mode and compatibility notes but leaves the reset
        // note, as the row with resetStatus 3 and adapterStatus 1 shows.
        U32 adapterStatus;
        std::string status;
        std::string description;
    };
    // Worked example: retCode 0, oprStr "Show Drive Information" and cmdDescription " More." give
    // "Show Drive Information" + " Succeeded." + " More."; the last space comes from the caller.
    // With retCode 5 and no extra text the same name ends in " Failed." and the status is Failure.
    const Case cases[] = {
        {"nothing given", 0, "", "", "", false, false, 0, 0, "Success", "None"},
        {"safe mode alone", 0, "", "", "", true, false, 0, 0, "Success", kSafe},
        {"compatibility alone is no description", 0, "", "", "", false, true, 0, 0, "Success", "None"},
        {"notes run together before opStat", 0, "Done.", "", "", false, true, 2, 0, "Success",
         kReboot + kCompat + "Done."},
        {"safe, reset and compatibility before opStat", 4, "Bad.", "", "", true, true, 3, 0, "Failure",
         kSafe + kReset + kCompat + "Bad."},
        {"operation failed", 5, "", "Show Drive Information", "", false, false, 0, 0, "Failure",
         "Show Drive Information Failed."},
        {"operation succeeded with extra text", 0, "", "Show Drive Information", " More.", false, false, 0, 0,
         "Success", "Show Drive Information Succeeded. More."},
        {"opStat wins over the operation name", 0, "Given.", "Show Drive Information", "", false, false, 0, 0,
         "Success", "Given."},
        {"extra text alone", 0, "", "", "Extra.", false, false, 0, 0, "Success", "Extra."},
        {"reset note alone", 0, "", "", "", false, false, 3, 0, "Success", kReset},
        {"unknown reset value", 0, "", "", "", false, false, 1, 0, "Success", "None"},
        {"abnormal adapter drops safe and compatibility notes", 0, "", "", "", true, true, 3, 1, "Success", kReset},
        {"abnormal adapter with opStat", 0, "Text.", "", "", true, true, 0, 2, "Success", "Text."},
    };
    for (const Case& c : cases) {
        ScreenCapture capture;
        Writer::setScreenForTest(capture.stream());
        CLIHelper::errorHandled = false;
        // One helper serves all the rows, so each input is assigned in each round, empty ones
        // included; otherwise a text from an earlier row would show up in a later description.
        helper.OprStr = c.oprStr;
        helper.cmdDescription = c.cmdDescription;
        safeModeAnswer = c.safe;
        CLIHelper::setCtrlCompatibilityWarningCondition(c.compat ? 1 : 0);
        CLIHelper::resetStatus = c.resetStatus;
        CLIHelper::setCtrlStatus(c.adapterStatus);
        EXPECT_EQ(c.retCode, helper.handleOutput(c.retCode, c.opStat)) << c.what;
        std::string text = capture.text();
        // The newlines on both sides make this match the whole line and not a longer status that
        // begins the same way.
        EXPECT_NE(std::string::npos, text.find("\nStatus = " + c.status + "\n")) << c.what;
        EXPECT_EQ(c.description, description(text)) << c.what;
        // handleOutput uses up the reset note and the extra text, so neither is repeated in the
        // next document.
        EXPECT_EQ(0, CLIHelper::resetStatus) << c.what;
        EXPECT_TRUE(helper.cmdDescription.empty()) << c.what;
    }
}

TEST_F(CLIHelperTest, SafeModeIsReadFreshAndAFailedReadCountsAsNotInSafeMode)
{
    // The stored status says safe mode while the hook fails. "None" below proves that the document
    // follows the hook's result and not the stored value.
    CLIHelper::setCtrlSafeModeStatus(1);
    safeModeStatus = 0x10000001;
    safeModeAnswer = true;
    helper.handleOutput(0, "");
    EXPECT_EQ("None", description(out()));
    EXPECT_EQ(1, safeModeReads);

    // Without a controller the answer is false and the hook is not called: the counter stays at 1.
    CLIHelper::setController(nullptr);
    EXPECT_FALSE(CLIHelper::getSafeModeStatus());
    EXPECT_EQ(1, safeModeReads);
}

TEST_F(CLIHelperTest, DetailedStatusAndResponseData)
{
    struct Case {
        const char* what;
        int retCode;
        bool splFlag;
        bool rows;
        bool object;
        bool array;
        bool detailed;
        // The text expected after the status block, or null where the document must end with that
        // block.
        const char* response;
    };
    const Case cases[] = {
        {"success hides the rows", 0, false, true, false, false, false, nullptr},
        {"SplFlag shows them on success", 0, true, true, false, false, true, nullptr},
        {"failure shows them", 3, false, true, false, false, true, nullptr},
        {"failure without rows", -1, false, false, false, false, false, nullptr},
        {"object wins over array", 0, false, false, true, true, false, "Obj = 1\n"},
        {"array alone", 0, false, false, false, true, false, "\n"},
    };
    for (const Case& c : cases) {
        ScreenCapture capture;
        Writer::setScreenForTest(capture.stream());
        CLIHelper::errorHandled = false;
        // Static, so it would carry over from the row before if it were not set in each round.
        CLIHelper::SplFlag = c.splFlag;
        // The holders keep their contents after a document is written, so they are emptied before
        // the next row fills them.
        helper.arrStat.Clear();
        helper.objObj.Clear();
        helper.arrObjObj.Clear();
        if (c.rows) {
            Object row;
            row["Status"] = String("Failed");
            helper.arrStat.Insert(row);
        }
        if (c.object) {
            helper.objObj["Obj"] = Number(1);
        }
        if (c.array) {
            helper.arrObjObj.Insert(String("scalar"));
        }
        helper.handleOutput(c.retCode, "");
        std::string text = capture.text();
        EXPECT_EQ(c.detailed, text.find("Detailed Status :") != std::string::npos) << c.what;
        std::string headEnd = "Description = " + std::string(c.retCode == 0 ? "None" : "None") + "\n";
        std::size_t statusEnd = text.find(headEnd);
        // Stops the test here, because the offsets below are worked out from statusEnd and would
        // be meaningless with npos.
        ASSERT_NE(std::string::npos, statusEnd) << c.what;
        // The offset skips the Description line and the one blank line that closes the status
        // block. For "Obj = 1\n" the rest must be "Obj = 1\n\n"; for the array holding just a
        // scalar it is two newlines. Rows with a detailed block are checked for its presence
        // alone.
        if (c.response != nullptr && !c.detailed) {
            EXPECT_EQ(std::string(c.response) + "\n", text.substr(statusEnd + headEnd.size() + 1)) << c.what;
        }
        if (c.response == nullptr && !c.detailed) {
            EXPECT_EQ(statusEnd + headEnd.size() + 1, text.size()) << c.what;
        }
    }
}

TEST_F(CLIHelperTest, ResponseDataIsStillHeldAfterItsDocument)
{
    // The document borrows the response data while it is written: the holders keep it
    // and a second document from them is the same, for an object and for an array.
    helper.objObj["Obj"]["Inner"] = Number(1);
    helper.objObj["Text"] = String("t");
    helper.handleOutput(0, "");
    std::string first = out();
    ASSERT_EQ(2u, helper.objObj.Size());
    // Reading through a const reference picks the const operator[], not the one the tests use to
    // add members.
    EXPECT_EQ(1u, static_cast<const Object&>(static_cast<const Object&>(helper.objObj)["Obj"]).Size());
    CLIHelper::errorHandled = false;
    helper.handleOutput(0, "");
    // The screen gathers text over the whole test, so two equal documents read as the first one
    // twice.
    EXPECT_EQ(first + first, out());

    // An object takes precedence over an array, so objObj must be empty for the array to be
    // printed.
    helper.objObj.Clear();
    Object row;
    row["A"] = Number(2);
    helper.arrObjObj.Insert(row);
    CLIHelper::errorHandled = false;
    helper.handleOutput(0, "");
    // Cuts off the two object documents, which leaves the first array document; the last check
    // skips that one as well.
    std::string withArray = out().substr(2 * first.size());
    EXPECT_EQ(1u, helper.arrObjObj.Size());
    CLIHelper::errorHandled = false;
    helper.handleOutput(0, "");
    EXPECT_EQ(withArray, out().substr(2 * first.size() + withArray.size()));
}

TEST_F(CLIHelperTest, OneDocumentPerController)
{
    helper.handleOutput(0, "");
    std::string first = out();
    // The late call still returns its own code, 42, although it prints nothing. Callers can pass
    // the result on without asking whether a document was already written.
    EXPECT_EQ(42, helper.handleOutput(42, "late"));
    EXPECT_EQ(first, out());

    // PrintOtcObj clears errorHandled, which lets the next document through.
    helper.PrintOtcObj();
    EXPECT_FALSE(CLIHelper::errorHandled);
    helper.handleOutput(0, "again");
    EXPECT_EQ("again", description(out().substr(first.size())));
}

TEST_F(CLIHelperTest, ControllerFieldAndObjectTexts)
{
    CLIHelper::displayIdHook = displayId7;
    // The fixture set an id before this hook was in place, so the id is set again with the hook
    // installed.
    CLIHelper::setctrlId(reinterpret_cast<ControllerId*>(0x10));
    // The setter takes a char*, hence the cast; a literal must not be written to. With
    // isSASObjController not yet set, the address is ignored and both getters use the id 7.
    CLIHelper::setCtrlSasAddr(const_cast<char*>("0X52E5A1B0"));
    EXPECT_EQ(7, CLIHelper::getctrlId());
    EXPECT_STREQ("7", CLIHelper::getSasAddr());
    EXPECT_STREQ("c7", CLIHelper::getCtrlIDorSasAddr());

    isSASObjController = true;
    // 28 characters, longer than either getter returns. getSasAddr gives the first 19;
    // getCtrlIDorSasAddr gives 29 in all, "sas" and the first 26 of the address.
    char longAddress[] = "0X52E5A1B0000272AB0123456789";
    CLIHelper::setCtrlSasAddr(longAddress);
    EXPECT_STREQ("0X52E5A1B0000272AB0", CLIHelper::getSasAddr());
    EXPECT_STREQ("sas0X52E5A1B0000272AB01234567", CLIHelper::getCtrlIDorSasAddr());
    helper.handleOutput(0, "");
    EXPECT_NE(std::string::npos, out().find("\nController = 0X52E5A1B0000272AB0\n"));

    // The fixture's screen already holds a "Controller =" line, so the absence of one can be
    // tested only on a new capture.
    ScreenCapture none;
    Writer::setScreenForTest(none.stream());
    CLIHelper::errorHandled = false;
    CLIHelper::setctrlId(nullptr);
    helper.handleOutput(0, "");
    EXPECT_EQ(std::string::npos, none.text().find("Controller ="));
    EXPECT_NE(std::string::npos, none.text().find("Status = Success"));
}

// The command's own words stay beside the lost file's failure: what it did is not hidden.
TEST_F(CLIHelperTest, PrinterFileThatCannotBeOpenedFailsTheStatus)
{
    // A change whose own answer says nothing ("None") names what it did beside the
    // failure, and only where the command's own words are none.
    const struct {
        int status;
        const char* opStat;
        const char* changeMade;
        const char* expected;
    } cases[] = {
        {0, "", "", "Could not generate log file."},
        {0, "Delete VD succeeded", "", "Could not generate log file. Delete VD succeeded"},
        {3, "Delete VD failed", "", "Could not generate log file. Delete VD failed"},
        {0, "", "Invalidated slot 1.", "Could not generate log file. Invalidated slot 1."},
        {0, "Delete VD succeeded", "Invalidated slot 1.", "Could not generate log file. Delete VD succeeded"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.opStat);
        // Hides the fixture's member of the same name: out() would read the other capture, so the
        // text is taken from this one.
        ScreenCapture screen;
        Writer::setScreenForTest(screen.stream());
        CLIHelper::errorHandled = false;
        helper.changeMade = c.changeMade;
        // handleOutput clears this flag and the log file option when it reports the loss, as
        // checked below, so both are set again for each row.
        errorCase = true;
        json::Writer::is_log_file_option_selected = true;
        // A lost file never exits 0; a command's own failure keeps its status.
        EXPECT_EQ(c.status != 0 ? c.status : -1, helper.handleOutput(c.status, c.opStat));
        std::string text = screen.text();
        EXPECT_NE(std::string::npos, text.find("\nStatus = Failure\n"));
        EXPECT_EQ(c.expected, description(text));
        EXPECT_FALSE(errorCase);
        EXPECT_FALSE(json::Writer::is_log_file_option_selected);
    }
    // With its file written, the change's answer is its own.
    ScreenCapture screen;
    Writer::setScreenForTest(screen.stream());
    CLIHelper::errorHandled = false;
    helper.changeMade = "Invalidated slot 1.";
    EXPECT_EQ(0, helper.handleOutput(0, ""));
    EXPECT_EQ("None", description(screen.text()));
    helper.changeMade.clear();
}

// The writer's own output file cannot be made: a second document on standard output says
// so, instead of the document vanishing.
TEST_F(CLIHelperTest, WriterFileThatCannotBeOpenedIsReportedOnStandardOutput)
{
    // The directory is missing, so the file cannot be created. The process id in its name keeps it
    // from meeting a directory that happens to exist.
    fs::path missing = fs::temp_directory_path() / ("zyl_no_such_dir_" + std::to_string(getpid())) / "x.log";
    json::Writer::fileName = missing.string();
    json::Writer::is_log_file_option_selected = true;
    // The hook still answers false, yet the report below carries the safe mode text: it follows
    // this stored status, unlike an ordinary document, which asks the hook.
    CLIHelper::setCtrlSafeModeStatus(1);
    EXPECT_EQ(-1, helper.handleOutput(0, ""));
    // The report is shorter than a normal document: no version or system line, the controller as
    // "c0", and a space between the safe mode text and the message.
    EXPECT_EQ(
        "Controller = c0\n"
        "Status = Failure\n"
        "Description = " +
            kSafe +
            " Destination Path given is wrong.\n"
            "\n",
        out());
    // errorCase stays set after the report while the file option is dropped. The next document
    // therefore goes to the screen and fails as well, and that one clears the flag.
    EXPECT_TRUE(errorCase);
    EXPECT_FALSE(json::Writer::is_log_file_option_selected);

    // The next document reports the failure too, on standard output.
    ScreenCapture next;
    Writer::setScreenForTest(next.stream());
    CLIHelper::errorHandled = false;
    EXPECT_EQ(-1, helper.handleOutput(0, ""));
    EXPECT_EQ("Could not generate log file.", description(next.text()));
    EXPECT_FALSE(errorCase);
}

// A write that fails half-way (here past the file size limit) loses the document as
// surely as a file that cannot be made: reported on standard output, and never success.
TEST_F(CLIHelperTest, WriterFileThatFailsAWriteIsReportedOnStandardOutput)
{
    const std::string report =
        "Controller = c0\n"
        "Status = Failure\n"
        "Description = Destination Path given is wrong.\n"
        "\n";
    struct Case {
        const char* how;
        // Returns true when the call reported the lost document. The two entry points say so
        // differently: handleOutput with -1, buildnPrintObj with false.
        std::function<bool()> write;
    };
    const Case cases[] = {
        {"handleOutput", [this] { return helper.handleOutput(0, "") == -1; }},
        {"buildnPrintObj",
         [this] {
             // The empty block serves both as the information and as the target. Empty information
             // adds no member, so the block ends up with the three status fields.
             Object block;
             CtError::getInstance()->buildStatusJson(0, "", block, block, false);
             return !helper.buildnPrintObj(block, helper.objObj);
         }},
    };
    for (const Case& c : cases) {
        ScreenCapture screen;
        Writer::setScreenForTest(screen.stream());
        // A lost file leaves errorCase set, which would send the second case down the path for an
        // earlier failure. Both flags are cleared so that each case meets the failed write itself.
        errorCase = false;
        DriveFull = false;
        CLIHelper::errorHandled = false;
        fs::path file = fs::current_path() / "full.log";
        // Removes what an interrupted run may have left, so the size starts from nothing.
        fs::remove(file);
        json::Writer::fileName = file.string();
        json::Writer::is_log_file_option_selected = true;
        // Pads the document so that it clearly outgrows the limit set below.
        helper.objObj["Padding"] = String(std::string(100, 'x'));

        bool failed = false;
        {
            // The limit object lives only for the write. The result is kept in a variable and
            // checked after the block, so that no test message is written while the object exists.
            FileSizeLimit tiny(4);
            failed = c.write();
        }

        EXPECT_TRUE(failed) << c.how;
        EXPECT_EQ(report, screen.text()) << c.how;
        EXPECT_FALSE(json::Writer::is_log_file_option_selected) << c.how;
        fs::remove(file);
    }
}

// With KivLogCmd set, the status block is left out and the one-document rule does not hold:
// errorHandled is not cleared between the two calls, yet both documents appear.
TEST_F(CLIHelperTest, LogCommandDocumentsCarryNoHeadline)
{
    CLIHelper::KivLogCmd = true;
    helper.objObj["Log"] = String("line");
    helper.handleOutput(0, "");
    helper.handleOutput(0, "");
    EXPECT_EQ("\nLog = line\n\n\nLog = line\n\n", out());
}

TEST_F(CLIHelperTest, BuildnPrintObjWithTheControllerlessStatusBlock)
{
    Object info;
    info["Controller Count"] = Number(2);
    Object block;
    EXPECT_EQ(0, CtError::getInstance()->buildStatusJson(0, "", info, block, false));
    // Changed after the block was built: the count of 2 found at the end shows that the block
    // holds its own copy.
    info["Controller Count"] = Number(9);
    Object response;
    response["Summary"] = String("ok");
    helper.buildnPrintObj(block, response);
    EXPECT_EQ(
        "Status Code = 0\n"
        "Status = Success\n"
        "Description = None\n"
        "\n"
        "Summary = ok\n"
        "\n",
        out());
    // buildnPrintObj marks the document as handled just as handleOutput does.
    EXPECT_TRUE(CLIHelper::errorHandled);
    Object::const_iterator last = block.Begin();
    // Skips Status Code, Status and Description to reach the fourth member. It is in the block
    // although the printed text above does not show it.
    last += 3;
    // The name is checked before the casts below, which are not checked at run time.
    ASSERT_EQ("Object Information", last->name);
    const Number& count = static_cast<const Object&>(last->element)["Controller Count"];
    EXPECT_EQ(2, count.Value());
}

TEST(CtErrorStatusBlock, Fields)
{
    const std::string safeAll =
        "At least one Controller is in safe mode;only limited operations are supported.To "
        "exit safe mode,Correct the problem and reboot your computer.";
    struct Case {
        int code;
        std::string legacy;
        bool safe;
        const char* status;
        std::string description;
    };
    // The safe mode text is followed by one space even when the legacy text is empty, so that row
    // ends in a space. "None" appears where both are absent. The last row shows the limit: the
    // joined text is cut to 2047 characters, prefix included.
    const Case cases[] = {
        {-1, "", false, "Failure", "None"},
        {0, "All good.", false, "Success", "All good."},
        {0, "", true, "Success", safeAll + " "},
        {5, "Bad.", true, "Failure", safeAll + " Bad."},
        {0, std::string(3000, 'x'), true, "Success", (safeAll + " " + std::string(3000, 'x')).substr(0, 2047)},
    };
    // These tests run without the fixture, so the default wording has to be restored here.
    Resource::resetForTest();
    for (const Case& c : cases) {
        Object info;
        Object block;
        CtError::getInstance()->buildStatusJson(c.code, c.legacy, info, block, c.safe);
        // Empty information adds no fourth member. The assertion also guards the unchecked casts
        // that follow.
        ASSERT_EQ(3u, block.Size());
        EXPECT_EQ(c.code, static_cast<const Number&>(static_cast<const Object&>(block)["Status Code"]).Value());
        EXPECT_EQ(c.status, static_cast<const String&>(static_cast<const Object&>(block)["Status"]).Value());
        EXPECT_EQ(c.description, static_cast<const String&>(static_cast<const Object&>(block)["Description"]).Value());
    }
}

TEST(CLIHelperText, Trimming)
{
    struct Case {
        const char* in;
        const char* ltrim;
        const char* rtrim;
        const char* trim;
    };
    // rtrim keeps the first character even if it is a blank: three spaces become one, while trim
    // leaves nothing. Tab, vertical tab, form feed, newline and carriage return count as blanks
    // too.
    const Case cases[] = {
        {"   ", "", " ", ""},
        {"", "", "", ""},
        {" \t a b \n\r", "a b \n\r", " \t a b", "a b"},
        {"x", "x", "x", "x"},
        {"\v\fx", "x", "\v\fx", "x"},
    };
    for (const Case& c : cases) {
        // Each function gets its own writable copy, so a change made by one cannot affect the
        // next. The longest input needs ten bytes with its terminator.
        char a[32], b[32], t[32];
        std::strcpy(a, c.in);
        std::strcpy(b, c.in);
        std::strcpy(t, c.in);
        EXPECT_STREQ(c.ltrim, CLIHelper::ltrim(a)) << c.in;
        EXPECT_STREQ(c.rtrim, CLIHelper::rtrim(b)) << c.in;
        EXPECT_STREQ(c.trim, CLIHelper::trim(t)) << c.in;
    }
    EXPECT_EQ(nullptr, CLIHelper::ltrim(nullptr));
    EXPECT_EQ(nullptr, CLIHelper::rtrim(nullptr));
}

TEST(CLIHelperText, CharacterClasses)
{
    struct Case {
        std::string data;
        U32 maxBytes;
        U8 charType;
        int valid;
    };
    // Type 1 refuses a space, which types 0 and 2 accept; 0x7F and bytes from 0x80 up fail where
    // tested with types 0 to 2. The unknown type 9 accepts even control characters. "ab c" passes
    // type 1 because maxBytes 2 ends the check before the space, and an empty text is valid.
    const Case cases[] = {
        {"a b", 10, 1, 0},       {"a b", 10, 2, 1},   {"a b", 10, 0, 1},   {"ab c", 2, 1, 1},   {"a\x80", 10, 0, 0},
        {"a\x80", 10, 1, 0},     {"a\xff", 10, 2, 0}, {"a\x7f", 10, 0, 0}, {"a\x7f", 10, 2, 0}, {"a\tb", 10, 2, 0},
        {"a\x7f\x01", 10, 9, 1}, {"", 10, 1, 1},      {"~", 10, 0, 1},
    };
    for (const Case& c : cases) {
        std::string copy = c.data;
        EXPECT_EQ(c.valid, CLIHelper::isValidCharArrayRange(&copy[0], c.maxBytes, c.charType))
            << c.data << " type " << int(c.charType);
    }
    // Only the first 1023 characters are looked at.
    std::string longText(1023, 'a');
    // The space is character 1024. Type 1 would refuse it, so the result 1 shows that it was not
    // reached, although maxBytes allows 5000.
    longText += ' ';
    EXPECT_EQ(1, CLIHelper::isValidCharArrayRange(&longText[0], 5000, 1));
}

TEST(CLIHelperText, NameTables)
{
    struct Algo {
        U8 code;
        const char* name;
        int keySize;
    };
    // The size is in bytes: 2048 / 8 = 256 for RSA2048, and 521 bits round up to 66. The codes do
    // not follow the size: 5 is RSA4096 and 6 is RSA3072. -7 marks names for which no size is
    // stored.
    const Algo algos[] = {
        {0, "Unused", -7},     {1, "RSA256", 32},     {2, "RSA512", 64},   {3, "RSA1024", 128},
        {4, "RSA2048", 256},   {5, "RSA4096", 512},   {6, "RSA3072", 384}, {7, "ECDSA_P256", 32},
        {8, "ECDSA_P384", 48}, {9, "ECDSA_P521", 66}, {10, "LMS_HSS", -7}, {11, "ML_DSA_87", -7},
        {12, "ML_DSA_65", -7}, {13, "ML_DSA_44", -7}, {14, "-", -7},       {255, "-", -7},
    };
    for (const Algo& a : algos) {
        // Set anew in each round to a value that is no key size, so a size left unwritten can be
        // told from one that was stored.
        int keySize = -7;
        EXPECT_STREQ(a.name, CLIHelper::getEncAlgorithmName(a.code, &keySize)) << int(a.code);
        EXPECT_EQ(a.keySize, keySize) << int(a.code);
    }
    EXPECT_STREQ("Unassigned", CLIHelper::getAutoAssignPolicyName(0));
    EXPECT_STREQ("Supervisor", CLIHelper::getAutoAssignPolicyName(1));
    EXPECT_STREQ("Weighted Round Robin", CLIHelper::getAutoAssignPolicyName(2));
    EXPECT_STREQ("Unknown", CLIHelper::getAutoAssignPolicyName(3));
    const char* sizes[] = {"64KiB", "128KiB", "256KiB", "512KiB", "1024KiB", "-"};
    // Indexes 0 to 4 double from 64KiB, so 4 gives 1024KiB; 5 is the first one outside the table.
    for (U8 i = 0; i < 6; ++i) {
        EXPECT_STREQ(sizes[i], CLIHelper::getCacheBypassIOSize(i));
    }
    EXPECT_STREQ("-", CLIHelper::getCacheBypassIOSize(200));

    // The values sit far apart on purpose. A difference cut to 16 bits would turn 3 - 65535 into 4
    // and report the wrong order; 0 - 255 cut to 8 bits would become 1 in the same way.
    U16 a = 3, b = 65535;
    U8 c = 0, d = 255;
    EXPECT_LT(sortU16ListFunc(&a, &b), 0);
    EXPECT_GT(sortU16ListFunc(&b, &a), 0);
    EXPECT_EQ(0, sortU16ListFunc(&a, &a));
    EXPECT_LT(sortU8ListFunc(&c, &d), 0);
    EXPECT_GT(sortU8ListFunc(&d, &c), 0);
}

// A JSON run over two controllers where the second writes two documents (as the log
// commands do): one frame, three elements.
TEST_F(CLIHelperTest, JsonRunOverTwoControllersStaysOneFrame)
{
    WriterFactory::setWriterType(WriterFactory::JSONWriter);
    g_lCtMgmtCtrlCnt = g_lCtMgmtCtrlCntIndex = 2;
    helper.handleOutput(0, "");
    for (int document = 0; document < 2; ++document) {
        // Clears errorHandled, without which the documents after the first would be dropped.
        helper.PrintOtcObj();
        helper.objObj["Part"] = Number(document);
        helper.handleOutput(0, "");
    }
    Writer::closeFrame();
    std::string text = out();
    const std::string opening = "{\n\"Controllers\":[\n{\n";
    const std::string closing = "\n}\n]\n}\n";
    ASSERT_EQ(opening, text.substr(0, opening.size()));
    ASSERT_EQ(closing, text.substr(text.size() - closing.size()));
    std::size_t separators = 0;
    // Matches the break between two documents. Closing braces inside a document are indented by a
    // tab and so do not follow a newline directly. Three documents give two breaks.
    for (std::size_t at = text.find("\n},\n{\n"); at != std::string::npos; at = text.find("\n},\n{\n", at + 1)) {
        ++separators;
    }
    EXPECT_EQ(2u, separators);
    // The plural occurs once, in the opening; the field inside a document is "Controller". A
    // second match would mean that a second frame was opened.
    EXPECT_EQ(std::string::npos, text.find("Controllers", opening.size()));
}

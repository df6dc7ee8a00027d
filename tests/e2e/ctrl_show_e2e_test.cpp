// The controller show command end to end: the plain show of every default controller
// and of controllers whose reads fail (the basic block, the configuration, the energy
// pack), and every property word of rates, timings and drive-failure options on hosts
// that report, leave out or refuse its value; text and JSON, whole output and exit
// status.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "e2e/E2eTexts.h"
#include "e2e/ExpectedFiles.h"
#include "e2e/RunProgram.h"

namespace {

// Host descriptions and documents keep their key order.
using OrderedJson = nlohmann::ordered_json;
using Edit = std::function<void(OrderedJson& instance)>;

// A sample host with one instance changed.
std::string hostEdited(const std::string& name, const Edit& edit, size_t instance = 0)
{
    // The edit gets a reference into the parsed document, so what it assigns is in the text
    // returned here. Keys an edit names but the sample lacks, such as "faults" or "overrides",
    // come into being on assignment, which is why the edits below never test for them. It also
    // means that a mistyped key raises no error here: the host simply keeps its old behaviour.
    OrderedJson host = OrderedJson::parse(sampleHost(name));
    edit(host["instances"][instance]);
    return host.dump(1);
}

// The RAID controller of the default site with some property values set.
std::string defaultWithValues(const OrderedJson& values)
{
    return hostEdited("default", [&](OrderedJson& i) {
        // Each field is a single flat key, dots included: "OnOffProperties.flags.abortCCOnError"
        // sets one entry of that name in "values" and does not descend into nested objects. Fields
        // not named keep the sample's values.
        for (const auto& [field, value] : values.items())
            i["controller"]["properties"]["values"][field] = value;
    });
}

// Sets the stored name as given, with no trimming or cleaning. What the show makes of a tab or of
// an empty name is therefore the program's doing and not the helper's.
std::string defaultWithName(const std::string& name)
{
    return hostEdited("default", [&](OrderedJson& i) { i["controller"]["properties"]["name"] = name; });
}

// Replaces the whole "notReported" list of the RAID controller, so a field the sample might
// already list there has to be passed again to stay unreported. The names are the same dotted ones
// that defaultWithValues takes.
std::string defaultNotReporting(const std::vector<std::string>& fields)
{
    return hostEdited("default", [&](OrderedJson& i) { i["controller"]["properties"]["notReported"] = fields; });
}

// The count is in milliseconds since 1970. For example, 1784110830999 loses its last 999 when cut
// to whole seconds, and 1784110830 seconds read as UTC are 2026/07/15 10:20:30, the text the clock
// cases expect.
std::string defaultWithClock(unsigned long long milliseconds)
{
    return hostEdited("default", [&](OrderedJson& i) { i["controller"]["clock"] = milliseconds; });
}

// The RAID controller's clock requests (IO unit control) answered with an IOC status.
std::string defaultClockRefused(const char* iocStatus)
{
    // The "8" is an object key and not an array index, so it must stay a string. The status is
    // text too, such as "0x0004", and the expected row shows it as the decimal ErrCd 4.
    return hostEdited("default", [&](OrderedJson& i) { i["faults"]["iocStatus"]["8"] = iocStatus; });
}

// The RAID controller of the default site with firmware requests refused: opcode and
// firmware status.
std::string defaultRefusing(const std::vector<std::pair<const char*, int>>& refused)
{
    return hostEdited("default", [&](OrderedJson& i) {
        // Entries are appended, so overrides the sample may hold already stay in the list, and
        // several refusals can be combined in one host, as the case that refuses both the
        // configuration and the energy pack does.
        for (const auto& [opcode, fwStatus] : refused)
            i["overrides"]["dcmd"].push_back({{"opcode", opcode}, {"fwStatus", fwStatus}});
    });
}

// Changes the status of a refusal the sample already describes. It touches the first entry of the
// override list only, so the samples used with it must keep the request that matters in first
// place; reordering that list would quietly change another request.
std::string withFwStatus(const char* name, int fwStatus)
{
    return hostEdited(name, [&](OrderedJson& i) { i["overrides"]["dcmd"][0]["fwStatus"] = fwStatus; });
}

// The opcodes are kept as text because the override entries of the host description hold them that
// way. They are matched with a firmware status in defaultRefusing.
const char kConfigGet[] = "0x04010000";
const char kEnergyPackStatusGet[] = "0x07010000";

// The JSON form is recognised by the exact argument "J", wherever it stands on the line. A
// lower-case "j" would count as text here, and the JSON checks of the whole-output test would be
// skipped for that case.
bool isJson(const std::vector<std::string>& args)
{
    return std::find(args.begin(), args.end(), "J") != args.end();
}

// ---- whole outputs ----------------------------------------------------------------------

struct ShowCase {
    // Serves twice: as the last part of the test's name, where GoogleTest accepts only letters,
    // digits and underscores, and as the name under which the expected output is looked up.
    // Renaming a case therefore means renaming its expected output too.
    const char* name;
    std::string host;
    // The complete argument list, including "J" for the JSON form, since this test runs the line
    // exactly as written. The property cases further down differ: there the test adds "J" itself.
    std::vector<std::string> args;
    int exitStatus;
};

// GoogleTest finds this by argument-dependent lookup and uses it to print the parameter. Without
// it a failure would print the raw bytes of the structure, as the type has no output operator.
void PrintTo(const ShowCase& c, std::ostream* os)
{
    *os << c.name;
}

class CtrlShowE2eTest : public ::testing::TestWithParam<ShowCase> {};

TEST_P(CtrlShowE2eTest, WholeOutputAndExitStatus)
{
    const ShowCase& c = GetParam();
    ScratchFolder dir;
    RunResult r = runOnHost(dir, c.host, c.args);
    // A non-fatal check, so a wrong exit status still lets the output be compared, and one run
    // reports both differences.
    EXPECT_EQ(r.status, c.exitStatus);
    expectWholeOutput("ctrl_show", c.name, c.args, withSystemTime(r.out));
    if (isJson(c.args)) {
        // The text comparison above pins the exact output; this part checks a rule that holds
        // across the cases whatever they print, so an expected file that was recorded with
        // contradicting parts is still noticed.
        nlohmann::json parsed = nlohmann::json::parse(documentText(r.out));
        // Gathers over the controllers in the document: a single "Failure" is enough to make it
        // true, and later successes do not clear it.
        bool failed = false;
        for (const nlohmann::json& ctrl : parsed.at("Controllers")) {
            const nlohmann::json& status = ctrl.at("Command Status");
            failed = failed || status.at("Status") == "Failure";
            // A failure always says which piece failed.
            EXPECT_EQ(status.contains("Detailed Status"), status.at("Status") == "Failure");
        }
        // The exit status and the document have to agree in both directions: a nonzero status
        // needs at least one failed controller, and a failed controller needs a nonzero status. A
        // case that expects 2 or 255 thus fails if its document claims success, even when the text
        // matches.
        EXPECT_EQ(failed, c.exitStatus != 0);
    }
}

// Pairs of cases with and without a trailing "J" run the same host through both output forms. Each
// name needs its own expected output, so a new case is complete only when that has been added as
// well.
std::vector<ShowCase> showCases()
{
    // The same loose drive as in the unmodified sample, but the first enclosure now reports an
    // incomplete slot map as well. The two hosts reach the reading by drive list for different
    // reasons, which is why both are run.
    const std::string looseByList =
        hostEdited("loose-drive", [](OrderedJson& i) { i["controller"]["enclosures"][0]["slotMapIncomplete"] = true; });
    // Three kinds of exit status meet here. Plain shows that run to their end use the shared
    // kPlainShowExit, and the foreign host ends with 0. A basic block that cannot be read ends the
    // show with 2, the code its detailed status carries too. A property word that fails ends with
    // 255, whether the value is missing, unsupported or refused by the firmware.
    return {
        // The battery the description holds is present, supported and shown.
        {"BatteryHostShow", sampleHost("battery-controller"), {"/c0", "show"}, kPlainShowExit},
        {"BatteryHostShowJ", sampleHost("battery-controller"), {"/c0", "show", "J"}, kPlainShowExit},
        {"C0Show", defaultHost(), {"/c0", "show"}, kPlainShowExit},
        {"C0ShowJ", defaultHost(), {"/c0", "show", "J"}, kPlainShowExit},
        {"C1Show", defaultHost(), {"/c1", "show"}, kPlainShowExit},
        {"C1ShowJ", defaultHost(), {"/c1", "show", "J"}, kPlainShowExit},
        // The controller behind the host NVMe driver.
        {"C2Show", defaultHost(), {"/c2", "show"}, kPlainShowExit},
        // Foreign drives: the summary of their drive group, the drives that can and
        // cannot be imported (a locked one among them); the controller's own
        // configuration follows.
        {"ForeignHostShow", sampleHost("foreign-config"), {"/c0", "show"}, 0},
        {"ForeignHostShowJ", sampleHost("foreign-config"), {"/c0", "show", "J"}, 0},
        // A drive outside every enclosure leaves the map of all enclosures incomplete, so
        // the drives are read by the drive list, as they are when an enclosure's map
        // arrives incomplete: the drive is listed first, in enclosure 0 (no path of it
        // names an enclosure).
        {"DriveOutsideTheSlotMaps", sampleHost("loose-drive"), {"/c0", "show"}, kPlainShowExit},
        {"DriveOutsideReadByTheDriveList", looseByList, {"/c0", "show"}, kPlainShowExit},
        {"DriveOutsideReadByTheDriveListJ", looseByList, {"/c0", "show", "J"}, kPlainShowExit},
        {"PersonalityReadFails", sampleHost("personality-fails"), {"/c0", "show"}, 2},
        {"PersonalityReadFailsJ", sampleHost("personality-fails"), {"/c0", "show", "J"}, 2},
        {"PropertiesReadFailsPlainShowGoesOn", sampleHost("properties-fail"), {"/c0", "show"}, kPlainShowExit},
        {"RebuildRate", defaultHost(), {"/c0", "show", "rebuildrate"}, 0},
        {"RebuildRateJ", defaultHost(), {"/c0", "show", "rebuildrate", "J"}, 0},
        {"AbortCcOnError", defaultHost(), {"/c0", "show", "abortcconerror"}, 0},
        {"BgiRateUnavailable", defaultHost(), {"/c1", "show", "bgirate"}, 255},
        {"BgiRateUnavailableJ", defaultHost(), {"/c1", "show", "bgirate", "J"}, 255},
        {"Ps", defaultHost(), {"/c0", "show", "ps"}, 0},
        {"PdFailEventOptionsUnsupported", defaultHost(), {"/c1", "show", "pdfaileventoptions"}, 255},
        {"RebuildRateRefused", sampleHost("properties-fail"), {"/c0", "show", "rebuildrate"}, 255},
        {"RebuildRateRefusedJ", sampleHost("properties-fail"), {"/c0", "show", "rebuildrate", "J"}, 255},
    };
}

// The case name becomes the last part of the full test name, as in
// Runs/CtrlShowE2eTest.WholeOutputAndExitStatus/C0Show. GoogleTest rejects duplicate names within
// one instantiation, but "RebuildRate" may appear here and among the property cases because those
// belong to another suite.
INSTANTIATE_TEST_SUITE_P(Runs, CtrlShowE2eTest, ::testing::ValuesIn(showCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the detailed status of a plain show that failed ------------------------------------

struct FailureCase {
    const char* name;
    std::string host;
    // The controller argument alone, such as "/c0". The test builds both command lines from it,
    // with and without "J", so this must name a single controller: only the first one in the
    // document is looked at.
    const char* controller;
    // Compared after parsing, so blanks in this text do not matter. The order of the keys does:
    // ordered_json keeps its members in a sequence and compares them in that sequence.
    std::string detailed;  // "Detailed Status" as JSON
    int exitStatus;
    // Only the presence of these keys is tested. A key that should be gone is not covered by
    // leaving it out of this list.
    std::vector<std::string> pieces;  // keys of the response that are still there
};

void PrintTo(const FailureCase& c, std::ostream* os)
{
    *os << c.name;
}

class CtrlShowFailureE2eTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(CtrlShowFailureE2eTest, OneRowOfTheLatestFailure)
{
    // The JSON run carries the detailed checks, and a second run in text form confirms only that
    // the exit status does not depend on the output form.
    const FailureCase& c = GetParam();
    ScratchFolder dir;
    RunResult r = runOnHost(dir, c.host, {c.controller, "show", "J"});
    EXPECT_EQ(r.status, c.exitStatus);
    OrderedJson parsed = OrderedJson::parse(documentText(r.out));
    const OrderedJson& ctrl = parsed.at("Controllers").at(0);
    EXPECT_EQ(ctrl.at("Command Status").at("Status"), "Failure");
    // With the default value a document without "Detailed Status" yields null, which differs from
    // the expected array, and the test reports a plain mismatch instead of ending in an exception.
    // Comparing the whole array also proves that there is exactly one row, even where several
    // steps failed.
    EXPECT_EQ(ctrl.at("Command Status").value("Detailed Status", OrderedJson()), OrderedJson::parse(c.detailed));
    // Shows that a failing step does not take the rest of the response with it: the parts read
    // before and after it are still delivered.
    for (const std::string& key : c.pieces)
        EXPECT_TRUE(ctrl.at("Response Data").contains(key)) << key;
    // A folder of its own, because a scratch folder carries the state of a host from one run to
    // the next, as the last test of this file relies on. The text run must start from the same
    // description as the JSON run.
    ScratchFolder textDir;
    EXPECT_EQ(runOnHost(textDir, c.host, {c.controller, "show"}).status, c.exitStatus);
}

// The two zeros belong to the expected wording and do not follow the status: with firmware status
// 4 the row holds ErrCd 4, and this sentence still says 0 twice.
const char kFwErrorText[] =
    "The requested operation cannot be completed because of a firmware error 0 and sub error code 0";

// Builds the row as an object, so that the message is escaped by the library, and puts the
// brackets around its text to make an array of one. detailedRow("DCMD", 6, "x") gives
// [{"Status":"Failed","ErrType":"DCMD","ErrCd":6,"ErrMsg":"x"}]. The members stand in the order
// the program prints them, which the ordered comparison checks.
std::string detailedRow(const char* errType, int code, const std::string& message)
{
    return "[" +
           OrderedJson({{"Status", "Failed"}, {"ErrType", errType}, {"ErrCd", code}, {"ErrMsg", message}}).dump() + "]";
}

std::vector<FailureCase> failureCases()
{
    // What remains of the response when only the configuration read fails. The energy pack is
    // among it, which shows that the steps after the failed one still run.
    const std::vector<std::string> afterTheConfiguration = {"Product Name", "Physical Drives", "Enclosures",
                                                            "Energy Pack Info"};
    // ErrCd is the low byte of the firmware status: 4 stays 4, while 256 is 0x100 and becomes 0,
    // with the full number left only in the message. A failing later step ends with 255 whatever
    // its code. When the basic block fails, the code itself is the exit status, so 2 gives 2, and
    // a byte of 0 has to become 255 or the failure would look like success.
    return {
        // The drive groups and the missing drives both fail on the configuration read.
        {"ConfigurationReadFails", defaultRefusing({{kConfigGet, 4}}), "/c0", detailedRow("DCMD", 4, kFwErrorText), 255,
         afterTheConfiguration},
        {"ConfigurationReadFailsWithLowByteZero", defaultRefusing({{kConfigGet, 256}}), "/c0",
         detailedRow("DCMD", 0, "Failed with dcmd status 256 "), 255, afterTheConfiguration},
        // Three steps fail; the detailed status keeps the last one's row only.
        {"ConfigurationAndEnergyPackFail",
         defaultRefusing({{kConfigGet, 4}, {kEnergyPackStatusGet, 6}}),
         "/c0",
         detailedRow("DCMD", 6, "The command is unknown and not supported at this time. Dcmd opcode 0x0"),
         255,
         {"Product Name", "Physical Drives", "Enclosures"}},
        {"EnergyPackStatusFails",
         defaultRefusing({{kEnergyPackStatusGet, 4}}),
         "/c0",
         detailedRow("DCMD", 4, kFwErrorText),
         255,
         {"Drive Groups", "Virtual Drives", "Physical Drives"}},
        // The basic block fails: the show ends, the exit status is the status's low
        // byte, or 255 when that byte is 0.
        {"PersonalityReadFails",
         sampleHost("personality-fails"),
         "/c0",
         detailedRow("-", 2, "Failed to read Controller information."),
         2,
         {"Controller Personality"}},
        {"PersonalityReadFailsWithLowByteZero",
         withFwStatus("personality-fails", 256),
         "/c0",
         detailedRow("-", 0, "Failed to read Controller information."),
         255,
         {"Controller Personality"}},
    };
}

INSTANTIATE_TEST_SUITE_P(Steps, CtrlShowFailureE2eTest, ::testing::ValuesIn(failureCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// "/call show" is each controller's show in turn.
TEST(CtrlShowAllControllersE2eTest, EachControllersShowInTurn)
{
    // Text output is taken apart as opening, body and end. The combined show is expected to have
    // one opening and one end around the bodies of all its controllers, so the single shows must
    // lose theirs before they are joined.
    const std::string opening = envelopeOpening();
    const std::string end = std::string("\n") + kEnd;
    for (bool json : {false, true}) {
        // Each run gets a fresh folder and the unchanged default host, so no run can influence
        // another, and each result passes through withSystemTime so that the outputs are compared
        // in the same form.
        auto run = [&](const char* controller) {
            std::vector<std::string> args = {controller, "show"};
            if (json)
                args.push_back("J");
            ScratchFolder dir;
            RunResult r = runOnHost(dir, defaultHost(), args);
            // This has to be a non-fatal check: GoogleTest's ASSERT macros return without a value
            // and cannot be used in a lambda that returns a string. The controller is added to the
            // message because the same line serves four command lines.
            EXPECT_EQ(r.status, kPlainShowExit) << controller;
            return withSystemTime(r.out);
        };
        const std::string all = run("/call");
        // The order of this list is part of the expectation: both branches compare by position, so
        // "/call" has to show the controllers in ascending order.
        std::vector<std::string> each = {run("/c0"), run("/c1"), run("/c2")};
        if (json) {
            nlohmann::json parsed = nlohmann::json::parse(documentText(all));
            // Fatal, because the loop below indexes the combined document by the positions of the
            // single ones. It also catches a controller that appears too often, which comparing
            // the first three alone would miss.
            ASSERT_EQ(parsed.at("Controllers").size(), each.size());
            for (size_t i = 0; i < each.size(); ++i)
                EXPECT_EQ(parsed.at("Controllers").at(i),
                          nlohmann::json::parse(documentText(each[i])).at("Controllers").at(0))
                    << i;
        } else {
            std::string expected = opening;
            for (const std::string& one : each) {
                // Makes sure that the end stands at the very end of the output and not just
                // somewhere in it, since the next line cuts off its length by counting from the
                // back. If it stood elsewhere, the cut would remove part of the body.
                ASSERT_EQ(one.rfind(end), one.size() - end.size()) << one;
                // Keeps the middle part. With an opening of 100 characters, an end of 10 and an
                // output of 500, it starts at position 100 and takes 500 - 100 - 10 = 390
                // characters.
                expected += one.substr(opening.size(), one.size() - opening.size() - end.size());
            }
            EXPECT_EQ(all, expected + end);
        }
    }
}

// ---- the log options --------------------------------------------------------------------

// Neither "logfile" nor "nolog" counts as a property: the plain show runs, and its
// document goes to the named file.
TEST(CtrlShowLogOptionsE2eTest, PlainShowRunsWithLogOptions)
{
    ScratchFolder plain;
    // The same show without a log option supplies the expected document, so this test needs no
    // stored output and follows changes of the plain show by itself.
    RunResult reference = runOnHost(plain, defaultHost(), {"/c1", "show"});
    ASSERT_EQ(reference.status, kPlainShowExit);
    // Guards the reference: the comparison at the end would also hold if both runs printed an
    // equally empty document, so a line that only a real show of this controller contains is
    // required first.
    ASSERT_NE(reference.out.find("Controller Personality = HBA"), std::string::npos) << reference.out;
    ScratchFolder logged;
    RunResult r = runOnHost(logged, defaultHost(), {"/c1", "show", "logfile=show.txt"});
    EXPECT_EQ(r.status, kPlainShowExit);
    const std::string opening = envelopeOpening();
    // With a log file the screen keeps just the envelope, opening and end with nothing between
    // them.
    EXPECT_EQ(r.out, opening + "\n" + kEnd);
    // The file holds the document the screen shows without the log options.
    const std::string document =
        reference.out.substr(opening.size(), reference.out.size() - opening.size() - std::string(kEnd).size());
    // The relative name given on the command line ends up in the run's own scratch folder, from
    // where it is read back. Cutting only the length of kEnd from the reference leaves the line
    // break before it in the document, whereas the file does not have that break, so one is added
    // to the file's text before comparing.
    EXPECT_EQ(withSystemTime(withoutOs(logged.read("show.txt"))) + "\n", withSystemTime(document));
}

// ---- short configuration pages ----------------------------------------------------------

// The pages the shows read are as long as the firmware's header says, which may be
// shorter than their layout: the fields beyond the page's end read as zeros.
TEST(CtrlShowShortPagesE2eTest, FieldsBeyondThePageEndReadAsZeros)
{
    // The first element is written as std::pair so that the list has a type to deduce; the plain
    // braces after it take that type. Each pair is the type and number of a page, and all five get
    // the same short size.
    const std::string host = hostEdited("default", [](OrderedJson& i) {
        for (auto [type, number] : {std::pair{1, 0}, {1, 2}, {0, 0}, {0, 8}, {0, 10}})
            i["overrides"]["pages"].push_back({{"type", type}, {"number", number}, {"size", 12}});
    });
    ScratchFolder dir;
    RunResult show = runOnHost(dir, host, {"/c0", "show", "J"});
    // Fatal, because the document is parsed right afterwards, and a run that ended otherwise may
    // have nothing there to parse.
    ASSERT_EQ(show.status, kPlainShowExit);
    const nlohmann::json block =
        nlohmann::json::parse(documentText(show.out)).at("Controllers").at(0).at("Response Data");
    // A text field of zeros is shown as "Unavailable", while dates and versions print their zeros
    // as digits. The empty default makes a missing key fail as a mismatch, so a field that
    // disappears is not mistaken for one that reads as zeros.
    EXPECT_EQ(block.value("Product Name", ""), "Unavailable");
    EXPECT_EQ(block.value("Board Mfg Date(yyyy/mm/dd)", ""), "0000/00/00");
    EXPECT_EQ(block.value("NVDATA Version", ""), "00.00.00.00");

    // The full show arranges its data in sections, so the same version is looked up under
    // "Version" here, whereas the plain show has it directly in the response. It also has an
    // expected exit status of its own.
    RunResult all = runOnHost(dir, host, {"/c0", "show", "all", "J"});
    ASSERT_EQ(all.status, kShowAllExit);
    const nlohmann::json data =
        nlohmann::json::parse(documentText(all.out)).at("Controllers").at(0).at("Response Data");
    EXPECT_EQ(data.at("Basics").value("Custom Serial Number", ""), "Unavailable");
    EXPECT_EQ(data.at("Version").value("NVDATA Version", ""), "00.00.00.00");

    RunResult system = runOnHost(dir, host, {"show", "J"});
    EXPECT_EQ(system.status, 0);
    // The system overview is searched as raw text and not parsed, so the blanks around the colon
    // are part of what is expected.
    EXPECT_NE(system.out.find("&quot;Product Name&quot; : &quot;Unavailable&quot;"), std::string::npos) << system.out;
}

// ---- property words: line -> rows and status --------------------------------------------

struct PropertyCase {
    const char* name;
    std::string host;
    // Without "J": the test appends it for the JSON run and uses the list as it stands for the
    // text run. A "J" written here would be passed twice.
    std::vector<std::string> args;
    // May be set together with the detailed status. A word that prints several rows can succeed
    // for some and fail for others: the rows with values are then found here, the failed ones in
    // the detailed status, and the exit status is 255.
    std::string properties;  // "Controller Properties" as JSON; "" none
    std::string detailed;    // "Detailed Status" as JSON; "" none
    int exitStatus;
};

void PrintTo(const PropertyCase& c, std::ostream* os)
{
    *os << c.name;
}

class CtrlPropertyE2eTest : public ::testing::TestWithParam<PropertyCase> {};

TEST_P(CtrlPropertyE2eTest, RowsAndStatus)
{
    const PropertyCase& c = GetParam();
    // A copy, since the parameter is constant and its list is needed again, without the "J", for
    // the text run at the end.
    std::vector<std::string> args = c.args;
    args.push_back("J");
    ScratchFolder dir;
    RunResult r = runOnHost(dir, c.host, args);
    EXPECT_EQ(r.status, c.exitStatus);
    OrderedJson parsed = OrderedJson::parse(documentText(r.out));
    const OrderedJson& ctrl = parsed.at("Controllers").at(0);
    const OrderedJson& status = ctrl.at("Command Status");
    // One failed row is enough for "Failure", even if other rows of the same word delivered
    // values. The description below stays "None" in both outcomes, so the reason for a failure is
    // found only in the detailed status.
    EXPECT_EQ(status.at("Status"), c.exitStatus == 0 ? "Success" : "Failure");
    EXPECT_EQ(status.at("Description"), "None");
    if (c.detailed.empty()) {
        EXPECT_FALSE(status.contains("Detailed Status")) << status;
    } else {
        EXPECT_EQ(status.value("Detailed Status", OrderedJson()), OrderedJson::parse(c.detailed));
    }
    // A missing "Response Data" is treated like an empty one, so a word that yields no rows passes
    // with either form.
    const OrderedJson data = ctrl.value("Response Data", OrderedJson::object());
    if (c.properties.empty()) {
        EXPECT_TRUE(data.empty()) << data;
    } else {
        EXPECT_EQ(data.value("Controller Properties", OrderedJson()), OrderedJson::parse(c.properties));
        // The table of properties has to be the only thing in the response: a property word must
        // not bring along parts of the plain show.
        EXPECT_EQ(data.size(), 1u) << data;
    }
    // The text form ends the same way.
    ScratchFolder textDir;
    EXPECT_EQ(runOnHost(textDir, c.host, c.args).status, c.exitStatus);
}

// The inner members of a JSON object without its braces. failedRows puts them behind the key and
// the "Failed" status, so a constant used this way must neither start nor end with a comma.
const char kFwError[] =
    R"("ErrType": "DCMD", "ErrCd": 4, )"
    R"("ErrMsg": "The requested operation cannot be completed because of a firmware error 0 and sub error code 0")";
// The blank before the closing quote belongs to the message the program prints; the comparison
// fails without it.
const char kLowByteZero[] = R"("ErrType": "DCMD", "ErrCd": 0, "ErrMsg": "Failed with dcmd status 256 ")";

// One failed row of each key, with the same failure.
std::string failedRows(const std::vector<std::string>& keys, const char* failure, const char* keyName = "Ctrl_Prop")
{
    // Joins the rows with a comma before each one but the first. failedRows({"PS"}, kFwError,
    // "Prop") gives [{"Prop": "PS", "Status": "Failed", "ErrType": "DCMD", ...}]. The keys are
    // inserted as they are, so one with a quote or a backslash would have to arrive already
    // escaped.
    std::string rows;
    for (const std::string& key : keys)
        rows += std::string(rows.empty() ? "" : ", ") + "{\"" + keyName + "\": \"" + key +
                "\", \"Status\": \"Failed\", " + failure + "}";
    return "[" + rows + "]";
}

std::vector<PropertyCase> propertyCases()
{
    // The host texts are built once and copied into the cases. The two failing hosts differ only
    // in the status the refusal carries, which separates the wording of a failure from the
    // handling of a low byte of 0.
    const std::string def = defaultHost();
    const std::string failing = sampleHost("properties-fail");
    const std::string lowByteZero = withFwStatus("properties-fail", 256);
    const std::string oem3 = sampleHost("oem3-controller");
    // The value is pasted in as JSON text, so numbers come bare and strings bring their own
    // quotes: "30" stands for the number 30 and "\"Off\"" for a string. The comparison keeps the
    // types apart, which makes a number printed as a string a failure.
    auto value = [](const char* key, const char* v) {
        return std::string("[{\"Ctrl_Prop\": \"") + key + "\", \"Value\": " + v + "}]";
    };
    // For a value the controller does not report. The failure comes from the program and not from
    // the firmware, hence the type "CLI" and the fixed code 255.
    auto unavailable = [](const std::vector<std::string>& keys) {
        return failedRows(keys, R"("ErrType": "CLI", "ErrCd": 255, "ErrMsg": "Unavailable")");
    };
    // Has the same type and code as an unavailable value but its own sentence, as the wording
    // depends on the feature and, for emergency spares, on the controller.
    auto unsupported = [](const char* key, const char* text) {
        return std::string("[{\"Ctrl_Prop\": \"") + key +
               "\", \"Status\": \"Failed\", \"ErrType\": \"CLI\", \"ErrCd\": 255, \"ErrMsg\": \"" + text + "\"}]";
    };
    // Spelled "PDs" for the default controller; the oem3 sample prints "Drives" in the same place,
    // so its case writes the rows out in full instead of using these keys.
    const char* pollInternal = "SMART/Temperature Poll Interval-For Internal PDs only(second(s))";
    const char* pollExternal = "SMART/Temperature Poll Interval-For External PDs only(second(s))";
    const char* timeKey = "Controller Time(Local Time yyyy/mm/dd hh:mm:sec)";
    // The order is that of the printed rows and is compared as such.
    const std::vector<std::string> degradedKeys = {"Drive Detection Type", "Drive Corrective Action",
                                                   "Drive Error Threshold"};
    // Most words come as a group: a plain value, an edited value that forces another text, and the
    // ways to fail. Some stored flags are the reverse of what is shown: disableAllOnlineCtrlReset
    // set to 1 turns "All Online Controller Reset" to "Off". An unreported field costs only its
    // own row, as the detection type shows by leaving the other two rows in place, whereas a
    // refused read fails every row of the word.
    return {
        // Numbers: the unit is in the key only.
        {"BgiRate", def, {"/c0", "show", "bgirate"}, value("BGI Rate(%)", "30"), "", 0},
        {"BgiRateUnavailable", def, {"/c1", "show", "bgirate"}, "", unavailable({"BGI Rate(%)"}), 255},
        {"SpinupDriveCount", def, {"/c0", "show", "spinupdrivecount"}, value("Spinup Drive Count", "4"), "", 0},
        {"SpinupDelay", def, {"/c0", "show", "spinupdelay"}, value("Spinup Delay(second(s))", "2"), "", 0},
        {"EccBucketSize", def, {"/c0", "show", "eccbucketsize"}, value("Ecc Bucket Size(Entries)", "15"), "", 0},
        {"EccBucketLeakRate",
         def,
         {"/c0", "show", "eccbucketleakrate"},
         value("Ecc Bucket Leak Rate(minute(s))", "1440"),
         "",
         0},
        {"EccBucketLeakRateWidest",
         defaultWithValues({{"eccBucketLeakRate", 65535}}),
         {"/c0", "show", "eccbucketleakrate"},
         value("Ecc Bucket Leak Rate(minute(s))", "65535"),
         "",
         0},
        {"RebuildRate", def, {"/c0", "show", "rebuildrate"}, value("Rebuild Rate(%)", "30"), "", 0},
        {"RebuildRateUnavailable", def, {"/c1", "show", "rebuildrate"}, "", unavailable({"Rebuild Rate(%)"}), 255},
        {"PrRate", def, {"/c0", "show", "prrate"}, value("Patrol Read Rate(%)", "30"), "", 0},
        {"CcRate", def, {"/c0", "show", "ccrate"}, value("Consistency Check Rate(%)", "30"), "", 0},
        // Coercion: the number before its unit, any other code "Unknown".
        {"CoercionMode", def, {"/c0", "show", "coercionmode"}, value("Drive Coercion Mode", "\"1 (128 MiB)\""), "", 0},
        {"CoercionModeZero",
         defaultWithValues({{"coercionMode", 0}}),
         {"/c0", "show", "coercionmode"},
         value("Drive Coercion Mode", "\"0 (32 MiB)\""),
         "",
         0},
        {"CoercionModeTwo",
         defaultWithValues({{"coercionMode", 2}}),
         {"/c0", "show", "coercionmode"},
         value("Drive Coercion Mode", "\"2 (1 GiB)\""),
         "",
         0},
        {"CoercionModeFive",
         defaultWithValues({{"coercionMode", 5}}),
         {"/c0", "show", "coercionmode"},
         value("Drive Coercion Mode", "\"5 (Unknown)\""),
         "",
         0},
        // Flags: "On" for 1.
        {"AbortCcOnErrorOff", def, {"/c0", "show", "abortcconerror"}, value("Abort CC On Error", "\"Off\""), "", 0},
        {"AbortCcOnErrorOn",
         defaultWithValues({{"OnOffProperties.flags.abortCCOnError", 1}}),
         {"/c0", "show", "abortcconerror"},
         value("Abort CC On Error", "\"On\""),
         "",
         0},
        {"AbortCcOnErrorUnavailable",
         defaultNotReporting({"OnOffProperties.flags.abortCCOnError"}),
         {"/c0", "show", "abortcconerror"},
         "",
         unavailable({"Abort CC On Error"}),
         255},
        {"BootWithPreservedCache",
         defaultWithValues({{"OnOffProperties.flags.allowBootWithPreservedCache", 1}}),
         {"/c0", "show", "bootwithpreservedcache"},
         value("Boot With Preserved Cache", "\"On\""),
         "",
         0},
        {"SupportSsdPatrolRead",
         def,
         {"/c0", "show", "supportssdpatrolread"},
         value("Support SSD Patrol Read", "\"On\""),
         "",
         0},
        {"AutoRebuild", def, {"/c0", "show", "autorebuild"}, value("Auto Rebuild", "\"On\""), "", 0},
        {"ExposeEnclDevice",
         defaultWithValues({{"OnOffProperties.flags.exposeEnclosureDevices", 1}}),
         {"/c0", "show", "exposeencldevice"},
         value("Expose Enclosure Device", "\"On\""),
         "",
         0},
        {"PrCorrectUnconfiguredAreas",
         def,
         {"/c0", "show", "prcorrectunconfiguredareas"},
         value("Patrol Read Correct UnConfigured Areas", "\"Off\""),
         "",
         0},
        {"MaintainPdFailHistory",
         defaultWithValues({{"OnOffProperties.flags.maintainPdFailHistory", 1}}),
         {"/c0", "show", "maintainpdfailhistory"},
         value("Maintain Drive Fail History", "\"On\""),
         "",
         0},
        {"EnergyPackWarning", def, {"/c0", "show", "energypackwarning"}, value("Energy Pack Warning", "\"On\""), "", 0},
        // The controller clock: whole seconds, no test of the value.
        {"Time", def, {"/c0", "show", "time"}, value(timeKey, "\"2026/07/15 10:20:30\""), "", 0},
        {"TimeDropsMilliseconds",
         defaultWithClock(1784110830999ull),
         {"/c0", "show", "time"},
         value(timeKey, "\"2026/07/15 10:20:30\""),
         "",
         0},
        // A clock that counts from boot is shown as a time all the same.
        {"TimeCountedFromBoot",
         defaultWithClock(946079999999ull),
         {"/c0", "show", "time"},
         value(timeKey, "\"1999/12/24 23:59:59\""),
         "",
         0},
        {"TimeZeroIsTheEpoch",
         defaultWithClock(0),
         {"/c0", "show", "time"},
         value(timeKey, "\"1970/01/01 00:00:00\""),
         "",
         0},
        {"TimeRefused",
         defaultClockRefused("0x0004"),
         {"/c0", "show", "time"},
         "",
         failedRows(
             {timeKey},
             R"("ErrType": "IOC", "ErrCd": 4, )"
             R"("ErrMsg": "IOC Status: An internal IOC hardware problem exists or a processing error has occurred")"),
         255},
        {"TimeRefusedWithLowByteZero",
         defaultClockRefused("0x0100"),
         {"/c0", "show", "time"},
         "",
         failedRows({timeKey}, R"("ErrType": "IOC", "ErrCd": 0, "ErrMsg": "The error returned is 256 ")"),
         255},
        // The name: at most 32 characters, each one that cannot be printed a blank.
        {"NameEmpty", defaultWithName(""), {"/c0", "show", "name"}, value("Name", "\"\""), "", 0},
        {"Name", defaultWithName("Array01"), {"/c0", "show", "names"}, value("Name", "\"Array01\""), "", 0},
        {"NameOfThirtyTwo",
         defaultWithName("ABCDEFGHIJKLMNOPQRSTUVWXYZ012345"),
         {"/c0", "show", "name"},
         value("Name", "\"ABCDEFGHIJKLMNOPQRSTUVWXYZ012345\""),
         "",
         0},
        {"NameWithTab",
         defaultWithName("left\tright"),
         {"/c0", "show", "name"},
         value("Name", "\"left right\""),
         "",
         0},
        // Emergency spares: asked only when the controller supports them.
        {"EsSmarterOff", def, {"/c0", "show", "essmarter"}, value("Emergency SMARTer", "\"Off\""), "", 0},
        {"EsSmarterOn",
         defaultWithValues({{"OnOffProperties.flags.useEmergencySparesforSMARTer", 1}}),
         {"/c0", "show", "essmarter"},
         value("Emergency SMARTer", "\"On\""),
         "",
         0},
        {"EsSmarterUnsupported",
         def,
         {"/c1", "show", "essmarter"},
         "",
         unsupported("Emergency SMARTer", "Controller does not support Emergency Spare."),
         255},
        {"EsSmarterUnsupportedAdapterWording",
         oem3,
         {"/c0", "show", "essmarter"},
         "",
         unsupported("Emergency SMARTer", "Adapter does not support Emergency Spare."),
         255},
        // Two rows each, the second whatever became of the first.
        {"SmartPollInterval",
         def,
         {"/c0", "show", "smartpollinterval"},
         R"j([{"Ctrl_Prop": "SMART/Temperature Poll Interval-For Internal PDs only(second(s))", "Value": 300},
             {"Ctrl_Prop": "SMART/Temperature Poll Interval-For External PDs only(second(s))", "Value": 300}])j",
         "",
         0},
        {"SmartPollIntervalDriveWording",
         oem3,
         {"/c0", "show", "smartpollinterval"},
         R"j([{"Ctrl_Prop": "SMART/Temperature Poll Interval-For Internal Drives only(second(s))", "Value": 0},
             {"Ctrl_Prop": "SMART/Temperature Poll Interval-For External Drives only(second(s))", "Value": 0}])j",
         "",
         0},
        {"SmartPollIntervalInternalUnavailable",
         defaultNotReporting({"smartPollIntervalInternal"}),
         {"/c0", "show", "smartpollinterval"},
         value(pollExternal, "300"),
         unavailable({pollInternal}),
         255},
        {"Ocr",
         def,
         {"/c0", "show", "ocr"},
         R"j([{"Ctrl_Prop": "Auto Online Controller Reset", "Value": "On"},
             {"Ctrl_Prop": "All Online Controller Reset", "Value": "On"}])j",
         "",
         0},
        {"OcrAllDisabled",
         defaultWithValues({{"OnOffProperties.flags.disableAllOnlineCtrlReset", 1}}),
         {"/c0", "show", "ocr"},
         R"j([{"Ctrl_Prop": "Auto Online Controller Reset", "Value": "On"},
             {"Ctrl_Prop": "All Online Controller Reset", "Value": "Off"}])j",
         "",
         0},
        {"FailOnSmartError",
         defaultWithValues({{"OnOffProperties.flags.failRaidPdOnSMARTer", 1}}),
         {"/c0", "show", "failonsmarterror"},
         R"j([{"Ctrl_Prop": "Fail On Smart Error-RAID PDs", "Value": "On"},
             {"Ctrl_Prop": "Fail On Smart Error-JBOD PDs", "Value": "Off"}])j",
         "",
         0},
        {"FailOnSmartErrorDriveWording",
         oem3,
         {"/c0", "show", "failonsmarterror"},
         R"j([{"Ctrl_Prop": "Fail On Smart Error-RAID Drives", "Value": "Off"},
             {"Ctrl_Prop": "Fail On Smart Error-JBOD Drives", "Value": "Off"}])j",
         "",
         0},
        // Power saving: the data manager's own rows, keyed "Prop".
        {"Ps",
         def,
         {"/c0", "show", "ps"},
         R"j([{"Prop": "SpinDown Unconfigured Drive", "Description": "On"},
             {"Prop": "SpinDown HotSpare", "Description": "Off"},
             {"Prop": "SpinDown Time", "Description": "30 minute(s)"},
             {"Prop": "SpinUpEnclDelay", "Description": "6 second(s)"},
             {"Prop": "SpinUpEnclDriveCount", "Description": "2 "}])j",
         "",
         0},
        {"PowerStateUnsupported",
         def,
         {"/c1", "show", "powerstate"},
         "",
         R"j([{"Prop": "PS", "Status": "Failed", "ErrType": "CLI", "ErrCd": 255,
              "ErrMsg": "Controller does not support Power Savings."}])j",
         255},
        // Degraded media: three rows, or one when the controller has none.
        {"PdFailEventOptions",
         def,
         {"/c0", "show", "pdfaileventoptions"},
         R"j([{"Ctrl_Prop": "Drive Detection Type", "Value": "Disabled"},
             {"Ctrl_Prop": "Drive Corrective Action", "Value": "Only Log Events"},
             {"Ctrl_Prop": "Drive Error Threshold", "Value": "Every 8 Hours"}])j",
         "",
         0},
        {"PdFailEventOptionsSet",
         defaultWithValues({{"pdDegradedMedia.pdDegradedMediaOptions.detectionType", 2},
                            {"pdDegradedMedia.pdDegradedMediaOptions.correctiveAction", 1},
                            {"pdDegradedMedia.pdDegradedMediaOptions.errorThreshold", 3}}),
         {"/c0", "show", "pdfaileventoptions"},
         R"j([{"Ctrl_Prop": "Drive Detection Type", "Value": "Enabled, High latency is Not OK"},
             {"Ctrl_Prop": "Drive Corrective Action", "Value": "Take Corrective Action"},
             {"Ctrl_Prop": "Drive Error Threshold", "Value": "Every 5 minutes"}])j",
         "",
         0},
        {"PdFailEventOptionsDetectionUnavailable",
         defaultNotReporting({"pdDegradedMedia.pdDegradedMediaOptions.detectionType"}),
         {"/c0", "show", "pdfaileventoptions"},
         R"j([{"Ctrl_Prop": "Drive Corrective Action", "Value": "Only Log Events"},
             {"Ctrl_Prop": "Drive Error Threshold", "Value": "Every 8 Hours"}])j",
         unavailable({"Drive Detection Type"}),
         255},
        {"PdFailEventOptionsUnsupported",
         def,
         {"/c1", "show", "pdfaileventoptions"},
         "",
         unsupported("Drive Failure Event Options", "Degraded Media not supported."),
         255},
        // The properties cannot be read: every getter's row carries the firmware's failure.
        {"RebuildRateRefused",
         failing,
         {"/c0", "show", "rebuildrate"},
         "",
         failedRows({"Rebuild Rate(%)"}, kFwError),
         255},
        {"CoercionModeRefused",
         failing,
         {"/c0", "show", "coercionmode"},
         "",
         failedRows({"Drive Coercion Mode"}, kFwError),
         255},
        {"AbortCcOnErrorRefused",
         failing,
         {"/c0", "show", "abortcconerror"},
         "",
         failedRows({"Abort CC On Error"}, kFwError),
         255},
        {"NameRefused", failing, {"/c0", "show", "name"}, "", failedRows({"Name"}, kFwError), 255},
        {"EsSmarterRefused",
         failing,
         {"/c0", "show", "essmarter"},
         "",
         failedRows({"Emergency SMARTer"}, kFwError),
         255},
        {"SmartPollIntervalRefused",
         failing,
         {"/c0", "show", "smartpollinterval"},
         "",
         failedRows({pollInternal, pollExternal}, kFwError),
         255},
        {"OcrRefused",
         failing,
         {"/c0", "show", "ocr"},
         "",
         failedRows({"Auto Online Controller Reset", "All Online Controller Reset"}, kFwError),
         255},
        {"FailOnSmartErrorRefused",
         failing,
         {"/c0", "show", "failonsmarterror"},
         "",
         failedRows({"Fail On Smart Error-RAID PDs", "Fail On Smart Error-JBOD PDs"}, kFwError),
         255},
        {"PsRefused", failing, {"/c0", "show", "ps"}, "", failedRows({"PS"}, kFwError, "Prop"), 255},
        {"PdFailEventOptionsRefused",
         failing,
         {"/c0", "show", "pdfaileventoptions"},
         "",
         failedRows(degradedKeys, kFwError),
         255},
        // The clock is no property: it still answers.
        {"TimeBesideRefusedProperties",
         failing,
         {"/c0", "show", "time"},
         value(timeKey, "\"2026/07/15 10:20:30\""),
         "",
         0},
        // A status whose low byte is 0 is still a failure; the row shows that byte.
        {"RebuildRateRefusedWithLowByteZero",
         lowByteZero,
         {"/c0", "show", "rebuildrate"},
         "",
         failedRows({"Rebuild Rate(%)"}, kLowByteZero),
         255},
        {"EccBucketLeakRateRefusedWithLowByteZero",
         lowByteZero,
         {"/c0", "show", "eccbucketleakrate"},
         "",
         failedRows({"Ecc Bucket Leak Rate(minute(s))"}, kLowByteZero),
         255},
        // The power-saving rows are the data manager's own: they show the whole status.
        {"PsRefusedWithLowByteZero",
         lowByteZero,
         {"/c0", "show", "ps"},
         "",
         failedRows({"PS"}, R"("ErrType": "DCMD", "ErrCd": 256, "ErrMsg": "Failed with dcmd status 256 ")", "Prop"),
         255},
        {"PdFailEventOptionsRefusedWithLowByteZero",
         lowByteZero,
         {"/c0", "show", "pdfaileventoptions"},
         "",
         failedRows(degradedKeys, kLowByteZero),
         255},
    };
}

INSTANTIATE_TEST_SUITE_P(Words, CtrlPropertyE2eTest, ::testing::ValuesIn(propertyCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// A change of one run is what the next run reads: the RAID 10 whose span 0 lost a
// member to a `set offline` is degraded, its span 1 whole.
TEST(CtrlShowAcrossRunsE2eTest, VdStateFollowsItsMembers)
{
    // All runs of this test share one folder, since that is where the change made by the first run
    // survives. A folder for each run, as in the other tests, would show the array whole again.
    ScratchFolder dir;
    // Fatal, because without the drive set offline the checks below would examine an unchanged
    // host. The default description is passed again for the later runs, and the change still
    // holds.
    ASSERT_EQ(runOnHost(dir, defaultHost(), {"/c0/e252/s13", "set", "offline"}).status, 0);
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"/c0", "show"}, std::vector<std::string>{"/c0", "show", "J"}}) {
        RunResult r = runOnHost(dir, defaultHost(), args);
        EXPECT_EQ(r.status, kPlainShowExit);
        // Three arguments mean the "J" form, which picks the matching expected output. The text
        // form is finished after this comparison, and the JSON form goes on to the checks of
        // single states.
        expectWholeOutput("ctrl_show", args.size() == 3 ? "SetOfflineThenShowJ" : "SetOfflineThenShow", args,
                          withSystemTime(r.out));
        if (args.size() < 3)
            continue;
        nlohmann::json data = nlohmann::json::parse(documentText(r.out)).at("Controllers").at(0).at("Response Data");
        // Turning the lists into maps makes the checks independent of the order in which drives
        // are listed; the order itself is already pinned by the comparison of the whole output.
        std::map<std::string, std::string> vdStates, driveStatus;
        for (const nlohmann::json& vd : data.at("VD LIST"))
            vdStates[vd.at("DG/VD")] = vd.at("State");
        for (const nlohmann::json& pd : data.at("PD LIST"))
            driveStatus[pd.at("EID:Slt")] = pd.at("Status");
        // Comparing the complete map also proves that there are no further virtual drives. Only
        // 2/3 is degraded; the others stay optimal, so the lost member affects no drive group but
        // its own.
        EXPECT_EQ(vdStates, (std::map<std::string, std::string>{
                                {"0/0", "Optl"}, {"1/1", "Optl"}, {"2/3", "Dgrd"}, {"1/5", "Optl"}}));
        // A slot missing from the list makes at() throw, which fails the test. Slot 14 is checked
        // beside slot 13 to show that the neighbouring drive was not taken offline with it.
        EXPECT_EQ(driveStatus.at("252:13"), "Offline");
        EXPECT_EQ(driveStatus.at("252:14"), "Online");
    }
}

}  // namespace

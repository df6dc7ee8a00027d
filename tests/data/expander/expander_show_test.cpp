// The expander show report of the sample expanders: each whole file against its golden
// file (the system time line checked by its form, the host's clock being no fixture),
// and the report's items at their edges on hosts changed in one place.
#include <gtest/gtest.h>

#include <regex>

#include "data/expander/ExpanderReportSupport.h"
#include "data/expander/ExpanderShow.h"

namespace {

using namespace expandertest;

// Fixture for the show report: show() gives a report without the clock's line, and line() cuts one
// item out of it for the edge cases.
class ExpanderShowTest : public ExpanderReportTest {
 protected:
    // The report with its system time line taken out and checked by its form.
    std::string show(U8 gen4, U16 enclosure, U16 ses)
    {
        // Starts at a value that is not success, so the check below also fails if report() never
        // stores a result.
        int status = 1;
        std::string text =
            report([&](FILE* f) { return manager_->processEnclShowCommand(gen4, enclosure, ses, f); }, &status);
        EXPECT_EQ(status, 0);
        // Only the shape is tested: a month of 19 would match, and the seconds may reach 60, as in
        // a leap second.
        const std::regex time(
            "System Time               : [01][0-9]/[0-3][0-9]/[0-9]{4} [0-2][0-9]:[0-5][0-9]:[0-6][0-9]\n$");
        std::smatch m;
        EXPECT_TRUE(std::regex_search(text, m, time)) << text;
        return m.empty() ? text : text.substr(0, static_cast<size_t>(m.position(0)));
    }
    // One item's line of a report, or "" when it has none.
    static std::string line(const std::string& text, const std::string& name)
    {
        // The newline before and the space after keep a name from matching in the middle of a line
        // or as the start of a longer word.
        const size_t at = text.find("\n" + name + " ");
        // The length takes in the closing newline: with newlines at 10 and 40, it is the 30
        // characters from 11 to 40.
        return at == std::string::npos ? "" : text.substr(at + 1, text.find('\n', at + 1) - at);
    }
};

TEST_F(ExpanderShowTest, EachExpandersReportMatchesItsGoldenFile)
{
    start(sampleHost("expanders.json"));
    struct Case {
        const char* name;
        U8 gen4;
        U16 enclosure, ses;
    } cases[] = {{"sas3", 0, kSas3, kSas3Ses}, {"sas3_5", 0, kSas3_5, kSas3_5Ses}, {"tivrel", 1, kTivrel, kTivrelSes}};
    for (const Case& c : cases) {
        expectGolden(show(c.gen4, c.enclosure, c.ses), std::string("show/") + c.name + ".txt");
    }
}

TEST_F(ExpanderShowTest, ItemsAtTheirEdges)
{
    struct Case {
        const char* what;
        U16 enclosure;
        const char* members;
        const char* item;
        const char* text;  // the whole line; "" for none
    } cases[] = {
        {"a variant bit hides the MAC address", kSas3,
         R"("memory": [{"address": "0xC380002C", "value": "0x02310340"}])", "MAC Address", ""},
        {"... and the IP address", kSas3, R"("memory": [{"address": "0xC380002C", "value": "0x02310340"}])",
         "IP Address", ""},
        {"a revision without a row: no product line", kSas3,
         R"("memory": [{"address": "0xC380002C", "value": "0x02310900"}])", "Product Id", ""},
        {"an id that cannot be read", kSas3, R"("failAddresses": ["0xC380002C"])", "Product Id",
         "Product Id                : Not Available\n"},
        {"... does not hide the MAC address", kSas3, R"("failAddresses": ["0xC380002C"])", "MAC Address",
         "MAC Address               : 02-5A-1C-00-00-30\n"},
        {"a SAS address register that cannot be read", kSas3, R"("failAddresses": ["0xC000004C"])", "SAS Address",
         "SAS Address               : Not Available\n"},
    };
    for (const Case& c : cases) {
        // A fresh host per case keeps one case's members out of the next. The SES id is fixed,
        // which fits because each case names kSas3.
        start(expandersWith(c.enclosure, c.members));
        EXPECT_EQ(line(show(0, c.enclosure, kSas3Ses), c.item), c.text) << c.what;
    }
    EXPECT_STREQ(expanderModelText(0x23A, 2), "Joxen Isel Switch Rev B0");
    // An id and revision without a row give a null pointer, not an empty string, so callers have
    // to test for it.
    EXPECT_EQ(expanderModelText(0x242, 2), nullptr);
    size_t rows = 0;
    // The table ends at the row whose prompt string is null; that row is not counted in the 56.
    for (const EXPANDER_DEVICE_ROW* r = sExpanderDeviceTable; r->PtrPromptString != nullptr; ++r) {
        ++rows;
    }
    EXPECT_EQ(rows, 56u);
    char padded[] = "   name \t\n";
    osiStringTrim(padded);
    EXPECT_STREQ(padded, "name");
    char blanks[] = "   ";
    osiStringTrim(blanks);
    EXPECT_STREQ(blanks, "");
    // Nothing to compare here: the call passes by returning from a null string.
    osiStringTrim(nullptr);
}

TEST_F(ExpanderShowTest, TemperatureFromTheSensorsByte)
{
    // The reading is the third byte less 20: 0x2D is 45, so 25 degrees. Fahrenheit is cut to whole
    // degrees, so 1 gives 33.0, not 33.8. A result of zero or below, as from 0x14 or 0x0A, reads
    // as not available.
    struct Case {
        const char* reading;  // the sensor's status word
        const char* text;
    } cases[] = {
        {"0x01002D00", "25.0 *C / 77.0 *F\n"}, {"0x01001500", "1.0 *C / 33.0 *F\n"}, {"0x01001400", "Not Available\n"},
        {"0x01000A00", "Not Available\n"},     {"0x01000000", "Not Available\n"},
    };
    for (const Case& c : cases) {
        std::string host = sampleHost("expanders.json");
        const std::string at = "\"sesProduct\": \"UX-8 Shelf\",";
        // The type 2 element stands ahead of the type 4 temperature sensor, so the report has to
        // find the sensor by type and not take the first element.
        host.insert(host.find(at) + at.size(),
                    std::string(R"( "sesElements": [{"type": 2, "elements": [1]}, {"type": 4, "elements": [")") +
                        c.reading + "\"]}],");
        start(host);
        EXPECT_EQ(line(show(0, kUnknown, kUnknownSes), "Temperature *C/*F"),
                  std::string("Temperature *C/*F         : ") + c.text)
            << c.reading;
    }
    // No temperature sensor at all.
    start(sampleHost("expanders.json"));
    EXPECT_EQ(line(show(0, kUnknown, kUnknownSes), "Temperature *C/*F"), "Temperature *C/*F         : Not Available\n");
}

}  // namespace

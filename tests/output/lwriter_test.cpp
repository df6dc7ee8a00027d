// The text writer: name = value lines, headings, column tables with their alignment and
// nested values, in-object tables and hex dumps.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "output/OutputCapture.h"
#include "output/json/LWriter.h"

using namespace json;

namespace {

// Builds one row for the table tests. Insertion order matters: the expected tables list their
// columns in the order in which the members are added here.
Object drive(long did, const char* state, const char* size)
{
    Object row;
    row["DID"] = Number(did);
    row["State"] = String(state);
    row["Size"] = String(size);
    return row;
}

// Each column is as wide as its longest cell or header and is followed by one space, so 3 + 1, 5 +
// 1 and 6 + 1 make the 17 dashes. DID and Size line up on the right, State on the left.
const char kDriveTable[] =
    "\n"
    "-----------------\n"
    "DID State   Size \n"
    "-----------------\n"
    "  0 Onln  1.0 TB \n"
    " 12 UGood 800 GB \n"
    "-----------------\n";

class TextWriterTest : public OutputTest {
 protected:
    // Writes into a capture of its own, so the result holds just this document's text. The writer
    // is pointed back at the fixture's screen before the local capture is destroyed; otherwise it
    // could be left with a stream that no longer exists.
    std::string textOf(const Object& document)
    {
        ScreenCapture capture;
        json::Writer::setScreenForTest(capture.stream());
        json::Writer::Write(document);
        json::Writer::setScreenForTest(screen.stream());
        return capture.text();
    }
    // Puts the array under "Response Data", which prints no heading of its own, so the expected
    // text of the array tests starts with the array itself.
    std::string textOf(const Array& array)
    {
        Object document;
        document["Response Data"] = array;
        return textOf(document);
    }
};

}  // namespace

// "Command Status" and "Response Data" print only their contents, while "Drives" gets a heading
// underlined with as many = signs as the name has letters, 6.
TEST_F(TextWriterTest, PageWithHeadingAndColumnTable)
{
    Array drives;
    drives.Insert(drive(0, "Onln", "1.0 TB"));
    drives.Insert(drive(12, "UGood", "800 GB"));
    Object headline;
    headline["Status"] = String("Success");
    headline["Description"] = String("None");
    Object response;
    response["Drives"] = drives;
    Object document;
    document["Command Status"] = headline;
    document["Response Data"] = response;

    EXPECT_EQ(std::string("Status = Success\n"
                          "Description = None\n"
                          "\n"
                          "\n"
                          "Drives :\n"
                          "======\n") +
                  kDriveTable + "\n\n",
              textOf(document));
}

// Members print in insertion order. A trailing & is dropped from the name, "Legacy Message" prints
// its value without a name, and "Object Information" prints nothing. An empty object still gets
// its heading and closing blank line.
TEST_F(TextWriterTest, ScalarLinesAndNestedObjects)
{
    Object nested;
    nested["Inner"] = Number(-5);
    Object document;
    document["Legacy Message"] = String("a line of its own");
    document["Name&"] = String("v");
    document["Object Information"] = String("never in text");
    document["ErrCd"] = Number(26, Number::HexDump);
    // This value must come out digit for digit. A 64-bit double cannot hold it and would round it
    // up to 18446744073709551616.
    document["Max"] = RealNumber(ULLONG_MAX, RealNumber::NoDecimal);
    document["Flag"] = Boolean(true);
    document["Nothing"] = Null();
    document["Sub"] = nested;
    document["Empty"] = Object();
    EXPECT_EQ(
        "a line of its own\n"
        "Name = v\n"
        "ErrCd = 0x1A\n"
        "Max = 18446744073709551615\n"
        "Flag = true\n"
        "Nothing = null\n"
        "\n"
        "Sub :\n"
        "===\n"
        "Inner = 255\n"
        "\n"
        "\n"
        "Empty :\n"
        "=====\n"
        "\n",
        textOf(document));
}

TEST_F(TextWriterTest, ArraysThatAreNotTables)
{
    Array strings;
    strings.Insert(String("a"));
    strings.Insert(String("b"));
    Array drives;
    drives.Insert(drive(0, "Onln", "1.0 TB"));
    drives.Insert(drive(12, "UGood", "800 GB"));

    EXPECT_EQ("\n", textOf(Array()));
    // The strings themselves do not appear: this array gives one newline more than the empty array
    // and nothing else.
    EXPECT_EQ("\n\n", textOf(strings));
    // The scalar array leaves no table state behind.
    EXPECT_EQ(std::string(kDriveTable) + "\n", textOf(drives));
}

TEST_F(TextWriterTest, ColumnRules)
{
    struct Case {
        const char* what;
        Array rows;
        const char* text;
    };
    Array missing;
    missing.Insert(drive(1, "Onln", "1 TB"));
    {
        Object shorter;
        shorter["DID"] = Number(2);
        missing.Insert(shorter);
    }
    Array extra;
    extra.Insert(drive(1, "Onln", "1 TB"));
    {
        Object longer;
        longer["DID"] = Number(2);
        longer["State"] = String("Rbld");
        longer["Time Left"] = String("20 Minutes");
        longer["Size"] = String("800 GB");
        extra.Insert(longer);
        // A third row with only DID shows that a column opened by the second row is filled with -
        // in the rows above and below it.
        Object shorter;
        shorter["DID"] = Number(3);
        extra.Insert(shorter);
    }
    Array amp;
    {
        Object row;
        // The & blanks the header but still counts for the width: "Hidden&" is 7 characters, so
        // with V the rule is 7 + 1 + 1 + 1 = 10 dashes.
        row["Hidden&"] = String("x");
        row["V"] = Number(7);
        row["Legacy Message"] = String("not a column");
        amp.Insert(row);
    }
    Array mixed;
    mixed.Insert(drive(3, "Onln", "2 TB"));
    mixed.Insert(String("skipped"));
    const Case cases[] = {
        {"a row without a member shows - in that column", missing,
         "\n"
         "---------------\n"
         "DID State Size \n"
         "---------------\n"
         "  1 Onln  1 TB \n"
         "  2 -        - \n"
         "---------------\n"},
        {"a member the first row lacks gets a column after the member before it", extra,
         "\n"
         "----------------------------\n"
         "DID State Time Left    Size \n"
         "----------------------------\n"
         "  1 Onln  -            1 TB \n"
         "  2 Rbld  20 Minutes 800 GB \n"
         "  3 -     -               - \n"
         "----------------------------\n"},
        {"a name ending in & has a blank header; Legacy Message is no column", amp,
         "\n"
         "----------\n"
         "        V \n"
         "----------\n"
         "x       7 \n"
         "----------\n"},
        {"elements that are not objects are skipped", mixed,
         "\n"
         "---------------\n"
         "DID State Size \n"
         "---------------\n"
         "  3 Onln  2 TB \n"
         "---------------\n"},
    };
    for (const Case& c : cases) {
        // The added newline closes the "Response Data" member and follows the table in each case.
        EXPECT_EQ(std::string(c.text) + "\n", textOf(c.rows)) << c.what;
    }
}

// A cell shows an object as a label made of the member name and the row index, and the object's
// contents follow the table under the same label. Each escaped bracket counts as one character, so
// the label of row 2 is 11 wide and gets 11 = signs.
TEST_F(TextWriterTest, NestedValuesPrintAfterTheTableUnderRowLabels)
{
    Array rows;
    for (long i = 0; i < 3; ++i) {
        Object row;
        row["ID"] = Number(i);
        if (i == 2) {
            Object details;
            details["Speed"] = String("12G");
            row["Details"] = details;
        } else {
            row["Details"] = String("-");
        }
        rows.Insert(row);
    }
    // The label column has room for a three-digit row index: 2 brackets, 7 letters, a space and 3
    // digits make 13, so the rule is 2 + 1 + 13 + 1 = 17 dashes.
    EXPECT_EQ(
        "\n"
        "-----------------\n"
        "ID Details       \n"
        "-----------------\n"
        " 0 -             \n"
        " 1 -             \n"
        " 2 &lt;Details 2&gt;   \n"
        "-----------------\n"
        "\n"
        "&lt;Details 2&gt;:\n"
        "===========\n"
        "Speed = 12G\n"
        "\n",
        textOf(rows));
}

TEST_F(TextWriterTest, LabelsOfRow1000AndLaterDoNotBreakTheLayout)
{
    Array rows;
    // Row indexes start at 0, so 1001 rows end at index 1000, the first one with four digits.
    for (long i = 0; i < 1001; ++i) {
        Object row;
        Array inner;
        row["D"] = inner;
        rows.Insert(row);
    }
    std::string text = textOf(rows);
    // The rule stays at 8 dashes, 7 for the label of row 999 and one space. The label of row 1000
    // is 8 characters wide and runs past the column by one.
    EXPECT_NE(std::string::npos, text.find("\n&lt;D 999&gt; \n&lt;D 1000&gt; \n--------\n"));
}

// "Begin Table" and "End Table" print nothing themselves. The scalars between them become a header
// and one row, and later members return to name = value lines.
TEST_F(TextWriterTest, InObjectTable)
{
    Object document;
    document["Begin Table"] = String("");
    document["Name"] = String("ctrl");
    document["Count"] = Number(12345);
    document["End Table"] = String("");
    document["After"] = String("x");
    EXPECT_EQ(
        "Name Count \n"
        "-----------\n"
        "ctrl 12345 \n"
        "After = x\n",
        textOf(document));
}

// One newline comes first and one after each full 48 bytes. So 96 bytes end with a newline
// although nothing follows, while 5 bytes get only the leading one.
TEST_F(TextWriterTest, HexDumpStringsBreakEvery48Bytes)
{
    struct Case {
        std::size_t length;
        std::string expected;
    };
    auto bytes = [](std::size_t n, char c) { return std::string(n, c); };
    const std::string line(48, 'A');
    const Case cases[] = {
        {100, std::string("\n").append(line).append("\n").append(line).append("\n").append(4, 'A')},
        {96, std::string("\n").append(line).append("\n").append(line).append("\n")},
        {5, std::string("\n").append(5, 'A')},
    };
    for (const Case& c : cases) {
        Object document;
        // On a String the HexDump flag changes only the line breaks; the characters print as they
        // are, not as hex digits.
        document["Data"] = String(bytes(c.length, 'A'), String::HexDump);
        EXPECT_EQ("Data = " + c.expected + "\n", textOf(document)) << c.length;
    }
}

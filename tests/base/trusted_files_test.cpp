// Configuration lines are read whole, and a line too long for any setting is skipped
// whole rather than cut into pieces that could read as settings.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "base/TrustedFiles.h"

namespace {

std::vector<std::string> linesOf(const std::string& text)
{
    FILE* f = fmemopen(const_cast<char*>(text.data()), text.size(), "r");
    std::vector<std::string> lines;
    std::string line;
    while (readConfigLine(f, line))
        lines.push_back(line);
    std::fclose(f);
    return lines;
}

TEST(ConfigLineTest, LinesAreWholeAndTooLongOnesAreSkipped)
{
    // Lengths count the line end.
    const std::string longest(kConfigLineMax - 1, 'a');
    const std::string tooLong(kConfigLineMax, 'b');
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {
        {"A=1\nB=2", {"A=1\n", "B=2"}},
        {"\n\n", {"\n", "\n"}},
        {longest + "\nC=3\n", {longest + "\n", "C=3\n"}},
        {tooLong + "\nC=3\n", {"C=3\n"}},
        {"#" + tooLong + "DEBUGLEVEL=4\nC=3\n", {"C=3\n"}},
        {"C=3\n" + tooLong, {"C=3\n", tooLong}},
        {"C=3\n" + tooLong + "b", {"C=3\n"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(linesOf(c.text), c.lines) << c.text.substr(0, 20);
}

}  // namespace

// The expected-output files: a rows file gives back the output it was made from, a
// rows file that no longer fits its base is refused, and an updating run writes only
// the files whose output changed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "e2e/ExpectedFiles.h"
#include "support/ScratchFolder.h"

namespace {

using e2e::applyRows;
using e2e::ExpectedFiles;
using e2e::rowsBetween;

struct RowsCase {
    const char* name;
    std::string base;
    std::string actual;
};

TEST(ExpectedRowsTest, RowsGiveBackTheOutputTheyWereMadeFrom)
{
    const std::string page = "Status = Success\nDescription = None\n\nA = 1\nB = 2\nC = 3\n</output>";
    const RowsCase cases[] = {
        {"same", page, page},
        {"one row changed", page, "Status = Failure\nDescription = None\n\nA = 1\nB = 2\nC = 3\n</output>"},
        {"rows at the start", page, "Detailed Status :\n\n" + page},
        {"rows removed at the end", page, "Status = Success\nDescription = None\n\nA = 1\n"},
        {"a section dropped in the middle", page, "Status = Success\nDescription = None\n\nC = 3\n</output>"},
        {"changed in two places", page, "Status = Failure\nDescription = None\n\nA = 1\nB = 9\nC = 3\n</output>"},
        {"last newline added", "a\nb", "a\nb\n"},
        {"last newline dropped", "a\nb\n", "a\nb"},
        {"empty base", "", "a\n"},
        {"to nothing", "a\nb\n", ""},
        {"rows starting with the marks", "-x\n+y\n@@ 1\n", "+x\n-y\n@@ 2\n"},
        {"trailing blanks kept", "A   \nB ", "A    \nB "},
    };
    for (const RowsCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string rows = rowsBetween("Base", c.base, c.actual);
        EXPECT_EQ(rows.rfind("base: Base\n", 0), 0u) << rows;
        std::string error;
        EXPECT_EQ(applyRows(c.base, rows, &error), c.actual) << rows;
        EXPECT_EQ(error, "");
    }
    // Only the rows that differ are written.
    EXPECT_EQ(rowsBetween("Base", page, "Status = Failure\nDescription = None\n\nA = 1\nB = 2\nC = 3\n</output>"),
              "base: Base\n@@ 1\n-Status = Success\n+Status = Failure\n");
}

TEST(ExpectedRowsTest, RowsThatNoLongerFitTheirBaseAreRefused)
{
    const std::string base = "Status = Success\nA = 1\nB = 2\n";
    const RowsCase cases[] = {
        {"a removed row the base does not hold", base, "base: Base\n@@ 2\n-A = 7\n+A = 8\n"},
        {"a removed row beyond the base's end", base, "base: Base\n@@ 4\n-\n-more\n"},
        {"hunks out of order", base, "base: Base\n@@ 3\n-B = 2\n@@ 1\n-Status = Success\n"},
        {"a hunk beyond the base", base, "base: Base\n@@ 9\n+x\n"},
        {"a hunk at line 0", base, "base: Base\n@@ 0\n+x\n"},
        {"a line without a mark", base, "base: Base\n@@ 1\n Status = Success\n"},
        {"an empty line", base, "base: Base\n@@ 1\n\n+x\n"},
    };
    for (const RowsCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_EQ(applyRows(c.base, c.actual, &error), "");
        EXPECT_NE(error, "");
    }
}

class ExpectedUpdateTest : public ::testing::Test {
 protected:
    void SetUp() override { std::filesystem::create_directory(dir.path() + "/suite"); }

    std::string file(const std::string& name) const { return dir.path() + "/suite/" + name; }
    void put(const std::string& name, const std::string& text) const
    {
        dir.write("suite/" + name, text);
        // An old time, so that a rewrite in the same second still shows.
        const timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, file(name).c_str(), old, 0), 0);
    }
    time_t mtime(const std::string& name) const
    {
        struct stat st {};
        return ::stat(file(name).c_str(), &st) == 0 ? st.st_mtime : 0;
    }

    ScratchFolder dir{"expected"};
};

TEST_F(ExpectedUpdateTest, OnlyFilesWhoseOutputChangedAreWritten)
{
    const std::string base = "CLI Version = @VERSION@\nStatus = Success\nA = 1\n</output>";
    const std::string fault = "CLI Version = @VERSION@\nStatus = Failure\nA = 1\n</output>";
    put("Kept.txt", base);
    put("Changed.txt", base);
    put("KeptJ.json", "{}\n</output>");
    put("Fault.rows.txt", rowsBetween("Kept", base, fault));
    put("FaultChanged.rows.txt", rowsBetween("Kept", base, fault));
    const std::string faultRows = dir.read("suite/Fault.rows.txt");

    ExpectedFiles files(dir.path(), true);
    EXPECT_FALSE(files.update("suite", "Kept", "txt", base));
    EXPECT_FALSE(files.update("suite", "KeptJ", "json", "{}\n</output>"));
    EXPECT_FALSE(files.update("suite", "Fault", "txt", fault));
    EXPECT_TRUE(files.update("suite", "Changed", "txt", base + "\n"));
    const std::string changedFault = "CLI Version = @VERSION@\nStatus = Failure\nA = 2\n</output>";
    EXPECT_TRUE(files.update("suite", "FaultChanged", "txt", changedFault));
    EXPECT_TRUE(files.update("suite", "New", "txt", "new\n"));

    // Unchanged: the same bytes, not touched.
    for (const char* name : {"Kept.txt", "KeptJ.json", "Fault.rows.txt"}) {
        EXPECT_EQ(mtime(name), 1000000000) << name;
    }
    EXPECT_EQ(dir.read("suite/Kept.txt"), base);
    EXPECT_EQ(dir.read("suite/Fault.rows.txt"), faultRows);
    // Changed: rewritten; a rows file stays rows against its base; a new case gets a
    // whole file.
    EXPECT_NE(mtime("Changed.txt"), 1000000000);
    EXPECT_EQ(dir.read("suite/Changed.txt"), base + "\n");
    EXPECT_EQ(dir.read("suite/FaultChanged.rows.txt"), rowsBetween("Kept", base, changedFault));
    EXPECT_FALSE(std::filesystem::exists(file("FaultChanged.txt")));
    EXPECT_EQ(dir.read("suite/New.txt"), "new\n");
    const std::vector<std::string> written = {file("Changed.txt"), file("FaultChanged.rows.txt"), file("New.txt")};
    EXPECT_EQ(files.rewritten(), written);

    // What was written reads back as the outputs given.
    std::string text, error;
    ASSERT_TRUE(files.read("suite", "FaultChanged", "txt", &text, &error)) << error;
    EXPECT_EQ(text, changedFault);
}

TEST_F(ExpectedUpdateTest, WithoutTheSwitchNothingIsWritten)
{
    put("Kept.txt", "old\n");
    ExpectedFiles files(dir.path(), false);
    EXPECT_FALSE(files.update("suite", "Kept", "txt", "new\n"));
    EXPECT_FALSE(files.update("suite", "New", "txt", "new\n"));
    EXPECT_EQ(mtime("Kept.txt"), 1000000000);
    EXPECT_FALSE(std::filesystem::exists(file("New.txt")));
    EXPECT_TRUE(files.rewritten().empty());
    std::string text, error;
    ASSERT_TRUE(files.read("suite", "Kept", "txt", &text, &error)) << error;
    EXPECT_EQ(text, "old\n");
}

TEST_F(ExpectedUpdateTest, CaseWithoutAReadableFileOrBaseIsReported)
{
    put("Orphan.rows.txt", "base: Gone\n@@ 1\n+x\n");
    put("Self.rows.txt", "base: Self\n@@ 1\n+x\n");
    put("Stale.rows.txt", "base: Kept\n@@ 1\n-not the base\n+x\n");
    put("Kept.txt", "base text\n");
    put("OnRows.rows.txt", "base: Stale\n@@ 1\n+x\n");
    put("Both.txt", "whole\n");
    put("Both.rows.txt", "base: Kept\n@@ 1\n+x\n");
    ExpectedFiles files(dir.path(), false);
    for (const char* name : {"Missing", "Orphan", "Self", "Stale", "OnRows", "Both"}) {
        std::string text, error;
        EXPECT_FALSE(files.read("suite", name, "txt", &text, &error)) << name;
        EXPECT_NE(error.find(name), std::string::npos) << error;
    }
}

}  // namespace

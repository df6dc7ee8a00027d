// The expected-output files: a rows file gives back the output it was made from, a
// rows file that no longer fits its base is refused, and an updating run writes only
// the files whose output changed.
#include <fcntl.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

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

// A hunk is found by its lines, nearest the line it names: rows made on a base still
// give the case's output when lines are added or removed in the base above or between
// its hunks, as they are in both outputs.
TEST(ExpectedRowsTest, HunksKeepTheirPlaceWhenTheBaseMoves)
{
    const std::string page = "Status = Success\nDescription = None\n\nA = 1\n\nB = 2\n\nC = 3\n</output>";
    struct Moved {
        const char* name;
        std::string actual;
    };
    const Moved changes[] = {
        {"a row changed", "Status = Success\nDescription = None\n\nA = 1\n\nB = 9\n\nC = 3\n</output>"},
        {"rows added", "Status = Success\nDescription = None\n\nA = 1\nA2 = 4\n\nB = 2\n\nC = 3\nD = 5\n</output>"},
        {"a repeated blank removed", "Status = Success\nDescription = None\n\nA = 1\n\nB = 2\nC = 3\n</output>"},
        {"two hunks", "Status = Failure\nDescription = None\n\nA = 1\n\nB = 2\n\nC = 3\nD = 5\n</output>"},
    };
    // Each edit is made to the base and to the case's output alike.
    const struct {
        const char* name;
        std::string from, to;
    } edits[] = {
        {"a line added above", "Description = None\n", "Description = None\nNew = 1\n"},
        {"a line removed above", "Description = None\n", ""},
        {"a blank line added above", "\nA = 1\n", "\n\nA = 1\n"},
        {"a line added between hunks", "\nB = ", "\nNew = 1\n\nB = "},
    };
    for (const Moved& c : changes) {
        const std::string rows = rowsBetween("Base", page, c.actual);
        for (const auto& e : edits) {
            SCOPED_TRACE(std::string(c.name) + ", " + e.name);
            auto edited = [&](std::string text) {
                const size_t at = text.find(e.from);
                return at == std::string::npos ? text : text.replace(at, e.from.size(), e.to);
            };
            std::string error;
            EXPECT_EQ(applyRows(edited(page), rows, &error), edited(c.actual)) << rows;
            EXPECT_EQ(error, "");
        }
    }
    // Rows written before hunks were anchored are placed by their line numbers alone.
    std::string error;
    EXPECT_EQ(applyRows("a\nb\nc\n", "base: Base\n@@ 2\n+x\n@@ 3\n-c\n+y\n", &error), "a\nx\nb\ny\n");
    EXPECT_EQ(error, "");
    // A hunk's lines in their order: the lines before it, those removed, those added.
    EXPECT_EQ(applyRows("a\nb\n", "base: Base\n@@ 2\n-b\n=a\n", &error), "");
    EXPECT_NE(error, "");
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

// A rows case that ran before its base was rewritten is written again against the new
// base at the end, in this run or, from its record, in the settling step of another.
TEST_F(ExpectedUpdateTest, RowsSettleAgainstTheBaseAsTheRunLeftIt)
{
    const std::string base = "Status = Success\nA = 1\nB = 2\n";
    const std::string fault = "Status = Failure\nA = 1\nB = 2\n";
    put("Base.txt", base);
    put("Fault.rows.txt", rowsBetween("Base", base, fault));
    const std::string newBase = "Status = Success\nA = 1\nB = 3\n";
    const std::string newFault = "Status = Failure\nA = 1\nB = 3\n";

    for (const bool inAnotherProcess : {false, true}) {
        SCOPED_TRACE(inAnotherProcess ? "settled from the record" : "settled by the run");
        put("Base.txt", base);
        put("Fault.rows.txt", rowsBetween("Base", base, fault));
        ExpectedFiles shard(dir.path(), true);
        EXPECT_TRUE(shard.update("suite", "Fault", "txt", newFault));  // before its base
        EXPECT_TRUE(shard.update("suite", "Base", "txt", newBase));
        std::string text, error;
        EXPECT_FALSE(shard.read("suite", "Fault", "txt", &text, &error));  // not yet settled
        if (inAnotherProcess) {
            ExpectedFiles last(dir.path(), true);
            ASSERT_TRUE(last.load(shard.records()));
            last.settle();
            EXPECT_EQ(last.rewritten(), std::vector<std::string>{file("Fault.rows.txt")});
        } else {
            shard.settle();
        }
        ASSERT_TRUE(shard.read("suite", "Fault", "txt", &text, &error)) << error;
        EXPECT_EQ(text, newFault);
        EXPECT_EQ(dir.read("suite/Fault.rows.txt"), rowsBetween("Base", newBase, newFault));
        EXPECT_FALSE(std::filesystem::exists(file("Fault.txt")));
    }
    ExpectedFiles broken(dir.path(), true);
    EXPECT_FALSE(broken.load("suite Fault txt 99\nshort"));
}

// A line added above a rows case's hunk, in its base and in its output, rewrites the
// base and leaves the rows file as it is, whether the case runs after its base or before
// it (then it is written against the old base and given back its rows as it settles).
TEST_F(ExpectedUpdateTest, RowsWhoseAnswerStandsAreNotWritten)
{
    const std::string base = "Status = Success\nA = 1\n\nB = 2\n\nC = 3\n";
    const std::string fault = "Status = Success\nA = 1\n\nB = 2\n\nC = 4\nD = 5\n";
    const std::string above = "Status = Success\nNew = 0\n";
    for (const bool rowsFirst : {false, true}) {
        SCOPED_TRACE(rowsFirst ? "the rows case first" : "the base first");
        put("Base.txt", base);
        put("Fault.rows.txt", rowsBetween("Base", base, fault));
        const std::string rows = dir.read("suite/Fault.rows.txt");
        ExpectedFiles files(dir.path(), true);
        if (rowsFirst) {
            EXPECT_TRUE(files.update("suite", "Fault", "txt", above + fault.substr(17)));
        }
        EXPECT_TRUE(files.update("suite", "Base", "txt", above + base.substr(17)));
        if (!rowsFirst) {
            EXPECT_FALSE(files.update("suite", "Fault", "txt", above + fault.substr(17)));
        }
        files.settle();
        EXPECT_EQ(dir.read("suite/Fault.rows.txt"), rows);
        if (rowsFirst) {
            EXPECT_EQ(files.restored(), std::vector<std::string>{file("Fault.rows.txt")});
        } else {
            EXPECT_EQ(mtime("Fault.rows.txt"), 1000000000);
            EXPECT_EQ(files.rewritten(), std::vector<std::string>{file("Base.txt")});
        }
    }
}

// The last step of a sharded update run names every file the run wrote, each once:
// each shard leaves its list, and the step adds the rows files it settled and drops
// those it gave back their bytes.
TEST_F(ExpectedUpdateTest, TheLastStepListsEveryFileTheRunWrote)
{
    const std::string base = "Status = Success\nA = 1\nB = 2\n";
    put("Base.txt", base);
    put("Fault.rows.txt", rowsBetween("Base", base, "Status = Failure\nA = 1\nB = 2\n"));
    put("Kept.rows.txt", rowsBetween("Base", base, "Status = Failure\nA = 1\nB = 2\n"));
    put("Other.txt", "other\n");
    const std::string records = dir.path() + "/records";
    {
        ExpectedFiles shard(dir.path(), true);
        EXPECT_TRUE(shard.update("suite", "Fault", "txt", "Status = Failure\nA = 2\nB = 3\n"));
        EXPECT_TRUE(shard.update("suite", "Kept", "txt", "Status = Failure\nA = 1\nB = 3\n"));
        EXPECT_TRUE(shard.update("suite", "Other", "txt", "other, changed\n"));
        e2e::leaveRecords(shard, records);
    }
    {
        ExpectedFiles shard(dir.path(), true);
        EXPECT_TRUE(shard.update("suite", "Base", "txt", "Status = Success\nA = 1\nB = 3\n"));
        EXPECT_TRUE(shard.update("suite", "Other", "txt", "other, changed again\n"));
        e2e::leaveRecords(shard, records);
    }
    ExpectedFiles last(dir.path(), true);
    std::vector<std::string> written;
    std::string error;
    ASSERT_TRUE(e2e::settleRecordedRows(last, records, &written, &error)) << error;
    const std::vector<std::string> all = {file("Base.txt"), file("Fault.rows.txt"), file("Other.txt")};
    EXPECT_EQ(written, all);
    EXPECT_EQ(dir.read("records/" + std::string(e2e::kRewrittenList)),
              file("Base.txt") + "\n" + file("Fault.rows.txt") + "\n" + file("Other.txt") + "\n");
}

// Cases that name another case's file read and write that file; two of them that now
// answer differently are reported, and the second answer is not written.
TEST_F(ExpectedUpdateTest, CasesThatNameAnotherCaseShareItsFile)
{
    const e2e::SameAnswers same("shared", {{"Alike", "Owner"}, {"Elsewhere", "suite/Kept"}});
    std::filesystem::create_directory(dir.path() + "/shared");
    dir.write("shared/Owner.txt", "one\n");
    put("Kept.txt", "kept\n");
    ExpectedFiles files(dir.path(), false);
    std::string text, error;
    ASSERT_TRUE(files.read("shared", "Alike", "txt", &text, &error)) << error;
    EXPECT_EQ(text, "one\n");
    ASSERT_TRUE(files.read("shared", "Elsewhere", "txt", &text, &error)) << error;
    EXPECT_EQ(text, "kept\n");

    ExpectedFiles updating(dir.path(), true);
    EXPECT_TRUE(updating.update("shared", "Owner", "txt", "two\n"));
    EXPECT_FALSE(updating.update("shared", "Alike", "txt", "two\n"));
    EXPECT_FALSE(std::filesystem::exists(dir.path() + "/shared/Alike.txt"));
    EXPECT_NONFATAL_FAILURE(updating.update("shared", "Alike", "txt", "three\n"), "now differ");
    EXPECT_EQ(dir.read("shared/Owner.txt"), "two\n");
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

// The checker of the tree, on a planted one: the same bytes twice, and a later view
// whole that rows against another file of its suite and form hold in under half its
// lines.
TEST(ExpectedTreeTest, FoldableWholeFilesAreFound)
{
    ScratchFolder dir("tree");
    auto lines = [](int count, const std::string& changed) {
        std::string text;
        for (int i = 1; i <= count; ++i) {
            text += i == 3 ? changed + "\n" : "Row " + std::to_string(i) + " = " + std::to_string(i * 7) + "\n";
        }
        return text;
    };
    for (const char* folder : {"a", "b"}) {
        std::filesystem::create_directory(dir.path() + "/" + folder);
    }
    dir.write("a/Base.txt", lines(10, "Row 3 = 21"));
    dir.write("a/NearCopyThen.txt", lines(10, "Row 3 = 22"));  // 4 lines of rows, 10 whole
    dir.write("a/NearCopy.txt", lines(10, "Row 3 = 26"));      // no later view
    dir.write("a/ShortThen.txt", lines(8, "Row 3 = 23"));      // 4 of 8: not under half
    dir.write("a/BaseThen.txt", lines(10, "Row 3 = 27"));      // a base of rows
    dir.write("a/OnBaseThen.rows.txt", rowsBetween("BaseThen", lines(10, "Row 3 = 27"), lines(10, "Row 3 = 28")));
    dir.write("b/OnBaseThenJ.rows.txt", "base: a/BaseThen\n");
    dir.write("a/NearJThen.json", lines(10, "Row 3 = 24"));  // no other JSON file
    dir.write("a/Far.txt", "Status = Failure\nDescription = None\n");
    dir.write("a/NearRowsThen.rows.txt", lines(10, "Row 3 = 21"));  // rows files are not answers
    dir.write("b/ElsewhereThen.txt", lines(10, "Row 3 = 25"));      // another suite
    dir.write("b/Again.txt", "Status = Failure\nDescription = None\n");
    const std::vector<std::string> faults = e2e::foldableWholeFiles(dir.path());
    const std::vector<std::string> expected = {
        "one answer in 2 files: a/Far.txt b/Again.txt",
        "a/NearCopyThen.txt would be 4 lines of rows against a/Base.txt (of its 10): make it a rows file",
    };
    EXPECT_EQ(faults, expected);
    dir.write("a/NearCopyThen.rows.txt", rowsBetween("Base", lines(10, "Row 3 = 21"), lines(10, "Row 3 = 22")));
    std::filesystem::remove(dir.path() + "/a/NearCopyThen.txt");
    std::filesystem::remove(dir.path() + "/b/Again.txt");
    EXPECT_EQ(e2e::foldableWholeFiles(dir.path()), std::vector<std::string>{});
}

// Each answer is one file: no two whole expected files are the same bytes (a case whose
// answer is another's names it in its suite's `SameAnswers`), no later view is mostly
// another file of its suite (it is rows against it), and a case that names another's
// file has none of its own.
TEST(ExpectedTreeTest, EachAnswerIsOneFile)
{
    const std::filesystem::path root(ZYL_E2E_EXPECTED_DIR);
    for (const std::string& fault : e2e::foldableWholeFiles(root.string())) {
        ADD_FAILURE() << fault;
    }
    for (const auto& [from, to] : e2e::sameAnswerCases()) {
        for (const char* ending : {".txt", ".json", ".rows.txt", ".rows.json"}) {
            EXPECT_FALSE(std::filesystem::exists(root / (from + ending))) << from << " answers as " << to;
        }
        bool found = std::filesystem::is_regular_file(root / to);  // named with its ending
        for (const char* ending : {".txt", ".json", ".rows.txt", ".rows.json"}) {
            found = found || std::filesystem::exists(root / (to + ending));
        }
        EXPECT_TRUE(found) << from << " answers as " << to << ", which has no file";
    }
}

// The first and last steps of a sharded update run (ctest's e2e/update-begin and
// e2e/update-settle around the shards): the shards' records of their rows cases are
// cleared, and at the end every rows file is settled against its base as it then
// stands. In any other run they have nothing to do.
std::string updateStep()
{
    const char* step = std::getenv("ZYL_E2E_UPDATE_STEP");
    return step == nullptr ? "" : step;
}

TEST(ExpectedUpdateRun, Begin)
{
    if (updateStep() != "begin" || e2e::updateRecordsFolder().empty()) {
        GTEST_SKIP() << "not the first step of an update run";
    }
    std::filesystem::remove_all(e2e::updateRecordsFolder());
}

TEST(ExpectedUpdateRun, Settle)
{
    if (updateStep() != "settle" || !ExpectedFiles::tree().updating() || e2e::updateRecordsFolder().empty()) {
        GTEST_SKIP() << "not the last step of an update run";
    }
    ExpectedFiles files(ZYL_E2E_EXPECTED_DIR, true);
    std::string error;
    std::vector<std::string> written;
    EXPECT_TRUE(e2e::settleRecordedRows(files, e2e::updateRecordsFolder(), &written, &error)) << error;
    std::printf("ZYL_UPDATE_EXPECTED: this run rewrote %zu file(s) (listed in %s/%s)\n", written.size(),
                e2e::updateRecordsFolder().c_str(), e2e::kRewrittenList);
    for (const std::string& path : written) {
        std::printf("  %s\n", path.c_str());
    }
}

}  // namespace

#pragma once
// The expected outputs of the end-to-end cases, one file per answer under
// tests/e2e/expected/<suite>/: <case>.txt or <case>.json holds the whole output after
// the envelope's opening; <case>.rows.txt or <case>.rows.json holds a base case's name
// and the rows in which this case differs from it. A case whose answer is another
// case's has no file: its suite names the other case (`SameAnswers`), in the suite or
// as "<suite>/<case>" of another, as a rows file may name a base of another suite.
// A rows file is hunks, each "@@ <base line>", then the base lines it stands after
// ("=<line>", as many as its place needs), those it removes ("-<line>") and those it
// adds ("+<line>"); a hunk is placed by its lines, nearest the line it names, so that
// lines added above it in the base leave the rows file as it is. With
// ZYL_UPDATE_EXPECTED=1 a run writes each case's file from the program's output, only
// where the output differs from what the file gives, and reports every file it wrote; at
// its end each rows file it read is written again against its base as the base then
// stands, so one run settles.
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace e2e {

// `base` with the rows of a rows file applied; an error (a row not in the base, an
// unreadable line) is set in `error` and answers an empty text.
std::string applyRows(const std::string& base, const std::string& rows, std::string* error);

// The rows file that turns `base` into `actual`, naming `baseName`.
std::string rowsBetween(const std::string& baseName, const std::string& base, const std::string& actual);

// The cases of a suite that answer as another case, each named with the case whose
// file it reads ("<case>" of the suite, or "<suite>/<case>"); one object per suite file,
// made at namespace scope:
//   const e2e::SameAnswers kSame("ctrl_settings", {{"FuncIoCapableAllThen", "FuncShowAll"}});
class SameAnswers {
 public:
    SameAnswers(const char* suite, std::initializer_list<std::pair<const char*, const char*>> cases);
    ~SameAnswers();
    SameAnswers(const SameAnswers&) = delete;
    SameAnswers& operator=(const SameAnswers&) = delete;

 private:
    std::vector<std::string> cases_;
};

// The file a case's expected output is read from and written to: the case it answers
// as, else its own.
std::string answerOf(const std::string& suite, const std::string& name);

// Every case named in a `SameAnswers`, "<suite>/<case>", with the case it answers as.
const std::map<std::string, std::string>& sameAnswerCases();

class ExpectedFiles {
 public:
    // `loud`: each file written is named on standard output as it is written.
    ExpectedFiles(std::string root, bool update, bool loud = false)
        : root_(std::move(root)), update_(update), loud_(loud)
    {
    }

    // The tree of the build (ZYL_E2E_EXPECTED_DIR), updating under ZYL_UPDATE_EXPECTED=1.
    static ExpectedFiles& tree();

    // The expected text of a case in a form ("txt" or "json"); false with `error` set
    // when neither file can be read or its rows do not apply.
    bool read(const std::string& suite, const std::string& name, const std::string& form, std::string* text,
              std::string* error) const;

    // Under update: writes the case's file when it does not give `actual` (a rows file
    // stays a rows file against its base; a case without a file gets a whole one).
    // Answers whether it wrote.
    bool update(const std::string& suite, const std::string& name, const std::string& form, const std::string& actual);

    // Under update: writes each rows file that `update` met again against its base as
    // the base's file now stands (a base the same run rewrote after its rows case ran).
    void settle();

    // The rows cases `update` met, as a record a later `settle` of another process
    // takes (`load`): shards of one update run settle at its end.
    std::string records() const;
    bool load(const std::string& records);

    bool updating() const { return update_; }
    const std::vector<std::string>& rewritten() const { return rewritten_; }
    // The rows files `settle` gave back the bytes they had when their case met them.
    const std::vector<std::string>& restored() const { return restored_; }

 private:
    std::string path(const std::string& suite, const std::string& name, const std::string& form, bool rows) const;
    bool write(const std::string& target, const std::string& content, const std::string& by);

    struct RowsCase {
        std::string suite, name, form, actual;
        std::string original;  // the rows file as the case met it
    };

    std::string root_;
    bool update_;
    bool loud_;
    std::vector<std::string> rewritten_;
    std::vector<std::string> restored_;
    std::vector<RowsCase> rowsCases_;
    // Under update: each whole file a case of this run answered with, and that case; two
    // cases that name one file and answer differently cannot both be kept.
    std::map<std::string, std::pair<std::string, std::string>> answered_;
};

// What an expected tree under `root` holds that a smaller form would: whole files of
// the same bytes (one is the answer of the other cases, named in their `SameAnswers`),
// and a later view of a case (<case>Then) whole, and the base of no rows file, where a
// rows file against another whole file of its suite and form would hold it in under half
// its lines. One message per fault; none for a tree in order.
std::vector<std::string> foldableWholeFiles(const std::string& root);

// The folder where the shards of an update run leave their rows cases
// (ZYL_E2E_UPDATE_RECORDS; empty when none is set).
std::string updateRecordsFolder();

// Leaves in `folder` what a shard of an update run met for the last step: its rows
// cases and the files it wrote (one record each per process).
void leaveRecords(const ExpectedFiles& files, const std::string& folder);

// The list of every file a sharded update run rewrote, left in its records folder.
inline constexpr char kRewrittenList[] = "rewritten.txt";

// Settles every rows case recorded in `folder` (the last step of a sharded update run),
// and gives in `written`, and in the folder's list, every file the run rewrote: the
// shards' and its own.
bool settleRecordedRows(ExpectedFiles& files, const std::string& folder, std::vector<std::string>* written,
                        std::string* error);

}  // namespace e2e

// Compares a run's whole output (after the caller's own replacements: the system time,
// the host) with the expected file `name` ("<case>" of `suite` or "<suite>/<case>"),
// @VERSION@ standing for the version text; the form is JSON when the arguments hold
// "J". Under update, the file is written first.
void expectWholeOutput(const char* suite, const char* name, const std::vector<std::string>& args,
                       const std::string& out);

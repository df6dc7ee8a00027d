#pragma once
// The expected outputs of the end-to-end cases, one file per case and form under
// tests/e2e/expected/<suite>/: <case>.txt or <case>.json holds the whole output after
// the envelope's opening; <case>.rows.txt or <case>.rows.json holds a base case's name
// and the rows in which this case differs from it. With ZYL_UPDATE_EXPECTED=1 a run
// writes each case's file from the program's output, only where the output differs
// from what the file gives, and reports every file it wrote.
#include <string>
#include <vector>

namespace e2e {

// `base` with the rows of a rows file applied; an error (a row not in the base, an
// unreadable line) is set in `error` and answers an empty text.
std::string applyRows(const std::string& base, const std::string& rows, std::string* error);

// The rows file that turns `base` into `actual`, naming `baseName`.
std::string rowsBetween(const std::string& baseName, const std::string& base, const std::string& actual);

class ExpectedFiles {
 public:
    ExpectedFiles(std::string root, bool update) : root_(std::move(root)), update_(update) {}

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

    bool updating() const { return update_; }
    const std::vector<std::string>& rewritten() const { return rewritten_; }

 private:
    std::string path(const std::string& suite, const std::string& name, const std::string& form, bool rows) const;

    std::string root_;
    bool update_;
    std::vector<std::string> rewritten_;
};

}  // namespace e2e

// Compares a run's whole output (after the caller's own replacements: the system time,
// the host) with the case's expected file, @VERSION@ standing for the version text; the
// form is JSON when the arguments hold "J". Under update, the file is written first.
void expectWholeOutput(const char* suite, const char* name, const std::vector<std::string>& args,
                       const std::string& out);

#include "e2e/ExpectedFiles.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "e2e/RunProgram.h"
#include "frontend/CliVersion.h"

namespace e2e {
namespace {

const char kBaseMark[] = "base: ";
const char kHunkMark[] = "@@ ";

// Lines as they stand between newlines: n newlines make n + 1 lines, so joining them
// with newlines gives the text back whether or not it ends with one.
std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    size_t from = 0;
    for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', from)) {
        lines.push_back(text.substr(from, at - from));
        from = at + 1;
    }
    lines.push_back(text.substr(from));
    return lines;
}

bool readFile(const std::string& path, std::string* text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    std::stringstream s;
    s << in.rdbuf();
    *text = s.str();
    return true;
}

bool writeFile(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out.flush());
}

// The base case a rows file names on its first line; empty when it names none.
std::string baseOf(const std::string& rows)
{
    if (rows.compare(0, sizeof kBaseMark - 1, kBaseMark) != 0) {
        return "";
    }
    return rows.substr(sizeof kBaseMark - 1, rows.find('\n') - (sizeof kBaseMark - 1));
}

std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

}  // namespace

std::string applyRows(const std::string& base, const std::string& rows, std::string* error)
{
    const std::vector<std::string> from = linesOf(base);
    std::vector<std::string> lines = linesOf(rows);
    if (!lines.empty() && lines.back().empty()) {
        lines.pop_back();  // the file's own last newline
    }
    std::vector<std::string> to;
    size_t next = 0;  // the first base line not yet copied
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (i == 0 && !baseOf(rows).empty()) {
            continue;
        }
        if (line.compare(0, sizeof kHunkMark - 1, kHunkMark) == 0) {
            char* end = nullptr;
            unsigned long at = std::strtoul(line.c_str() + sizeof kHunkMark - 1, &end, 10);
            if (at == 0 || *end != '\0' || at - 1 < next || at - 1 > from.size()) {
                *error = "rows line " + std::to_string(i + 1) + ": bad or out-of-order hunk \"" + line + "\"";
                return "";
            }
            to.insert(to.end(), from.begin() + static_cast<long>(next), from.begin() + static_cast<long>(at - 1));
            next = at - 1;
        } else if (!line.empty() && line[0] == '-') {
            if (next >= from.size() || from[next] != line.substr(1)) {
                *error = "rows line " + std::to_string(i + 1) + ": base line " + std::to_string(next + 1) +
                         " is not \"" + line.substr(1) + "\"";
                return "";
            }
            ++next;
        } else if (!line.empty() && line[0] == '+') {
            to.push_back(line.substr(1));
        } else {
            *error = "rows line " + std::to_string(i + 1) + ": neither a hunk, '-' nor '+': \"" + line + "\"";
            return "";
        }
    }
    to.insert(to.end(), from.begin() + static_cast<long>(next), from.end());
    std::string text;
    for (size_t i = 0; i < to.size(); ++i) {
        text += (i == 0 ? "" : "\n") + to[i];
    }
    return text;
}

std::string rowsBetween(const std::string& baseName, const std::string& base, const std::string& actual)
{
    const std::vector<std::string> a = linesOf(base);
    const std::vector<std::string> b = linesOf(actual);
    // Outputs differ in a few rows: the common ends are cut off before the table of
    // longest common subsequences is made over what lies between them.
    size_t head = 0;
    while (head < a.size() && head < b.size() && a[head] == b[head]) {
        ++head;
    }
    size_t tail = 0;
    while (tail < a.size() - head && tail < b.size() - head && a[a.size() - 1 - tail] == b[b.size() - 1 - tail]) {
        ++tail;
    }
    const size_t n = a.size() - head - tail;
    const size_t m = b.size() - head - tail;
    std::vector<unsigned> lcs((n + 1) * (m + 1), 0);
    auto at = [&](size_t i, size_t j) -> unsigned& { return lcs[i * (m + 1) + j]; };
    for (size_t i = n; i-- > 0;) {
        for (size_t j = m; j-- > 0;) {
            at(i, j) = a[head + i] == b[head + j] ? at(i + 1, j + 1) + 1 : std::max(at(i + 1, j), at(i, j + 1));
        }
    }
    std::string rows = kBaseMark + baseName + "\n";
    size_t i = 0, j = 0;
    while (i < n || j < m) {
        if (i < n && j < m && a[head + i] == b[head + j]) {
            ++i, ++j;
            continue;
        }
        std::string removed, added;
        const size_t start = i;
        while ((i < n || j < m) && !(i < n && j < m && a[head + i] == b[head + j])) {
            if (j == m || (i < n && at(i + 1, j) >= at(i, j + 1))) {
                removed += "-" + a[head + i++] + "\n";
            } else {
                added += "+" + b[head + j++] + "\n";
            }
        }
        rows += kHunkMark + std::to_string(head + start + 1) + "\n" + removed + added;
    }
    return rows;
}

namespace {

std::map<std::string, std::string>& sameAnswers()
{
    static std::map<std::string, std::string> answers;
    return answers;
}

}  // namespace

SameAnswers::SameAnswers(const char* suite, std::initializer_list<std::pair<const char*, const char*>> cases)
{
    for (const auto& [name, answer] : cases) {
        const std::string other(answer);
        cases_.push_back(std::string(suite) + "/" + name);
        sameAnswers()[cases_.back()] = other.find('/') == std::string::npos ? std::string(suite) + "/" + other : other;
    }
}

SameAnswers::~SameAnswers()
{
    for (const std::string& c : cases_) {
        sameAnswers().erase(c);
    }
}

const std::map<std::string, std::string>& sameAnswerCases()
{
    return sameAnswers();
}

std::string answerOf(const std::string& suite, const std::string& name)
{
    const auto at = sameAnswers().find(suite + "/" + name);
    return at == sameAnswers().end() ? suite + "/" + name : at->second;
}

ExpectedFiles& ExpectedFiles::tree()
{
    static ExpectedFiles files(ZYL_E2E_EXPECTED_DIR, [] {
        const char* v = std::getenv("ZYL_UPDATE_EXPECTED");
        return v != nullptr && std::string(v) == "1";
    }());
    return files;
}

std::string ExpectedFiles::path(const std::string& suite, const std::string& name, const std::string& form,
                                bool rows) const
{
    // "<suite>/<case>" names a case of another suite (a base, or the case answered as).
    const std::string file = name.find('/') == std::string::npos ? answerOf(suite, name) : name;
    // An answer named with its ending is that one file, whatever the case's form.
    for (const char* ending : {".txt", ".json"}) {
        if (file.ends_with(ending)) {
            return root_ + "/" + file + (rows ? ".rows" : "");
        }
    }
    return root_ + "/" + file + (rows ? ".rows." : ".") + form;
}

bool ExpectedFiles::write(const std::string& target, const std::string& content, const std::string& by)
{
    // Written whole or not at all: shards of one update run may settle the same file.
    const std::string temporary = target + ".tmp" + std::to_string(::getpid());
    if (!writeFile(temporary, content) || std::rename(temporary.c_str(), target.c_str()) != 0) {
        std::remove(temporary.c_str());
        ADD_FAILURE() << "could not write " << target << " (" << by << ")";
        return false;
    }
    if (std::find(rewritten_.begin(), rewritten_.end(), target) == rewritten_.end()) {
        rewritten_.push_back(target);
    }
    std::printf("ZYL_UPDATE_EXPECTED: rewrote %s\n", target.c_str());
    return true;
}

bool ExpectedFiles::read(const std::string& suite, const std::string& name, const std::string& form, std::string* text,
                         std::string* error) const
{
    std::string rows;
    const bool whole = readFile(path(suite, name, form, false), text);
    const bool hasRows = readFile(path(suite, name, form, true), &rows);
    if (whole && hasRows) {
        *error = "both " + path(suite, name, form, false) + " and its .rows." + form + ": keep one";
        return false;
    }
    if (whole) {
        return true;
    }
    if (!hasRows) {
        *error = "no expected file " + path(suite, name, form, false) + " (nor .rows." + form + ")";
        return false;
    }
    // The base is a whole file: rows never stand on rows, so no chain can loop.
    const std::string baseName = baseOf(rows);
    std::string base;
    if (baseName.empty() || !readFile(path(suite, baseName, form, false), &base)) {
        *error = path(suite, name, form, true) + ": no whole file of its base case (" + baseName + ")";
        return false;
    }
    std::string applyError;
    *text = applyRows(base, rows, &applyError);
    if (!applyError.empty()) {
        *error = path(suite, name, form, true) + ": " + applyError;
        return false;
    }
    return true;
}

bool ExpectedFiles::update(const std::string& suite, const std::string& name, const std::string& form,
                           const std::string& actual)
{
    if (!update_) {
        return false;
    }
    std::string rows, base;
    const bool asRows = readFile(path(suite, name, form, true), &rows) && !baseOf(rows).empty();
    const std::string target = path(suite, name, form, asRows);
    const std::string by = suite + "/" + name;
    if (asRows) {
        rowsCases_.push_back({suite, name, form, actual});
    } else {
        const auto [at, first] = answered_.try_emplace(target, actual, by);
        if (!first && at->second.first != actual) {
            ADD_FAILURE() << target << " is the answer of two cases that now differ (" << at->second.second << " and "
                          << by << "): give one of them a file of its own";
            return false;
        }
    }
    std::string held, error;
    if (read(suite, name, form, &held, &error) && held == actual) {
        return false;
    }
    std::string content = actual;
    if (asRows && readFile(path(suite, baseOf(rows), form, false), &base)) {
        content = rowsBetween(baseOf(rows), base, actual);
    }
    return write(target, content, by);
}

void ExpectedFiles::settle()
{
    if (!update_) {
        return;
    }
    for (const RowsCase& c : rowsCases_) {
        std::string rows, base, held, error;
        if (!readFile(path(c.suite, c.name, c.form, true), &rows) || baseOf(rows).empty() ||
            !readFile(path(c.suite, baseOf(rows), c.form, false), &base)) {
            continue;
        }
        if (read(c.suite, c.name, c.form, &held, &error) && held == c.actual) {
            continue;
        }
        write(path(c.suite, c.name, c.form, true), rowsBetween(baseOf(rows), base, c.actual), c.suite + "/" + c.name);
    }
}

// A record is a line "<suite> <name> <form> <bytes>" and then the output's bytes.
std::string ExpectedFiles::records() const
{
    std::string text;
    for (const RowsCase& c : rowsCases_) {
        text += c.suite + " " + c.name + " " + c.form + " " + std::to_string(c.actual.size()) + "\n" + c.actual;
    }
    return text;
}

bool ExpectedFiles::load(const std::string& records)
{
    for (size_t at = 0; at < records.size();) {
        const size_t eol = records.find('\n', at);
        if (eol == std::string::npos) {
            return false;
        }
        std::istringstream head(records.substr(at, eol - at));
        RowsCase c;
        size_t bytes = 0;
        if (!(head >> c.suite >> c.name >> c.form >> bytes) || bytes > records.size() - eol - 1) {
            return false;
        }
        c.actual = records.substr(eol + 1, bytes);
        rowsCases_.push_back(std::move(c));
        at = eol + 1 + bytes;
    }
    return true;
}

namespace {

// At the end of an updating run: its rows files settled against their bases, its
// record left for the settling step of a sharded run, and the list of every file it
// wrote.
class UpdateReport : public ::testing::Environment {
 public:
    void TearDown() override
    {
        ExpectedFiles& files = ExpectedFiles::tree();
        if (!files.updating()) {
            return;
        }
        files.settle();
        const std::string folder = updateRecordsFolder();
        if (!folder.empty() && !files.records().empty()) {
            std::filesystem::create_directories(folder);
            writeFile(folder + "/" + std::to_string(::getpid()) + ".records", files.records());
        }
        std::printf("ZYL_UPDATE_EXPECTED: %zu file(s) rewritten\n", files.rewritten().size());
        for (const std::string& path : files.rewritten()) {
            std::printf("  %s\n", path.c_str());
        }
    }
};

const ::testing::Environment* const kUpdateReport = ::testing::AddGlobalTestEnvironment(new UpdateReport);

}  // namespace

std::string updateRecordsFolder()
{
    const char* v = std::getenv("ZYL_E2E_UPDATE_RECORDS");
    return v == nullptr ? "" : v;
}

bool settleRecordedRows(ExpectedFiles& files, const std::string& folder, std::string* error)
{
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        std::string records;
        if (entry.path().extension() == ".records" &&
            !(readFile(entry.path().string(), &records) && files.load(records))) {
            *error = "unreadable update record " + entry.path().string();
            return false;
        }
    }
    files.settle();
    return true;
}

}  // namespace e2e

void expectWholeOutput(const char* suite, const char* name, const std::vector<std::string>& args,
                       const std::string& out)
{
    const std::string form = std::find(args.begin(), args.end(), "J") != args.end() ? "json" : "txt";
    e2e::ExpectedFiles& files = e2e::ExpectedFiles::tree();
    const std::string opening = envelopeOpening();
    if (files.updating() && out.compare(0, opening.size(), opening) == 0) {
        files.update(suite, name, form,
                     e2e::replaced(out.substr(opening.size()), cliversion::versionText(true), "@VERSION@"));
    }
    std::string expected, error;
    ASSERT_TRUE(files.read(suite, name, form, &expected, &error)) << error;
    EXPECT_EQ(out, opening + e2e::replaced(expected, "@VERSION@", cliversion::versionText(true)));
}

#include "e2e/ExpectedFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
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
    return root_ + "/" + suite + "/" + name + (rows ? ".rows." : ".") + form;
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
    std::string held, error;
    if (!update_ || (read(suite, name, form, &held, &error) && held == actual)) {
        return false;
    }
    std::string target = path(suite, name, form, false);
    std::string content = actual;
    std::string rows, base;
    if (readFile(path(suite, name, form, true), &rows) && !baseOf(rows).empty() &&
        readFile(path(suite, baseOf(rows), form, false), &base)) {
        target = path(suite, name, form, true);
        content = rowsBetween(baseOf(rows), base, actual);
    }
    if (!writeFile(target, content)) {
        ADD_FAILURE() << "could not write " << target;
        return false;
    }
    rewritten_.push_back(target);
    std::printf("ZYL_UPDATE_EXPECTED: rewrote %s\n", target.c_str());
    return true;
}

namespace {

// At the end of an updating run, the list of every file it wrote.
class UpdateReport : public ::testing::Environment {
 public:
    void TearDown() override
    {
        const ExpectedFiles& files = ExpectedFiles::tree();
        if (!files.updating()) {
            return;
        }
        std::printf("ZYL_UPDATE_EXPECTED: %zu file(s) rewritten\n", files.rewritten().size());
        for (const std::string& path : files.rewritten()) {
            std::printf("  %s\n", path.c_str());
        }
    }
};

const ::testing::Environment* const kUpdateReport = ::testing::AddGlobalTestEnvironment(new UpdateReport);

}  // namespace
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

#include "e2e/ExpectedFiles.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string_view>
#include <unordered_map>

#include "e2e/RunProgram.h"
#include "frontend/CliVersion.h"

namespace e2e {
namespace {

const char kBaseMark[] = "base: ";
const char kHunkMark[] = "@@ ";
const char kContextMark = '=';
// At most this many base lines before a hunk anchor it.
constexpr size_t kMostContext = 4;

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
    long offset = 0;  // how far the base has moved since the rows were written
    for (size_t i = baseOf(rows).empty() ? 0 : 1; i < lines.size();) {
        const std::string& line = lines[i];
        char* end = nullptr;
        const unsigned long number = line.compare(0, sizeof kHunkMark - 1, kHunkMark) == 0
                                         ? std::strtoul(line.c_str() + sizeof kHunkMark - 1, &end, 10)
                                         : 0;
        if (number == 0 || *end != '\0') {
            *error = "rows line " + std::to_string(i + 1) + ": not a hunk: \"" + line + "\"";
            return "";
        }
        const size_t hunk = i++;
        // The hunk's anchor: the base lines that stand before it, then those it removes.
        std::vector<std::string> anchor, added;
        size_t context = 0;
        for (; i < lines.size() && !lines[i].empty() && lines[i][0] == kContextMark; ++i, ++context) {
            anchor.push_back(lines[i].substr(1));
        }
        for (; i < lines.size() && !lines[i].empty() && lines[i][0] == '-'; ++i) {
            anchor.push_back(lines[i].substr(1));
        }
        for (; i < lines.size() && !lines[i].empty() && lines[i][0] == '+'; ++i) {
            added.push_back(lines[i].substr(1));
        }
        if (i < lines.size() && lines[i].compare(0, sizeof kHunkMark - 1, kHunkMark) != 0) {
            *error = "rows line " + std::to_string(i + 1) + ": not a hunk, '" + kContextMark +
                     "', '-' nor '+' in its order: \"" + lines[i] + "\"";
            return "";
        }
        const long expected = static_cast<long>(number - 1) + offset;
        size_t at = 0;  // where the hunk's change starts in the base
        if (anchor.empty()) {
            if (expected < static_cast<long>(next) || expected > static_cast<long>(from.size())) {
                *error = "rows line " + std::to_string(hunk + 1) + ": out-of-order hunk \"" + line + "\"";
                return "";
            }
            at = static_cast<size_t>(expected);
        } else {
            // The anchor's place nearest the one the hunk names, among those after the
            // last hunk: lines added or removed above it leave the hunk where it was.
            bool found = false;
            for (size_t start = next; start + anchor.size() <= from.size(); ++start) {
                if (!std::equal(anchor.begin(), anchor.end(), from.begin() + static_cast<long>(start))) {
                    continue;
                }
                const size_t place = start + context;
                if (!found ||
                    std::labs(static_cast<long>(place) - expected) < std::labs(static_cast<long>(at) - expected)) {
                    at = place;
                }
                found = true;
            }
            if (!found) {
                *error = "rows line " + std::to_string(hunk + 1) + ": the base holds no \"" + anchor.front() +
                         "\" with the lines of its hunk after line " + std::to_string(next);
                return "";
            }
        }
        offset = static_cast<long>(at) - static_cast<long>(number - 1);
        to.insert(to.end(), from.begin() + static_cast<long>(next), from.begin() + static_cast<long>(at));
        to.insert(to.end(), added.begin(), added.end());
        next = at + anchor.size() - context;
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
    // Each hunk is anchored by the base lines it removes and, where they do not tell its
    // place alone, by as many lines before it as do, so that lines added or removed in
    // the base above it leave the rows file as it is.
    auto places = [&](size_t from, const std::vector<std::string>& anchor) {
        size_t count = 0;
        for (size_t start = from; start + anchor.size() <= a.size(); ++start) {
            count += std::equal(anchor.begin(), anchor.end(), a.begin() + static_cast<long>(start)) ? 1 : 0;
        }
        return count;
    };
    std::string rows = kBaseMark + baseName + "\n";
    size_t i = 0, j = 0, last = 0;  // `last`: the base line after the previous hunk
    while (i < n || j < m) {
        if (i < n && j < m && a[head + i] == b[head + j]) {
            ++i, ++j;
            continue;
        }
        std::vector<std::string> removed;
        std::string added;
        const size_t start = head + i;
        while ((i < n || j < m) && !(i < n && j < m && a[head + i] == b[head + j])) {
            if (j == m || (i < n && at(i + 1, j) >= at(i, j + 1))) {
                removed.push_back(a[head + i++]);
            } else {
                added += "+" + b[head + j++] + "\n";
            }
        }
        // Lines that repeat further on cannot tell the place however many stand before
        // them: then the fewest do, and the line the hunk names tells which.
        size_t context = 0;
        std::vector<std::string> anchor = removed;
        while (context < kMostContext && context < start - last && (anchor.empty() || places(last, anchor) > 1)) {
            ++context;
            anchor.insert(anchor.begin(), a[start - context]);
        }
        while (context > (removed.empty() ? 1 : 0) && places(last, anchor) > 1) {
            --context;
            anchor.erase(anchor.begin());
        }
        rows += kHunkMark + std::to_string(start + 1) + "\n";
        for (size_t k = 0; k < anchor.size(); ++k) {
            rows += (k < context ? std::string(1, kContextMark) : std::string("-")) + anchor[k] + "\n";
        }
        rows += added;
        last = start + removed.size();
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
    static ExpectedFiles files(
        ZYL_E2E_EXPECTED_DIR,
        [] {
            const char* v = std::getenv("ZYL_UPDATE_EXPECTED");
            return v != nullptr && std::string(v) == "1";
        }(),
        true);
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
    if (loud_) {
        std::printf("ZYL_UPDATE_EXPECTED: rewrote %s\n", target.c_str());
    }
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
        rowsCases_.push_back({suite, name, form, actual, rows});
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
        const std::string target = path(c.suite, c.name, c.form, true);
        if (!readFile(target, &rows) || baseOf(rows).empty() ||
            !readFile(path(c.suite, baseOf(rows), c.form, false), &base)) {
            continue;
        }
        // A rows case that ran before its base was rewritten was written against the old
        // base; the rows it had at the start stand when they give its output on the new.
        std::string want;
        if (!c.original.empty() && baseOf(c.original) == baseOf(rows) &&
            applyRows(base, c.original, &error) == c.actual && error.empty()) {
            want = c.original;
        } else if (read(c.suite, c.name, c.form, &held, &error) && held == c.actual) {
            continue;
        } else {
            want = rowsBetween(baseOf(rows), base, c.actual);
        }
        if (rows != want) {
            write(target, want, c.suite + "/" + c.name);
        }
        if (want == c.original && std::find(restored_.begin(), restored_.end(), target) == restored_.end()) {
            restored_.push_back(target);
        }
    }
}

// A record is a line "<suite> <name> <form> <bytes> <bytes>" and then the output's
// bytes and those of the rows file as the case met it.
std::string ExpectedFiles::records() const
{
    std::string text;
    for (const RowsCase& c : rowsCases_) {
        text += c.suite + " " + c.name + " " + c.form + " " + std::to_string(c.actual.size()) + " " +
                std::to_string(c.original.size()) + "\n" + c.actual + c.original;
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
        size_t bytes = 0, originalBytes = 0;
        if (!(head >> c.suite >> c.name >> c.form >> bytes >> originalBytes) ||
            bytes + originalBytes > records.size() - eol - 1) {
            return false;
        }
        c.actual = records.substr(eol + 1, bytes);
        c.original = records.substr(eol + 1 + bytes, originalBytes);
        rowsCases_.push_back(std::move(c));
        at = eol + 1 + bytes + originalBytes;
    }
    return true;
}

namespace {

size_t lineCount(const std::string& text)
{
    return static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) +
           (!text.empty() && text.back() != '\n' ? 1 : 0);
}

}  // namespace

std::vector<std::string> foldableWholeFiles(const std::string& root)
{
    struct Whole {
        std::string name, text;
        size_t lines;
        std::unordered_map<std::string_view, unsigned> counts;
    };
    // Each suite's whole files by form; the same bytes anywhere in the tree.
    std::map<std::string, std::vector<Whole>> groups;
    std::map<std::string, std::vector<std::string>> byText;
    std::set<std::string> bases;  // "<suite>/<case>.<form>" that rows files stand on
    std::error_code ec;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root, ec)) {
        const std::string name = entry.path().filename().string();
        std::string text;
        if (!entry.is_regular_file() || !readFile(entry.path().string(), &text)) {
            continue;
        }
        const std::string relative = std::filesystem::relative(entry.path(), root).string();
        if (const size_t rows = relative.find(".rows."); rows != std::string::npos) {
            const std::string base = baseOf(text);
            const std::string suite = std::filesystem::path(relative).parent_path().string();
            bases.insert((base.find('/') == std::string::npos ? suite + "/" + base : base) + relative.substr(rows + 5));
            continue;
        }
        byText[text].push_back(relative);
        groups[entry.path().parent_path().string() + " " + entry.path().extension().string()].push_back(
            {relative, std::move(text), 0, {}});
    }
    std::vector<std::string> faults;
    for (auto& [text, files] : byText) {
        if (files.size() > 1) {
            std::sort(files.begin(), files.end());
            std::string list;
            for (const std::string& f : files) {
                list += " " + f;
            }
            faults.push_back("one answer in " + std::to_string(files.size()) + " files:" + list);
        }
    }
    for (auto& [group, files] : groups) {
        std::sort(files.begin(), files.end(), [](const Whole& x, const Whole& y) { return x.name < y.name; });
        for (Whole& w : files) {
            w.lines = lineCount(w.text);
            size_t from = 0;
            for (size_t at = w.text.find('\n'); from < w.text.size(); at = w.text.find('\n', from)) {
                at = at == std::string::npos ? w.text.size() : at;
                ++w.counts[std::string_view(w.text).substr(from, at - from)];
                from = at + 1;
            }
        }
        for (const Whole& w : files) {
            // Only a case's later view, which is mostly what another case shows; one that
            // rows files stand on stays whole.
            if (!std::filesystem::path(w.name).stem().string().ends_with("Then") || bases.contains(w.name)) {
                continue;
            }
            const Whole* best = nullptr;
            size_t fewest = w.lines;
            for (const Whole& other : files) {
                if (&other == &w || other.text == w.text) {
                    continue;
                }
                // The rows hold at least every line of either file the other lacks, and
                // their first line: most pairs are told apart without the rows.
                size_t common = 0;
                for (const auto& [line, count] : w.counts) {
                    const auto there = other.counts.find(line);
                    common += there == other.counts.end() ? 0 : std::min(count, there->second);
                }
                if (2 * (2 + w.lines + other.lines - 2 * common) >= w.lines) {
                    continue;
                }
                const size_t rows = lineCount(rowsBetween("", other.text, w.text));
                if (2 * rows < w.lines && rows < fewest) {
                    best = &other;
                    fewest = rows;
                }
            }
            if (best != nullptr) {
                faults.push_back(w.name + " would be " + std::to_string(fewest) + " lines of rows against " +
                                 best->name + " (of its " + std::to_string(w.lines) + "): make it a rows file");
            }
        }
    }
    return faults;
}

void leaveRecords(const ExpectedFiles& files, const std::string& folder)
{
    std::filesystem::create_directories(folder);
    const std::string name = folder + "/" + std::to_string(::getpid());
    if (!files.records().empty()) {
        writeFile(name + ".records", files.records());
    }
    std::string written;
    for (const std::string& path : files.rewritten()) {
        written += path + "\n";
    }
    if (!written.empty()) {
        writeFile(name + ".written", written);
    }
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
        if (!folder.empty()) {
            leaveRecords(files, folder);
        }
        std::vector<std::string> written;
        for (const std::string& path : files.rewritten()) {
            if (std::find(files.restored().begin(), files.restored().end(), path) == files.restored().end()) {
                written.push_back(path);
            }
        }
        std::printf("ZYL_UPDATE_EXPECTED: %zu file(s) rewritten\n", written.size());
        for (const std::string& path : written) {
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

bool settleRecordedRows(ExpectedFiles& files, const std::string& folder, std::vector<std::string>* written,
                        std::string* error)
{
    std::vector<std::string> byShards;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        std::string text;
        if (entry.path().extension() == ".records" && !(readFile(entry.path().string(), &text) && files.load(text))) {
            *error = "unreadable update record " + entry.path().string();
            return false;
        }
        if (entry.path().extension() == ".written" && readFile(entry.path().string(), &text)) {
            for (const std::string& path : linesOf(text)) {
                if (!path.empty()) {
                    byShards.push_back(path);
                }
            }
        }
    }
    files.settle();
    byShards.insert(byShards.end(), files.rewritten().begin(), files.rewritten().end());
    std::sort(byShards.begin(), byShards.end());
    byShards.erase(std::unique(byShards.begin(), byShards.end()), byShards.end());
    std::erase_if(byShards, [&](const std::string& path) {
        return std::find(files.restored().begin(), files.restored().end(), path) != files.restored().end();
    });
    *written = byShards;
    std::string list;
    for (const std::string& path : byShards) {
        list += path + "\n";
    }
    if (!writeFile(folder + "/" + kRewrittenList, list)) {
        *error = "could not write " + folder + "/" + kRewrittenList;
        return false;
    }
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

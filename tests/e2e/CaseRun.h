#pragma once
// The one body of a table-driven end-to-end case: the runs before it over the same
// state, the command, its exit status and its whole output against the case's expected
// file; a J run's document must also report the status the case names. A case type
// has `name`, `host`, `args` and `exitStatus`; where it needs them also
//   - `before`: argument lists run first (their exit statuses checked to be 0 when the
//     type says `static constexpr bool kBeforeSucceeds = true`),
//   - `aged`: the operations those runs started have had their time,
//   - `files`: a function that makes the case's files in the scratch folder (its path),
//   - `status`: the "Status" the document reports, when it is not simply "Success" for
//     exit status 0 and "Failure" otherwise,
//   - `then` and `thenExit`: a later run in the same state (none when empty), compared
//     with its own expected file, <name>Then, and checked the same way.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "e2e/E2eTexts.h"
#include "e2e/ExpectedFiles.h"
#include "e2e/RunProgram.h"

// Whether the output is compared as written or with the system time of its headline
// replaced (the cases of a suite whose commands print the controller's clock).
enum class E2eTime { kAsWritten, kSystemTime };

// What a suite replaces in a run's output before it is compared (the parts that depend
// on the machine or the clock).
using E2eOutput = std::string (*)(const std::string& out);

inline std::string e2eAsWritten(const std::string& out)
{
    return out;
}

inline E2eOutput e2eOutputOf(E2eTime time)
{
    return time == E2eTime::kSystemTime ? withSystemTime : e2eAsWritten;
}

// One run of a case's command: its exit status, its whole output as `name`'s expected
// file, and a J document's "Status" (`status`).
inline void expectOneRun(const char* suite, const std::string& name, const std::vector<std::string>& args,
                         int exitStatus, const std::string& status, const RunResult& r, E2eOutput output)
{
    EXPECT_EQ(r.status, exitStatus) << name;
    expectWholeOutput(suite, name.c_str(), args, output(r.out));
    if (std::find(args.begin(), args.end(), "J") == args.end()) {
        return;
    }
    const nlohmann::json parsed = nlohmann::json::parse(documentText(r.out));
    EXPECT_EQ(parsed.at("Controllers").at(0).at("Command Status").at("Status"), status) << name;
}

inline std::string e2eStatusOf(int exitStatus)
{
    return exitStatus == 0 ? "Success" : "Failure";
}

template <class Case>
void expectCaseRun(const char* suite, const Case& c, E2eOutput output, const ScratchFolder& dir)
{
    if constexpr (requires { c.files(dir.path()); }) {
        c.files(dir.path());
    }
    if constexpr (requires { c.before; }) {
        for (const auto& args : c.before) {
            const RunResult r = runOnHost(dir, c.host, args);
            if constexpr (requires { Case::kBeforeSucceeds; }) {
                ASSERT_EQ(r.status, 0) << "a run before the case failed: " << args.front();
            }
        }
    }
    if constexpr (requires { c.aged; }) {
        if (c.aged)
            ageOperations(dir);
    }
    const std::string name(c.name);
    std::string status = e2eStatusOf(c.exitStatus);
    if constexpr (requires { c.status; }) {
        status = c.status;
    }
    expectOneRun(suite, name, c.args, c.exitStatus, status, runOnHost(dir, c.host, c.args), output);
    if constexpr (requires { c.then; }) {
        if (!c.then.empty()) {
            expectOneRun(suite, name + "Then", c.then, c.thenExit, e2eStatusOf(c.thenExit),
                         runOnHost(dir, c.host, c.then), output);
        }
    }
}

template <class Case>
void expectCaseRun(const char* suite, const Case& c, E2eTime time, const ScratchFolder& dir)
{
    expectCaseRun(suite, c, e2eOutputOf(time), dir);
}

// The same in a scratch folder of its own.
template <class Case>
void expectCaseRun(const char* suite, const Case& c, E2eOutput output)
{
    ScratchFolder dir;
    expectCaseRun(suite, c, output, dir);
}

template <class Case>
void expectCaseRun(const char* suite, const Case& c, E2eTime time = E2eTime::kAsWritten)
{
    expectCaseRun(suite, c, e2eOutputOf(time));
}

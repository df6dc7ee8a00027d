#pragma once
// The one body of a table-driven end-to-end case: the runs before it over the same
// state, the command, its exit status and its whole output against the case's expected
// file; a J run's document must also report the status the case names. A case type
// has `name`, `host`, `args` and `exitStatus`; `before` (argument lists run first),
// `aged` (the operations those runs started have had their time) and `status` (the
// "Status" the document reports, when it is not simply "Success" for exit status 0
// and "Failure" otherwise) where it needs them.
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

template <class Case>
void expectCaseRun(const char* suite, const Case& c, E2eTime time, const ScratchFolder& dir)
{
    if constexpr (requires { c.before; }) {
        for (const auto& args : c.before) {
            runOnHost(dir, c.host, args);
        }
    }
    if constexpr (requires { c.aged; }) {
        if (c.aged)
            ageOperations(dir);
    }
    RunResult r = runOnHost(dir, c.host, c.args);
    EXPECT_EQ(r.status, c.exitStatus);
    expectWholeOutput(suite, c.name, c.args, time == E2eTime::kSystemTime ? withSystemTime(r.out) : r.out);
    if (std::find(c.args.begin(), c.args.end(), "J") == c.args.end()) {
        return;
    }
    const nlohmann::json parsed = nlohmann::json::parse(documentText(r.out));
    const nlohmann::json& status = parsed.at("Controllers").at(0).at("Command Status");
    if constexpr (requires { c.status; }) {
        EXPECT_EQ(status.at("Status"), c.status);
    } else {
        EXPECT_EQ(status.at("Status"), c.exitStatus == 0 ? "Success" : "Failure");
    }
}

// The same in a scratch folder of its own.
template <class Case>
void expectCaseRun(const char* suite, const Case& c, E2eTime time = E2eTime::kAsWritten)
{
    ScratchFolder dir;
    expectCaseRun(suite, c, time, dir);
}

#pragma once
// A change run whose state cannot be written whole: the files of the run stop one byte
// short of the size the state has after the same run kept whole (run first in a copy of
// the folder), so that every write the change makes before its last one is kept.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e/E2eTexts.h"
#include "e2e/RunProgram.h"
#include "support/FileSizeLimit.h"
#include "support/ScratchFolder.h"

inline RunResult runWithStateCut(const ScratchFolder& dir, const std::string& host, std::vector<std::string> args,
                                 std::vector<std::string> env = {})
{
    ScratchFolder copy;
    std::filesystem::copy(dir.path(), copy.path(),
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    runOnHost(copy, host, args, env);
    std::error_code ec;
    const auto whole = std::filesystem::file_size(copy.path() + "/host.state", ec);
    EXPECT_FALSE(ec) << "the change wrote no state";
    dir.write("test.host", host);
    env.push_back("ZYLCLI2_HOST=" + dir.path() + "/test.host");
    args.push_back("nolog");
    RunResult r;
    {
        FileSizeLimit cut(ec ? 0 : whole - 1);
        r = runProgram(dir, args, env, 120, true);
    }
    r.out = withoutOs(r.out);
    return r;
}

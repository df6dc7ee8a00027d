// A processor that lacks its parsed command or its controller's data managers answers
// with the failure document (status -1), never with silence.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "commands/controller/SwCtAlCp.h"
#include "commands/controller/SwCtPrCp.h"
#include "commands/controller/SwKivLogCp.h"
#include "commands/drive/SetDrvStateCp.h"
#include "commands/drive/ShowDriveCp.h"
#include "commands/enclosure/ShowEncInfoCp.h"
#include "commands/system/ShowSystemCp.h"
#include "frontend/dispatch/CpController.h"
#include "grammar/CmdObject.h"
#include "output/OutputCapture.h"

namespace {

struct BeginCase {
    const char* name;
    CommandProcessor* (*make)();
    bool needsManagers;  // a command without controller fails too
};

template <class T>
CommandProcessor* make()
{
    return T::create(T::kCpTypes == cptype::kNoController ? 0 : 17);
}

const BeginCase kCases[] = {
    {"SwCtPrCp", make<SwCtPrCp>, true},          {"SwCtAlCp", make<SwCtAlCp>, true},
    {"SwKivLogCp", make<SwKivLogCp>, true},      {"SetDrvStateCp", make<SetDrvStateCp>, true},
    {"ShowDriveCp", make<ShowDriveCp>, true},    {"ShowEncInfoCp", make<ShowEncInfoCp>, true},
    {"ShowSystemCp", make<ShowSystemCp>, false},
};

size_t occurrences(const std::string& text, const std::string& part)
{
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++n;
    }
    return n;
}

class CpBeginTest : public OutputTest {};

TEST_F(CpBeginTest, AMissingCommandOrManagerGivesOneFailureDocument)
{
    for (const BeginCase& c : kCases) {
        for (bool withCommand : {false, true}) {
            if (withCommand && !c.needsManagers) {
                continue;
            }
            SCOPED_TRACE(std::string(c.name) + (withCommand ? " without managers" : " without command"));
            CLIHelper::resetForTest();
            const size_t before = out().size();
            std::unique_ptr<CommandProcessor> cp(c.make());
            ASSERT_NE(cp, nullptr);
            CmdObject cmd;
            CpController none(nullptr, nullptr);
            EXPECT_EQ(cp->process(&none, withCommand ? &cmd : nullptr), -1);
            const std::string document = out().substr(before);
            EXPECT_EQ(occurrences(document, "Status = Failure\n"), 1u) << document;
            EXPECT_EQ(occurrences(document, "Description = None\n"), 1u) << document;
            // The dispatcher writes nothing after it.
            EXPECT_TRUE(CLIHelper::errorHandled);
        }
    }
}

}  // namespace

// A processor that lacks its parsed command or its controller's data managers answers
// with the failure document (status -1), never with silence: without description, or
// with the message the processor declares for the managers it misses.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "commands/configuration/AddVDCp.h"
#include "commands/configuration/CpDelVD.h"
#include "commands/configuration/CpShowDgrp.h"
#include "commands/configuration/ExpandDGCp.h"
#include "commands/configuration/ExpandVdCp.h"
#include "commands/configuration/ForeignCp.h"
#include "commands/configuration/ShwFreespaceCp.h"
#include "commands/controller/AutoAssignCp.h"
#include "commands/controller/AutoCfgCp.h"
#include "commands/controller/CtPhyCp.h"
#include "commands/controller/CtrlFunc.h"
#include "commands/controller/DPMStatCp.h"
#include "commands/controller/DebugTokenCp.h"
#include "commands/controller/DiagBufferCp.h"
#include "commands/controller/PatrolReadCp.h"
#include "commands/controller/PersonalityCp.h"
#include "commands/controller/PreservedCacheCp.h"
#include "commands/controller/SidCredMgmtCp.h"
#include "commands/controller/StCtPrCp.h"
#include "commands/controller/SvnInfoMgmtCp.h"
#include "commands/controller/SwCtAlCp.h"
#include "commands/controller/SwCtPrCp.h"
#include "commands/controller/SwKivLogCp.h"
#include "commands/controller/SwStCcCp.h"
#include "commands/controller/SwStPRCp.h"
#include "commands/drive/SetDrvStateCp.h"
#include "commands/drive/ShowDriveCp.h"
#include "commands/enclosure/ShowEncInfoCp.h"
#include "commands/help/HelpCp.h"
#include "commands/system/ShowSystemCp.h"
#include "commands/system/SystemGetCp.h"
#include "commands/vdrive/BbmtCp.h"
#include "commands/vdrive/ResumeVdOpCp.h"
#include "commands/vdrive/SetVdPropCp.h"
#include "commands/vdrive/ShowVdInfoCp.h"
#include "commands/vdrive/StartVdOpCp.h"
#include "commands/vdrive/StopVdOpCp.h"
#include "commands/vdrive/SuspendVdOpCp.h"
#include "frontend/dispatch/CpController.h"
#include "grammar/CmdObject.h"
#include "output/OutputCapture.h"
#include "output/messages/CliStatus.h"

namespace {

struct BeginCase {
    const char* name;
    CommandProcessor* (*make)();
    bool needsManagers;  // a command without controller fails too
    int missing = -1;    // the message that answers the missing managers (-1: none)
};

template <class T>
CommandProcessor* make()
{
    return T::create(T::kCpTypes == cptype::kNoController ? 0 : 17);
}

const BeginCase kCases[] = {
    {"SwCtPrCp", make<SwCtPrCp>, true},
    {"SwCtAlCp", make<SwCtAlCp>, true},
    {"SwKivLogCp", make<SwKivLogCp>, true},
    {"SetDrvStateCp", make<SetDrvStateCp>, true},
    {"ShowDriveCp", make<ShowDriveCp>, true},
    {"ShowEncInfoCp", make<ShowEncInfoCp>, true},
    {"ShowSystemCp", make<ShowSystemCp>, false},
    // Processors that once answered a missing manager with silence or words of their own.
    {"PersonalityCp", make<PersonalityCp>, true},
    {"SidCredMgmtCp", make<SidCredMgmtCp>, true},
    {"SvnInfoMgmtCp", make<SvnInfoMgmtCp>, true},
    {"CtrlFunc", make<CtrlFunc>, true},
    {"DPMStatCp", make<DPMStatCp>, true},
    {"AutoCfgCp", make<AutoCfgCp>, true},
    {"AutoAssignCp", make<AutoAssignCp>, true},
    {"StCtPrCp", make<StCtPrCp>, true, CLI_FAILED_TO_GET_CONFIG_INSTANCE},
    {"DebugTokenCp", make<DebugTokenCp>, true, CLI_CTRL_MANAGER_INSTANCE_FAIL},
    {"ShowVdInfoCp", make<ShowVdInfoCp>, true, CLI_FAILED_TO_GET_CONFIGURATION},
    {"SetVdPropCp", make<SetVdPropCp>, true, CLI_FAILED_TO_GET_CONFIG_INSTANCE},
    {"StartVdOpCp", make<StartVdOpCp>, true, CLI_FAILED_TO_GET_CONFIG_INSTANCE},
    {"CpShowDgrp", make<CpShowDgrp>, true, CLI_FAILED_TO_GET_CONFIG_INSTANCE},
    {"BbmtCp", make<BbmtCp>, true, CLI_VD_BBM_NOT_SUPPORTED},
    // Processors that once found their start themselves.
    {"CpDelVD", make<CpDelVD>, true},
    {"ExpandDGCp", make<ExpandDGCp>, true},
    {"ExpandVdCp", make<ExpandVdCp>, true},
    {"ForeignCp", make<ForeignCp>, true},
    {"DiagBufferCp", make<DiagBufferCp>, true},
    {"PreservedCacheCp", make<PreservedCacheCp>, true},
    {"StrtCtrP", make<StrtCtrP>, true},
    {"SwStCcCp", make<SwStCcCp>, true},
    {"SwStPRCp", make<SwStPRCp>, true},
    {"StopVdOpCp", make<StopVdOpCp>, true, CLI_FAILED_TO_GET_CONFIGURATION},
    {"SuspendVdOpCp", make<SuspendVdOpCp>, true, CLI_FAILED_TO_GET_CONFIGURATION},
    {"ResumeVdOpCp", make<ResumeVdOpCp>, true, CLI_FAILED_TO_GET_CONFIGURATION},
    // The phy command's verb of an empty command names no handler; the help and the log
    // collection work without a controller.
    {"CtPhyCp", make<CtPhyCp>, false},
    {"HelpCp", make<HelpCp>, false},
    {"SystemGetCp", make<SystemGetCp>, false},
    // The free space show reads what it can: without a manager it finds no free space.
    {"ShwFreespaceCp", make<ShwFreespaceCp>, false},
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
            // A missing command has no message; missing managers have their processor's.
            const std::string description =
                withCommand && c.missing >= 0 ? cpMessageText(c.missing) : std::string("None");
            EXPECT_EQ(occurrences(document, "Description = " + description + "\n"), 1u) << document;
            // The dispatcher writes nothing after it.
            EXPECT_TRUE(CLIHelper::errorHandled);
        }
    }
}

// The creation's missing managers end through its returnStatus: the status and text are
// recorded for the dispatcher to print, nothing is written yet.
TEST_F(CpBeginTest, ACreationWithoutManagersRecordsTheFirstMissingOnesMessage)
{
    CLIHelper::resetForTest();
    const size_t before = out().size();
    AddVDCp cp;
    CmdObject cmd;
    CpController none(nullptr, nullptr);
    EXPECT_EQ(cp.process(&none, &cmd), CLI_FAILED_TO_GET_DMINSTANCE);
    EXPECT_EQ(out().substr(before), "");
    EXPECT_FALSE(CLIHelper::errorHandled);
    EXPECT_EQ(CLIHelper::errorCode, CLI_FAILED_TO_GET_DMINSTANCE);
    EXPECT_EQ(cp.errorDesc, cfgMessage(CLI_FAILED_TO_GET_DMINSTANCE));
    // Without a command it writes the failure document at once.
    EXPECT_EQ(cp.process(&none, nullptr), -1);
    EXPECT_TRUE(CLIHelper::errorHandled);
    EXPECT_NE(out().find("Status = Failure\n", before), std::string::npos);
}

}  // namespace

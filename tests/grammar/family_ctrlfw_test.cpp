// Controller firmware, activation, reset, link speed, preserved cache and energy pack
// commands: what each form stores, in order, and the lines refused.
#include <string>

#include "grammar/TokenNumbers.h"
#include "grammar/parser_fixture.h"

namespace parsertest {
namespace {

constexpr int C = TOKEN_OBJ_CONTROLLER, V = TOKEN_OBJ_VD, EP = TOKEN_OBJ_EPACK;

class CtrlFwAccepted : public AcceptedLines {};

TEST_P(CtrlFwAccepted, StoreTokenProcessorAndOptionsInOrder)
{
    expectAccepted(GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Table, CtrlFwAccepted,
    ::testing::Values(
        // energy pack: its key as soon as ep is read, before the verb's options
        AcceptedLine{"/c0/ep show", TOKEN_SHOW, TOKEN_CPID_CTRL_EPACKINFO, 1, {{C, "0"}, {EP, ""}, {TOKEN_SHOW, ""}}},
        AcceptedLine{"/c0/ep show all",
                     TOKEN_SHOW,
                     TOKEN_CPID_CTRL_EPACKINFO,
                     1,
                     {{C, "0"}, {EP, ""}, {TOKEN_SHOW, ""}, {TOKEN_ALL, ""}}},
        AcceptedLine{"/c1/ep set autolearnmode=2",
                     TOKEN_SET,
                     TOKEN_CPID_CTRL_EPACK_SET,
                     1,
                     {{C, "1"}, {EP, ""}, {TOKEN_BBUAUTOLEARNMODE, "2"}}},
        AcceptedLine{"/call/ep start learn",
                     TOKEN_START,
                     TOKEN_CPID_CTRL_EPACK_SET,
                     1,
                     {{C, "577"}, {EP, ""}, {TOKEN_LEARNJOB, ""}}},
        // firmware flash: the type is always stored, "0" when not typed
        AcceptedLine{"/c0 download file=fw.rom",
                     TOKEN_DOWNLOAD,
                     TOKEN_CPID_CTRL_FWFLASH,
                     1,
                     {{C, "0"}, {TOKEN_FILEPATH, "fw.rom"}, {TOKEN_FWTYPE, "0"}}},
        // type 2 moves the command to its own processor; values stay as typed
        AcceptedLine{"/c0 download file=/tmp/fw.rom fwtype=2 activationtype=online noverchk",
                     TOKEN_DOWNLOAD,
                     TOKEN_CPID_GG_FLASH,
                     1,
                     {{C, "0"},
                      {TOKEN_FILEPATH, "/tmp/fw.rom"},
                      {TOKEN_FWTYPE, "2"},
                      {TOKEN_ACTIVATION_TYPE, "online"},
                      {TOKEN_NOVERCHK, "noverchk"}}},
        // the type is read as a number: 02 is type 2
        AcceptedLine{"/c0 download file=fw.rom fwtype=02",
                     TOKEN_DOWNLOAD,
                     TOKEN_CPID_GG_FLASH,
                     1,
                     {{C, "0"}, {TOKEN_FILEPATH, "fw.rom"}, {TOKEN_FWTYPE, "02"}}},
        AcceptedLine{"/c0 download file=fw.rom fwtype=1 activationtype=OFFLINE",
                     TOKEN_DOWNLOAD,
                     TOKEN_CPID_CTRL_FWFLASH,
                     1,
                     {{C, "0"}, {TOKEN_FILEPATH, "fw.rom"}, {TOKEN_FWTYPE, "1"}, {TOKEN_ACTIVATION_TYPE, "OFFLINE"}}},
        AcceptedLine{"/c0 download file=fw.rom NoVerChk",
                     TOKEN_DOWNLOAD,
                     TOKEN_CPID_CTRL_FWFLASH,
                     1,
                     {{C, "0"}, {TOKEN_FILEPATH, "fw.rom"}, {TOKEN_FWTYPE, "0"}, {TOKEN_NOVERCHK, "NoVerChk"}}},
        AcceptedLine{"/c0 get activation status", TOKEN_GET, TOKEN_CPID_CTRL_GET_STATUS, 1, {{C, "0"}}},
        AcceptedLine{"/c0 delete activation offline",
                     TOKEN_DELETE,
                     TOKEN_CPID_CTRL_DELETE_OFFLINE_ACTIVATION,
                     1,
                     {{C, "0"}, {TOKEN_ACTIVATION, ""}, {TOKEN_OFFLINE, ""}}},
        AcceptedLine{"/c0 get component type=1 file=img.bin",
                     TOKEN_GET,
                     TOKEN_CPID_GET_IMAGE,
                     1,
                     {{C, "0"}, {TOKEN_CLI_TYPE, "1"}, {TOKEN_FILEPATH, "img.bin"}}},
        AcceptedLine{"/c0 get component type=3 location=2 file=img.bin",
                     TOKEN_GET,
                     TOKEN_CPID_GET_IMAGE,
                     1,
                     {{C, "0"}, {TOKEN_CLI_TYPE, "3"}, {TOKEN_LOCATION, "2"}, {TOKEN_FILEPATH, "img.bin"}}},
        // reset and link speed
        AcceptedLine{"/c0 reset", TOKEN_RESET, TOKEN_CPID_CTRL_RESTART, 1, {{C, "0"}}},
        AcceptedLine{"/sas0x52e5a1b0000272c0 reset",
                     TOKEN_RESET,
                     TOKEN_CPID_CTRL_RESTART,
                     0,
                     {{TOKEN_OBJ_SAS, "0x52e5a1b0000272c0"}}},
        AcceptedLine{"/c0 reset nolog", TOKEN_RESET, TOKEN_CPID_CTRL_RESTART, 1, {{C, "0"}, {TOKEN_NOLOG, ""}}},
        AcceptedLine{"/c0 set pcilinkspeed=3",
                     TOKEN_SET,
                     TOKEN_CPID_FACTORY_SET_PCILINKSPPED,
                     1,
                     {{C, "0"}, {TOKEN_PCI_SET_LINKSPEED, "3"}}},
        // preserved cache: force (empty) before the cache key; vall after force
        AcceptedLine{"/c0 show preservedcache",
                     TOKEN_SHOW,
                     TOKEN_CPID_PRESERVED_CACHE,
                     1,
                     {{C, "0"}, {TOKEN_PRESERVED_CACHE, ""}}},
        AcceptedLine{"/c0/v1,3 delete preservedcache",
                     TOKEN_DELETE,
                     TOKEN_CPID_PRESERVED_CACHE,
                     1,
                     {{C, "0"}, {V, "1"}, {V, "3"}, {TOKEN_PRESERVED_CACHE, ""}}},
        AcceptedLine{"/c0/v1 delete preservedcache force",
                     TOKEN_DELETE,
                     TOKEN_CPID_PRESERVED_CACHE,
                     1,
                     {{C, "0"}, {V, "1"}, {TOKEN_FORCE, ""}, {TOKEN_PRESERVED_CACHE, ""}}},
        AcceptedLine{"/c0/vall delete preservedcache force",
                     TOKEN_DELETE,
                     TOKEN_CPID_PRESERVED_CACHE,
                     1,
                     {{C, "0"}, {TOKEN_FORCE, ""}, {V, "vall"}, {TOKEN_PRESERVED_CACHE, ""}}},
        AcceptedLine{"/c0/VALL delete preservedcache",
                     TOKEN_DELETE,
                     TOKEN_CPID_PRESERVED_CACHE,
                     1,
                     {{C, "0"}, {V, "VALL"}, {TOKEN_PRESERVED_CACHE, ""}}}));

class CtrlFwRefused : public RefusedLines {};

TEST_P(CtrlFwRefused, EndWithTheirMessage)
{
    expectRefused(GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Table, CtrlFwRefused,
    ::testing::Values(
        // the download options only in their order, the file first
        RefusedLine{"/c0 download file=fw.rom noverchk activationtype=online",
                    "syntax error, unexpected TOKEN_ACTIVATION_TYPE, expecting $end"},
        RefusedLine{"/c0 download file=fw.rom activationtype=online fwtype=2",
                    "syntax error, unexpected TOKEN_FWTYPE, expecting $end"},
        RefusedLine{"/c0 download fwtype=2 file=fw.rom",
                    "syntax error, unexpected TOKEN_FWTYPE, expecting TOKEN_FILEPATH"},
        RefusedLine{"/c0 download", "syntax error, unexpected $end, expecting TOKEN_FILEPATH"},
        RefusedLine{"/c0 download file=fw.rom activationtype=later",
                    "syntax error, unexpected TOKEN_UNKNOWN, expecting TOKEN_OFFLINE or TOKEN_ONLINE"},
        RefusedLine{"/c0/ep set autolearnmode", "syntax error, unexpected $end, expecting TOKEN_EQUAL"},
        RefusedLine{"/c0/ep start", "syntax error, unexpected $end, expecting TOKEN_LEARNJOB"},
        RefusedLine{"/c0 get component file=img.bin",
                    "syntax error, unexpected TOKEN_FILEPATH, expecting TOKEN_CLI_TYPE"},
        RefusedLine{"/c0 get component type=1 location=2", "syntax error, unexpected $end, expecting TOKEN_FILEPATH"},
        RefusedLine{"/c0 get activation", "syntax error, unexpected $end, expecting TOKEN_STATUS"},
        RefusedLine{"/c0 delete activation online", "syntax error, unexpected TOKEN_ONLINE, expecting TOKEN_OFFLINE"},
        RefusedLine{"/c0/v0 delete preservedcache force force", "syntax error, unexpected TOKEN_FORCE, expecting $end"},
        RefusedLine{"/c0 set pcilinkspeed=fast", "syntax error, unexpected TOKEN_UNKNOWN, expecting TOKEN_NUMBER"},
        // path bounds hold for these forms too
        RefusedLine{"/c256 reset", "Invalid object range or count "},
        RefusedLine{"/c0/v65535 delete preservedcache", "Invalid object range or count "}));

// The flash command stores its token and processor as soon as download is read,
// before its options; that is what lets fwtype=2 replace the processor afterwards.
TEST_F(ParserTest, FlashTokenIsSetBeforeTheOptionsAreRead)
{
    Outcome out = parseProgram("/c0 download fwtype=2");
    ASSERT_FALSE(out.accepted);
    EXPECT_EQ(out.tokenId, TOKEN_DOWNLOAD);
    EXPECT_EQ(out.processorId, TOKEN_CPID_CTRL_FWFLASH);
}

}  // namespace
}  // namespace parsertest

// Controller reports: /cx show with at most one property word, show all, kivlog and
// the comparison with the factory defaults.
#include <string>

#include "grammar/TokenNumbers.h"
#include "grammar/parser_fixture.h"

namespace parsertest {
namespace {

class CtrlShowLines : public AcceptedLines {};

TEST_P(CtrlShowLines, FillTheCommandInOrder)
{
    expectAccepted(GetParam());
}

const Options kC0{{TOKEN_OBJ_CONTROLLER, "0"}};

Options c0(Options more)
{
    Options out = kC0;
    out.insert(out.end(), more.begin(), more.end());
    return out;
}

INSTANTIATE_TEST_SUITE_P(
    Table, CtrlShowLines,
    ::testing::Values(
        AcceptedLine{"/c0 show", TOKEN_SHOW, TOKEN_CPID_CTRL_INFO, 1, kC0},
        AcceptedLine{"/c0 show J", TOKEN_SHOW, TOKEN_CPID_CTRL_INFO, 1, kC0},
        AcceptedLine{"/c0,2 show nolog",
                     TOKEN_SHOW,
                     TOKEN_CPID_CTRL_INFO,
                     1,
                     {{TOKEN_OBJ_CONTROLLER, "0"}, {TOKEN_OBJ_CONTROLLER, "2"}, {TOKEN_NOLOG, ""}}},
        AcceptedLine{"/call show bgirate",
                     TOKEN_SHOW,
                     TOKEN_CPID_CTRL_INFO,
                     1,
                     {{TOKEN_OBJ_CONTROLLER, "577"}, {TOKEN_BGIRATE, ""}}},
        // ps keeps the word as typed
        AcceptedLine{"/c0 show ps", TOKEN_SHOW, TOKEN_CPID_CTRL_INFO, 1, c0({{TOKEN_PS, "ps"}})},
        AcceptedLine{"/c0 show PowerState", TOKEN_SHOW, TOKEN_CPID_CTRL_INFO, 1, c0({{TOKEN_PS, "PowerState"}})},
        AcceptedLine{"/c0 show all", TOKEN_SHOW, TOKEN_CPID_CTRL_SWALL, 1, kC0},
        AcceptedLine{"/c0 show all noforeign", TOKEN_SHOW, TOKEN_CPID_CTRL_SWALL, 1,
                     c0({{TOKEN_NO_FOREIGN, "noforeign"}})},
        AcceptedLine{"/c0 show all NoForeign page=5", TOKEN_SHOW, TOKEN_CPID_CTRL_SWALL, 1,
                     c0({{TOKEN_NO_FOREIGN, "NoForeign"}})},
        AcceptedLine{"/c0 show kivlog", TOKEN_SHOW, TOKEN_CPID_CTRL_KIVLOG, 1, c0({{TOKEN_KIVLOG, ""}})},
        AcceptedLine{"/c0 compare factory defaults", TOKEN_COMPARE, TOKEN_CPID_CTRL_COMPARE, 1, kC0},
        AcceptedLine{
            "/c1 compare factory defaults J", TOKEN_COMPARE, TOKEN_CPID_CTRL_COMPARE, 1, {{TOKEN_OBJ_CONTROLLER, "1"}}},
        // edition pairs append the JBOD word's key
        AcceptedLine{"/c0 show jbodsesmgmt", TOKEN_SHOW, TOKEN_CPID_CTRL_INFO, 1, c0({{791, ""}})},
        AcceptedLine{"/c0 show nonraidsesmgmt", TOKEN_SHOW, TOKEN_CPID_CTRL_INFO, 1, c0({{791, ""}}), true},
        AcceptedLine{"/c0 show maintainjbodfailhistory", TOKEN_SHOW, TOKEN_CPID_CTRL_INFO, 1, c0({{792, ""}})},
        AcceptedLine{"/c0 show maintainnonraidfailhistory", TOKEN_SHOW, TOKEN_CPID_CTRL_INFO, 1, c0({{792, ""}}), true},
        AcceptedLine{"/c0 show fwjbodsecurity", TOKEN_SHOW, TOKEN_CPID_CTRL_INFO, 1, c0({{812, ""}})},
        AcceptedLine{"/c0 show fwnonraidsecurity", TOKEN_SHOW, TOKEN_CPID_CTRL_INFO, 1, c0({{812, ""}}), true},
        AcceptedLine{"/c0 show hostjbodsecurity", TOKEN_SHOW, TOKEN_CPID_CTRL_INFO, 1, c0({{813, ""}})},
        AcceptedLine{"/c0 show hostnonraidsecurity", TOKEN_SHOW, TOKEN_CPID_CTRL_INFO, 1, c0({{813, ""}}), true},
        AcceptedLine{"/c0 show atahostjbodsecurity", TOKEN_SHOW, TOKEN_CPID_CTRL_INFO, 1, c0({{924, ""}})},
        AcceptedLine{"/c0 show atahostnonraidsecurity", TOKEN_SHOW, TOKEN_CPID_CTRL_INFO, 1, c0({{924, ""}}), true}));

// Every property word with the key and value it appends.
struct Property {
    const char* word;
    int key;
    const char* value;
};

class CtrlShowProperties : public ParserTest, public ::testing::WithParamInterface<Property> {};

TEST_P(CtrlShowProperties, AppendTheirKey)
{
    const Property& c = GetParam();
    Outcome out = parseProgram(std::string("/c0 show ") + c.word);
    ASSERT_TRUE(out.accepted) << c.word << ": " << out.error;
    EXPECT_EQ(out.tokenId, TOKEN_SHOW) << c.word;
    EXPECT_EQ(out.processorId, TOKEN_CPID_CTRL_INFO) << c.word;
    EXPECT_EQ(out.options, c0({{c.key, c.value}})) << c.word;
}

const Property kTablePropertys[] = {{"ps", 567, "ps"},
                                    {"powerstate", 567, "powerstate"},
                                    {"sesvpdassociation", 749, ""},
                                    {"ocr", 486, ""},
                                    {"bootwithpreservedcache", 156, ""},
                                    {"replacedrive", 787, ""},
                                    {"autorebuild", 477, ""},
                                    {"prcorrectunconfiguredareas", 493, ""},
                                    {"time", 214, ""},
                                    {"pci", 721, ""},
                                    {"smartpollinterval", 482, ""},
                                    {"maintainpdfailhistory", 497, ""},
                                    {"energypackwarning", 498, ""},
                                    {"abortcconerror", 150, ""},
                                    {"eccbucketsize", 147, ""},
                                    {"eccbucketleakrate", 148, ""},
                                    {"prrate", 397, ""},
                                    {"bgirate", 138, ""},
                                    {"ccrate", 434, ""},
                                    {"spinupdrivecount", 139, ""},
                                    {"spinupdelay", 140, ""},
                                    {"coercionmode", 141, ""},
                                    {"bootmode", 747, ""},
                                    {"ocerate", 748, ""},
                                    {"rebuildrate", 396, ""},
                                    {"failonsmarterror", 637, ""},
                                    {"pdfaileventoptions", 641, ""},
                                    {"supportssdpatrolread", 385, ""},
                                    {"exposeencldevice", 489, ""},
                                    {"es", 788, ""},
                                    {"essmarter", 481, ""},
                                    {"baseencllevel", 793, ""},
                                    {"name", 295, ""},
                                    {"names", 295, ""},
                                    {"cacheoffloadenctype", 795, ""},
                                    {"drivewceforrebuild", 810, ""},
                                    {"pdtemppoll", 811, ""},
                                    {"smartpoll", 814, ""},
                                    {"datalosswarning", 831, ""},
                                    {"devicereportingorder", 840, ""},
                                    {"firstdeviceid", 841, ""},
                                    {"rebuildoperatingmode", 842, ""},
                                    {"securebootinfo", 843, ""},
                                    {"refclk", 875, ""},
                                    {"perst", 876, ""},
                                    {"ugoodsecurity", 882, ""},
                                    {"vpd", 724, ""},
                                    {"pdspindownatshutdown", 897, ""},
                                    {"eidretentiontime", 906, ""},
                                    {"capturesodpllogs", 911, ""},
                                    {"nvmethermalpollinterval", 885, ""},
                                    {"smartpollcommandtimeout", 932, ""},
                                    {"hdddefaults", 926, ""},
                                    {"ssddefaults", 927, ""},
                                    {"nvmedefaults", 928, ""},
                                    {"dmhi", 929, ""},
                                    {"oob", 794, ""},
                                    {"hddspindown", 943, ""}};

INSTANTIATE_TEST_SUITE_P(Table, CtrlShowProperties, ::testing::ValuesIn(kTablePropertys));

class RefusedCtrlShowLines : public RefusedLines {};

TEST_P(RefusedCtrlShowLines, EndWithTheirMessage)
{
    expectRefused(GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Table, RefusedCtrlShowLines,
    ::testing::Values(
        // at most one property word
        RefusedLine{"/c0 show ps all", "syntax error, unexpected TOKEN_ALL, expecting $end"},
        RefusedLine{"/c0 show bgirate ccrate", "syntax error, unexpected TOKEN_CCRATE, expecting $end"},
        // noforeign belongs to show all only
        RefusedLine{"/c0 show noforeign", "syntax error, unexpected TOKEN_NO_FOREIGN, expecting $end"},
        RefusedLine{"/c0 show kivlog all", "syntax error, unexpected TOKEN_ALL, expecting $end"},
        RefusedLine{"/c0 compare factory", "syntax error, unexpected $end, expecting TOKEN_DEFAULTS"},
        RefusedLine{"/c0 compare factory defaults all", "syntax error, unexpected TOKEN_ALL, expecting $end"},
        RefusedLine{"/c256 show", "Invalid object range or count "},
        RefusedLine{"/c0 show fwnonraidsecurity", "Invalid command option "},
        RefusedLine{"/c0 show fwjbodsecurity", "Invalid command option ", true},
        RefusedLine{"/c0 show nonraidsesmgmt", "Invalid command option "},
        RefusedLine{"/c0 show jbodsesmgmt", "Invalid command option ", true},
        RefusedLine{"/c0 show maintainnonraidfailhistory", "Invalid command option "},
        RefusedLine{"/c0 show maintainjbodfailhistory", "Invalid command option ", true},
        RefusedLine{"/c0 show hostnonraidsecurity", "Invalid command option "},
        RefusedLine{"/c0 show hostjbodsecurity", "Invalid command option ", true},
        RefusedLine{"/c0 show atahostnonraidsecurity", "Invalid command option "},
        RefusedLine{"/c0 show atahostjbodsecurity", "Invalid command option ", true}));

}  // namespace
}  // namespace parsertest

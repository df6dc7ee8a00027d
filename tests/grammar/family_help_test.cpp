// Help requests: which tags each help-syntax word appends, in which order, the forms
// that join them and the refused lines. Help requests reach the grammar in two ways:
// as the command manager rewrites them (object numbers turned into the generic words
// cx, ex, sx ...) and as typed, through the tokenizer directly.
#include <initializer_list>
#include <string>

#include "grammar/TokenNumbers.h"
#include "grammar/Tokenizer.h"
#include "grammar/parser_fixture.h"

namespace parsertest {
namespace {

constexpr int kSyntax = 617;    // the form's own tag: syntax view
constexpr int kDetailed = 616;  // the form's own tag: detailed view

// The options of a help request: one tag per number, in order; 618 is help on help,
// which has a key of its own.
Options tags(std::initializer_list<int> numbers)
{
    Options out;
    for (int n : numbers) {
        out.emplace_back(n == TOKEN_HELP_HELP ? TOKEN_HELP_HELP : TOKEN_HELP_TAG, std::to_string(n));
    }
    return out;
}

Options operator+(Options a, const Options& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct HelpLine {
    const char* line;
    Options options;
    bool raw = false;   // as the command manager hands it over (already spaced)
    bool quor = false;  // parsed in the Quor edition
    unsigned pageSize = 0;
    int printerType = json::WriterFactory::LegacyWriter;
};
void PrintTo(const HelpLine& c, std::ostream* os)
{
    *os << c.line;
}

class HelpLines : public ParserTest, public ::testing::WithParamInterface<HelpLine> {};

TEST_P(HelpLines, AppendTheirTagsInOrder)
{
    const HelpLine& c = GetParam();
    isOEMQuor = c.quor;
    Outcome out = parseLine(c.line, &npparse, c.raw);
    ASSERT_NO_FATAL_FAILURE(checkAccepted(out, {c.line, TOKEN_HELP_NPCLI, TOKEN_CPID_HELP, 0, c.options}));
    EXPECT_EQ(out.pageSize, c.pageSize) << c.line;
    EXPECT_EQ(out.printerType, c.printerType) << c.line;
}

INSTANTIATE_TEST_SUITE_P(
    Forms, HelpLines,
    ::testing::Values(
        HelpLine{"help", tags({kSyntax})}, HelpLine{"h", tags({kSyntax})}, HelpLine{"?", tags({kSyntax})},
        HelpLine{"HELP", tags({kSyntax})}, HelpLine{"help detailed", tags({kDetailed})},
        HelpLine{"detailed help", tags({kDetailed})}, HelpLine{"verbose help", tags({kDetailed})},
        HelpLine{"h verbose", tags({kDetailed})},
        // syntax words before or after the help word; the form's tag comes last
        HelpLine{"/cx show help", tags({645, 621, kSyntax})}, HelpLine{"help /cx show", tags({645, 621, kSyntax})},
        HelpLine{"help /cx show detailed", tags({645, 621, kDetailed})},
        HelpLine{"/cx show detailed ?", tags({645, 621, kDetailed})},
        HelpLine{"/cx show all help", tags({645, 621, 234, kSyntax})},
        HelpLine{"/cx show events h", tags({645, 621, 561, kSyntax})},
        HelpLine{"show show help", tags({621, 621, kSyntax})}, HelpLine{"show help", tags({621, kSyntax})},
        HelpLine{"get help", tags({623, kSyntax})},
        // the general request the tokenizer falls back to
        HelpLine{"pleh ?", tags({TOKEN_HELP_HELP, kSyntax})}, HelpLine{"help pleh", tags({TOKEN_HELP_HELP, kSyntax})},
        // page request of the form, and output options after it
        HelpLine{"help page=30", tags({kSyntax}), false, false, 30},
        HelpLine{"help page", tags({kSyntax}), false, false, 20},
        HelpLine{"/cx show help page=7 J", tags({645, 621, kSyntax}), false, false, 7, json::WriterFactory::JSONWriter},
        HelpLine{"help page nolog", tags({kSyntax}) + Options{{TOKEN_NOLOG, ""}}, false, false, 20},
        HelpLine{"help J", tags({kSyntax}), false, false, 0, json::WriterFactory::JSONWriter},
        HelpLine{"help detailed page=3", tags({kDetailed}), false, false, 3},
        HelpLine{"help /cx detailed page=4", tags({645, kDetailed}), false, false, 4},
        HelpLine{"/cx detailed help page=5", tags({645, kDetailed}), false, false, 5},
        HelpLine{"detailed help page=6", tags({kDetailed}), false, false, 6},
        HelpLine{"/cx help page=8", tags({645, kSyntax}), false, false, 8},
        // an output option alone is the general help; only output options may follow
        HelpLine{"J", tags({TOKEN_HELP_HELP})}, HelpLine{"j", tags({TOKEN_HELP_HELP})},
        HelpLine{"nolog", tags({TOKEN_HELP_HELP})},
        HelpLine{"j nolog", tags({TOKEN_HELP_HELP}) + Options{{TOKEN_NOLOG, ""}}},
        HelpLine{"nolog J", tags({TOKEN_HELP_HELP}), false, false, 0, json::WriterFactory::JSONWriter},
        HelpLine{"nolog page=9", tags({TOKEN_HELP_HELP}), false, false, 9}));

// The longest form wins: a path, set mode, set mfg and securitykey keyid are one tag.
INSTANTIATE_TEST_SUITE_P(
    LongestForm, HelpLines,
    ::testing::Values(
        HelpLine{"/cx/ex/sx help", tags({648, kSyntax})}, HelpLine{"/sasx/ex/sx help", tags({648, kSyntax})},
        HelpLine{"/ex/sx help", tags({647, 648, kSyntax})}, HelpLine{"/cx/ex help", tags({647, kSyntax})},
        HelpLine{"/cx /ex help", tags({647, kSyntax})}, HelpLine{"cx /ex help", tags({645, 647, kSyntax})},
        HelpLine{"/cx/mx show help", tags({100, kSyntax})}, HelpLine{"/sasx/mx show help", tags({100, kSyntax})},
        HelpLine{"/mx show help", tags({651, 621, kSyntax})}, HelpLine{"/cx/mx help", tags({651, kSyntax})},
        HelpLine{"set mode help", tags({334, kSyntax})}, HelpLine{"set mfg help", tags({475, kSyntax})},
        HelpLine{"set set mode help", tags({622, 334, kSyntax})}, HelpLine{"set show help", tags({622, 621, kSyntax})},
        HelpLine{"mode help", tags({334, kSyntax})}, HelpLine{"securitykey keyid help", tags({319, kSyntax})},
        HelpLine{"securitykey help", tags({322, kSyntax})},
        HelpLine{"securitykey set help", tags({322, 622, kSyntax})}));

// Every path form, with the tag of its last element.
INSTANTIATE_TEST_SUITE_P(
    Paths, HelpLines,
    ::testing::Values(HelpLine{"cx help", tags({645, kSyntax})}, HelpLine{"/cx help", tags({645, kSyntax})},
                      HelpLine{"sasx help", tags({646, kSyntax})}, HelpLine{"/sasx help", tags({646, kSyntax})},
                      HelpLine{"/ex help", tags({647, kSyntax})}, HelpLine{"/sasx/ex help", tags({647, kSyntax})},
                      HelpLine{"/sx help", tags({648, kSyntax})}, HelpLine{"vx help", tags({649, kSyntax})},
                      HelpLine{"/vx help", tags({649, kSyntax})}, HelpLine{"/vd help", tags({649, kSyntax})},
                      HelpLine{"/cx/vx help", tags({649, kSyntax})}, HelpLine{"/cx/vd help", tags({649, kSyntax})},
                      HelpLine{"/sasx/vx help", tags({649, kSyntax})}, HelpLine{"/sasx/vd help", tags({649, kSyntax})},
                      HelpLine{"vd help", tags({464, kSyntax})}, HelpLine{"/dx help", tags({650, kSyntax})},
                      HelpLine{"/cx/dx help", tags({650, kSyntax})}, HelpLine{"/sasx/dx help", tags({650, kSyntax})},
                      HelpLine{"/dall help", tags({578, kSyntax})}, HelpLine{"/cx/dall help", tags({578, kSyntax})},
                      HelpLine{"/sasx/dall help", tags({578, kSyntax})}, HelpLine{"/fx help", tags({654, kSyntax})},
                      HelpLine{"/cx/fx help", tags({654, kSyntax})}, HelpLine{"/sasx/fx help", tags({654, kSyntax})},
                      HelpLine{"/fall help", tags({593, kSyntax})}, HelpLine{"/cx/fall help", tags({593, kSyntax})},
                      HelpLine{"/sasx/fall help", tags({593, kSyntax})}, HelpLine{"/px help", tags({659, kSyntax})},
                      HelpLine{"/cx/px help", tags({659, kSyntax})}, HelpLine{"/sasx/px help", tags({659, kSyntax})},
                      HelpLine{"/lnx help", tags({660, kSyntax})}, HelpLine{"/cx/lnx help", tags({660, kSyntax})},
                      HelpLine{"/sasx/lnx help", tags({660, kSyntax})}, HelpLine{"/phy help", tags({216, kSyntax})},
                      HelpLine{"/cx/phy help", tags({216, kSyntax})}, HelpLine{"/sasx/phy help", tags({216, kSyntax})},
                      HelpLine{"/lane help", tags({217, kSyntax})}, HelpLine{"/mx help", tags({651, kSyntax})},
                      HelpLine{"/sasx/mx help", tags({651, kSyntax})}, HelpLine{"/ep help", tags({667, kSyntax})},
                      HelpLine{"/cx/ep help", tags({667, kSyntax})}, HelpLine{"/sasx/ep help", tags({667, kSyntax})},
                      HelpLine{"/pfx help", tags({888, kSyntax})}, HelpLine{"/cx/pfx help", tags({888, kSyntax})},
                      HelpLine{"/sasx/pfx help", tags({888, kSyntax})}));

// Edition words keep their own tag; the edition that does not know one refuses it
// (see RefusedHelpLines).
INSTANTIATE_TEST_SUITE_P(
    Editions, HelpLines,
    ::testing::Values(HelpLine{"jbod help", tags({764, kSyntax})},
                      HelpLine{"nonraid help", tags({822, kSyntax}), false, true},
                      HelpLine{"jbodsesmgmt help", tags({791, kSyntax})},
                      HelpLine{"nonraidsesmgmt help", tags({824, kSyntax}), false, true},
                      HelpLine{"maintainjbodfailhistory help", tags({792, kSyntax})},
                      HelpLine{"maintainnonraidfailhistory help", tags({825, kSyntax}), false, true},
                      HelpLine{"fwjbodsecurity help", tags({812, kSyntax})},
                      HelpLine{"fwnonraidsecurity help", tags({826, kSyntax}), false, true},
                      HelpLine{"hostjbodsecurity help", tags({813, kSyntax})},
                      HelpLine{"hostnonraidsecurity help", tags({827, kSyntax}), false, true},
                      HelpLine{"atahostjbodsecurity help", tags({924, kSyntax})},
                      HelpLine{"atahostnonraidsecurity help", tags({925, kSyntax}), false, true},
                      HelpLine{"useekms help", tags({301, kSyntax})}, HelpLine{"passphrase help", tags({321, kSyntax})},
                      HelpLine{"help /cx show jbod", tags({645, 621, 764, kSyntax})}));

// Help requests as the command manager delivers them: object numbers rewritten into
// the generic words, each word followed by one blank. `j` stays as typed, so that it
// still reads as the output option.
INSTANTIATE_TEST_SUITE_P(AsRewritten, HelpLines,
                         ::testing::Values(
                             // typed /c0 show help (or /call, /sasall show help)
                             HelpLine{"/ cx show help ", tags({645, 621, kSyntax}), true},
                             // typed /c0/e252/s3 show help
                             HelpLine{"/ cx / ex / sx show help ", tags({648, 621, kSyntax}), true},
                             // typed /sas0x52e5a1b0000272c0 show help
                             HelpLine{"/ sasx show help ", tags({646, 621, kSyntax}), true},
                             // typed /c0/v1 show help and /c0/vall show help
                             HelpLine{"/ cx / vx show help ", tags({649, 621, kSyntax}), true},
                             // typed /c0/dall show help: the rewriting turns dall into dx
                             HelpLine{"/ cx / dx show help ", tags({650, 621, kSyntax}), true},
                             // typed /c0/fall show help: fall is kept
                             HelpLine{"/ cx / fall show help ", tags({593, 621, kSyntax}), true},
                             // typed /c0/p2 and /c0/pf1 show help
                             HelpLine{"/ cx / px show help ", tags({659, 621, kSyntax}), true},
                             HelpLine{"/ cx / pfx show help ", tags({888, 621, kSyntax}), true},
                             // typed /c0 show all help: a help word may follow the show words here
                             HelpLine{"/ cx show all help ", tags({645, 621, 234, kSyntax}), true},
                             // typed /c0 show help j
                             HelpLine{"/ cx show help j ", tags({645, 621, kSyntax}), true, false, 0,
                                      json::WriterFactory::JSONWriter},
                             // typed /c0 start patrolread ?
                             HelpLine{"/ cx start patrolread ? ", tags({645, 625, 549, kSyntax}), true}));

// Each word whose tag is its own token number.
struct WordTag {
    const char* word;
    int tag;
};
void PrintTo(const WordTag& c, std::ostream* os)
{
    *os << c.word;
}

class HelpWords : public ParserTest, public ::testing::WithParamInterface<WordTag> {};

TEST_P(HelpWords, AppendTheirTag)
{
    const WordTag& c = GetParam();
    Outcome out = parseProgram(std::string(c.word) + " help");
    ASSERT_TRUE(out.accepted) << c.word << ": " << out.error;
    EXPECT_EQ(out.options, tags({c.tag, kSyntax})) << c.word;
    EXPECT_EQ(out.tokenId, TOKEN_HELP_NPCLI) << c.word;
}

const WordTag kOwnTokenWordTags[] = {{"abortcconerror", 150},
                                     {"ack", 759},
                                     {"activation", 780},
                                     {"all", 234},
                                     {"autoassign", 914},
                                     {"autoconfig", 683},
                                     {"autoenhancedimport", 488},
                                     {"autorebuild", 477},
                                     {"bad", 815},
                                     {"baseencllevel", 793},
                                     {"bbmt", 726},
                                     {"bgi", 601},
                                     {"bgirate", 138},
                                     {"bootmode", 747},
                                     {"bootwithpreservedcache", 156},
                                     {"brimspan", 98},
                                     {"cachebypass", 570},
                                     {"cacheoffloadenctype", 795},
                                     {"capturesodpllogs", 911},
                                     {"ccrate", 434},
                                     {"coercion", 518},
                                     {"coercionmode", 141},
                                     {"commit", 935},
                                     {"component", 755},
                                     {"config", 473},
                                     {"configpage", 680},
                                     {"copyback", 492},
                                     {"ctrlcount", 525},
                                     {"current", 743},
                                     {"datalosswarning", 831},
                                     {"db", 848},
                                     {"debug", 591},
                                     {"debugfile", 797},
                                     {"debuginfo", 895},
                                     {"debugtoken", 941},
                                     {"dequeuelog", 603},
                                     {"devicereportingorder", 840},
                                     {"diag", 723},
                                     {"disableall", 942},
                                     {"discardcache", 580},
                                     {"dmhi", 929},
                                     {"download", 116},
                                     {"drivepowerstate", 939},
                                     {"drivewceforrebuild", 810},
                                     {"duration", 611},
                                     {"each", 564},
                                     {"eccbucketleakrate", 148},
                                     {"eccbucketsize", 147},
                                     {"eidretentiontime", 906},
                                     {"energypackwarning", 498},
                                     {"enhanced", 798},
                                     {"es", 788},
                                     {"escrowkey", 873},
                                     {"essmarter", 481},
                                     {"events", 561},
                                     {"eventseqinfo", 556},
                                     {"expand", 612},
                                     {"export", 777},
                                     {"exposeencldevice", 489},
                                     {"factory", 681},
                                     {"failed", 816},
                                     {"failonsmarterror", 637},
                                     {"faultcode", 796},
                                     {"firstdeviceid", 841},
                                     {"functionprofile", 732},
                                     {"gasgauge", 507},
                                     {"hdddefaults", 926},
                                     {"hddspindown", 943},
                                     {"hidden", 308},
                                     {"hostaccess", 720},
                                     {"hotspare", 530},
                                     {"immediate", 198},
                                     {"init", 323},
                                     {"invalidate", 779},
                                     {"invert", 830},
                                     {"kekinfo", 894},
                                     {"kekrekey", 893},
                                     {"keyid", 319},
                                     {"kivlog", 821},
                                     {"learn", 521},
                                     {"maintainpdfailhistory", 497},
                                     {"manage", 851},
                                     {"map", 892},
                                     {"mfg", 475},
                                     {"migrate", 602},
                                     {"missing", 582},
                                     {"mode", 334},
                                     {"modes", 718},
                                     {"noautoassign", 915},
                                     {"nvcacheerase", 107},
                                     {"nvcacherekey", 838},
                                     {"nvmedefaults", 928},
                                     {"nvmethermalpollinterval", 885},
                                     {"nvram", 727},
                                     {"oce", 744},
                                     {"ocedriveinfo", 828},
                                     {"ocerate", 748},
                                     {"ocr", 486},
                                     {"oldsecuritykey", 320},
                                     {"ondemand", 754},
                                     {"oob", 794},
                                     {"overwritecount", 829},
                                     {"patrolread", 549},
                                     {"pr", 549},
                                     {"pci", 721},
                                     {"pcielinkspeed", 715},
                                     {"pcilinkspeed", 108},
                                     {"pdfaileventoptions", 641},
                                     {"pdfailevents", 638},
                                     {"pdspindownatshutdown", 897},
                                     {"pdtemppoll", 811},
                                     {"persistentpage", 725},
                                     {"personality", 635},
                                     {"perst", 876},
                                     {"phyerrorcounters", 663},
                                     {"pi", 572},
                                     {"poh", 740},
                                     {"prcorrectunconfiguredareas", 493},
                                     {"prepforrmvl", 817},
                                     {"preservedcache", 44},
                                     {"primary", 735},
                                     {"properties", 506},
                                     {"prrate", 397},
                                     {"query", 850},
                                     {"rebuildoperatingmode", 842},
                                     {"rebuildrate", 396},
                                     {"refclk", 875},
                                     {"refresh", 852},
                                     {"register", 849},
                                     {"rekey", 786},
                                     {"repurpose", 908},
                                     {"saslinkspeed", 711},
                                     {"secondary", 736},
                                     {"securebootinfo", 843},
                                     {"securitykey", 322},
                                     {"sesvpdassociation", 749},
                                     {"sidownership", 919},
                                     {"slot", 430},
                                     {"slotgroup", 776},
                                     {"smart", 524},
                                     {"smartinformation", 878},
                                     {"smartpoll", 814},
                                     {"smartpollcommandtimeout", 932},
                                     {"smartpollinterval", 482},
                                     {"smartstate", 879},
                                     {"snapdump", 752},
                                     {"spdm", 775},
                                     {"spinup", 585},
                                     {"spinupdelay", 140},
                                     {"spinupdrivecount", 139},
                                     {"ssddefaults", 927},
                                     {"state", 573},
                                     {"status", 458},
                                     {"subject", 778},
                                     {"supportssdpatrolread", 385},
                                     {"svn", 934},
                                     {"svninfo", 933},
                                     {"sysinfo", 662},
                                     {"systeminfo", 662},
                                     {"telemetrylogs", 936},
                                     {"termlog", 328},
                                     {"time", 214},
                                     {"trigger", 853},
                                     {"uconf", 818},
                                     {"ugoodsecurity", 882},
                                     {"unusabledriveinfo", 799},
                                     {"verify", 844},
                                     {"vpd", 724}};

INSTANTIATE_TEST_SUITE_P(OwnToken, HelpWords, ::testing::ValuesIn(kOwnTokenWordTags));

// The verbs carry tag tokens of their own.
const WordTag kVerbsWordTags[] = {
    {"add", 619},     {"del", 620},     {"delete", 620},    {"show", 621},     {"set", 622},    {"get", 623},
    {"compare", 624}, {"start", 625},   {"stop", 626},      {"resume", 628},   {"reset", 629},  {"suspend", 630},
    {"import", 632},  {"preview", 633}, {"freespace", 653}, {"spindown", 655}, {"insert", 657}, {"expansion", 658},
    {"undo", 661},    {"apply", 722},   {"remove", 913}};

INSTANTIATE_TEST_SUITE_P(Verbs, HelpWords, ::testing::ValuesIn(kVerbsWordTags));

// Drive operation, drive state and VD property words of the help syntax.
const WordTag kDriveAndVdWordsWordTags[] = {
    {"rebuild", 533}, {"consistencycheck", 557}, {"smartselftest", 880}, {"offline", 332}, {"security", 608},
    {"wrcache", 467}, {"powerstate", 567},       {"names", 295},         {"wsunmap", 746}};

INSTANTIATE_TEST_SUITE_P(DriveAndVdWords, HelpWords, ::testing::ValuesIn(kDriveAndVdWordsWordTags));

struct HelpRefusal {
    const char* line;
    const char* message;
    bool raw = false;
    bool quor = false;
};
void PrintTo(const HelpRefusal& c, std::ostream* os)
{
    *os << c.line;
}

class RefusedHelpLines : public ParserTest, public ::testing::WithParamInterface<HelpRefusal> {};

TEST_P(RefusedHelpLines, EndWithTheirMessage)
{
    const HelpRefusal& c = GetParam();
    isOEMQuor = c.quor;
    checkRefused(parseLine(c.line, &npparse, c.raw), {c.line, c.message});
}

INSTANTIATE_TEST_SUITE_P(
    Table, RefusedHelpLines,
    ::testing::Values(
        // a slot needs its enclosure after a controller; /cx/ex/ goes on only with sx
        HelpRefusal{"/cx/sx help", "syntax error, unexpected TOKEN_TAG_SLOT"},
        HelpRefusal{"/cx/vall show help", "syntax error, unexpected TOKEN_OBJ_VD_ALL"},
        HelpRefusal{"/cx/ex/sall show help", "syntax error, unexpected TOKEN_SALL, expecting TOKEN_TAG_SLOT"},
        HelpRefusal{"/cx/lane help", "syntax error, unexpected TOKEN_LANE"},
        // a controller path is no help word: typed, /c0 show help does not parse
        HelpRefusal{"/c0 show help", "syntax error, unexpected TOKEN_HELP, expecting $end"},
        HelpRefusal{"/c0 show all help", "syntax error, unexpected TOKEN_HELP, expecting $end"},
        // the long form of j is no reserve word
        HelpRefusal{"/ cx show help json ", "syntax error, unexpected TOKEN_UNKNOWN, expecting $end", true},
        // the rewritten list /c0,1 show help
        HelpRefusal{"/ cx ,xshow help ", "syntax error, unexpected TOKEN_COMMA", true},
        // word orders that do not parse
        HelpRefusal{"/cx help detailed", "syntax error, unexpected TOKEN_TAG_DETAILED, expecting $end"},
        HelpRefusal{"help detailed show", "syntax error, unexpected TOKEN_SHOW, expecting $end"},
        HelpRefusal{"help ? ", "syntax error, unexpected TOKEN_Q_MARK, expecting $end"},
        HelpRefusal{"j help", "syntax error, unexpected TOKEN_HELP, expecting $end"},
        HelpRefusal{"/cx show", "syntax error, unexpected $end"},
        // edition words of the other edition
        HelpRefusal{"jbod help", "Invalid command option ", false, true},
        HelpRefusal{"nonraid help", "Invalid command option "},
        HelpRefusal{"help nonraidsesmgmt", "Invalid command option "},
        HelpRefusal{"jbodsesmgmt help", "Invalid command option ", false, true},
        HelpRefusal{"maintainnonraidfailhistory help", "Invalid command option "},
        HelpRefusal{"maintainjbodfailhistory help", "Invalid command option ", false, true},
        HelpRefusal{"fwnonraidsecurity help", "Invalid command option "},
        HelpRefusal{"fwjbodsecurity help", "Invalid command option ", false, true},
        HelpRefusal{"hostnonraidsecurity help", "Invalid command option "},
        HelpRefusal{"hostjbodsecurity help", "Invalid command option ", false, true},
        HelpRefusal{"atahostnonraidsecurity help", "Invalid command option "},
        HelpRefusal{"atahostjbodsecurity help", "Invalid command option ", false, true},
        HelpRefusal{"useekms help", "Invalid command option ", false, true},
        HelpRefusal{"passphrase help", "Invalid command option ", false, true}));

// A line that does not parse falls back to the general help request, which this
// grammar must accept: help on help, then the syntax view.
TEST_F(ParserTest, FailedLineFallsBackToHelpOnHelp)
{
    CmdObject cmd;
    char* error = nullptr;
    {
        Tokenizer tokenizer;
        TokenList* tokens = tokenizer.tokenize("bogus ", &cmd, &error);
        ASSERT_NE(tokens, nullptr);
        EXPECT_TRUE(tokenizer.isDummyParse());
    }
    ASSERT_NE(error, nullptr);
    EXPECT_STREQ(error, "syntax error, unexpected TOKEN_UNKNOWN, expecting $end");
    delete[] error;
    EXPECT_EQ(cmd.getTokenId(), TOKEN_HELP_NPCLI);
    EXPECT_EQ(cmd.getCmdProcessorID(), TOKEN_CPID_HELP);
    EXPECT_EQ(optionsOf(cmd), tags({TOKEN_HELP_HELP, kSyntax}));
}

}  // namespace
}  // namespace parsertest

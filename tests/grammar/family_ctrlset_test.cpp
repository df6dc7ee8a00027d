// Controller property set commands: the options of each property in the order typed,
// the factory forms' processors, the edition pairs and the lines refused.
#include "grammar/TokenNumbers.h"
#include "grammar/parser_fixture.h"

namespace parsertest {
namespace {

constexpr int C = TOKEN_OBJ_CONTROLLER, TYPE = TOKEN_CLI_TYPE, SETP = TOKEN_CPID_SET_CTRL_PROPS;

Options ctrl(Options rest)
{
    Options out{{C, "0"}};
    out.insert(out.end(), rest.begin(), rest.end());
    return out;
}

struct AcceptCase {
    const char* line;
    int processorId;
    Options options;
};

class CtrlSetAccepted : public ParserTest, public ::testing::WithParamInterface<AcceptCase> {};

TEST_P(CtrlSetAccepted, StoreOptionsInOrder)
{
    const AcceptCase& c = GetParam();
    expectAccepted({c.line, TOKEN_SET, c.processorId, 1, c.options});
}

INSTANTIATE_TEST_SUITE_P(
    Simple, CtrlSetAccepted,
    ::testing::Values(AcceptCase{"/c0 set rebuildrate=30 prrate=20", SETP,
                                 ctrl({{TOKEN_REBUILDRATE, "30"}, {TOKEN_PATROLREADRATE, "20"}})},
                      // values as typed, ranges unchecked, repeats kept
                      AcceptCase{"/c0 set autorebuild=ON", SETP, ctrl({{TOKEN_AUTOREBUILD, "ON"}})},
                      AcceptCase{"/c0 set rebuildrate=0 rebuildrate=1000", SETP,
                                 ctrl({{TOKEN_REBUILDRATE, "0"}, {TOKEN_REBUILDRATE, "1000"}})},
                      AcceptCase{"/c0 set soe=off stoponerror=on", SETP,
                                 ctrl({{TOKEN_STOPONERROR, "off"}, {TOKEN_STOPONERROR, "on"}})},
                      AcceptCase{"/c0 set coe=on sme=off smoe=on", SETP,
                                 ctrl({{TOKEN_HEADLESSCONTINUEONERROR, "on"},
                                       {TOKEN_HEADLESSAFEMODE, "off"},
                                       {TOKEN_HEADLESSAFEMODE, "on"}})},
                      AcceptCase{"/c0 set bootwithpreservedcache=on autoenhancedimport=off "
                                 "prcorrectunconfiguredareas=on essmarter=off maintainpdfailhistory=on "
                                 "energypackwarning=off abortcconerror=on supportssdpatrolread=off "
                                 "exposeencldevice=on drivewceforrebuild=off pdtemppoll=on datalosswarning=off "
                                 "capturesodpllogs=on",
                                 SETP,
                                 ctrl({{TOKEN_ALLOWBOOTWITHPRESERVEDCACHE, "on"},
                                       {TOKEN_MAUTOENHANCEDIMPORT, "off"},
                                       {TOKEN_PRCORRECTCONFGUREDAREAS, "on"},
                                       {TOKEN_ENBL_SMARTER, "off"},
                                       {TOKEN_MAINTAINPDFAILHISTORY, "on"},
                                       {TOKEN_EPACKWARNING, "off"},
                                       {TOKEN_ABORTCCONERROR, "on"},
                                       {TOKEN_SUPPORTSSDPATROLREAD, "off"},
                                       {TOKEN_EXPOSEENCLOSUREDEVICES, "on"},
                                       {TOKEN_DRIVEWCEFOREBUILD, "off"},
                                       {TOKEN_PDTEMPPOLL, "on"},
                                       {TOKEN_DATA_LOSS_WARNING, "off"},
                                       {TOKEN_CAPTURESODPLLOGS, "on"}})},
                      AcceptCase{"/c0 set ccrate=1 bgirate=2 ocerate=3 eccbucketsize=4 eccbucketleakrate=5 "
                                 "spinupdelay=6 spinupdrivecount=7 coercionmode=2 baseencllevel=1 "
                                 "cacheoffloadenctype=1 devicereportingorder=0 firstdeviceid=9 "
                                 "rebuildoperatingmode=2 refclk=3 perst=1 nvmethermalpollinterval=60 "
                                 "smartpollcommandtimeout=30",
                                 SETP,
                                 ctrl({{TOKEN_CCRATE, "1"},
                                       {TOKEN_BGIRATE, "2"},
                                       {TOKEN_OCERATE, "3"},
                                       {TOKEN_ECCBUCKETSIZE, "4"},
                                       {TOKEN_ECCBUCKETLEAKRATE, "5"},
                                       {TOKEN_SPINUPDELAY, "6"},
                                       {TOKEN_SPINUPDRVCNT, "7"},
                                       {TOKEN_COERCIONMODE, "2"},
                                       {TOKEN_BASEENCLLEVEL, "1"},
                                       {TOKEN_CACHEOFFLOADENCTYPE, "1"},
                                       {TOKEN_DEVCEREPORTINGORDER, "0"},
                                       {TOKEN_FIRSTDEVICEID, "9"},
                                       {TOKEN_REBUILDOPERATINGMODE, "2"},
                                       {TOKEN_REFCLK, "3"},
                                       {TOKEN_PERST, "1"},
                                       {TOKEN_NVMETHERMALPOLLINTERVAL, "60"},
                                       {TOKEN_SMARTPOLLCOMMANDTIMEOUT, "30"}})}));

INSTANTIATE_TEST_SUITE_P(
    Compound, CtrlSetAccepted,
    ::testing::Values(
        AcceptCase{
            "/c0 set sesvpdassociation=TargetPort bootmode=coe hddspindown=filtered", SETP,
            ctrl({{TOKEN_SESVPDASSOCIATION, "TargetPort"}, {TOKEN_BOOTMODE, "coe"}, {TOKEN_HDDSPINDOWN, "filtered"}})},
        AcceptCase{"/c0 set time=systemtime name=a,b", SETP,
                   ctrl({{TOKEN_TIME, "systemtime"}, {TOKEN_NAME, "a"}, {TOKEN_NAME, "b"}})},
        AcceptCase{"/c0 set replacedrive=on type=smartssd", SETP,
                   ctrl({{TOKEN_REPLACE_DRIVE, "on"}, {TYPE, "smartssd"}})},
        // "automatic" is read as auto: the type keeps the one word its property knows.
        AcceptCase{"/c0 set ocr=off type=automatic", SETP, ctrl({{TOKEN_OCR, "off"}, {TYPE, "auto"}})},
        AcceptCase{"/c0 set ocr=on type=AUTO", SETP, ctrl({{TOKEN_OCR, "on"}, {TYPE, "auto"}})},
        AcceptCase{"/c0 set ocr=on type=all", SETP, ctrl({{TOKEN_OCR, "on"}, {TYPE, "all"}})},
        AcceptCase{"/c0 set es=on ghs", SETP, ctrl({{TOKEN_EMERGENCY, "on"}, {TOKEN_ENBL_GHSP, ""}})},
        AcceptCase{"/c0 set es=off ug", SETP, ctrl({{TOKEN_EMERGENCY, "off"}, {TOKEN_ENBL_UG, ""}})},
        AcceptCase{"/c0 set smartpollinterval=60 pdtype=internal", SETP,
                   ctrl({{TOKEN_SMARTPOLLINTERVAL, "60"}, {TOKEN_PD_TYPE, "internal"}})},
        AcceptCase{"/c0 set failonsmarterror=on pdtype=raid", SETP,
                   ctrl({{TOKEN_SMARTERROR, "on"}, {TOKEN_PD_TYPE, "raid"}})},
        AcceptCase{"/c0 set smartpoll=off pdtype=jbod", SETP,
                   ctrl({{TOKEN_SMART_POLL, "off"}, {TOKEN_PD_TYPE, "jbod"}})},
        // the drive-type option comes before the state's
        AcceptCase{"/c0 set pdtemppoll state=on pdtype=raid", SETP,
                   ctrl({{TOKEN_RAID_STR, ""}, {TOKEN_PDTEMPPOLLADV, "on"}})},
        AcceptCase{"/c0 set pdtemppoll state=off pdtype=jbod", SETP,
                   ctrl({{TOKEN_JBOD, ""}, {TOKEN_PDTEMPPOLLADV, "off"}})},
        AcceptCase{"/c0 set pdfaileventoptions errorthreshold=1 detectiontype=2", SETP,
                   ctrl({{TOKEN_ERROR_THRESOLD, "1"}, {TOKEN_DETECTION_TYPE, "2"}, {TOKEN_PDFAILEVENT_OPT, ""}})},
        AcceptCase{"/c0 set pdfaileventoptions detectiontype=1 correctiveaction=2 errorthreshold=3", SETP,
                   ctrl({{TOKEN_DETECTION_TYPE, "1"},
                         {TOKEN_CORRECTIVE_ACTION, "2"},
                         {TOKEN_ERROR_THRESOLD, "3"},
                         {TOKEN_PDFAILEVENT_OPT, ""}})},
        AcceptCase{"/c0 set pdspindownatshutdown type=expander sashdd=on satassd=off", SETP,
                   ctrl({{TYPE, "expander"},
                         {TOKEN_PD_SAS_HDD, "on"},
                         {TOKEN_PD_SATA_SSD, "off"},
                         {TOKEN_PDSPINDOWN_AT_SHUTDOWN, ""}})},
        AcceptCase{"/c0 set pdspindownatshutdown sasssd=on satahdd=on", SETP,
                   ctrl({{TOKEN_PD_SAS_SSD, "on"}, {TOKEN_PD_SATA_HDD, "on"}, {TOKEN_PDSPINDOWN_AT_SHUTDOWN, ""}})},
        AcceptCase{"/c0 set pdspindownatshutdown type=switch nvmessd=on", SETP,
                   ctrl({{TYPE, "switch"}, {TOKEN_PD_NVME_SSD, "on"}, {TOKEN_PDSPINDOWN_AT_SHUTDOWN, ""}})},
        AcceptCase{"/c0 set pdspindownatshutdown type=direct nvmessd=off", SETP,
                   ctrl({{TYPE, "direct"}, {TOKEN_PD_NVME_SSD, "off"}, {TOKEN_PDSPINDOWN_AT_SHUTDOWN, ""}})},
        // transport's option comes first
        AcceptCase{"/c0 set eidretentiontime=5 transport=pcie", SETP,
                   ctrl({{TOKEN_TRANSPORT, "pcie"}, {TOKEN_EIDRETENTION, "5"}})},
        AcceptCase{"/c0 set oob discoverymode=i2c oob instanceid=7a", SETP,
                   ctrl({{TOKEN_DISCOVERY_MODE, "i2c"}, {TOKEN_INSTANCEID, "7a"}})},
        AcceptCase{"/c0 set ps spindowntime=30", SETP, ctrl({{TOKEN_PS, "ps"}, {TOKEN_SPINDOWNTIME, "30"}})},
        AcceptCase{"/c0 set powerstate spinupencldrivecount=2 spinupencldelay=3 spindowntime=4", SETP,
                   ctrl({{TOKEN_PS, "powerstate"},
                         {TOKEN_SPINUPENCDRVCNT, "2"},
                         {TOKEN_SPINUPENCDELAY, "3"},
                         {TOKEN_SPINDOWNTIME, "4"}})},
        AcceptCase{"/c0 set ps=on type=hs spindowntime=30", SETP,
                   ctrl({{TOKEN_PS, "on"}, {TOKEN_PS_HOTSPARE, ""}, {TOKEN_SPINDOWNTIME, "30"}})},
        AcceptCase{"/c0 set ps=on type=all", SETP, ctrl({{TOKEN_PS, "on"}, {TOKEN_ALL, ""}})},
        AcceptCase{"/c0 set ps=off type=ug", SETP, ctrl({{TOKEN_PS, "off"}, {TOKEN_ENBL_UG, ""}})}));

INSTANTIATE_TEST_SUITE_P(Factory, CtrlSetAccepted,
                         ::testing::Values(
                             // a factory form anywhere decides the processor
                             AcceptCase{"/c0 set factory defaults rebuildrate=30", TOKEN_CPID_FACTORY_DEFAULTS,
                                        ctrl({{TOKEN_FACTORY, ""}, {TOKEN_DEFAULTS, ""}, {TOKEN_REBUILDRATE, "30"}})},
                             AcceptCase{"/c0 set rebuildrate=30 factory defaults", TOKEN_CPID_FACTORY_DEFAULTS,
                                        ctrl({{TOKEN_REBUILDRATE, "30"}, {TOKEN_FACTORY, ""}, {TOKEN_DEFAULTS, ""}})},
                             AcceptCase{"/c0 set factory defaults reset Profile", TOKEN_CPID_FACTORY_DEFAULTS,
                                        ctrl({{TOKEN_PROFILE, "Profile"}, {TOKEN_FACTORY, ""}, {TOKEN_DEFAULTS, ""}})},
                             AcceptCase{"/c0 set factory repurpose", TOKEN_CPID_FACTORY_REPURPOSE,
                                        ctrl({{TOKEN_FACTORY, ""}, {TOKEN_REPURPOSE, ""}})}));

class CtrlSetRefused : public RefusedLines {};

TEST_P(CtrlSetRefused, EndWithTheirText)
{
    expectRefused(GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Table, CtrlSetRefused,
    ::testing::Values(RefusedLine{"/c0 set", "syntax error, unexpected $end"},
                      RefusedLine{"/c0 set es=on",
                                  "syntax error, unexpected $end, expecting TOKEN_ENBL_GHSP or "
                                  "TOKEN_ENBL_UG"},
                      RefusedLine{"/c0 set replacedrive=on",
                                  "syntax error, unexpected $end, expecting "
                                  "TOKEN_CLI_TYPE"},
                      RefusedLine{"/c0 set ocr=on", "syntax error, unexpected $end, expecting TOKEN_CLI_TYPE"},
                      RefusedLine{"/c0 set smartpoll=on", "syntax error, unexpected $end, expecting TOKEN_PD_TYPE"},
                      RefusedLine{"/c0 set eidretentiontime=5",
                                  "syntax error, unexpected $end, expecting "
                                  "TOKEN_TRANSPORT"},
                      RefusedLine{"/c0 set ps",
                                  "syntax error, unexpected $end, expecting TOKEN_SPINDOWNTIME or "
                                  "TOKEN_SPINUPENCDRVCNT or TOKEN_SPINUPENCDELAY"},
                      RefusedLine{"/c0 set ps=on", "syntax error, unexpected $end, expecting TOKEN_CLI_TYPE"},
                      RefusedLine{"/c0 set ps=off type=all spindowntime=3",
                                  "syntax error, unexpected TOKEN_SPINDOWNTIME, expecting $end"},
                      // fixed order of the drive kinds; expander never with nvmessd
                      RefusedLine{"/c0 set pdspindownatshutdown satassd=off sashdd=on",
                                  "syntax error, unexpected TOKEN_PD_SAS_HDD, expecting $end"},
                      RefusedLine{"/c0 set pdspindownatshutdown type=expander nvmessd=on",
                                  "syntax error, unexpected TOKEN_PD_NVME_SSD, expecting TOKEN_PD_SAS_HDD or "
                                  "TOKEN_PD_SATA_HDD or TOKEN_PD_SAS_SSD or TOKEN_PD_SATA_SSD"},
                      RefusedLine{"/c0 set pdspindownatshutdown type=switch sashdd=on",
                                  "syntax error, unexpected TOKEN_PD_SAS_HDD, expecting TOKEN_PD_NVME_SSD"},
                      RefusedLine{"/c0 set pdfaileventoptions errorthreshold=1 detectiontype=2 correctiveaction=1",
                                  "syntax error, unexpected TOKEN_CORRECTIVE_ACTION, expecting $end"},
                      RefusedLine{"/c0 set rebuildrate=fast",
                                  "syntax error, unexpected TOKEN_UNKNOWN, expecting "
                                  "TOKEN_NUMBER"}));

struct EditionCase {
    const char* line;
    bool quor;  // the edition that accepts the line
    Options options;
};

class CtrlSetEdition : public ParserTest, public ::testing::WithParamInterface<EditionCase> {};

TEST_P(CtrlSetEdition, AcceptedInOneEditionOnly)
{
    const EditionCase& c = GetParam();
    const bool saved = isOEMQuor;
    isOEMQuor = c.quor;
    Outcome accepted = parseProgram(c.line);
    isOEMQuor = !c.quor;
    Outcome refused = parseProgram(c.line);
    isOEMQuor = saved;
    ASSERT_TRUE(accepted.accepted) << c.line << ": " << accepted.error;
    EXPECT_EQ(accepted.options, c.options) << c.line;
    EXPECT_FALSE(refused.accepted) << c.line;
    EXPECT_EQ(refused.error, "Invalid command option ") << c.line;
    // the refused word appends nothing
    EXPECT_EQ(refused.options, ctrl({})) << c.line;
}

INSTANTIATE_TEST_SUITE_P(
    Table, CtrlSetEdition,
    ::testing::Values(
        EditionCase{"/c0 set jbodsesmgmt=on", false, ctrl({{TOKEN_JBODLEDMGMT, "on"}})},
        EditionCase{"/c0 set nonraidsesmgmt=on", true, ctrl({{TOKEN_JBODLEDMGMT, "on"}})},
        EditionCase{"/c0 set maintainjbodfailhistory=off", false, ctrl({{TOKEN_MAINTAINJBODDFAILHISTORY, "off"}})},
        EditionCase{"/c0 set maintainnonraidfailhistory=off", true, ctrl({{TOKEN_MAINTAINJBODDFAILHISTORY, "off"}})},
        EditionCase{"/c0 set fwjbodsecurity=on", false, ctrl({{TOKEN_SECURITY_JBOD, "on"}})},
        EditionCase{"/c0 set fwnonraidsecurity=on", true, ctrl({{TOKEN_SECURITY_JBOD, "on"}})},
        EditionCase{"/c0 set hostjbodsecurity=on", false, ctrl({{TOKEN_HOST_SECURITY_JBOD, "on"}})},
        EditionCase{"/c0 set hostnonraidsecurity=on", true, ctrl({{TOKEN_HOST_SECURITY_JBOD, "on"}})},
        EditionCase{"/c0 set atahostjbodsecurity=on", false, ctrl({{TOKEN_ATA_HOST_SECURITY_JBOD, "on"}})},
        EditionCase{"/c0 set atahostnonraidsecurity=on", true, ctrl({{TOKEN_ATA_HOST_SECURITY_JBOD, "on"}})},
        // refused as soon as the word is read, before its value
        EditionCase{"/c0 set nonraidsesmgmt=off", true, ctrl({{TOKEN_JBODLEDMGMT, "off"}})}));

// The drive-type words of pdtemppoll and pdtype follow the same edition rule.
TEST_F(ParserTest, DriveTypeWordsFollowTheEdition)
{
    const bool saved = isOEMQuor;
    isOEMQuor = true;
    Outcome quorNonraid = parseProgram("/c0 set pdtemppoll state=on pdtype=nonraid");
    Outcome quorJbod = parseProgram("/c0 set smartpoll=on pdtype=jbod");
    isOEMQuor = false;
    Outcome stdNonraid = parseProgram("/c0 set pdtemppoll state=on pdtype=nonraid");
    isOEMQuor = saved;
    ASSERT_TRUE(quorNonraid.accepted) << quorNonraid.error;
    EXPECT_EQ(quorNonraid.options, ctrl({{TOKEN_JBOD, ""}, {TOKEN_PDTEMPPOLLADV, "on"}}));
    EXPECT_EQ(quorJbod.error, "Invalid command option ");
    EXPECT_EQ(stdNonraid.error, "Invalid command option ");
}

}  // namespace
}  // namespace parsertest

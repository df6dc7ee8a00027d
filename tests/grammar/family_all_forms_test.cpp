// One example line of every command form of the language, each of which the program's
// grammar must accept (the families' own tests check what each line stores). The same
// lines are seeds of the fuzz corpus (seed-allforms-NNN).
#include <string>

#include "grammar/families/DriveLists.h"
#include "grammar/parser_fixture.h"

namespace parsertest {
namespace {

// Keeps only a pointer to the text, so the text must outlive registration and the whole test run.
// The string literals below do; a line assembled in a temporary std::string would be gone before
// its test starts.
struct FormLine {
    const char* line;
    bool quor;  // the Quor edition words (nonraid) need the edition set
};
// googletest finds this overload through the namespace of FormLine, so it has to stay beside the
// struct. With it a failing test names its parameter by the command line itself; without it the
// struct would be printed as raw bytes.
void PrintTo(const FormLine& c, std::ostream* os)
{
    *os << c.line;
}

// WithParamInterface only adds GetParam(); the test base class comes through ParserTest.
// TestWithParam would bring in a second ::testing::Test base. googletest builds a fresh fixture
// for each row, so one rejected line does not keep the rows after it from running.
class AllForms : public ParserTest, public ::testing::WithParamInterface<FormLine> {
 protected:
    // This override replaces the one in ParserTest, so the base version has to be called by hand
    // or its preparation would be skipped for each row.
    void SetUp() override
    {
        ParserTest::SetUp();
        // The drive list state is reached through a namespace function and not through the
        // fixture, so a new fixture object alone does not reset it. Rows run one after another in
        // one process, and many of them carry drives= lists.
        drivelist::resetForTest();
    }
};

// Runs once for each FormLine of the instantiations below. The test name is made of the group's
// prefix and the row's index, so LineAndPaths/AllForms.AreAccepted/0 is the line "v". Inserting a
// row in the middle shifts the numbers of those after it, which matters to anyone who filters by
// name; each prefix must be unique within this suite.
TEST_P(AllForms, AreAccepted)
{
    const FormLine& c = GetParam();
    // Must be set before the parse. It is assigned for false rows too, so an edition row does not
    // affect the next one: in ControllerSet "/c0 set nonraidsesmgmt=on" switches it on and the row
    // after it, "/c0 set sesvpdassociation=lun", switches it off again.
    isOEMQuor = c.quor;
    Outcome out = parseProgram(c.line);
    // Only acceptance is checked here. A line that parses but stores wrong options still passes,
    // so a new form also needs a test of its values elsewhere. The message carries both the line
    // and the parser's error text.
    EXPECT_TRUE(out.accepted) << c.line << ": " << out.error;
}

// The words page and logfile appear both as whole commands and, with a value, as options of
// another command, and these uses must all stay accepted. The /sas path is tried with one address
// of sixteen hex digits and with all. The parentheses of Values() are what let rows contain
// commas, since braces do not protect commas from the preprocessor.
INSTANTIATE_TEST_SUITE_P(LineAndPaths, AllForms,
                         ::testing::Values(FormLine{"v", false}, FormLine{"version", false}, FormLine{"page", false},
                                           FormLine{"logfile", false}, FormLine{"v logfile=run.log nolog", false},
                                           FormLine{"/call show J", false},
                                           FormLine{"/sas0x52E5A1B001234567 show page=5", false},
                                           FormLine{"/sasall show nolog", false}));

// A path that stops at /e252 addresses the enclosure, one that goes on to /s1 a drive, and the
// same words can follow either: show phyerrorcounters is listed for both. Pairs such as show poh
// with and without ignoreselftest pin an optional word. A row written with force, such as set good
// force, proves only that spelling and says nothing about the line without the word. The two
// nonraid rows are the ones here that need the edition set.
INSTANTIATE_TEST_SUITE_P(
    DrivesAndEnclosures, AllForms,
    ::testing::Values(
        FormLine{"/c0/e252 show", false}, FormLine{"/c0/eall show all", false}, FormLine{"/c0/e252 show status", false},
        FormLine{"/c0/e252 show phyerrorcounters", false}, FormLine{"/c0/e252 set time=systemtime", false},
        FormLine{"/c0/e252/s1 show", false}, FormLine{"/c0/e252/sall show all noosdrivename", false},
        FormLine{"/c0/e252/s1 show rebuild", false}, FormLine{"/c0/e252/s1 show clear", false},
        FormLine{"/c0/e252/s1 show replacedrive", false}, FormLine{"/c0/e252/s1 show security keyid", false},
        FormLine{"/c0/e252/s1 show erase", false}, FormLine{"/c0/e252/s1 show phyerrorcounters", false},
        FormLine{"/c0/e252/s1 show smartinformation", false}, FormLine{"/c0/e252/s1 show smart", false},
        FormLine{"/c0/e252/s1 show poh", false}, FormLine{"/c0/e252/s1 show poh ignoreselftest", false},
        FormLine{"/c0/e252/s1 show pr", false}, FormLine{"/c0/e252/s1 show reconfig", false},
        FormLine{"/c0/e252/s1 show telemetrylogs logpage=1 noofblocks=8 file=t.bin", false},
        FormLine{"/c0/e252/s1 add hotspare dgs=0,1 enclaffinity", false},
        FormLine{"/c0/e252/s1 delete hotspare", false}, FormLine{"/c0/e252/s1 set offline", false},
        FormLine{"/c0/e252/s1 set failed", false}, FormLine{"/c0/e252/s1 set online force", false},
        FormLine{"/c0/e252/s1 set missing", false}, FormLine{"/c0/e252/s1 set smartstate=on", false},
        FormLine{"/c0/e252/s1 set smartstate=off", false}, FormLine{"/c0/e252/s1 set good force", false},
        FormLine{"/c0/e252/s1 set bad force", false}, FormLine{"/c0/e252/s1 set uconf force", false},
        FormLine{"/c0/e252/s1 set security=on", false}, FormLine{"/c0/e252/s1 set jbod force noautoassign", false},
        FormLine{"/c0/e252/s1 set jbod security=on cryptoerase noautoassign", false},
        FormLine{"/c0/e252/s1 set nonraid force", true}, FormLine{"/c0/e252/s1 set nonraid security=on", true},
        FormLine{"/c0/e252/s1 insert dg=0 span=0 row=1", false}));

// The replacedrive target is given once as 252:2 and once as :2, where the part before the colon
// is left out. Erase with type=reprovision is accepted with force or with a psid. Both download
// paths come in two shapes, mode=5 together with a file and mode=f without one; the drive path
// adds parallel, while the enclosure path adds bufferid.
INSTANTIATE_TEST_SUITE_P(
    DriveOperations, AllForms,
    ::testing::Values(
        FormLine{"/c0/e252/s1 start rebuild", false}, FormLine{"/c0/e252/s1 start clear", false},
        FormLine{"/c0/e252/s1 start locate", false}, FormLine{"/c0/e252/s1 start replacedrive target=252:2", false},
        FormLine{"/c0/e252/s1 start replacedrive target=:2", false},
        FormLine{"/c0/e252/s1 start smartselftest short", false},
        FormLine{"/c0/e252/s1 start erase type=simple force", false},
        FormLine{"/c0/e252/s1 start erase type=sanitize mode=1 force", false},
        FormLine{"/c0/e252/s1 start erase type=reprovision force", false},
        FormLine{"/c0/e252/s1 start erase type=reprovision psid=ABC123", false},
        FormLine{"/c0/e252/s1 stop rebuild", false}, FormLine{"/c0/e252/s1 stop erase", false},
        FormLine{"/c0/e252/s1 stop smartselftest", false}, FormLine{"/c0/e252/s1 stop replacedrive", false},
        FormLine{"/c0/e252/s1 suspend rebuild", false}, FormLine{"/c0/e252/s1 suspend current", false},
        FormLine{"/c0/e252/s1 resume replacedrive", false}, FormLine{"/c0/e252/s1 reset phyerrorcounters", false},
        FormLine{"/c0/e252/s1 start prepforrmvl", false}, FormLine{"/c0/e252/s1 undo prepforrmvl", false},
        FormLine{"/c0/e252/s1 download file=fw.bin mode=5 parallel noprepare", false},
        FormLine{"/c0/e252/s1 download mode=f parallel", false},
        FormLine{"/c0/e252 download file=esm.bin mode=5 bufferid=2", false},
        FormLine{"/c0/e252 download mode=f bufferid=2", false}));

// The preserved cache is shown on the controller path but deleted on a virtual drive path, so
// moving either verb to the other path would drop a form listed here. The deletion rows differ in
// two ways at once, v1 with force and vall without it; if only one of them fails, look at both the
// path and the option.
INSTANTIATE_TEST_SUITE_P(
    ControllerFirmwareAndEnergyPack, AllForms,
    ::testing::Values(FormLine{"/c0/ep show", false}, FormLine{"/c0/ep show all", false},
                      FormLine{"/c0/ep set autolearnmode=1", false}, FormLine{"/c0/ep start learn", false},
                      FormLine{"/c0 download file=fw.rom fwtype=2 activationtype=online noverchk", false},
                      FormLine{"/c0 get activation status", false}, FormLine{"/c0 delete activation offline", false},
                      FormLine{"/c0 get component type=1 location=2 file=img.bin", false}, FormLine{"/c0 reset", false},
                      FormLine{"/c0 set pcilinkspeed=3", false}, FormLine{"/c0 show preservedcache", false},
                      FormLine{"/c0/v1 delete preservedcache force", false},
                      FormLine{"/c0/vall delete preservedcache", false}));

// Several forms are listed for both /v0 and /vall, namely show expansion, show ocedriveinfo, show
// bbmt and delete bbmt, so a change to one path that forgets the other is noticed. The wsunmap
// setting appears alone and after unmap=on, which covers two settings in one command. Security is
// set on the drive group paths /d0 and /dall instead of a virtual drive path.
INSTANTIATE_TEST_SUITE_P(
    VirtualDrivesAndGroups, AllForms,
    ::testing::Values(FormLine{"/c0/v0 show", false}, FormLine{"/c0/vall show all noosdrivename", false},
                      FormLine{"/c0/v0 show init", false}, FormLine{"/c0/v0 show cc", false},
                      FormLine{"/c0/v0 show bgi", false}, FormLine{"/c0/v0 show oce", false},
                      FormLine{"/c0/v0 show erase", false}, FormLine{"/c0/v0 show expansion", false},
                      FormLine{"/c0/vall show expansion", false}, FormLine{"/c0/v0 show ocedriveinfo", false},
                      FormLine{"/c0/vall show ocedriveinfo", false}, FormLine{"/c0/v0 set wrcache=wt", false},
                      FormLine{"/c0/v0 set rdcache=nora", false}, FormLine{"/c0/v0 set pdcache=default", false},
                      FormLine{"/c0/v0 set name=db1", false}, FormLine{"/c0/v0 set ps=none", false},
                      FormLine{"/c0/v0 set autobgi=on", false}, FormLine{"/c0/v0 set wsunmap=off", false},
                      FormLine{"/c0/v0 set unmap=on wsunmap=on", false}, FormLine{"/c0/v0 set cachebypass=x", false},
                      FormLine{"/c0/v0 show bbmt", false}, FormLine{"/c0/vall show bbmt", false},
                      FormLine{"/c0/v0 delete bbmt", false}, FormLine{"/c0/vall delete bbmt", false},
                      FormLine{"/c0/d0 set security=on", false}, FormLine{"/c0/dall set security=on", false},
                      FormLine{"/c0/v0 start init full force", false}, FormLine{"/c0/v0 start cc force", false},
                      FormLine{"/c0/v0 stop init", false}, FormLine{"/c0/v0 suspend cc", false},
                      FormLine{"/c0/v0 resume bgi", false}, FormLine{"/c0/v0 start locate", false},
                      FormLine{"/c0/v0 start erase type=thorough deletevd force", false}));

// The first rows have no controller path at all, which makes show, verify and get commands of
// their own at the start of a line. Help is asked for by ending such a command with help or
// detailed help; in "show file help" the word file stands without the value it has in "show
// file=sys.txt". Patrol read is written both as pr and as patrolread, and start diag comes with
// and without a duration.
INSTANTIATE_TEST_SUITE_P(
    SystemAndBackground, AllForms,
    ::testing::Values(FormLine{"show", false}, FormLine{"show all", false}, FormLine{"show ctrlcount", false},
                      FormLine{"show file=sys.txt", false}, FormLine{"verify file=pkg.bin key=k1", false},
                      FormLine{"get rttdump", false}, FormLine{"get otc folder=/tmp/otc", false},
                      FormLine{"get rttdump help", false}, FormLine{"get otc detailed help", false},
                      FormLine{"show file help", false}, FormLine{"show all detailed help", false},
                      FormLine{"show ctrlcount help", false}, FormLine{"verify detailed help", false},
                      FormLine{"/c0 start pr", false}, FormLine{"/c0 stop patrolread", false},
                      FormLine{"/c0 suspend pr", false}, FormLine{"/c0 resume pr", false},
                      FormLine{"/c0 start nvcacheerase", false}, FormLine{"/c0 set nvcacherekey", false},
                      FormLine{"/c0 start diag", false}, FormLine{"/c0 start diag duration=5", false}));

// The word type takes different values depending on the setting before it: ctrl after
// replacedrive, auto after ocr, expander or switch after pdspindownatshutdown, and all or hs after
// ps. A change to how type is read therefore has to be tried against each of these rows. The ps
// setting also appears without on or off, followed directly by spindowntime=30. The first row puts
// two rates into one command.
INSTANTIATE_TEST_SUITE_P(
    ControllerSet, AllForms,
    ::testing::Values(FormLine{"/c0 set rebuildrate=30 prrate=20", false}, FormLine{"/c0 set autorebuild=on", false},
                      FormLine{"/c0 set jbodsesmgmt=on", false}, FormLine{"/c0 set nonraidsesmgmt=on", true},
                      FormLine{"/c0 set sesvpdassociation=lun", false}, FormLine{"/c0 set bootmode=sme", false},
                      FormLine{"/c0 set hddspindown=filtered", false}, FormLine{"/c0 set time=systemtime", false},
                      FormLine{"/c0 set name=ctl", false}, FormLine{"/c0 set replacedrive=on type=ctrl", false},
                      FormLine{"/c0 set ocr=off type=auto", false}, FormLine{"/c0 set es=on ghs", false},
                      FormLine{"/c0 set es=off ug", false}, FormLine{"/c0 set smartpollinterval=60 pdtype=raid", false},
                      FormLine{"/c0 set failonsmarterror=on pdtype=internal", false},
                      FormLine{"/c0 set smartpoll=off pdtype=jbod", false},
                      FormLine{"/c0 set pdtemppoll state=on pdtype=raid", false},
                      FormLine{"/c0 set pdfaileventoptions detectiontype=1 correctiveaction=2 errorthreshold=3", false},
                      FormLine{"/c0 set pdspindownatshutdown type=expander sashdd=on satassd=off", false},
                      FormLine{"/c0 set pdspindownatshutdown type=switch nvmessd=on", false},
                      FormLine{"/c0 set eidretentiontime=5 transport=pcie", false},
                      FormLine{"/c0 set oob discoverymode=i2c", false}, FormLine{"/c0 set oob instanceid=3", false},
                      FormLine{"/c0 set ps=on type=all spindowntime=30", false},
                      FormLine{"/c0 set ps=off type=hs", false}, FormLine{"/c0 set ps spindowntime=30", false},
                      FormLine{"/c0 set factory defaults", false},
                      FormLine{"/c0 set factory defaults reset profile", false},
                      FormLine{"/c0 set factory repurpose", false}));

// The starttime value contains a space, as in "2024/01/02 03", so it spans two words and must not
// end at the first blank. The pr and cc schedules each appear switched off, switched on with a
// start time, without on or off but with other options, and reset with factory. Virtual drives to
// leave out are given as a range, 1-3, and those to include as the word none. Link speeds cover a
// whole number, 12, and a fraction, 2.5.
INSTANTIATE_TEST_SUITE_P(
    SchedulesSnapdumpPhys, AllForms,
    ::testing::Values(
        FormLine{"/c0 show pr", false}, FormLine{"/c0 show cc", false}, FormLine{"/c0 set pr=off", false},
        FormLine{"/c0 set pr=on starttime=2024/01/02 03 execfrequency days=7", false},
        FormLine{"/c0 set pr maxconcurrentpd=4 includessds=on excludevd=1-3 includevd=none", false},
        FormLine{"/c0 set pr factory", false}, FormLine{"/c0 set cc=off", false},
        FormLine{"/c0 set cc=on starttime=2024/01/02 03 execfrequency weeks=1", false},
        FormLine{"/c0 set cc maxvd=2 execfrequency hours=8", false}, FormLine{"/c0 set cc factory", false},
        FormLine{"/c0 show snapdump", false}, FormLine{"/c0 get snapdump id=1 norttdump", false},
        FormLine{"/c0 get snapdump all", false}, FormLine{"/c0 get snapdump ondemand force norttdump", false},
        FormLine{"/c0 get snapdump ondemand pf=0,2 force", false}, FormLine{"/c0 get snapdump ondemand exttty", false},
        FormLine{"/c0 get snapdump ondemand debugfile=d.bin", false},
        FormLine{"/c0 set snapdump faultcode=1 debugfile=d.bin norttdump", false},
        FormLine{"/c0 delete snapdump force", false}, FormLine{"/c0 delete snapdump enhanced", false},
        FormLine{"/c0/p0 show phytype=sas", false}, FormLine{"/c0/pall show all", false},
        FormLine{"/c0/p0 set saslinkspeed=12", false}, FormLine{"/c0/p0 set pcielinkspeed=2.5", false},
        FormLine{"/c0/p0 set state=off phytype=pcie", false}, FormLine{"/c0/p0 reset phyerrorcounters", false}));

// The RAID level is written in the short form, r1 and r0, and in the long form, raid10. The second
// row repeats drives= within one command, so the parser has to take a further list after the
// first: 252:0,1 and then 252:2,3. In the first row size and name each hold two entries, but
// acceptance alone does not show how they are matched up.
INSTANTIATE_TEST_SUITE_P(
    VirtualDriveCreation, AllForms,
    ::testing::Values(FormLine{"/c0 add vd r1 size=10gb,remaining name=a,b drives=252:0-1 wb ra strip=64", false},
                      FormLine{"/c0 add vd raid10 drives=252:0,1 drives=252:2,3 pdperarray=2", false},
                      FormLine{"/c0 add vd each r0 name=x drives=252:0-3 secure", false}));

// Both del and delete are accepted, on virtual drives as well as on the foreign path, which uses
// the short spelling here. Expansion is tried with a percentage, with expandvdandarray alone, with
// added drives and, for vall and the drive groups, with nothing after the verb. That last shape
// means the parser cannot insist on an option after expand.
INSTANTIATE_TEST_SUITE_P(
    DeletionExpansionForeign, AllForms,
    ::testing::Values(FormLine{"/c0/v1 del discardcache force", false}, FormLine{"/c0/vall delete force", false},
                      FormLine{"/c0 delete config force", false},
                      FormLine{"/c0/v0 expand percent=10 expandvdandarray", false},
                      FormLine{"/c0/vall expand percent=10", false}, FormLine{"/c0/v0 expand expandvdandarray", false},
                      FormLine{"/c0/vall expand", false}, FormLine{"/c0/v0 expand drives=252:4", false},
                      FormLine{"/c0/vall expand drives=252:4", false}, FormLine{"/c0/d0 expand", false},
                      FormLine{"/c0/dall expand", false}, FormLine{"/c0/d0 show all", false},
                      FormLine{"/c0/dall show", false}, FormLine{"/c0 show freespace", false},
                      FormLine{"/c0/fall show", false}, FormLine{"/c0/fall show all", false},
                      FormLine{"/c0/fall del", false}, FormLine{"/c0/fall import preview", false}));

// The word detailed may come before or after help, and "help show detailed" puts the topic between
// them. In /cx the x is typed literally in place of a controller number. J and nolog are options
// of other commands in the groups above, yet each must also be accepted as a whole line. The
// nonraidsesmgmt row needs the edition set, as its set counterpart in ControllerSet does.
INSTANTIATE_TEST_SUITE_P(
    HelpAndControllerShow, AllForms,
    ::testing::Values(FormLine{"help", false}, FormLine{"h", false}, FormLine{"?", false},
                      FormLine{"help detailed", false}, FormLine{"detailed help", false}, FormLine{"help show", false},
                      FormLine{"help show detailed", false}, FormLine{"/cx show help", false},
                      FormLine{"/cx show detailed help", false}, FormLine{"J", false}, FormLine{"nolog", false},
                      FormLine{"/c0 show kivlog", false}, FormLine{"/c0 show", false}, FormLine{"/c0 show ps", false},
                      FormLine{"/c0 show jbodsesmgmt", false}, FormLine{"/c0 show nonraidsesmgmt", true},
                      FormLine{"/c0 show all noforeign", false}, FormLine{"/c0 compare factory defaults", false}));

// In type=latest=5 the value has an equals sign of its own, so splitting at the last one, or
// refusing a second, would break the row. For db and trigger the action follows the noun, as in
// "db query" and "trigger get", instead of leading the command. Within trigger set, global takes
// its value directly, whereas event, mpi and scsi are bare words followed by their own keys.
// Numbers appear in hex, 0x1, and in decimal.
INSTANTIATE_TEST_SUITE_P(
    EventsLogsDiagnostics, AllForms,
    ::testing::Values(
        FormLine{"/c0 show events type=latest=5 filter=warning file=ev.txt", false},
        FormLine{"/c0 show events type=ccincon vd=0", false}, FormLine{"/c0 show events", false},
        FormLine{"/c0 show eventseqinfo", false}, FormLine{"/c0 delete events", false},
        FormLine{"/c0 ack events seqnum=12", false}, FormLine{"/c0 show termlog file=t.log", false},
        FormLine{"/c0 delete termlog", false}, FormLine{"/c0 db register type=trace", false},
        FormLine{"/c0 db query", false}, FormLine{"/c0 db get type=fw offset=0 size=4096 file=db.bin", false},
        FormLine{"/c0 db manage type=trace action=pause", false}, FormLine{"/c0 db refresh region=current", false},
        FormLine{"/c0 trigger get type=global,event", false}, FormLine{"/c0 trigger delete type=all", false},
        FormLine{"/c0 trigger set global=0x1", false}, FormLine{"/c0 trigger set event eventvalue=0x2", false},
        FormLine{"/c0 trigger set mpi iocloginfo=1 iocstatus=2", false},
        FormLine{"/c0 trigger set scsi sensekey=1 asc=2 ascq=3", false}));

// The rekey rows combine a new key, the old key, useekms and a file in several ways, and each
// combination is a form of its own: oldsecuritykey goes with securitykey or with useekms, and both
// can be left out. The same slotgroup and slot pair serves show, export, import, set and get under
// spdm, so a change to that pair reaches five verbs. A passphrase is accepted without a key beside
// it.
INSTANTIATE_TEST_SUITE_P(
    Security, AllForms,
    ::testing::Values(
        FormLine{"/c0 set security securitykey=k passphrase=p keyid=i", false},
        FormLine{"/c0 set security rekey oldsecuritykey=o securitykey=n", false},
        FormLine{"/c0 set security rekey securitykey=n", false}, FormLine{"/c0 set security passphrase=p", false},
        FormLine{"/c0 set security useekms", false}, FormLine{"/c0 set security rekey useekms", false},
        FormLine{"/c0 set security rekey useekms oldsecuritykey=o", false},
        FormLine{"/c0 set security file=k.txt", false}, FormLine{"/c0 set security rekey file=k.txt", false},
        FormLine{"/c0 set security rekey useekms file=k.txt", false},
        FormLine{"/c0 delete security securitykey", false}, FormLine{"/c0 delete security escrowkey", false},
        FormLine{"/c0 show security keyid", false}, FormLine{"/c0 show security spdm", false},
        FormLine{"/c0 show security spdm slotgroup=0 slot=1", false},
        FormLine{"/c0 export security spdm slotgroup=0 slot=1 subject=s.txt file=c.pem", false},
        FormLine{"/c0 import security spdm slotgroup=0 slot=1 file=c.der", false},
        FormLine{"/c0 set security spdm slotgroup=0 slot=1 invalidate force", false},
        FormLine{"/c0 get security spdm slotgroup=0 slot=1 file=c.der", false},
        FormLine{"/c0 show sidownership", false}, FormLine{"/c0 set sidownership=fw", false},
        FormLine{"/c0 show svninfo", false}, FormLine{"/c0 commit svn", false}, FormLine{"/c0 show debugtoken", false},
        FormLine{"/c0 set debugtoken file=t.bin", false}, FormLine{"/c0 set debugtoken disableall", false},
        FormLine{"/c0 get debugtoken", false}));

// The function path takes a mixed list: pf1,3-4 names 1, 3 and 4. Map changes are crossed, so add
// and remove are each tried with vd and with drives, and for either kind one row uses all and the
// other a single item. The immediate form of autoassign takes drives in one row and virtual drives
// in the other. Only the row with option=nonraid needs the edition set.
INSTANTIATE_TEST_SUITE_P(
    AutoConfigFunctions, AllForms,
    ::testing::Values(FormLine{"/c0 show autoconfig", false}, FormLine{"/c0 set autoconfig factory", false},
                      FormLine{"/c0 set autoconfig primary option=R0WB", false},
                      FormLine{"/c0 set autoconfig secondary option=ugood", false},
                      FormLine{"/c0 set autoconfig immediate option=nonraid drives=252:1 noautoassign", true},
                      FormLine{"/c0 show autoassign", false}, FormLine{"/c0 set autoassign factory", false},
                      FormLine{"/c0 set autoassign option=unassigned", false},
                      FormLine{"/c0 set autoassign immediate option=wrr drives=all", false},
                      FormLine{"/c0 set autoassign immediate option=supervisor vd=0-1", false},
                      FormLine{"/c0 set personality id=1 force", false}, FormLine{"/c0 show personality", false},
                      FormLine{"/c0/pfall show all", false}, FormLine{"/c0/pf1,3-4 show map", false},
                      FormLine{"/c0/pfall set iocapable=on", false}, FormLine{"/c0/pf0 set firstdeviceid=4", false},
                      FormLine{"/c0/pf1 add map vd=all", false}, FormLine{"/c0/pf1 remove map vd=2", false},
                      FormLine{"/c0/pf1 add map drives=252:1", false}, FormLine{"/c0/pf1 remove map drives=all", false},
                      FormLine{"/c0 show functionprofile", false},
                      FormLine{"/c0 set functionprofile profileid=2 force", false}, FormLine{"/c0 show kekinfo", false},
                      FormLine{"/c0 show debuginfo", false}, FormLine{"/c0 set kekrekey", false}));

// The word dpm is used on two paths: the controller path starts, stops, deletes, configures and
// reads it, and the drive path shows it with a type. The verb get has two endings here, status and
// config. Unlike the creation commands, the dpm, spinup and drivepowerstate rows use drives= to
// pick the drives that a controller command acts on, so the list syntax must work after these
// words too.
INSTANTIATE_TEST_SUITE_P(DriveRecoveryAndPower, AllForms,
                         ::testing::Values(FormLine{"/c0 show unusabledriveinfo", false},
                                           FormLine{"/c0/e252/s1 start recovery force", false},
                                           FormLine{"/c0/e252/s1 stop recovery", false},
                                           FormLine{"/c0/e252/s1 show reconfiginfo type=raid", false},
                                           FormLine{"/c0/e252/s1 start reconfig ns=1 option=2 metadatatype=1", false},
                                           FormLine{"/c0 start dpm delay=10 maxconcurrentpd=4 drives=252:1", false},
                                           FormLine{"/c0 stop dpm", false}, FormLine{"/c0 delete dpm", false},
                                           FormLine{"/c0 get dpm status", false}, FormLine{"/c0 get dpm config", false},
                                           FormLine{"/c0 set dpm duration=60 rafactor=2", false},
                                           FormLine{"/c0/e252/s1 show dpm type=lct", false},
                                           FormLine{"/c0 spinup drives=252:1", false},
                                           FormLine{"/c0 set drivepowerstate=off drives=252:1", false}));

}  // namespace
}  // namespace parsertest

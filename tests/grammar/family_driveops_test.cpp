// Drive operations, removal preparation and firmware download to drives and
// enclosures: what each form stores, in order, and the lines refused.
#include "grammar/TokenNumbers.h"
#include "grammar/parser_fixture.h"

namespace parsertest {
namespace {

// Checks the command that each drive operation, erase and download line produces, and the error
// text of lines that must fail. Rows flow from the tables through GetParam into expectAccepted or
// expectRefused, which come with the fixtures of parser_fixture.h. One accepted suite is
// instantiated three times, under the prefixes Operations, Erase and Download, so the same check
// serves all three tables. Expected option lists are complete, path entries included, and their
// order matters.
constexpr int C = TOKEN_OBJ_CONTROLLER, E = TOKEN_OBJ_ENCLOSURE, S = TOKEN_OBJ_SLOT;

// Prefixes a row's own options with the path entries of /c0/e252/s3. Enclosure rows write their
// entries out in full instead, because this helper also adds a slot.
Options drive(Options rest)
{
    Options out{{C, "0"}, {E, "252"}, {S, "3"}};
    out.insert(out.end(), rest.begin(), rest.end());
    return out;
}

// A class of its own gives these tables their own suite name, to which the TEST_P and the three
// instantiations below attach.
class DriveOpsAccepted : public AcceptedLines {};

TEST_P(DriveOpsAccepted, StoreTokenProcessorAndOptionsInOrder)
{
    expectAccepted(GetParam());
}

// The names ending in P are processor ids; the others are the command tokens they go with.
constexpr int START = TOKEN_START, STARTP = TOKEN_CPID_START_DRV_OPERATION, STOP = TOKEN_STOP,
              STOPP = TOKEN_CPID_STOP_DRV_OPERATION, DL = TOKEN_DOWNLOAD, DLP = TOKEN_CPID_PD_FW_DOWNLOAD;

// The token and the processor id are checked separately because they do not map one to one: "undo
// prepforrmvl" carries TOKEN_UNDO but goes to the same processor as the start forms. A
// replacedrive target is split into two entries after the operation key, so 252:9 becomes
// TOKEN_ENCDEVID "252" and TOKEN_PD "9". With the enclosure left out, as in :5, both entries are
// still present, so a reader of the options need not handle a missing TOKEN_ENCDEVID there.
INSTANTIATE_TEST_SUITE_P(
    Operations, DriveOpsAccepted,
    ::testing::Values(
        AcceptedLine{"/c0/e252/s3 start rebuild", START, STARTP, 1, drive({{TOKEN_REBUILD, ""}})},
        AcceptedLine{"/c0/e252/s3 start clear", START, STARTP, 1, drive({{TOKEN_CLEAR, ""}})},
        AcceptedLine{"/c0/e252/s3 start locate", START, STARTP, 1, drive({{TOKEN_LOCATE, ""}})},
        AcceptedLine{"/c0/e252/s3 start replacedrive target=252:9", START, STARTP, 1,
                     drive({{TOKEN_REPLACE_DRIVE, ""}, {TOKEN_ENCDEVID, "252"}, {TOKEN_PD, "9"}})},
        // no enclosure: stored as 65535
        AcceptedLine{"/c0/e252/s3 start replacedrive target=:5", START, STARTP, 1,
                     drive({{TOKEN_REPLACE_DRIVE, ""}, {TOKEN_ENCDEVID, "65535"}, {TOKEN_PD, "5"}})},
        AcceptedLine{"/c0/e252/s3 start smartselftest", START, STARTP, 1, drive({{TOKEN_SMART_SELF_TEST, ""}})},
        AcceptedLine{"/c0/e252/s3 start smartselftest short", START, STARTP, 1,
                     drive({{TOKEN_SHORT, ""}, {TOKEN_SMART_SELF_TEST, ""}})},
        AcceptedLine{"/c0/e252/s3 start prepforrmvl", START, STARTP, 1, drive({{TOKEN_PREP_FOR_REMOVAL, ""}})},
        // undo stores its own key, not prepforrmvl's
        AcceptedLine{"/c0/e252/s3 undo prepforrmvl", TOKEN_UNDO, STARTP, 1, drive({{TOKEN_UNDO, ""}})},
        AcceptedLine{"/c0/e252/s3 stop rebuild", STOP, STOPP, 1, drive({{TOKEN_REBUILD, ""}})},
        AcceptedLine{"/c0/e252/s3 stop clear", STOP, STOPP, 1, drive({{TOKEN_CLEAR, ""}})},
        AcceptedLine{"/c0/e252/s3 stop locate", STOP, STOPP, 1, drive({{TOKEN_LOCATE, ""}})},
        AcceptedLine{"/c0/e252/s3 stop replacedrive", STOP, STOPP, 1, drive({{TOKEN_REPLACE_DRIVE, ""}})},
        AcceptedLine{"/c0/e252/s3 stop erase", STOP, STOPP, 1, drive({{TOKEN_ERASE, ""}})},
        AcceptedLine{"/c0/e252/s3 stop smartselftest", STOP, STOPP, 1, drive({{TOKEN_SMART_SELF_TEST, ""}})},
        AcceptedLine{"/c0/e252/s3 suspend rebuild", TOKEN_SUSPEND, TOKEN_CPID_PAUSE_DRV_OPERATION, 1,
                     drive({{TOKEN_REBUILD, ""}})},
        AcceptedLine{"/c0/e252/s3 suspend current", TOKEN_SUSPEND, TOKEN_CPID_PAUSE_DRV_OPERATION, 1,
                     drive({{TOKEN_CURRENT, ""}})},
        AcceptedLine{"/c0/e252/s3 resume replacedrive", TOKEN_RESUME, TOKEN_CPID_RESUME_DRV_OPERATION, 1,
                     drive({{TOKEN_REPLACE_DRIVE, ""}})},
        AcceptedLine{"/c0/e252/s3 resume current", TOKEN_RESUME, TOKEN_CPID_RESUME_DRV_OPERATION, 1,
                     drive({{TOKEN_CURRENT, ""}})},
        AcceptedLine{"/c0/e252/s3 reset phyerrorcounters", TOKEN_RESET, TOKEN_CPID_CTRL_RESET_PHY_ERROR, 1,
                     drive({{TOKEN_PHY_ERROR_COUNTERS, ""}})}));

// The position of TOKEN_CLI_TYPE depends on the kind of erase, although type= is typed first in
// each row. For "type=reprovision psid=AB12cd force" the list is TOKEN_FORCE, TOKEN_CLI_TYPE,
// TOKEN_PSID, TOKEN_ERASE, so force moves from last to first. Code that reads these options should
// look entries up by key and not by position. The type text keeps its typed case, as Simple and
// SANITIZE show, so comparing it needs to ignore case.
INSTANTIATE_TEST_SUITE_P(
    Erase, DriveOpsAccepted,
    ::testing::Values(
        // plain types: the type first, then the other options, erase last
        AcceptedLine{"/c0/e252/s3 start erase type=Simple", START, STARTP, 1,
                     drive({{TOKEN_CLI_TYPE, "Simple"}, {TOKEN_ERASE, ""}})},
        AcceptedLine{"/c0/e252/s3 start erase type=crypto aue=1 patterna=5 patternb=6 force", START, STARTP, 1,
                     drive({{TOKEN_CLI_TYPE, "crypto"},
                            {TOKEN_AUE, "1"},
                            {TOKEN_ERASEPATTERN_A, "5"},
                            {TOKEN_ERASEPATTERN_B, "6"},
                            {TOKEN_FORCE, ""},
                            {TOKEN_ERASE, ""}})},
        AcceptedLine{"/c0/e252/s3 start erase type=thorough patternb=6", START, STARTP, 1,
                     drive({{TOKEN_CLI_TYPE, "thorough"}, {TOKEN_ERASEPATTERN_B, "6"}, {TOKEN_ERASE, ""}})},
        // sanitize: type and mode after the other options
        AcceptedLine{"/c0/e252/s3 start erase type=sanitize mode=3 aue=1 patterna=5 overwritecount=2 "
                     "invert=1 force",
                     START, STARTP, 1,
                     drive({{TOKEN_AUE, "1"},
                            {TOKEN_ERASEPATTERN_A, "5"},
                            {TOKEN_OVERWRITE_COUNT, "2"},
                            {TOKEN_INVERT, "1"},
                            {TOKEN_FORCE, ""},
                            {TOKEN_CLI_TYPE, "sanitize"},
                            {TOKEN_MODE, "3"},
                            {TOKEN_ERASE, ""}})},
        AcceptedLine{"/c0/e252/s3 start erase type=SANITIZE mode=1", START, STARTP, 1,
                     drive({{TOKEN_CLI_TYPE, "SANITIZE"}, {TOKEN_MODE, "1"}, {TOKEN_ERASE, ""}})},
        AcceptedLine{"/c0/e252/s3 start erase type=reprovision force", START, STARTP, 1,
                     drive({{TOKEN_FORCE, ""}, {TOKEN_CLI_TYPE, "reprovision"}, {TOKEN_ERASE, ""}})},
        AcceptedLine{
            "/c0/e252/s3 start erase type=reprovision psid=AB12cd force", START, STARTP, 1,
            drive({{TOKEN_FORCE, ""}, {TOKEN_CLI_TYPE, "reprovision"}, {TOKEN_PSID, "AB12cd"}, {TOKEN_ERASE, ""}})}));

// mode= is stored in two shapes. A number becomes the value of TOKEN_MODE, as in mode=5, while a
// letter leaves TOKEN_MODE empty and adds TOKEN_MODE_E or TOKEN_MODE_F after it. In the long drive
// row activatenow is typed after mode=e yet stored before it, whereas chunksize, parallel and
// noprepare keep their typed order. The mode=f rows carry no file entry. An enclosure list gives
// one TOKEN_OBJ_ENCLOSURE entry per number, so e1,2 adds two entries ahead of the download
// options.
INSTANTIATE_TEST_SUITE_P(
    Download, DriveOpsAccepted,
    ::testing::Values(
        AcceptedLine{"/c0/e252/s3 download file=fw.bin mode=5", DL, DLP, 1,
                     drive({{TOKEN_FILEPATH, "fw.bin"}, {TOKEN_MODE, "5"}})},
        AcceptedLine{"/c0/e252/s3 download file=fw.bin mode=e activatenow chunksize=5 parallel "
                     "noprepare",
                     DL, DLP, 1,
                     drive({{TOKEN_FILEPATH, "fw.bin"},
                            {TOKEN_ACTIVATENOW, ""},
                            {TOKEN_MODE, ""},
                            {TOKEN_MODE_E, ""},
                            {TOKEN_CHUNK_SIZE, "5"},
                            {TOKEN_PARALLEL, ""},
                            {TOKEN_NOPREPARE, ""}})},
        AcceptedLine{"/c0/e252/s3 download mode=f parallel noprepare", DL, DLP, 1,
                     drive({{TOKEN_MODE, ""}, {TOKEN_MODE_F, ""}, {TOKEN_PARALLEL, ""}, {TOKEN_NOPREPARE, ""}})},
        AcceptedLine{"/c0/e252 download file=/tmp/e.rom mode=e chunksize=4 bufferid=2",
                     DL,
                     DLP,
                     1,
                     {{C, "0"},
                      {E, "252"},
                      {TOKEN_FILEPATH, "/tmp/e.rom"},
                      {TOKEN_MODE, ""},
                      {TOKEN_MODE_E, ""},
                      {TOKEN_CHUNK_SIZE, "4"},
                      {TOKEN_BUFFERID, "2"}}},
        AcceptedLine{"/c0/e1,2 download mode=f bufferid=3",
                     DL,
                     DLP,
                     1,
                     {{C, "0"}, {E, "1"}, {E, "2"}, {TOKEN_MODE, ""}, {TOKEN_MODE_F, ""}, {TOKEN_BUFFERID, "3"}}},
        // the whole list is checked here as on the other enclosure paths: a later
        // 65535 passes
        AcceptedLine{"/c0/e1,65535 download file=e.rom mode=7",
                     DL,
                     DLP,
                     1,
                     {{C, "0"}, {E, "1"}, {E, "65535"}, {TOKEN_FILEPATH, "e.rom"}, {TOKEN_MODE, "7"}}}));

// Takes RefusedLine rows; kept apart from the accepted suite because the parameter type differs.
class DriveOpsRefused : public RefusedLines {};

TEST_P(DriveOpsRefused, EndWithTheirText)
{
    expectRefused(GetParam());
}

// A complete command followed by a word it does not take reports "expecting $end", as the bufferid
// and parallel rows show, while a missing required part names the token that should have come.
// Enclosure numbers have two limits: 65535 is refused as the first number, though the Download
// table accepts it after a comma. A later number must still fit 16 bits: 65788 is 65536 + 252, so
// cut to 16 bits it would read as 252. The eall row fails at the download word itself, not at the
// path.
INSTANTIATE_TEST_SUITE_P(
    Table, DriveOpsRefused,
    ::testing::Values(
        RefusedLine{"/c0/e252/s3 start erase", "syntax error, unexpected $end, expecting TOKEN_CLI_TYPE"},
        RefusedLine{"/c0/e252/s3 download file=fw.bin", "syntax error, unexpected $end, expecting TOKEN_MODE"},
        RefusedLine{"/c0/eall download file=fw.bin mode=5", "syntax error, unexpected TOKEN_DOWNLOAD", false, {}, true},
        // clear is no suspend operation
        RefusedLine{"/c0/e252/s3 suspend clear",
                    "syntax error, unexpected TOKEN_CLEAR, expecting TOKEN_REBUILD or "
                    "TOKEN_CURRENT or TOKEN_REPLACE_DRIVE"},
        // the drive forms take no bufferid, the enclosure forms no parallel
        RefusedLine{"/c0/e252/s3 download mode=f bufferid=1",
                    "syntax error, unexpected TOKEN_BUFFERID, expecting $end"},
        RefusedLine{"/c0/e252 download mode=f parallel", "syntax error, unexpected TOKEN_PARALLEL, expecting $end"},
        // the first enclosure number is still bounded
        RefusedLine{"/c0/e65535 download mode=f", "Invalid object range or count "},
        // and a later one past 16 bits, which would name another enclosure
        RefusedLine{"/c0/e252,65788 download mode=f", "Invalid object range or count "},
        // patterna before patternb only
        RefusedLine{"/c0/e252/s3 start erase type=normal patternb=1 patterna=2",
                    "syntax error, unexpected TOKEN_ERASEPATTERN_A, expecting $end"},
        RefusedLine{"/c0/e252/s3 start erase type=reprovision aue=1",
                    "syntax error, unexpected TOKEN_AUE, expecting $end"}));

}  // namespace
}  // namespace parsertest

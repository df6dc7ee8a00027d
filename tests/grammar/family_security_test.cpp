// Key management, SPDM, SID ownership, security version number and debug-token forms:
// the command each line yields, with its options in order, and the refused lines.
#include <string>

#include "grammar/TokenNumbers.h"
#include "grammar/parser_fixture.h"

namespace parsertest {
namespace {

// The KeyManagement, Spdm and SidSvnDebugToken tables all run through this suite. Their rows end
// with the edition flag, which is true for the Quor edition and so decides which options the same
// grammar lets through.
class SecurityLines : public AcceptedLines {};

TEST_P(SecurityLines, FillTheCommandInOrder)
{
    // Rows list only what follows the controller, which is 0 in each line of the three tables.
    expectAccepted(GetParam(), {{TOKEN_OBJ_CONTROLLER, "0"}});
}

// Lines that share the word security split into two command ids: show security keyid gives this
// one, while show security spdm gives kSpdm. The id, not the verb, tells key management from SPDM.
constexpr int kScrty = TOKEN_CPID_CTRL_SCRTY;
constexpr int kSpdm = TOKEN_CPID_SPDM_SECURITY;

// TOKEN_REKEY is typed first but appended last, after the keys it applies to; without it the same
// keys mean a plain set, so its presence is what marks a rekey. The other options keep their typed
// order: rekey useekms oldsecuritykey=old gives TOKEN_USEEKMS, TOKEN_OLDSECURITYKEY, TOKEN_REKEY.
// The old key may be left out, as in rekey securitykey=new keyid=i. TOKEN_SECURITYKEY holds the
// typed key under set but is empty under delete, where it only names the thing to remove. Key text
// keeps its case and signs, as in Abc#123.
INSTANTIATE_TEST_SUITE_P(
    KeyManagement, SecurityLines,
    ::testing::Values(
        AcceptedLine{
            "/c0 set security securitykey=Abc#123", TOKEN_SET, kScrty, 1, {{TOKEN_SECURITYKEY, "Abc#123"}}, false},
        AcceptedLine{"/c0 set security securitykey=k1 keyid=id7",
                     TOKEN_SET,
                     kScrty,
                     1,
                     {{TOKEN_SECURITYKEY, "k1"}, {TOKEN_KEYID, "id7"}},
                     false},
        AcceptedLine{"/c0 set security securitykey=k1 passphrase=pp keyid=id7",
                     TOKEN_SET,
                     kScrty,
                     1,
                     {{TOKEN_SECURITYKEY, "k1"}, {TOKEN_PASSPHRASE, "pp"}, {TOKEN_KEYID, "id7"}},
                     false},
        // the Quor edition takes a key without a pass phrase
        AcceptedLine{"/c0 set security securitykey=k1", TOKEN_SET, kScrty, 1, {{TOKEN_SECURITYKEY, "k1"}}, true},
        AcceptedLine{"/c0 set security rekey oldsecuritykey=old",
                     TOKEN_SET,
                     kScrty,
                     1,
                     {{TOKEN_OLDSECURITYKEY, "old"}, {TOKEN_REKEY, ""}},
                     false},
        AcceptedLine{"/c0 set security rekey oldsecuritykey=old securitykey=new passphrase=pp "
                     "keyid=i",
                     TOKEN_SET,
                     kScrty,
                     1,
                     {{TOKEN_OLDSECURITYKEY, "old"},
                      {TOKEN_SECURITYKEY, "new"},
                      {TOKEN_PASSPHRASE, "pp"},
                      {TOKEN_KEYID, "i"},
                      {TOKEN_REKEY, ""}},
                     false},
        AcceptedLine{"/c0 set security rekey securitykey=new keyid=i",
                     TOKEN_SET,
                     kScrty,
                     1,
                     {{TOKEN_SECURITYKEY, "new"}, {TOKEN_KEYID, "i"}, {TOKEN_REKEY, ""}},
                     false},
        AcceptedLine{"/c0 set security passphrase=boot", TOKEN_SET, kScrty, 1, {{TOKEN_PASSPHRASE, "boot"}}, false},
        AcceptedLine{"/c0 set security useekms", TOKEN_SET, kScrty, 1, {{TOKEN_USEEKMS, ""}}, false},
        AcceptedLine{
            "/c0 set security rekey useekms", TOKEN_SET, kScrty, 1, {{TOKEN_USEEKMS, ""}, {TOKEN_REKEY, ""}}, false},
        AcceptedLine{"/c0 set security rekey useekms oldsecuritykey=old",
                     TOKEN_SET,
                     kScrty,
                     1,
                     {{TOKEN_USEEKMS, ""}, {TOKEN_OLDSECURITYKEY, "old"}, {TOKEN_REKEY, ""}},
                     false},
        AcceptedLine{"/c0 set security file=/tmp/k.txt", TOKEN_SET, kScrty, 1, {{TOKEN_FILEPATH, "/tmp/k.txt"}}, false},
        AcceptedLine{"/c0 set security rekey file=k.txt",
                     TOKEN_SET,
                     kScrty,
                     1,
                     {{TOKEN_FILEPATH, "k.txt"}, {TOKEN_REKEY, ""}},
                     false},
        AcceptedLine{"/c0 set security rekey useekms file=k.txt",
                     TOKEN_SET,
                     kScrty,
                     1,
                     {{TOKEN_USEEKMS, ""}, {TOKEN_FILEPATH, "k.txt"}, {TOKEN_REKEY, ""}},
                     false},
        AcceptedLine{"/c0 delete security securitykey", TOKEN_DELETE, kScrty, 1, {{TOKEN_SECURITYKEY, ""}}, false},
        AcceptedLine{"/c0 delete security escrowkey", TOKEN_DELETE, kScrty, 1, {{TOKEN_ESCROWKEY, ""}}, false},
        AcceptedLine{
            "/c0 show security keyid", TOKEN_SHOW, kScrty, 1, {{TOKEN_SECURITY, ""}, {TOKEN_KEYID, ""}}, false}));

// Slot group comes before slot, both when typed and in the list. The early reduction that moves
// the file key also moves force: slotgroup=0 slot=2 invalidate force gives TOKEN_FORCE,
// TOKEN_SLOTGROUP, TOKEN_SLOT, TOKEN_INVALIDATE. The subject file does not move and stays after
// the slots, so an export carries two file names under different keys. Show works with or without
// a slot, and without one it adds no options. Slot numbers are passed on as text, as with 9 and 7
// in the get row.
INSTANTIATE_TEST_SUITE_P(
    Spdm, SecurityLines,
    ::testing::Values(
        AcceptedLine{"/c0 show security spdm", TOKEN_SHOW, kSpdm, 1, {}, false},
        AcceptedLine{"/c0 show security spdm slotgroup=1 slot=3",
                     TOKEN_SHOW,
                     kSpdm,
                     1,
                     {{TOKEN_SLOTGROUP, "1"}, {TOKEN_SLOT, "3"}},
                     false},
        // the file key, reduced first, precedes the slot keys typed before it
        AcceptedLine{
            "/c0 export security spdm slotgroup=0 slot=1 subject=subj.txt file=csr.pem",
            TOKEN_EXPORT,
            kSpdm,
            1,
            {{TOKEN_FILEPATH, "csr.pem"}, {TOKEN_SLOTGROUP, "0"}, {TOKEN_SLOT, "1"}, {TOKEN_SUBJECT, "subj.txt"}},
            false},
        AcceptedLine{"/c0 import security spdm slotgroup=0 slot=1 file=chain.der",
                     TOKEN_IMPORT,
                     kSpdm,
                     1,
                     {{TOKEN_FILEPATH, "chain.der"}, {TOKEN_SLOTGROUP, "0"}, {TOKEN_SLOT, "1"}},
                     false},
        AcceptedLine{"/c0 set security spdm slotgroup=0 slot=2 invalidate force",
                     TOKEN_SET,
                     kSpdm,
                     1,
                     {{TOKEN_FORCE, ""}, {TOKEN_SLOTGROUP, "0"}, {TOKEN_SLOT, "2"}, {TOKEN_INVALIDATE, ""}},
                     false},
        AcceptedLine{"/c0 set security spdm slotgroup=0 slot=2 invalidate",
                     TOKEN_SET,
                     kSpdm,
                     1,
                     {{TOKEN_SLOTGROUP, "0"}, {TOKEN_SLOT, "2"}, {TOKEN_INVALIDATE, ""}},
                     false},
        AcceptedLine{"/c0 get security spdm slotgroup=9 slot=7 file=out.der",
                     TOKEN_GET,
                     kSpdm,
                     1,
                     {{TOKEN_FILEPATH, "out.der"}, {TOKEN_SLOTGROUP, "9"}, {TOKEN_SLOT, "7"}},
                     false}));

// For sidownership the chosen word is a key of its own, appended before TOKEN_SIDOWNERSHIP; FW
// matches in capitals and its spelling is not kept. The svninfo and svn lines share one command id
// and differ in verb and key. Disabling the debug tokens is typed as a set, yet its command token
// is TOKEN_DISABLEALL, so code that looks for TOKEN_SET sees only the file form.
INSTANTIATE_TEST_SUITE_P(
    SidSvnDebugToken, SecurityLines,
    ::testing::Values(
        AcceptedLine{
            "/c0 show sidownership", TOKEN_SHOW, TOKEN_CPID_CTRL_SIDCREDMGMT, 1, {{TOKEN_SIDOWNERSHIP, ""}}, false},
        AcceptedLine{"/c0 set sidownership=msid",
                     TOKEN_SET,
                     TOKEN_CPID_CTRL_SIDCREDMGMT,
                     1,
                     {{TOKEN_MSID, ""}, {TOKEN_SIDOWNERSHIP, ""}},
                     false},
        AcceptedLine{"/c0 set sidownership=FW",
                     TOKEN_SET,
                     TOKEN_CPID_CTRL_SIDCREDMGMT,
                     1,
                     {{TOKEN_FW, ""}, {TOKEN_SIDOWNERSHIP, ""}},
                     false},
        AcceptedLine{"/c0 show svninfo", TOKEN_SHOW, TOKEN_CPID_CTRL_SVNINFOMGMT, 1, {{TOKEN_SVNINFO, ""}}, false},
        AcceptedLine{"/c0 commit svn", TOKEN_COMMIT, TOKEN_CPID_CTRL_SVNINFOMGMT, 1, {{TOKEN_SVN, ""}}, false},
        // each debug-token form repeats its command token as a key
        AcceptedLine{"/c0 show debugtoken", TOKEN_SHOW, TOKEN_CPID_DEBUG_TOKEN, 1, {{TOKEN_SHOW, ""}}, false},
        AcceptedLine{"/c0 set debugtoken file=tok.bin",
                     TOKEN_SET,
                     TOKEN_CPID_DEBUG_TOKEN,
                     1,
                     {{TOKEN_FILEPATH, "tok.bin"}, {TOKEN_SET, ""}},
                     false},
        AcceptedLine{"/c0 set debugtoken disableall",
                     TOKEN_DISABLEALL,
                     TOKEN_CPID_DEBUG_TOKEN,
                     1,
                     {{TOKEN_DISABLEALL, ""}},
                     false},
        AcceptedLine{"/c0 get debugtoken", TOKEN_GET, TOKEN_CPID_DEBUG_TOKEN, 1, {{TOKEN_GET, ""}}, false}));

class SecurityRefusals : public RefusedLines {};

TEST_P(SecurityRefusals, EndTheParseWithTheText)
{
    // Unlike the schedule refusals, no option list is passed and no row names one, so these rows
    // state only a line, its message and the edition.
    expectRefused(GetParam());
}

// Shared by the rows with the edition flag set. The text ends in a space, and trimming it would
// change what those rows expect.
const char* const kOption = "Invalid command option ";

// The first three lines are accepted in the KeyManagement table with the flag false, so it is the
// edition that refuses them, with an option message and not a syntax error. The remaining rows
// fail in the grammar itself. Rekey alone names four possible next tokens; adding a fifth start to
// that form would change the message, since Bison's verbose errors leave the list out beyond four.
// Export demands subject= before file=, whereas import takes file= straight after the slot.
INSTANTIATE_TEST_SUITE_P(
    Table, SecurityRefusals,
    ::testing::Values(
        // the Quor edition refuses the pass phrase and external key management
        RefusedLine{"/c0 set security passphrase=boot", kOption, true},
        RefusedLine{"/c0 set security useekms", kOption, true},
        RefusedLine{"/c0 set security rekey useekms file=k.txt", kOption, true},
        RefusedLine{"/c0 set security securitykey=k1 passphrase=pp", kOption, true},
        RefusedLine{"/c0 set security rekey oldsecuritykey=o passphrase=pp", kOption, true},
        // key id before the key, key with a key file, rekey alone
        RefusedLine{"/c0 set security keyid=i securitykey=k", "syntax error, unexpected TOKEN_KEYID", false},
        RefusedLine{"/c0 set security securitykey=k file=f", "syntax error, unexpected TOKEN_FILEPATH, expecting $end",
                    false},
        RefusedLine{"/c0 set security rekey",
                    "syntax error, unexpected $end, expecting TOKEN_USEEKMS or "
                    "TOKEN_OLDSECURITYKEY or TOKEN_SECURITYKEY or TOKEN_FILEPATH",
                    false},
        RefusedLine{"/c0 set security rekey useekms securitykey=k",
                    "syntax error, unexpected TOKEN_SECURITYKEY, expecting $end", false},
        RefusedLine{"/c0 export security spdm slotgroup=0 slot=1 file=f",
                    "syntax error, unexpected TOKEN_FILEPATH, expecting TOKEN_SUBJECT", false},
        RefusedLine{"/c0 show security spdm slot=1 slotgroup=0", "syntax error, unexpected TOKEN_SLOT, expecting $end",
                    false},
        RefusedLine{"/c0 set sidownership=none",
                    "syntax error, unexpected TOKEN_NONE, expecting TOKEN_FW or TOKEN_MSID", false},
        RefusedLine{"/c0 set debugtoken",
                    "syntax error, unexpected $end, expecting TOKEN_FILEPATH or "
                    "TOKEN_DISABLEALL",
                    false}));

}  // namespace
}  // namespace parsertest

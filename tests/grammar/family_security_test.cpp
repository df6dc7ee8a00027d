// Key management, SPDM, SID ownership, security version number and debug-token forms:
// the command each line yields, with its options in order, and the refused lines.
#include <string>

#include "TokenNumbers.h"
#include "parser_fixture.h"

namespace parsertest {
namespace {

struct SecurityLine {
  const char* line;
  int tokenId;
  int processorId;
  Options options;  // after the controller key
  bool quor;
};

class SecurityLines : public ParserTest, public ::testing::WithParamInterface<SecurityLine> {};

TEST_P(SecurityLines, FillTheCommandInOrder) {
  const SecurityLine& c = GetParam();
  isOEMQuor = c.quor;
  Outcome out = parseProgram(c.line);
  ASSERT_TRUE(out.accepted) << c.line << ": " << out.error;
  Options expected{{TOKEN_OBJ_CONTROLLER, "0"}};
  expected.insert(expected.end(), c.options.begin(), c.options.end());
  EXPECT_EQ(out.tokenId, c.tokenId) << c.line;
  EXPECT_EQ(out.processorId, c.processorId) << c.line;
  EXPECT_EQ(out.objType, 1) << c.line;
  EXPECT_EQ(out.options, expected) << c.line;
}

constexpr int kScrty = TOKEN_CPID_CTRL_SCRTY;
constexpr int kSpdm = TOKEN_CPID_SPDM_SECURITY;

INSTANTIATE_TEST_SUITE_P(
    KeyManagement, SecurityLines,
    ::testing::Values(
        SecurityLine{"/c0 set security securitykey=Abc#123", TOKEN_SET, kScrty,
                     {{TOKEN_SECURITYKEY, "Abc#123"}}, false},
        SecurityLine{"/c0 set security securitykey=k1 keyid=id7", TOKEN_SET, kScrty,
                     {{TOKEN_SECURITYKEY, "k1"}, {TOKEN_KEYID, "id7"}}, false},
        SecurityLine{"/c0 set security securitykey=k1 passphrase=pp keyid=id7", TOKEN_SET, kScrty,
                     {{TOKEN_SECURITYKEY, "k1"}, {TOKEN_PASSPHRASE, "pp"}, {TOKEN_KEYID, "id7"}},
                     false},
        // the Quor edition takes a key without a pass phrase
        SecurityLine{"/c0 set security securitykey=k1", TOKEN_SET, kScrty,
                     {{TOKEN_SECURITYKEY, "k1"}}, true},
        SecurityLine{"/c0 set security rekey oldsecuritykey=old", TOKEN_SET, kScrty,
                     {{TOKEN_OLDSECURITYKEY, "old"}, {TOKEN_REKEY, ""}}, false},
        SecurityLine{"/c0 set security rekey oldsecuritykey=old securitykey=new passphrase=pp "
                     "keyid=i",
                     TOKEN_SET, kScrty,
                     {{TOKEN_OLDSECURITYKEY, "old"},
                      {TOKEN_SECURITYKEY, "new"},
                      {TOKEN_PASSPHRASE, "pp"},
                      {TOKEN_KEYID, "i"},
                      {TOKEN_REKEY, ""}},
                     false},
        SecurityLine{"/c0 set security rekey securitykey=new keyid=i", TOKEN_SET, kScrty,
                     {{TOKEN_SECURITYKEY, "new"}, {TOKEN_KEYID, "i"}, {TOKEN_REKEY, ""}}, false},
        SecurityLine{"/c0 set security passphrase=boot", TOKEN_SET, kScrty,
                     {{TOKEN_PASSPHRASE, "boot"}}, false},
        SecurityLine{"/c0 set security useekms", TOKEN_SET, kScrty, {{TOKEN_USEEKMS, ""}}, false},
        SecurityLine{"/c0 set security rekey useekms", TOKEN_SET, kScrty,
                     {{TOKEN_USEEKMS, ""}, {TOKEN_REKEY, ""}}, false},
        SecurityLine{"/c0 set security rekey useekms oldsecuritykey=old", TOKEN_SET, kScrty,
                     {{TOKEN_USEEKMS, ""}, {TOKEN_OLDSECURITYKEY, "old"}, {TOKEN_REKEY, ""}},
                     false},
        SecurityLine{"/c0 set security file=/tmp/k.txt", TOKEN_SET, kScrty,
                     {{TOKEN_FILEPATH, "/tmp/k.txt"}}, false},
        SecurityLine{"/c0 set security rekey file=k.txt", TOKEN_SET, kScrty,
                     {{TOKEN_FILEPATH, "k.txt"}, {TOKEN_REKEY, ""}}, false},
        SecurityLine{"/c0 set security rekey useekms file=k.txt", TOKEN_SET, kScrty,
                     {{TOKEN_USEEKMS, ""}, {TOKEN_FILEPATH, "k.txt"}, {TOKEN_REKEY, ""}}, false},
        SecurityLine{"/c0 delete security securitykey", TOKEN_DELETE, kScrty,
                     {{TOKEN_SECURITYKEY, ""}}, false},
        SecurityLine{"/c0 delete security escrowkey", TOKEN_DELETE, kScrty,
                     {{TOKEN_ESCROWKEY, ""}}, false},
        SecurityLine{"/c0 show security keyid", TOKEN_SHOW, kScrty,
                     {{TOKEN_SECURITY, ""}, {TOKEN_KEYID, ""}}, false}));

INSTANTIATE_TEST_SUITE_P(
    Spdm, SecurityLines,
    ::testing::Values(
        SecurityLine{"/c0 show security spdm", TOKEN_SHOW, kSpdm, {}, false},
        SecurityLine{"/c0 show security spdm slotgroup=1 slot=3", TOKEN_SHOW, kSpdm,
                     {{TOKEN_SLOTGROUP, "1"}, {TOKEN_SLOT, "3"}}, false},
        // the file key, reduced first, precedes the slot keys typed before it
        SecurityLine{"/c0 export security spdm slotgroup=0 slot=1 subject=subj.txt file=csr.pem",
                     TOKEN_EXPORT, kSpdm,
                     {{TOKEN_FILEPATH, "csr.pem"},
                      {TOKEN_SLOTGROUP, "0"},
                      {TOKEN_SLOT, "1"},
                      {TOKEN_SUBJECT, "subj.txt"}},
                     false},
        SecurityLine{"/c0 import security spdm slotgroup=0 slot=1 file=chain.der", TOKEN_IMPORT,
                     kSpdm,
                     {{TOKEN_FILEPATH, "chain.der"}, {TOKEN_SLOTGROUP, "0"}, {TOKEN_SLOT, "1"}},
                     false},
        SecurityLine{"/c0 set security spdm slotgroup=0 slot=2 invalidate force", TOKEN_SET, kSpdm,
                     {{TOKEN_FORCE, ""},
                      {TOKEN_SLOTGROUP, "0"},
                      {TOKEN_SLOT, "2"},
                      {TOKEN_INVALIDATE, ""}},
                     false},
        SecurityLine{"/c0 set security spdm slotgroup=0 slot=2 invalidate", TOKEN_SET, kSpdm,
                     {{TOKEN_SLOTGROUP, "0"}, {TOKEN_SLOT, "2"}, {TOKEN_INVALIDATE, ""}}, false},
        SecurityLine{"/c0 get security spdm slotgroup=9 slot=7 file=out.der", TOKEN_GET, kSpdm,
                     {{TOKEN_FILEPATH, "out.der"}, {TOKEN_SLOTGROUP, "9"}, {TOKEN_SLOT, "7"}},
                     false}));

INSTANTIATE_TEST_SUITE_P(
    SidSvnDebugToken, SecurityLines,
    ::testing::Values(
        SecurityLine{"/c0 show sidownership", TOKEN_SHOW, TOKEN_CPID_CTRL_SIDCREDMGMT,
                     {{TOKEN_SIDOWNERSHIP, ""}}, false},
        SecurityLine{"/c0 set sidownership=msid", TOKEN_SET, TOKEN_CPID_CTRL_SIDCREDMGMT,
                     {{TOKEN_MSID, ""}, {TOKEN_SIDOWNERSHIP, ""}}, false},
        SecurityLine{"/c0 set sidownership=FW", TOKEN_SET, TOKEN_CPID_CTRL_SIDCREDMGMT,
                     {{TOKEN_FW, ""}, {TOKEN_SIDOWNERSHIP, ""}}, false},
        SecurityLine{"/c0 show svninfo", TOKEN_SHOW, TOKEN_CPID_CTRL_SVNINFOMGMT,
                     {{TOKEN_SVNINFO, ""}}, false},
        SecurityLine{"/c0 commit svn", TOKEN_COMMIT, TOKEN_CPID_CTRL_SVNINFOMGMT,
                     {{TOKEN_SVN, ""}}, false},
        // each debug-token form repeats its command token as a key
        SecurityLine{"/c0 show debugtoken", TOKEN_SHOW, TOKEN_CPID_DEBUG_TOKEN, {{TOKEN_SHOW, ""}},
                     false},
        SecurityLine{"/c0 set debugtoken file=tok.bin", TOKEN_SET, TOKEN_CPID_DEBUG_TOKEN,
                     {{TOKEN_FILEPATH, "tok.bin"}, {TOKEN_SET, ""}}, false},
        SecurityLine{"/c0 set debugtoken disableall", TOKEN_DISABLEALL, TOKEN_CPID_DEBUG_TOKEN,
                     {{TOKEN_DISABLEALL, ""}}, false},
        SecurityLine{"/c0 get debugtoken", TOKEN_GET, TOKEN_CPID_DEBUG_TOKEN, {{TOKEN_GET, ""}},
                     false}));

struct SecurityRefusal {
  const char* line;
  const char* error;
  bool quor;
};

class SecurityRefusals : public ParserTest,
                         public ::testing::WithParamInterface<SecurityRefusal> {};

TEST_P(SecurityRefusals, EndTheParseWithTheText) {
  const SecurityRefusal& c = GetParam();
  isOEMQuor = c.quor;
  Outcome out = parseProgram(c.line);
  EXPECT_FALSE(out.accepted) << c.line;
  EXPECT_EQ(out.error, c.error) << c.line;
}

const char* const kOption = "Invalid command option ";

INSTANTIATE_TEST_SUITE_P(
    Table, SecurityRefusals,
    ::testing::Values(
        // the Quor edition refuses the pass phrase and external key management
        SecurityRefusal{"/c0 set security passphrase=boot", kOption, true},
        SecurityRefusal{"/c0 set security useekms", kOption, true},
        SecurityRefusal{"/c0 set security rekey useekms file=k.txt", kOption, true},
        SecurityRefusal{"/c0 set security securitykey=k1 passphrase=pp", kOption, true},
        SecurityRefusal{"/c0 set security rekey oldsecuritykey=o passphrase=pp", kOption, true},
        // key id before the key, key with a key file, rekey alone
        SecurityRefusal{"/c0 set security keyid=i securitykey=k",
                        "syntax error, unexpected TOKEN_KEYID", false},
        SecurityRefusal{"/c0 set security securitykey=k file=f",
                        "syntax error, unexpected TOKEN_FILEPATH, expecting $end", false},
        SecurityRefusal{"/c0 set security rekey",
                        "syntax error, unexpected $end, expecting TOKEN_USEEKMS or "
                        "TOKEN_OLDSECURITYKEY or TOKEN_SECURITYKEY or TOKEN_FILEPATH",
                        false},
        SecurityRefusal{"/c0 set security rekey useekms securitykey=k",
                        "syntax error, unexpected TOKEN_SECURITYKEY, expecting $end", false},
        SecurityRefusal{"/c0 export security spdm slotgroup=0 slot=1 file=f",
                        "syntax error, unexpected TOKEN_FILEPATH, expecting TOKEN_SUBJECT", false},
        SecurityRefusal{"/c0 show security spdm slot=1 slotgroup=0",
                        "syntax error, unexpected TOKEN_SLOT, expecting $end", false},
        SecurityRefusal{"/c0 set sidownership=none",
                        "syntax error, unexpected TOKEN_NONE, expecting TOKEN_FW or TOKEN_MSID",
                        false},
        SecurityRefusal{"/c0 set debugtoken",
                        "syntax error, unexpected $end, expecting TOKEN_FILEPATH or "
                        "TOKEN_DISABLEALL",
                        false}));

}  // namespace
}  // namespace parsertest

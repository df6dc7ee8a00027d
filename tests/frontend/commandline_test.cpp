#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "frontend/CommandLine.h"
#include "output/CLIHelper.h"

namespace {

void resetHelpState()
{
    _gnpcliHelp = false;
    helpCtrlID = 255;
    _strSASaddr[0] = '\0';
    token_C_All = false;
    isSASObjController = false;
}

std::string join(std::vector<std::string> args, bool* help)
{
    std::vector<char*> argv;
    args.insert(args.begin(), "zylcli2");
    for (auto& a : args) {
        argv.push_back(a.data());
    }
    return cmdline::joinArguments(static_cast<int>(argv.size()), argv.data(), help);
}

struct NormaliseCase {
    std::vector<std::string> args;
    bool help;
    std::string expected;
};

void PrintTo(const NormaliseCase& c, std::ostream* os)
{
    for (const std::string& a : c.args) {
        *os << a << ' ';
    }
}

class NormaliseTest : public ::testing::TestWithParam<NormaliseCase> {
 protected:
    void SetUp() override { resetHelpState(); }
};

TEST_P(NormaliseTest, JoinsAndNormalises)
{
    const NormaliseCase& c = GetParam();
    bool help = false;
    std::string joined = join(c.args, &help);
    EXPECT_EQ(help, c.help);
    EXPECT_EQ(cmdline::normalise(joined, help), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, NormaliseTest,
    ::testing::Values(NormaliseCase{{"/c0", "show"}, false, " / c0 show "},
                      NormaliseCase{{"/c0/e252/s3", "show"}, false, " / c0 / e252 / s3 show "},
                      // Slashes after the first "=" are part of a value.
                      NormaliseCase{{"/c0", "download", "file=/tmp/fw.rom"}, false, " / c0 download file=/tmp/fw.rom "},
                      NormaliseCase{{"\\c0", "show"}, false, " \\ c0 show "},
                      // A line holding " -f " is passed on untouched.
                      NormaliseCase{{"/c0", "-f", "x/y"}, false, "/c0 -f x/y "},
                      NormaliseCase{{"/c0", "show", "-?"}, false, " / c0 show ?? "},
                      // "help" as the first argument does not switch help mode on.
                      NormaliseCase{{"help"}, false, "help "},
                      NormaliseCase{{"/c0/e252/s3", "show", "help"}, true, "/ cx / ex / sx show help "},
                      NormaliseCase{{"/c0", "show", "H"}, true, "/ cx show H "},
                      NormaliseCase{{"/c0", "show", "?"}, true, "/ cx show ? "},
                      NormaliseCase{{"/c0,1", "show", "help"}, true, "/ cx ,xshow help "},
                      NormaliseCase{{"/call", "show", "help"}, true, "/ cx show help "},
                      NormaliseCase{{"/c0/vall", "show", "help"}, true, "/ cx / vx show help "},
                      NormaliseCase{{"/c0/pf1", "show", "help"}, true, "/ cx / pfx show help "},
                      NormaliseCase{{"/c0/dall", "show", "help"}, true, "/ cx / dx show help "},
                      // "legacy" anywhere after the first argument keeps help mode off.
                      NormaliseCase{{"/c0", "show", "help", "legacy"}, false, " / c0 show help legacy "},
                      // J stays a reserve word in help mode.
                      NormaliseCase{{"/c0", "show", "help", "j"}, true, "/ cx show help j "}));

TEST(HelpModeTest, RecordsControllerAndAddress)
{
    resetHelpState();
    cmdline::normalise("/c12/e252 show help ", true);
    EXPECT_EQ(helpCtrlID, 12);
    EXPECT_FALSE(token_C_All);

    resetHelpState();
    EXPECT_EQ(cmdline::normalise("/call show help ", true), "/ cx show help ");
    EXPECT_TRUE(token_C_All);
    EXPECT_FALSE(isSASObjController);

    resetHelpState();
    EXPECT_EQ(cmdline::normalise("/sasall show help ", true), "/ cx show help ");
    EXPECT_TRUE(token_C_All);
    EXPECT_TRUE(isSASObjController);

    resetHelpState();
    EXPECT_EQ(cmdline::normalise("/sas0x52e5a1b001234567 show help ", true), "/ sasx show help ");
    EXPECT_STREQ(_strSASaddr, "52e5a1b001234567");
    EXPECT_TRUE(isSASObjController);
}

TEST(HelpModeTest, LongSasTextIsCutToItsBuffer)
{
    resetHelpState();
    std::string word = "/sas0x" + std::string(200, 'a') + " show help ";
    cmdline::normalise(word, true);
    EXPECT_EQ(std::strlen(_strSASaddr), sizeof _strSASaddr - 1);
}

struct MaskCase {
    std::vector<std::string> args;
    std::vector<std::string> masked;
};

void PrintTo(const MaskCase& c, std::ostream* os)
{
    for (const std::string& a : c.args)
        *os << "[" << a << "]";
}

class MaskArgumentsTest : public ::testing::TestWithParam<MaskCase> {};

TEST_P(MaskArgumentsTest, HidesSecretValues)
{
    EXPECT_EQ(cmdline::maskArguments(GetParam().args), GetParam().masked);
}

const char kNbsp[] = "\xc2\xa0";

INSTANTIATE_TEST_SUITE_P(
    Arguments, MaskArgumentsTest,
    ::testing::Values(
        MaskCase{{"/c0", "set", "security", "securitykey=Abc123!x", "passphrase=pp", "keyid=id1"},
                 {"/c0", "set", "security", "securitykey=********", "passphrase=********", "keyid=********"}},
        // The value in the arguments after the keyword, the separator alone or with it.
        MaskCase{{"rekey", "oldsecuritykey", "=", "old", "securitykey", "new"},
                 {"rekey", "oldsecuritykey", "=", "********", "securitykey", "********"}},
        MaskCase{{"securitykey=", "v1", "passphrase", "=v2", "keyid", ":", "", "v3"},
                 {"securitykey=", "********", "passphrase", "=********", "keyid", ":", "", "********"}},
        // One argument holding blanks: masked from the keyword to its end.
        MaskCase{{"import", "unlockkey=a b c"}, {"import", "unlockkey=********"}},
        MaskCase{{"/c0 set security securitykey=s1 passphrase=s2"}, {"/c0 set security securitykey=********"}},
        // Separators of every kind, quotes, upper case, and no separator at all.
        MaskCase{
            {"SecurityKey:Zz", "PSID \t=\t x", std::string("key") + kNbsp + "=" + kNbsp + "v"},
            {"SecurityKey:********", "PSID \t=\t ********", std::string("key") + kNbsp + "=" + kNbsp + "********"}},
        MaskCase{{"passphrase=\"p q\"", "passphrase=\"\"pp\"\"", "securitykeyABC", "-keyid=9"},
                 {"passphrase=\"********", "passphrase=\"\"********", "securitykey********", "-keyid=********"}},
        MaskCase{{std::string("unlockkey") + kNbsp, "\"u\""}, {std::string("unlockkey") + kNbsp, "\"********"}},
        // Words that only end in a secret word stay; a keyword needs no separator.
        MaskCase{{"sensekey=5", "rekey", "oldsecuritykeyx"}, {"sensekey=5", "rekey", "oldsecuritykey********"}},
        // Glued to letters before it, a keyword followed by a separator still counts.
        MaskCase{{"oldpsid=Ps1", "xpassphrase:Pp2", "ESCROWKEY=3"},
                 {"oldpsid=********", "xpassphrase:********", "ESCROWKEY=3"}},
        // Glued to letters before it and followed by a byte that is neither a letter, a
        // digit nor a separator: where its value begins is not known, so the whole
        // argument is masked, and the other words the language does not know with it;
        // a word of ours that ends in a secret word stays.
        MaskCase{{"/c0/e252/s8", "start", "erase", "type=reprovision", "oldpsid&=\"Sx35q#Zeta5992\""},
                 {"/c0/e252/s8", "start", "erase", "type=reprovision", "********"}},
        MaskCase{{"erase", "oldpsid\x01 = \"Sx35q#Zeta5992\""}, {"erase", "********"}},
        MaskCase{{"oldpsid&=\"Sx35q", "Zeta5992\"", "J"}, {"********", "********\"", "J"}},
        MaskCase{{"OLDPSID-X", "Tail7"}, {"********", "********"}},
        MaskCase{{"sensekey&5", "Tail8"}, {"sensekey&5", "Tail8"}},
        // A quoted value that the shell split at its blanks: masked up to its closing quote.
        MaskCase{{"securitykey=\"a", "b5ecretQ9\"", "J"}, {"securitykey=\"********", "********\"", "J"}},
        MaskCase{{"passphrase=\"x", "y", "z\" keyid=k", "J"},
                 {"passphrase=\"********", "********", "********\" keyid=********", "J"}},
        MaskCase{{"psid", "=\"", "a b\" J"}, {"psid", "=\"", "********"}},
        // A quote never closed hides every argument after it.
        MaskCase{{"unlockkey=\"u", "v", "w"}, {"unlockkey=\"********", "********", "********"}},
        // A secret keyword inside a quote left open starts a value of its own: its value is
        // masked, not carried out of the mask by the quote that opens it.
        MaskCase{{"securitykey=\"Old#Secret1", "passphrase=\"Pass#Secret6\""},
                 {"securitykey=\"********", "passphrase=\"********"}},
        MaskCase{{"rekey", "oldsecuritykey=\"a", "b", "securitykey=\"a", "New#Secret2"},
                 {"rekey", "oldsecuritykey=\"********", "********", "securitykey=\"********", "********"}},
        MaskCase{{"securitykey=\"a", "b passphrase=\"c\""},
                 {"securitykey=\"********", "******** passphrase=\"********"}},
        // A quote after a backslash or inside a word does not close the value: the words
        // after it up to a quote that ends a word are masked too.
        MaskCase{{"securitykey=\"Ab\\\"c", "Kq7#Zeta91x\"", "J"}, {"securitykey=\"********", "********\"", "J"}},
        MaskCase{{"passphrase=\"Ab\"c", "d\\\"", "Pp#Tail\"", "J"},
                 {"passphrase=\"********", "********", "********\"", "J"}},
        // A quote closed and another opened in one argument leaves the value open.
        MaskCase{{"securitykey=\"a\" passphrase=\"b", "Pp#Tail\""}, {"securitykey=\"********", "********\""}},
        // In a line that holds a secret, a word the command language does not know is
        // masked whole: the rest of a value with a quote inside it, a keyword glued to a
        // word before it with its separator in the next argument.
        MaskCase{{"/c0", "set", "security", "securitykey=ab\"cd", "Sx52q#Zeta527\"x"},
                 {"/c0", "set", "security", "securitykey=********", "********"}},
        MaskCase{{"/c0", "set", "security", "oldpsid", "=", "Ps1d#Secr3t"},
                 {"/c0", "set", "security", "********", "=", "********"}},
        MaskCase{{"/c0/v2,9", "set", "securitykey=s", "Tail9#", "file=k.txt", "force", "J"},
                 {"/c0/v2,9", "set", "securitykey=********", "********", "file=k.txt", "force", "J"}},
        // A keyword without a value, and no keyword at all.
        MaskCase{{"/c0", "delete", "security", "securitykey"}, {"/c0", "delete", "security", "securitykey"}},
        MaskCase{{"/c0", "download", "file=/tmp/fw.rom"}, {"/c0", "download", "file=/tmp/fw.rom"}}));

TEST(LoggedCommandLineTest, MaskedJoinedAndSpaced)
{
    char prog[] = "zylcli2", a1[] = "/c0", a2[] = "set", a3[] = "security", a4[] = "securitykey=Abc 1", a5[] = "-?";
    char* argv[] = {prog, a1, a2, a3, a4, a5, nullptr};
    EXPECT_EQ(cmdline::loggedCommandLine(6, argv), " / c0 set security securitykey=******** ?? ");
}

}  // namespace

TEST(ExitStatusTest, NoFailureExitsZero)
{
    // Only the low byte of an exit status reaches the shell: a failure whose low byte
    // is 0 must not read as success.
    struct Case {
        int status;
        bool npcli;
        int exit;
    } cases[] = {
        {0, false, 0},      {255, false, 255},        {1, false, 1},
        {-1, false, 1},     {-1, true, -1},           {0x100, false, 255},
        {0x100, true, 255}, {0x10000000, false, 255}, {0x10000001, false, 0x10000001},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cmdline::exitStatus(c.status, c.npcli), c.exit) << std::hex << c.status << " " << c.npcli;
        EXPECT_EQ(cmdline::exitStatus(c.status, c.npcli) & 0xFF, c.exit & 0xFF);
    }
}

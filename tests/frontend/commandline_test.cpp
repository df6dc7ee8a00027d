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
    EXPECT_EQ(cmdline::normalise("/sas0x500605b001234567 show help ", true), "/ sasx show help ");
    EXPECT_STREQ(_strSASaddr, "500605b001234567");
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
    const char* line;
    const char* masked;
};

void PrintTo(const MaskCase& c, std::ostream* os)
{
    *os << c.line;
}

class MaskSecretsTest : public ::testing::TestWithParam<MaskCase> {};

TEST_P(MaskSecretsTest, HidesSecretValues)
{
    EXPECT_EQ(cmdline::maskSecrets(GetParam().line), GetParam().masked);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, MaskSecretsTest,
    ::testing::Values(MaskCase{" / c0 set security securitykey=Abc123!x passphrase=pp keyid=id1 ",
                               " / c0 set security securitykey=******** passphrase=******** keyid=******** "},
                      MaskCase{" / c0 set security rekey oldsecuritykey = old securitykey=new ",
                               " / c0 set security rekey oldsecuritykey = ******** securitykey=******** "},
                      MaskCase{" / c0 / fall import unlockkey=\"a b c\" ", " / c0 / fall import unlockkey=******** "},
                      MaskCase{" / c0 / e1 / s2 start erase crypto psid=XYZ ",
                               " / c0 / e1 / s2 start erase crypto psid=******** "},
                      MaskCase{" / c0 set security SecurityKey:Zz ", " / c0 set security SecurityKey:******** "},
                      // Words that merely contain a secret word, and the delete form without a value.
                      MaskCase{" / c0 show keyboard=1 ", " / c0 show keyboard=1 "},
                      MaskCase{" / c0 delete security securitykey ", " / c0 delete security securitykey "},
                      MaskCase{" / c0 download file=/tmp/fw.rom ", " / c0 download file=/tmp/fw.rom "}));

}  // namespace

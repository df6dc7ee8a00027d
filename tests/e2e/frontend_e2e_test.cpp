/*
 * Runs the program on malformed command lines and on lines that carry secrets, then searches the
 * raw output or the files left behind for text that must or must not be there. The envelope tests
 * pass "nolog" and look only at the captured output. The trace tests leave "nolog" out and write
 * the ini file before the run, because the log is what they read. Each test works in a scratch
 * folder of its own.
 */
#include <gtest/gtest.h>

#include "e2e/RunProgram.h"

namespace {

bool startsWith(const std::string& s, const std::string& prefix)
{
    return s.compare(0, prefix.size(), prefix) == 0;
}
bool endsWith(const std::string& s, const std::string& suffix)
{
    // The size test must come first: with a suffix longer than the string the subtraction would
    // wrap, and compare would throw out_of_range.
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

TEST(EnvelopeTest, RejectedLineIsOneStatusInsideTheEnvelopeAndExitsOne)
{
    ScratchFolder dir;
    RunResult r = runProgram(dir, {"/c0/e252/", "frobnicate", "nolog"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(startsWith(r.out, envelopeOpening())) << r.out;
    EXPECT_TRUE(endsWith(r.out, "</string></list></output>")) << r.out;  // no final newline
    EXPECT_NE(r.out.find("Status = Failure\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Description = syntax error"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("Controller ="), std::string::npos) << r.out;
}

TEST(EnvelopeTest, ParseFailureReportsAsTextEvenWithJ)
{
    ScratchFolder dir;
    RunResult r = runProgram(dir, {"/c0", "frobnicate", "J", "nolog"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("Status = Failure"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("\"Controllers\""), std::string::npos) << r.out;
}

TEST(EnvelopeTest, StrayControlBytesOfTheLineNeverEnterTheDocumentRaw)
{
    ScratchFolder dir;
    RunResult r = runProgram(dir, {"/c0", "show\x01\x7f|\xe9", "nolog"});
    for (char c : r.out) {
        // Where char is signed, byte 0xE9 would be reported as -23; the cast gives 233. The range
        // below admits 0x7F, so of the stray bytes sent only 0x01 and 0xE9 must not appear raw.
        unsigned char u = static_cast<unsigned char>(c);
        EXPECT_TRUE(u == '\n' || (u >= 0x20 && u <= 0x7F)) << "byte " << int(u) << " in\n" << r.out;
    }
    EXPECT_TRUE(startsWith(r.out, envelopeOpening())) << r.out;
}

TEST(TraceLogTest, SecretsNeverReachTheLog)
{
    ScratchFolder dir;
    dir.write("zylcli2conf.ini", "DEBUGLEVEL=4\n");
    runProgram(dir, {"/c0", "set", "security", "securitykey=TopSecret123", "passphrase=Pass9876", "keyid=KeyIdent55"});
    runProgram(dir, {"/c0/fall", "import", "unlockkey=Unlock4321"});
    std::string files = dir.readAll();
    // Proves that a log was written; without it the searches below would pass on an empty folder.
    ASSERT_NE(files.find("CtMain::main processing for command="), std::string::npos) << files;
    for (const char* secret : {"TopSecret123", "Pass9876", "KeyIdent55", "Unlock4321"}) {
        EXPECT_EQ(files.find(secret), std::string::npos) << secret << " found in\n" << files;
    }
}

// Spellings whose secret the grammar may read although no value follows a keyword: a
// quote inside the key, the keyword glued to a word and its separator standing alone.
TEST(TraceLogTest, SecretsSpelledAcrossWordsNeverReachTheLog)
{
    // "logged" is the masked command line expected in the log. "secret" is only a fragment of the
    // value, so a partly masked value is caught too.
    const struct {
        std::vector<std::string> args;
        const char* logged;
        const char* secret;
    } cases[] = {
        {{"/c0", "set", "security", "securitykey=ab\"cd", "Sx52q#Zeta527\"x"},
         " / c0 set security securitykey=******** ******** ",
         "Zeta527"},
        {{"/c0", "set", "security", "oldpsid", "=", "Ps1d#Secr3t"},
         " / c0 set security ******** = ******** ",
         "Secr3t"},
        // Glued to a word before it and followed by a byte that is no separator: the word
        // is masked whole.
        {{"/c0/e252/s8", "start", "erase", "type=reprovision", "oldpsid&=\"Sx35q#Zeta5992\""},
         " / c0 / e252 / s8 start erase type=reprovision ******** ",
         "Zeta5992"},
        {{"/c0/e252/s8", "start", "erase", "type=reprovision", "oldpsid\x01 = \"Sx36q#Zeta5993\""},
         " / c0 / e252 / s8 start erase type=reprovision ******** ",
         "Zeta5993"},
    };
    for (const auto& c : cases) {
        // A new folder for each case keeps one case's log from satisfying or failing another's
        // checks.
        ScratchFolder dir;
        dir.write("zylcli2conf.ini", "DEBUGLEVEL=4\n");
        runProgram(dir, c.args);
        const std::string files = dir.readAll();
        EXPECT_NE(files.find(std::string("CtMain::main processing for command=") + c.logged), std::string::npos)
            << files.substr(0, 2000);
        EXPECT_EQ(files.find(c.secret), std::string::npos) << c.secret << " found in\n" << files;
    }
}

}  // namespace

// The value rules of the lock-key command, the strength test, the rendering of
// debug-token claims and the trims of an SPDM subject name, as tables of plain cases.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "commands/controller/DebugTokenCp.h"
#include "commands/controller/ScrtyCp.h"
#include "commands/controller/SpdmSecurityCp.h"

namespace {

TEST(PasswordStrengthTest, EachOfFourClassesIsNeeded)
{
    const struct {
        std::string text;
        bool strong;
    } cases[] = {
        {"Aa1!aaaa", true},
        {"Aa1 aaaa", false},  // a space counts in no class
        {"Aa1!aaa", false},   // seven characters
        {"aa1!aaaa", false},
        {"AA1!AAAA", false},
        {"Aaa!aaaa", false},
        {"Aa1aaaaa", false},
        {"Aa1\x80"
         "aaaa",
         true},  // bytes 128 to 254 are special
        {"Aa1\xfe"
         "aaaa",
         true},
        {"Aa1\xff"
         "aaaa",
         false},  // 255 counts in no class
        {"Aa1\x7f"
         "aaaa",
         false},
        {"Aa1\taaaa", false},
        {"Key#Alpha9" + std::string(500, 'x'), true},  // no upper length
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ScrtyCp::validatePasswordStrength(c.text), c.strong) << c.text;
    }
}

class ScrtyRulesTest : public ::testing::Test {
 protected:
    void SetUp() override
    {
        ScrtyCp::wipeRequestValues();
        cp.maxKeyIdLength = 16;
        cp.maxLockKeyLength = 12;
        cp.maxSecretKeyLength = 12;
    }
    void TearDown() override { ScrtyCp::wipeRequestValues(); }
    ScrtyCp cp;
};

struct RuleCase {
    const char* name;
    std::string value;
    bool useEkms;
    bool nonPrintable;
    std::string text;  // empty: accepted
};

void expectRule(ScrtyCp& cp, int (ScrtyCp::*rule)(std::string&, bool), std::string& target,
                const std::vector<RuleCase>& cases)
{
    for (const RuleCase& c : cases) {
        target = c.value;
        ScrtyCp::useEkms = c.useEkms;
        std::string text = "left over";
        EXPECT_EQ((cp.*rule)(text, c.nonPrintable), c.text.empty() ? 0 : -1) << c.name;
        EXPECT_EQ(text, c.text) << c.name;
    }
}

TEST_F(ScrtyRulesTest, KeyIdLengthAndVisibleCharacters)
{
    const std::string chars = "Invalid characters present in the key id.";
    expectRule(
        cp, &ScrtyCp::validateKeyId, ScrtyCp::strKeyid,
        {
            {"Fits", "KID-1", false, false, ""},
            {"Longest", std::string(16, 'k'), false, false, ""},
            {"TooLong", std::string(17, 'k'), false, false, "Maximum keyid length is 16."},
            {"Space", "KID 1", false, false, chars},
            {"TooLongWithSpace", std::string(16, 'k') + " ", false, false, "Maximum keyid length is 16." + chars},
            {"TooLongWithSpaceUseEkms", std::string(16, 'k') + " ", true, false, "Maximum keyid length is 16."},
            {"SpaceNonPrintableAllowed", "KID 1", false, true, ""},
            {"HighByte", "KID\xc3\xa9", false, false, chars},
        });
}

TEST_F(ScrtyRulesTest, SecurityKeyLengthCharactersAndStrength)
{
    const std::string chars = "Invalid characters present in the security key.";
    const std::string weak = "Security key strength is weak.";
    expectRule(cp, &ScrtyCp::validateSecurityKey, ScrtyCp::securityKey,
               {
                   {"Strong", "Key#Alpha9", false, false, ""},
                   {"SpacePassesTheCharacterRule", "Key#Al pha9", false, false, ""},
                   {"CarriageReturn", "Key#Alpha9\r", false, false, chars},
                   {"CarriageReturnNonPrintableAllowed", "Key#Alpha9\r", false, true, ""},
                   {"CarriageReturnUseEkms", "Key#Alpha9\r", true, false, ""},
                   {"TooLongAndWeak", std::string(13, 'a'), false, false, "Maximum security key length is 12." + weak},
                   {"AllThree", std::string(12, 'a') + "\t", false, false,
                    "Maximum security key length is 12." + chars + weak},
                   {"Weak", "alpha", false, false, weak},
               });
}

TEST_F(ScrtyRulesTest, PassphraseNeedsBootTimeSupportFirst)
{
    const std::string weak = "Passphrase strength is weak.";
    expectRule(cp, &ScrtyCp::validatePassphrase, ScrtyCp::passPhraseTemp,
               {
                   {"Strong", "Pass#Word1", false, false, ""},
                   {"TooLong", "Pass#Word1" + std::string(3, 'x'), false, false, "Maximum passphrase length is 12."},
                   {"TabAndWeak", "pass\tword", false, false, "Invalid characters present in the passphrase." + weak},
                   {"Weak", "password", false, false, weak},
               });
    cp.maxSecretKeyLength = 0;
    expectRule(cp, &ScrtyCp::validatePassphrase, ScrtyCp::passPhraseTemp,
               {
                   {"NoBootTimePassphrase", "weak\t" + std::string(20, 'x'), false, false,
                    "Controller does not support boot time passphrase."},
               });
}

TEST_F(ScrtyRulesTest, OldKeyIsMeasuredAndCheckedButNotTested)
{
    const std::string chars = "Invalid characters present in the old security key.";
    expectRule(
        cp, &ScrtyCp::validateOldSecurityKey, ScrtyCp::oldSecurityKey,
        {
            {"WeakIsAccepted", "old", false, false, ""},
            {"TooLong", std::string(13, 'o'), false, false, "Maximum old security key length is 12"},
            {"TooLongStopsThere", std::string(12, 'o') + "\t", false, false, "Maximum old security key length is 12"},
            {"TabEvenWithUseEkms", "old\tkey", true, false, chars},
            {"TabNonPrintableAllowed", "old\tkey", false, true, ""},
        });
}

std::string repeated(const std::string& text, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i) {
        out += text;
    }
    return out;
}

TEST(ClaimValueTest, EachTypeRendersItsValue)
{
    DebugTokenCp cp;
    const struct {
        const char* name;
        S32 id;
        U8 type;
        std::vector<U8> data;
        U8 size;
        std::string value;
    } cases[] = {
        {"OneByte", 1, 0, {0xFF, 0x01}, 1, "255"},
        {"TwoBytes", 1, 0, {0x34, 0x12, 0xFF}, 2, "4660"},
        {"ThreeBytesReadAsFour", 1, 0, {0x01, 0x00, 0x00, 0x01}, 3, "16777217"},
        {"SizeZeroReadsEight", 1, 0, {0, 0, 0, 0, 0, 0, 0, 0x80}, 0, "9223372036854775808"},
        {"FiveBytesReadAsEight", -67002, 0, {1, 0, 0, 0, 0, 0, 0, 1}, 5, "72057594037927937"},
        {"TimeWithoutManagerStaysEmpty", 4, 0, {1}, 1, ""},
        {"ByteString", 2, 2, {0xDE, 0xAD, 0x0F}, 3, "DEAD0F"},
        {"ByteStringEmpty", 2, 2, {0xDE}, 0, ""},
        {"ByteStringOf200ShowsSixtyFour", 2, 2, std::vector<U8>(64, 0xAB), 200, repeated("AB", 64)},
        {"Text", 1, 3, {'q', 't', 'l', 0, 'x'}, 2, "qtl"},
        {"TextWithoutZeroShowsSixtyFour", 1, 3, std::vector<U8>(64, 'z'), 3, std::string(64, 'z')},
        {"False", 9, 7, {20}, 1, "false"},
        {"True", 9, 7, {0xF5}, 1, "true"},  // the low five bits
        {"Null", 9, 7, {22}, 1, "null"},
        {"OtherSimple", 9, 7, {5}, 1, "5"},
        {"OtherType", 9, 1, {5}, 1, "<type 1>"},
    };
    for (const auto& c : cases) {
        U8 data[64] = {};
        memcpy(data, c.data.data(), c.data.size());
        char out[DebugTokenCp::kValueBytes];
        strcpy(out, "left over");
        cp.getClaimKeyValue(c.id, out, c.type, data, c.size);
        EXPECT_EQ(std::string(out), c.value) << c.name;
    }
    char out[DebugTokenCp::kValueBytes] = "left over";
    cp.getClaimKeyValue(1, out, 3, nullptr, 4);
    EXPECT_EQ(std::string(out), "");
    U8 data[64] = {};
    cp.getClaimKeyValue(1, nullptr, 3, data, 4);  // nothing to render into
}

TEST(SubjectTrimTest, TheNameIsTheFirstLineWithoutItsWhiteSpace)
{
    const struct {
        std::string text;
        std::string name;
    } cases[] = {
        {"  CN=ctrl01  \r\nsecond line", "CN=ctrl01"},
        {"\nCN=a\n", "CN=a"},  // a line end as the first character is kept, then trimmed
        {"\n\nCN=late\n", ""},
        {"", ""},
        {"\r", ""},
        {"a\rb\nc", "a"},
        {"\t\v\f CN=x \t", "CN=x"},
        {"CN=x", "CN=x"},
    };
    for (const auto& c : cases) {
        std::vector<char> buffer(c.text.begin(), c.text.end());
        buffer.push_back('\0');
        EXPECT_EQ(std::string(SpdmSecurityCp::trim(buffer.data())), c.name) << c.text;
    }
}

}  // namespace

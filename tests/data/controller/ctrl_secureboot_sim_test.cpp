// The secure boot state through the library to the simulated host: IO unit page 8 of
// the default site's RAID controller with and without details, the key instances of
// IO unit page 17, digest sizes and forms, and pages that end early.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/CtrlSimSupport.h"
#include "data/ShowTestSupport.h"

namespace ctrltest {
namespace {

using showtest::has;
using showtest::keysOf;
using showtest::numberAt;
using showtest::textAt;

// One RAID controller whose secure boot is described by `secureBoot`, with SVN
// management as `svn` says.
std::string hostWith(const std::string& secureBoot, bool svn = true)
{
    return simHostOf(0, std::string(R"("controller": {"staticInfo": {"adapterOperations.supportSVN": )") +
                            (svn ? "1" : "0") + R"(}, "features": {"secureBoot": )" + secureBoot + "}}");
}

// The page as the model gives it, cut to `words` words of data after its header.
std::string pageOf(const std::vector<int>& data)
{
    std::string bytes;
    for (int b : data)
        bytes += (bytes.empty() ? "" : ", ") + std::to_string(b);
    return simHostOf(0, R"("controller": {"pages": [{"type": 0, "number": 8, "data": [)" + bytes + "]}]}");
}

class SecureBootSimTest : public CtrlSimTest {
 protected:
    json::Object details(const std::string& host, bool detailed, bool fails = false)
    {
        start(host);
        TestController c(0);
        json::Object o;
        EXPECT_EQ(managerOf(c)->getSecureBootDetails(o, detailed) != 0, fails);
        return o;
    }
};

TEST_F(SecureBootSimTest, DefaultSiteWithAndWithoutDetails)
{
    json::Object summary = details(simDefaultHostText(), false);
    EXPECT_EQ(keysOf(summary),
              (std::vector<std::string>{
                  "Secure Boot State", "Secure Boot Mode", "Total Number Of Key Slots", "Number Of Key Slots Used",
                  "Remaining Key Slots", "Current Key Encryption Algorithm", "Key Hash Size", "Key Hash Version",
                  "Key Hash Algorithm", "Security Version Number", "SVN Commit Time Remaining (DD:HH:MM)"}));
    EXPECT_EQ(textAt(summary, "Secure Boot State"), "Enabled, SVN Update Pending");
    EXPECT_EQ(textAt(summary, "Key Hash Algorithm"), "SHA2-384");
    EXPECT_EQ(textAt(summary, "Security Version Number"), "01.02.03.04");
    EXPECT_EQ(textAt(summary, "SVN Commit Time Remaining (DD:HH:MM)"), "01:01:00");

    json::Object full = details(simDefaultHostText(), true);
    // The 32 bytes of the P-256 key, each as two digits and a blank.
    const std::string key = textAt(full, "Current Key");
    EXPECT_EQ(key.size(), 96u);
    EXPECT_EQ(key.substr(0, 9), "04 17 2a ");
    const json::Array& slots = full["Security Key Information"];
    ASSERT_EQ(slots.Size(), 4u);
    EXPECT_EQ(textAt(slots[0], "Slot Status"), "Valid");
    EXPECT_EQ(textAt(slots[3], "Slot Status"), "Available");
    EXPECT_EQ(textAt(slots[1], "Key Digest").size(), 96u);  // 48 bytes
    EXPECT_EQ(numberAt(slots[2], "Index"), 2);
}

TEST_F(SecureBootSimTest, KeyInPageSeventeen)
{
    const std::string instances =
        R"([{"algorithm": 7, "key": [222, 173, 190, 239]}, {"algorithm": 13, "key": [1, 2]}])";
    json::Object o = details(
        hostWith(R"({"flags": 8, "slots": [3, 0], "digestAlgorithm": "0x45", "instances": )" + instances + "}"), true);
    EXPECT_FALSE(has(o, "Current Key Encryption Algorithm"));
    EXPECT_FALSE(has(o, "Current Key"));
    EXPECT_EQ(textAt(o, "Key Hash Algorithm"), "SHA2-Unknown");
    EXPECT_FALSE(has(o, "Security Key Information"));  // an unknown size shows no digests
    const json::Object& first = o["Encryption Key Details 0"];
    EXPECT_EQ(textAt(first, "Encryption Algorithm"), "ECDSA_P256");
    EXPECT_EQ(textAt(first, "Encryption Key"), "de ad be ef ");
    const json::Object& second = o["Encryption Key Details 1"];
    EXPECT_EQ(textAt(second, "Encryption Algorithm"), "ML_DSA_44");
    EXPECT_EQ(textAt(second, "Encryption Key"), "01 02 ");
    EXPECT_FALSE(has(o, "Encryption Key Details 2"));
    // Without details no instance is read.
    json::Object summary = details(
        hostWith(R"({"flags": 8, "slots": [3, 0], "digestAlgorithm": "0x45", "instances": )" + instances + "}"), false);
    EXPECT_FALSE(has(summary, "Encryption Key Details 0"));
}

TEST_F(SecureBootSimTest, DigestSizesFormsAndQrBits)
{
    const struct {
        const char* name;
        std::string secureBoot;
        bool svn;
        const char* algorithm;
        size_t digestChars;  // 0: no slot table
        bool slotStatus;
        std::vector<std::string> qr;
    } cases[] = {
        {"SHA2-256 raw", R"({"flags": 0, "slots": [1], "digestAlgorithm": "0x41"})", true, "SHA2-256", 64, false, {}},
        {"SHA3-384 metadata",
         R"({"flags": 1, "slots": [5], "digestAlgorithm": "0x63"})",
         true,
         "SHA3-384",
         96,
         true,
         {}},
        {"unused", R"({"flags": 1, "slots": [3], "digestAlgorithm": 0})", true, "None-Unused", 0, false, {}},
        {"both QR bits",
         R"({"flags": "0xB0", "slots": [3], "digestAlgorithm": "0x42"})",
         false,
         "SHA2-512",
         128,
         false,
         {"Security QR Capable", "Security QR Secured"}},
        {"firmware QR",
         R"({"flags": "0xC1", "slots": [3], "digestAlgorithm": "0x42"})",
         true,
         "SHA2-512",
         128,
         true,
         {"Security FW QR Capable", "Security FW QR Secured"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        json::Object o = details(hostWith(c.secureBoot, c.svn), true);
        EXPECT_EQ(textAt(o, "Key Hash Algorithm"), c.algorithm);
        EXPECT_EQ(has(o, "SVN Commit Time Remaining (DD:HH:MM)"), c.svn);
        for (const std::string& k : c.qr) {
            EXPECT_TRUE(has(o, k)) << k;
        }
        EXPECT_EQ(has(o, "Security QR Capable"), !c.qr.empty() && c.qr[0] == "Security QR Capable");
        EXPECT_EQ(has(o, "Security Key Information"), c.digestChars != 0);
        if (c.digestChars == 0)
            continue;
        const json::Array& slots = o["Security Key Information"];
        ASSERT_EQ(slots.Size(), 1u);
        EXPECT_EQ(textAt(slots[0], "Key Digest").size(), c.digestChars);
        EXPECT_EQ(has(slots[0], "Slot Status"), c.slotStatus);
    }
}

TEST_F(SecureBootSimTest, PagesEndingEarlyAreReadAsFarAsTheyGo)
{
    // Only the mode and state arrived: the rest counts as 0.
    json::Object shortPage = details(pageOf({9, 3, 0, 0}), true);
    EXPECT_EQ(textAt(shortPage, "Secure Boot Mode"), "Configurable Secure Recertified");
    EXPECT_EQ(textAt(shortPage, "Secure Boot State"), "Enabled, Key Update Pending");
    EXPECT_EQ(numberAt(shortPage, "Total Number Of Key Slots"), 0);
    // Four slots announced, none of their digests arrived: no slot is shown.
    std::vector<int> head(528, 0);
    head[0] = 1;     // configurable secure
    head[2] = 1;     // metadata digests
    head[4] = 4;     // slots
    head[7] = 0x41;  // SHA2-256
    json::Object noDigests = details(pageOf(head), true);
    EXPECT_EQ(numberAt(noDigests, "Total Number Of Key Slots"), 4);
    EXPECT_FALSE(has(noDigests, "Security Key Information"));
    // One whole digest entry arrived: that slot alone.
    head.resize(528 + 80, 0);
    head[528] = 3;
    json::Object oneDigest = details(pageOf(head), true);
    const json::Array& slots = oneDigest["Security Key Information"];
    ASSERT_EQ(slots.Size(), 1u);
    EXPECT_EQ(textAt(slots[0], "Slot Status"), "Valid");
}

TEST_F(SecureBootSimTest, APageReadThatFailsAddsNothing)
{
    const std::string host =
        simHostOf(0, R"("faults": {"pages": [{"type": 0, "number": 8, "iocStatus": 34}]}, "controller": {})");
    json::Object o = details(host, true, true);
    EXPECT_TRUE(o.Empty());
}

}  // namespace
}  // namespace ctrltest

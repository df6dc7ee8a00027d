// The controller's security reports against a fake firmware: the secure boot and debug
// texts made from codes, external key management by its capability bits and host
// information, the KEK slots, the debug ports by their populated twins, the security
// version number, the SID credentials, the SPDM algorithm names and the platform
// security forms with their slot check.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "data/CtrlTestSupport.h"
#include "data/ShowTestSupport.h"
#include "data/controller/CtrlSecurityTexts.h"
#include "support/FileSizeLimit.h"
#include "wire/Ak8Requests.h"
#include "wire/qk8/ControllerRequests.h"
#include "wire/qk8/PlatformSecurity.h"

namespace ctrltest {
namespace {

using showtest::has;
using showtest::keysOf;
using showtest::numberAt;
using showtest::textAt;

// With this place cleared, the key management report stays empty even though capability, host
// status and binding are all set.
constexpr Place kDriveSecurity = flagAt(125, 0);
// Written both to the static information and to its populated twin, because "Capability" reads
// "Supported" only when both are set.
constexpr Place kEkm = {126, 0, 2};
// Decides "Configured" in the cases below: 3 gives "Yes", while 2 and 0 give "No".
constexpr Place kBinding = bytesAt(18, 1);

TEST(SecurityTextsTest, SecureBootStateModeAndSlotStatus)
{
    // The three tables share one element type. State codes are bit sets joined with ", ", so 7 = 1
    // + 2 + 4 gives three phrases, and 8 has no named bit and gives "Unknown". Mode bits are
    // joined with nothing between them, which is why 3 reads "Hard SecureConfigurable Secure". A
    // slot code counts as in use by bit 0: 1 and 5 lack bit 1 and are updating, 3 is valid, 7 adds
    // bit 2 and is invalid; 2 and 0x80 lack bit 0 and give "-".
    const struct {
        U8 code;
        const char* text;
    } states[] = {{0, "Disabled"},
                  {1, "Enabled"},
                  {2, "Key Update Pending"},
                  {3, "Enabled, Key Update Pending"},
                  {5, "Enabled, SVN Update Pending"},
                  {7, "Enabled, Key Update Pending, SVN Update Pending"},
                  {8, "Unknown"}},
      modes[] = {{0, "Unknown"},           {1, "Configurable Secure"},
                 {2, "Hard Secure"},       {3, "Hard SecureConfigurable Secure"},
                 {6, "Hard Secure Debug"}, {9, "Configurable Secure Recertified"}},
      slots[] = {{0, "Available"}, {1, "Update In Progress"}, {2, "-"},
                 {3, "Valid"},     {5, "Update In Progress"}, {7, "Invalid"},
                 {0x80, "-"}};
    for (const auto& c : states) {
        // The cast makes a failure print the code as a number, since a byte type would stream as a
        // character.
        EXPECT_EQ(ctrlsecurity::secureBootStateText(c.code), c.text) << int(c.code);
    }
    for (const auto& c : modes) {
        EXPECT_EQ(ctrlsecurity::secureBootModeText(c.code), c.text) << int(c.code);
    }
    for (const auto& c : slots) {
        // STREQ compares the characters; EQ on two C strings would compare their addresses.
        EXPECT_STREQ(ctrlsecurity::keySlotStatusText(c.code), c.text) << int(c.code);
    }
}

TEST(SecurityTextsTest, DebugMethodsInBitOrder)
{
    // 0x0A is bits 1 and 3, and the lower bit's phrase comes first.
    EXPECT_EQ(ctrlsecurity::debugMethodText(0x0A), "Configurable secure, Node-locked debug authorization");
    // A mask without bits still yields a word rather than an empty text; the debug report further
    // down relies on the same result.
    EXPECT_EQ(ctrlsecurity::debugMethodText(0), "Unknown");
    EXPECT_EQ(ctrlsecurity::debugMethodText(0x41), "Disabled");  // bit 6 names nothing
    EXPECT_EQ(ctrlsecurity::debugMethodText(0x30), "SPDM encrypted session, Token based debug");
}

TEST(SecurityTextsTest, AlgorithmNamesAppendToTheText)
{
    using Name = void (*)(U32, char*);
    // These two functions take a byte, so a lambda narrows the mask to fit the table's common
    // signature. The lambdas capture nothing, which is what lets them convert to a plain function
    // pointer.
    const Name pqc = [](U32 m, char* o) { CtrlDataManager::getPQCAlgorithmName(static_cast<U8>(m), o); };
    const Name measurement = [](U32 m, char* o) {
        CtrlDataManager::getMeasurementAlgorithmName(static_cast<U8>(m), o);
    };
    // Each mask is read bit by bit. For the asymmetric names 0x11 is bits 0 and 4, in 0x300 bit 8
    // has a name and bit 9 gives "Unknown", and 0x400 lies beyond the bits looked at and counts as
    // none, giving "-". PQC names are joined without a separator, so 3 gives "MLDSA_44MLDSA_65".
    // An empty measurement mask adds nothing at all, where the other three add "-".
    const struct {
        Name name;
        U32 mask;
        const char* before;
        const char* after;
    } cases[] = {
        {CtrlDataManager::getAsymmetricAlgorithmName, 0x11, "", "TPM_ALG_RSASSA_2048, TPM_ALG_ECDSA_ECC_NIST_P256"},
        {CtrlDataManager::getAsymmetricAlgorithmName, 0, "", "-"},
        {CtrlDataManager::getAsymmetricAlgorithmName, 0x400, "", "-"},
        {CtrlDataManager::getAsymmetricAlgorithmName, 0x300, "", "TPM_ALG_ECDSA_ECC_NIST_P521, Unknown"},
        {CtrlDataManager::getHashAlgorithmName, 0x41, "", "TPM_ALG_SHA_256, Unknown"},
        {CtrlDataManager::getHashAlgorithmName, 0x100, "", "-"},
        {pqc, 3, "", "MLDSA_44MLDSA_65"},
        {pqc, 0, "", "-"},
        {measurement, 0, "", ""},
        {measurement, 0x06, "", "TPM_ALG_SHA_256, TPM_ALG_SHA_384"},
        // Names follow the text already there, joined the operation's way.
        {CtrlDataManager::getHashAlgorithmName, 0x02, "X", "X, TPM_ALG_SHA_384"},
        {pqc, 4, "X", "XMLDSA_87"},
    };
    for (const auto& c : cases) {
        char text[CtrlDataManager::kAlgorithmNameBytes] = "";
        // The functions append, so the buffer has to hold a terminated string before the call;
        // `before` is that string, empty or not.
        strcpy(text, c.before);
        c.name(c.mask, text);
        EXPECT_STREQ(text, c.after) << std::hex << c.mask;
    }
    // A full buffer takes no more than its room.
    char full[CtrlDataManager::kAlgorithmNameBytes];
    // Fills the buffer up to its last byte, which the next line makes the terminator, so there is
    // no free character left.
    memset(full, 'a', sizeof full - 1);
    full[sizeof full - 1] = '\0';
    // 0x3FF sets ten bits and so asks for ten names at once, the longest list this function can be
    // given.
    CtrlDataManager::getAsymmetricAlgorithmName(0x3FF, full);
    // An unchanged length shows both that nothing was added and that the terminator still sits in
    // the last byte.
    EXPECT_EQ(strlen(full), sizeof full - 1);
}

// Serves firmware answers as raw bytes. A test puts the encoded records under an opcode and then
// calls the manager; the hook looks them up at the time of the request, so a test can swap the
// records between two calls.
class SecurityTest : public CtrlTest {
 protected:
    // Records the firmware answers by opcode, each into its buffers from 2 on.
    std::map<U32, std::vector<std::vector<U8>>> records;
    // The mailbox of each pass-through command that reaches this class's hook, oldest first. It is
    // noted before the record lookup, so commands without a record are in it too.
    std::vector<DCMD_MBOX> mailboxes;

    void SetUp() override
    {
        CtrlTest::SetUp();
        fw.custom = [this](_AK8_LIB_CMD_PARAM_T* b, U32 key) {
            // Buffer 0 is taken for a pass-through frame under this command alone. It is copied
            // into a local frame instead of being cast, so the alignment of the byte buffer does
            // not matter.
            if (b->cmd == AK8_DCMD_PASSTHRU) {
                _AK8_DCMD_PASSTHRU_T frame;
                memcpy(&frame, bufferOf(b, 0), sizeof frame);
                mailboxes.push_back(frame.mbox);
            }
            auto it = records.find(key);
            // With no records for the opcode the hook returns false and leaves the buffers
            // untouched.
            if (it == records.end())
                return false;
            // Stops at whichever ends first, the records given or the buffers the caller passed.
            // Record 0 goes to buffer 2, record 1 to buffer 3 and so on.
            for (size_t i = 0; i < it->second.size() && 2 + i < b->numDataBufElements; ++i) {
                const std::vector<U8>& r = it->second[i];
                // Copies the smaller of the two lengths: a long record is cut to the buffer, and a
                // short one leaves the buffer's tail as it was.
                memcpy(bufferOf(b, static_cast<U32>(2 + i)), r.data(),
                       std::min<size_t>(r.size(), b->databuf[2 + i].length));
            }
            return true;
        };
    }
    // Takes the object as it lies in memory, padding included, so T has to be a plain structure
    // without pointers or owned data.
    template <class T>
    static std::vector<U8> bytes(const T& r)
    {
        const U8* p = reinterpret_cast<const U8*>(&r);
        return std::vector<U8>(p, p + sizeof r);
    }
    // Builds a firmware array: a header, then the elements from byte 8 on, one per `stride` bytes
    // with zeros in the gaps. Four elements at stride 12 take 8 + 48 = 56 bytes, and the third
    // starts at byte 32. `stride` must not be less than sizeof(E), or elements overlap and the
    // last one runs past the end. An empty vector gives a header with count 0.
    template <class E>
    static std::vector<U8> array(const std::vector<E>& elements, U16 stride = sizeof(E))
    {
        std::vector<U8> a(8 + static_cast<size_t>(stride) * elements.size(), 0);
        QK8_ARRAY_HEADER h{};
        // Both counts get the same number, so the array claims to be complete; the count has to
        // fit 16 bits.
        h.availableNumberOfElements = h.numberOfArrayElements = static_cast<U16>(elements.size());
        h.sizeOfEachElementInBytes = stride;
        memcpy(a.data(), &h, sizeof h);
        for (size_t i = 0; i < elements.size(); ++i)
            memcpy(a.data() + 8 + stride * i, &elements[i], sizeof(E));
        return a;
    }
};

TEST_F(SecurityTest, ExternalKeyManagementByCapabilityAndHostInformation)
{
    // `keys` is compared in order, so it fixes the sequence of the members as well as their
    // presence. In "not reported" the capability value is 1 but its twin is 0: "Capability" turns
    // to "Not Supported", yet the boot agent and "Configured" are still shown. Only a capability
    // value of 0 removes them.
    const struct {
        const char* name;
        bool security;
        U8 ekm;
        bool ekmPopulated;
        U8 ekmStatus;
        U8 binding;
        bool hostFails;
        std::vector<std::string> keys;
        const char* bootAgent;
        const char* configured;
    } cases[] = {
        {"no drive security", false, 1, true, 2, 3, false, {}, nullptr, nullptr},
        {"no key management", true, 0, true, 2, 3, false, {"Capability"}, nullptr, nullptr},
        {"boot agent working",
         true,
         1,
         true,
         0x02,
         3,
         false,
         {"Capability", "Boot Agent Status", "Configured"},
         "Available",
         "Yes"},
        {"client present",
         true,
         1,
         true,
         0x20,
         2,
         false,
         {"Capability", "Boot Agent Status", "Configured"},
         "Available",
         "No"},
        {"status unknown",
         true,
         1,
         true,
         0x01,
         0,
         false,
         {"Capability", "Boot Agent Status", "Configured"},
         "Not Available",
         "No"},
        {"not reported",
         true,
         1,
         false,
         0x02,
         3,
         false,
         {"Capability", "Boot Agent Status", "Configured"},
         "Available",
         "Yes"},
        {"host information fails", true, 1, true, 0x02, 3, true, {"Capability", "Configured"}, nullptr, "Yes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The rounds change the controller information of one and the same fake firmware, so the
        // manager is reset before the new values are placed.
        CtrlDataManager::resetForTest();
        put(fw.staticInfo, kDriveSecurity, c.security);
        put(fw.staticInfo, kEkm, c.ekm);
        put(fw.populatedStatic, kEkm, c.ekmPopulated ? 3 : 0);
        put(fw.dynamicInfo, kBinding, c.binding);
        QK8_HOST_INFO host{};
        host.EKMStatus = c.ekmStatus;
        records[QK8_DCMD_CTRL_HOST_INFO_GET] = {bytes(host)};
        // Written in each round, with 0 for success, so that no case depends on what the one
        // before it left here.
        fw.failures[QK8_DCMD_CTRL_HOST_INFO_GET] = c.hostFails ? 1 : 0;
        json::Object o;
        int status = manager()->getSecureEKMSDetails(o);
        // A failed host request shows in the status, but the object is not emptied: "Capability"
        // and "Configured" come from the controller information and remain. "Boot Agent Status" is
        // the member that goes missing.
        EXPECT_EQ(status != 0, c.hostFails);
        EXPECT_EQ(keysOf(o), c.keys);
        if (!c.keys.empty()) {
            // Both the value and its populated twin have to be set; either one at 0 gives "Not
            // Supported".
            EXPECT_EQ(textAt(o, "Capability"), c.ekm && c.ekmPopulated ? "Supported" : "Not Supported");
        }
        if (c.bootAgent) {
            EXPECT_EQ(textAt(o, "Boot Agent Status"), c.bootAgent);
        }
        if (c.configured) {
            EXPECT_EQ(textAt(o, "Configured"), c.configured);
        }
    }
}

TEST_F(SecurityTest, KekSlotsOnlyAfterARead)
{
    QK8_KEK_HMAC_KEY_INFO info{};
    info.slotCount = 4;
    info.usedSlotCount = 1;
    records[QK8_DCMD_KEK_HMAC_KEY_INFO_GET] = {bytes(info)};
    json::Object o;
    ASSERT_EQ(manager()->getKekHmacDetails(o), 0);
    EXPECT_EQ(numberAt(o, "Total Number of Key Slots"), 4);
    EXPECT_EQ(numberAt(o, "Number of Key Slots Used"), 1);
    // The record from above is still in place, so the empty object below is due to the failed
    // request and not to missing data.
    fw.failures[QK8_DCMD_KEK_HMAC_KEY_INFO_GET] = 1;
    json::Object failed;
    EXPECT_NE(manager()->getKekHmacDetails(failed), 0);
    EXPECT_TRUE(failed.Empty());
}

TEST_F(SecurityTest, DebugStateShowsWhatItsTwinsReport)
{
    // Each value has a populated twin, and a member is shown by its twin and not by its value: in
    // "nothing reported" the ports are all ones and the object is still empty. "Debug Status" goes
    // with the ports here, present when just a port is reported and absent when just the method
    // is. In "port not reported" 0x3 enables bits 0 and 1, but twin 0x2 lets through bit 1 alone,
    // the SRK JTAG port.
    const struct {
        const char* name;
        U16 state, statePop, method, methodPop;
        U32 ports, portsPop;
        std::vector<std::string> keys;
        std::vector<std::string> portKeys;
    } cases[] = {
        {"everything reported",
         1,
         3,
         0x0A,
         0x3F,
         0x5,
         0x7,
         {"Debug Status", "Debug enabled since last reset", "Debug enabled in this device lifetime",
          "Debug authorization method", "Hardware Debug Port States"},
         {"MDIO Port", "SRK JTAG Port", "Manufacturing JTAG Port"}},
        // A port whose populated bit is clear is left out, even when enabled.
        {"port not reported", 0, 0, 0, 0, 0x3, 0x2, {"Debug Status", "Hardware Debug Port States"}, {"SRK JTAG Port"}},
        {"nothing reported", 3, 0, 0x3F, 0, 0x7FFF, 0, {}, {}},
        {"method reported as none", 0, 0, 0, 1, 0, 0, {"Debug authorization method"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QK8_DEBUG_STATE_INFO state{}, statePop{};
        QK8_HW_DEBUG_PORT_INFO ports{}, portsPop{};
        state.debugState = c.state;
        statePop.debugState = c.statePop;
        state.dbgMethod = c.method;
        statePop.dbgMethod = c.methodPop;
        ports.hwDebugPort = c.ports;
        portsPop.hwDebugPort = c.portsPop;
        // The position decides the buffer: values go to buffers 2 and 3, their twins to 4 and 5.
        // They are plain byte vectors, so the compiler would accept a wrong order.
        records[QK8_DCMD_DEBUG_PORT_INFO_GET] = {bytes(state), bytes(ports), bytes(statePop), bytes(portsPop)};
        json::Object o;
        ASSERT_EQ(manager()->getDebugPortStateDetails(o), 0);
        EXPECT_EQ(keysOf(o), c.keys);
        // Guarded so that the cases without reported ports do not look up a member that is not
        // there.
        if (has(o, "Hardware Debug Port States")) {
            const json::Object& p = o["Hardware Debug Port States"];
            EXPECT_EQ(keysOf(p), c.portKeys);
        }
    }
    json::Object o;
    ASSERT_EQ(manager()->getDebugPortStateDetails(o), 0);
    // The last case's records are still served: method 0 with its twin set, so the member appears
    // and the empty mask reads "Unknown".
    EXPECT_EQ(textAt(o, "Debug authorization method"), "Unknown");
    fw.failures[QK8_DCMD_DEBUG_PORT_INFO_GET] = 1;
    json::Object failed;
    EXPECT_NE(manager()->getDebugPortStateDetails(failed), 0);
    EXPECT_TRUE(failed.Empty());
}

TEST_F(SecurityTest, SecurityVersionNumberStateAndTimes)
{
    // Times are minutes split into days, hours and minutes: 3064 = 2 * 1440 + 3 * 60 + 4 gives
    // "02:03:04", and 1500 = 1440 + 60 gives "01:01:00". The state compares the two numbers:
    // pending above current is "Pending", equal is "Current", and current above pending has no
    // state member. Without deferred updates the maximum shows as zeros although 3064 is set,
    // while the remaining 59 minutes are still shown.
    const struct {
        const char* name;
        U16 current, pending;
        bool deferred;
        U16 maximum, left;
        const char* state;  // null: no member
        const char* maxText;
        const char* leftText;
    } cases[] = {
        {"pending", 3, 4, true, 3064, 1500, "Pending", "02:03:04", "01:01:00"},
        {"current", 4, 4, true, 10080, 0, "Current", "07:00:00", "00:00:00"},
        {"current greater", 5, 4, false, 3064, 59, nullptr, "00:00:00", "00:00:59"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QK8_CTRL_SVN_INFO v{}, pop{};
        v.currentSVN = c.current;
        v.pendingSVN = c.pending;
        v.capabilities = c.deferred ? 1 : 0;
        v.maxSVNCommitTimeInMinutes = c.maximum;
        v.pendingSVNTimeInMinutes = c.left;
        // Marks what lies from byte 12 of the twin on as reported. The capabilities are assigned
        // afterwards, so their value holds whether or not the fill covers them.
        memset(reinterpret_cast<U8*>(&pop) + 12, 0xFF, sizeof pop - 12);
        pop.capabilities = c.deferred ? 1 : 0;
        records[QK8_DCMD_SEC_VERSION_NUMBER_INFO_GET] = {bytes(v), bytes(pop)};
        json::Object o;
        ASSERT_EQ(manager()->getCtrlSVNMgmtInfo(o), 0);
        EXPECT_EQ(has(o, "SVN State"), c.state != nullptr);
        if (c.state) {
            EXPECT_EQ(textAt(o, "SVN State"), c.state);
        }
        EXPECT_EQ(textAt(o, "SVN Deferred Update Support"), c.deferred ? "Enabled" : "Disabled");
        EXPECT_EQ(numberAt(o, "Current/Persisted Major SVN"), c.current);
        EXPECT_EQ(numberAt(o, "Pending Major SVN"), c.pending);
        EXPECT_EQ(textAt(o, "SVN Commit Maximum Time(DD:HH:MM)"), c.maxText);
        EXPECT_EQ(textAt(o, "SVN Commit Time Remaining(DD:HH:MM)"), c.leftText);
    }
    // Numbers not reported count as 0, and give no state.
    QK8_CTRL_SVN_INFO v{}, pop{};
    // The values are 3 and 4 but the twin is all zero, so both numbers read 0. Two equal numbers
    // would otherwise give "Current"; here the state member is left out.
    v.currentSVN = 3;
    v.pendingSVN = 4;
    records[QK8_DCMD_SEC_VERSION_NUMBER_INFO_GET] = {bytes(v), bytes(pop)};
    json::Object o;
    ASSERT_EQ(manager()->getCtrlSVNMgmtInfo(o), 0);
    EXPECT_FALSE(has(o, "SVN State"));
    EXPECT_EQ(numberAt(o, "Current/Persisted Major SVN"), 0);
}

TEST_F(SecurityTest, SidCredentialsGatedByTheSupportedTwin)
{
    // Code 1 is MSID and code 2 is FW, and the supported mask uses the bit of that number: 6 has
    // bits 1 and 2, giving "MSID, FW", and 4 gives "FW". A requested credential reads "None" for
    // code 0 and also when the supported mask is 0, as in the last case, where code 1 is
    // requested. Current and default keep their names there.
    const struct {
        const char* name;
        U8 current, requested, supported, deflt, supportedPop;
        std::vector<std::string> texts;  // current, requested, default, supported ("" none)
    } cases[] = {
        {"both supported", 1, 2, 6, 1, 1, {"MSID", "FW", "MSID", "MSID, FW"}},
        {"codes 0", 0, 0, 4, 0, 1, {"", "None", "", "FW"}},
        {"none supported", 2, 1, 0, 2, 1, {"FW", "None", "FW", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QK8_CTRL_SID_CREDENTIAL_INFO v{}, pop{};
        v.currentSIDCredential = c.current;
        v.requestedSIDCredential = c.requested;
        v.supportedSIDCredential = c.supported;
        v.defaultSIDCredential = c.deflt;
        // This is the one twin that gets set. The twins of current, requested and default stay 0,
        // and their texts are expected all the same.
        pop.supportedSIDCredential = c.supportedPop;
        records[QK8_DCMD_SID_CREDENTIAL_INFO_GET] = {bytes(v), bytes(pop)};
        json::Object o;
        ASSERT_EQ(manager()->getCtrlSIDOwnershipInfo(o, false), 0);
        EXPECT_EQ(textAt(o, "Current SID Credential"), c.texts[0]);
        EXPECT_EQ(textAt(o, "Requested SID Credential"), c.texts[1]);
        EXPECT_EQ(textAt(o, "Default SID Credential"), c.texts[2]);
        EXPECT_EQ(has(o, "Supported SID Credential"), !c.texts[3].empty());
        if (!c.texts[3].empty()) {
            EXPECT_EQ(textAt(o, "Supported SID Credential"), c.texts[3]);
        }
    }
    // The same kind of values with the supported twin at 0: the call succeeds and adds no member,
    // the other three credentials included.
    QK8_CTRL_SID_CREDENTIAL_INFO v{}, pop{};
    v.currentSIDCredential = 1;
    v.supportedSIDCredential = 6;
    records[QK8_DCMD_SID_CREDENTIAL_INFO_GET] = {bytes(v), bytes(pop)};
    json::Object none;
    ASSERT_EQ(manager()->getCtrlSIDOwnershipInfo(none, false), 0);
    EXPECT_TRUE(none.Empty());
}

// The platform security record with versions, measurement, certificate and slot
// arrays as a test sets them.
class PlatformSecurityTest : public SecurityTest {
 protected:
    // Changing this record or the vectors below has no effect until serve() encodes them again;
    // show() does so on each call.
    QK8_CTRL_PSEC_INFO info{};
    std::vector<QK8_CTRL_PSEC_SLOT_STATUS> slots;
    std::vector<QK8_CTRL_PSEC_VERSION> versions;
    std::vector<QK8_CTRL_PSEC_CERTIFICATE_ALGO> algorithms;
    std::vector<QK8_CTRL_PSEC_MEASUREMENT_HASH_ALGO> measurements;
    // Applies to the slot array alone; the other three arrays are packed at their element size.
    U16 slotStride = sizeof(QK8_CTRL_PSEC_SLOT_STATUS);

    void SetUp() override
    {
        SecurityTest::SetUp();
        info.authenticationAPI = 2;
        // Two groups of two slots, so 0 and 1 are the valid numbers for both and 2 is the first
        // one refused.
        info.slotGroupCount = 2;
        info.slotCount = 2;
        // 1 reads "Fully configured"; the values 2 and 3, with bit 1 set, read "Not Fully
        // configured".
        info.flags = 1;
        // The length limit the slot operations work with: a file of 16 bytes is imported and one
        // of 17 refused, and a signing request announced as 17 bytes is refused too.
        info.maxCertChainLengthInBytes = 16;
        // The version is read in hex digits from the lowest up: 0x0021 is 1, 2, 0 and shows as
        // "1.2.0", and 0x01A1 shows as "1.A.1".
        versions = {{0x0021, {}}, {0x0031, {}}};
        // One record per slot group, with the masks for base, hash and PQC algorithm. Group 0 has
        // 0x10 and 0x01, ECDSA P256 with SHA-256; group 1 has 0x80 and 0x02, P384 with SHA-384.
        algorithms = {{0, {}, 0x10, 0x01, 0}, {1, {}, 0x80, 0x02, 0}};
        // Measurement masks count differently from hash masks: 0x02 is SHA-256 here, while the
        // same value in a hash mask is SHA-384.
        measurements = {{1, {}, 0x02}};
        // Each slot is given as flags, group and slot number. Bit 0 of the flags means the slot is
        // filled and bit 1 that it is write-once, so both groups have slot 0 filled and slot 1
        // empty, and group 1's slot 0 is write-once.
        slots = {{1, 0, 0, {}}, {0, 0, 1, {}}, {3, 1, 0, {}}, {0, 1, 1, {}}};
    }
    void serve()
    {
        // The records are copies, filling buffers 2 to 6 in this order.
        records[QK8_DCMD_PLATFORM_SEC_INFO_GET] = {bytes(info), array(slots, slotStride), array(versions),
                                                   array(algorithms), array(measurements)};
    }
    json::Object show(bool detailed)
    {
        serve();
        json::Object o;
        EXPECT_EQ(manager()->getPlatformSecurityInfo(o, detailed), 0);
        return o;
    }
};

TEST_F(PlatformSecurityTest, SummaryFormAndProtocolText)
{
    // The protocol text is the name, a dash and the versions joined with commas; without versions
    // the dash goes too. Protocol codes are 0 for "None", 1 for "Cerberus" and 2 for "SPDM". The
    // last case asks for details and still gets just the two summary members, because with
    // protocol 0 there is nothing more to show.
    const struct {
        const char* name;
        U8 api, flags;
        std::vector<QK8_CTRL_PSEC_VERSION> versions;
        bool detailed;
        const char* protocol;
        const char* provisioning;  // null: no member
    } cases[] = {
        {"SPDM versions", 2, 1, {{0x0021, {}}, {0x0031, {}}}, false, "SPDM-1.2.0,1.3.0", "Fully configured"},
        {"minor 10", 1, 3, {{0x01A1, {}}}, false, "Cerberus-1.A.1", "Not Fully configured"},
        {"no versions", 2, 0, {}, false, "SPDM", nullptr},
        {"none in detail", 0, 2, {{0x0021, {}}}, true, "None-1.2.0", "Not Fully configured"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        info.authenticationAPI = c.api;
        info.flags = c.flags;
        versions = c.versions;
        json::Object o = show(c.detailed);
        std::vector<std::string> keys = {"Security Protocol"};
        if (c.provisioning)
            keys.push_back("Certificate provisioning mode");
        EXPECT_EQ(keysOf(o), keys);
        EXPECT_EQ(textAt(o, "Security Protocol"), c.protocol);
        if (c.provisioning) {
            EXPECT_EQ(textAt(o, "Certificate provisioning mode"), c.provisioning);
        }
    }
    fw.failures[QK8_DCMD_PLATFORM_SEC_INFO_GET] = 1;
    json::Object failed;
    EXPECT_NE(manager()->getPlatformSecurityInfo(failed, true), 0);
    EXPECT_TRUE(failed.Empty());
}

TEST_F(PlatformSecurityTest, DetailedFormWithSlotsAndAlgorithms)
{
    // A stride larger than the element is walked by the stride.
    slotStride = 12;
    // Stepping by the element size would read the zeros between the elements as slots, and the
    // rows after the first would come out wrong.
    json::Object o = show(true);
    EXPECT_EQ(keysOf(o),
              (std::vector<std::string>{"Security Protocol", "Certificate provisioning mode", "SlotGroup Count",
                                        "Slot Count", "Authentication Sessions Required",
                                        "Number of Measurement Algorithm Records", "Measurement Algorithms",
                                        "Algorithm Records", "Certificate Algorithms", "Slot Status Details"}));
    EXPECT_EQ(textAt(o, "Authentication Sessions Required"), "No");
    const json::Array& measured = o["Measurement Algorithms"];
    ASSERT_EQ(measured.Size(), 1u);
    EXPECT_EQ(showtest::compact(static_cast<const json::Object&>(measured[0])),
              R"({"ID" : 0, "Specification" : "DMTF", "Algorithm" : "TPM_ALG_SHA_256"})");
    const json::Array& certs = o["Certificate Algorithms"];
    ASSERT_EQ(certs.Size(), 2u);
    EXPECT_EQ(
        showtest::compact(static_cast<const json::Object&>(certs[1])),
        R"({"SlotGroup No" : 1, "Base Algorithm" : "TPM_ALG_ECDSA_ECC_NIST_P384", "Hash Algorithm" : "TPM_ALG_SHA_384"})");
    const json::Array& s = o["Slot Status Details"];
    ASSERT_EQ(s.Size(), 4u);
    // A slot row carries no algorithm of its own: the names are those of the record for its group,
    // here group 0.
    EXPECT_EQ(showtest::compact(static_cast<const json::Object&>(s[0])),
              R"({"SlotGroup No" : 0, "Slot No" : 0, "Empty" : "No", "WriteOnce" : "No", )"
              R"("Base Algorithm" : "TPM_ALG_ECDSA_ECC_NIST_P256", "Hash Algorithm" : "TPM_ALG_SHA_256"})");
    // An empty slot shows "-" for both algorithms, although its group has a record naming them.
    EXPECT_EQ(
        showtest::compact(static_cast<const json::Object&>(s[1])),
        R"({"SlotGroup No" : 0, "Slot No" : 1, "Empty" : "Yes", "WriteOnce" : "No", "Base Algorithm" : "-", "Hash Algorithm" : "-"})");
    EXPECT_EQ(textAt(s[2], "WriteOnce"), "Yes");
}

TEST_F(PlatformSecurityTest, PqcColumnsOnceAnyRecordHasPqc)
{
    // Bits only above bit 7 make PQC present while their own name is "-".
    algorithms[1].pqcAsymAlgo = 0x100;
    // The column is decided over all the records together. Record 0 has no PQC bits here, but its
    // row gets the column because record 1 has some.
    json::Object o = show(true);
    const json::Array& certs = o["Certificate Algorithms"];
    EXPECT_EQ(textAt(certs[0], "PQC Asym Algorithm"), "-");
    EXPECT_EQ(textAt(certs[1], "PQC Asym Algorithm"), "-");
    const json::Array& s = o["Slot Status Details"];
    // Even the row of an empty slot gets the column, so the rows of one table have the same
    // members.
    EXPECT_EQ(textAt(s[1], "PQC Asym Algorithm"), "-");
    algorithms[0].pqcAsymAlgo = 1;
    json::Object again = show(true);
    const json::Array& slotRows = again["Slot Status Details"];
    // Slot 0 of group 0 takes its PQC name from the record of group 0, which was set to 1 above.
    EXPECT_EQ(textAt(slotRows[0], "PQC Asym Algorithm"), "MLDSA_44");
    algorithms[0].pqcAsymAlgo = algorithms[1].pqcAsymAlgo = 0;
    json::Object without = show(true);
    const json::Array& certRows = without["Certificate Algorithms"];
    EXPECT_FALSE(has(certRows[0], "PQC Asym Algorithm"));
}

TEST_F(PlatformSecurityTest, SlotStatusRowAndItsCheck)
{
    // No show() runs before the calls here, so the records have to be served by hand.
    serve();
    // The group is checked apart from the slot, each with its own error text. This row differs
    // from the one in the detailed form: the member names are others, and an empty slot leaves the
    // algorithm members out instead of showing "-".
    const struct {
        U8 group, slot;
        int status;
        const char* error;
        const char* row;  // null: no row
    } cases[] = {
        {2, 0, -1, "Invalid Slotgroup", nullptr},
        {0, 2, -1, "Invalid Slot", nullptr},
        {0, 0, 0, "",
         R"({"SlotGroup" : 0, "Slot" : 0, "Is Empty" : "No", "Write Once" : "No", )"
         R"("Base Algorithm" : "TPM_ALG_ECDSA_ECC_NIST_P256", "Hash Algorithm" : "TPM_ALG_SHA_256"})"},
        {1, 1, 0, "", R"({"SlotGroup" : 1, "Slot" : 1, "Is Empty" : "Yes", "Write Once" : "No"})"},
    };
    for (const auto& c : cases) {
        json::Array rows;
        std::string error;
        // `rows` and `error` are new in each round, so a refused slot has to leave the array empty
        // and an accepted one the text.
        EXPECT_EQ(manager()->getPSecSlotStaus(rows, c.group, c.slot, error), c.status);
        EXPECT_EQ(error, c.error);
        ASSERT_EQ(rows.Size(), c.row ? 1u : 0u);
        if (c.row) {
            EXPECT_EQ(showtest::compact(static_cast<const json::Object&>(rows[0])), c.row);
        }
    }
    // A valid slot no slot status lists: no row, status 0.
    slots.pop_back();
    // The records hold a copy made before the last slot, group 1 slot 1, was removed, so they are
    // encoded again.
    serve();
    json::Array rows;
    std::string error;
    EXPECT_EQ(manager()->getPSecSlotStaus(rows, 1, 1, error), 0);
    EXPECT_EQ(rows.Size(), 0u);
}

// The slot operations with their files in a scratch folder; the firmware's signing
// request or chain is `payload`, announced as `announced` bytes.
class SlotOperationsTest : public PlatformSecurityTest {
 protected:
    std::string dir;
    // Four bytes without a terminator, matching `announced`; what is stored has to be taken by
    // length.
    std::vector<U8> payload{'C', 'S', 'R', '!'};
    // Kept apart from the payload's size so that a test can have the firmware claim more bytes
    // than it placed.
    U32 announced = 4;
    // Whole request buffers. In both the export and the import record a 32-bit length stands at
    // byte 4 and the data starts at byte 8.
    std::vector<std::vector<U8>> received;  // the records sent, by request

    void SetUp() override
    {
        PlatformSecurityTest::SetUp();
        // A writable array, because mkdtemp puts the chosen name in place of the X's.
        char tmpl[] = "/tmp/slotops.XXXXXX";
        dir = mkdtemp(tmpl);
        // The slot check and the length limit read this record, so it has to be there before any
        // slot operation.
        serve();
        // The hook set by SecurityTest is copied before it is replaced, and the new one holds that
        // copy by value. Calling fw.custom from inside the new hook would make it call itself
        // without end.
        auto base = fw.custom;
        fw.custom = [this, base](_AK8_LIB_CMD_PARAM_T* b, U32 key) {
            if (key == QK8_DCMD_CSR_READ || key == QK8_DCMD_CSR_EXPORT) {
                // An export sends its subject in buffer 3, so its answer comes in buffer 4; a read
                // sends no such record and is answered in buffer 2.
                const U32 at = key == QK8_DCMD_CSR_EXPORT ? 4 : 2;
                if (key == QK8_DCMD_CSR_EXPORT)
                    received.emplace_back(bufferOf(b, 3), bufferOf(b, 3) + b->databuf[3].length);
                U8* out = bufferOf(b, at);
                // The answer has its length at byte 4 and its data from byte 8, the same layout as
                // the records sent.
                memcpy(out + 4, &announced, 4);
                // Bounded by the room after the 8 leading bytes, whatever `announced` says; the
                // buffer has to be at least that long for the subtraction to hold.
                memcpy(out + 8, payload.data(), std::min<size_t>(payload.size(), b->databuf[at].length - 8));
                return true;
            }
            // The record is noted and the request then goes on to the base hook, which also keeps
            // its mailbox.
            if (key == QK8_DCMD_SIGNED_CERT_IMPORT)
                received.emplace_back(bufferOf(b, 2), bufferOf(b, 2) + b->databuf[2].length);
            return base(b, key);
        };
    }
    void TearDown() override
    {
        std::filesystem::remove_all(dir);
        PlatformSecurityTest::TearDown();
    }
    std::string file(const std::string& name) const { return dir + "/" + name; }
    void write(const std::string& name, const std::string& bytes) const
    {
        // Opening with "wb" empties an existing file, so a name can be used again in each round of
        // a loop.
        FILE* f = fopen(file(name).c_str(), "wb");
        fwrite(bytes.data(), 1, bytes.size(), f);
        fclose(f);
    }
    std::string read(const std::string& name) const
    {
        FILE* f = fopen(file(name).c_str(), "rb");
        // A missing file gives a marker text, which keeps it apart from an empty file that reads
        // as "".
        if (!f)
            return "<none>";
        std::string text;
        char c;
        while (fread(&c, 1, 1, f) == 1)
            text += c;
        fclose(f);
        return text;
    }
    // Counts the four operations that act on a slot. The request for the platform security
    // information is left out, since the slot check itself may need it.
    unsigned slotRequests()
    {
        return fw.requests[QK8_DCMD_CSR_READ] + fw.requests[QK8_DCMD_CSR_EXPORT] +
               fw.requests[QK8_DCMD_SIGNED_CERT_IMPORT] + fw.requests[QK8_DCMD_SEC_SLOT_INVALIDATE];
    }
};

TEST_F(SlotOperationsTest, SlotCheckComesBeforeAnySlotRequest)
{
    std::string error;
    EXPECT_EQ(manager()->invalidatePlatfrmSecSlot(2, 0, error), -1);
    EXPECT_EQ(error, "Invalid Slotgroup");
    EXPECT_EQ(manager()->getPlatformSecSlotCSR(0, 2, file("x"), error), -1);
    EXPECT_EQ(error, "Invalid Slot");
    // The refusals above were decided before any of the four operations was sent, and the line
    // below shows that no output file was created either.
    EXPECT_EQ(slotRequests(), 0u);
    EXPECT_EQ(read("x"), "<none>");
    ASSERT_EQ(manager()->invalidatePlatfrmSecSlot(1, 1, error), 0);
    // The invalidation is the last pass-through command sent, so its mailbox is at the back.
    ASSERT_FALSE(mailboxes.empty());
    EXPECT_EQ(mailboxes.back().b[0], 1);
    EXPECT_EQ(mailboxes.back().b[1], 1);
    EXPECT_EQ(mailboxes.back().b[2], 1);
}

TEST_F(SlotOperationsTest, ImportSendsTheWholeFileUpToTheLimit)
{
    // The limit is the 16 bytes set as the longest certificate chain: 17 is refused by size, 16
    // goes through whole, and 0 has a text of its own.
    const struct {
        const char* name;
        std::string content;
        int status;
        const char* error;
    } cases[] = {
        {"one byte too many", std::string(17, 'c'), -1, "File size is more than 16 bytes"},
        {"exactly the limit", std::string(16, 'c'), 0, ""},
        // No chain at all is said to be so, not sent for the firmware to misread.
        {"empty", "", -1, "Empty File given."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        received.clear();
        write("chain", c.content);
        std::string error;
        EXPECT_EQ(manager()->importPlatfrmSecCSR(0, 1, file("chain"), error), c.status);
        EXPECT_EQ(error, c.error);
        // A refused file must not lead to a request at all, so nothing is recorded for it.
        ASSERT_EQ(received.size(), c.status == 0 ? 1u : 0u);
        if (c.status != 0)
            continue;
        U32 bytes = 0;
        memcpy(&bytes, received[0].data() + 4, 4);
        EXPECT_EQ(bytes, c.content.size());
        EXPECT_EQ(std::string(received[0].begin() + 8, received[0].begin() + 8 + bytes), c.content);
    }
    std::string error;
    EXPECT_EQ(manager()->importPlatfrmSecCSR(0, 1, file("missing"), error), -1);
    EXPECT_EQ(error, "Failed to open the file");
}

TEST_F(SlotOperationsTest, ExportAndReadStoreWhatTheFirmwarePlaced)
{
    std::string error;
    ASSERT_EQ(manager()->exportPlatfrmSecCSR(0, 0, "CN=unit", file("csr"), error), 0);
    EXPECT_EQ(read("csr"), "CSR!");
    ASSERT_EQ(received.size(), 1u);
    U32 subject = 0;
    memcpy(&subject, received[0].data() + 4, 4);
    // "CN=unit" has 7 characters; the announced length leaves out the terminator.
    EXPECT_EQ(subject, 7u);
    // Building the string from a pointer reads up to a zero byte, so this also needs the subject
    // to be sent with its terminator.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(received[0].data() + 8)), "CN=unit");
    // An empty subject: no bytes announced, one zero byte sent.
    received.clear();
    ASSERT_EQ(manager()->exportPlatfrmSecCSR(0, 0, "", file("csr"), error), 0);
    memcpy(&subject, received[0].data() + 4, 4);
    EXPECT_EQ(subject, 0u);
    // The record is at least 9 bytes long even for an empty subject, which makes byte 8 readable.
    EXPECT_EQ(received[0][8], 0);
    ASSERT_EQ(manager()->getPlatformSecSlotCSR(1, 0, file("chain"), error), 0);
    EXPECT_EQ(read("chain"), "CSR!");
}

TEST_F(SlotOperationsTest, NoFileWhenTheRequestFailsOrClaimsTooMuch)
{
    write("kept", "old");
    // The entry makes one request fail: the reads further down get past the request without it
    // being cleared.
    fw.failures[QK8_DCMD_CSR_READ] = 1;
    std::string error;
    EXPECT_NE(manager()->getPlatformSecSlotCSR(0, 0, file("kept"), error), 0);
    EXPECT_EQ(read("kept"), "old");
    fw.failures[QK8_DCMD_CSR_EXPORT] = 1;
    EXPECT_NE(manager()->exportPlatfrmSecCSR(0, 0, "CN=unit", file("new"), error), 0);
    EXPECT_EQ(read("new"), "<none>");
    // More than the buffer's room: refused, nothing written.
    announced = 17;
    // 17 is one more than the 16 bytes of room, and the refusal comes before the existing file is
    // touched.
    EXPECT_EQ(manager()->getPlatformSecSlotCSR(0, 0, file("kept"), error), -1);
    EXPECT_EQ(read("kept"), "old");
    announced = 4;
    // The parent folder does not exist, so the failure comes from opening the file and has the
    // text for that.
    EXPECT_EQ(manager()->getPlatformSecSlotCSR(0, 0, dir + "/no/such/folder", error), -1);
    EXPECT_EQ(error, "Cannot open file to write CSR data.");
    // A device is no file of ours: never opened.
    EXPECT_EQ(manager()->getPlatformSecSlotCSR(0, 0, "/dev/full", error), -1);
    EXPECT_EQ(error, "Cannot open file to write CSR data.");
    // A write that cannot complete is a failure with its own text: a new file is not
    // left, and one it would replace keeps what it held.
    for (const auto& [name, after] : {std::pair{"partial", "<none>"}, std::pair{"kept", "old"}}) {
        {
            // The limit of 2 is below the 4 bytes to be written, so the write breaks off partway.
            // The inner braces end the limit before the file is read back and results are
            // reported.
            FileSizeLimit full(2);
            EXPECT_EQ(manager()->getPlatformSecSlotCSR(0, 0, file(name), error), -1);
        }
        EXPECT_EQ(error, "Failed to write CSR data to the file.");
        EXPECT_EQ(read(name), after) << name;
    }
}

}  // namespace
}  // namespace ctrltest

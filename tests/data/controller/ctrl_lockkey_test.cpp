// The controller's lock key records as the firmware receives them (bindings, valid
// bits, texts), texts too long for a record refused before any request, the key id
// cleaned of bytes outside 33 to 126; and the personality list: its walk by the
// header's stride, names, flags, the show section and the change request.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/CtrlTestSupport.h"
#include "data/ShowTestSupport.h"
#include "wire/qk8/ControllerRequests.h"
#include "wire/qk8/Security.h"

namespace ctrltest {
namespace {

using showtest::textAt;

// The text is taken by its length field and not up to a NUL, so a wrong length shows as a
// different string. The cap of 510 bounds the read when the length field holds more.
std::string textOf(const QK8_SECURITY_STR& s)
{
    return std::string(reinterpret_cast<const char*>(s.keyString), std::min<size_t>(s.length, 510));
}

// Catches the controller security requests and keeps what they carried, so that tests can check
// the records as they were sent. Mailboxes pile up over a test, while the buffers are those of the
// latest request alone.
class LockKeyTest : public CtrlTest {
 protected:
    std::vector<std::vector<U8>> sent;  // buffers 2 and on of the last key request
    std::vector<DCMD_MBOX> mailboxes;
    QK8_SECURITY_STR keyId{};

    void SetUp() override
    {
        CtrlTest::SetUp();
        fw.custom = [this](_AK8_LIB_CMD_PARAM_T* b, U32 key) {
            // The upper half of the request key picks out the security requests. Returning false
            // leaves any other request unclaimed, so the information reads the manager needs still
            // get their usual answer.
            if ((key >> 16) != 0x0109)
                return false;
            _AK8_DCMD_PASSTHRU_T frame;
            memcpy(&frame, bufferOf(b, 0), sizeof frame);
            mailboxes.push_back(frame.mbox);
            // Cleared for each request, since record(0) has to mean buffer 2 of the request just
            // made and not of an earlier one in the same loop.
            sent.clear();
            for (U32 i = 2; i < b->numDataBufElements; ++i)
                sent.emplace_back(bufferOf(b, i), bufferOf(b, i) + b->databuf[i].length);
            // Of the security requests only the key id read expects data back; for the others it
            // is enough to be claimed with true.
            if (key == QK8_DCMD_CTRL_SEC_KEY_ID_GET)
                memcpy(bufferOf(b, 2), &keyId, sizeof keyId);
            return true;
        };
    }
    // Index 0 is buffer 2 of the request, the first one behind the frame and its companion. The
    // bounds check is repeated after the expectation because EXPECT does not stop the function: a
    // missing buffer fails the test and gives a zeroed record. A buffer shorter than T leaves the
    // rest of the record zero.
    template <class T>
    T record(size_t i) const
    {
        T r{};
        EXPECT_GT(sent.size(), i);
        if (i < sent.size())
            memcpy(&r, sent[i].data(), std::min(sizeof r, sent[i].size()));
        return r;
    }
};

// The valid bits add up per text: 2 for the key, 4 for the pass phrase and 1 for the key id, so
// all three give 7. The binding is chosen apart from them: 1 for a key, 2 for a key with a pass
// phrase, 3 for external keys, and 0 when there is a pass phrase but no key.
TEST_F(LockKeyTest, CreateSendsTheBindingAndValidBitsOfThePresentTexts)
{
    const struct {
        const char* name;
        std::string key, pass, id;
        bool ekms;
        U8 binding;
        U16 valid;
    } cases[] = {
        {"key and pass phrase", "Key#One1", "Pass#Two2", "KID-1", false, 2, 7},
        {"key alone", "Key#One1", "", "", false, 1, 2},
        {"external keys", "", "", "", true, 3, 0},
        {"pass phrase alone", "", "Pass#Two2", "", false, 0, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The table is const, so the call gets copies, and the expectations below compare with the
        // untouched originals.
        std::string key = c.key, pass = c.pass, id = c.id;
        ASSERT_EQ(manager()->createLockKey(key, pass, id, c.ekms), 0);
        const QK8_CTRL_LOCK_KEY k = record<QK8_CTRL_LOCK_KEY>(0);
        EXPECT_EQ(k.lockKey.lockKeyBinding, c.binding);
        EXPECT_EQ(k.lockKey.isPortable, 0);
        EXPECT_EQ(k.validValues, c.valid);
        EXPECT_EQ(textOf(k.lockKey.key), c.key);
        EXPECT_EQ(textOf(k.secretKey.key), c.pass);
        EXPECT_EQ(textOf(k.keyId), c.id);
        // The text is followed by a NUL and zeros.
        EXPECT_EQ(k.lockKey.key.keyString[c.key.size()], 0);
    }
}

// Two records go out: the new key first, then the key in force. The second must carry the binding
// the controller reports, here 2, whatever binding the new key gets (3, 1 or 2 in the cases).
TEST_F(LockKeyTest, RekeySendsTheKeyInForceWithTheCachedBinding)
{
    // Byte 18 of the dynamic information is where the manager finds the binding now in force.
    put(fw.dynamicInfo, bytesAt(18, 1), 2);
    const struct {
        const char* name;
        std::string old, pass, key, id;
        bool ekms;
        U8 binding;
        U16 valid;
    } cases[] = {
        {"to external keys", "Old#Key1", "", "", "", true, 3, 0},
        {"old key alone", "Old#Key1", "", "", "", false, 1, 0},
        {"with a pass phrase", "Old#Key1", "Pass#Two2", "New#Key2", "KID-2", false, 2, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string old = c.old, pass = c.pass, key = c.key, id = c.id;
        // The order is old key, pass phrase, new key, key id, while createLockKey takes the key
        // before the pass phrase. All are strings, so the compiler does not catch a swap.
        ASSERT_EQ(manager()->rekeyLock(old, pass, key, id, c.ekms), 0);
        const QK8_CTRL_LOCK_KEY k = record<QK8_CTRL_LOCK_KEY>(0);
        const QK8_LOCK_KEY existing = record<QK8_LOCK_KEY>(1);
        EXPECT_EQ(k.lockKey.lockKeyBinding, c.binding);
        EXPECT_EQ(k.validValues, c.valid);
        EXPECT_EQ(existing.lockKeyBinding, 2);
        EXPECT_EQ(textOf(existing.key), c.old);
    }
}

// Pins the limit from both sides: 510 characters are refused with -1, 509 are sent with their full
// length. With its NUL the longer accepted text fills 510 bytes.
TEST_F(LockKeyTest, TextsLongerThanARecordHoldsAreRefusedBeforeAnyRequest)
{
    const std::string fits(509, 'k'), tooLong(510, 'k');
    std::string empty, key = tooLong;
    const unsigned before = infoRequests();
    // The long text takes the place of the key in the first call and of the pass phrase in the
    // next two, so each entry point has to check its own arguments.
    EXPECT_EQ(manager()->createLockKey(key, empty, empty, false), -1);
    EXPECT_EQ(manager()->rekeyLock(empty, key, empty, empty, false), -1);
    EXPECT_EQ(manager()->unlockController(key), -1);
    EXPECT_TRUE(mailboxes.empty());
    // Not even a controller information read may happen, which means the lengths are checked
    // before rekeyLock looks up the binding in force.
    EXPECT_EQ(infoRequests(), before);
    key = fits;
    ASSERT_EQ(manager()->createLockKey(key, empty, empty, false), 0);
    EXPECT_EQ(record<QK8_CTRL_LOCK_KEY>(0).lockKey.key.length, 509);
}

TEST_F(LockKeyTest, UnlockSendsThePassPhraseWithTheControllerReference)
{
    put(fw.dynamicInfo, bytesAt(8, 4), 0x00010007);
    std::string pass = "Boot#Pass1";
    ASSERT_EQ(manager()->unlockController(pass), 0);
    EXPECT_EQ(textOf(record<QK8_SECURITY_STR>(0)), pass);
    std::string empty;
    // An empty pass phrase is no error: the request still goes out, with a record of length 0.
    ASSERT_EQ(manager()->unlockController(empty), 0);
    EXPECT_EQ(record<QK8_SECURITY_STR>(0).length, 0);
    ASSERT_EQ(manager()->destroyLockKey(), 0);
}

// Each byte is replaced singly, so the length stays the same: the seven bytes I, d, 0xC3, 0xA9,
// space, x, 0x7F become "Id", three blanks, "x" and one blank. 0x7F is 127, just past the upper
// limit.
TEST_F(LockKeyTest, KeyIdShowsBytesOutside33To126AsBlanks)
{
    const std::string raw = "Id\xC3\xA9 x\x7F";
    keyId.length = static_cast<U16>(raw.size());
    memcpy(keyId.keyString, raw.data(), raw.size());
    std::string id = "before";
    ASSERT_EQ(manager()->getKeyID(id), 0);
    EXPECT_EQ(id, "Id   x ");
    // A key id of length 0 succeeds but does not write to the caller's string, so a caller must
    // set it beforehand.
    keyId = {};
    id = "kept";
    ASSERT_EQ(manager()->getKeyID(id), 0);
    EXPECT_EQ(id, "kept");
}

// A name that fills the field is stored without a NUL; a shorter one is followed by the zeros of
// the cleared record.
QK8_CTRL_PERSONALITY_INFO entry(U8 id, U32 flags, const std::string& name)
{
    QK8_CTRL_PERSONALITY_INFO e{};
    e.personality = id;
    e.flags = flags;
    memcpy(e.name, name.data(), std::min<size_t>(name.size(), sizeof e.name));
    return e;
}

// Serves a personality list that each test fills in and records the change requests. As the list
// is read when the request arrives, a test may change it up to that point or empty it later.
class PersonalityTest : public CtrlTest {
 protected:
    std::vector<QK8_CTRL_PERSONALITY_INFO> list;
    U16 stride = 64;
    std::vector<DCMD_MBOX> sets;

    void SetUp() override
    {
        CtrlTest::SetUp();
        fw.custom = [this](_AK8_LIB_CMD_PARAM_T* b, U32 key) {
            if (key == QK8_DCMD_CTRL_PERSONALITY_SET) {
                _AK8_DCMD_PASSTHRU_T frame;
                memcpy(&frame, bufferOf(b, 0), sizeof frame);
                sets.push_back(frame.mbox);
                return true;
            }
            if (key != QK8_DCMD_CTRL_PERSONALITY_GET)
                return false;
            U8* out = bufferOf(b, 2);
            QK8_ARRAY_HEADER h{};
            h.availableNumberOfElements = h.numberOfArrayElements = static_cast<U16>(list.size());
            h.sizeOfEachElementInBytes = stride;
            memcpy(out, &h, sizeof h);
            // Elements start behind the 8-byte header and lie one stride apart, so a reader has to
            // step by the size given in the header and not by that of its own record.
            for (size_t i = 0; i < list.size(); ++i)
                memcpy(out + 8 + stride * i, &list[i], sizeof list[i]);
            return true;
        };
    }
    unsigned reads() { return fw.requests[QK8_DCMD_CTRL_PERSONALITY_GET]; }
};

// Flag 4 marks the current entry and 8 the requested one, while 2 allows a change with force. The
// control byte 0x01 in the second name has to come out as a blank in both sections.
TEST_F(PersonalityTest, ShowSectionWalksByTheStride)
{
    list = {entry(1, 1 | 4, "JBOD"), entry(2, 2 | 8, "RAID\x01mode")};
    ASSERT_EQ(manager()->getCtrlPersonalityInfo(), 0);
    const json::Array& info = manager()->objObj["Personality Information"];
    ASSERT_EQ(info.Size(), 2u);
    EXPECT_EQ(showtest::compact(static_cast<const json::Object&>(info[0])),
              R"({"Prop" : "Controller Personality", "Description" : "JBOD"})");
    EXPECT_EQ(showtest::compact(static_cast<const json::Object&>(info[1])),
              R"({"Prop" : "Requested Personality", "Description" : "RAID mode"})");
    const json::Array& available = manager()->objObj["Available Personality Information"];
    ASSERT_EQ(available.Size(), 2u);
    EXPECT_EQ(showtest::compact(static_cast<const json::Object&>(available[1])),
              R"({"ID" : 2, "Name" : "RAID mode", "IsCurrent" : "No", "IsRequested" : "Yes", )"
              R"("IsMutable" : "No", "IsMutableWithForce" : "Yes"})");
}

// With neither flag 4 nor 8 in the list, the section shrinks to one row. The getter still returns
// 0, with id 255 and "Unknown", so its status alone does not tell that an entry was found.
TEST_F(PersonalityTest, NoCurrentOrRequestedEntry)
{
    list = {entry(1, 1, "JBOD")};
    ASSERT_EQ(manager()->getCtrlPersonalityInfo(), 0);
    const json::Array& info = manager()->objObj["Personality Information"];
    ASSERT_EQ(info.Size(), 1u);
    EXPECT_EQ(textAt(info[0], "Description"), "Unknown");
    U8 id = 0;
    char name[33] = "";
    ASSERT_EQ(manager()->getRequestedPersonality(&id, name), 0);
    EXPECT_EQ(id, 255);
    EXPECT_STREQ(name, "Unknown");
}

// A 32-character name has no NUL in its record. getCurrentPersonality gives all 32 and needs 33
// bytes from the caller; getPersonalityName fits 32 bytes and so cuts to 31 and a NUL. An id not
// in the list gives "Unknown" with status 0.
TEST_F(PersonalityTest, NamesOfThirtyTwoCharacters)
{
    const std::string full(32, 'N');
    list = {entry(2, 4, full), entry(3, 0, "Odd\x02")};
    U8 id = 0;
    char name[33] = "";
    ASSERT_EQ(manager()->getCurrentPersonality(&id, name), 0);
    EXPECT_EQ(std::string(name), full);
    char byId[32];
    ASSERT_EQ(manager()->getPersonalityName(2, byId), 0);
    EXPECT_EQ(std::string(byId), full.substr(0, 31));
    ASSERT_EQ(manager()->getPersonalityName(3, byId), 0);
    EXPECT_STREQ(byId, "Odd\x02");  // copied as it is
    ASSERT_EQ(manager()->getPersonalityName(9, byId), 0);
    EXPECT_STREQ(byId, "Unknown");
}

// Two entries share id 2, and their answers are combined: force is true because the second has
// flag 2, and the names are joined without a separator.
TEST_F(PersonalityTest, ReadOnceAndKeptAfterAChange)
{
    list = {entry(2, 4, "RAID"), entry(2, 2, "RAID2"), entry(5, 1, "HBA")};
    bool force = false, plain = false, raid = false;
    char names[70] = "";
    ASSERT_EQ(manager()->isPersonalityChangeSupported(2, &force, &plain, names), 0);
    EXPECT_TRUE(force);
    EXPECT_FALSE(plain);
    EXPECT_STREQ(names, "RAIDRAID2");
    ASSERT_EQ(manager()->isRAIDPersonalitySupported(&raid), 0);
    EXPECT_TRUE(raid);
    // 65537 is 0x10001, of which the 16-bit mailbox field keeps 1. The second argument lands in
    // the byte right behind that field.
    ASSERT_EQ(manager()->setPersonality(65537, 1), 0);
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(sets[0].s[2], 1);
    EXPECT_EQ(sets[0].b[6], 1);
    // The firmware's list is now empty, yet three entries are still shown after a single read: the
    // manager keeps its copy, and setPersonality does not drop it.
    list.clear();
    ASSERT_EQ(manager()->getCtrlPersonalityInfo(), 0);
    const json::Array& available = manager()->objObj["Available Personality Information"];
    EXPECT_EQ(available.Size(), 3u);
    EXPECT_EQ(reads(), 1u);
}

// The value bit is set but its populated bit is not, so the feature counts as absent, with status
// 0.
TEST_F(PersonalityTest, SupportNeedsThePopulatedBit)
{
    put(fw.staticInfo, flagAt(128, 4), 1);
    put(fw.populatedStatic, flagAt(128, 4), 0);
    bool supported = false;
    ASSERT_EQ(manager()->isPersonalitySupported(&supported), 0);
    EXPECT_FALSE(supported);
    fw.failures[QK8_DCMD_CTRL_PERSONALITY_GET] = 1;
    U8 id = 7;
    char name[33] = "";
    EXPECT_NE(manager()->getCurrentPersonality(&id, name), 0);
    // A failed list read must leave the caller's id as it was.
    EXPECT_EQ(id, 7);
}

}  // namespace
}  // namespace ctrltest

// Every drive operation as the firmware receives it: opcode, the whole mailbox (the
// static-info reference where the operation names it, the dynamic-info one where
// that one; they differ here in their sequence numbers) and the records sent; a
// refused state change keeps the cached state; an empty PSID sends no record; a
// key id read once is taken from the run's cache for the drives that share it; and a
// drive's records are read once per part.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <span>
#include <sstream>

#include "data/CtrlTestSupport.h"
#include "data/config/Array.h"
#include "data/config/PhysicalDevice.h"
#include "data/drive/PdDataQki.h"
#include "wire/Ak8Requests.h"
#include "wire/qk8/Security.h"

namespace {

using namespace ctrltest;

constexpr U16 kPid = 5;
// The drive id fills the low 16 bits and the sequence number the high 16, giving 0x00070005 here,
// 0x00090005 for the dynamic reference and 0x00030006 for the target. The differing high halves
// show which record an operation took its reference from.
constexpr U32 kStaticRef = (7u << 16) | kPid;   // sequence number 7
constexpr U32 kDynamicRef = (9u << 16) | kPid;  // sequence number 9
constexpr U32 kTargetRef = (3u << 16) | 6;

// What the simulated firmware answers with; a test changes these fields before the call they
// should affect. With refusedOpcode at 0 none of the operations tested here is refused.
struct DriveFirmware {
    U32 refusedOpcode = 0;
    std::string keyId;               // answered by the key-id read
    std::vector<U16> sharingDrives;  // ... with the drives that share it
    bool fwManaged = true;
};
// answerDrive receives no context argument, so it reaches the running test's settings through this
// pointer. It is set in SetUp and cleared in TearDown, and must be valid whenever a passthrough
// command is sent.
DriveFirmware* gDrive = nullptr;

U32 opcodeOf(const Sent& s)
{
    // Commands that are not passthrough have no frame to read, so they yield 0, which matches none
    // of the opcodes compared here.
    return s.cmd == AK8_DCMD_PASSTHRU ? s.frame().opCode : 0;
}

void answerDrive(_AK8_LIB_CMD_PARAM_T* b, size_t)
{
    markAllFilled(b);
    if (b->cmd != AK8_DCMD_PASSTHRU)
        return;
    // The frame is copied out of the raw buffer, so its fields can be read whatever the buffer's
    // alignment.
    _AK8_DCMD_PASSTHRU_T frame;
    memcpy(&frame, bufferOf(b, 0), sizeof frame);
    U32 op = frame.opCode;
    // A refusal returns before any record is filled in, so the library sees only the failed
    // status.
    if (op == gDrive->refusedOpcode) {
        dcmdStatus(b, 0x0C, 0);
        return;
    }
    if (op == QK8_DCMD_PD_INFO_GET) {
        // Buffers 2 and 4 take the static and dynamic values, and buffers 7 and 8 their populated
        // copies. The two references differ on purpose.
        auto* st = bufferOf<QK8_PD_STATIC_INFO>(b, 2);
        st->ref.ref = kStaticRef;
        st->slotNumber = 3;
        auto* dyn = bufferOf<QK8_PD_DYNAMIC_INFO>(b, 4);
        dyn->ref.ref = kDynamicRef;
        dyn->pdState = QK8_PD_STATE_UNCONFIGURED;
        // The unit count decides whether the library asks for unit records at all: with 0 it sends
        // no unit request, as the unmanaged asks in the last test show.
        dyn->auCount = gDrive->fwManaged ? 1 : 0;
        // All bits set marks the fields of both records as populated; a field left at zero here
        // would count as not supplied.
        memset(bufferOf(b, 7), 0xFF, sizeof(QK8_PD_STATIC_INFO));
        memset(bufferOf(b, 8), 0xFF, sizeof(QK8_PD_DYNAMIC_INFO));
        auto* pdyn = bufferOf<QK8_PD_DYNAMIC_INFO>(b, 8);
        // The count is put back after the fill, since 0xFF bytes would otherwise stand where the
        // populated copy should repeat the real number of units.
        pdyn->auCount = dyn->auCount;
        // No external key manager.
        qk8SetField(bufferOf(b, 4), *qk8FindField(kQk8PdDynamicInfoFieldTable, "security.needsEKM"), 0);
        qk8SetField(bufferOf(b, 4), *qk8FindField(kQk8PdDynamicInfoFieldTable, "security.securedByEKM"), 0);
    }
    // Inquiry data is fetched with this opcode too, so a request may come without a unit array;
    // the length and address checks keep the answer from writing to a buffer that is not there.
    if (op == QK8_DCMD_PD_AU_INFO_GET && b->numDataBufElements > 3 && b->databuf[3].address) {
        // One allocation unit, firmware-managed in value and populated copy.
        for (U32 i : {3u, 8u}) {
            // The populated copy in buffer 8 is checked separately, because the condition above
            // only vouches for buffer 3.
            if (b->numDataBufElements <= i || !b->databuf[i].address)
                continue;
            auto* a = bufferOf<QK8_PD_AU_INFO_ARRAY>(b, i);
            a->arrayHeader.availableNumberOfElements = 1;
            a->arrayHeader.numberOfArrayElements = 1;
            a->arrayHeader.sizeOfEachElementInBytes = sizeof(QK8_PD_AU_INFO);
            qk8SetField(&a->_pdAuInfoArray[0], *qk8FindField(kQk8PdAuInfoFieldTable, "security.fwManaged"), 1);
        }
    }
    if (op == QK8_DCMD_PD_SEC_KEY_ID_GET) {
        auto* key = bufferOf<QK8_SECURITY_STR>(b, 2);
        // The key is sent as a length and raw bytes with no terminator, so it may hold unprintable
        // bytes. With the default settings the length and the number of references are both 0.
        key->length = static_cast<U16>(gDrive->keyId.size());
        memcpy(key->keyString, gDrive->keyId.data(), gDrive->keyId.size());
        auto* refs = bufferOf<QK8_REF_ARRAY>(b, 3);
        refs->arrayHeader.availableNumberOfElements = static_cast<U16>(gDrive->sharingDrives.size());
        refs->arrayHeader.numberOfArrayElements = refs->arrayHeader.availableNumberOfElements;
        refs->arrayHeader.sizeOfEachElementInBytes = sizeof(QK8_REF);
        for (size_t i = 0; i < gDrive->sharingDrives.size(); ++i)
            refs->refArray[i].qkDevRef.persistentId = gDrive->sharingDrives[i];
    }
}

class PdOperationsTest : public CtrlTest {
 protected:
    void SetUp() override
    {
        CtrlTest::SetUp();
        // The key id cache belongs to the class and outlives a single drive object, so it is
        // emptied before and after each test; a key left by another test would otherwise answer
        // without a request.
        PdDataQki::resetKeyIdCacheForTest();
        gDrive = &drive;
        gAnswer = answerDrive;
    }
    void TearDown() override
    {
        gDrive = nullptr;
        PdDataQki::resetKeyIdCacheForTest();
        CtrlTest::TearDown();
    }
    // The caller owns the returned drive and deletes it, unless it hands it on as the first test
    // does with its target.
    PdDataQki* make(U16 pid = kPid) { return new PdDataQki(ctrl.get(), new PdIdQki(252, 3, pid, 252)); }
    // The sends after the drive's records were read.
    std::vector<Sent> operationSends() const
    {
        // Drops the drive, unit and controller info reads, which depend on what is already held,
        // and leaves the operation itself. Commands that are not passthrough are kept, so an
        // unexpected one would break the count of one send.
        std::vector<Sent> out;
        for (const Sent& s : gSent)
            if (opcodeOf(s) != QK8_DCMD_PD_INFO_GET && opcodeOf(s) != QK8_DCMD_PD_AU_INFO_GET &&
                opcodeOf(s) != QK8_DCMD_CTRL_INFO_GET)
                out.push_back(s);
        return out;
    }
    // gDrive points at this member. gtest builds a new fixture for each test, so settings do not
    // leak from one test to the next.
    DriveFirmware drive;
};

DCMD_MBOX mbox(std::function<void(DCMD_MBOX&)> fill)
{
    // The mailbox starts zeroed, and the whole of it is compared later, so a byte that the library
    // sets and fill does not name makes the case fail.
    DCMD_MBOX m{};
    fill(m);
    return m;
}

TEST_F(PdOperationsTest, EveryOperationSendsItsOpcodeMailboxAndRecords)
{
    PdDataQki* target = make(6);
    PhysicalDevice targetPd(target, ctrl.get());
    // The target's records: a reference of its own.
    gAnswer = [](_AK8_LIB_CMD_PARAM_T* b, size_t n) {
        // The ordinary answer runs first and only the static reference of drive 6 is then
        // replaced. Without this both drives would report the reference of drive 5 and a swapped
        // copyback mailbox would go unnoticed.
        answerDrive(b, n);
        _AK8_DCMD_PASSTHRU_T frame;
        memcpy(&frame, bufferOf(b, 0), sizeof frame);
        if (frame.opCode == QK8_DCMD_PD_INFO_GET && frame.mbox.s[0] == 6)
            bufferOf<QK8_PD_STATIC_INFO>(b, 2)->ref.ref = kTargetRef;
    };
    U32 targetRef = 0;
    // Reads the target's records now and proves that the replaced answer took effect before the
    // copyback case depends on it.
    ASSERT_EQ(target->getQkPdRef(&targetRef), 0);
    ASSERT_EQ(targetRef, kTargetRef);
    std::string psid = "PSID0123456789";
    // Starts zeroed and is passed through eraseP, so the reference checked after the loop must
    // have been written into this caller's record by startSecureErase.
    QK8_SECURE_ERASE_INFO erase{};
    QK8_SECURE_ERASE_INFO* eraseP = &erase;
    QK8_PD_NVME_FORMAT_INFO_ARRAY format{};
    // The number of formats ends up in mailbox byte 4 of startDriveReconfig, which is why that
    // case expects 1 there.
    format.arrayHeader.availableNumberOfElements = 1;

    // Each entry pairs a call with the one command it must produce. A record given here is
    // compared from its first byte and may be shorter than the buffer sent.
    struct Case {
        const char* name;
        std::function<int(PdDataQki&)> run;
        U32 opcode;
        DCMD_MBOX mbox;
        std::vector<std::vector<U8>> records;  // data buffers after the frame (empty: none checked)
    };
    auto w0 = [](U32 v) { return mbox([v](DCMD_MBOX& m) { m.w[0] = v; }); };
    // Byte 4 is the first one after the 32-bit reference. For suspend and resume it selects the
    // operation: 0 the current one, 1 the rebuild, 2 the copyback.
    auto w0b4 = [](U32 v, U8 b) {
        return mbox([v, b](DCMD_MBOX& m) {
            m.w[0] = v;
            m.b[4] = b;
        });
    };
    std::vector<U8> psidRecord(512, 0);
    // The record is 512 bytes with the length first and the text from byte 2. For this PSID byte 0
    // is 14, bytes 2 to 15 hold the characters and the rest stays zero.
    psidRecord[0] = static_cast<U8>(psid.size());
    memcpy(psidRecord.data() + 2, psid.data(), psid.size());
    std::vector<U8> globalSpare(16, 0);
    // The spare record names the drive by its dynamic reference at offset 8; on a little-endian
    // host the bytes are 05 00 09 00.
    memcpy(globalSpare.data() + 8, &kDynamicRef, 4);
    globalSpare[0] = 1;  // the facade's header: type 1, 16 bytes
    globalSpare[4] = 16;
    globalSpare[12] = 0x02;  // enclosure affinity only
    // Most operations send the static reference. The secure calls, setState, removeHotSpare and
    // stopSecureErase send the dynamic one. makeSpare and startSecureErase leave the mailbox empty
    // because their record names the drive.
    const Case cases[] = {
        {"startRebuild", [](PdDataQki& d) { return d.startRebuild(); }, QK8_DCMD_PD_REBUILD_START, w0(kStaticRef), {}},
        {"abortRebuild", [](PdDataQki& d) { return d.abortRebuild(); }, QK8_DCMD_PD_REBUILD_STOP, w0(kStaticRef), {}},
        {"startClear", [](PdDataQki& d) { return d.startClear(); }, QK8_DCMD_PD_CLEAR_START, w0(kStaticRef), {}},
        {"abortClear", [](PdDataQki& d) { return d.abortClear(); }, QK8_DCMD_PD_CLEAR_STOP, w0(kStaticRef), {}},
        {"startCopyBack",
         [&](PdDataQki& d) { return d.startCopyBack(&targetPd); },
         QK8_DCMD_PD_COPYBACK_START,
         mbox([](DCMD_MBOX& m) {
             // The drive passed as argument goes first and the drive the call is made on second,
             // both by static reference.
             m.w[0] = kTargetRef;
             m.w[1] = kStaticRef;
         }),
         {}},
        {"abortCopyBack",
         [](PdDataQki& d) { return d.abortCopyBack(); },
         QK8_DCMD_PD_COPYBACK_STOP,
         w0(kStaticRef),
         {}},
        {"startLocate(30)",
         [](PdDataQki& d) { return d.startLocate(30); },
         QK8_DCMD_PD_LOCATE_START,
         mbox([](DCMD_MBOX& m) {
             // Locate takes the bare drive id, not a reference with a sequence number. The
             // duration sits in bytes 2 and 3, where a full reference would have its sequence
             // number.
             m.s[0] = kPid;
             m.s[1] = 30;
         }),
         {}},
        {"stopLocate",
         [](PdDataQki& d) { return d.stopLocate(); },
         QK8_DCMD_PD_LOCATE_STOP,
         mbox([](DCMD_MBOX& m) { m.s[0] = kPid; }),
         {}},
        {"markMissing", [](PdDataQki& d) { return d.markMissing(); }, QK8_DCMD_PD_MARK_MISSING, w0(kStaticRef), {}},
        {"prepareForRemoval",
         [](PdDataQki& d) { return d.prepareForRemoval(); },
         QK8_DCMD_PD_PREPARE_REMOVAL,
         w0(kStaticRef),
         {}},
        {"undoPrepareForRemoval",
         [](PdDataQki& d) { return d.undoPrepareForRemoval(); },
         QK8_DCMD_PD_UNDO_PREPARE_REMOVAL,
         w0(kStaticRef),
         {}},
        {"startDriveRecovery",
         [](PdDataQki& d) { return d.startDriveRecovery(); },
         QK8_DCMD_PD_RECOVERY_START,
         w0(kStaticRef),
         {}},
        {"stopDriveRecovery",
         [](PdDataQki& d) { return d.stopDriveRecovery(); },
         QK8_DCMD_PD_RECOVERY_STOP,
         w0(kStaticRef),
         {}},
        {"pdReprovision",
         [&](PdDataQki& d) { return d.pdReprovision(psid); },
         QK8_DCMD_PD_REPROVISION_PSID,
         w0(kStaticRef),
         {psidRecord}},
        {"setJBODSecure", [](PdDataQki& d) { return d.setJBODSecure(); }, QK8_DCMD_PD_JBOD_SECURE, w0(kDynamicRef), {}},
        {"setUGoodSecure(1)",
         [](PdDataQki& d) { return d.setUGoodSecure(1); },
         QK8_DCMD_PD_UNCONFIGURED_GOOD_SECURE,
         w0b4(kDynamicRef, 1),
         {}},
        {"suspendCurrent",
         [](PdDataQki& d) { return d.suspendCurrent(); },
         QK8_DCMD_PD_OPERATION_SUSPEND,
         w0b4(kStaticRef, 0),
         {}},
        {"suspendRebuild",
         [](PdDataQki& d) { return d.suspendRebuild(); },
         QK8_DCMD_PD_OPERATION_SUSPEND,
         w0b4(kStaticRef, 1),
         {}},
        {"suspendCopyback",
         [](PdDataQki& d) { return d.suspendCopyback(); },
         QK8_DCMD_PD_OPERATION_SUSPEND,
         w0b4(kStaticRef, 2),
         {}},
        {"resumeCurrent",
         [](PdDataQki& d) { return d.resumeCurrent(); },
         QK8_DCMD_PD_OPERATION_RESUME,
         w0b4(kStaticRef, 0),
         {}},
        {"resumeRebuild",
         [](PdDataQki& d) { return d.resumeRebuild(); },
         QK8_DCMD_PD_OPERATION_RESUME,
         w0b4(kStaticRef, 1),
         {}},
        {"resumeCopyback",
         [](PdDataQki& d) { return d.resumeCopyback(); },
         QK8_DCMD_PD_OPERATION_RESUME,
         w0b4(kStaticRef, 2),
         {}},
        {"setState(2, 9, 1, 1)",
         [](PdDataQki& d) { return d.setState(2, 9, 1, 1); },
         QK8_DCMD_PD_STATE_SET,
         mbox([](DCMD_MBOX& m) {
             // The arguments are packed behind the reference without gaps: the two 16-bit values
             // at bytes 4 and 6, the two flags at bytes 8 and 9.
             m.w[0] = kDynamicRef;
             m.s[2] = 2;
             m.s[3] = 9;
             m.b[8] = 1;
             m.b[9] = 1;
         }),
         {}},
        {"replaceMissingDrive",
         [](PdDataQki& d) { return d.replaceMissingDrive(0x00040001, 2); },
         QK8_DCMD_PD_REPLACE_MISSING,
         mbox([](DCMD_MBOX& m) {
             // The second reference is passed through unchanged in bytes 4 to 7, followed by the
             // row value in byte 8.
             m.w[0] = kStaticRef;
             m.w[1] = 0x00040001;
             m.b[8] = 2;
         }),
         {}},
        {"removeHotSpare",
         [](PdDataQki& d) { return d.removeHotSpare(); },
         QK8_DCMD_HOT_SPARE_REMOVE,
         w0(kDynamicRef),
         {}},
        {"makeSpare(nullptr, true)",
         [](PdDataQki& d) { return d.makeSpare(nullptr, true); },
         QK8_DCMD_HOT_SPARE_CREATE,
         DCMD_MBOX{},
         {globalSpare}},
        {"startSecureErase",
         [&](PdDataQki& d) { return d.startSecureErase(&eraseP); },
         QK8_DCMD_PD_SECURE_ERASE_START,
         DCMD_MBOX{},
         {}},
        {"stopSecureErase",
         [](PdDataQki& d) { return d.stopSecureErase(); },
         QK8_DCMD_PD_SECURE_ERASE_STOP,
         w0(kDynamicRef),
         {}},
        {"stopDriveReconfig",
         [](PdDataQki& d) { return d.stopDriveReconfig(); },
         QK8_DCMD_PD_NVME_RECONFIGURE_STOP,
         w0(kStaticRef),
         {}},
        {"startDriveReconfig",
         [&](PdDataQki& d) { return d.startDriveReconfig(&format); },
         QK8_DCMD_PD_NVME_RECONFIGURE_START,
         w0b4(kStaticRef, 1),
         {}},
    };
    for (const Case& c : cases) {
        // A new drive per case holds no records yet, so no case depends on what an earlier one
        // read or changed.
        PdDataQki* d = make();
        gSent.clear();
        EXPECT_EQ(c.run(*d), 0) << c.name;
        std::vector<Sent> sends = operationSends();
        // The sends are already copied, so the drive can go before the assertions, which may leave
        // the test early.
        delete d;
        ASSERT_EQ(sends.size(), 1u) << c.name;
        _AK8_DCMD_PASSTHRU_T f = sends[0].frame();
        EXPECT_EQ(f.opCode, c.opcode) << c.name;
        EXPECT_EQ(memcmp(&f.mbox, &c.mbox, sizeof f.mbox), 0)
            << c.name << ": w0 " << std::hex << f.mbox.w[0] << " w1 " << f.mbox.w[1];
        for (size_t i = 0; i < c.records.size(); ++i) {
            // Records follow the frame and the empty second buffer.
            ASSERT_GT(sends[0].buffers.size(), i + 2) << c.name;
            // Index 0 is the frame and index 1 the empty buffer, so the first record is found at
            // index 2.
            const std::vector<U8>& got = sends[0].buffers[i + 2].bytes;
            ASSERT_GE(got.size(), c.records[i].size()) << c.name;
            EXPECT_EQ(std::vector<U8>(got.begin(), got.begin() + c.records[i].size()), c.records[i]) << c.name;
        }
    }
    // The erase record names the drive by its dynamic-info reference.
    EXPECT_EQ(erase.ref.ref, kDynamicRef);
}

TEST_F(PdOperationsTest, RefusedStateChangeKeepsTheCachedStateAndAcceptedOneShowsAtOnce)
{
    PdDataQki* d = make();
    U16 state = 0;
    // This first read puts the state in the cache, so the refused call has something it could
    // wrongly overwrite.
    ASSERT_EQ(d->getFwState(&state), 0);
    drive.refusedOpcode = QK8_DCMD_PD_STATE_SET;
    EXPECT_NE(d->setState(QK8_PD_STATE_RAID_CONFIGURED, 9, 0, 0), 0);
    ASSERT_EQ(d->getFwState(&state), 0);
    EXPECT_EQ(state, QK8_PD_STATE_UNCONFIGURED);
    drive.refusedOpcode = 0;
    EXPECT_EQ(d->setState(QK8_PD_STATE_RAID_CONFIGURED, 9, 0, 0), 0);
    ASSERT_EQ(d->getFwState(&state), 0);
    // The simulated firmware still reports the drive as unconfigured, so the new value can only
    // come from the cache that setState updated, not from another read.
    EXPECT_EQ(state, QK8_PD_STATE_RAID_CONFIGURED);
    delete d;
}

TEST_F(PdOperationsTest, EmptyPsidSendsTheBareRequest)
{
    PdDataQki* d = make();
    std::string empty;
    gSent.clear();
    ASSERT_EQ(d->pdReprovision(empty), 0);
    std::vector<Sent> sends = operationSends();
    ASSERT_EQ(sends.size(), 1u);
    // Starts behind the frame and the second buffer. It holds whether the record buffers are
    // present but empty or left out altogether.
    for (size_t i = 2; i < sends[0].buffers.size(); ++i)
        EXPECT_TRUE(sends[0].buffers[i].bytes.empty()) << "no PSID record with an empty PSID";
    delete d;
}

TEST_F(PdOperationsTest, KeyIdOfAFirmwareManagedDriveIsCachedForTheDrivesThatShareIt)
{
    // The literal is split because a hex escape takes in all hex digits that follow: joined, \x01A
    // would become the single character 0x1A. The key is 9 bytes long, and its control byte comes
    // back as a space.
    drive.keyId =
        "KEY-ID-\x01"
        "A";
    drive.sharingDrives = {kPid, 6};
    PdDataQki* a = make(kPid);
    std::string key;
    QK8_REF_ARRAY* refs = nullptr;
    ASSERT_EQ(a->getKeyID(key, &refs), 0);
    EXPECT_EQ(key, "KEY-ID- A") << "printable characters only";
    ASSERT_NE(refs, nullptr);
    // Only the sends of the second drive are to be examined, so those of the first read are
    // dropped here.
    gSent.clear();
    PdDataQki* b = make(6);
    std::string keyB;
    QK8_REF_ARRAY* refsB = nullptr;
    ASSERT_EQ(b->getKeyID(keyB, &refsB), 0);
    EXPECT_EQ(keyB, key);
    // Both drives get the same list object, not equal copies, so the test frees neither pointer.
    EXPECT_EQ(refsB, refs);
    for (const Sent& s : gSent)
        EXPECT_NE(opcodeOf(s), QK8_DCMD_PD_SEC_KEY_ID_GET) << "the cache answers";
    delete a;
    delete b;
}

TEST_F(PdOperationsTest, AllowedOperationsAreReadAfreshForEachQuery)
{
    PdDataQki* d = make();
    // Starts as true so that the false expected below must have been written by the call.
    bool allowed = true;
    gSent.clear();
    ASSERT_EQ(d->isReprovisionAllowed(&allowed), 0);
    EXPECT_FALSE(allowed);
    ASSERT_EQ(d->isForeignImportAllowed(&allowed), 0);
    unsigned reads = 0;
    for (const Sent& s : gSent)
        if (opcodeOf(s) == QK8_DCMD_PD_ALLOWED_OPERATIONS_GET) {
            ++reads;
            EXPECT_EQ(s.frame().mbox.s[0], kPid);
        }
    // Two different queries on one drive cost two requests, so an answer is not kept from one
    // query to the next.
    EXPECT_EQ(reads, 2u);
    delete d;
}

// Each part of a drive's records (drive info, unit info, inquiry data) is read once and
// answers later asks from what is held; a forced read fetches the drive info again.
TEST_F(PdOperationsTest, RecordsAreReadOncePerPartAndTheDriveInfoAgainWhenForced)
{
    // The first three fields are the arguments of getQkPdInfo, the last two the numbers of
    // requests that this ask alone may cause.
    struct Ask {
        bool units, inquiry, force;
        unsigned driveReads, unitReads;
    };
    // The asks run in order on one drive, so each count depends on those before it. The first
    // reads the drive info, the third the units, the fifth the inquiry data; the sixth wants both
    // and sends nothing. The forced seventh repeats only the drive info, and the eighth shows that
    // units and inquiry data are still held.
    const Ask managed[] = {
        {false, false, false, 1, 0}, {false, false, false, 0, 0}, {true, false, false, 0, 1},
        {true, false, false, 0, 0},  {false, true, false, 0, 1},  {true, true, false, 0, 0},
        {false, false, true, 1, 0},  {true, true, false, 0, 0},   {true, false, true, 1, 0},
    };
    // A drive without units is never asked for them.
    const Ask unmanaged[] = {{true, true, false, 1, 0}, {true, true, false, 0, 0}, {false, true, true, 1, 0}};
    for (bool fwManaged : {true, false}) {
        // Set before the drive is made, because its first info read delivers the unit count that
        // steers the later requests.
        drive.fwManaged = fwManaged;
        PdDataQki* d = make();
        // The two tables have different lengths, so both are turned into spans to give the
        // conditional one common type.
        std::span<const Ask> asks = fwManaged ? std::span<const Ask>(managed) : std::span<const Ask>(unmanaged);
        for (size_t i = 0; i < asks.size(); ++i) {
            const Ask& a = asks[i];
            // Clearing before each ask makes the counts below those of this ask and not a running
            // total.
            gSent.clear();
            EXPECT_EQ(d->getQkPdInfo(a.units, a.inquiry, a.force), 0) << fwManaged << " ask " << i;
            unsigned driveReads = 0, unitReads = 0;
            for (const Sent& s : gSent) {
                driveReads += opcodeOf(s) == QK8_DCMD_PD_INFO_GET;
                unitReads += opcodeOf(s) == QK8_DCMD_PD_AU_INFO_GET;
            }
            EXPECT_EQ(driveReads, a.driveReads) << fwManaged << " ask " << i;
            EXPECT_EQ(unitReads, a.unitReads) << fwManaged << " ask " << i;
        }
        delete d;
    }
}

}  // namespace

// The PCIe analyzer family through its dispatcher: initialisation, the request
// checks, the copy into read buffers, the library queries, reservations and the
// device commands.
#include "arklib/TraxTestSupport.h"

using namespace ak8test;

namespace {

// Every opcode of the family with whether the reservation check guards it.
struct OpcodeRow {
    // Written as numbers rather than constants, so the table checks the values a caller really
    // sends.
    U32 opcode;
    // True means a caller whose id differs from the recorded owner is turned away with
    // TRAX_STATUS_APPLICATION_ID_MISMATCH before the command does anything else that these tests
    // look at.
    bool guarded;
};
// Two tests walk the rows in this order against one controller, so a command that runs leaves its
// effect for the rows after it. A new opcode needs a row here, or neither walk covers it.
const OpcodeRow kOpcodes[] = {
    {0x6000001, false}, {0x6000002, false}, {0x1, false},       {0x2, false},       {0x3, false},
    {0x4000001, false}, {0x4000002, false}, {0x4000003, true},  {0x3000001, false}, {0x3000002, false},
    {0x3000003, true},  {0x5000001, false}, {0x5000003, true},  {0x5000002, false}, {0x1000009, false},
    {0x1000001, false}, {0x1000011, false}, {0x2000001, false}, {0x2000002, false}, {0x2000003, true},
    {0x2000004, false}, {0x1000005, true},  {0x1000006, true},  {0x1000007, true},  {0x1000008, true},
    {0x1000012, false},
};

// Controller 0 is the RAID controller with the analyzer and controller 1 an HBA without one. The
// tests expect the family to be initialised already when they start, which is why those about
// initialisation send an exit first.
class TraxFamilyTest : public TraxTest {
 protected:
    AK8_CONTROLLER_T* raid() { return ctrl(0); }
    // Returns the status inside the command, not the result of the run, so a refusal by the
    // analyzer comes back as the analyzer's own code. The id travels only in the parameters; the
    // caller itself stays without an id.
    U32 reserve(U32 high, U32 low)
    {
        Trax t(TRAX_OP_DEVICE_RESERVE);
        t.params(high, low);
        t.run();
        return t.status();
    }
};

// ---- dispatcher ----

TEST_F(TraxFamilyTest, OnlyInitialisationRunsBeforeInitAndAfterExit)
{
    // The fixture has already initialised the family, so the state before initialisation has to be
    // reached by leaving it.
    Trax exit(TRAX_LIBRARY_EXIT);
    ASSERT_EQ(exit.run(), 0u);
    for (const OpcodeRow& row : kOpcodes) {
        // Running this row would bring the family up again, and the rows after it would no longer
        // be refused.
        if (row.opcode == TRAX_LIBRARY_INIT)
            continue;
        // No row gets a receive buffer, an owner's id or a record, yet all must give the same
        // status. That holds only while the initialisation check comes ahead of the reservation
        // and parameter checks.
        Trax t(row.opcode);
        EXPECT_EQ(t.run(), AK8_STATUS_TRAX_NOT_INITIALIZED) << std::hex << row.opcode;
        EXPECT_EQ(t.akStatus(), AK8_STATUS_TRAX_NOT_INITIALIZED);
    }
    Trax init(TRAX_LIBRARY_INIT);
    EXPECT_EQ(init.run(), 0u);
    Trax version(TRAX_OP_GET_VERSION);
    version.receive(32);
    EXPECT_EQ(version.run(), 0u);
}

// Buffer zero carries an 8-byte header followed by the 64-byte command, 72 bytes together. 71 must
// fail and 72 must pass, which pins the limit from both sides.
TEST_F(TraxFamilyTest, BufferZeroMustHoldHeaderAndCommand)
{
    struct Case {
        const char* what;
        U32 buffers;
        bool address;
        U32 length;
        U32 expected;
    };
    const Case cases[] = {
        {"no buffers", 0, true, 72, AK8_STATUS_NULL_ARGUMENT},
        {"no address", 1, false, 72, AK8_STATUS_NULL_ARGUMENT},
        {"header only", 1, true, 8, AK8_STATUS_NULL_ARGUMENT},
        {"one byte short of the command", 1, true, 71, AK8_STATUS_NULL_ARGUMENT},
        {"header and command", 1, true, 72, 0},
    };
    for (const Case& c : cases) {
        Trax t(TRAX_OP_GET_DEVICE_COUNT);
        t.request()->numDataBufElements = c.buffers;
        // The command is put in place by hand for each row, so a refusal can come only from how
        // the buffer is described and not from its contents.
        memcpy(t.buffer0().data() + TRAX_COMMAND_OFFSET, &t.cmd, sizeof t.cmd);
        // The stated length is independent of the real size of the storage, which lets a row claim
        // 8 or 71 bytes over the same data.
        t.setBufferZero(c.address ? t.buffer0().data() : nullptr, c.length);
        EXPECT_EQ(t.run(), c.expected) << c.what;
        EXPECT_EQ(t.akStatus(), c.expected) << c.what;
    }
}

// An unknown opcode and an unknown controller give different library statuses, but both leave
// TRAX_STATUS_FAILED in the command.
TEST_F(TraxFamilyTest, TableLookupFailures)
{
    Trax unknown(0x7000001);
    EXPECT_EQ(unknown.run(), AK8_STATUS_TRAX_UNSUPPORTED_CMD);
    EXPECT_EQ(unknown.status(), TRAX_STATUS_FAILED);

    Trax noDevice(TRAX_OP_DEVICE_PING, 7);
    EXPECT_EQ(noDevice.run(), AK8_STATUS_TRAX_DEVICE_NOT_FOUND);
    EXPECT_EQ(noDevice.status(), TRAX_STATUS_FAILED);

    // Library queries name no device.
    Trax count(TRAX_OP_GET_DEVICE_COUNT, 7);
    // The same device number 7 that failed the ping above is ignored here.
    EXPECT_EQ(count.run(), 0u);
}

TEST_F(TraxFamilyTest, RecordIsCopiedIntoEveryReadBuffer)
{
    // Four buffers: number zero for the command and numbers 1 to 3 for the read buffers described
    // below.
    Trax t(TRAX_OP_GET_VERSION, 0, 0, 4);
    t.receive(64);
    // The 0xCC filling makes each byte the copy leaves alone visible afterwards.
    std::vector<U8> big(100, 0xCC), tiny(6, 0xCC), small(16, 0xCC);
    big[0] = 0xC0;  // the two top bits of the info byte stay
    t.request().buf(1, big.data(), 100, AK8_DIR_READ);
    t.request().buf(2, tiny.data(), 6, AK8_DIR_READ);
    t.request().buf(3, small.data(), 16, AK8_DIR_READ);
    ASSERT_EQ(t.run(), 0u);
    // The length starts as the room offered, 64, and comes back as the bytes written, 20.
    EXPECT_EQ(t.cmd.ReceiveBuffLen, 20u);

    // The low three bits become 1 and the next three 7, while the preset 0xC0 survives: 0xC0 +
    // 0x01 + 0x38 = 0xF9. The copy therefore has to merge into this byte instead of storing a new
    // one.
    EXPECT_EQ(big[0], 0xC0 | 1 | (7 << 3));
    EXPECT_EQ(rd32(big, 4), 20u);
    EXPECT_EQ(rd32(big, 8), 0x1A150005u);
    // The record starts after the 8-byte buffer header, so its own size word at offset 4 lands at
    // offset 12. The last record byte is at 8 + 20 - 1 = 27.
    EXPECT_EQ(rd32(big, 12), 20u);
    EXPECT_EQ(big[28], 0xCC) << "nothing past the record";
    EXPECT_EQ(tiny, std::vector<U8>(6, 0xCC)) << "a buffer shorter than its header is skipped";
    EXPECT_EQ(rd32(small, 4), 16u);
    EXPECT_EQ(rd32(small, 8), 0x1A150005u);
    // Clipping does not rewrite the record: only 16 - 8 = 8 of its bytes fit, and its size word
    // still says 20.
    EXPECT_EQ(rd32(small, 12), 20u);

    const _AK8_RSP_STATUS_T& rsp = t.request()->cmdRsp;
    EXPECT_EQ(rsp.dataBufStatus.dataBufStat.dataBuffer[0].bufferLength, 72u);
    EXPECT_EQ(rsp.dataBufStatus.dataBufStat.dataBuffer[0].info & 7, 7);
}

// An address and a length are both required. Each opcode is tried twice, with one of the two
// missing in turn, and must refuse before writing anything.
TEST_F(TraxFamilyTest, RecordsNeedAReceiveBuffer)
{
    setReg(kEven + 0, 1);
    const U32 opcodes[] = {0x1,       0x1000001, 0x1000011, 0x2000001, 0x2000002, 0x2000004,
                           0x3000001, 0x3000002, 0x4000001, 0x4000002, 0x5000001, 0x5000002};
    for (U32 opcode : opcodes) {
        for (U32 room : {0u, 16u}) {
            Trax t(opcode);
            // Sets address and length together; the branch below then takes away just one of them,
            // so the other is known to be valid.
            t.receive(16);
            if (room == 0)
                t.cmd.ReceiveBuffLen = 0;  // an address without room
            else
                t.cmd.ReceiveBuffAddr = 0;  // room without an address
            // The run reports only that the family failed. The reason is in the command's status,
            // so both have to be checked.
            EXPECT_EQ(t.run(), AK8_STATUS_FW_TRAX) << std::hex << opcode;
            EXPECT_EQ(t.status(), TRAX_STATUS_INVALID_PARAMETER) << std::hex << opcode;
            // The 0xEE filling of the output must be whole, also when the command still holds its
            // address.
            EXPECT_EQ(t.out, std::vector<U8>(16, 0xEE)) << std::hex << opcode;
        }
    }
}

// ---- initialisation and library queries ----

TEST_F(TraxFamilyTest, InitialisationJoinsTheControllerThatOffersPdi)
{
    AK8_CONTROLLER_T* c = raid();
    // Compared as a whole value, so an additional flag fails the test as much as a missing one.
    EXPECT_EQ(c->traxFlags, AK8_TRAX_FLAG_PEA_CAPABLE | AK8_TRAX_FLAG_PDI_PASSTHRU | AK8_TRAX_FLAG_ACTIVE_DEVICE);
    EXPECT_EQ(c->traxTarget.DID, 0u);
    EXPECT_EQ(c->traxTarget.hwVersion, 2u) << "top byte of the version register";
    EXPECT_EQ(c->traxTarget.peaCapable, 1u);
    EXPECT_EQ(c->traxTarget.maxStations, 1u);
    EXPECT_EQ(c->traxTarget.maxPtraceCounts, 2u);
    EXPECT_EQ(ctrl(1)->traxFlags, 0) << "the HBA has no analyzer";

    // A joined controller is left as it is by a second initialisation.
    setReg(0x2905158, 0x07000000);
    // The register now has 7 in its top byte. A second initialisation that read it again would
    // turn version 2 into 7.
    initFamily();
    EXPECT_EQ(c->traxTarget.hwVersion, 2u);

    // Exit has to undo the join completely: the flags, the target and the mark that the family is
    // initialised. Otherwise the next initialisation would take the controller for one already
    // joined.
    Trax exit(TRAX_LIBRARY_EXIT);
    ASSERT_EQ(exit.run(), 0u);
    EXPECT_EQ(c->traxFlags, 0);
    EXPECT_EQ(c->traxTarget.peaCapable, 0u);
    EXPECT_EQ(gAK8System.m_traxInitalized, 0);
}

// The version falls back to 1 when its register can't be read, and the controller is joined all
// the same.
TEST_F(TraxFamilyTest, UnreadableVersionRegisterGivesVersionOne)
{
    // Without this exit the controller would still count as joined, its version would not be read
    // again, and the injected failure would go unnoticed.
    Trax exit(TRAX_LIBRARY_EXIT);
    ASSERT_EQ(exit.run(), 0u);
    probe().faults.failingReads.insert(0x2905158);
    initFamily();
    EXPECT_EQ(raid()->traxTarget.hwVersion, 1u);
    EXPECT_TRUE(raid()->traxFlags & AK8_TRAX_FLAG_PEA_CAPABLE);
}

TEST_F(TraxFamilyTest, VersionRecordClippedToTheReceiveBuffer)
{
    // The words are little-endian: the first four bytes read as 0x1A150005, the next four as the
    // record's size, 20.
    const U8 whole[20] = {0x05, 0x00, 0x15, 0x1A, 20, 0, 0, 0, 0x02, 0, 0x01, 0, 0x02, 0, 0x01, 0, 6, 0, 13, 4};
    Trax full(TRAX_OP_GET_VERSION);
    full.receive(64);
    ASSERT_EQ(full.run(), 0u);
    EXPECT_EQ(full.record(), std::vector<U8>(whole, whole + 20));

    Trax clipped(TRAX_OP_GET_VERSION);
    clipped.receive(10);
    ASSERT_EQ(clipped.run(), 0u);
    // The smaller of room and record: 10 of 20 bytes here, against 20 with the room of 64 above.
    EXPECT_EQ(clipped.cmd.ReceiveBuffLen, 10u);
    EXPECT_EQ(clipped.record(), std::vector<U8>(whole, whole + 10));

    // No room at all is an error, not a record clipped to nothing.
    Trax none(TRAX_OP_GET_VERSION);
    EXPECT_EQ(none.run(), AK8_STATUS_FW_TRAX);
    EXPECT_EQ(none.status(), TRAX_STATUS_INVALID_PARAMETER);
}

TEST_F(TraxFamilyTest, DeviceCount)
{
    Trax t(TRAX_OP_GET_DEVICE_COUNT);
    ASSERT_EQ(t.run(), 0u);
    EXPECT_EQ(t.status(), TRAX_STATUS_SUCCESS);
    // The count comes back in the command itself, so this query works without a receive buffer.
    EXPECT_EQ(t.cmd.Result, 1u);
}

TEST_F(TraxFamilyTest, DeviceCountWithoutAnalyzer)
{
    // The fixture's controllers have to go first, or the RAID controller would still be counted.
    ak8ResetForTest();
    bringUp({1});  // the HBA alone
    initFamily();
    Trax t(TRAX_OP_GET_DEVICE_COUNT);
    // Finding no analyzer counts as an answer. The run and the library status stay 0, and only the
    // command's status tells the caller.
    EXPECT_EQ(t.run(), 0u);
    EXPECT_EQ(t.akStatus(), 0u);
    EXPECT_EQ(t.status(), TRAX_STATUS_NO_DEVICE);
    EXPECT_EQ(t.cmd.Result, 0u);
}

// The list is an 8-byte header and 16 bytes for each device, 24 bytes for the one analyzer. Less
// than 8 bytes of room writes nothing, 8 to 23 gives a header that names only itself, and 24 or
// more gives the whole list.
TEST_F(TraxFamilyTest, DeviceListByRoom)
{
    struct Case {
        U32 room;
        U32 expected;
        U32 status;
        U32 size;  // list size written, 0 = nothing written
    };
    // The pairs 7 and 8, and 23 and 24, sit on both sides of each limit.
    const Case cases[] = {
        {0, AK8_STATUS_FW_TRAX, TRAX_STATUS_INVALID_PARAMETER, 0},
        {7, AK8_STATUS_FW_TRAX, TRAX_STATUS_INVALID_PARAMETER, 0},
        {8, AK8_STATUS_FW_TRAX, TRAX_STATUS_NO_DEVICE, 8},
        {23, AK8_STATUS_FW_TRAX, TRAX_STATUS_NO_DEVICE, 8},
        {24, 0, TRAX_STATUS_SUCCESS, 24},
        {64, 0, TRAX_STATUS_SUCCESS, 24},
    };
    for (const Case& c : cases) {
        Trax t(TRAX_OP_GET_DEVICE_LIST);
        t.receive(c.room);
        EXPECT_EQ(t.run(), c.expected) << c.room;
        EXPECT_EQ(t.status(), c.status) << c.room;
        // Unlike the version query, this command doesn't report the bytes written here; a caller
        // takes them from the size word in the list.
        EXPECT_EQ(t.cmd.ReceiveBuffLen, c.room) << "left as it was";
        if (!c.size) {
            EXPECT_EQ(t.out, std::vector<U8>(c.room, 0xEE)) << c.room;
            continue;
        }
        EXPECT_EQ(rd32(t.out, 0), 0x1A150000u) << c.room;
        EXPECT_EQ(rd32(t.out, 4), c.size) << c.room;
        if (c.size == 24) {
            EXPECT_EQ(rd32(t.out, 8), 0u) << "DID of the RAID controller";
            EXPECT_EQ(rd32(t.out, 12), 1u);
        }
    }
}

// ---- reservations ----

TEST_F(TraxFamilyTest, ReserveUseAndRelease)
{
    EXPECT_EQ(reserve(5, 6), TRAX_STATUS_SUCCESS);
    EXPECT_EQ(raid()->traxTarget.appIdHighInScratchpad, 5u);
    EXPECT_EQ(raid()->traxTarget.appIdLowInScratchpad, 6u);
    EXPECT_EQ(analyzer().ownerHigh, 5u);
    EXPECT_EQ(analyzer().ownerLow, 6u);

    struct Case {
        const char* who;
        U32 high, low;
        U32 expected;
        U32 status;
    };
    const Case cases[] = {
        {"the owner", 5, 6, 0, TRAX_STATUS_SUCCESS},
        {"another application", 7, 8, AK8_STATUS_FW_TRAX, TRAX_STATUS_APPLICATION_ID_MISMATCH},
        {"a caller without an id", 0, 0, AK8_STATUS_FW_TRAX, TRAX_STATUS_APPLICATION_ID_MISMATCH},
    };
    for (const Case& c : cases) {
        Trax t(TRAX_OP_DEVICE_RESERVE_CHECK);
        // The id given with as() is the one the reservation check compares with the recorded
        // owner; the one in params() goes to the analyzer. A caller normally gives the same id in
        // both.
        t.as(c.high, c.low).params(c.high, c.low);
        EXPECT_EQ(t.run(), c.expected) << c.who;
        EXPECT_EQ(t.status(), c.status) << c.who;
        EXPECT_EQ(t.cmd.Result, 0u) << c.who;
    }

    Trax release(TRAX_OP_DEVICE_RELEASE);
    // Release is guarded, so the owner has to identify itself as well as name the id being
    // released.
    release.as(5, 6).params(5, 6);
    ASSERT_EQ(release.run(), 0u);
    EXPECT_EQ(release.status(), TRAX_STATUS_SUCCESS);
    EXPECT_EQ(raid()->traxTarget.appIdHighInScratchpad, 0u);
    EXPECT_EQ(raid()->traxTarget.appIdLowInScratchpad, 0u);
    EXPECT_EQ(analyzer().ownerHigh, 0u);
}

TEST_F(TraxFamilyTest, GuardedCommandsNeedTheOwnersId)
{
    ASSERT_EQ(reserve(5, 6), TRAX_STATUS_SUCCESS);
    for (const OpcodeRow& row : kOpcodes) {
        Trax t(row.opcode);
        // An id that differs from the owner 5, 6 and isn't zero. Should a row free the device, the
        // guarded rows after it still fail, because an id that is named matches no empty owner.
        t.as(7, 8);
        t.run();
        if (row.guarded) {
            EXPECT_EQ(t.result, AK8_STATUS_FW_TRAX) << std::hex << row.opcode;
            EXPECT_EQ(t.status(), TRAX_STATUS_APPLICATION_ID_MISMATCH) << std::hex << row.opcode;
        } else {
            // The unguarded commands get no buffers or records here and may well fail for that
            // reason, so only a mismatch is ruled out.
            EXPECT_NE(t.status(), TRAX_STATUS_APPLICATION_ID_MISMATCH) << std::hex << row.opcode;
        }
        // Without a new start, the rows after the exit would fail as not initialised and say
        // nothing about the guard.
        if (row.opcode == TRAX_LIBRARY_EXIT) {  // exit forgets the owner
            initFamily();
            ASSERT_EQ(reserve(5, 6), TRAX_STATUS_SUCCESS);
        }
    }
}

TEST_F(TraxFamilyTest, WhileNobodyHoldsTheDevice)
{
    // An id-less caller passes; one that names an id is nobody's owner.
    Trax idless(TRAX_OP_DEVICE_RESERVE_CHECK);
    // With no owner recorded the target holds 0, 0, which equals the id of a caller that gives
    // none.
    EXPECT_EQ(idless.run(), 0u);
    EXPECT_EQ(idless.status(), TRAX_STATUS_SUCCESS);
    Trax named(TRAX_OP_DEVICE_RESERVE_CHECK);
    named.as(5, 6);
    EXPECT_EQ(named.run(), AK8_STATUS_FW_TRAX);
    EXPECT_EQ(named.status(), TRAX_STATUS_APPLICATION_ID_MISMATCH);
}

TEST_F(TraxFamilyTest, ForcedReleaseTakesTheDeviceBack)
{
    ASSERT_EQ(reserve(5, 6), TRAX_STATUS_SUCCESS);
    Trax release(TRAX_OP_DEVICE_RELEASE);
    // This caller has the id 0, 0 while 5, 6 is recorded, so the reservation check stops it.
    EXPECT_EQ(release.run(), AK8_STATUS_FW_TRAX) << "a plain release needs the owner";
    // The forced form is not guarded; it gives no id and still clears both copies of the owner.
    Trax force(TRAX_OP_DEVICE_RELEASE_FORCE);
    ASSERT_EQ(force.run(), 0u);
    EXPECT_EQ(force.status(), TRAX_STATUS_SUCCESS);
    EXPECT_EQ(raid()->traxTarget.appIdHighInScratchpad, 0u);
    EXPECT_EQ(analyzer().ownerHigh, 0u);
    EXPECT_EQ(reserve(7, 8), TRAX_STATUS_SUCCESS);
}

TEST_F(TraxFamilyTest, ReservationTheAnalyzerRefusesChangesNoOwner)
{
    // Set in the simulated analyzer directly, so the library's own copy of the owner stays at 0, 0
    // and the two disagree.
    analyzer().ownerHigh = 9;  // held by an application the library never saw
    analyzer().ownerLow = 9;
    EXPECT_EQ(reserve(5, 6), SIM_PDI_STATUS_RESERVED);
    // The library may record an owner only after the analyzer has accepted it. Recording 5, 6 too
    // early would let that application pass the guard for a device it doesn't hold.
    EXPECT_EQ(raid()->traxTarget.appIdHighInScratchpad, 0u);
    EXPECT_EQ(raid()->traxTarget.appIdLowInScratchpad, 0u);

    Trax check(TRAX_OP_DEVICE_RESERVE_CHECK);
    check.params(5, 6);
    // The library knows no owner, so the id-less caller passes its check and the request reaches
    // the analyzer. A refusal there is a delivered answer: the run gives 0, and the code appears
    // in status and result.
    EXPECT_EQ(check.run(), 0u);
    EXPECT_EQ(check.status(), SIM_PDI_STATUS_RESERVED);
    EXPECT_EQ(check.cmd.Result, SIM_PDI_STATUS_RESERVED);
}

TEST_F(TraxFamilyTest, ReserveReleaseHandlerRefusesOtherOpcodes)
{
    TRAX_COMMAND cmd{};
    cmd.Opcode = TRAX_OP_DEVICE_PING;
    TRAX_COMMAND_STATUS st{};
    _AK8_RSP_STATUS_T rsp{};
    // Called directly, because the dispatcher would choose another handler for a ping and this
    // branch would not be reached.
    EXPECT_EQ(ak8TRAXCmdDeviceReserveRelease(&cmd, &st, &rsp), AK8_STATUS_FW_TRAX);
    EXPECT_EQ(st.Status, TRAX_STATUS_INVALID_OPCODE);
    EXPECT_EQ(cmd.Result, 1u);
}

// ---- device commands ----

TEST_F(TraxFamilyTest, Ping)
{
    Trax ok(TRAX_OP_DEVICE_PING);
    EXPECT_EQ(ok.run(), 0u);
    EXPECT_EQ(ok.cmd.Result, 0u);

    probe().faults.statusByOpcode[PDI_OP_PING] = 0x44;
    Trax answered(TRAX_OP_DEVICE_PING);
    // The analyzer did answer, so the run succeeds and its status, 0x44, is handed on in the
    // result.
    EXPECT_EQ(answered.run(), 0u);
    EXPECT_EQ(answered.cmd.Result, 0x44u);

    // Here the firmware refuses the DCMD that carries the ping, so there is no answer to hand on
    // and the run itself fails.
    probe().faults.dcmdFwStatus = 4;
    Trax refused(TRAX_OP_DEVICE_PING);
    EXPECT_EQ(refused.run(), AK8_STATUS_FW_TRAX);
    EXPECT_EQ(refused.status(), TRAX_STATUS_FAILED);

    Trax hba(TRAX_OP_DEVICE_PING, 1);
    EXPECT_EQ(hba.run(), AK8_STATUS_FW_TRAX) << "the HBA's firmware refuses the DCMD";
}

TEST_F(TraxFamilyTest, DeviceCapabilitiesFromPageZero)
{
    Trax t(TRAX_OP_DEVICE_CAPABILITIES);
    t.receive(400);
    ASSERT_EQ(t.run(), 0u);
    // The length given back covers 236 bytes, more than the 164 the record names as its own size.
    EXPECT_EQ(t.cmd.ReceiveBuffLen, 164u + 72u) << "the record and 72 zero bytes";
    const std::vector<U8> r = t.record();
    EXPECT_EQ(rd32(r, 0), 0x1A150001u);
    // A fixed part of 92 bytes and 36 for each of the two cores, 164 in all.
    EXPECT_EQ(rd32(r, 4), 92u + 36u * 2);
    EXPECT_EQ(rd32(r, 8), 0u);
    EXPECT_EQ(rd32(r, 12), 0x00030001u);
    EXPECT_EQ(rd32(r, 16), 0x20260302u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&r[20])), "QTX-PA8") << "model up to the first blank";
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&r[36])), "TX0042A7") << "serial up to the first blank";
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&r[52])), "Trax Lite") << "name up to two blanks";
    EXPECT_EQ(rd32(r, 68), 0x10000000u);
    EXPECT_EQ(rd32(r, 72), 0u);
    EXPECT_EQ(rd32(r, 76), 1u);
    EXPECT_EQ(rd32(r, 80), 1u) << "bit 7 of page byte 34";
    EXPECT_EQ(rd32(r, 84), 0x62u) << "0x42, and 0x20 for the flags at 6";
    EXPECT_EQ(rd32(r, 88), 2u);
    struct Core {
        U32 index, block, station;
        const char* name;
        U8 rev, port;
        U32 ports;
    };
    const Core cores[] = {{0, 0, 0, "PTrace-Up", 0x10, 0, 0x0F0}, {1, 1, 0, "PTrace-Down", 0x11, 9, 0x0F000}};
    for (const Core& c : cores) {
        // Entries start at 92 and 128. The name lies at 12 within an entry, which puts the second
        // one at 140.
        size_t e = 92 + 36 * c.index;
        EXPECT_EQ(rd32(r, e), c.index);
        EXPECT_EQ(rd32(r, e + 4), c.block);
        EXPECT_EQ(rd32(r, e + 8), c.station);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(&r[e + 12])), c.name);
        EXPECT_EQ(r[e + 29], c.rev);
        EXPECT_EQ(r[e + 30], 16);
        EXPECT_EQ(r[e + 31], c.port);
        EXPECT_EQ(rd32(r, e + 32), c.ports);
    }
    EXPECT_EQ(std::vector<U8>(r.begin() + 164, r.end()), std::vector<U8>(72, 0));

    Trax hba(TRAX_OP_DEVICE_CAPABILITIES, 1);
    hba.receive(400);
    // A ping to the same HBA is sent and refused by its firmware; this command reports the device
    // as not found.
    EXPECT_EQ(hba.run(), AK8_STATUS_TRAX_DEVICE_NOT_FOUND);

    // A page that names the size 0 counts as unreadable, and the output must then stay as it was.
    probe().faults.pageSizes[0] = {0};
    Trax noPage(TRAX_OP_DEVICE_CAPABILITIES);
    noPage.receive(400);
    EXPECT_EQ(noPage.run(), AK8_STATUS_FW_TRAX);
    EXPECT_EQ(noPage.out, std::vector<U8>(400, 0xEE));
}

TEST_F(TraxFamilyTest, CaptureSummaryFromPageTwo)
{
    Trax t(TRAX_OP_DEVICE_CAPTURE_SUMMARY);
    t.receive(200);
    ASSERT_EQ(t.run(), 0u);
    const std::vector<U8> r = t.record();
    // A 16-byte header and 32 bytes for each of two entries, which start at 16 and 48.
    ASSERT_EQ(r.size(), 16u + 64u);
    EXPECT_EQ(rd32(r, 0), 0x1A150003u);
    EXPECT_EQ(rd32(r, 4), 80u);
    EXPECT_EQ(rd32(r, 8), 0u);
    EXPECT_EQ(rd32(r, 12), 0u);
    for (U32 i = 0; i < 2; ++i) {
        EXPECT_EQ(r[16 + 32 * i], i);
        EXPECT_EQ(r[16 + 32 * i + 2], 0x10 + i);
        EXPECT_EQ(r[16 + 32 * i + 3], 0x20 + i);
    }

    probe().faults.pageSizes[2] = {0};
    Trax failed(TRAX_OP_DEVICE_CAPTURE_SUMMARY);
    failed.receive(200);
    EXPECT_EQ(failed.run(), AK8_STATUS_FW_TRAX);
}

TEST_F(TraxFamilyTest, GangStartAndStop)
{
    // Only three fields are filled: the core mask at 12, the start parameter at 16 and the choice
    // between start, 1, and stop, 0, at 24.
    std::vector<U8> rec(sizeof(TRAX_START_STOP), 0);
    wr32(rec, 12, 0x3);
    wr64(rec, 16, 0x1122334455667788ull);
    wr32(rec, 24, 1);
    Trax start(TRAX_OP_DEVICE_GANG_START_STOP);
    start.sending(rec);
    ASSERT_EQ(start.run(), 0u);
    const std::vector<U8>& page = analyzer().startStopPage;
    ASSERT_EQ(page.size(), 32u);
    EXPECT_EQ(page[0], 3);
    EXPECT_EQ(page[1], 0);
    // The page states its own full length, header included.
    EXPECT_EQ(rd16(page, 2), 32);
    EXPECT_TRUE(page[4] & 0x10);
    EXPECT_EQ(rd32(page, 8), 3u);
    EXPECT_EQ(rd64(page, 16), 0x1122334455667788ull);
    EXPECT_EQ(rd32(page, 24), 3u);
    EXPECT_EQ(rd32(page, 28), 1u);
    EXPECT_EQ(analyzer().runningCores, 3u);

    // The start parameter stays in the record on purpose: the zero found in the page below shows
    // that it is dropped for a stop.
    wr32(rec, 12, 0x1);
    wr32(rec, 24, 0);
    Trax stop(TRAX_OP_DEVICE_GANG_START_STOP);
    stop.sending(rec);
    ASSERT_EQ(stop.run(), 0u);
    EXPECT_EQ(rd64(analyzer().startStopPage, 16), 0u) << "no start parameter for a stop";
    // Stopping touches only the cores in the mask: 3 without 1 leaves 2.
    EXPECT_EQ(analyzer().runningCores, 2u);

    Trax none(TRAX_OP_DEVICE_GANG_START_STOP);
    EXPECT_EQ(none.run(), AK8_STATUS_INVALID_PARAMETER);
    EXPECT_EQ(none.status(), TRAX_STATUS_INVALID_PARAMETER);
    Trax shortRecord(TRAX_OP_DEVICE_GANG_START_STOP);
    // 20 bytes end before the start or stop choice at offset 24, so a partial record could not be
    // told apart from a stop.
    shortRecord.sending(std::vector<U8>(20, 0));
    EXPECT_EQ(shortRecord.run(), AK8_STATUS_INVALID_PARAMETER) << "the record is read whole";
}

}  // namespace

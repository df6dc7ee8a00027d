// The library entry: what it refuses before initialisation, request validation, the
// operational check, the command mutex, rebasing and the buffer-count limit.
#include <thread>

#include "arklib/Ak8TestSupport.h"
#include "wire/Ak8Requests.h"
#include "wire/MpiWire.h"

using namespace ak8test;

namespace {

// This string is built during static initialisation, before main. The helpers it calls must
// therefore not rely on globals of other source files, whose initialisation order is not fixed.
const std::string kTwoControllers = simHost(simInstance(0) + "," + simInstance(1));

// The requests here are built with a type, a command, a buffer count and, where needed, a
// controller ID. Most tests bring up controllers first and then check the returned status, and
// several also check what was left in the caller's request.
class EntryTest : public LibraryTest {};

TEST_F(EntryTest, NullBlockIsRefusedWithoutTouchingAnything)
{
    // Without a block there is nowhere to store a status, so the return value is the only answer.
    EXPECT_EQ(ProcessLibCommand8(nullptr), AK8_STATUS_NULL_REQUEST);
}

// Type, command and expected status of one request. The mutex test further down uses the same rows
// after initialisation.
struct BeforeInitCase {
    U8 type;
    U16 cmd;
    U32 expected;
};

TEST_F(EntryTest, BeforeInitialisationOnlyTheLibraryParameterCommandsAreServed)
{
    // Two library commands are answered as unsupported even now, whereas the unknown library
    // command 11 gets the not-initialised status. The order of those two checks in the entry is
    // visible to callers.
    const BeforeInitCase cases[] = {
        {0, AK8_GET_LIB_PARAMETERS, 0},  // served: one 24-byte buffer below
        {0, AK8_GET_CTRL_LIST, AK8_STATUS_LIB_NOT_INITIALIZED},
        {0, AK8_REGISTER_AEN, AK8_STATUS_LIB_NOT_INITIALIZED},
        {0, AK8_EXIT_LIB, AK8_STATUS_LIB_NOT_INITIALIZED},
        {0, AK8_OOB_PARAMS_GET, AK8_STATUS_UNSUPPORTED_CMD},
        {0, AK8_SET_UEFI_QSD_DRIVER_INFO, AK8_STATUS_UNSUPPORTED_CMD},
        {0, 11, AK8_STATUS_LIB_NOT_INITIALIZED},
        {1, AK8_GET_PCI_INFO, AK8_STATUS_LIB_NOT_INITIALIZED},
        {1, AK8_LOG_MSG_TO_DIAG_BUFFER, AK8_STATUS_LIB_NOT_INITIALIZED},
        {2, AK8_DCMD_PASSTHRU, AK8_STATUS_LIB_NOT_INITIALIZED},
        {3, AK8_EVENT_GET_LOG, AK8_STATUS_LIB_NOT_INITIALIZED},
    };
    for (const BeforeInitCase& c : cases) {
        AK8_LIB_PARAM_T param{};
        Request req(c.type, c.cmd, 1);
        // Each row gets the same single buffer, so the one served command has a place to write and
        // the refused ones cannot fail for want of a buffer.
        req.buf(0, &param, sizeof param, AK8_DIR_READ);
        EXPECT_EQ(req.run(), c.expected) << "type " << int(c.type) << " cmd 0x" << std::hex << c.cmd;
        EXPECT_EQ(req->cmdRsp.AKStatus, c.expected);
    }
}

TEST_F(EntryTest, UnknownControllerIdIsRefusedAndStored)
{
    loadHost(kTwoControllers);
    bringUp({0, 1});
    _AK8_DCMD_PASSTHRU_T frame{};
    // Controllers 0 and 1 are up, so ID 7 is the only thing wrong with this request.
    Request req(2, AK8_DCMD_PASSTHRU, 1, 7);
    req.buf(0, &frame, sizeof frame, AK8_DIR_WRITE);
    EXPECT_EQ(req.run(), AK8_STATUS_INVALID_CTRL_ID);
    EXPECT_EQ(req->cmdRsp.AKStatus, AK8_STATUS_INVALID_CTRL_ID);
    // Controller 0 does exist, yet this command answers with the invalid-ID status when it comes
    // without buffers.
    Request diag(1, AK8_LOG_MSG_TO_DIAG_BUFFER, 0, 0);
    EXPECT_EQ(diag.run(), AK8_STATUS_INVALID_CTRL_ID);
}

struct OperationalCase {
    U8 state;
    U16 condition;
    U8 type;
    U16 cmd;
    U32 expected;
};

TEST_F(EntryTest, UnrecoverableControllerIsRefusedExceptForPciInformation)
{
    loadHost(kTwoControllers);
    bringUp({0, 1});
    // The refusal needs state 2 and a condition word of exactly 7. It comes before the command
    // type is looked at, so even the unknown type 9 receives it. Requests that pass have no
    // buffers and end with the handler's own status.
    const OperationalCase cases[] = {
        {2, 7, 2, AK8_DCMD_PASSTHRU, AK8_STATUS_CTRL_NOT_OPERATIONAL},
        {2, 7, 3, AK8_EVENT_GET_LOG, AK8_STATUS_CTRL_NOT_OPERATIONAL},
        {2, 7, 9, 0x900, AK8_STATUS_CTRL_NOT_OPERATIONAL},
        // PCI information and the RT trace pass the check: the handler's own answer to
        // a request without buffers (the RT trace is not served).
        {2, 7, 1, AK8_GET_PCI_INFO, AK8_STATUS_NO_BUFFERS},
        {2, 7, 1, AK8_RTTRACE_ALL, AK8_STATUS_UNSUPPORTED_CMD},
        // A condition word with an extra flag bit is not "unrecoverable".
        {2, 0x2007, 2, AK8_DCMD_PASSTHRU, AK8_STATUS_NO_BUFFERS},
        {3, 7, 2, AK8_DCMD_PASSTHRU, AK8_STATUS_NO_BUFFERS},
    };
    for (const OperationalCase& c : cases) {
        // Both fields are written for each row, so nothing of the row before remains.
        ctrl(1)->adapterStat.state = c.state;
        ctrl(1)->adapterStat.condition = c.condition;
        Request req(c.type, c.cmd, 0, 1);
        EXPECT_EQ(req.run(), c.expected) << "state " << int(c.state) << " condition 0x" << std::hex << c.condition
                                         << " cmd 0x" << c.cmd;
    }
}

TEST_F(EntryTest, UnsupportedCommandsReleaseTheMutexTheyTook)
{
    loadHost(kTwoControllers);
    bringUp({0, 1});
    const BeforeInitCase cases[] = {
        {1, AK8_CLEAR_CTRL_FLASH, AK8_STATUS_UNSUPPORTED_CMD},
        {2, AK8_TRAX_PASSTHRU, AK8_STATUS_UNSUPPORTED_CMD},
        {3, AK8_EVENT_REFRESH_PRINT_STRINGS, AK8_STATUS_UNSUPPORTED_CMD},
        {1, 0x1ff, AK8_STATUS_UNSUPPORTED_CMD},
        {5, 0x500, AK8_STATUS_UNSUPPORTED_CMD},
        {0, 42, AK8_STATUS_UNSUPPORTED_CMD},
    };
    for (const BeforeInitCase& c : cases) {
        Request req(c.type, c.cmd, 0, 0);
        EXPECT_EQ(req.run(), c.expected) << "cmd 0x" << std::hex << c.cmd;
        // Another thread can take the controller's mutex: the command released it.
        bool locked = false;
        // The attempt needs a second thread: if the mutex is recursive, the thread that still
        // holds it could lock it again and a missing release would go unnoticed. Trying instead of
        // waiting turns such a case into a failed check, not a hang.
        std::thread t([&] {
            if (pthread_mutex_trylock(&ctrl(0)->m_mutex) == 0) {
                locked = true;
                pthread_mutex_unlock(&ctrl(0)->m_mutex);
            }
        });
        // The join must come before `locked` is read, since the thread writes it by reference.
        t.join();
        EXPECT_TRUE(locked) << "cmd 0x" << std::hex << c.cmd;
    }
}

TEST_F(EntryTest, ZeroLengthBufferWithAnAddressFailsOnlyWithoutBaseAddress)
{
    loadHost(kTwoControllers);
    bringUp({0});
    Request plain(2, AK8_DCMD_PASSTHRU, 2, 0);
    plain->databuf[0].address = 0x1000;
    plain->databuf[0].length = 0;
    EXPECT_EQ(plain.run(), AK8_STATUS_BUFFER_MISSING);

    Request rebased(2, AK8_DCMD_PASSTHRU, 2, 0);
    // The base address is the only relevant difference from the refused request above: with it, an
    // address of zero length is cleared and no longer rejected. The addresses are made up, so the
    // request must end before anything is read through them.
    rebased->baseAddr = 0x10000;
    rebased->databuf[0].address = 0x1000;
    rebased->databuf[0].length = 0;
    rebased->databuf[1].address = 0x2000;
    rebased->databuf[1].length = 16;
    // The request proceeds to the handler (which finds no frame in the emptied
    // buffer 0) and the caller sees its addresses again, the zero-length one as 0.
    EXPECT_EQ(rebased.run(), AK8_STATUS_FRAME_BUFFER_INVALID);
    EXPECT_EQ(rebased->databuf[0].address, 0u);
    EXPECT_EQ(rebased->databuf[1].address, 0x2000u);
}

TEST_F(EntryTest, ExitReturnsZeroAndLeavesTheStatusAsItWas)
{
    loadHost(kTwoControllers);
    bringUp({0});
    Request req(0, AK8_EXIT_LIB, 0);
    // A recognisable value, to show that exit does not write the status. Callers have to take the
    // result of this command from the return value.
    req->cmdRsp.AKStatus = 0x12345678;
    EXPECT_EQ(req.run(), 0u);
    EXPECT_EQ(req->cmdRsp.AKStatus, 0x12345678u);
    EXPECT_FALSE(isSystemInitDone());
    Request after(2, AK8_DCMD_PASSTHRU, 0, 0);
    EXPECT_EQ(after.run(), AK8_STATUS_LIB_NOT_INITIALIZED);
}

TEST_F(EntryTest, MoreBuffersThanTheResponseHoldsAreRefused)
{
    loadHost(kTwoControllers);
    bringUp({0});
    // 31 buffers is the limit: that request gets as far as the command itself and is found
    // unsupported, while 32 is already refused for its count.
    struct Case {
        U32 buffers;
        U32 expected;
    } cases[] = {
        {31, AK8_STATUS_UNSUPPORTED_CMD},
        {32, AK8_STATUS_INVALID_PARAMETER},
        {255, AK8_STATUS_INVALID_PARAMETER},
    };
    for (const Case& c : cases) {
        Request req(1, AK8_CLEAR_CTRL_FLASH, c.buffers, 0);
        // Guard bytes behind the response's reserved tail stay as they were.
        memset(req->cmdRsp.reserved1, 0xA5, sizeof req->cmdRsp.reserved1);
        EXPECT_EQ(req.run(), c.expected) << c.buffers << " buffers";
        for (U8 b : req->cmdRsp.reserved1)
            ASSERT_EQ(b, 0xA5);
    }
    // A library command with more buffers than the response holds is refused too,
    // before its handler writes a status per buffer.
    Request params(0, AK8_GET_LIB_PARAMETERS, 40);
    memset(params->cmdRsp.reserved1, 0xA5, sizeof params->cmdRsp.reserved1);
    EXPECT_EQ(params.run(), AK8_STATUS_INVALID_PARAMETER);
    for (U8 b : params->cmdRsp.reserved1)
        ASSERT_EQ(b, 0xA5);
}

TEST_F(EntryTest, SecretCarryingRequestsAreRecognised)
{
    // DCMD opcodes are told apart beyond their upper half: 0x01090400 is secret and 0x01090301 is
    // not. The other commands are judged by a single byte of the frame.
    struct Case {
        U16 cmd;
        U32 opcode;  // DCMD opcode, or CDB / NVMe / page-type byte
        bool secret;
    } cases[] = {
        {AK8_DCMD_PASSTHRU, 0x01090100, true},
        {AK8_DCMD_PASSTHRU, 0x01090400, true},
        {AK8_DCMD_PASSTHRU, 0x01090500, true},
        {AK8_DCMD_PASSTHRU, 0x020d0300, true},
        {AK8_DCMD_PASSTHRU, 0x020d0400, true},
        {AK8_DCMD_PASSTHRU, 0x01010000, false},
        {AK8_DCMD_PASSTHRU, 0x01090301, false},
        {AK8_SCSI_PASSTHRU, 0xB5, true},
        {AK8_SCSI_PASSTHRU, 0x12, false},
        {AK8_NVME_ENCAP_PASSTHRU, 0x81, true},
        {AK8_NVME_ENCAP_PASSTHRU, 0x06, false},
        {AK8_MPI_CONFIG_PAGE_PASSTHRU, MPI3_CONFIG_PAGETYPE_SECURITY, true},
        {AK8_MPI_CONFIG_PAGE_PASSTHRU, MPI3_CONFIG_PAGETYPE_IOC, false},
    };
    for (const Case& c : cases) {
        // One zeroed record serves all frame kinds. The deciding value sits at offset 8 for a
        // DCMD, 24 for SCSI and NVMe, and 10 for a configuration page.
        U8 record[160] = {};
        if (c.cmd == AK8_DCMD_PASSTHRU)
            memcpy(record + 8, &c.opcode, 4);
        if (c.cmd == AK8_SCSI_PASSTHRU || c.cmd == AK8_NVME_ENCAP_PASSTHRU)
            record[24] = static_cast<U8>(c.opcode);
        if (c.cmd == AK8_MPI_CONFIG_PAGE_PASSTHRU)
            record[10] = static_cast<U8>(c.opcode);
        Request req(2, c.cmd, 1);
        req.buf(0, record, sizeof record, AK8_DIR_WRITE);
        EXPECT_EQ(ak8RequestCarriesSecrets(req.r()), c.secret) << "cmd 0x" << std::hex << c.cmd << " 0x" << c.opcode;
    }
    // An ATA password command through ATA PASS-THROUGH (16).
    U8 scsi[56] = {};
    scsi[24] = 0x85;
    // In ATA PASS-THROUGH (16) the ATA command is byte 14 of the CDB, and the CDB starts at 24, so
    // the byte lands at offset 38 of the record.
    scsi[24 + 14] = 0xF2;
    Request ata(2, AK8_SCSI_PASSTHRU, 1);
    ata.buf(0, scsi, sizeof scsi, AK8_DIR_WRITE);
    EXPECT_TRUE(ak8RequestCarriesSecrets(ata.r()));
    // A frame the entry cannot read is kept out of the log as well.
    Request unreadable(2, AK8_DCMD_PASSTHRU, 1);
    EXPECT_TRUE(ak8RequestCarriesSecrets(unreadable.r()));
}

}  // namespace

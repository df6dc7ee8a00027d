// Firmware DCMD statuses: the handler of each status and what it makes of the extended
// status, drive locations included.
#include "facade/status_fixture.h"

namespace {

// Drives the stand-in controller knows: persistent id 5 at enclosure 252, slot 3.
int knownDrives(U32 ctrlId, U64 persistentId, U16* enclosureId, U16* slotNumber)
{
    // Both values have to match. Any controller but 0, or any id but 5, returns -1 with the two
    // outputs untouched, and the expected text then names the drive by its persistent id.
    // PdUnsupportedUnknownDrive takes this path with id 7.
    if (ctrlId != 0 || persistentId != 5) {
        return -1;
    }
    *enclosureId = 252;
    *slotNumber = 3;
    return 0;
}

// A lookup that, like a configuration refresh, sends a request of its own first.
int lookupAfterRequest(U32 ctrlId, U64 persistentId, U16* enclosureId, U16* slotNumber)
{
    // This request is checked while the outer one is still being translated, so the handler is
    // entered a second time. Its library status gives it an outcome that differs from the outer
    // DCMD, so anything it left in the outer record would show in the test's comparisons.
    StatusRequest refresh;
    refresh.rsp().AKStatus = 0x1000000C;
    ResponseHandler::checkAk8Response(refresh.block());
    // The location is answered after the nested check has finished, so the outer translation goes
    // on right after the handler's state was last used for another request.
    return knownDrives(ctrlId, persistentId, enclosureId, slotNumber);
}

// One row of the table test: fwStatus and ext are fed in through dcmdAnswer, message and number
// are what has to come out, and name becomes part of the test name.
struct DcmdCase {
    const char* name;
    U16 fwStatus;
    // At most eight bytes count. dcmdAnswer fills missing ones with zero and drops the rest, so an
    // empty list means eight zero bytes, and le16(17) means 11 00 followed by six zeros.
    std::vector<U8> ext;
    std::string message;
    // The value checkAk8Response returns. In many rows it is the extended status when that has a
    // text, otherwise the DCMD status: unsupported(9, ...) under 0x0B gives 9, unsupported(0, ...)
    // gives 0x0B. A fixed text keeps the DCMD status, as 0x12 with extended status 54 shows, and
    // status 0x01 without an extended status gives 0.
    U32 number;
};

const std::vector<U8> NO_IDS = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

// Builds the eight extended bytes for the "not supported" statuses: extended status in bytes 0-1,
// virtual drive id in 2-3, drive id in 4-5, operation in 6, function in 7. An id of 0xFFFF stands
// for none and adds nothing to the text. unsupported(9, 0xFFFF, 5) gives 09 00 FF FF 05 00 00 00.
std::vector<U8> unsupported(U16 ext, U16 ld, U16 pd, U8 operation = 0, U8 func = 0)
{
    return concat({le16(ext), le16(ld), le16(pd), {operation, func}});
}

// Texts are compared exactly, so doubled and trailing blanks in a row matter. Multi-byte values
// are little-endian: the bytes 00 00 01 03 of UnknownCmd read as 0x03010000 and print as
// 0x3010000, without the leading zero. In AlertUnitFailures byte 4 is a bit map: 0x09 has bits 0
// and 3 set, hence "0, 3". In the sequence number rows byte 4 picks the kind of object: 0
// controller, 1 virtual drive, 2 drive, 3 array, and 4 yields no text.
const DcmdCase dcmdCases[] = {
    {"PdUnsupportedKnownDrive", 0x0B, unsupported(9, 0xFFFF, 5),
     "The requested operation is not possible because the PD is in the wrong state. Enclosure Persistent Id:252, "
     "Slot Number:3",
     9},
    {"PdUnsupportedUnknownDrive", 0x0B, unsupported(9, 0xFFFF, 7),
     "The requested operation is not possible because the PD is in the wrong state. PD Persistent Id:7", 9},
    {"PdUnsupportedNoDetails", 0x0B, unsupported(0, 0xFFFF, 0xFFFF),
     "The requested command is not supported for the PD.  The requested command is not supported for the PD. ", 0x0B},
    {"PdUnsupportedWithOperation", 0x0B, unsupported(0, 0xFFFF, 0xFFFF, 2),
     "The requested command is not supported for the PD.  The requested command is not supported for the PD.  "
     " Operation type Rebuild operation",
     0x0B},
    {"LdUnsupportedVdOnly", 0x0C, unsupported(20, 4, 0xFFFF),
     "The requested operation is not possible because the Virtual Drive is in the wrong state. VD Persistent Id:4 ",
     20},
    {"LdUnsupportedKnownDriveBusy", 0x0C, unsupported(0, 4, 5, 7),
     "The requested command is not supported for the Virtual Drive.  Enclosure Persistent Id:252 Slot Number:3,  "
     " Operation type Check consistency operation",
     0x0C},
    {"LdUnsupportedKnownDriveIdle", 0x0C, unsupported(0, 0xFFFF, 5),
     "The requested command is not supported for the Virtual Drive.  Enclosure Persistent Id:252 Slot Number:3.", 0x0C},
    {"CtrlUnsupportedFunction", 0x0D, unsupported(67, 0xFFFF, 0xFFFF, 0, 2),
     "The requested operation is not possible because the Controller function does not support device manual "
     "assignment/un-assignment , Function Id:2,",
     67},
    {"DgUnsupported", 0x15, unsupported(0, 0xFFFF, 0xFFFF),
     "The requested command is not supported on the Drive Group.", 0x15},
    {"HwErrorKnownDrive", 0x03, concat({le16(8), le16(5)}),
     "The requested operation is not possible because an error is detected on the PD.Enclosure Persistent Id:252, "
     "Slot Number:3",
     8},
    {"HwErrorNoExtendedText", 0x03, concat({le16(0), le16(9)}), "PD Persistent Id:9", 3},
    {"HwErrorNothing", 0x03, concat({le16(0), le16(0xFFFF)}), "", 3},
    {"FwErrorSigned",
     0x04,
     {0xFF, 0xFF, 0xFF, 0xFF, 2, 0, 0, 0},
     "The requested operation cannot be completed because of a firmware error -1 and sub error code 2",
     4},
    {"UnknownCmd",
     0x06,
     {0x00, 0x00, 0x01, 0x03},
     "The command is unknown and not supported at this time. Dcmd opcode 0x3010000",
     6},
    {"InvalidId", 0x07, le16(17), "The requested operation cannot be completed because the ID is invalid 17", 7},
    {"DeviceNotFound", 0x08, le16(300),
     "The requested operation cannot be completed because the device is not found - 300.", 8},
    {"SeqNumController", 0x09, concat({le16(11), le16(0), {0}}),
     "Check the configuration and retry the operation. Invalid Controller sequence number:11", 9},
    {"SeqNumVd", 0x09, concat({le16(11), le16(2), {1}}),
     "Check the configuration and retry the operation. VD Persistent Id:2, sequence number:11", 9},
    {"SeqNumKnownDrive", 0x09, concat({le16(11), le16(5), {2}}),
     "Check the configuration and retry the operation. Enclosure Persistent Id:252, Slot Number:3, Sequence "
     "Number:11",
     9},
    {"SeqNumUnknownDrive", 0x09, concat({le16(11), le16(6), {2}}),
     "Check the configuration and retry the operation. PD Persistent Id:6, sequence number:11", 9},
    {"SeqNumArray", 0x09, concat({le16(11), le16(1), {3}}),
     "Check the configuration and retry the operation. Array Index:1, sequence number:11", 9},
    {"SeqNumOtherType", 0x09, concat({le16(11), le16(1), {4}}), "", 9},
    {"FwInitNotComplete",
     0x0E,
     {},
     "The requested command is not supported because firmware initialization is not complete.",
     0x0E},
    {"PdMixBothIds", 0x10, concat({le16(3), le16(4), {1}}),
     "Mixing of the PD type is not supported. Add the same type of PD(s) to perform the operation. First PD "
     "Persistent Id : 3, Second PD Persistent Id : 4. HDD and SSD mixing",
     0x10},
    {"PdMixSecondOnly", 0x10, concat({le16(0xFFFF), le16(4), {2}}),
     "Mixing of the PD type is not supported. Add the same type of PD(s) to perform the operation. Second PD "
     "Persistent Id : 4. NVMe and non-NVMe mixing",
     0x10},
    {"LockKeyIncorrect", 0x83, le16(0),
     "The requested operation cannot be completed because the Security key is incorrect.", 0x83},
    {"LockKeyTooManyTries", 0x83, concat({le16(21), {5, 6}}),
     "The requested command cannot be completed and you have exceeded the number of retries. MaxTryCount:5, "
     "TryCount:6",
     21},
    {"PassphraseIncorrect", 0x84, le16(0),
     "The requested operation cannot be completed because the passphrase is incorrect.", 0x84},
    {"ForeignIncomplete",
     0x80,
     {},
     "The foreign configuration cannot be imported because the configuration is not complete.",
     0x80},
    {"SlotSealed",
     0x90,
     {},
     "The requested operation cannot be performed because contents of the specified slot cannot be altered.",
     0x90},
    {"NeedForce", 0x11, {}, "The requested operation cannot be completed without 'force' option", 0x11},
    {"SnapdumpBusy",
     0x8D,
     {},
     "The requested operation cannot be performed because there is an ongoing ondemand snapdump request or a recent "
     "ondemand snapdump finished and the cooldown timer has not expired. Try again after some time",
     0x8D},
    {"KekSlotFull", 0x93, {}, "KEK HMAC rekey is not possible since there is no available slot.", 0x93},
    {"AlertUnitFailures",
     0x02,
     {54, 0, 0, 0, 0x09, 0, 0, 0},
     "An individual logical unit or namespace command has failed for index , 0, 3",
     2},
    {"AlertUnitFailuresNoIndex",
     0x02,
     {54, 0, 0, 0, 0, 0, 1, 0},
     "An individual logical unit or namespace command has failed",
     2},
    // A fixed text wins over the per-unit failure reading.
    {"FixedTextBeforeUnits", 0x12, le16(54),
     "The requested operation cannot be completed because the operation is applicable only when no configuration is "
     "present",
     0x12},
    {"UnitsBeforeLateText", 0x97, le16(54), "An individual logical unit or namespace command has failed", 0x97},
    {"PrepareNotReady", 0x97, {}, "Controller is not in prepare ready state for snapdump", 0x97},
    {"RetryAfterDelay", 0x99, concat({le16(73), le16(30)}),
     "Lock key apply command is retried within the time-delay period specified. Please retry after 30 seconds from "
     "the first failed attempt.",
     0x99},
    {"RetryAfterDelayOtherReason", 0x99, concat({le16(21), le16(30)}), "", 0x99},
    {"SotpReadOnly", 0x9B, {}, "Security version number update not allowed as SOTP is currently read-only", 0x9B},
    {"NoRowForStatus", 0x9C, {}, "Failed with dcmd status 156 ", 0x9C},
    {"NoRowBetweenRanges", 0x16, {}, "Failed with dcmd status 22 ", 0x16},
    {"OkWithInfoReason", 0x01, concat({le16(0), {4}}), "due to the personality change.", 0},
    {"OkWithInfoExtended", 0x01, concat({le16(2), {4}}), "Reboot the system due to the personality change.", 2},
};

// Adds a resource and a drive lookup to the clean state of StatusTest. The inherited TearDown
// resets the shared state again after each row, so rows do not depend on their order.
class DcmdStatusTest : public StatusTest, public ::testing::WithParamInterface<DcmdCase> {
 protected:
    void SetUp() override
    {
        // The base step has to come first: its reset sets gResStr back to null and clears the
        // handler, which would undo a resource assigned earlier.
        StatusTest::SetUp();
        gResStr = Resource::getInstance();
        // The lookup is a static hook shared by the whole test program. With it in place drive 5
        // is expected as enclosure 252, slot 3, while ids 6, 7 and 9 keep their persistent id in
        // the text.
        FirmwareFailuresParser::enclSlotLookup = knownDrives;
    }
};

TEST_P(DcmdStatusTest, HandlerTextAndNumber)
{
    const DcmdCase& c = GetParam();
    StatusRequest req;
    req.dcmdAnswer(c.fwStatus, c.ext);
    // The check has to run before record() is used, because record() dereferences the handler's
    // current record, which this call fills.
    EXPECT_EQ(ResponseHandler::checkAk8Response(req.block()), c.number);
    EXPECT_EQ(record().messageToReturn, c.message);
    // This holds for each row, including those with an empty message and the two
    // success-with-information rows, whose fwStatus is 0x01.
    EXPECT_EQ(record().errorType, "DCMD");
}

// The row name becomes the test's suffix. GoogleTest accepts letters, digits and underscores there
// and needs each name to be unique, so a new row must follow both rules.
INSTANTIATE_TEST_SUITE_P(Statuses, DcmdStatusTest, ::testing::ValuesIn(dcmdCases),
                         [](const ::testing::TestParamInfo<DcmdCase>& info) { return std::string(info.param.name); });

TEST_F(StatusTest, WithoutLocationLookupDrivesAreNamedByPersistentId)
{
    gResStr = Resource::getInstance();
    StatusRequest req;
    // Drive 5 is the one knownDrives could place, but no lookup is installed here. The expected
    // text therefore also depends on no lookup from an earlier test being in force.
    req.dcmdAnswer(0x0B, unsupported(9, 0xFFFF, 5));
    ResponseHandler::checkAk8Response(req.block());
    EXPECT_EQ(record().messageToReturn,
              "The requested operation is not possible because the PD is in the wrong state. PD Persistent Id:5");
}

TEST_F(StatusTest, LocationLookupLeavesTheRecordUnderTranslationIntact)
{
    gResStr = Resource::getInstance();
    // This lookup runs a complete check of its own before it answers, so the comparisons below
    // show whether the outer translation survives being interrupted halfway.
    FirmwareFailuresParser::enclSlotLookup = lookupAfterRequest;
    StatusRequest req;
    req.dcmdAnswer(0x0B, unsupported(9, 0xFFFF, 5));
    // The number has to be the extended status 9 of the outer request, not the library status
    // 0x1000000C that the nested check handled in between.
    EXPECT_EQ(ResponseHandler::checkAk8Response(req.block()), 9u);
    EXPECT_EQ(record().messageToReturn,
              "The requested operation is not possible because the PD is in the wrong state. Enclosure Persistent "
              "Id:252, Slot Number:3");
    EXPECT_EQ(record().errorType, "DCMD");
    EXPECT_EQ(record().dcmd_stat_ext_error, 9u);
    // The nested request is a local of the lookup and is gone once that returns. A pointer left
    // over from it would dangle, so the record has to refer to the outer block.
    EXPECT_EQ(record().ptr_ak8_lib_cmd_params, req.block());
}

TEST_F(StatusTest, LookupUsesTheRequestsControllerId)
{
    gResStr = Resource::getInstance();
    FirmwareFailuresParser::enclSlotLookup = knownDrives;
    StatusRequest req;
    // knownDrives refuses any controller but 0. Drive 5 can therefore fall back to its persistent
    // id here only if the request's own ctrlId reaches the lookup; a fixed 0 would give the
    // enclosure and slot.
    req.block()->ctrlId = 1;
    req.dcmdAnswer(0x0B, unsupported(9, 0xFFFF, 5));
    ResponseHandler::checkAk8Response(req.block());
    EXPECT_NE(record().messageToReturn.find("PD Persistent Id:5"), std::string::npos);
}

TEST_F(StatusTest, FailedCarrierRequestSpeaksInsteadOfTheDcmd)
{
    StatusRequest req;
    req.dcmdAnswer(0x0B, unsupported(9, 0xFFFF, 5));
    req.fw().IOCStatus = 0x0004;
    // With a failing library status next to the IOC status, the carrier's failure is reported: the
    // number is IOC status 4, and neither 0x0B nor extended status 9 shows.
    req.rsp().AKStatus = 0x40000004;
    EXPECT_EQ(ResponseHandler::checkAk8Response(req.block()), 4u);
    EXPECT_EQ(record().messageToReturn,
              "IOC Status: An internal IOC hardware problem exists or a processing error has occurred");
    // The library completed the DCMD itself: the carrier has nothing to say.
    StatusRequest quiet;
    quiet.dcmdAnswer(0x0B, unsupported(9, 0xFFFF, 5));
    quiet.fw().IOCStatus = 0x0004;
    // Here AKStatus stays 0. The non-zero IOC status still keeps the DCMD from being translated,
    // but gives no text itself, so the result is 0 and an empty message. The text of the first
    // request must not linger either.
    EXPECT_EQ(ResponseHandler::checkAk8Response(quiet.block()), 0u);
    EXPECT_EQ(record().messageToReturn, "");
}

TEST_F(StatusTest, ScsiFailureReasonsGoToTheReasonTextOnly)
{
    const struct {
        U8 reason;
        const char* text;
    } cases[] = {
        {0, "Some drive properties might not be available because a SCSI command has failed."},
        {8, "Some information could not be retrieved from the drive. Try again."},
        {11,
         "Some information could not be retrieved from the drive. A retry is not expected to succeed. Manual "
         "intervention might be necessary."},
        {4, "earlier"},  // not a SCSI reason: the earlier text stays
    };
    for (const auto& c : cases) {
        // Each case starts from a cleared handler, so a reason text written by the case before
        // cannot pass for this one's result.
        ResponseHandler::resetForTest();
        StatusRequest first;
        // A blank request goes through the handler first, so that PtrRespData is dereferenced
        // after a check and the planted text sits in a record already in use.
        ResponseHandler::checkAk8Response(first.block());
        ResponseHandler::PtrRespData->reasonCodeDesc = "earlier";
        StatusRequest req;
        // Extended status 53 goes in bytes 0-1 and the reason in byte 2, so reason 8 gives 35 00
        // 08. With extended status 0 the same reason byte would put its text in the message
        // instead.
        req.dcmdAnswer(0x01, concat({le16(53), {c.reason}}));
        EXPECT_EQ(ResponseHandler::checkAk8Response(req.block()), 53u);
        EXPECT_EQ(record().messageToReturn, "");
        // Reason 4 has a text of its own, used in the OkWithInfo rows, yet under extended status
        // 53 it must leave the planted "earlier" alone.
        EXPECT_EQ(record().reasonCodeDesc, c.text) << static_cast<int>(c.reason);
    }
}

}  // namespace

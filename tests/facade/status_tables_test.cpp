// Every status table read through the parser that uses it: sample rows with their exact
// texts (trailing blanks included), the first and last rows, and codes without a row.
#include "facade/status_fixture.h"

#include "facade/response/StatusTables.h"

namespace {

// A code and the exact text expected for it; which status field the code goes into is up to the
// test that uses the row.
struct CodeText {
    U32 code;
    const char* text;
};

// The helpers each build a fresh request, run it through the handler and return a copy of the
// message. The record stays in place afterwards, so a test can go on to check errorType and
// errorToReturn of that same request.
class StatusTableTest : public StatusTest {
 protected:
    // akStatus picks the kind of failure and comStatus carries its detail, such as the system's
    // error number under 0x1041. Library statuses need no detail and are passed with 0.
    static std::string commText(U32 akStatus, U32 comStatus)
    {
        StatusRequest req;
        req.rsp().AKStatus = akStatus;
        req.rsp().comStatus = comStatus;
        ResponseHandler::checkAk8Response(req.block());
        return record().messageToReturn;
    }
    // A DCMD answer of status `fw` with the extended bytes.
    static std::string dcmdText(U16 fw, const std::vector<U8>& ext)
    {
        StatusRequest req;
        req.dcmdAnswer(fw, ext);
        ResponseHandler::checkAk8Response(req.block());
        return record().messageToReturn;
    }
    // Puts a failure on the carrier of the request: the library status says that the I/O failed,
    // and the extended kind says that there is no task status to read. What remains is the IOC
    // status, plus the log information if bit 15 of iocStatus is set.
    static std::string iocText(U16 iocStatus, U32 logInfo)
    {
        StatusRequest req;
        req.rsp().AKStatus = 0x40000004;
        req.rsp().AKExtStat = AK8_STAT_EXT_NO_TASK_STATUS;
        req.fw().IOCStatus = iocStatus;
        req.fw().IOCLoginfo = logInfo;
        ResponseHandler::checkAk8Response(req.block());
        return record().messageToReturn;
    }
};

// The other tests sample rows, so a row lost or doubled elsewhere in a table would slip past them.
// Adding or removing a row means changing its count here too.
TEST_F(StatusTableTest, TablesHoldAllTheirRows)
{
    EXPECT_EQ(statusRowCount(linux_os_error_maps), 4u);
    EXPECT_EQ(statusRowCount(linux_comm_error_maps), 2u);
    EXPECT_EQ(statusRowCount(ak8internal_status_maps), 72u);
    EXPECT_EQ(statusRowCount(fw_qk8_dcmd_stat_ext_maps), 66u);
    EXPECT_EQ(statusRowCount(qk8_info_reason_code_maps), 14u);
    EXPECT_EQ(statusRowCount(mpi3_scsiStatus_maps), 11u);
    EXPECT_EQ(statusRowCount(mpi3_scsiState_maps), 8u);
    EXPECT_EQ(statusRowCount(mpi3_iocstatus_maps), 60u);
    EXPECT_EQ(statusRowCount(mpi3_iocloginfo_status_maps), 94u);
}

TEST_F(StatusTableTest, OperatingSystemErrors)
{
    // The first four codes are the whole table. Code 12 has a text although it is not among those
    // rows, and gets the same one under 0x1042. Other numbers print in lower-case hexadecimal with
    // a trailing blank: 0x3E becomes "0x3e ".
    const CodeText cases[] = {
        {0xB, "Try again"},
        {0xE, "Bad address"},
        {0x10, "Device or resource busy"},
        {0x3D, "No data available"},
        {12, "The system cannot allocate more virtual memory because its capacity is full."},
        {5, "The error returned is 0x5 "},
        {0x3E, "The error returned is 0x3e "},
    };
    for (const CodeText& c : cases) {
        EXPECT_EQ(commText(0x1041, c.code), c.text) << c.code;
        EXPECT_EQ(record().errorType, "IOCTL");
        // The number reported is the system's error, not the 0x1041 that led to it.
        EXPECT_EQ(record().errorToReturn, c.code);
    }
}

TEST_F(StatusTableTest, DriverCommunicationErrors)
{
    // 0x1041 is a detail code with a row of its own here, whereas in the previous test it was the
    // library status that selected the system error table.
    const CodeText cases[] = {
        {0x1041, "Linux IOCTL Failed"},
        {0x1042, "Get driver handle failed"},
        {0x1043, "The error returned is 0x1043 "},
        {12, "The system cannot allocate more virtual memory because its capacity is full."},
    };
    for (const CodeText& c : cases) {
        EXPECT_EQ(commText(0x1042, c.code), c.text) << c.code;
        EXPECT_EQ(record().errorType, "Driver");
    }
}

TEST_F(StatusTableTest, LibraryStatuses)
{
    // Besides sample rows, the list probes gaps inside the range, 0x10000015 and 0x10000018, and
    // the code just after 0x10000044. Trailing blanks and odd spellings are part of the expected
    // texts, so a correction in the table has to be made here as well.
    const CodeText cases[] = {
        {0x10000001, "Initialization failed"},
        {0x10000002, "Initialization not completed."},
        {0x10000007, "Null library command paramter"},
        {0x10000017, "AEN Callback function is invalid"},
        {0x1000001D, "Failed to get boot device info. Partition may not exist. "},
        {0x10000022, "Invalid Sequence number "},
        {0x10000028, "Due to FMC version mismatch, FMC is not be updated. "},
        {0x10000029,
         "Component Image Download failed because Incoming FMC's DeviceKeyBasis uses CDI and active "
         "FMC's DeviceKeyBasis uses DI or vice versa."},
        {0x10030005, "The set factory default operation has failed."},
        {0x10000036, "Image PNP ID validation failed."},
        {0x10000041,
         "TRAX initialization not done. Will be returned when any TRAX command is called prior to "
         "calling TRAX_LIBRARY_INIT"},
        {0x10000044, "FW downgrade blocked: image is older than the minimum allowed download version."},
        // No row.
        {0x10000015, "The error returned is 0x10000015 "},
        {0x10000018, "The error returned is 0x10000018 "},
        {0x10000045, "The error returned is 0x10000045 "},
    };
    for (const CodeText& c : cases) {
        EXPECT_EQ(commText(c.code, 0), c.text) << std::hex << c.code;
        EXPECT_EQ(record().errorType, "Library");
        // For library statuses the number is the full status itself, since comStatus is 0 here.
        EXPECT_EQ(record().errorToReturn, c.code);
    }
    // Rows of the communication range are never reached through this table.
    EXPECT_EQ(commText(0x1107, 0), "Communication failure");
}

TEST_F(StatusTableTest, ExtendedDcmdStatuses)
{
    gResStr = Resource::getInstance();
    const CodeText cases[] = {
        {1, "No data"},
        {3, "A Controller reset is required"},
        {14, "The requested operation cannot be completed because the PD's block size does not match."},
        {22,
         "The requested operation is not possible because the Controller has data in cache for offline or "
         "missing Virtual Drive."},
        {23, "The requested operation cannot be completed because the feature is not enabled"},
        {33, "The requested command is not supported because the controller is running in safe mode."},
        {36, "The requested operation is not possible because of the current SED state of the PD."},
        {45, "The request failed because maximum allowed VDs are already configured"},
        {64, "Host system power cycle is required for changes to take effect"},
        {66, "The requested operation is not supported when any secured JBOD exists."},
        // Kept unfilled on this path.
        {73,
         "Lock key apply command is retried within the time-delay period specified. Please retry after %d "
         "seconds from the first failed attempt."},
    };
    for (const CodeText& c : cases) {
        // Status 0x02 adds no words of its own, so the message is exactly the row of the extended
        // status. The %d of code 73 therefore stays as it is, while status 0x99 fills it from the
        // next two bytes.
        EXPECT_EQ(dcmdText(0x02, le16(static_cast<U16>(c.code))), c.text) << c.code;
        EXPECT_EQ(record().errorToReturn, c.code);
    }
    // No row, and the "None" row: no text, the DCMD status is the number.
    const U16 silent[] = {0, 53, 54 + 0x100, 74, 0xFFFF};
    for (U16 ext : silent) {
        EXPECT_EQ(dcmdText(0x02, le16(ext)), "") << ext;
        // Without an extended text the number falls back to the DCMD status 2, even though the
        // extended status is not 0 in four of the five cases.
        EXPECT_EQ(record().errorToReturn, 2u) << ext;
    }
}

TEST_F(StatusTableTest, ExtendedStatusWordsFollowTheEdition)
{
    gResStr = Resource::getInstance();
    // Must come before the status is translated: the words for drives and groups are filled in
    // while the message is built, and the record is compared without a read-back. Edition 3 says
    // "Volume" and "Array".
    gResStr->setOemString(3);
    EXPECT_EQ(dcmdText(0x02, le16(38)),
              "The requested operation is not possible because more than one Volume is "
              "present in the Array.");
}

TEST_F(StatusTableTest, ReasonsOfSuccessWithInformation)
{
    // Reasons 1 and 14 are the ends of the table's 14 rows, and 0 and 15 lie just outside and give
    // no text.
    const CodeText cases[] = {
        {1, "because learn is already in progress."},
        {7, "due to a virtual drive initialization operation is in progress on this drive group."},
        {8, "Some information could not be retrieved from the drive. Try again."},
        {14, "due to the SID Ownership Management change."},
        {0, ""},
        {15, ""},
    };
    for (const CodeText& c : cases) {
        // The reason sits in byte 2, behind an extended status of 0, so the message consists of
        // the reason text alone. Reason 7 gives 00 00 07.
        EXPECT_EQ(dcmdText(0x01, concat({le16(0), {static_cast<U8>(c.code)}})), c.text) << c.code;
        EXPECT_EQ(record().errorToReturn, 0u);
    }
}

TEST_F(StatusTableTest, OperationNames)
{
    gResStr = Resource::getInstance();
    // 22 and 255 have no name and appear as a decimal number between blanks. "Format " keeps the
    // trailing blank of its row.
    const CodeText cases[] = {
        {1, "Patrol Read operation"},
        {3, "Replace PD operation"},
        {10, "OCE operation"},
        {16, "FW activation in progress"},
        {17, "Format "},
        {20, "Restoration"},
        {21, "EKM activation"},
        {22, " 22 "},
        {255, " 255 "},
    };
    for (const CodeText& c : cases) {
        // Unsupported on the controller: bytes 6 = operation.
        const std::vector<U8> ext = {0, 0, 0xFF, 0xFF, 0xFF, 0xFF, static_cast<U8>(c.code), 0};
        // The extended status is 0, so the general sentence for 0x0D is used, and function byte 0
        // adds no "Function Id" part. What varies is the operation name at the end.
        EXPECT_EQ(dcmdText(0x0D, ext),
                  std::string("The requested command is not supported on the controller.  Operation type ") + c.text)
            << c.code;
    }
}

TEST_F(StatusTableTest, LimitNames)
{
    gResStr = Resource::getInstance();
    // Type 15 is the special one: with a maximum of 0 it gets a sentence of its own without any
    // numbers, and with a maximum of 3 the usual sentence, its text serving as the limit name.
    // Type 0 with a maximum of 0 keeps the usual sentence, so the exception needs both values.
    const struct {
        U8 type;
        U16 maxValue;
        const char* text;
    } cases[] = {
        {1, 64,
         "The requested command cannot be completed because the maximum limit is exceeded.MaxValue 64, "
         "TryValue 65, MaxLimitType Maximum configurable VD"},
        {0, 0,
         "The requested command cannot be completed because the maximum limit is exceeded.MaxValue 0, "
         "TryValue 65, MaxLimitType Limit type none"},
        {14, 2,
         "The requested command cannot be completed because the maximum limit is exceeded.MaxValue 2, "
         "TryValue 65, MaxLimitType Limit type escrow keys"},
        {15, 0,
         "The requested command cannot be completed. Device type is incompatible with the Controller "
         "function or exceeded the device association limit"},
        {15, 3,
         "The requested command cannot be completed because the maximum limit is exceeded.MaxValue 3, "
         "TryValue 65, MaxLimitType Device type is incompatible with the Controller function or exceeded "
         "the device association limit"},
        {16, 1,
         "The requested command cannot be completed because the maximum limit is exceeded.MaxValue 1, "
         "TryValue 65, MaxLimitType Limit type 16 "},
    };
    for (const auto& c : cases) {
        // After an unused extended status of 0 come the maximum in bytes 2-3, the value tried in
        // 4-5 and the type in 6. The row {1, 64} gives 00 00 40 00 41 00 01.
        const std::vector<U8> ext = concat({le16(0), le16(c.maxValue), le16(65), {c.type}});
        EXPECT_EQ(dcmdText(0x0F, ext), c.text) << static_cast<int>(c.type);
        EXPECT_EQ(record().errorToReturn, 0x0Fu);
    }
}

TEST_F(StatusTableTest, DriveMixNames)
{
    gResStr = Resource::getInstance();
    const CodeText cases[] = {
        {0, "Pdmix type unknown"},
        {6, "SED type (ENTERPRISE, OPAL or RUBY) mixing for security enabled arrays"},
        {12, "Pdmix type PRP/SGL"},
        {13, "Operation performed is type 13 "},
    };
    for (const CodeText& c : cases) {
        // Both drive ids are 0xFFFF, so no "PD Persistent Id" part gets between the fixed sentence
        // and the name of the mix type in byte 4. Type 13 has no row and is printed as a number.
        const std::vector<U8> ext = concat({le16(0xFFFF), le16(0xFFFF), {static_cast<U8>(c.code)}});
        EXPECT_EQ(dcmdText(0x10, ext), std::string("Mixing of the PD type is not supported. Add the same type of "
                                                   "PD(s) to perform the operation. ") +
                                           c.text)
            << c.code;
    }
}

TEST_F(StatusTableTest, ScsiStatusTexts)
{
    const CodeText cases[] = {
        {0x00, "Success"},
        {0x02, "SCSI Status: Check Condition"},
        {0x14, "SCSI Status: Intermediate Condition Met"},
        {0x40, "SCSI Status: Task Aborted"},
        {0x99, "SCSIStatus:153 "},
        {0x01, "SCSIStatus:1 "},
    };
    for (const CodeText& c : cases) {
        // The function is called directly, without a request, so no resource or record is needed.
        // A status without a row is printed in decimal: 0x99 becomes 153.
        EXPECT_EQ(ResponseHandler::getSCSIStatusMsg(static_cast<U16>(c.code)), c.text) << c.code;
    }
}

TEST_F(StatusTableTest, ScsiStateTextsMatchTheWholeNumber)
{
    // The state is matched as one number, not bit by bit. The text for 3 is a row that names two
    // states itself, while 5 has bits 0 and 2 set and still gives nothing, although 1 has a text.
    const CodeText cases[] = {
        {3, "SCSI State: Sense Mask SCSI State: Sense Not Available"},
        {1, "SCSI State: Sense Failed"},
        {0x10, "SCSI State: Response Data Valid"},
        {5, ""},
        {0x20, ""},
    };
    for (const CodeText& c : cases) {
        StatusRequest req;
        req.rsp().AKStatus = 0x40000004;
        req.rsp().AKExtStat = AK8_STAT_EXT_SCSI;
        req.fw().extStatus.scsiStat.scsiState = static_cast<U16>(c.code);
        ResponseHandler::checkAk8Response(req.block());
        // No SCSI status and no number from the parser: the library status stands.
        const std::string expect = c.text[0] != '\0' ? c.text : "Unknown error.";
        // A state without a row leaves the parser with nothing to say, and the message falls back
        // to "Unknown error." for the library status 0x40000004.
        EXPECT_EQ(record().messageToReturn, expect) << c.code;
    }
}

TEST_F(StatusTableTest, IocStatusTexts)
{
    const CodeText cases[] = {
        {0x0001, "IOC Status: The Function code field is not supported by the IOC"},
        {0x0045,
         "IOC Status: The SCSI device transferred less data than the amount specified in the DataLength "
         "field in the request message"},
        {0x0065, "IOC Status: The target cannot communicate to the Initiator of this I/O"},
        {0x00B4,
         "IOC Status: The Component Image activation containing a Public Key update failed due to "
         "insufficient I/O Unit eFUSE"},
        {0x0F04, "IOC Status: The queue is not able to be deleted"},
        {0x00FF, "The error returned is 255 "},
        {0x0005, "The error returned is 5 "},
    };
    for (const CodeText& c : cases) {
        // The log information is 0 and bit 15 is clear, so the IOC text stands alone. Codes
        // without a row are printed in decimal: 0x00FF becomes "255 ".
        EXPECT_EQ(iocText(static_cast<U16>(c.code), 0), c.text) << c.code;
        EXPECT_EQ(record().errorToReturn, c.code);
        EXPECT_EQ(record().errorType, "IOC");
        // Bit 15 is a flag and not part of the code, so the lookup has to drop it: 0x8045 gives
        // the text of 0x0045, and 0x80FF still prints 255.
        EXPECT_EQ(ResponseHandler::getIOCLogStatusText(c.code | 0x8000), c.text);
    }
    // Zero is checked apart from the loop, through the lookup function alone, because a request
    // with IOC status 0 does not report a failed I/O in this way.
    EXPECT_EQ(ResponseHandler::getIOCLogStatusText(0), "Success");
}

TEST_F(StatusTableTest, LogInfoTextsFollowTheIocText)
{
    const std::string ioc = "IOC Status: The IOC has detected an error during Component Image validation";
    // The separator belongs to each row's text, which is why one of them starts with a full stop
    // and two blanks. 0x10010428 differs from the known 0x30010428 in the top digit alone and must
    // still be printed raw, so the type in that digit counts for the match.
    const struct {
        U32 logInfo;
        std::string text;
    } cases[] = {
        {0x300103F1,
         ". Activation validation - The update is not allowed: current FW had Legacy Enclosure support "
         "and new FW does not support the same."},
        {0x30010428, ". Activation validation - Invalid CRC"},
        {0x300103F8,
         ".  Activation validation - The update is not allowed: There is at least one Logical drive "
         "which was exposed as SSD in HVX environment but the new firmware does not support the HVX SSD "
         "feature."},
        {0x30010418, ". Failure to update firwmare signature at end of download"},
        {0x30010492,
         ". Download validation - The update is not allowed because of version mismatch. Min version: "
         "(8.18.0)."},
        // Not in the table, or not of the firmware's type: the raw value.
        {0x30099999, " IOCLogInfo:0x30099999"},
        {0x10010428, " IOCLogInfo:0x10010428"},
    };
    for (const auto& c : cases) {
        // 0x80B2 is status 0xB2 with bit 15 set. The IOC text comes first and the log text is
        // joined to it without any extra blank.
        EXPECT_EQ(iocText(0x80B2, c.logInfo), ioc + c.text) << std::hex << c.logInfo;
        // The number is reported without the flag bit, as 0xB2 and not 0x80B2.
        EXPECT_EQ(record().errorToReturn, 0xB2u);
    }
    // Log information without the flag of bit 15 is not read.
    EXPECT_EQ(iocText(0x00B2, 0x30010428), ioc);
}

TEST_F(StatusTableTest, LogInfoPlaceholdersAreFilledOnReadBack)
{
    // The status is translated while gResStr is still null, as the fixture's reset left it, so the
    // placeholder stays in the stored message. The returned text is not needed, since the record
    // is read again below.
    iocText(0x80B2, 0x3001044F);
    // The resource has to appear after the translation and before the first read-back; created
    // earlier, it would fill the words at once and the later filling would go untested.
    gResStr = Resource::getInstance();
    EXPECT_NE(readBack().find("as VD Erase is in progress"), std::string::npos);
    // Each readBack call fetches the message anew, so this also checks that a second read comes
    // out filled.
    EXPECT_EQ(readBack().find("[STR_VD_OBJ]"), std::string::npos);
}

}  // namespace

// The response check: parser choice by library status, joining of texts, the record's
// life, the buffer clean-up and the readers of the last error.
#include "facade/status_fixture.h"

#include "output/CLIHelper.h"
#include "wire/Ak8Requests.h"

namespace {

struct RangeCase {
    U32 akStatus;
    U32 comStatus;
    U32 expectNumber;
    const char* expectType;
    const char* expectMessage;
};

// Boundaries of every status range: what the parser choice makes of them.
const RangeCase rangeCases[] = {
    {0x00000FFF, 0, 0x0FFF, "CLI", "Unknown error."},
    {0x00001000, 0, 0x1000, "Communication", "Communication failure"},
    {0x0001FFFF, 0, 0x1FFFF, "Communication", "Communication failure"},
    {0x00020000, 0, 0x20000, "CLI", "Unknown error."},
    {0x0FFFFFFF, 0, 0x0FFFFFFF, "CLI", "Unknown error."},
    {0x10000000, 0, 0x10000000, "Library", "The error returned is 0x10000000 "},
    {0x1FFFFFFF, 0, 0x1FFFFFFF, "Library", "The error returned is 0x1fffffff "},
    {0x20000000, 0, 0x20000000, "CLI", "Unknown error."},
    {0x3FFFFFFF, 0, 0x3FFFFFFF, "CLI", "Unknown error."},
    // The firmware range: no extended kind read, so the library status stands.
    {0x40000000, 0, 0x40000000, "Firmware", "Ignore extended status"},
    {0xFFFFFFFE, 0, 0xFFFFFFFE, "Firmware", "Ignore extended status"},
    // The driver's code becomes the number when there is one.
    {0x00001050, 7, 7, "Communication", "Communication failure"},
};

class StatusRangeTest : public StatusTest, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(StatusRangeTest, StatusRangeChoosesParser)
{
    const RangeCase& c = GetParam();
    StatusRequest req;
    req.rsp().AKStatus = c.akStatus;
    req.rsp().comStatus = c.comStatus;
    EXPECT_EQ(ResponseHandler::checkAk8Response(req.block()), c.expectNumber);
    EXPECT_EQ(record().errorToReturn, c.expectNumber);
    EXPECT_EQ(record().errorType, c.expectType);
    EXPECT_EQ(record().messageToReturn, c.expectMessage);
}

INSTANTIATE_TEST_SUITE_P(Ranges, StatusRangeTest, ::testing::ValuesIn(rangeCases));

TEST_F(StatusTest, SuccessWithIgnoredExtendedStatusIsZero)
{
    StatusRequest req;
    EXPECT_EQ(ResponseHandler::checkAk8Response(req.block()), 0u);
    EXPECT_EQ(record().errorType, "Firmware");
    // A success hands nothing to the readers.
    __RESP_PARAMS out;
    out.messageToReturn = "untouched";
    ResponseHandler::getAk8ResponseData(&out);
    EXPECT_EQ(out.messageToReturn, "untouched");
    EXPECT_EQ(out.errorToReturn, 0u);
}

TEST_F(StatusTest, NullRequestLeavesClearedRecord)
{
    StatusRequest req;
    req.rsp().AKStatus = 0x10000003;
    ASSERT_NE(ResponseHandler::checkAk8Response(req.block()), 0u);
    EXPECT_EQ(ResponseHandler::checkAk8Response(nullptr), 0xFFFFFFFFu);
    EXPECT_EQ(record().errorToReturn, 0u);
    EXPECT_TRUE(record().messageToReturn.empty());
    EXPECT_TRUE(record().errorType.empty());
    EXPECT_EQ(record().ptr_ak8_lib_cmd_params, nullptr);
}

TEST_F(StatusTest, EachCheckReplacesThePreviousResult)
{
    StatusRequest failed;
    failed.rsp().AKStatus = 0x1000000C;
    ResponseHandler::checkAk8Response(failed.block());
    StatusRequest ok;
    EXPECT_EQ(ResponseHandler::checkAk8Response(ok.block()), 0u);
    EXPECT_EQ(record().dcmd_stat_ext_error, 0u);
    EXPECT_EQ(readBack(), "");
}

TEST_F(StatusTest, TwoTextsAreJoinedWithOneBlank)
{
    // Check condition: the status text, then the sense triple.
    StatusRequest req;
    req.rsp().AKStatus = 0x40000004;
    req.rsp().AKExtStat = AK8_STAT_EXT_SCSI;
    _AK8_SCSI_STAT& scsi = req.fw().extStatus.scsiStat;
    scsi.scsiStatus = 2;
    scsi.senseDataLength = 18;
    scsi.senseData[0] = 0x70;
    scsi.senseData[2] = 0x05;
    scsi.senseData[12] = 0x24;
    EXPECT_EQ(ResponseHandler::checkAk8Response(req.block()), 2u);
    EXPECT_EQ(record().messageToReturn, "SCSI Status: Check Condition (Key/ASC/ASCQ:0x5/0x24/0x0)");
}

TEST_F(StatusTest, FailedDcmdWithSuccessfulLibraryStatusStillFails)
{
    StatusRequest req;
    req.dcmdAnswer(0x05);
    EXPECT_EQ(ResponseHandler::checkAk8Response(req.block()), 5u);
    EXPECT_EQ(record().errorType, "DCMD");
}

TEST_F(StatusTest, ReadBackFillsPlaceholdersOnceTheResourceExists)
{
    StatusRequest req;
    req.rsp().AKStatus = 0x10000003;
    ResponseHandler::checkAk8Response(req.block());
    // Before the front end sets up the resource the text goes out as stored.
    EXPECT_EQ(readBack(), "Incorrect [STR_CTRL_OBJ] ID");
    gResStr = Resource::getInstance();
    EXPECT_EQ(readBack(), "Incorrect Controller ID");
    gResStr->setOemString(3);
    __RESP_PARAMS out;
    ResponseHandler::getAk8ResponseData(&out);
    EXPECT_EQ(out.messageToReturn, "Incorrect Adapter ID");
    EXPECT_EQ(out.errorType, "Library");
    EXPECT_EQ(out.errorToReturn, 0x10000003u);
}

TEST_F(StatusTest, ReadBackCutsLongMessagesTo349Characters)
{
    gResStr = Resource::getInstance();
    // No table text is that long: lengthen the stored message of a real failure.
    StatusRequest req;
    req.rsp().AKStatus = 0x10000001;
    ResponseHandler::checkAk8Response(req.block());
    ResponseHandler::PtrRespData->messageToReturn = std::string(400, 'x');
    EXPECT_EQ(readBack().size(), 349u);
}

TEST_F(StatusTest, ReasonSurvivesLaterChecksUntilCleared)
{
    gResStr = Resource::getInstance();
    // Success with information: a drive command failed (extended status 53, reason 9).
    StatusRequest req;
    req.dcmdAnswer(0x01, concat({le16(53), {9}}));
    EXPECT_EQ(ResponseHandler::checkAk8Response(req.block()), 53u);
    EXPECT_EQ(record().messageToReturn, "");
    StatusRequest next;
    ResponseHandler::checkAk8Response(next.block());
    __RESP_PARAMS out;
    ResponseHandler::getScsiFailReasonCodeDesc(&out);
    EXPECT_EQ(out.reasonCodeDesc,
              "Some information could not be retrieved from the drive. Wait a few minutes and retry.");
    ResponseHandler::clearScsiFailReasonCodeDesc();
    __RESP_PARAMS after;
    ResponseHandler::getScsiFailReasonCodeDesc(&after);
    EXPECT_EQ(after.reasonCodeDesc, "");
}

TEST_F(StatusTest, OutputCoreReadsTheLastErrorThroughItsSeam)
{
    StatusRequest req;
    req.rsp().AKStatus = 0x1041;
    req.rsp().comStatus = 16;
    ResponseHandler::checkAk8Response(req.block());
    ASSERT_NE(ResponseDataSource::installed(), nullptr);
    CLIHelper helper;
    char text[512] = {};
    std::string type;
    helper.getFWErrorMsg(0, text, type);
    EXPECT_STREQ(text, "Device or resource busy");
    EXPECT_EQ(type, "IOCTL");
}

TEST_F(StatusTest, PaxErrorIsReadAndCleared)
{
    PaxError::setErrorNumber(5);
    EXPECT_EQ(PaxError::getErrorNumber(), 5u);
    EXPECT_EQ(PaxError::getErrorNumber(), 0u);
    SET_PAXERROR(7);
    EXPECT_EQ(PaxError::getErrorNumber(), 7u);
}

// --- Read buffers that the firmware skipped ---

struct BufferFixture {
    StatusRequest req{5};
    std::vector<U8> data[5];

    BufferFixture(U16 cmd, U8 cmdType)
    {
        req.block()->cmd = cmd;
        req.block()->cmdType = cmdType;
        req.rsp().dataBufStatus.dataBufStat.numberOfElements = 5;
        const U32 flags[5] = {AK8_DIR_WRITE, AK8_DIR_WRITE, AK8_DIR_READ, AK8_DIR_READ, AK8_DIR_WRITE};
        const U16 status[5] = {7, 7, 7, 2, 0};
        for (U32 i = 0; i < 5; ++i) {
            data[i].assign(16, 0xAB);
            req.attach(i, data[i].data(), 16, flags[i]);
            req.rsp().dataBufStatus.dataBufStat.dataBuffer[i].info = status[i];
        }
    }
    bool zeroed(U32 i) const
    {
        for (U8 b : data[i]) {
            if (b != 0) {
                return false;
            }
        }
        return true;
    }
    bool untouched(U32 i) const
    {
        for (U8 b : data[i]) {
            if (b != 0xAB) {
                return false;
            }
        }
        return true;
    }
};

TEST_F(StatusTest, SkippedReadBufferOfDcmdIsZeroed)
{
    BufferFixture f(AK8_DCMD_PASSTHRU, AK8_PASSTHRU_CMD_TYPE);
    ResponseHandler::handleQK8BufferStatus(f.req.block());
    EXPECT_TRUE(f.untouched(0));
    EXPECT_TRUE(f.untouched(1));
    EXPECT_TRUE(f.untouched(2));  // filled (7)
    EXPECT_TRUE(f.zeroed(3));     // read, skipped (2)
    EXPECT_TRUE(f.untouched(4));  // write buffer, status 0
}

TEST_F(StatusTest, OnlyDcmdPassthroughBuffersAreCleaned)
{
    const struct {
        U16 cmd;
        U8 type;
    } others[] = {{AK8_SCSI_PASSTHRU, AK8_PASSTHRU_CMD_TYPE}, {AK8_DCMD_PASSTHRU, AK8_CTRL_CMD_TYPE}};
    for (const auto& o : others) {
        BufferFixture f(o.cmd, o.type);
        ResponseHandler::handleQK8BufferStatus(f.req.block());
        EXPECT_TRUE(f.untouched(3)) << o.cmd << "/" << static_cast<int>(o.type);
    }
}

TEST_F(StatusTest, BufferStatusLooksOnlyAtTheThreeStatusBits)
{
    BufferFixture f(AK8_DCMD_PASSTHRU, AK8_PASSTHRU_CMD_TYPE);
    // Reserved bits set above a success status: still filled.
    f.req.rsp().dataBufStatus.dataBufStat.dataBuffer[3].info = 0xFFF8 | 7;
    ResponseHandler::handleQK8BufferStatus(f.req.block());
    EXPECT_TRUE(f.untouched(3));
}

}  // namespace

// The requests of a virtual drive's operations as the firmware receives them
// (opcode, mailbox and records, through a stand-in library), and the answers of the
// allowed-operations and progress queries.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>

#include "data/CtrlTestSupport.h"
#include "data/volume/VdDataQki.h"
#include "facade/FakeLibrary.h"
#include "wire/Ak8Requests.h"
#include "wire/Qk8Opcodes.h"
#include "wire/qk8/SecureErase.h"

namespace {

using namespace facadetest;

class VdOperationsTest : public FacadeTest {
 protected:
    ctrltest::TestController ctrl{0};
    // Target id 5, sequence number 0x0102; parameters with the reference 0x00070005.
    std::unique_ptr<VdDataQki> vd{new VdDataQki(ctrl.get(), new VdIdQki(0, 5, 0x0102))};
    QK8_LD_PARAMETERS params{};
    void SetUp() override
    {
        FacadeTest::SetUp();
        params.ref.ref = 0x00070005;
        vd->setQkLdParameters(&params);
    }
    _AK8_DCMD_PASSTHRU_T last() { return gSent.back().frame(); }
    // The bytes of the n-th data buffer of the last request (the frame is the first).
    std::vector<U8> sent(size_t n) { return gSent.back().buffers.at(n).bytes; }
};

TEST_F(VdOperationsTest, SubCodedOperationsCarryTheReferenceAndTheirCode)
{
    struct Case {
        const char* name;
        std::function<int(VdDataQki&)> op;
        U32 opcode;
        U8 sub;
    } cases[] = {
        {"startCc", &VdDataQki::startCc, QK8_DCMD_LD_CC_START, 0},
        {"abortCc", &VdDataQki::abortCc, QK8_DCMD_LD_CC_STOP, 0},
        {"abortBgi", &VdDataQki::abortBgi, QK8_DCMD_LD_BGI_STOP, 0},
        {"startFastInit", &VdDataQki::startFastInit, QK8_DCMD_LD_INIT_START, 0},
        {"startFullInit", &VdDataQki::startFullInit, QK8_DCMD_LD_INIT_START, 1},
        {"abortInit", &VdDataQki::abortInit, QK8_DCMD_LD_INIT_STOP, 0},
        {"suspendCurrent", &VdDataQki::suspendCurrent, QK8_DCMD_LD_OPERATION_SUSPEND, 0},
        {"resumeCurrent", &VdDataQki::resumeCurrent, QK8_DCMD_LD_OPERATION_RESUME, 0},
        {"suspendCC", &VdDataQki::suspendCC, QK8_DCMD_LD_OPERATION_SUSPEND, 1},
        {"resumeCC", &VdDataQki::resumeCC, QK8_DCMD_LD_OPERATION_RESUME, 1},
        {"suspendBGI", &VdDataQki::suspendBGI, QK8_DCMD_LD_OPERATION_SUSPEND, 2},
        {"resumeBGI", &VdDataQki::resumeBGI, QK8_DCMD_LD_OPERATION_RESUME, 2},
        {"suspendInit", &VdDataQki::suspendInit, QK8_DCMD_LD_OPERATION_SUSPEND, 3},
        {"resumeInit", &VdDataQki::resumeInit, QK8_DCMD_LD_OPERATION_RESUME, 3},
        {"LdMakeSecure", &VdDataQki::LdMakeSecure, QK8_DCMD_LD_MAKE_SECURE, 1},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(c.op(*vd), 0) << c.name;
        _AK8_DCMD_PASSTHRU_T f = last();
        EXPECT_EQ(f.opCode, c.opcode) << c.name;
        const U8 want[8] = {5, 0, 2, 1, c.sub, 0, 0, 0};
        EXPECT_EQ(memcmp(f.mbox.b, want, sizeof want), 0) << c.name;
        for (int i = 8; i < 32; ++i)
            EXPECT_EQ(f.mbox.b[i], 0) << c.name << " byte " << i;
    }
}

TEST_F(VdOperationsTest, LocateCarriesTheTargetIdAlone)
{
    ASSERT_EQ(vd->startLocate(), 0);
    EXPECT_EQ(last().opCode, QK8_DCMD_LD_LOCATE_START);
    EXPECT_EQ(last().mbox.w[0], 5u);
    ASSERT_EQ(vd->abortLocate(), 0);
    EXPECT_EQ(last().opCode, QK8_DCMD_LD_LOCATE_STOP);
    EXPECT_EQ(last().mbox.w[0], 5u);
}

TEST_F(VdOperationsTest, RequestsByTheParametersReference)
{
    ASSERT_EQ(vd->clearVdBadBlock(), 0);
    EXPECT_EQ(last().opCode, QK8_DCMD_BAD_BLOCK_TABLE_CLEAR);
    EXPECT_EQ(last().mbox.w[0], 0x00070005u);
    ASSERT_EQ(vd->stopSecureErase(), 0);
    EXPECT_EQ(last().opCode, QK8_DCMD_LD_SECURE_ERASE_STOP);
    EXPECT_EQ(last().mbox.w[0], 0x00070005u);
    // Without a parameters record nothing is sent.
    std::unique_ptr<VdDataQki> bare(new VdDataQki(ctrl.get(), new VdIdQki(0, 6, 1)));
    size_t before = gSent.size();
    EXPECT_EQ(bare->clearVdBadBlock(), -1);
    EXPECT_EQ(bare->stopSecureErase(), -1);
    EXPECT_EQ(bare->startOCE(0, 0, nullptr, 30), -1);
    EXPECT_EQ(gSent.size(), before);
}

TEST_F(VdOperationsTest, SecureErasePatterns)
{
    struct Case {
        U8 a, b, sentA, sentB;
    } cases[] = {{0, 0, 0xAA, 0x55}, {0x12, 0x34, 0x12, 0x34}, {0, 0x34, 0xAA, 0x34}};
    for (const Case& c : cases) {
        ASSERT_EQ(vd->startSecureErase(QK8_ERASE_THOROUGH, 1, c.a, c.b), 0);
        EXPECT_EQ(last().opCode, QK8_DCMD_LD_SECURE_ERASE_START);
        std::vector<U8> e = sent(2);
        ASSERT_GE(e.size(), 24u);
        EXPECT_EQ(e[8], 5);
        EXPECT_EQ(e[10], 2);
        EXPECT_EQ(e[11], 1);
        EXPECT_EQ(e[12], QK8_ERASE_THOROUGH);
        EXPECT_EQ(e[13], c.sentA);
        EXPECT_EQ(e[14], c.sentB);
        EXPECT_EQ(e[15], 0);
        EXPECT_EQ(e[16], 1);
    }
}

TEST_F(VdOperationsTest, ExpansionByPercentOrDrives)
{
    ASSERT_EQ(vd->startOCE(1, 0, nullptr, 30), 0);
    EXPECT_EQ(last().opCode, QK8_DCMD_LD_OCE_START);
    std::vector<U8> oce = sent(2);
    EXPECT_EQ(oce[12], 0);
    EXPECT_EQ(oce[13], 30);
    EXPECT_EQ(gSent.back().buffers.size(), 3u);  // no drive list
}

TEST_F(VdOperationsTest, AllowedOperationsAndProgress)
{
    // Allowed: deleteLD clear, startOCEWithinArray set.
    gAnswer = [](_AK8_LIB_CMD_PARAM_T* b, size_t) {
        U32 op = 0;
        memcpy(&op, bufferOf(b, 0) + 8, 4);
        if (op == QK8_DCMD_LD_ALLOWED_OPERATIONS_GET) {
            bufferOf(b, 2)[14] = 1;
        } else if (op == QK8_DCMD_LD_OPERATION_PROGRESS_GET) {
            U8* a = bufferOf(b, 2);
            QK8_ARRAY_HEADER h{};
            h.availableNumberOfElements = h.numberOfArrayElements = 1;
            h.sizeOfEachElementInBytes = sizeof(QK8_LD_PROGRESS);
            memcpy(a, &h, sizeof h);
            a[8 + 12] = QK8_LD_OPERATION_CC;
            a[8 + 16] = 1;  // running
        }
        markAllFilled(b);
    };
    bool valid = false;
    ASSERT_EQ(vd->isVdValidToStartOCE(&valid), 0);
    EXPECT_TRUE(valid);
    EXPECT_EQ(last().mbox.s[0], 5);
    valid = true;
    ASSERT_EQ(vd->isVdValidToDelete(&valid), 0);
    EXPECT_TRUE(valid);  // kept: the bit is clear
    bool running = false;
    ASSERT_EQ(vd->isCCInProgress(&running), 0);
    EXPECT_TRUE(running);
    ASSERT_EQ(vd->isBGIInProgress(&running), 0);
    EXPECT_FALSE(running);
    QK8_LD_PROGRESS* p = nullptr;
    ASSERT_EQ(vd->getProgress(&p), 0);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->operation, QK8_LD_OPERATION_CC);
}

}  // namespace

namespace {

using namespace facadetest;

// The unit serial number page as a stand-in library answers it: the page length it
// claims, and how many serial characters follow in what it moves.
class VdSerialTest : public FacadeTest {
 protected:
    ctrltest::TestController ctrl{0};
    std::unique_ptr<VdDataQki> vd{new VdDataQki(ctrl.get(), new VdIdQki(0, 5, 1))};
    void answerWith(U16 pageLength)
    {
        gAnswer = [pageLength](_AK8_LIB_CMD_PARAM_T* b, size_t) {
            if (b->cmd != AK8_SCSI_PASSTHRU)
                return;
            U8* page = bufferOf(b, 1);
            U32 room = b->databuf[1].length;
            memset(page, 0, room);
            page[1] = 0x80;
            page[2] = static_cast<U8>(pageLength >> 8);
            page[3] = static_cast<U8>(pageLength);
            for (U32 i = 4; i < room; ++i)
                page[i] = static_cast<U8>('A' + (i - 4) % 26);
            markAllFilled(b);
        };
    }
    // The allocation length of the n-th INQUIRY sent.
    U32 allocationOf(size_t n)
    {
        const std::vector<U8>& req = gSent.at(n).buffers.at(0).bytes;
        return req.at(24 + 3) * 256u + req.at(24 + 4);
    }
};

TEST_F(VdSerialTest, PageLengthsNeverReachPastWhatArrived)
{
    struct Case {
        U16 pageLength;
        size_t chars;
        size_t inquiries;
        U32 secondAllocation;
    } cases[] = {
        {20, 20, 1, 0},
        {64, 60, 1, 0},  // a first pass holds bytes 4 to 63
        {100, 100, 2, 104},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pageLength);
        gSent.clear();
        answerWith(c.pageLength);
        char serial[1024] = "";
        ASSERT_EQ(vd->getVDSerialNo(serial), 0);
        EXPECT_EQ(strlen(serial), c.chars);
        EXPECT_EQ(std::string(serial).substr(0, 3), "ABC");
        ASSERT_EQ(gSent.size(), c.inquiries);
        EXPECT_EQ(allocationOf(0), 64u);
        if (c.inquiries == 2) {
            EXPECT_EQ(allocationOf(1), c.secondAllocation);
        }
        const std::vector<U8>& req = gSent.at(0).buffers.at(0).bytes;
        EXPECT_EQ(req.at(20), 5);     // the target id
        EXPECT_EQ(req.at(24), 0x12);  // INQUIRY
        EXPECT_EQ(req.at(25), 0x01);  // EVPD
        EXPECT_EQ(req.at(26), 0x80);
    }
    // Another page code appends nothing.
    gAnswer = [](_AK8_LIB_CMD_PARAM_T* b, size_t) {
        bufferOf(b, 1)[1] = 0x83;
        markAllFilled(b);
    };
    char kept[1024] = "x";
    EXPECT_EQ(vd->getVDSerialNo(kept), 0);
    EXPECT_STREQ(kept, "x");
}

}  // namespace

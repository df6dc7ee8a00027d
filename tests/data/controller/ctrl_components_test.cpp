// Firmware components and the self test through the data manager against a fake
// library: the status record copied or kept by result, the activation rows by status
// byte, the read-back request's bytes and the bytes written, and the self test's rows
// by type, status and time stamp.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "data/CtrlTestSupport.h"
#include "data/ShowTestSupport.h"
#include "wire/Ak8ImageRecords.h"
#include "wire/Ak8Requests.h"
#include "wire/qk8/Schedule.h"

namespace ctrltest {
namespace {

constexpr U32 kFmcSkipped = 0x10000028;

class ComponentTest : public CtrlTest {
 protected:
    U8 flags = 0, cacheDirty = 0, pending = 0;
    U32 status = 0;
    std::vector<_AK8_COMPONENT_IMAGE_DOWNLOAD_INFO_T> sent;
    // The image the read-back returns; its header's ImageSize on the first pass and
    // on the second.
    U32 firstSize = 0, secondSize = 0;
    _AK8_COMPONENT_IMAGE_UPLOAD_INFO_T uploadRequest{};

    void SetUp() override
    {
        CtrlTest::SetUp();
        fw.custom = [this](_AK8_LIB_CMD_PARAM_T* b, U32 key) {
            if (key == AK8_DOWNLOAD_COMPONENT_IMAGE) {
                _AK8_COMPONENT_IMAGE_DOWNLOAD_INFO_T info;
                memcpy(&info, bufferOf(b, 0), sizeof info);
                sent.push_back(info);
                U8* stat = reinterpret_cast<U8*>(&b->cmdRsp.status.fwStatus.extStatus.cImageDownload);
                stat[0] = flags;
                stat[1] = cacheDirty;
                stat[2] = pending;
                b->cmdRsp.AKStatus = status;
                return true;
            }
            if (key == AK8_UPLOAD_CTRL_FLASH_IMAGES) {
                memcpy(&uploadRequest, bufferOf(b, 0), sizeof uploadRequest);
                U8* image = bufferOf(b, 1);
                U32 length = b->databuf[1].length;
                for (U32 i = 0; i < length; ++i)
                    image[i] = static_cast<U8>(i * 7);
                U32 claimed = length == sizeof(MPI3_COMPONENT_IMAGE_HEADER) ? firstSize : secondSize;
                memcpy(image + 24, &claimed, 4);
                return true;
            }
            return false;
        };
    }
    std::string rows()
    {
        json::Array a;
        EXPECT_EQ(manager()->getActivationStatus(a), 0);
        return showtest::compact(a);
    }
};

TEST_F(ComponentTest, StatusRecordCopiedOnSuccessAndOnTheFmcSkip)
{
    _AK8_CI_DOWNLOAD_STAT kept{};
    kept.cacheDirty = 9;
    flags = 0x03;  // compatible, activation required
    status = kFmcSkipped;
    U8 image[4] = {};
    EXPECT_EQ(manager()->downloadComponentImage(AK8_CI_DOWNLOAD, image, 4, 3, kept), static_cast<int>(kFmcSkipped));
    EXPECT_EQ(kept.activationStatus, 1);
    EXPECT_EQ(kept.compatible, 1);
    // No flush rate with a download; the activation carries none either.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].action, AK8_CI_DOWNLOAD);
    EXPECT_EQ(sent[0].writeCacheFlushRate, 0);
    // An activation answered so keeps the record.
    _AK8_CI_DOWNLOAD_STAT before = kept;
    flags = 0x06;
    EXPECT_EQ(manager()->activateComponentImage(AK8_CI_OFFLINE_ACTIVATION, kept), static_cast<int>(kFmcSkipped));
    EXPECT_EQ(memcmp(&kept, &before, sizeof kept), 0);
    status = 0;
    EXPECT_EQ(manager()->activateComponentImage(AK8_CI_ONLINE_ACTIVATION, kept), 0);
    EXPECT_EQ(kept.activationStatus, 3);
    EXPECT_EQ(sent.back().action, AK8_CI_ONLINE_ACTIVATION);
    // Other failures keep it too.
    status = 0x10000044;
    kept = before;
    EXPECT_EQ(manager()->downloadComponentImage(AK8_CI_DOWNLOAD, image, 4, 0, kept), 0x10000044);
    EXPECT_EQ(memcmp(&kept, &before, sizeof kept), 0);
}

TEST_F(ComponentTest, StatusChecksAnswerOneWhenTheQueryFails)
{
    flags = 0x80 | (5 << 1);
    U8 inProgress = 0, required = 0;
    ASSERT_EQ(manager()->isDownloadInProgress(&inProgress), 0);
    ASSERT_EQ(manager()->isActivationRequired(&required), 0);
    EXPECT_EQ(inProgress, 1);
    EXPECT_EQ(required, 5);
    flags = 0;
    status = 0x10000001;
    inProgress = required = 0;
    EXPECT_EQ(manager()->isDownloadInProgress(&inProgress), 0x10000001);
    EXPECT_EQ(manager()->isActivationRequired(&required), 0x10000001);
    EXPECT_EQ(inProgress, 1);
    EXPECT_EQ(required, 1);
    EXPECT_EQ(sent.back().action, AK8_CI_GET_STATUS);
    json::Array none;
    EXPECT_EQ(manager()->getActivationStatus(none), 0x10000001);
    EXPECT_TRUE(none.Empty());
    status = 0;
    EXPECT_EQ(manager()->deleteOfflineActivation(), 0);
    EXPECT_EQ(sent.back().action, AK8_CI_CANCEL_OFFLINE_ACTIVATION);
}

struct ActivationCase {
    const char* name;
    U8 flags, cacheDirty, pending;
    const char* rows;
};

class ActivationRowsTest : public ComponentTest, public ::testing::WithParamInterface<ActivationCase> {};

TEST_P(ActivationRowsTest, RowsFollowTheStatusByte)
{
    const ActivationCase& c = GetParam();
    flags = c.flags;
    cacheDirty = c.cacheDirty;
    pending = c.pending;
    EXPECT_EQ(rows(), c.rows);
}

INSTANTIATE_TEST_SUITE_P(
    StatusBytes, ActivationRowsTest,
    ::testing::Values(
        ActivationCase{"Nothing", 0x01, 100, 0,
                       R"~([{"Prop" : "Activation Status", "Description" : "No Component Images need activation"}, )~"
                       R"~({"Prop" : "Download In Progress", "Description" : "No"}, )~"
                       R"~({"Prop" : "Cache Dirty", "Description" : "100%"}, )~"
                       R"~({"Prop" : "Pending Count", "Description" : "0"}, )~"
                       R"~({"Prop" : "Key Update Pending", "Description" : "No"}, )~"
                       R"~({"Prop" : "Offline Activation Required", "Description" : "No"}])~"},
        ActivationCase{"FailedAndRunning", 0xC4, 3, 2,
                       R"~([{"Prop" : "Activation Status", "Description" : "Online activation is in progress"}, )~"
                       R"~({"Prop" : "Activation Failure", "Description" : "Yes"}, )~"
                       R"~({"Prop" : "Download In Progress", "Description" : "Yes"}, )~"
                       R"~({"Prop" : "Cache Dirty", "Description" : "3%"}, )~"
                       R"~({"Prop" : "Pending Count", "Description" : "2"}, )~"
                       R"~({"Prop" : "Key Update Pending", "Description" : "No"}, )~"
                       R"~({"Prop" : "Offline Activation Required", "Description" : "No"}])~"},
        ActivationCase{"StateFiveKeyAndOffline", 0x3A, 0, 1,
                       R"~([{"Prop" : "Activation Status", "Description" : ""}, )~"
                       R"~({"Prop" : "Download In Progress", "Description" : "No"}, )~"
                       R"~({"Prop" : "Cache Dirty", "Description" : "0%"}, )~"
                       R"~({"Prop" : "Pending Count", "Description" : "1"}, )~"
                       R"~({"Prop" : "Key Update Pending", "Description" : )~"
                       R"~("Yes, A Complete Reset is required to update the Public Key"}, )~"
                       R"~({"Prop" : "Offline Activation Required", "Description" : "Yes"}])~"},
        ActivationCase{"ResetRequired", 0x06, 0, 0,
                       R"~([{"Prop" : "Activation Status", "Description" : )~"
                       R"~("Complete reset is required to activate Component Images"}, )~"
                       R"~({"Prop" : "Download In Progress", "Description" : "No"}, )~"
                       R"~({"Prop" : "Cache Dirty", "Description" : "0%"}, )~"
                       R"~({"Prop" : "Pending Count", "Description" : "0"}, )~"
                       R"~({"Prop" : "Key Update Pending", "Description" : "No"}, )~"
                       R"~({"Prop" : "Offline Activation Required", "Description" : "No"}])~"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ComponentTest, ReadBackWritesTheImageItsHeaderNames)
{
    std::string path = "component.bin";
    for (U32 size : {300u, 70000u}) {
        firstSize = secondSize = size;
        FILE* f = fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(manager()->getComponentImage(8, 1, f), 0);
        fclose(f);
        EXPECT_EQ(uploadRequest.formatLocation, 0x40);
        EXPECT_EQ(uploadRequest.componentType, 8);
        FILE* in = fopen(path.c_str(), "rb");
        std::vector<U8> bytes(size + 10);
        size_t got = fread(bytes.data(), 1, bytes.size(), in);
        fclose(in);
        EXPECT_EQ(got, size);
        EXPECT_EQ(bytes[100], static_cast<U8>(700));
    }
    // A second header claiming more than the buffer: nothing written.
    firstSize = 300;
    secondSize = 301;
    FILE* f = fopen(path.c_str(), "wb");
    EXPECT_NE(manager()->getComponentImage(1, 0, f), 0);
    EXPECT_EQ(ftell(f), 0);
    fclose(f);
    EXPECT_EQ(uploadRequest.formatLocation, 0x00);
    // A file that cannot take the image.
    firstSize = secondSize = 300;
    FILE* full = fopen("/dev/full", "wb");
    if (full != nullptr) {
        setvbuf(full, nullptr, _IONBF, 0);
        EXPECT_EQ(manager()->getComponentImage(1, 0, full), -1);
        fclose(full);
    }
    std::remove(path.c_str());
}

class SelfDiagTest : public CtrlTest {
 protected:
    std::vector<QK8_DIAG_INFO> tests;
    std::vector<std::string> names;
    std::vector<DCMD_MBOX> mboxes;
    showtest::UtcZone utc;

    void SetUp() override
    {
        CtrlTest::SetUp();
        fw.staticInfo[124] |= 0x08;  // supportSelfDiagCheck
        fw.custom = [this](_AK8_LIB_CMD_PARAM_T* b, U32 key) {
            if (key != QK8_DCMD_CTRL_DIAG_RUN)
                return false;
            _AK8_DCMD_PASSTHRU_T frame;
            memcpy(&frame, bufferOf(b, 0), sizeof frame);
            mboxes.push_back(frame.mbox);
            U8* info = bufferOf(b, 3);
            QK8_ARRAY_HEADER h{};
            h.availableNumberOfElements = h.numberOfArrayElements = static_cast<U16>(tests.size());
            h.sizeOfEachElementInBytes = sizeof(QK8_DIAG_INFO);
            memcpy(info, &h, sizeof h);
            for (size_t i = 0; i < tests.size(); ++i)
                memcpy(info + 8 + i * sizeof(QK8_DIAG_INFO), &tests[i], sizeof tests[i]);
            constexpr U16 kName = 40;
            U8* text = bufferOf(b, 4);
            h.availableNumberOfElements = h.numberOfArrayElements = static_cast<U16>(names.size());
            h.sizeOfEachElementInBytes = kName;
            memcpy(text, &h, sizeof h);
            for (size_t i = 0; i < names.size(); ++i)
                memcpy(text + 8 + i * kName + 8, names[i].data(), std::min<size_t>(names[i].size(), kName - 8));
            return true;
        };
    }
};

TEST_F(SelfDiagTest, RowsByTypeStatusAndTimeStamp)
{
    tests = {{1, 0, 0, 3, 946079999999ull, 946080000000ull},
             {7, 5, 0, 1, 0, 0x10},
             {0x0104, 4, 0, 2, 1784110500000ull, 1784110501000ull}};
    names = {"DMA test", std::string(32, 'n')};  // a name filling its element has no end
    json::Array rows;
    ASSERT_EQ(manager()->startDiag(30, &rows), 0);
    ASSERT_EQ(mboxes.size(), 1u);
    EXPECT_EQ(mboxes[0].w[1], 30u);
    EXPECT_EQ(showtest::compact(rows),
              R"~([{"Type" : "DMA", "Name" : "DMA test", "StartTime(Milliseconds after boot)" : "0xdc46c327ff", )~"
              R"~("CompletionTime(LocalTime yyyy/mm/dd hh:mm:sec)" : "1999/12/25 00:00:00", "PassCount" : 3, )~"
              R"~("Status" : "Success"}, )~"
              R"~({"Type" : "Unknown", "Name" : "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn", )~"
              R"~("StartTime(Milliseconds after boot)" : "0x0", "CompletionTime(Milliseconds after boot)" : "0x10", )~"
              R"~("PassCount" : 1}, )~"
              R"~({"Type" : "Memory", "Name" : "", "StartTime(LocalTime yyyy/mm/dd hh:mm:sec)" : )~"
              R"~("2026/07/15 10:15:00", "CompletionTime(LocalTime yyyy/mm/dd hh:mm:sec)" : "2026/07/15 10:15:01", )~"
              R"~("PassCount" : 2, "Status" : "Resource Unavailable"}])~");
}

TEST_F(SelfDiagTest, RunWithoutRowsAndFailures)
{
    tests = {{2, 0, 0, 1, 0, 0}};
    // No rows for a null array, or on a controller without the flag; the run is made.
    EXPECT_EQ(manager()->startDiag(20, nullptr), 0);
    fw.populatedStatic[124] &= static_cast<U8>(~0x08);
    CtrlDataManager::resetForTest();
    json::Array rows;
    EXPECT_EQ(manager()->startDiag(20, &rows), 0);
    EXPECT_TRUE(rows.Empty());
    EXPECT_EQ(mboxes.size(), 2u);
    fw.failures[QK8_DCMD_CTRL_DIAG_RUN] = 1;
    EXPECT_EQ(manager()->startDiag(20, &rows), static_cast<int>(kFail));
    CtrlDataManager::resetForTest();
    fw.failures[QK8_DCMD_CTRL_INFO_GET] = 1;
    EXPECT_EQ(manager()->startDiag(20, &rows), static_cast<int>(kFail));
    EXPECT_EQ(fw.requests[QK8_DCMD_CTRL_DIAG_RUN], 3u);  // nothing started after a failed load
}

}  // namespace
}  // namespace ctrltest

// SES diagnostic pages as the drive data manager reads them from a device that answers
// what a test gives: the supported-page list and its length limits, and Configuration
// pages whose enclosure descriptors or type headers point beyond what arrived, which
// count as unreadable and leave the fault summary's counts as they were.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <vector>

#include "data/CtrlTestSupport.h"
#include "data/drive/DriveDataManager.h"
#include "wire/Ak8Passthru.h"

namespace ctrltest {
namespace {

using Bytes = std::vector<U8>;

// RECEIVE DIAGNOSTIC RESULTS answered from a page per code; other codes fail.
std::map<U8, Bytes> gPages;

void answerSes(_AK8_LIB_CMD_PARAM_T* b, size_t)
{
    markAllFilled(b);
    if (b->cmd != AK8_SCSI_PASSTHRU || b->numDataBufElements < 2) {
        return;
    }
    _AK8_SCSI_PASSTHRU_T req;
    memcpy(&req, bufferOf(b, 0), sizeof req);
    auto page = gPages.find(req.cdb[2]);
    if (req.cdb[0] != 0x1C || page == gPages.end()) {
        b->cmdRsp.AKStatus = 0x10000001;
        return;
    }
    const size_t n = std::min<size_t>(page->second.size(), b->databuf[1].length);
    memcpy(bufferOf(b, 1), page->second.data(), n);
}

// A Configuration page: the primary enclosure descriptor (length byte 36) and the
// given type headers (type, count); `length` overrides the page length when not 0.
Bytes configPage(const std::vector<std::pair<U8, U8>>& types, U16 length = 0, U8 descriptorLength = 36)
{
    Bytes p(8 + 40, 0);
    p[0] = 0x01;
    p[10] = static_cast<U8>(types.size());
    p[11] = descriptorLength;
    for (const auto& t : types) {
        p.insert(p.end(), {t.first, t.second, 0, 0});
    }
    const U16 l = length ? length : static_cast<U16>(p.size() - 4);
    p[2] = static_cast<U8>(l >> 8);
    p[3] = static_cast<U8>(l);
    return p;
}

class SesPagesTest : public FacadeTest {
 protected:
    void SetUp() override
    {
        FacadeTest::SetUp();
        gPages.clear();
        gAnswer = answerSes;
        manager_ = DriveDataManager::getInstance(controller_.get());
    }
    void TearDown() override
    {
        DriveDataManager::resetForTest();
        FacadeTest::TearDown();
    }
    TestController controller_{0};
    DriveDataManager* manager_ = nullptr;
};

TEST_F(SesPagesTest, SupportedPagesAreReadWithinTheirLength)
{
    struct Case {
        const char* name;
        Bytes page;
        bool has10;
    } cases[] = {
        {"listed", {0, 0, 0, 3, 0x00, 0x01, 0x0A}, true},
        {"not listed", {0, 0, 0, 2, 0x00, 0x01, 0x0A}, false},
        {"length 0", {0, 0, 0, 0, 0x0A}, false},
        {"length 253", {0, 0, 0, 253, 0x0A}, false},
    };
    for (const Case& c : cases) {
        gPages[0x00] = c.page;
        EXPECT_EQ(manager_->isSesDiagnosticPageSupported(7, 0x0A), c.has10) << c.name;
    }
    gPages.clear();
    EXPECT_FALSE(manager_->isSesDiagnosticPageSupported(7, 0x0A));
}

TEST_F(SesPagesTest, ConfigurationPagesPointingBeyondWhatArrivedAreUnreadable)
{
    const std::vector<std::pair<U8, U8>> types = {{23, 12}, {2, 2}, {3, 3}, {4, 2}, {6, 1}, {7, 1}};
    struct Case {
        const char* name;
        Bytes page;
        bool readable;
    } cases[] = {
        {"whole", configPage(types), true},
        // The page says it ends inside the type headers.
        {"headers beyond the length", configPage(types, 44), false},
        // The enclosure descriptor claims more bytes than the page holds.
        {"descriptor beyond the page", configPage(types, 0, 250), false},
    };
    for (const Case& c : cases) {
        gPages[0x01] = c.page;
        _ENCL_CONFIG_T config;
        memset(&config, 0xAB, sizeof config);
        const U32 status = manager_->issueEnclConfig(7, &config, false);
        EXPECT_EQ(status == 0, c.readable) << c.name;
        U16 slots = 99, ps = 99, fans = 99, ts = 99, alms = 99, sims = 99;
        const int summary = manager_->getFaultyEnclosureStatus(7, slots, ps, fans, ts, alms, sims);
        if (c.readable) {
            EXPECT_EQ(config.typeDsrptHdrOffset, 40u) << c.name;
            EXPECT_EQ(config.typeDsrptHdrLen, 24u) << c.name;
            EXPECT_EQ(summary, 0) << c.name;
            EXPECT_EQ(std::vector<U16>({slots, ps, fans, ts, alms, sims}), std::vector<U16>({99 + 12, 2, 3, 2, 1, 1}))
                << c.name;
        } else {
            EXPECT_EQ(config.typeDsrptHdrOffset, 0u) << c.name;
            EXPECT_EQ(config.configPageBuffer[0], 0) << c.name;
            EXPECT_NE(summary, 0) << c.name;
            EXPECT_EQ(std::vector<U16>({slots, ps, fans, ts, alms, sims}), std::vector<U16>({99, 99, 99, 99, 99, 99}))
                << c.name;
        }
    }
}

}  // namespace
}  // namespace ctrltest

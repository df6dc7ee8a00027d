// SES diagnostic pages as the drive data manager reads them from a device that answers
// what a test gives: the supported-page list and its length limits, and Configuration
// pages whose enclosure descriptors or type headers point beyond what arrived, which
// count as unreadable and leave the fault summary's counts as they were.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "data/CtrlTestSupport.h"
#include "data/drive/DriveDataManager.h"
#include "data/enclosure/EnclosureInfo.h"
#include "wire/Ak8Passthru.h"
#include "wire/Ak8Requests.h"

namespace ctrltest {
namespace {

using Bytes = std::vector<U8>;

// RECEIVE DIAGNOSTIC RESULTS and INQUIRY with EVPD answered from a page per code;
// other codes fail. The device fills the whole buffer it is given, whatever the CDB's
// allocation length says, unless `gHonourInquiryLength` has it answer an INQUIRY with
// no more than its 16-bit allocation length (bytes 3-4).
std::map<U8, Bytes> gPages, gVpdPages;
bool gHonourInquiryLength = false;

void answerSes(_AK8_LIB_CMD_PARAM_T* b, size_t)
{
    markAllFilled(b);
    if (b->cmd != AK8_SCSI_PASSTHRU || b->numDataBufElements < 2) {
        return;
    }
    _AK8_SCSI_PASSTHRU_T req;
    memcpy(&req, bufferOf(b, 0), sizeof req);
    const bool vpd = req.cdb[0] == 0x12 && (req.cdb[1] & 0x01) != 0;
    std::map<U8, Bytes>& pages = vpd ? gVpdPages : gPages;
    auto page = pages.find(req.cdb[2]);
    if ((req.cdb[0] != 0x1C && !vpd) || page == pages.end()) {
        b->cmdRsp.AKStatus = 0x10000001;
        return;
    }
    size_t n = std::min<size_t>(page->second.size(), b->databuf[1].length);
    if (vpd && gHonourInquiryLength)
        n = std::min<size_t>(n, static_cast<size_t>(req.cdb[3]) << 8 | req.cdb[4]);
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
        gVpdPages.clear();
        gHonourInquiryLength = false;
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

// A serial page whose length byte counts more than its buffer holds: the page
// handed out still holds every byte that count names, so a reader bounded by it
// stays inside (the enclosure properties read it so).
TEST_F(SesPagesTest, SerialPageHoldsWhatItsLengthByteCounts)
{
    gVpdPages[0x00] = {0x0D, 0x00, 0x00, 0x02, 0x00, 0x80};
    Bytes serial(32, 'S');
    serial[0] = 0x0D;
    serial[1] = 0x80;
    serial[2] = 0x00;
    serial[3] = 0xFF;
    gVpdPages[0x80] = serial;
    U8* page = nullptr;
    ASSERT_EQ(manager_->getEnclosureSerialNum(7, &page), 0);
    ASSERT_NE(page, nullptr);
    std::string text;
    for (U32 i = 4; i < 4u + page[3] && page[i] != 0; ++i) {
        text += static_cast<char>(page[i]);
    }
    EXPECT_EQ(text, std::string(28, 'S'));
    delete[] page;

    // A device without the serial page hands out nothing.
    gVpdPages[0x00] = {0x0D, 0x00, 0x00, 0x01, 0x00};
    page = nullptr;
    EXPECT_EQ(manager_->getEnclosureSerialNum(7, &page), -1);
    EXPECT_EQ(page, nullptr);
}

// A supported-page list of 253 codes is asked for again at its whole 257 bytes, which
// a one-byte allocation length cannot say.
TEST_F(SesPagesTest, LongSupportedPageListIsReadWhole)
{
    gHonourInquiryLength = true;
    Bytes list(4 + 253, 0x01);
    list[0] = 0x0D;
    list[1] = 0x00;
    list[2] = 0x00;
    list[3] = 253;
    list.back() = 0x80;  // the serial page listed last
    gVpdPages[0x00] = list;
    gVpdPages[0x80] = {0x0D, 0x80, 0x00, 0x04, 'E', 'N', 'C', '1'};
    U8* page = nullptr;
    ASSERT_EQ(manager_->getEnclosureSerialNum(7, &page), 0);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(page) + 4, page[3]), "ENC1");
    delete[] page;
}

}  // namespace
}  // namespace ctrltest

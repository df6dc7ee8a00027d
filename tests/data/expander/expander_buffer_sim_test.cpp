// The expander buffer channel through the facade and library to the simulated SES
// device of enclosure 252: memory words and their widths, flash regions read in 256 KiB
// pieces, Tivrel ECC halving, configuration pages, image header versions, and the CDBs
// as the device got them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/CtrlTestSupport.h"
#include "data/drive/DriveDataManager.h"
#include "facade/SimFacade.h"
#include "wire/MpiDevice.h"

namespace {

using ctrltest::TestController;

constexpr U16 kSes = 10;  // the SES device of enclosure 252

// Splices an expander object in after the enclosure's serial member. The exact text must occur in
// default.json, because replace throws when find returns npos. An empty `expander` still adds an
// empty object, and the host goes through withFaults only when faults are given.
std::string hostWith(const std::string& expander, const std::string& faults = "")
{
    std::string host = sampleHost("default.json");
    const std::string at = "\"sesSerial\": \"ZB20S0252\"";
    host.replace(host.find(at), at.size(), at + ", \"expander\": {" + expander + "}");
    return faults.empty() ? host : withFaults(host, faults);
}

class ExpanderBufferSimTest : public SimFacadeTest {
 protected:
    // May be called again within a test for a new run. The log is cleared last, so that a test
    // counts only the commands its own calls cause.
    void start(const std::string& host)
    {
        startHost(host);
        manager_ = DriveDataManager::getInstance(controller_.get());
        SimHost::instance().find(0)->deviceLog.clear();
    }
    void TearDown() override
    {
        // The manager was obtained for controller_, so it is dropped before the base class tears
        // down the simulated host.
        DriveDataManager::resetForTest();
        SimFacadeTest::TearDown();
    }
    // The CDBs the SES device received, 10 bytes each.
    std::vector<SimBytes> cdbs()
    {
        std::vector<SimBytes> out;
        // Commands to other devices and other functions are left out, so the counts and order
        // below are those of this device alone. Each command kept must hold at least 10 bytes, as
        // the copy does not check.
        for (const SimDeviceCommand& c : SimHost::instance().find(0)->deviceLog)
            if (c.function == MPI3_FUNCTION_SCSI_IO && c.persistentId == kSes)
                out.emplace_back(c.command.begin(), c.command.begin() + 10);
        return out;
    }
    TestController controller_;
    DriveDataManager* manager_ = nullptr;
};

TEST_F(ExpanderBufferSimTest, MemoryMovesWholeWordsOnly)
{
    start(hostWith(R"("memory": [{"address": "0x20000000", "value": "0x11223344"}])"));
    // A read of 8 bytes is still one command, unlike a write. Sizes that are no multiple of 4 fail
    // before anything is sent.
    struct Case {
        U32 size;
        int status;
        size_t commands;
    } reads[] = {{4, 0, 1}, {6, -1, 0}, {8, 0, 1}, {3, -1, 0}, {2, -1, 0}};
    for (const Case& c : reads) {
        SimHost::instance().find(0)->deviceLog.clear();
        // Seeded with 7, so a zero in the second word must have been stored by the read.
        U32 words[2] = {7, 7};
        EXPECT_EQ(manager_->quantrelScsiMemoryRead(kSes, 0x20000000, words, c.size), c.status) << c.size;
        EXPECT_EQ(cdbs().size(), c.commands) << c.size;
        if (c.status == 0) {
            EXPECT_EQ(words[0], 0x11223344u) << c.size;
            // Bytes 3-6 carry the address, high byte first, and bytes 7-8 the length in bytes.
            EXPECT_EQ(cdbs()[0], (SimBytes{0x3C, 1, 0xC2, 0x20, 0, 0, 0, 0, static_cast<U8>(c.size), 0}));
        }
        if (c.size == 8) {
            EXPECT_EQ(words[1], 0u);  // never written
        }
    }
    // Below a word, not even the 32-bit primitive sends.
    EXPECT_EQ(manager_->qsdiMemoryRead32(kSes, 0x20000000, nullptr, 2), -1);
    EXPECT_TRUE(cdbs().empty());
}

TEST_F(ExpanderBufferSimTest, WritesGoOneWordPerCommandAndAreKept)
{
    start(hostWith(""));
    U32 values[2] = {0xCAFEF00D, 0x01020304};
    ASSERT_EQ(manager_->quantrelScsiMemoryWrite(kSes, 0x30000010, values, 8), 0);
    // Two words make two commands of length 4, the address moving from 0x30000010 to 0x30000014.
    EXPECT_EQ(cdbs(), (std::vector<SimBytes>{{0x3B, 1, 0xC2, 0x30, 0, 0, 0x10, 0, 4, 0},
                                             {0x3B, 1, 0xC2, 0x30, 0, 0, 0x14, 0, 4, 0}}));
    EXPECT_EQ(manager_->quantrelScsiMemoryWrite(kSes, 0x30000010, values, 6), -1);
    EXPECT_EQ(manager_->quantrelScsiMemoryWrite(kSes, 0x30000010, values, 5), -1);
    // Still the two commands of the good write: sizes 6 and 5 are refused whole, without sending
    // the word that would fit.
    EXPECT_EQ(cdbs().size(), 2u);
    // A new run reads what was written.
    start(hostWith(""));
    // The second host text lists no memory, so these values can come only from the state the first
    // run kept.
    U32 back[2] = {};
    ASSERT_EQ(manager_->quantrelScsiMemoryRead(kSes, 0x30000010, back, 8), 0);
    EXPECT_EQ(back[0], 0xCAFEF00Du);
    EXPECT_EQ(back[1], 0x01020304u);
}

TEST_F(ExpanderBufferSimTest, FirstFailingWriteStopsTheRest)
{
    start(hostWith("", R"("devices": [{"device": 10, "opcode": "0x3B", "sense": {"key": 5, "asc": "0x24"}}])"));
    U32 values[2] = {1, 2};
    EXPECT_NE(manager_->quantrelScsiMemoryWrite(kSes, 0x30000000, values, 8), 0);
    // The refused command is logged too, so a count of 1 means the second word was never sent.
    EXPECT_EQ(cdbs().size(), 1u);
}

TEST_F(ExpanderBufferSimTest, ReadThatMovesNothingKeepsThePoisonWord)
{
    start(hostWith("", R"("devices": [{"device": 10, "opcode": "0x3C", "nothing": true}])"));
    U32 word = 0;
    // The command succeeds although no data arrives, so status 0 alone does not prove a read. The
    // word starts at 0 here, which shows that the call itself puts the marker there.
    ASSERT_EQ(manager_->qsdiMemoryRead32(kSes, 0x20000000, &word, 4), 0);
    EXPECT_EQ(word, 0xDEADBEEFu);
}

TEST_F(ExpanderBufferSimTest, RegionsAreReadInPiecesOf256KiB)
{
    start(hostWith(R"("regions": [{"id": "0x00", "size": "0x50000", "version": "0x04030201"},
                                  {"id": "0xE7", "size": 0}])"));
    U8* region = nullptr;
    U32 size = 0;
    ASSERT_EQ(manager_->joxiGetRegion(kSes, 0x00, &region, &size, 0), 0);
    ASSERT_NE(region, nullptr);
    EXPECT_EQ(size, 0x50000u);
    // Mode 3 fetches the 4-byte descriptor with the size, then mode 2 reads the data. Bytes 3-5
    // are the offset and bytes 6-8 the length: 0x50000 splits into 0x40000 at offset 0 and the
    // remaining 0x10000 at offset 0x40000.
    EXPECT_EQ(cdbs(), (std::vector<SimBytes>{{0x3C, 3, 0x00, 0, 0, 0, 0, 0, 4, 0},
                                             {0x3C, 2, 0x00, 0, 0, 0, 0x04, 0, 0, 0},
                                             {0x3C, 2, 0x00, 0x04, 0, 0, 0x01, 0, 0, 0}}));
    // The version word of the image header lies in the region's first bytes.
    U32 inRegion = 0;
    memcpy(&inRegion, region + 36, 4);
    EXPECT_EQ(inRegion, 0x04030201u);
    // The caller owns the buffer and must release it with delete[].
    delete[] region;
    U32 version = 0;
    ASSERT_EQ(manager_->qsdGetFirmwareRegionVersion(kSes, 0x00, &version), 0);
    EXPECT_EQ(version, 0x04030201u);

    // An empty region: no buffer for the region read, an empty one for the logs.
    SimHost::instance().find(0)->deviceLog.clear();
    // Any non-null address will do: the null seen after the call then proves that the call cleared
    // the pointer.
    region = reinterpret_cast<U8*>(&size);
    EXPECT_EQ(manager_->joxiGetRegion(kSes, 0xE7, &region, &size, 0), -1);
    EXPECT_EQ(region, nullptr);
    EXPECT_EQ(cdbs().size(), 1u);  // the descriptor only
    ASSERT_EQ(manager_->joxUploadLogsRegion(kSes, 0xE7, &region, &size, 0), 0);
    EXPECT_EQ(size, 0u);
    delete[] region;
    // An unknown region fails at its descriptor; a null buffer sends nothing.
    EXPECT_NE(manager_->joxiGetRegion(kSes, 0xE3, &region, &size, 0), 0);
    EXPECT_EQ(manager_->joxReadRegionToBuffer(kSes, 0x00, nullptr, 16), -1);
    U8 room[1] = {};
    // A length of 0 with a real buffer is a success with nothing to read, while a null buffer is
    // an error.
    EXPECT_EQ(manager_->joxReadRegionToBuffer(kSes, 0x00, room, 0), 0);
}

TEST_F(ExpanderBufferSimTest, TivrelRegionsCountingEccAreHalved)
{
    const std::string regions = R"("regions": [{"id": "0xE0", "size": "0x20000"}, {"id": "0xE7", "size": "0x20000"}])";
    // Halving needs three things together: bit 0x10 in the word at 0x44200000, region 0xE0 and
    // gen4 set. The first case has them all and turns 0x20000 into 0x10000; each later case takes
    // one away and keeps the full size.
    struct Case {
        const char* sense;
        U8 id;
        U8 gen4;
        U32 size;
    } cases[] = {
        {"0x00000010", 0xE0, 1, 0x10000},
        {"0x00000010", 0xE7, 1, 0x20000},  // not an ECC region
        {"0x00000010", 0xE0, 0, 0x20000},  // not a Tivrel expander
        {"0x00000000", 0xE0, 1, 0x20000},  // ECC off
    };
    for (const Case& c : cases) {
        start(
            hostWith(std::string(R"("memory": [{"address": "0x44200000", "value": ")") + c.sense + "\"}], " + regions));
        U32 size = 0;
        ASSERT_EQ(manager_->getRegionSize(kSes, &size, c.id, c.gen4), 0);
        EXPECT_EQ(size, c.size) << c.sense << " " << int(c.id) << " " << int(c.gen4);
        // Makes the next start obtain a fresh manager for its new host.
        DriveDataManager::resetForTest();
    }
    // A sense register that cannot be read means no ECC.
    start(hostWith(regions, R"("devices": [{"device": 10, "opcode": "0x3C", "after": 1,
                                              "sense": {"key": 5, "asc": "0x24"}}])"));
    U32 size = 0;
    // The fault spares the first READ BUFFER, the descriptor, and fails the next, the register
    // read. That failure is not passed on: the call returns 0 with the size unhalved.
    ASSERT_EQ(manager_->getRegionSize(kSes, &size, 0xE0, 1), 0);
    EXPECT_EQ(size, 0x20000u);
}

TEST_F(ExpanderBufferSimTest, ConfigurationPagesComeWholeWithTheirHeader)
{
    start(hostWith(R"("pages": [{"page": "0x0102", "region": 1, "data": [1, 2, 3, 4, 5, 6]}])"));
    U8* page = nullptr;
    U32 size = 0;
    ASSERT_EQ(manager_->joxiGetConfigPage(kSes, 0x0102, 1, &page, &size), 0);
    // The 4 header bytes plus 6 of data. The header opens with this total and then the page
    // number, both low byte first.
    EXPECT_EQ(size, 10u);
    EXPECT_EQ(SimBytes(page, page + size), (SimBytes{10, 0, 0x02, 0x01, 1, 2, 3, 4, 5, 6}));
    delete[] page;
    // The first read asks for the 4-byte header only, and the second for the 10 bytes it reports.
    // Bytes 3-4 hold the page number, bytes 5-6 the length and byte 7 the region.
    EXPECT_EQ(cdbs(), (std::vector<SimBytes>{{0x3C, 1, 0xE6, 0x01, 0x02, 0, 4, 1, 4, 0},
                                             {0x3C, 1, 0xE6, 0x01, 0x02, 0, 10, 1, 4, 0}}));
    // A page that is not there leaves the caller's pointer and size alone.
    page = nullptr;
    size = 77;
    EXPECT_NE(manager_->joxiGetConfigPage(kSes, 0x0103, 1, &page, &size), 0);
    EXPECT_EQ(page, nullptr);
    EXPECT_EQ(size, 77u);
}

TEST_F(ExpanderBufferSimTest, PageReportingLessThanItsHeaderIsRefused)
{
    start(hostWith("", R"("devices": [{"device": 10, "opcode": "0x3C", "nothing": true}])"));
    U8* page = nullptr;
    U32 size = 5;
    EXPECT_EQ(manager_->joxiGetConfigPage(kSes, 0, 0, &page, &size), -1);
    EXPECT_EQ(page, nullptr);
    EXPECT_EQ(size, 5u);
    // The header read succeeds but brings no size, so the call stops there and never asks for the
    // whole page.
    EXPECT_EQ(cdbs().size(), 1u);
}

TEST_F(ExpanderBufferSimTest, ValuesBeyondTheirFieldsAreRefusedUnsent)
{
    start(hostWith(""));
    U8 buffer[16] = {};
    // Offset and length are 24-bit fields, so 0x1000000 is the first value that does not fit.
    EXPECT_EQ(manager_->readCurrentBuffer(kSes, 0x1000000, 16, buffer), -1);
    EXPECT_EQ(manager_->readCurrentBuffer(kSes, 0, 0x1000000, buffer), -1);
    std::vector<U32> words(0x10000 / 4 + 1);
    // 0x10004 is a whole number of words, so only the 16-bit length field rules it out; cut to 16
    // bits it would ask for just 4 bytes.
    EXPECT_EQ(manager_->qsdiMemoryRead32(kSes, 0, words.data(), 0x10004), -1);
    EXPECT_TRUE(cdbs().empty());
    // Buffers the channel does not open answer ILLEGAL REQUEST.
    EXPECT_NE(manager_->readCurrentBuffer(kSes, 0, 16, buffer), 0);
    // Here the values fit, so the command does go out and the refusal comes from the device.
    EXPECT_EQ(cdbs(), (std::vector<SimBytes>{{0x3C, 1, 0xC4, 0, 0, 0, 0, 0, 16, 0}}));
}

}  // namespace

// The controller data manager through the facade and the library to the simulated
// host: the default site's records as commands will see them, failed loads counted
// at the simulated firmware, changes that a later run over the same state file finds,
// whole configuration pages and the safe-mode hook of the output core.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "app/Composition.h"
#include "data/CtrlSimSupport.h"
#include "facade/FacadeSend.h"
#include "facade/InfoRecords.h"
#include "wire/Ak8Requests.h"

namespace ctrltest {
namespace {

TEST_F(CtrlSimTest, DefaultRaidControllerRecords)
{
    start(simDefaultHostText(), {0, 1});
    TestController raid(0);
    CtrlDataManager* m = managerOf(raid);
    bool p = false, mod = false;
    U8 rate = 0;
    ASSERT_EQ(m->getRebuildRate(&rate, &p, &mod), 0);
    EXPECT_EQ(rate, 30);
    EXPECT_TRUE(p);
    ASSERT_EQ(m->getOCERate(&rate, &p, &mod), 0);
    EXPECT_EQ(rate, 30);

    U8 strip = 0, cache = 9, size = 9, mode = 9, write = 9, read = 9;
    EXPECT_EQ(m->getDefaultStripSize(0, strip), 0);
    EXPECT_EQ(m->getDefaultPDCache(0, cache), 0);
    EXPECT_EQ(m->getDefaultCacheBypassSize(0, size), 0);
    EXPECT_EQ(m->getDefaultCacheBypassMode(0, mode), 0);
    EXPECT_EQ(m->getDefaultWriteCachePol(0, write), 0);
    EXPECT_EQ(m->getDefaultReadCachePol(0, read), 0);
    EXPECT_EQ(strip, 9);  // 256 KiB, the strip of the disk drive groups
    EXPECT_EQ(cache, 0);
    EXPECT_EQ(size, 0);
    EXPECT_EQ(mode, 0);
    EXPECT_EQ(write, VD_WRITE_BACK);  // cache policy 0x05
    EXPECT_EQ(read, VD_READ_AHEAD);

    U16 mask = 0, maskPopulated = 0, maskModifiable = 0;
    ASSERT_EQ(m->getEnableSpinDownConfiguredAtShutdown(&mask, &maskPopulated, &maskModifiable), 0);
    EXPECT_EQ(mask, 0x0040);  // SAS HDD, direct attached
    EXPECT_EQ(maskPopulated & 0x03FF, 0x03FF);

    U8 eid[6] = {};
    ASSERT_EQ(m->getEIDRetentionInSec(&eid[0], &eid[1], &eid[2], &eid[3], &eid[4], &eid[5]), 0);
    EXPECT_EQ(eid[0], 0);
    EXPECT_EQ(eid[1], 255);
    EXPECT_NE(eid[4], 0);  // both reported
    EXPECT_NE(eid[5], 0);

    EXPECT_TRUE(m->isCtrlSupportsHDD());
    EXPECT_TRUE(m->isCtrlSupportsSSD());
    EXPECT_TRUE(m->isCtrlSupportsNVMe());
    U16 maxVds = 0;
    ASSERT_EQ(m->getMaxAllowedVd(&maxVds), 0);
    EXPECT_GT(maxVds, 0);
    bool raid10 = false;
    ASSERT_EQ(m->isSupportedRAIDLevel(0x20, &raid10), 0);
    EXPECT_TRUE(raid10);

    U64 sas = 0, page5 = 0;
    ASSERT_EQ(m->getCtrlSASAddress(&sas), 0);
    ASSERT_EQ(CtrlDataManager::readCtrlSASAddress(raid.get(), &page5), 0);
    EXPECT_EQ(sas, page5);
    EXPECT_NE(sas, 0u);

    U64 clock = 0;
    ASSERT_EQ(m->getIOCTimestamp(&clock), 0);
    EXPECT_EQ(clock, 1784110830500ull);
    EXPECT_NE(CtrlDataManager::getFwTimestampLocalTime(clock), nullptr);
}

// Every controller of the default site reports all its information records with
// their populated copies, and its connectors in an honest counted array.
TEST_F(CtrlSimTest, DefaultControllersReportEveryInformationRecord)
{
    start(simDefaultHostText(), {0, 1});
    for (U32 id : {0u, 1u}) {
        InfoRecords r;
        ASSERT_EQ(r.get(ArkLIBFacadeCtrl::getInstance(), true, id), 0);
        const QK8_CTRL_STATIC_INFO &st = r.st, &pst = r.pst;
        const QK8_CTRL_DYNAMIC_INFO& pdyn = r.pdyn;
        const QK8_CTRL_PSOC_INFO &psoc = r.psoc, &ppsoc = r.ppsoc;
        const QK8_CTRL_OEM_INFO& oem = r.oem;
        const QK8_CTRL_RECEPTACLE_INFO_ARRAY* rec = r.receptacles;
        EXPECT_EQ(st.oem, 1) << id;
        EXPECT_NE(pst.supportedFWConfig.maxLDs, 0) << id;
        EXPECT_NE(pdyn.ldPresentCount, 0) << id;
        EXPECT_EQ(psoc.fwVersionMajor, 1) << id;
        EXPECT_NE(ppsoc.fwVersionMajor, 0) << id;
        EXPECT_EQ(ak8HeaderType(oem.header.info), AK8_API_HEADER_TYPE_REGULAR) << id;
        ASSERT_NE(rec, nullptr);
        EXPECT_EQ(rec->arrayHeader.availableNumberOfElements, id == 0 ? 2 : 1) << id;
        EXPECT_EQ(rec->arrayHeader.numberOfArrayElements, rec->arrayHeader.availableNumberOfElements) << id;
    }
}

TEST_F(CtrlSimTest, DefaultHbaRecords)
{
    start(simDefaultHostText(), {0, 1});
    TestController hba(1);
    CtrlDataManager* m = managerOf(hba);
    using RateGetter = int (CtrlDataManager::*)(U8*, bool*, bool*);
    for (RateGetter get : {&CtrlDataManager::getRebuildRate, &CtrlDataManager::getPatrolReadRate,
                           &CtrlDataManager::getBGIRate, &CtrlDataManager::getCCRate, &CtrlDataManager::getOCERate}) {
        U8 rate = 0;
        bool populated = true, modifiable = false;
        ASSERT_EQ((m->*get)(&rate, &populated, &modifiable), 0);
        EXPECT_FALSE(populated);
    }
    U16 maxVds = 64;
    ASSERT_EQ(m->getMaxAllowedVd(&maxVds), 0);
    EXPECT_EQ(maxVds, 0);  // reported as 0, not left at the caller's value
    // Without a clock of its own the controller's starts at the host's time.
    U64 clock = 0;
    ASSERT_EQ(m->getIOCTimestamp(&clock), 0);
    EXPECT_EQ(clock, 1784110830500ull);
}

// The controller function behind the host NVMe driver answers with records of its
// own, through the NVMe driver's admin commands.
TEST_F(CtrlSimTest, ControllerFunctionHasRecordsOfItsOwn)
{
    SimHost::instance().reset();
    std::string error;
    ASSERT_TRUE(SimHost::instance().loadText(simDefaultHostText(), state_, &error)) << error;
    ak8test::Request init(0, AK8_INIT_LIB, 2);
    init->cmdParam0.cmdParam_1b[0] = 1;
    init->cmdParam0.cmdParam_1b[1] = 1;
    U8 list[1024] = {};
    init.buf(1, list, sizeof list, AK8_DIR_READ);
    ASSERT_EQ(init.run(), 0u);
    ASSERT_EQ(getSystemCtrlCount(), 3u);
    TestController function(2);
    CtrlDataManager* m = managerOf(function);
    U8 rate = 0, strip = 0;
    bool p = false, mod = false;
    ASSERT_EQ(m->getRebuildRate(&rate, &p, &mod), 0);
    EXPECT_EQ(rate, 30);
    EXPECT_TRUE(p);
    ASSERT_EQ(m->getDefaultStripSize(0, strip), 0);
    EXPECT_EQ(strip, 7);
    U16 maxVds = 0;
    ASSERT_EQ(m->getMaxAllowedVd(&maxVds), 0);
    EXPECT_EQ(maxVds, 64);
    EXPECT_TRUE(m->isCtrlSupportsNVMe());
    U64 sas = 0, clock = 0;
    ASSERT_EQ(m->getCtrlSASAddress(&sas), 0);
    EXPECT_EQ(sas, 0x52E5A1B000000030ull);
    ASSERT_EQ(m->getIOCTimestamp(&clock), 0);
    EXPECT_EQ(clock, 1784110830500ull);

    // Pages travel inside the NVMe vendor commands: the header read moves 8 bytes into
    // its rounded buffer, and a page the controller does not hold is refused as the
    // driver's controllers refuse it, not as a short host buffer.
    U8* page = nullptr;
    U16 bytes = 0;
    ASSERT_EQ(m->GetConfigPageByPagenum(0, MPI3_CONFIG_ACTION_READ_CURRENT, MPI3_CONFIG_PAGETYPE_IOC, &page, bytes, 0),
              0);
    EXPECT_GT(bytes, 8);
    qk8FreeRecord(page);
    page = nullptr;
    int missing = m->GetConfigPageByPagenum(9, MPI3_CONFIG_ACTION_READ_CURRENT, MPI3_CONFIG_PAGETYPE_MANUFACTURING,
                                            &page, bytes, 0);
    EXPECT_EQ(page, nullptr);
    TestController raid(0);
    EXPECT_EQ(missing, managerOf(raid)->GetConfigPageByPagenum(9, MPI3_CONFIG_ACTION_READ_CURRENT,
                                                               MPI3_CONFIG_PAGETYPE_MANUFACTURING, &page, bytes, 0));
    EXPECT_NE(missing, 0);
}

const std::string kFailingHost = simHostOf(0, R"(
  "controller": {"staticInfo": {"adapterOperations.supportPatrolRead": 1},
                 "notReported": {"staticInfo": ["adapterOperations.supportCCSchedule"]},
                 "properties": {"values": {"rebuildRate": 30}}},
  "faults": {"dcmd": [{"opcode": "0x01010000", "fwStatus": 3}, {"opcode": "0x01020100", "fwStatus": 3}]})");

TEST_F(CtrlSimTest, FailedLoadsAreRetriedByTheNextAccessor)
{
    start(kFailingHost);
    TestController c(0);
    CtrlDataManager* m = managerOf(c);
    bool patrolRead = false, schedule = true;
    EXPECT_NE(m->isPatrolReadSupported(&patrolRead), 0);
    EXPECT_FALSE(patrolRead);
    EXPECT_EQ(dcmds(0, QK8_DCMD_CTRL_INFO_GET), 1u);
    EXPECT_EQ(m->isPatrolReadSupported(&patrolRead), 0);
    EXPECT_TRUE(patrolRead);
    EXPECT_EQ(m->isCCScheduleSupported(&schedule), 0);
    EXPECT_TRUE(schedule);  // not reported: the caller's preset stands
    EXPECT_EQ(dcmds(0, QK8_DCMD_CTRL_INFO_GET), 2u);

    U8 rate = 0;
    bool p = false, mod = false;
    EXPECT_NE(m->getRebuildRate(&rate, &p, &mod), 0);
    EXPECT_EQ(m->getRebuildRate(&rate, &p, &mod), 0);
    EXPECT_EQ(m->getRebuildRate(&rate, &p, &mod), 0);
    EXPECT_EQ(rate, 30);
    EXPECT_EQ(dcmds(0, QK8_DCMD_CTRL_PROPERTIES_GET), 2u);
}

TEST_F(CtrlSimTest, ChangesAreFoundByTheNextRun)
{
    const std::string host = simHostOf(0, R"("controller": {"clock": 1784110830500,
        "properties": {"values": {"rebuildRate": 30}, "name": "old"}})");
    start(host);
    {
        TestController c(0);
        CtrlDataManager* m = managerOf(c);
        U8 rate = 55;
        ASSERT_EQ(m->setRebuildRate(&rate), 0);
        ASSERT_EQ(m->setName("array-01"), 0);
        ASSERT_EQ(m->endCtrlPropUpdate(), 0);
        tm when{};
        when.tm_year = 126;
        when.tm_mon = 0;
        when.tm_mday = 2;
        ASSERT_EQ(m->setIOCTimestamp(&when), 0);
    }
    start(host);
    TestController c(0);
    CtrlDataManager* m = managerOf(c);
    U8 rate = 0;
    bool p = false, mod = false;
    ASSERT_EQ(m->getRebuildRate(&rate, &p, &mod), 0);
    EXPECT_EQ(rate, 55);
    char name[33] = {};
    ASSERT_EQ(m->getName(name, &p, &mod), 0);
    EXPECT_STREQ(name, "array-01");
    tm when{};
    when.tm_year = 126;
    when.tm_mon = 0;
    when.tm_mday = 2;
    when.tm_isdst = -1;
    U64 clock = 0;
    ASSERT_EQ(m->getIOCTimestamp(&clock), 0);
    EXPECT_EQ(clock, static_cast<U64>(mktime(&when)) * 1000);
}

TEST_F(CtrlSimTest, WholePagesAreReadAndWritesKept)
{
    const std::string host = simHostOf(0, R"("controller": {"pages": [
        {"type": 3, "number": 2, "data": [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16]}]})");
    start(host);
    TestController c(0);
    CtrlDataManager* m = managerOf(c);
    U8* page = nullptr;
    U16 bytes = 0;
    ASSERT_EQ(m->GetConfigPageByPagenum(2, 2, 3, &page, bytes, 0), 0);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(bytes, 24);  // 6 words: the header and 16 bytes
    EXPECT_EQ(page[4], 6);
    EXPECT_EQ(page[8], 1);
    EXPECT_EQ(page[23], 16);
    page[8] = 0x77;
    ASSERT_EQ(m->writeMfgConfigPageData(2, 3, 3, 6, page), 0);
    qk8FreeRecord(page);

    start(host);
    TestController again(0);
    page = nullptr;
    ASSERT_EQ(managerOf(again)->getManufacturingPage(2, 2, 3, &page, 0), 0);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page[8], 0x77);
    EXPECT_EQ(page[9], 2);
    qk8FreeRecord(page);
    // A page the controller does not hold: the failure, and no page.
    page = nullptr;
    EXPECT_NE(managerOf(again)->getManufacturingPage(9, 2, 3, &page, 0), 0);
    EXPECT_EQ(page, nullptr);
}

TEST_F(CtrlSimTest, OutputCoreReadsTheSafeModeAfresh)
{
    const std::string host = simHostOf(0, R"("controller": {"dynamicInfo": {"adapterStatus.safeModeBoot": 1}})");
    start(host);
    composeProgram();
    setFacadeLibCommand(nullptr);  // straight to the library: no discovery in this test
    TestController c(0);
    CLIHelper::setController(c.get());
    EXPECT_TRUE(CLIHelper::getSafeModeStatus());
    EXPECT_TRUE(CLIHelper::getSafeModeStatus());
    EXPECT_EQ(dcmds(0, QK8_DCMD_CTRL_INFO_GET), 2u);
    CLIHelper::setController(nullptr);
}

}  // namespace
}  // namespace ctrltest

// The controller requests through the library to the simulated firmware: the
// records and their copies as the firmware serves them, honest array and bitmap
// sizes met by the second pass, the reference check of changing requests and
// properties that outlive a restart of the library over the same state file.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "facade/ArkLIBFacade.h"
#include "facade/ArkLIBFacadeCtrl.h"
#include "facade/ArkLIBFacadeSnapdump.h"
#include "facade/FacadeSend.h"
#include "facade/InfoRecords.h"
#include "facade/SimFacade.h"
#include "facade/response/ResponseHandler.h"
#include "output/CLIHelper.h"
#include "platform/HostJson.h"
#include "wire/Qk8Opcodes.h"

namespace {

// Fifty connectors: more than a first 1024-byte reply holds.
std::string receptacles()
{
    std::string list;
    for (int i = 0; i < 50; ++i)
        list += std::string(i ? ", " : "") + "{\"index\": " + std::to_string(i) + ", \"name\": \"C" +
                std::to_string(i) + "\"}";
    return list;
}

const std::string kHost = simHostOf(0, R"(
  "adapter": {"type": 1, "pciVendorId": "0x1000", "pciDeviceId": "0x7E51", "states": [1]},
  "iocFacts": {"IOCFactsDataLength": 28, "IOCRequestFrameSize": 32, "ReplyFrameSize": 32, "Flags": 2},
  "controller": {
    "reference": "0x00050000",
    "staticInfo": {"oem": 1, "adapterOperations.supportPersonality": 1},
    "notReported": {"staticInfo": ["adapterOperations.supportSnapDump"]},
    "serialNumber": "SIMSERIAL01",
    "receptacles": [)" + receptacles() + R"(],
    "properties": {"values": {"rebuildRate": 30, "OnOffProperties.flags.enableCopyBack": 1},
                   "notReported": ["smartPollIntervalNVMe"], "locked": ["rebuildRate"],
                   "defaults": {"rebuildRate": 60}}},
  "overrides": {"dcmd": [
    {"opcode": "0x00010000", "mailbox": {"b0": 23},
     "buffers": {"2": {"kind": "bitmap", "u16@0": 9000, "u8@4": "0x0F", "u8@1128": "0x80", "size": 1132}}},
    {"opcode": "0x010a0200"},
    {"opcode": "0x01050100"}]})");

class FacadeSimTest : public SimFacadeTest {
 protected:
    // A library started over the host and the state file, as a new process would.
    void start() { startHost(kHost); }
    ArkLIBFacade* f() { return ArkLIBFacade::getInstance(); }
};

struct Props {
    QK8_CTRL_PROPERTIES v{}, p{}, m{}, d{};
    QK8_CTRL_PROPERTIES *pv = &v, *pp = &p, *pm = &m, *pd = &d;
    int get(ArkLIBFacadeCtrl* f) { return f->getCtrlProperties(0, &pv, &pp, &pm, &pd); }
};

}  // namespace

TEST_F(FacadeSimTest, ControllerInfoWithCopiesAndAllReceptacles)
{
    start();
    InfoRecords r;
    ASSERT_EQ(r.get(ArkLIBFacadeCtrl::getInstance(), true), 0);
    const QK8_CTRL_STATIC_INFO &st = r.st, &pst = r.pst;
    const QK8_CTRL_DYNAMIC_INFO &dyn = r.dyn, &pdyn = r.pdyn;
    const QK8_CTRL_PSOC_INFO& psoc = r.psoc;
    const QK8_CTRL_RECEPTACLE_INFO_ARRAY* rec = r.receptacles;
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(st.serialNumber)), "SIMSERIAL01");
    EXPECT_EQ(st.ref.ref, 0x00050000u);
    EXPECT_EQ(dyn.ref.ref, 0x00050000u);
    EXPECT_EQ(st.oem, 1);
    const QK8_FIELD* personality = qk8FindField(kQk8CtrlStaticInfoFieldTable, "adapterOperations.supportPersonality");
    const QK8_FIELD* snapdump = qk8FindField(kQk8CtrlStaticInfoFieldTable, "adapterOperations.supportSnapDump");
    ASSERT_TRUE(personality && snapdump);
    EXPECT_EQ(qk8GetField(&st, *personality), 1u);
    EXPECT_EQ(qk8GetField(&pst, *personality), 1u);  // reported
    EXPECT_EQ(qk8GetField(&pst, *snapdump), 0u);     // not reported
    EXPECT_EQ(pst.sasAddr, ~0ull);
    EXPECT_EQ(pdyn.escrowKeyCount, 0xFF);
    // Fifty connectors need 1208 bytes: the second pass brings them all.
    EXPECT_EQ(rec->arrayHeader.availableNumberOfElements, 50);
    EXPECT_EQ(rec->arrayHeader.numberOfArrayElements, 50);
    EXPECT_EQ(rec->_ctrlReceptacleInfoArray[49].receptacleIndex, 49);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(rec->_ctrlReceptacleInfoArray[49].name)), "C49");
    // No board microcontroller: its records stay as they were (zero-filled unfilled buffers).
    EXPECT_EQ(psoc.siliconID, 0u);
}

TEST_F(FacadeSimTest, PropertiesComeInFourCopies)
{
    start();
    Props p;
    ASSERT_EQ(p.get(ArkLIBFacadeCtrl::getInstance()), 0);
    EXPECT_EQ(p.v.rebuildRate, 30);
    EXPECT_EQ(p.v.ref.ref, 0x00050000u);
    EXPECT_EQ(p.p.rebuildRate, 0xFF);
    EXPECT_EQ(p.p.smartPollIntervalNVMe, 0);  // not reported
    EXPECT_EQ(p.m.rebuildRate, 0);            // locked
    EXPECT_EQ(p.m.patrolReadRate, 0xFF);
    EXPECT_EQ(p.d.rebuildRate, 60);
}

TEST_F(FacadeSimTest, PropertySetIsReadBackByTheNextStart)
{
    start();
    Props before;
    ASSERT_EQ(before.get(ArkLIBFacadeCtrl::getInstance()), 0);
    QK8_CTRL_PROPERTIES change = before.v;
    change.patrolReadRate = 45;
    const QK8_FIELD* copyBack = qk8FindField(kQk8CtrlPropertiesFieldTable, "OnOffProperties.flags.enableCopyBack");
    ASSERT_NE(copyBack, nullptr);
    qk8SetField(&change, *copyBack, 0);
    ASSERT_EQ(ArkLIBFacadeCtrl::getInstance()->setControllerProperties(0, &change), 0);

    start();  // a new library over the same state file
    Props after;
    ASSERT_EQ(after.get(ArkLIBFacadeCtrl::getInstance()), 0);
    EXPECT_EQ(after.v.patrolReadRate, 45);
    EXPECT_EQ(qk8GetField(&after.v, *copyBack), 0u);
    EXPECT_EQ(after.v.rebuildRate, 30);  // untouched fields stay as read
    // The change moved the controller's sequence number on, in every record.
    EXPECT_EQ(after.v.ref.qkCtrlRef.seqNum, before.v.ref.qkCtrlRef.seqNum + 1);
    U32 ref = 0;
    ASSERT_EQ(f()->getUpdatedCtrlRef(0, &ref), 0);
    EXPECT_EQ(ref, after.v.ref.ref);
}

TEST_F(FacadeSimTest, StaleReferenceIsRefused)
{
    start();
    Props p;
    ASSERT_EQ(p.get(ArkLIBFacadeCtrl::getInstance()), 0);
    QK8_CTRL_PROPERTIES first = p.v, second = p.v;
    first.patrolReadRate = 10;
    second.patrolReadRate = 20;
    ASSERT_EQ(ArkLIBFacadeCtrl::getInstance()->setControllerProperties(0, &first), 0);
    // Written against the state before the first change.
    EXPECT_NE(ArkLIBFacadeCtrl::getInstance()->setControllerProperties(0, &second), 0);
    Props now;
    ASSERT_EQ(now.get(ArkLIBFacadeCtrl::getInstance()), 0);
    EXPECT_EQ(now.v.patrolReadRate, 10);
}

TEST_F(FacadeSimTest, ReferenceRequestsPassWithTheFreshReference)
{
    start();
    Props p;
    ASSERT_EQ(p.get(ArkLIBFacadeCtrl::getInstance()), 0);
    QK8_CTRL_PROPERTIES change = p.v;
    change.ccRate = 5;
    ASSERT_EQ(ArkLIBFacadeCtrl::getInstance()->setControllerProperties(0, &change), 0);  // the reference moves on
    DCMD_MBOX m{};
    m.s[2] = 1;
    EXPECT_EQ(ArkLIBFacadeCtrl::getInstance()->setControllerPersonality(0, m), 0);
    EXPECT_EQ(ArkLIBFacadeCtrl::getInstance()->setFactoryRepurpose(0), 0);
}

// A bitmap has no API header: its count must not be read as a buffer status, or
// the frame zero-fills the bitmap after either pass.
TEST_F(FacadeSimTest, LargeQueryListIsReadWhole)
{
    start();
    DCMD_MBOX m{};
    m.b[0] = QK8_QUERY_TYPE_PD_LIST;
    QK8_BITMAP* bm = nullptr;
    ASSERT_EQ(ArkLIBFacadeCtrl::getInstance()->getQueryList(0, m, &bm), 0);
    ASSERT_NE(bm, nullptr);
    ASSERT_EQ(bm->numberOfValidBits, 9000);
    EXPECT_TRUE(qk8BitmapTest(bm, 0));
    EXPECT_TRUE(qk8BitmapTest(bm, 3));
    EXPECT_FALSE(qk8BitmapTest(bm, 4));
    EXPECT_TRUE(qk8BitmapTest(bm, 8999));  // beyond the first 1024 bytes
    qk8FreeRecord(bm);
}

TEST_F(FacadeSimTest, RefusedRequestGetsTheFirmwareStatus)
{
    // The personality set without the answer the other tests give it: the firmware's own
    // handler refuses a mailbox that names no personality.
    std::string host = kHost;
    const std::string given = R"({"opcode": "0x010a0200"},)";
    host.erase(host.find(given), given.size());
    startHost(host);
    DCMD_MBOX m{};
    EXPECT_NE(ArkLIBFacadeCtrl::getInstance()->setControllerPersonality(0, m), 0);
    // The refusal reaches the caller as the firmware's status text.
    __RESP_PARAMS out;
    ResponseHandler::getAk8ResponseData(&out);
    EXPECT_NE(out.messageToReturn.find("Invalid parameter"), std::string::npos) << out.messageToReturn;
}

// The prepare step readies the firmware for an on-demand dump: its dynamic
// information says so, in a later run too, until a dump is taken.
TEST_F(FacadeSimTest, SnapdumpPrepareSetsItsReadyBit)
{
    startHost(sampleHost("default.json"));
    const QK8_FIELD* found = qk8FindField(kQk8CtrlDynamicInfoFieldTable, "adapterStatus.snapdumpPrepareReady");
    ASSERT_NE(found, nullptr);
    const QK8_FIELD& ready = *found;
    {
        InfoRecords r;
        ASSERT_EQ(r.get(ArkLIBFacadeCtrl::getInstance(), false), 0);
        EXPECT_EQ(qk8GetField(&r.dyn, ready), 0u);
        EXPECT_EQ(qk8GetField(&r.pdyn, ready), 1u);
    }
    ASSERT_EQ(ArkLIBFacadeSnapdump::getInstance()->issueSnapdumpPrepare(0), 0u);
    startHost(sampleHost("default.json"));
    InfoRecords r;
    ASSERT_EQ(r.get(ArkLIBFacadeCtrl::getInstance(), false), 0);
    EXPECT_EQ(qk8GetField(&r.dyn, ready), 1u);
}

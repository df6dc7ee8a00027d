// Controller discovery and the controller list against sample hosts: instance
// numbering with gaps, adapter states, PCI order, short list buffers, and the
// controller commands PCI information, reset and change count.
#include "arklib/Ak8TestSupport.h"
#include "arklib/Ak8Transport.h"
#include "platform/HvkRegistry.h"
#include "wire/Ak8Requests.h"

using namespace ak8test;

namespace {

std::string sampleHost(const char* name)
{
    return readFile(std::string(ZYL_SOURCE_DIR) + "/platform/hosts/" + name);
}

class DiscoveryTest : public LibraryTest {
 protected:
    U32 init()
    {
        Request req(0, AK8_INIT_LIB, 2);
        req->cmdParam0.cmdParam_1b[0] = 1;
        req->cmdParam0.cmdParam_1b[1] = 1;
        req.buf(1, list_, sizeof list_, AK8_DIR_READ);
        return req.run();
    }
    const _AK8_ARRAY_HEADER_T* head() const { return reinterpret_cast<const _AK8_ARRAY_HEADER_T*>(list_); }
    const _AK8_CTRL_INFO_T& entry(U32 i) const
    {
        return reinterpret_cast<const _AK8_CTRL_INFO_T*>(list_ + sizeof(_AK8_ARRAY_HEADER_T))[i];
    }
    U32 getList(U8* buffer, U32 length)
    {
        Request req(0, AK8_GET_CTRL_LIST, 1);
        req.buf(0, buffer, length, AK8_DIR_READ);
        return req.run();
    }
    U8 list_[1024] = {};
};

TEST_F(DiscoveryTest, GapsInInstanceNumberingGiveDenseIdsAndInstanceHandles)
{
    loadHost(sampleHost("gapped-instances.json"));
    ASSERT_EQ(init(), 0u);
    ASSERT_EQ(getSystemCtrlCount(), 3u);
    const U32 handles[] = {0, 2, 5};
    for (U32 id = 0; id < 3; ++id) {
        ASSERT_NE(ctrl(id), nullptr) << id;
        EXPECT_EQ(ctrl(id)->ctrlHandle, handles[id]) << id;
        EXPECT_EQ(ctrl(id)->adapterStat.state, AK8_ADAPTER_STATE_READY) << id;
        EXPECT_EQ(ctrl(id)->adapterStat.condition, AK8_ADAPTER_CONDITION_GOOD) << id;
    }
    // Each controller's requests reach its own instance.
    EXPECT_GT(calls(5, DIRIRE_MPT_COMMAND), 0u);
    // PCI order: segment 0 bus 0x20 (instance 5), segment 0 bus 0x40 (instance 0),
    // then segment 1 (instance 2). Personality from the IOC facts.
    ASSERT_EQ(head()->availableNumberOfElements, 3);
    ASSERT_EQ(head()->numberOfArrayElements, 3);
    EXPECT_EQ(head()->sizeOfEachElementInBytes, 32);
    EXPECT_EQ(head()->info, ak8HeaderInfo(2, 7));
    const U32 order[] = {2, 0, 1};
    const U32 personality[] = {0, 2, 2};
    for (U32 i = 0; i < 3; ++i) {
        EXPECT_EQ(entry(i).uID, order[i]) << i;
        EXPECT_EQ(entry(i).personality, personality[i]) << i;
        EXPECT_EQ(entry(i).adapterStat.state, 3) << i;
    }
}

TEST_F(DiscoveryTest, ListLargerThanTheCallersBufferSaysHowManyExist)
{
    loadHost(sampleHost("gapped-instances.json"));
    ASSERT_EQ(init(), 0u);
    struct Case {
        U32 length;
        U32 expected;
        U16 written;
    } cases[] = {
        {40, 0, 1}, {71, 0, 1}, {72, 0, 2}, {200, 0, 3}, {39, AK8_STATUS_BUFFER_TOO_SHORT, 0},
    };
    for (const Case& c : cases) {
        std::vector<U8> buf(c.length + 16, 0xEE);
        EXPECT_EQ(getList(buf.data(), c.length), c.expected) << c.length;
        if (c.expected)
            continue;
        const auto* h = reinterpret_cast<const _AK8_ARRAY_HEADER_T*>(buf.data());
        EXPECT_EQ(h->availableNumberOfElements, 3) << c.length;
        EXPECT_EQ(h->numberOfArrayElements, c.written) << c.length;
        // Nothing past the entries that fit is touched.
        U32 end = 8u + 32 * c.written;
        EXPECT_EQ(buf[end], 0xEE) << c.length;
    }
}

TEST_F(DiscoveryTest, DefaultHostFindsTheNvmeControllerBehindTheHostDriver)
{
    loadHost(sampleHost("default.json"));
    ASSERT_EQ(init(), 0u);
    ASSERT_EQ(getSystemCtrlCount(), 3u);
    AK8_CONTROLLER_T* nvme = ctrl(2);
    ASSERT_NE(nvme, nullptr);
    EXPECT_EQ(nvme->funcType, AK8_FUNC_TYPE_HOST_NVME);
    EXPECT_EQ(nvme->ctrlHandle, 2u);  // two driver controllers, then adapter 0
    EXPECT_EQ(nvme->bus, 0x86);
    EXPECT_EQ(nvme->device, 0);
    EXPECT_EQ(nvme->function, 1);
    EXPECT_EQ(nvme->adapterStat.state, AK8_ADAPTER_STATE_READY);
    EXPECT_EQ(nvme->adapterMode, 2u);
    // Listed after the driver's controllers (bus 0x3b, 0x5e, 0x86); the listing
    // handle was closed, the adapter's stays open.
    for (U32 i = 0; i < 3; ++i)
        EXPECT_EQ(entry(i).uID, i);
    EXPECT_EQ(hvkOpenHandleCount(), 3u);
    // A DCMD to it travels through the NVMe admin commands and comes back whole.
    U8 info[336] = {};
    Request req(2, AK8_DCMD_PASSTHRU, 3, 2);
    _AK8_DCMD_PASSTHRU_T frame{};
    frame.header.info = 1;
    frame.header.availableSizeInBytes = sizeof frame;
    frame.opCode = 0x01010000;
    req.buf(0, &frame, sizeof frame, AK8_DIR_WRITE);
    req.buf(1, nullptr, 0, AK8_DIR_WRITE);
    req.buf(2, info, sizeof info, AK8_DIR_READ);
    ASSERT_EQ(req.run(), 0u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(info + 298)), "SV34A1N0020");
    EXPECT_EQ(req->cmdRsp.dataBufStatus.dataBufStat.dataBuffer[2].bufferLength, 336u);
    EXPECT_EQ(req->cmdRsp.dataBufStatus.dataBufStat.dataBuffer[2].info & 7, 7);
    EXPECT_GE(calls(2, 17), 4u);
}

TEST_F(DiscoveryTest, NvmeAdaptersOfOtherVendorsOrFailingIdentifyAreSkipped)
{
    loadHost(simHost(simInstance(0) + "," +
                     simInstance(7, R"("hostNvme": {"name": "a", "signature": "sigA", "vendorId": "0x8086"})") + "," +
                     simInstance(8, R"("hostNvme": {"name": "b", "signature": "sigB"},
                                      "faults": {"callbacks": {"17": {"invoke": ["0x0BAD0006"]}}})") +
                     "," + simInstance(9, R"("hostNvme": {"name": "c", "signature": "sigC", "status": 3})")));
    ASSERT_EQ(init(), 0u);
    ASSERT_EQ(getSystemCtrlCount(), 2u);
    // Adapter 2 of the listing: handle = 1 driver controller + 2.
    EXPECT_EQ(ctrl(1)->ctrlHandle, 3u);
    EXPECT_EQ(ctrl(1)->funcType, AK8_FUNC_TYPE_HOST_NVME);
    // Status 3 (offline): no facts, state from the location record (0).
    EXPECT_EQ(ctrl(1)->adapterStat.state, 0);
    EXPECT_EQ(hvkOpenHandleCount(), 2u);
}

struct StateCase {
    const char* what;
    const char* adpState;
    U16 exceptions;
    U8 state;
    U16 condition;
};

TEST_F(DiscoveryTest, AdapterStatesAndIocExceptionsGiveConditions)
{
    const StateCase cases[] = {
        {"operational", "1", 0x0000, 3, 4},
        {"operational 0", "0", 0x0000, 3, 4},
        {"exceptions 0x2200", "1", 0x2200, 3, 0x2005},
        {"exceptions 0x0100", "1", 0x0100, 3, 1},
        {"exceptions 0x0600", "1", 0x0600, 3, 10},
        {"exceptions 0x0700 keep", "1", 0x0700, 3, 4},
        {"faulted", "2", 0x0200, 2, 0},
        {"unrecoverable", "4", 0, 2, 7},
        // Not faulted: the list that initialisation returns reads the facts and
        // refines the condition of these too.
        {"resetting", "3", 0, 1, 4},
        {"above 4", "9", 0x0500, 0, 9},
    };
    for (const StateCase& c : cases) {
        ak8ResetForTest();
        setSleepHookForTest(recordSleep);
        loadHost(simHostOf(0, std::string(R"("adapter": {"states": [)") + c.adpState +
                                  R"(]}, "iocFacts": {"IOCExceptions": )" + std::to_string(c.exceptions) + "}"));
        ASSERT_EQ(init(), 0u) << c.what;
        ASSERT_NE(ctrl(0), nullptr) << c.what;
        EXPECT_EQ(ctrl(0)->adapterStat.state, c.state) << c.what;
        EXPECT_EQ(ctrl(0)->adapterStat.condition, c.condition) << c.what;
    }
}

TEST_F(DiscoveryTest, UnrecoverableAdapterIsListedAndRefusedExceptPciInformation)
{
    loadHost(simHostOf(0, R"("adapter": {"states": [4], "pciBus": "0x11"})"));
    ASSERT_EQ(init(), 0u);
    ASSERT_EQ(head()->numberOfArrayElements, 1);
    EXPECT_EQ(entry(0).adapterStat.state, 2);
    EXPECT_EQ(entry(0).adapterStat.condition, 7);
    Request dcmd(2, AK8_DCMD_PASSTHRU, 1, 0);
    EXPECT_EQ(dcmd.run(), AK8_STATUS_CTRL_NOT_OPERATIONAL);
    U8 pci[120] = {};
    Request info(1, AK8_GET_PCI_INFO, 1, 0);
    info.buf(0, pci, sizeof pci, AK8_DIR_READ);
    EXPECT_EQ(info.run(), 0u);
    EXPECT_EQ(pci[8], 0x11);
}

TEST_F(DiscoveryTest, FactsFailureAtDiscoverySetsTheStateItImplies)
{
    // The adapter reports trouble on every MPI request, then "resetting".
    loadHost(simHostOf(0, R"("adapter": {"states": [1, 3]},
                              "faults": {"callbacks": {"19": {"retVal": ["0x0BAD011F", "0x0BAD011F", "0x0BAD011F"]}}})"));
    ASSERT_EQ(init(), 0u);
    EXPECT_EQ(ctrl(0)->adapterStat.state, AK8_ADAPTER_STATE_RESET);
    EXPECT_EQ(ctrl(0)->adapterStat.condition, 0);
}

TEST_F(DiscoveryTest, SortIsPciOrderBusThenDeviceThenFunction)
{
    // A later key decides only between equal earlier ones: (bus 1, device 3) comes before
    // (bus 2, device 0), and equal addresses keep the order of discovery.
    loadHost(simHost(simInstance(0, R"("adapter": {"pciBus": 2, "pciDevice": 0})") + "," +
                     simInstance(1, R"("adapter": {"pciBus": 1, "pciDevice": 3, "pciFunction": 1})") + "," +
                     simInstance(2, R"("adapter": {"pciBus": 1, "pciDevice": 3, "pciFunction": 0})") + "," +
                     simInstance(3, R"("adapter": {"pciBus": 1, "pciDevice": 4})") + "," +
                     simInstance(4, R"("adapter": {"pciBus": 1, "pciDevice": 3, "pciFunction": 1})")));
    ASSERT_EQ(init(), 0u);
    const U32 expected[] = {2, 1, 4, 3, 0};
    for (U32 i = 0; i < 5; ++i)
        EXPECT_EQ(entry(i).uID, expected[i]) << i;
}

TEST_F(DiscoveryTest, PciInformationCopiesWhatFitsAndFindsNoExpressCapability)
{
    loadHost(simHostOf(0, R"("adapter": {"pciBus": "0x3b", "pciDevice": 2, "pciFunction": 1, "pciSegment": 4,
                                         "pciVendorId": "0x1000", "pciDeviceId": "0x7E51"})"));
    ASSERT_EQ(init(), 0u);
    struct Case {
        U32 length;
        U32 expected;
        U32 copied;
    } cases[] = {{120, 0, 120}, {100, 0, 100}, {200, 0, 120}, {4, AK8_STATUS_BUFFER_TOO_SHORT, 0}};
    for (const Case& c : cases) {
        std::vector<U8> buf(c.length + 8, 0xEE);
        Request req(1, AK8_GET_PCI_INFO, 1, 0);
        req.buf(0, buf.data(), c.length, AK8_DIR_READ);
        EXPECT_EQ(req.run(), c.expected) << c.length;
        if (c.expected)
            continue;
        EXPECT_EQ(req->cmdRsp.dataBufStatus.dataBufStat.dataBuffer[0].bufferLength, c.copied) << c.length;
        EXPECT_EQ(buf[0], 0x39) << c.length;
        EXPECT_EQ(buf[8], 0x3b) << c.length;
        EXPECT_EQ(buf[12], 2) << c.length;
        EXPECT_EQ(buf[13], 1) << c.length;
        EXPECT_EQ(buf[16], 0x00) << c.length;
        EXPECT_EQ(buf[17], 0x10) << c.length;
        EXPECT_EQ(buf[c.copied], 0xEE) << c.length;
        if (c.copied >= 92) {
            EXPECT_EQ(buf[88], 4) << c.length;
        }
    }
}

TEST_F(DiscoveryTest, ResetIsRefusedWhenThePropertiesForbidOnlineReset)
{
    loadHost(simHost(
        simInstance(
            0, R"("controller": {"properties": {"values": {"OnOffProperties.flags.disableAllOnlineCtrlReset": 1}}})") +
        "," + simInstance(1)));
    ASSERT_EQ(init(), 0u);
    Request refused(1, AK8_RESET_ADAPTER, 0, 0);
    EXPECT_EQ(refused.run(), 0x1000002Du);
    EXPECT_EQ(calls(0, DIRIRE_RESET_COMMAND), 0u);
    Request allowed(1, AK8_RESET_ADAPTER, 0, 1);
    EXPECT_EQ(allowed.run(), 0u);
    EXPECT_EQ(calls(1, DIRIRE_RESET_COMMAND), 1u);
}

TEST_F(DiscoveryTest, EitherOnlineResetFlagForbidsTheReset)
{
    // Byte 13 of the properties: bit 4 automatic, bit 5 every online reset disabled.
    const struct {
        unsigned flags;
        bool allowed;
    } cases[] = {{0x00, true}, {0x10, false}, {0x20, false}, {0x30, false}, {0xCF, true}};
    for (const auto& c : cases) {
        ak8ResetForTest();
        SimHost::instance().reset();
        // The flags of byte 13, by name.
        const char* const names[8] = {"enableCopyBackOnSSDSMARTer",  "prCorrectUnconfiguredAreas",
                                      "enableSSDPatrolRead",         "enableSpinDownUnconfigured",
                                      "disableAutoOnlineCtrlReset",  "disableAllOnlineCtrlReset",
                                      "allowBootWithPreservedCache", "enableSpinDownHS"};
        std::string values;
        for (int bit = 0; bit < 8; ++bit)
            if (c.flags & (1u << bit))
                values += std::string(values.empty() ? "" : ", ") + "\"OnOffProperties.flags." + names[bit] + "\": 1";
        loadHost(simHostOf(0, R"("controller": {"properties": {"values": {)" + values + "}}}"));
        ASSERT_EQ(init(), 0u);
        Request req(1, AK8_RESET_ADAPTER, 0, 0);
        EXPECT_EQ(req.run(), c.allowed ? 0u : 0x1000002Du) << std::hex << c.flags;
        EXPECT_EQ(calls(0, DIRIRE_RESET_COMMAND), c.allowed ? 1u : 0u) << std::hex << c.flags;
    }
}

TEST_F(DiscoveryTest, ChangeCountIntoAOneByteBufferIsTheLowByte)
{
    loadHost(simHostOf(0, R"("driver": {"changeCount": "0x1234"})"));
    ASSERT_EQ(init(), 0u);
    U8 out[2] = {0xEE, 0xEE};
    Request req(1, AK8_GET_IOC_CHANGE_COUNT, 1, 0);
    req.buf(0, out, 1, AK8_DIR_READ);
    ASSERT_EQ(req.run(), 0u);
    EXPECT_EQ(out[0], 0x34);
    EXPECT_EQ(out[1], 0xEE);
    EXPECT_EQ(req->cmdRsp.dataBufStatus.dataBufStat.dataBuffer[0].bufferLength, 1u);
}

// The controller list, PCI information, change count and library parameters refuse
// buffers they cannot fill before anything is read or the driver asked; the list's
// and the PCI information's buffer is marked failed first, the change count's is not.
TEST_F(DiscoveryTest, OutputBufferRefusalsComeBeforeAnyRead)
{
    loadHost(simHostOf(0));
    ASSERT_EQ(init(), 0u);
    std::vector<U8> out(64, 0xEE);
    struct Case {
        const char* what;
        U8 type;
        U16 cmd;
        U32 buffers;
        U8* address;
        U32 length;
        U32 flags;
        U32 expected;
        bool marked;
    } cases[] = {
        {"list without buffers", 0, AK8_GET_CTRL_LIST, 0, nullptr, 0, 0, AK8_STATUS_NO_BUFFERS, false},
        {"list at no address", 0, AK8_GET_CTRL_LIST, 1, nullptr, 40, AK8_DIR_READ, AK8_STATUS_BUFFER_MISSING, true},
        {"list short of one entry", 0, AK8_GET_CTRL_LIST, 1, out.data(), 39, AK8_DIR_READ, AK8_STATUS_BUFFER_TOO_SHORT,
         true},
        {"list written", 0, AK8_GET_CTRL_LIST, 1, out.data(), 40, AK8_DIR_WRITE, AK8_STATUS_WRONG_DIRECTION, true},
        {"PCI information at no address", 1, AK8_GET_PCI_INFO, 1, nullptr, 64, AK8_DIR_READ,
         AK8_STATUS_FRAME_BUFFER_INVALID, true},
        {"PCI information short of a header", 1, AK8_GET_PCI_INFO, 1, out.data(), 7, AK8_DIR_READ,
         AK8_STATUS_BUFFER_TOO_SHORT, true},
        {"PCI information written", 1, AK8_GET_PCI_INFO, 1, out.data(), 64, AK8_DIR_WRITE, AK8_STATUS_WRONG_DIRECTION,
         true},
        {"change count without buffers", 1, AK8_GET_IOC_CHANGE_COUNT, 0, nullptr, 0, 0, AK8_STATUS_WRONG_BUFFER_COUNT,
         false},
        {"change count at no address", 1, AK8_GET_IOC_CHANGE_COUNT, 1, nullptr, 2, AK8_DIR_READ,
         AK8_STATUS_BUFFER_MISSING, false},
        {"change count written", 1, AK8_GET_IOC_CHANGE_COUNT, 1, out.data(), 2, AK8_DIR_WRITE,
         AK8_STATUS_WRONG_DIRECTION, false},
        {"parameters without buffers", 0, AK8_GET_LIB_PARAMETERS, 0, nullptr, 0, 0, AK8_STATUS_WRONG_BUFFER_COUNT,
         false},
    };
    auto allCalls = [&] {
        std::lock_guard<std::recursive_mutex> g(SimHost::instance().lock());
        unsigned n = 0;
        for (const auto& [id, count] : SimHost::instance().find(0)->calls)
            n += count;
        return n;
    };
    for (const Case& c : cases) {
        Request req(c.type, c.cmd, c.buffers, 0);
        if (c.buffers)
            req.buf(0, c.address, c.length, c.flags);
        unsigned before = allCalls();
        EXPECT_EQ(req.run(), c.expected) << c.what;
        EXPECT_EQ(req->cmdRsp.AKStatus, c.expected) << c.what;
        EXPECT_EQ(allCalls(), before) << c.what;
        EXPECT_EQ(out, std::vector<U8>(64, 0xEE)) << c.what;
        EXPECT_EQ(req->cmdRsp.dataBufStatus.dataBufStat.dataBuffer[0].info,
                  c.marked ? AK8_API_BUFFER_STATUS_ERROR : AK8_API_BUFFER_STATUS_UNDEFINED)
            << c.what;
    }
}

TEST_F(DiscoveryTest, RefreshReReadsTheFactsAndClearsTheResponse)
{
    loadHost(simHostOf(0, R"("iocFacts": {"ReplyFrameSize": 32, "Flags": 2})"));
    ASSERT_EQ(init(), 0u);
    ctrl(0)->replyFrameSize = 0;
    Request req(1, AK8_REFRESH_CTRL_CACHE, 0, 0);
    req->cmdRsp.comStatus = 0x55;
    EXPECT_EQ(req.run(), 0u);
    EXPECT_EQ(ctrl(0)->replyFrameSize, 32);
    EXPECT_EQ(req->cmdRsp.comStatus, 0u);
}

}  // namespace

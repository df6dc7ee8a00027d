// The simulated host: its description reader, the management interface registry,
// the driver callbacks, the firmware behind the MPT command and the state file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/HvkMgmt.h"
#include "platform/HvkRegistry.h"
#include "platform/sim/SimHost.h"
#include "wire/Ak8Types.h"
#include "wire/DriverBlocks.h"
#include "wire/MpiWire.h"

namespace {

std::string slurp(const std::string& path)
{
    std::ifstream f(path);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

class SimHostTest : public ::testing::Test {
 protected:
    void SetUp() override
    {
        SimHost::instance().reset();
        char tmpl[] = "/tmp/simhost.XXXXXX";
        dir_ = mkdtemp(tmpl);
    }
    void TearDown() override
    {
        SimHost::instance().reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    void load(const std::string& text, const std::string& state = "")
    {
        std::string error;
        ASSERT_TRUE(SimHost::instance().loadText(text, state, &error)) << error;
    }
    // Opens instance n as the library does.
    HvkMgmtHandle open(U32 n, U32 numCallbacks = 15)
    {
        rows_.assign(15, HvkMgmtCallbackInfo{});
        for (U32 i = 0; i < 15; ++i) {
            rows_[i].location = HVK_MGMT_CALLBACK_KERNEL;
            rows_[i].numParms = 1;
            rows_[i].callbackId = 16 + i;
        }
        rows_[10].location = HVK_MGMT_CALLBACK_USER;
        rows_[10].callback = &SimHostTest::userCallback;
        HvkMgmtSignature sig{};
        sig.version = 0xFB000000u | ((n & 0xFF) << 16);
        hvk_NameFormat(sig.name, "%s%d", "qtl_mpi3Ioctl", static_cast<int>(n));
        hvk_NameInitialize(sig.vendor, "Quantrel");
        sig.numCallbacks = numCallbacks;
        sig.callbacks = rows_.data();
        HvkMgmtHandle h = 0;
        EXPECT_EQ(hvk_MgmtUserInit(&sig, 0, &h), 0);
        return h;
    }
    static void userCallback() { userCalls++; }
    static inline std::atomic<int> userCalls{0};

    std::string dir_;
    std::vector<HvkMgmtCallbackInfo> rows_;
};

struct BadDescription {
    const char* text;
    const char* error;
};

TEST_F(SimHostTest, DescriptionFaultsAreReportedWithTheirLine)
{
    const BadDescription cases[] = {
        {"key = 1\n", "line 1: key outside a section"},
        {"[instance 0]\nbogus = 1\n", "line 2: unknown key 'bogus'"},
        {"[instance 0]\npci_device = 40\n", "line 2: bad value 'pci_device'"},
        {"[instance 0]\n[instance 0]\n", "line 2: instance given twice"},
        {"[dcmd 0 0x01010000]\n", "line 1: section before its instance"},
        {"[instance 0]\n[dcmd 0 0x01010000 q9=1]\n", "line 2: bad mailbox match"},
        {"[instance 0]\n[dcmd 0 0x1]\nbuffer.2.u8@0 = 256\n", "line 3: bad number 'buffer.2.u8@0'"},
        {"[instance 0]\n[dcmd 0 0x1]\nbuffer.2.hex@0 = 0g\n", "line 3: bad hex byte 'buffer.2.hex@0'"},
        {"[instance 0]\n[ioc_facts 0]\nNoSuchField = 1\n", "line 3: unknown IOC facts field 'NoSuchField'"},
        {"[instance 0]\n[dcmd 0 0x1]\nstore.2 = 2 @ 0x9\n",
         "instance 0: store of 0x00000001 names unknown record '0x9'"},
        {"[instance 2000]\n", "line 1: bad section"},
        {"[instance 0\n", "line 1: unterminated section"},
    };
    for (const BadDescription& c : cases) {
        SimHostModel model;
        std::string error;
        EXPECT_FALSE(simParseHost(c.text, model, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

TEST_F(SimHostTest, EverySampleHostParses)
{
    int hosts = 0;
    for (const auto& e : std::filesystem::directory_iterator(std::string(ZYL_SOURCE_DIR) + "/platform/hosts")) {
        if (e.path().extension() != ".host")
            continue;
        SimHostModel model;
        std::string error;
        EXPECT_TRUE(simParseHost(slurp(e.path()), model, error)) << e.path() << ": " << error;
        EXPECT_FALSE(model.instances.empty()) << e.path();
        ++hosts;
    }
    EXPECT_GE(hosts, 5);
    // The built-in default is the bundled sample host.
    EXPECT_EQ(std::string(simDefaultHostText()), slurp(std::string(ZYL_SOURCE_DIR) + "/platform/hosts/default.host"));
}

TEST_F(SimHostTest, RecordsAreEncodedAtTheirOffsets)
{
    SimHostModel model;
    std::string error;
    ASSERT_TRUE(
        simParseHost("[instance 3]\n[ioc_facts 3]\nIOCExceptions = 0x2200\nFlags = 2\n"
                     "[dcmd 3 0x01010000 b0=1 s2=0x1234]\nbuffer.2.size = 16\nbuffer.2.u16@2 = 0xBEEF\n"
                     "buffer.2.u32@4 = 0x01020304\nbuffer.2.str@10 = ab\nbuffer.2.hex@12 = de ad\n"
                     "[page 3 0x02 0 0x10000005]\nsize = 10\nu8@9 = 7\n",
                     model, error))
        << error;
    const SimInstance& in = model.instances.at(0);
    EXPECT_EQ(in.number, 3u);
    U16 exc;
    memcpy(&exc, in.fw.iocFacts.data() + offsetof(MPI3_IOC_FACTS_DATA, IOCExceptions), 2);
    EXPECT_EQ(exc, 0x2200);
    EXPECT_EQ(in.fw.iocFacts[offsetof(MPI3_IOC_FACTS_DATA, Flags)], 2);
    const SimDcmdRecord& r = in.fw.dcmds.at(0);
    EXPECT_EQ(r.key, "0x01010000 b0=1 s2=0x1234");
    ASSERT_EQ(r.matches.size(), 2u);
    const SimBytes& b = r.buffers.at(2);
    const SimBytes expect = {0, 0, 0xEF, 0xBE, 4, 3, 2, 1, 0, 0, 'a', 'b', 0xDE, 0xAD, 0, 0};
    EXPECT_EQ(b, expect);
    // A page's header tells its type, number and length in words (padded to a word).
    const SimPage& p = in.fw.pages.at(0);
    ASSERT_EQ(p.data.size(), 12u);
    EXPECT_EQ(p.data[2], 0);
    EXPECT_EQ(p.data[4], 3);
    EXPECT_EQ(p.data[6], 0x02);
    EXPECT_EQ(p.data[9], 7);
}

struct SignatureCase {
    const char* what;
    const char* name;
    const char* vendor;
    U32 version;
    U32 callbacks;
    bool opens;
};

TEST_F(SimHostTest, RegistryOpensOnlyRegisteredInterfaces)
{
    load("[instance 0]\n[instance 5]\n");
    const SignatureCase cases[] = {
        {"instance 0", "qtl_mpi3Ioctl0", "Quantrel", 0xFB000000, 15, true},
        {"instance 5", "qtl_mpi3Ioctl5", "Quantrel", 0xFB050000, 15, true},
        {"gap", "qtl_mpi3Ioctl1", "Quantrel", 0xFB010000, 15, false},
        {"wrong vendor", "qtl_mpi3Ioctl0", "Other", 0xFB000000, 15, false},
        {"wrong version", "qtl_mpi3Ioctl0", "Quantrel", 0xFB010000, 15, false},
        {"wrong table", "qtl_mpi3Ioctl0", "Quantrel", 0xFB000000, 14, false},
        {"NVMe listing", "nvmeMgmt", "Hyvex", 0x01000000, 1, true},
    };
    HvkMgmtCallbackInfo rows[15] = {};
    for (const SignatureCase& c : cases) {
        HvkMgmtSignature sig{};
        hvk_NameFormat(sig.name, "%s", c.name);
        hvk_NameInitialize(sig.vendor, c.vendor);
        sig.version = c.version;
        sig.numCallbacks = c.callbacks;
        sig.callbacks = rows;
        HvkMgmtHandle h = 0;
        EXPECT_EQ(hvk_MgmtUserInit(&sig, 0, &h) == 0, c.opens) << c.what;
        if (c.opens) {
            EXPECT_EQ(hvk_MgmtUserDestroy(h), 0) << c.what;
        }
    }
    EXPECT_EQ(hvkOpenHandleCount(), 0u);
    EXPECT_NE(hvk_MgmtUserDestroy(12345), 0);
    EXPECT_NE(hvk_MgmtUserBegin(12345), 0);
    char name[32];
    EXPECT_NE(hvk_NameFormat(name, "%s", std::string(40, 'x').c_str()), 0);
}

TEST_F(SimHostTest, InvocationsReachOnlyKernelCallbacksOfTheTable)
{
    load(
        "[instance 0]\npci_device_id = 0x00A5\npci_bus = 0x3b\npci_device = 3\npci_function = 1\n"
        "driver_name = qtl_mpi3\nadp_state = 1\n");
    HvkMgmtHandle h = open(0);
    AK8_DRV_ADAPTER_INFO info;
    memset(&info, 0xCC, sizeof info);
    ASSERT_EQ(hvk_MgmtUserCallbackInvokeInt(h, 0, DIRIRE_IOCINFO, 1, &info), 0);
    EXPECT_EQ(info.ret_val, 0u);
    EXPECT_EQ(info.pciDeviceId, 0x00A5u);
    EXPECT_EQ(info.pciBus, 0x3b);
    EXPECT_EQ(info.pciDevFunc, 3 | 1 << 5);
    EXPECT_EQ(info.adp_state, 1);
    EXPECT_STREQ(info.driverName, "qtl_mpi3");
    // 26 is the program's own callback, 31 is not in the table.
    U8 block[32] = {};
    EXPECT_EQ(hvk_MgmtUserCallbackInvokeInt(h, 0, DIRIRE_EVENT_NOTIFY, 1, block), HVK_ERR_NO_CALLBACK);
    EXPECT_EQ(hvk_MgmtUserCallbackInvokeInt(h, 0, 31, 1, block), HVK_ERR_NO_CALLBACK);
    EXPECT_EQ(hvk_MgmtUserCallbackInvokeInt(h, 0, DIRIRE_IOCINFO, 1, nullptr), HVK_ERR_BAD_PARAM);
    EXPECT_EQ(hvk_MgmtUserCallbackInvokeInt(999, 0, DIRIRE_IOCINFO, 1, block), HVK_ERR_BAD_HANDLE);
}

TEST_F(SimHostTest, UserCallbackIsDeliveredToBegunHandlesOnly)
{
    load("[instance 0]\n");
    userCalls = 0;
    HvkMgmtHandle h = open(0);
    EXPECT_EQ(hvkDeliverUserCallback("qtl_mpi3Ioctl0", DIRIRE_EVENT_NOTIFY, true), 0u);
    ASSERT_EQ(hvk_MgmtUserBegin(h), 0);
    EXPECT_EQ(hvkDeliverUserCallback("qtl_mpi3Ioctl0", DIRIRE_EVENT_NOTIFY, true), 1u);
    EXPECT_EQ(userCalls.load(), 1);
    hvk_MgmtUserDestroy(h);
    EXPECT_EQ(hvkDeliverUserCallback("qtl_mpi3Ioctl0", DIRIRE_EVENT_NOTIFY, true), 0u);
}

TEST_F(SimHostTest, InvocationsFromManyThreads)
{
    load("[instance 0]\nchange_count = 3\n[instance 1]\nchange_count = 4\n");
    HvkMgmtHandle h0 = open(0), h1 = open(1);
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 200; ++i) {
                AK8_DRV_CHANGE_COUNT b{};
                HvkMgmtHandle h = t % 2 ? h1 : h0;
                if (hvk_MgmtUserCallbackInvokeInt(h, 0, DIRIRE_CHANGE_COUNT, 1, &b) != 0 ||
                    b.changeCount != (t % 2 ? 4 : 3))
                    wrong++;
            }
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(wrong.load(), 0);
    std::lock_guard<std::recursive_mutex> g(SimHost::instance().lock());
    EXPECT_EQ(SimHost::instance().find(0)->calls[DIRIRE_CHANGE_COUNT] +
                  SimHost::instance().find(1)->calls[DIRIRE_CHANGE_COUNT],
              1600u);
}

TEST_F(SimHostTest, InjectedFaultSequences)
{
    load(
        "[instance 0]\nadp_state = 1 3 4\nfault.invoke.23 = 0 0x0BAD0006\nfault.ret_val.23 = 0x0BAD011F\n"
        "fault.delay_ms.21 = 120\n");
    HvkMgmtHandle h = open(0);
    U8 states[4];
    for (U8& s : states) {
        AK8_DRV_ADAPTER_INFO info{};
        hvk_MgmtUserCallbackInvokeInt(h, 0, DIRIRE_IOCINFO, 1, &info);
        s = info.adp_state;
    }
    EXPECT_EQ(states[0], 1);
    EXPECT_EQ(states[1], 3);
    EXPECT_EQ(states[2], 4);
    EXPECT_EQ(states[3], 4);  // the last state stays
    AK8_DRV_CHANGE_COUNT c{};
    EXPECT_EQ(hvk_MgmtUserCallbackInvokeInt(h, 0, DIRIRE_CHANGE_COUNT, 1, &c), 0);
    EXPECT_EQ(c.ret_val, 0x0BAD011Fu);
    c.ret_val = 0x55;
    EXPECT_EQ(hvk_MgmtUserCallbackInvokeInt(h, 0, DIRIRE_CHANGE_COUNT, 1, &c), 0x0BAD0006);
    EXPECT_EQ(c.ret_val, 0x55u);  // the block is untouched when the call fails
    EXPECT_EQ(hvk_MgmtUserCallbackInvokeInt(h, 0, DIRIRE_CHANGE_COUNT, 1, &c), 0);
    EXPECT_EQ(c.ret_val, 0u);
    auto start = std::chrono::steady_clock::now();
    AK8_DRV_ENABLE_LOG_DATA l{};
    EXPECT_EQ(hvk_MgmtUserCallbackInvokeInt(h, 0, DIRIRE_ENABLE_LOG_DATA, 1, &l), 0);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(120));
}

// Sends one MPT command the way the library builds it.
struct Mpt {
    std::vector<U8> frame;
    std::vector<AK8_DRV_BUF_ENTRY> entries;
    AK8_DRV_MPT_COMMAND block{};
    std::vector<U8> list;
    void add(U8 type, void* address, U32 length)
    {
        AK8_DRV_BUF_ENTRY e{};
        e.entry.type = type;
        e.entry.length = length;
        e.entry.address = reinterpret_cast<uintptr_t>(address);
        entries.push_back(e);
    }
    int send(HvkMgmtHandle h)
    {
        list.assign(ak8DrvBufEntryListSize(static_cast<U32>(entries.size())), 0);
        list[0] = static_cast<U8>(entries.size());
        memcpy(list.data() + 8, entries.data(), entries.size() * sizeof(AK8_DRV_BUF_ENTRY));
        block.mpi_msg_buf = reinterpret_cast<uintptr_t>(frame.data());
        block.requestLengthWords = static_cast<U16>((frame.size() - 16) / 4);
        block.bufEntryList = reinterpret_cast<uintptr_t>(list.data());
        block.bufEntryListSize = static_cast<U32>(list.size());
        block.ret_val = 0xFFFFFFFF;
        return hvk_MgmtUserCallbackInvokeInt(h, 0, DIRIRE_MPT_COMMAND, 1, &block);
    }
};

// A DCMD as the management passthrough carries it: request, response, reply, then
// one entry per request data buffer from 1 on.
struct Dcmd : Mpt {
    AK8_RAID_MGMT_REQUEST req{};
    std::vector<U8> rsp;
    AK8_MPI_REPLY_AREA reply{};
    Dcmd(U32 opcode, U32 dataBuffers)
    {
        frame.assign(64, 0);
        frame[3] = MPI3_FUNCTION_MGMT_PASSTHROUGH;
        req.fixed0 = 1;
        req.size = 80;
        req.fixed8 = 5;
        req.opCode = opcode;
        rsp.assign(ak8RaidMgmtResponseSize(dataBuffers + 1), 0);
        add(AK8_BUF_TYPE_RAID_MGMT_REQUEST, &req, sizeof req);
        add(AK8_BUF_TYPE_RAID_MGMT_RESPONSE, rsp.data(), static_cast<U32>(rsp.size()));
        add(AK8_BUF_TYPE_MPI_REPLY_OR_STATUS, &reply, sizeof reply);
    }
    const AK8_RAID_MGMT_RESPONSE* response() const
    {
        return reinterpret_cast<const AK8_RAID_MGMT_RESPONSE*>(rsp.data());
    }
    U32 transfer(U32 k) const
    {
        U32 v;
        memcpy(&v, rsp.data() + 28 + 4 * k, 4);
        return v;
    }
};

const char* kFirmwareHost = R"(
[instance 0]
[ioc_facts 0]
IOCNumber = 4
Flags = 2
[dcmd 0 0x01010000]
buffer.2.u16@0 = 1
buffer.2.u32@4 = 16
buffer.2.str@8 = SERIAL01
[dcmd 0 0x00010000 b0=23]
buffer.2.u16@0 = 32
buffer.2.u32@4 = 0x7
[dcmd 0 0x00010000 b0=64]
buffer.2.u16@0 = 32
buffer.2.u32@4 = 0x1
[dcmd 0 0x01020100]
buffer.2.u16@0 = 1
buffer.2.u32@4 = 12
buffer.2.u32@8 = 0x11111111
[dcmd 0 0x01020200]
store.2 = 2 @ 0x01020100
[dcmd 0 0x03090000]
fw_status = 0x0C
fw_ext_status0 = 0x0005
[page 0 0x02 0 0]
size = 16
u16@12 = 0x1000
)";

TEST_F(SimHostTest, FirmwareAnswersDcmdsFromItsRecords)
{
    load(kFirmwareHost);
    HvkMgmtHandle h = open(0);
    {
        Dcmd d(0x01010000, 2);
        U8 info[32] = {};
        d.add(0, nullptr, 0);  // request buffer 1: empty write
        d.add(AK8_BUF_TYPE_DATA_IN, info, sizeof info);
        ASSERT_EQ(d.send(h), 0);
        EXPECT_EQ(d.block.ret_val, 0u);
        EXPECT_EQ(d.response()->fwStatus, 0);
        EXPECT_EQ(d.response()->numTransferLengths, 2);
        EXPECT_EQ(d.transfer(0), 0u);
        EXPECT_EQ(d.transfer(1), 16u);
        EXPECT_STREQ(reinterpret_cast<char*>(info + 8), "SERIAL01");
        EXPECT_EQ(info[0], 1 | 7 << 3);  // the filled record's header says so
        EXPECT_EQ(d.reply.replyType, 1);
    }
    {
        // The mailbox chooses among records of one opcode.
        Dcmd d(0x00010000, 2);
        d.req.mbox[0] = 64;
        U8 bitmap[8] = {};
        d.add(0, nullptr, 0);
        d.add(AK8_BUF_TYPE_DATA_IN, bitmap, sizeof bitmap);
        ASSERT_EQ(d.send(h), 0);
        EXPECT_EQ(bitmap[4], 1);
    }
    struct StatusCase {
        U32 opcode;
        U16 fwStatus;
        U32 ext0;
    } statuses[] = {{0x03090000, 0x0C, 5},
                    {0x7F7F0000, QK8_DCMD_STAT_UNKNOWN_CMD, 0x7F7F0000}};  // an unknown opcode is named back
    for (const StatusCase& c : statuses) {
        Dcmd d(c.opcode, 1);
        d.add(0, nullptr, 0);
        ASSERT_EQ(d.send(h), 0);
        EXPECT_EQ(d.response()->fwStatus, c.fwStatus) << std::hex << c.opcode;
        EXPECT_EQ(d.response()->fwExtStatus0, c.ext0) << std::hex << c.opcode;
    }
}

TEST_F(SimHostTest, FirmwareAnswersFactsPagesAndUnknownFunctions)
{
    load(kFirmwareHost);
    HvkMgmtHandle h = open(0);
    {
        Mpt m;
        m.frame.assign(32, 0);
        m.frame[3] = MPI3_FUNCTION_IOC_FACTS;
        MPI3_IOC_FACTS_DATA facts{};
        AK8_MPI_REPLY_AREA reply{};
        m.add(AK8_BUF_TYPE_MPI_REPLY_OR_STATUS, &reply, sizeof reply);
        m.add(AK8_BUF_TYPE_DATA_IN, &facts, sizeof facts);
        ASSERT_EQ(m.send(h), 0);
        EXPECT_EQ(facts.IOCNumber, 4);
        EXPECT_EQ(facts.Flags, 2u);
        EXPECT_EQ(reply.status.IOCStatus, 0);
    }
    struct PageCase {
        U8 type, number, action;
        U16 iocStatus;
    } pages[] = {
        {0x02, 0, MPI3_CONFIG_ACTION_READ_CURRENT, 0},
        {0x02, 1, MPI3_CONFIG_ACTION_READ_CURRENT, MPI3_IOCSTATUS_CONFIG_INVALID_PAGE},
        {0x02, 0, 0x7E, MPI3_IOCSTATUS_CONFIG_INVALID_ACTION},
    };
    for (const PageCase& c : pages) {
        Mpt m;
        m.frame.assign(48, 0);
        auto* req = reinterpret_cast<MPI3_CONFIG_REQUEST*>(m.frame.data());
        req->header.Function = MPI3_FUNCTION_CONFIG;
        req->PageType = c.type;
        req->PageNumber = c.number;
        req->Action = c.action;
        U8 page[16] = {};
        AK8_MPI_REPLY_AREA reply{};
        m.add(AK8_BUF_TYPE_MPI_REPLY_OR_STATUS, &reply, sizeof reply);
        m.add(AK8_BUF_TYPE_DATA_IN, page, sizeof page);
        ASSERT_EQ(m.send(h), 0);
        EXPECT_EQ(reply.status.IOCStatus, c.iocStatus) << int(c.number) << " " << int(c.action);
        if (c.iocStatus == 0) {
            EXPECT_EQ(page[4], 4);  // length in words
            EXPECT_EQ(page[12] | page[13] << 8, 0x1000);
        }
    }
    {
        Mpt m;
        m.frame.assign(32, 0);
        m.frame[3] = 0x55;
        AK8_MPI_REPLY_AREA reply{};
        m.add(AK8_BUF_TYPE_MPI_REPLY_OR_STATUS, &reply, sizeof reply);
        ASSERT_EQ(m.send(h), 0);
        EXPECT_EQ(reply.status.IOCStatus, MPI3_IOCSTATUS_INVALID_FUNCTION);
    }
    {
        // A list that claims more entries than it holds is refused by the driver.
        Mpt m;
        m.frame.assign(32, 0);
        m.frame[3] = MPI3_FUNCTION_IOC_FACTS;
        m.list.assign(28, 0);
        m.list[0] = 200;
        m.block.mpi_msg_buf = reinterpret_cast<uintptr_t>(m.frame.data());
        m.block.requestLengthWords = 4;
        m.block.bufEntryList = reinterpret_cast<uintptr_t>(m.list.data());
        m.block.bufEntryListSize = 28;
        ASSERT_EQ(hvk_MgmtUserCallbackInvokeInt(h, 0, DIRIRE_MPT_COMMAND, 1, &m.block), 0);
        EXPECT_NE(m.block.ret_val, 0u);
    }
}

TEST_F(SimHostTest, ChangesSurviveTwoRunsThroughTheStateFile)
{
    std::string state = dir_ + "/host.state";
    auto readProperties = [&](HvkMgmtHandle h) {
        Dcmd d(0x01020100, 2);
        U8 props[12] = {};
        d.add(0, nullptr, 0);
        d.add(AK8_BUF_TYPE_DATA_IN, props, sizeof props);
        EXPECT_EQ(d.send(h), 0);
        U32 v;
        memcpy(&v, props + 8, 4);
        return v;
    };
    load(kFirmwareHost, state);
    {
        HvkMgmtHandle h = open(0);
        EXPECT_EQ(readProperties(h), 0x11111111u);
        Dcmd set(0x01020200, 2);
        U8 props[12] = {1, 0, 0, 0, 12, 0, 0, 0, 0x22, 0x22, 0x22, 0x22};
        set.add(0, nullptr, 0);
        set.add(AK8_BUF_TYPE_DATA_OUT, props, sizeof props);
        ASSERT_EQ(set.send(h), 0);
        EXPECT_EQ(set.transfer(1), 12u);
        EXPECT_EQ(readProperties(h), 0x22222222u);
    }
    EXPECT_TRUE(std::filesystem::exists(state));
    EXPECT_FALSE(std::filesystem::exists(state + ".tmp." + std::to_string(getpid())));
    // A second run (a new load of the same host) sees the change.
    SimHost::instance().reset();
    load(kFirmwareHost, state);
    EXPECT_EQ(readProperties(open(0)), 0x22222222u);
    // Without the state file the description's value comes back.
    SimHost::instance().reset();
    load(kFirmwareHost, "");
    EXPECT_EQ(readProperties(open(0)), 0x11111111u);
}

TEST_F(SimHostTest, CorruptStateFileIsReportedAndIgnored)
{
    std::string state = dir_ + "/host.state";
    const char* corrupt[] = {"garbage\n", "zylcli2-host-state 1\ndcmd 0 2 zz 0x01020100\n",
                             "zylcli2-host-state 1\nwhat 0\n", "zylcli2-host-state 1\ndcmd x\n"};
    for (const char* text : corrupt) {
        SimHost::instance().reset();
        std::ofstream(state) << text;
        testing::internal::CaptureStderr();
        load(kFirmwareHost, state);
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("is corrupt"), std::string::npos) << text;
        Dcmd d(0x01020100, 2);
        U8 props[12] = {};
        d.add(0, nullptr, 0);
        d.add(AK8_BUF_TYPE_DATA_IN, props, sizeof props);
        ASSERT_EQ(d.send(open(0)), 0);
        EXPECT_EQ(props[8], 0x11) << text;
    }
}

TEST_F(SimHostTest, EnvironmentNamesTheHostAndUnsetMeansTheDefault)
{
    unsetenv("ZYLCLI2_HOST");
    unsetenv("ZYLCLI2_STATE");
    SimHost::instance().ensureLoaded();
    {
        std::lock_guard<std::recursive_mutex> g(SimHost::instance().lock());
        ASSERT_NE(SimHost::instance().find(0), nullptr);
        ASSERT_NE(SimHost::instance().find(1), nullptr);
    }
    SimHost::instance().reset();
    std::string path = dir_ + "/one.host";
    std::ofstream(path) << "[instance 7]\n";
    setenv("ZYLCLI2_HOST", path.c_str(), 1);
    SimHost::instance().ensureLoaded();
    unsetenv("ZYLCLI2_HOST");
    std::lock_guard<std::recursive_mutex> g(SimHost::instance().lock());
    EXPECT_EQ(SimHost::instance().find(0), nullptr);
    EXPECT_NE(SimHost::instance().find(7), nullptr);
}

}  // namespace

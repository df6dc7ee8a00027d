#pragma once
// A clean simulated host per test, handles opened as the library opens them, and
// MPT commands and DCMDs built the way the library builds them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/HostJson.h"
#include "platform/HvkMgmt.h"
#include "platform/HvkRegistry.h"
#include "platform/sim/SimHost.h"
#include "wire/Ak8Types.h"
#include "wire/DriverBlocks.h"
#include "wire/MpiWire.h"

// A little-endian value at an offset of a reply.
template <typename T>
T get(const std::vector<U8>& b, size_t off)
{
    T v;
    memcpy(&v, b.data() + off, sizeof v);
    return v;
}

inline std::string slurp(const std::string& path)
{
    std::ifstream f(path);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// The callback table the library hands the controller driver.
inline std::vector<HvkMgmtCallbackInfo> driverRows(void (*user)())
{
    const U32 sizes[15] = {172, 260, 16, 32, 8, 8, 16, 8, 20, 8, 0, 20, 8, 24, 8};
    std::vector<HvkMgmtCallbackInfo> rows(15);
    for (U32 i = 0; i < 15; ++i) {
        rows[i] = {HVK_MGMT_CALLBACK_KERNEL, nullptr, 1, 1, {sizes[i], 0, 0, 0}, {2, 0, 0, 0}, 16 + i};
        if (16 + i == DIRIRE_EVENT_NOTIFY)
            rows[i] = {HVK_MGMT_CALLBACK_USER, user, 0, 0, {0, 0, 0, 0}, {2, 0, 0, 0}, 16 + i};
    }
    return rows;
}

class SimFixture : public ::testing::Test {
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
    // The model of controller 0 made from the body of a "controller" object, its history
    // from the beginning: what a test starts at its own time runs on from then.
    SimController controllerModel(const std::string& body)
    {
        load(simHostOf(0, "\"controller\": {" + body + "}"));
        std::lock_guard<std::recursive_mutex> g(SimHost::instance().lock());
        const SimInstance* inst = SimHost::instance().find(0);
        SimController c = inst ? inst->ctrl : SimController{};
        c.settledMs = 0;
        return c;
    }
    // Opens instance n as the library does.
    HvkMgmtHandle open(U32 n)
    {
        rows_ = driverRows(&SimFixture::userCallback);
        HvkMgmtSignature sig{};
        sig.version = 0xFB000000u | ((n & 0xFF) << 16);
        hvk_NameFormat(sig.name, "%s%d", "qtl_mpi3Ioctl", static_cast<int>(n));
        hvk_NameInitialize(sig.vendor, "Quantrel");
        sig.numCallbacks = 15;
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

// Sends one MPT command the way the library builds it.
struct Mpt {
    std::vector<U8> frame;
    std::vector<AK8_DRV_BUF_ENTRY> entries;
    AK8_DRV_MPT_COMMAND block{};
    std::vector<U8> list;
    U8 handle = 0;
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
        block.ctrlHandle = handle;
        block.mpi_msg_buf = reinterpret_cast<uintptr_t>(frame.data());
        block.requestLengthWords = static_cast<U16>((frame.size() - 16) / 4);
        block.bufEntryList = reinterpret_cast<uintptr_t>(list.data());
        block.bufEntryListSize = static_cast<U32>(list.size());
        block.ret_val = 0xFFFFFFFF;
        return hvk_MgmtUserCallbackInvokeInt(h, 0, DIRIRE_MPT_COMMAND, 1, &block);
    }
};

// A DCMD as the management passthrough carries it: request, response, reply, then
// one entry per request data buffer from 1 on (buffer 1 the empty write).
struct Dcmd : Mpt {
    AK8_RAID_MGMT_REQUEST req{};
    std::vector<U8> rsp;
    AK8_MPI_REPLY_AREA reply{};
    Dcmd(U32 opcode, U32 dataBuffers, U8 instance = 0)
    {
        handle = instance;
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
        add(0, nullptr, 0);
    }
    // Read buffers 2, 3, ... of these sizes.
    std::vector<std::vector<U8>> reads;
    void read(std::initializer_list<U32> sizes)
    {
        reads.reserve(sizes.size());
        for (U32 n : sizes)
            reads.emplace_back(n, 0);
        for (auto& b : reads)
            add(AK8_BUF_TYPE_DATA_IN, b.data(), static_cast<U32>(b.size()));
    }
    template <typename T>
    const T& as(size_t k) const  // request buffer k (2 = first read)
    {
        return *reinterpret_cast<const T*>(reads.at(k - 2).data());
    }
    const AK8_RAID_MGMT_RESPONSE* response() const
    {
        return reinterpret_cast<const AK8_RAID_MGMT_RESPONSE*>(rsp.data());
    }
    U32 transfer(U32 k) const  // transfer length of request buffer k + 1
    {
        U32 v;
        memcpy(&v, rsp.data() + 28 + 4 * k, 4);
        return v;
    }
    void mbox16(U32 k, U16 v) { memcpy(req.mbox + 2 * k, &v, 2); }
    void mbox32(U32 k, U32 v) { memcpy(req.mbox + 4 * k, &v, 4); }
};

#pragma once
// A programmable controller driver for library tests: it stands where the simulated
// host's driver instance would and hands every MPI request (callback 19) and every
// other callback to the test, so that firmware answers the simulated host never
// gives (malformed pages, lying counts, refused segments) can be played.
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

#include "arklib/Ak8TestSupport.h"
#include "platform/HvkRegistry.h"
#include "wire/Address.h"
#include "wire/DriverBlocks.h"
#include "wire/MpiWire.h"

namespace ak8test {

// One MPI request as the firmware sees it.
struct FakeMpi {
    std::vector<U8> frame;  // the request words sent
    std::vector<AK8_BUF_ENTRY> entries;
    U8 function() const { return frame.size() > 3 ? frame[3] : 0; }
    template <typename T>
    T field(size_t offset) const
    {
        T v{};
        if (offset + sizeof v <= frame.size())
            memcpy(&v, frame.data() + offset, sizeof v);
        return v;
    }
    const AK8_BUF_ENTRY* entry(U8 type) const
    {
        for (const AK8_BUF_ENTRY& e : entries)
            if (e.type == type && e.address)
                return &e;
        return nullptr;
    }
    // Data from the controller to the library: copies at most the entry's length.
    void dataIn(const void* bytes, size_t n) const
    {
        if (const AK8_BUF_ENTRY* e = entry(AK8_BUF_TYPE_DATA_IN))
            memcpy(at<U8>(e->address), bytes, n < e->length ? n : e->length);
    }
    U32 dataInLength() const
    {
        const AK8_BUF_ENTRY* e = entry(AK8_BUF_TYPE_DATA_IN);
        return e ? e->length : 0;
    }
    std::vector<U8> dataOut() const
    {
        const AK8_BUF_ENTRY* e = entry(AK8_BUF_TYPE_DATA_OUT);
        if (!e)
            return {};
        const U8* p = at<U8>(e->address);
        return std::vector<U8>(p, p + e->length);
    }
    // A full reply (type 2): the bytes after the reply area's 4-byte header.
    void fullReply(const void* bytes, size_t n) const
    {
        const AK8_BUF_ENTRY* e = entry(AK8_BUF_TYPE_MPI_REPLY_OR_STATUS);
        if (!e || e->length < 4)
            return;
        U8* area = at<U8>(e->address);
        area[0] = AK8_REPLY_TYPE_FULL_REPLY;
        memcpy(area + 4, bytes, n < e->length - 4 ? n : e->length - 4);
    }
    // A status descriptor reply (type 1).
    void statusReply(U16 iocStatus, U32 logInfo = 0) const
    {
        const AK8_BUF_ENTRY* e = entry(AK8_BUF_TYPE_MPI_REPLY_OR_STATUS);
        if (!e || e->length < 4)
            return;
        AK8_MPI_REPLY_AREA r{};
        r.replyType = AK8_REPLY_TYPE_STATUS_DESCRIPTOR;
        r.status.IOCStatus = iocStatus;
        r.status.IOCLogInfo = logInfo;
        memcpy(at<U8>(e->address), &r, e->length < sizeof r ? e->length : sizeof r);
    }
};

class FakeDriver {
 public:
    // MPI requests by function; an unset function answers IOC status 1.
    std::map<U8, std::function<void(FakeMpi&)>> mpi;
    // Configuration pages by (type, number, address); read actions return the bytes.
    std::map<std::tuple<U8, U8, U32>, std::vector<U8>> pages;
    std::map<std::tuple<U8, U8, U32>, U16> pageStatus;  // IOC status of one page's read
    MPI3_IOC_FACTS_DATA facts{};
    // Every other callback: fills its block and returns the invocation result.
    std::map<U32, std::function<int(void* block)>> callbacks;
    std::vector<FakeMpi> sent;  // every MPI request, in order
    std::recursive_mutex mutex;
    AK8_DRV_ADAPTER_INFO adapter{};

    FakeDriver()
    {
        facts.IOCRequestFrameSize = 32;
        facts.ReplyFrameSize = 32;
        adapter.adapterType = 1;
        adapter.adp_state = 1;
        strcpy(adapter.driverName, "zylmpi3");
        strcpy(adapter.driverVersion, "8.10.2.0.0.1");
        strcpy(adapter.driverReleaseDate, "2026-03-02");
        mpi[MPI3_FUNCTION_IOC_FACTS] = [this](FakeMpi& m) {
            m.dataIn(&facts, sizeof facts);
            m.statusReply(0);
        };
        mpi[MPI3_FUNCTION_CONFIG] = [this](FakeMpi& m) { configPage(m); };
    }

    void page(U8 type, U8 number, U32 address, std::vector<U8> bytes)
    {
        if (bytes.size() >= 8) {
            bytes[0] = 0;
            bytes[2] = number;
            U16 words = static_cast<U16>(bytes.size() / 4);
            memcpy(&bytes[4], &words, 2);
            bytes[6] = type;
        }
        pages[{type, number, address}] = std::move(bytes);
    }

    // Registers the fake as driver instance `number` (call after the simulated host
    // was emptied).
    void install(U32 number = 0)
    {
        HvkInterfaceDesc d;
        d.name = "qtl_mpi3Ioctl" + std::to_string(number);
        d.vendor = "Quantrel";
        d.version = 0xFB000000u | ((number & 0xFFu) << 16);
        d.numCallbacks = AK8_DRIVER_CALLBACK_COUNT;
        d.handler = [this](U32 id, U32 n, void** parms) { return invoke(id, n, parms); };
        hvkRegisterInterface(d);
    }

    std::vector<FakeMpi> sentOf(U8 function)
    {
        std::lock_guard<std::recursive_mutex> g(mutex);
        std::vector<FakeMpi> out;
        for (const FakeMpi& m : sent)
            if (m.function() == function)
                out.push_back(m);
        return out;
    }

 private:
    void configPage(FakeMpi& m)
    {
        U8 type = m.field<U8>(14), number = m.field<U8>(13), action = m.field<U8>(15);
        U32 address = m.field<U32>(16);
        auto key = std::make_tuple(type, number, address);
        auto st = pageStatus.find(key);
        if (st != pageStatus.end()) {
            m.statusReply(st->second);
            return;
        }
        auto it = pages.find(key);
        if (it == pages.end()) {
            m.statusReply(MPI3_IOCSTATUS_CONFIG_INVALID_PAGE);
            return;
        }
        size_t n = action == MPI3_CONFIG_ACTION_PAGE_HEADER ? 8 : it->second.size();
        m.dataIn(it->second.data(), n);
        m.statusReply(0);
    }

    int invoke(U32 id, U32, void** parms)
    {
        std::lock_guard<std::recursive_mutex> g(mutex);
        void* block = parms[0];
        if (id == DIRIRE_MPT_COMMAND) {
            auto* b = static_cast<AK8_DRV_MPT_COMMAND*>(block);
            FakeMpi m;
            const U8* frame = at<U8>(b->mpi_msg_buf);
            m.frame.assign(frame, frame + b->requestLengthWords * 4u);
            const U8* list = at<U8>(b->bufEntryList);
            for (U32 i = 0; i < list[0]; ++i) {
                AK8_BUF_ENTRY e;
                memcpy(&e, list + 8 + 20 * i, sizeof e);
                m.entries.push_back(e);
            }
            auto h = mpi.find(m.function());
            if (h != mpi.end() && h->second)
                h->second(m);
            else
                m.statusReply(MPI3_IOCSTATUS_INVALID_FUNCTION);
            sent.push_back(m);
            b->ret_val = 0;
            return 0;
        }
        auto c = callbacks.find(id);
        if (c != callbacks.end())
            return c->second(block);
        if (id == DIRIRE_IOCINFO) {
            memcpy(block, &adapter, sizeof adapter);
            return 0;
        }
        // Every other block ends in its ret_val word: 0, success.
        static const std::map<U32, U32> retOffset = {
            {DIRIRE_ENABLE_LOG_DATA, 4}, {DIRIRE_GET_LOG_DATA, 4}, {DIRIRE_ENABLE_PEL, 4}, {DIRIRE_QUERY_HDB, 16},
            {DIRIRE_REPOST_HDB, 4},      {DIRIRE_UPLOAD_HDB, 20},  {DIRIRE_REFRESH_HDB, 4}};
        auto r = retOffset.find(id);
        if (r != retOffset.end())
            memset(static_cast<U8*>(block) + r->second, 0, 4);
        return 0;
    }
};

// A library test on fake drivers: the simulated host is emptied first.
class FakeDriverTest : public LibraryTest {
 protected:
    FakeDriver drv;
    void SetUp() override
    {
        LibraryTest::SetUp();
        loadHost(R"({"format": "zylcli2-host", "version": 1, "instances": []})");
        drv.install(0);
    }
    void up() { bringUp({0}); }
};

}  // namespace ak8test

#pragma once
// Shared fixture pieces of the library tests: a clean library and simulated host per
// test, request blocks with buffers, and controllers opened on the simulated host.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "arklib/Ak8Debug.h"
#include "arklib/Ak8Driver.h"
#include "arklib/Ak8Library.h"
#include "arklib/Ak8Status.h"
#include "arklib/Ak8System.h"
#include "platform/HostJson.h"
#include "platform/sim/SimHost.h"

namespace ak8test {

// A request block with room for n buffers.
struct Request {
    std::vector<U8> bytes;
    explicit Request(U8 type, U16 cmd, U32 n = 0, U32 ctrlId = 0) : bytes(ak8LibCmdSize(n ? n : 1), 0)
    {
        r()->cmdType = type;
        r()->cmd = cmd;
        r()->numDataBufElements = n;
        r()->ctrlId = ctrlId;
    }
    _AK8_LIB_CMD_PARAM_T* r() { return reinterpret_cast<_AK8_LIB_CMD_PARAM_T*>(bytes.data()); }
    _AK8_LIB_CMD_PARAM_T* operator->() { return r(); }
    void buf(U32 i, void* address, U32 length, U32 flags)
    {
        r()->databuf[i].address = reinterpret_cast<uintptr_t>(address);
        r()->databuf[i].length = length;
        r()->databuf[i].flags = flags;
    }
    U32 run() { return ProcessLibCommand8(r()); }
};

// One buffer of a request as a table of cases gives it.
struct BufSpec {
    void* address;
    U32 length;
    U32 flags;
};

// A request with the given buffers in their order.
inline Request requestOf(U8 type, U16 cmd, const std::vector<BufSpec>& bufs, U32 ctrlId = 0)
{
    Request req(type, cmd, static_cast<U32>(bufs.size()), ctrlId);
    for (size_t i = 0; i < bufs.size(); ++i)
        req.buf(static_cast<U32>(i), bufs[i].address, bufs[i].length, bufs[i].flags);
    return req;
}

inline std::vector<unsigned> gSleeps;
inline void recordSleep(U32 ms)
{
    gSleeps.push_back(ms);
}

// A scratch working directory per test, left again at the end.
class ScratchDir {
 public:
    ScratchDir()
    {
        char tmpl[] = "/tmp/ak8test.XXXXXX";
        path_ = mkdtemp(tmpl);
        old_ = std::filesystem::current_path();
        std::filesystem::current_path(path_);
    }
    ~ScratchDir()
    {
        std::filesystem::current_path(old_);
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }

 private:
    std::string path_;
    std::filesystem::path old_;
};

inline void writeFile(const std::string& path, const std::string& text, int mode = 0600)
{
    FILE* f = fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    fputs(text.c_str(), f);
    fclose(f);
    chmod(path.c_str(), static_cast<mode_t>(mode));
}

inline std::string readFile(const std::string& path)
{
    FILE* f = fopen(path.c_str(), "r");
    if (!f)
        return "";
    std::string s;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0)
        s.append(buf, n);
    fclose(f);
    return s;
}

// The library's debug log at level 2, written in a scratch folder and read as it
// grows. Started once the library is up; as a fixture member it outlives the reset
// after the test.
class DebugLogCapture {
 public:
    void start()
    {
        writeFile("arklib8conf.ini", "DEBUGLEVEL=2\n");
        initializeDebug();
        readIniFile();
        if (!gAK8Debug.mutexCreated) {
            initMutex(&gAK8Debug.m_mutex);
            gAK8Debug.mutexCreated = 1;
        }
        fresh();
    }
    // What was written since the last call.
    std::string fresh()
    {
        std::string all = readFile(gAK8Debug.debugFileName);
        std::string text = all.substr(seen_ < all.size() ? seen_ : all.size());
        seen_ = all.size();
        return text;
    }
    static std::string hex(U32 value)
    {
        char text[16];
        snprintf(text, sizeof text, "0x%x", value);
        return text;
    }
    // Whether `text` holds `lines` in their order.
    static bool holdsInOrder(const std::string& text, const std::vector<std::string>& lines)
    {
        size_t at = 0;
        for (const std::string& line : lines) {
            at = text.find(line, at);
            if (at == std::string::npos)
                return false;
            at += line.size();
        }
        return true;
    }

 private:
    ScratchDir dir_;
    size_t seen_ = 0;
};

// Resets the library and the simulated host before and after each test.
class LibraryTest : public ::testing::Test {
 protected:
    void SetUp() override
    {
        ak8ResetForTest();
        SimHost::instance().reset();
        gSleeps.clear();
        setSleepHookForTest(recordSleep);
    }
    void TearDown() override
    {
        ak8ResetForTest();
        SimHost::instance().reset();
    }

    void loadHost(const std::string& text)
    {
        std::string error;
        ASSERT_TRUE(SimHost::instance().loadText(text, "", &error)) << error;
    }

    // Brings the library up as initialisation would, without discovery, and adds
    // one controller per listed driver instance (controller id = position).
    void bringUp(const std::vector<U32>& instances)
    {
        initializeSystem();
        ASSERT_EQ(initializeMutexes(), 0u);
        for (U32 inst : instances) {
            HvkMgmtSignature sig{};
            sig.version = 0xFB000000u | ((inst & 0xFF) << 16);
            hvk_NameFormat(sig.name, "%s%d", "qtl_mpi3Ioctl", static_cast<int>(inst));
            hvk_NameInitialize(sig.vendor, "Quantrel");
            sig.numCallbacks = AK8_DRIVER_CALLBACK_COUNT;
            sig.callbacks = hvkMgmtCallBackInfo;
            HvkMgmtHandle h = 0;
            ASSERT_EQ(hvk_MgmtUserInit(&sig, 0, &h), 0) << "instance " << inst;
            ASSERT_EQ(hvk_MgmtUserBegin(h), 0);
            AK8_CONTROLLER_T rec{};
            initializeCtrl(&rec);
            rec.ctrlHandle = inst;
            rec.m_id = gAK8System.m_ctrlCount;
            rec.adapterStat.state = AK8_ADAPTER_STATE_READY;
            rec.adapterStat.condition = AK8_ADAPTER_CONDITION_GOOD;
            hvkMgmtUserHandle[rec.m_id] = h;
            ASSERT_EQ(addSystemCtrl(&rec), 0u);
            ctrlCleanUp(&rec);
        }
        // Initialisation ends with the header-exception tree; without it every DCMD
        // buffer would be taken to start with an API header.
        gAK8System.exceptionListTree = buildExceptionListTree();
        gAK8System.initDone = 1;
    }

    AK8_CONTROLLER_T* ctrl(U32 id)
    {
        AK8_CONTROLLER_T* c = nullptr;
        getSystemCtrl(id, &c);
        return c;
    }

    unsigned calls(U32 inst, U32 callbackId)
    {
        std::lock_guard<std::recursive_mutex> g(SimHost::instance().lock());
        SimInstance* i = SimHost::instance().find(inst);
        return i ? i->calls[callbackId] : 0;
    }
};

}  // namespace ak8test

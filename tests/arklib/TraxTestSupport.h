#pragma once
// Fixture of the PCIe analyzer tests: the default host with its RAID controller
// (id 0, with an analyzer) and HBA (id 1), the analyzer family initialised, and one
// analyzer command at a time sent through the family's dispatcher.
#include <cstring>
#include <vector>

#include "arklib/Ak8TestSupport.h"
#include "arklib/Ak8Trax.h"
#include "platform/sim/pdi/PdiResponder.h"
#include "wire/Address.h"
#include "wire/Ak8Requests.h"
#include "wire/TraxRecords.h"

namespace ak8test {

constexpr U32 kEven = 0x2904000;  // PTrace bases by PID parity
constexpr U32 kOdd = 0x2905000;

inline U32 rd32(const std::vector<U8>& b, size_t off)
{
    U32 v = 0;
    memcpy(&v, b.data() + off, 4);
    return v;
}
inline U16 rd16(const std::vector<U8>& b, size_t off)
{
    U16 v = 0;
    memcpy(&v, b.data() + off, 2);
    return v;
}
inline U64 rd64(const std::vector<U8>& b, size_t off)
{
    U64 v = 0;
    memcpy(&v, b.data() + off, 8);
    return v;
}
inline void wr32(std::vector<U8>& b, size_t off, U32 v)
{
    memcpy(b.data() + off, &v, 4);
}
inline void wr16(std::vector<U8>& b, size_t off, U16 v)
{
    memcpy(b.data() + off, &v, 2);
}
inline void wr64(std::vector<U8>& b, size_t off, U64 v)
{
    memcpy(b.data() + off, &v, 8);
}

// One analyzer command: buffer 0 (8-byte header and the command), an optional
// receive area and send record, further buffers as a test adds them.
class Trax {
 public:
    explicit Trax(U32 opcode, U32 did = 0, U32 pid = 0, U32 buffers = 1)
        : buf0_(TRAX_REQUEST_MIN_BYTES, 0), req_(AK8_PASSTHRU_CMD_TYPE, AK8_TRAX_PASSTHRU, buffers, did)
    {
        cmd.Opcode = opcode;
        cmd.DID = did;
        cmd.PID = pid;
    }
    Trax(const Trax&) = delete;
    Trax& operator=(const Trax&) = delete;

    Trax& receive(U32 room)
    {
        out.assign(room, 0xEE);
        cmd.ReceiveBuffAddr = room ? addr(out.data()) : 0;
        cmd.ReceiveBuffLen = room;
        return *this;
    }
    Trax& sending(const std::vector<U8>& record)
    {
        send = record;
        cmd.SendBuffAddr = addr(send.data());
        cmd.SendBuffLen = static_cast<U32>(send.size());
        return *this;
    }
    Trax& as(U32 high, U32 low)
    {
        cmd.ApplicationId[0] = high;
        cmd.ApplicationId[1] = low;
        return *this;
    }
    Trax& params(U32 p0, U32 p1)
    {
        cmd.Parameter[0] = p0;
        cmd.Parameter[1] = p1;
        return *this;
    }
    Request& request() { return req_; }
    std::vector<U8>& buffer0() { return buf0_; }

    U32 run()
    {
        memcpy(buf0_.data() + TRAX_COMMAND_OFFSET, &cmd, sizeof cmd);
        if (!bufferZeroSet_)
            req_.buf(0, buf0_.data(), static_cast<U32>(buf0_.size()), AK8_DIR_WRITE);
        result = sendTRAXPassthru(req_.r());
        memcpy(&cmd, buf0_.data() + TRAX_COMMAND_OFFSET, sizeof cmd);
        return result;
    }
    // Buffer 0 as the test sets it (run() leaves it alone).
    void setBufferZero(void* address, U32 length, U32 flags = AK8_DIR_WRITE)
    {
        bufferZeroSet_ = true;
        req_.buf(0, address, length, flags);
    }
    U32 status() { return req_->cmdRsp.status.fwStatus.extStatus.traxStat.traxStatus; }
    U32 akStatus() { return req_->cmdRsp.AKStatus; }
    // The bytes the handler wrote to the receive area.
    std::vector<U8> record() const { return std::vector<U8>(out.begin(), out.begin() + cmd.ReceiveBuffLen); }

    TRAX_COMMAND cmd{};
    std::vector<U8> out, send;
    U32 result = 0;

 private:
    std::vector<U8> buf0_;
    Request req_;
    bool bufferZeroSet_ = false;
};

class TraxTest : public LibraryTest {
 protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        loadHost(simDefaultHostText());
        bringUp({0, 1});
        initFamily();
    }
    void initFamily()
    {
        Trax init(TRAX_LIBRARY_INIT);
        ASSERT_EQ(init.run(), 0u);
    }

    // The simulated analyzer of driver instance `inst` (controller id = instance):
    // its state in the controller model, and the faults and requests tests see.
    SimAnalyzer& analyzer(U32 inst = 0) { return SimHost::instance().find(inst)->ctrl.analyzer; }
    SimPdiProbe& probe(U32 inst = 0) { return SimHost::instance().find(inst)->pdi; }
    U32 reg(U32 address, U32 inst = 0) { return simPdiRegister(analyzer(inst), address); }
    void setReg(U32 address, U32 value, U32 inst = 0) { analyzer(inst).registers[address] = value; }
    unsigned pdiRequests(U8 opcode, U32 inst = 0) { return probe(inst).requests[opcode]; }

    // A settings record of `size` bytes as a caller sends it.
    static std::vector<U8> settings(U32 type, U32 size, U32 did = 0, U32 pid = 0)
    {
        std::vector<U8> r(size, 0);
        wr32(r, 0, type);
        wr32(r, 4, size);
        wr32(r, 8, did);
        wr32(r, 12, pid);
        return r;
    }
    // Runs a set command with `record`; the sleeps it caused are counted.
    U32 set(U32 opcode, const std::vector<U8>& record, U32 pid = 0, U32 cid = 0)
    {
        Trax t(opcode, 0, pid);
        t.cmd.CID = cid;
        t.sending(record);
        U32 r = t.run();
        lastStatus_ = t.status();
        return r;
    }
    // Runs a get command and returns its record (empty when it failed).
    std::vector<U8> get(U32 opcode, U32 pid = 0, U32 cid = 0, U32 room = 256)
    {
        Trax t(opcode, 0, pid);
        t.cmd.CID = cid;
        t.receive(room);
        U32 r = t.run();
        lastStatus_ = t.status();
        lastResult_ = r;
        return r ? std::vector<U8>{} : t.record();
    }
    U32 lastStatus_ = 0;
    U32 lastResult_ = 0;
};

}  // namespace ak8test

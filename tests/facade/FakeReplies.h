#pragma once
// Replies the fake library gives to DCMD requests, by opcode: array headers that
// announce so many elements, the controller reference of the refresh, and failures.
#include <functional>
#include <map>

#include "facade/FakeLibrary.h"
#include "wire/Ak8Requests.h"
#include "wire/Qk8Opcodes.h"
#include "wire/qk8/Controller.h"

namespace facadetest {

constexpr U32 kFreshRef = 0x00070000;
constexpr U32 kFailStatus = 0x10000005;

inline void putArray(void* at, U16 available, U16 placed, U16 elementSize)
{
    QK8_ARRAY_HEADER h{};
    h.info = ak8HeaderInfo(AK8_API_HEADER_TYPE_ARRAY, AK8_API_BUFFER_STATUS_SUCCESS);
    h.availableNumberOfElements = available;
    h.numberOfArrayElements = placed;
    h.sizeOfEachElementInBytes = elementSize;
    memcpy(at, &h, sizeof h);
}

inline U32 opcodeOf(_AK8_LIB_CMD_PARAM_T* b)
{
    _AK8_DCMD_PASSTHRU_T f;
    memcpy(&f, bufferOf(b, 0), sizeof f);
    return f.opCode;
}

// Answers by opcode; `pass` counts the sends of that opcode (0 first). The refresh of
// the controller reference answers kFreshRef unless `refFails`. Every buffer counts
// as filled.
struct Replies {
    std::map<U32, std::function<void(_AK8_LIB_CMD_PARAM_T*, int pass)>> byOpcode;
    std::map<U32, int> passes;
    bool refFails = false;
    std::map<U32, int> failOnPass;  // opcode -> the pass that fails (library status)

    void install()
    {
        gAnswer = [this](_AK8_LIB_CMD_PARAM_T* b, size_t) {
            markAllFilled(b);
            U32 op = opcodeOf(b);
            int pass = passes[op]++;
            if (op == QK8_DCMD_CTRL_INFO_GET && (refFails || !byOpcode.count(op))) {
                if (refFails)
                    b->cmdRsp.AKStatus = kFailStatus;
                else
                    bufferOf<QK8_CTRL_STATIC_INFO>(b, 2)->ref.ref = kFreshRef;
                return;
            }
            auto f = failOnPass.find(op);
            if (f != failOnPass.end() && f->second == pass) {
                b->cmdRsp.AKStatus = kFailStatus;
                return;
            }
            auto it = byOpcode.find(op);
            if (it != byOpcode.end())
                it->second(b, pass);
        };
    }
};

// The sends of one opcode, in order.
inline std::vector<const Sent*> sendsOf(U32 opcode)
{
    std::vector<const Sent*> out;
    for (const Sent& s : gSent)
        if (s.cmd == AK8_DCMD_PASSTHRU && s.frame().opCode == opcode)
            out.push_back(&s);
    return out;
}

inline std::vector<U32> lengthsOf(const Sent& s)
{
    std::vector<U32> out;
    for (size_t i = 2; i < s.buffers.size(); ++i)
        out.push_back(s.buffers[i].desc.length);
    return out;
}

}  // namespace facadetest

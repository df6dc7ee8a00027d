#pragma once
// A stand-in for the library entry: records every block the facade sends (its
// header and a copy of each buffer as it was at send time) and answers through a
// per-test function, so that the frame's rules can be checked one send at a time.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "facade/ArkLIBFacade.h"
#include "facade/FacadeSend.h"
#include "facade/response/ResponseHandler.h"
#include "output/CLIHelper.h"

namespace facadetest {

struct SentBuffer {
    _AK8_DATA_BUF_T desc;
    std::vector<U8> bytes;  // contents when sent (empty for an empty buffer)
};

struct Sent {
    U32 ctrlId, numDataBufElements;
    U8 cmdType;
    U16 cmd;
    CMD_PARAM_0 param;
    std::vector<SentBuffer> buffers;
    _AK8_DCMD_PASSTHRU_T frame() const
    {
        _AK8_DCMD_PASSTHRU_T f{};
        if (!buffers.empty() && buffers[0].bytes.size() >= sizeof f)
            memcpy(&f, buffers[0].bytes.data(), sizeof f);
        return f;
    }
};

inline std::vector<Sent> gSent;
inline std::vector<U32> gSleeps;
// Answers the n-th send (0-based); the block's response status starts zeroed.
inline std::function<void(_AK8_LIB_CMD_PARAM_T*, size_t)> gAnswer;

template <typename T = U8>
T* bufferOf(_AK8_LIB_CMD_PARAM_T* b, U32 i)
{
    return reinterpret_cast<T*>(static_cast<uintptr_t>(b->databuf[i].address));
}

// Marks buffer i as filled by the firmware.
inline void markFilled(_AK8_LIB_CMD_PARAM_T* b, U32 i)
{
    b->cmdRsp.dataBufStatus.dataBufStat.numberOfElements = b->numDataBufElements;
    b->cmdRsp.dataBufStatus.dataBufStat.dataBuffer[i].info = AK8_API_BUFFER_STATUS_SUCCESS;
    b->cmdRsp.dataBufStatus.dataBufStat.dataBuffer[i].bufferLength = b->databuf[i].length;
}
inline void markAllFilled(_AK8_LIB_CMD_PARAM_T* b)
{
    for (U32 i = 0; i < b->numDataBufElements; ++i)
        markFilled(b, i);
}

inline U32 fakeLibrary(_AK8_LIB_CMD_PARAM_T* b)
{
    Sent s{b->ctrlId, b->numDataBufElements, b->cmdType, b->cmd, b->cmdParam0, {}};
    for (U32 i = 0; i < b->numDataBufElements; ++i) {
        SentBuffer sb{b->databuf[i], {}};
        if (b->databuf[i].address && b->databuf[i].length) {
            const U8* p = bufferOf(b, i);
            sb.bytes.assign(p, p + b->databuf[i].length);
        }
        s.buffers.push_back(sb);
    }
    gSent.push_back(s);
    if (gAnswer)
        gAnswer(b, gSent.size() - 1);
    return b->cmdRsp.AKStatus;
}

inline void recordSleep(U32 s)
{
    gSleeps.push_back(s);
}

class FacadeTest : public ::testing::Test {
 protected:
    void SetUp() override
    {
        gSent.clear();
        gSleeps.clear();
        gAnswer = nullptr;
        CLIHelper::resetStatus = 0;
        ResponseHandler::resetForTest();
        setFacadeLibCommand(fakeLibrary);
        setFacadeSleepForTest(recordSleep);
    }
    void TearDown() override
    {
        setFacadeLibCommand(nullptr);
        setFacadeSleepForTest(nullptr);
        gAnswer = nullptr;
        CLIHelper::resetStatus = 0;
        ResponseHandler::resetForTest();
    }
    ArkLIBFacade* f() { return ArkLIBFacade::getInstance(); }
};

// A DCMD reply with firmware status and extended status.
inline void dcmdStatus(_AK8_LIB_CMD_PARAM_T* b, U16 fwStatus, U16 ext)
{
    b->cmdRsp.AKExtStat = AK8_STAT_EXT_DCMD;
    b->cmdRsp.status.fwStatus.extStatus.dcmdStat.fwStatus = fwStatus;
    b->cmdRsp.status.fwStatus.extStatus.dcmdStat.fwExtStatus[0] = ext;
}

}  // namespace facadetest

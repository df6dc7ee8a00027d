#pragma once
// A request block as the library leaves it, and a clean response record per test.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "facade/response/ResponseHandler.h"
#include "facade/response/StatusParsers.h"
#include "output/messages/Resource.h"
#include "output/rows/ResponseDataSource.h"
#include "wire/Ak8Requests.h"
#include "wire/Ak8Types.h"

class StatusRequest {
 public:
    explicit StatusRequest(U32 buffers = 1) : mem_(ak8LibCmdSize(buffers < 1 ? 1 : buffers), 0)
    {
        block()->numDataBufElements = buffers;
    }

    _AK8_LIB_CMD_PARAM_T* block() { return reinterpret_cast<_AK8_LIB_CMD_PARAM_T*>(mem_.data()); }
    _AK8_RSP_STATUS_T& rsp() { return block()->cmdRsp; }
    _AK8_FW_STATUS& fw() { return rsp().status.fwStatus; }
    _AK8_DCMD_STAT& dcmd() { return fw().extStatus.dcmdStat; }

    // A DCMD answer: firmware status and the 8 bytes of extended status.
    StatusRequest& dcmdAnswer(U16 fwStatus, const std::vector<U8>& ext = {})
    {
        block()->cmd = AK8_DCMD_PASSTHRU;
        block()->cmdType = AK8_PASSTHRU_CMD_TYPE;
        rsp().AKExtStat = AK8_STAT_EXT_DCMD;
        dcmd().fwStatus = fwStatus;
        U8 bytes[8] = {};
        for (std::size_t i = 0; i < ext.size() && i < 8; ++i) {
            bytes[i] = ext[i];
        }
        std::memcpy(dcmd().fwExtStatus, bytes, 8);
        return *this;
    }

    // Data buffer i points at `data`.
    void attach(U32 i, void* data, U32 length, U32 flags)
    {
        block()->databuf[i].address = reinterpret_cast<std::uintptr_t>(data);
        block()->databuf[i].length = length;
        block()->databuf[i].flags = flags;
    }

 private:
    std::vector<unsigned char> mem_;
};

// Little-endian bytes of a 16-bit value.
inline std::vector<U8> le16(U16 v)
{
    return {static_cast<U8>(v & 0xFF), static_cast<U8>(v >> 8)};
}

inline std::vector<U8> concat(std::initializer_list<std::vector<U8>> parts)
{
    std::vector<U8> out;
    for (const auto& p : parts) {
        out.insert(out.end(), p.begin(), p.end());
    }
    return out;
}

class StatusTest : public ::testing::Test {
 protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }

    static void reset()
    {
        ResponseHandler::resetForTest();
        ResponseDataSource::resetForTest();
        Resource::resetForTest();
        gResStr = nullptr;
    }

    // The message as a reader gets it (placeholders filled once the resource exists).
    static std::string readBack()
    {
        __RESP_PARAMS out;
        ResponseHandler::getAk8ResponseData(&out);
        return out.messageToReturn;
    }

    static const ResponseRecord& record() { return *ResponseHandler::PtrRespData; }
};

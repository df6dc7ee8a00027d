#pragma once
// A controller firmware behind a stand-in library for the controller data manager's
// tests: the controller information and the properties as raw records that a test
// fills at byte offsets, the requests counted by opcode, failures injected per
// opcode, and the property records that sets sent.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "data/config/ConfigDataManager.h"
#include "data/controller/CtrlDataManager.h"
#include "facade/FakeLibrary.h"
#include "model/Controller.h"
#include "wire/Ak8Requests.h"
#include "wire/Qk8Opcodes.h"

namespace ctrltest {

using namespace facadetest;

constexpr U32 kFail = 0x10000001;

// A place in a record: byte offset, first bit, width in bits (little-endian).
struct Place {
    U32 offset;
    U8 bit;
    U8 width;
};
constexpr Place flagAt(U32 offset, U8 bit)
{
    return {offset, bit, 1};
}
constexpr Place bytesAt(U32 offset, U32 bytes)
{
    return {offset, 0, static_cast<U8>(8 * bytes)};
}

template <size_t N>
void put(std::array<U8, N>& record, Place p, U64 value)
{
    for (U32 i = 0; i < p.width; ++i) {
        U32 bit = p.bit + i;
        U8& byte = record.at(p.offset + bit / 8);
        U8 mask = static_cast<U8>(1u << (bit % 8));
        byte = static_cast<U8>(((value >> i) & 1) ? byte | mask : byte & ~mask);
    }
}

template <size_t N>
U64 get(const std::array<U8, N>& record, Place p)
{
    U64 v = 0;
    for (U32 i = 0; i < p.width; ++i) {
        U32 bit = p.bit + i;
        v |= static_cast<U64>((record.at(p.offset + bit / 8) >> (bit % 8)) & 1) << i;
    }
    return v;
}

inline U64 allOnes(Place p)
{
    return p.width >= 64 ? ~0ull : (1ull << p.width) - 1;
}

using StaticRecord = std::array<U8, 336>;
using DynamicRecord = std::array<U8, 216>;
using PropertyRecord = std::array<U8, 152>;

struct FakeFirmware {
    StaticRecord staticInfo{}, populatedStatic{};
    DynamicRecord dynamicInfo{}, populatedDynamic{};
    PropertyRecord values{}, populated{}, modifiable{}, defaults{};
    U16 receptacles = 0;               // connectors reported
    std::map<U32, unsigned> requests;  // by opcode (the IO unit control as its MPI function)
    std::map<U32, unsigned> failures;  // the next requests of an opcode that fail
    std::vector<PropertyRecord> sets;  // property records sent
    std::vector<std::array<U8, 64>> clockRequests;
    U64 clock = 0;
    // Answers a request before the records above (key: the DCMD opcode, or the
    // library command); true when it answered.
    std::function<bool(_AK8_LIB_CMD_PARAM_T*, U32 key)> custom;
    U16 iocExceptions = 0;                  // of the IOC facts data
    std::array<U8, 32> energyPackStatus{};  // the energy-pack status record
};

inline FakeFirmware* gFirmware = nullptr;

inline void answerDcmd(FakeFirmware& fw, _AK8_LIB_CMD_PARAM_T* b, U32 opcode)
{
    auto copy = [&](U32 buffer, const void* record, size_t size) {
        if (b->numDataBufElements > buffer && b->databuf[buffer].address)
            memcpy(bufferOf(b, buffer), record, std::min<size_t>(size, b->databuf[buffer].length));
    };
    switch (opcode) {
    case QK8_DCMD_CTRL_INFO_GET: {
        copy(2, fw.staticInfo.data(), fw.staticInfo.size());
        copy(3, fw.dynamicInfo.data(), fw.dynamicInfo.size());
        if (b->numDataBufElements > 4 && b->databuf[4].address) {
            // An honest counted array of 24-byte connectors.
            std::vector<U8> array(8 + 24u * fw.receptacles, 0);
            QK8_ARRAY_HEADER h{};
            h.info = ak8HeaderInfo(AK8_API_HEADER_TYPE_ARRAY, AK8_API_BUFFER_STATUS_SUCCESS);
            h.availableNumberOfElements = fw.receptacles;
            h.sizeOfEachElementInBytes = 24;
            U32 room = b->databuf[4].length;
            h.numberOfArrayElements = static_cast<U16>(std::min<U32>(fw.receptacles, (room - 8) / 24));
            memcpy(array.data(), &h, sizeof h);
            for (U16 i = 0; i < fw.receptacles; ++i)
                array[8 + 24u * i] = static_cast<U8>(i);
            copy(4, array.data(), std::min<size_t>(array.size(), 8 + 24u * h.numberOfArrayElements));
        }
        copy(6, fw.populatedStatic.data(), fw.populatedStatic.size());
        copy(7, fw.populatedDynamic.data(), fw.populatedDynamic.size());
        break;
    }
    case QK8_DCMD_CTRL_PROPERTIES_GET:
        copy(2, fw.values.data(), fw.values.size());
        copy(3, fw.populated.data(), fw.populated.size());
        copy(4, fw.modifiable.data(), fw.modifiable.size());
        copy(5, fw.defaults.data(), fw.defaults.size());
        break;
    case QK8_DCMD_EPACK_STATUS_GET:
        copy(2, fw.energyPackStatus.data(), fw.energyPackStatus.size());
        break;
    case QK8_DCMD_CTRL_PROPERTIES_SET: {
        PropertyRecord sent{};
        memcpy(sent.data(), bufferOf(b, 2), sent.size());
        fw.sets.push_back(sent);
        break;
    }
    default:
        break;
    }
}

inline void answer(_AK8_LIB_CMD_PARAM_T* b, size_t)
{
    FakeFirmware& fw = *gFirmware;
    U32 key;
    if (b->cmd == AK8_DCMD_PASSTHRU) {
        _AK8_DCMD_PASSTHRU_T frame;
        memcpy(&frame, bufferOf(b, 0), sizeof frame);
        key = frame.opCode;
    } else if (b->cmd == AK8_MPI_MSG_PASSTHRU) {
        key = bufferOf(b, 0)[3];
    } else {
        key = 0xFFFFFFFF;
    }
    fw.requests[key]++;
    auto failing = fw.failures.find(key);
    if (failing != fw.failures.end() && failing->second > 0) {
        failing->second--;
        b->cmdRsp.AKStatus = kFail;
        return;
    }
    if (fw.custom && fw.custom(b, b->cmd == AK8_DCMD_PASSTHRU ? key : static_cast<U32>(b->cmd))) {
        markAllFilled(b);
        return;
    }
    if (b->cmd == AK8_DCMD_PASSTHRU) {
        answerDcmd(fw, b, key);
    } else if (b->cmd == AK8_MPI_MSG_PASSTHRU) {
        std::array<U8, 64> request{};
        memcpy(request.data(), bufferOf(b, 0), std::min<size_t>(64, b->databuf[0].length));
        fw.clockRequests.push_back(request);
        if (request[3] == MPI3_FUNCTION_IOC_FACTS && b->numDataBufElements > 2 && b->databuf[2].length >= 26)
            memcpy(bufferOf(b, 2) + 24, &fw.iocExceptions, 2);
        else if (request[11] == MPI3_CTRL_OP_GET_TIMESTAMP)
            memcpy(bufferOf(b, 1) + 16, &fw.clock, 8);
    }
    markAllFilled(b);
}

// A discovered controller with the given library id (and personality: 2 RAID).
struct TestController {
    std::unique_ptr<TriModeCtrlId> id;
    std::unique_ptr<TriModeController> controller;
    explicit TestController(U32 libraryId = 0, U8 mode = 0)
        : id(new TriModeCtrlId(libraryId, 0, 0, 0, mode, 1, 0, "SN", 0, 0, 0, static_cast<U8>(libraryId), 0, "")),
          controller(new TriModeController(id.get()))
    {
    }
    Controller* get() { return controller.get(); }
};

// A manager over the fake firmware; every record reported and modifiable unless a
// test says otherwise.
class CtrlTest : public FacadeTest {
 protected:
    void SetUp() override
    {
        FacadeTest::SetUp();
        CtrlDataManager::resetForTest();
        ConfigDataManager::resetForTest();
        gFirmware = &fw;
        gAnswer = answer;
        fw.populatedStatic.fill(0xFF);
        fw.populatedDynamic.fill(0xFF);
        fw.populated.fill(0xFF);
        fw.modifiable.fill(0xFF);
    }
    void TearDown() override
    {
        CtrlDataManager::resetForTest();
        ConfigDataManager::resetForTest();
        gFirmware = nullptr;
        FacadeTest::TearDown();
    }
    CtrlDataManager* manager() { return CtrlDataManager::getInstance(ctrl.get()); }
    unsigned infoRequests() { return fw.requests[QK8_DCMD_CTRL_INFO_GET]; }
    unsigned propertyRequests() { return fw.requests[QK8_DCMD_CTRL_PROPERTIES_GET]; }
    unsigned propertySets() { return fw.requests[QK8_DCMD_CTRL_PROPERTIES_SET]; }

    FakeFirmware fw;
    TestController ctrl;
};

}  // namespace ctrltest

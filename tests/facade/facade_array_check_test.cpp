// Every array reply reaches its caller only when it holds what its header says it
// placed: firmware that claims more elements than it holds, or more than its buffer
// holds, is refused with "Invalid data buffer elements" and the caller gets nothing.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "facade/ArkLIBFacadeConfig.h"
#include "facade/ArkLIBFacadeCtrl.h"
#include "facade/ArkLIBFacadeDiag.h"
#include "facade/ArkLIBFacadeForeign.h"
#include "facade/ArkLIBFacadeFunction.h"
#include "facade/ArkLIBFacadeSchedule.h"
#include "facade/ArkLIBFacadeSecurity.h"
#include "facade/ArkLIBFacadeSnapdump.h"
#include "facade/FakeReplies.h"
#include "wire/Ak8Requests.h"

using namespace facadetest;

namespace {

enum class Request {
    ForeignScan,
    SnapdumpList,
    DiagBufferQuery,
    AdapterDiag,
    BootDevices,
    Personalities,
    FunctionProfiles,
    OceDrives,
    DriveKeyDrives,
    Configuration,
    LdConfiguration,
    OneLd
};

struct Header {
    U16 available, placed, stride;
};

struct LyingCase {
    const char* name;
    Request request;
    U32 index;     // the array's buffer in the block
    U32 headerAt;  // where its header stands in the record
    Header first;
    std::optional<Header> second;
    U32 secondLength;   // of the array's buffer, when there is a second pass
    bool kept = false;  // the array is the caller's whatever the outcome
};

void PrintTo(const LyingCase& c, std::ostream* os)
{
    *os << c.name;
}

bool isRefresh(_AK8_LIB_CMD_PARAM_T* b)
{
    return b->cmd == AK8_DCMD_PASSTHRU && opcodeOf(b) == QK8_DCMD_CTRL_INFO_GET;
}

// The eleven records of a configuration read, released with the holder.
struct ConfigRecords {
    QK8_QKARRAY_ARRAY* arrays = nullptr;
    QK8_QKARRAY_PD_MAP_ARRAY* pdMaps = nullptr;
    QK8_LD_INFO_ARRAY* ldInfos = nullptr;
    QK8_LD_PROPERTIES_ARRAY* ldProps = nullptr;
    QK8_LD_PARAMETERS_ARRAY* ldParams = nullptr;
    QK8_SPAN_ARRAY* spans = nullptr;
    QK8_SPARE_ARRAY* spares = nullptr;
    QK8_SPARE_QKARRAY_MAP_ARRAY* spareMaps = nullptr;
    QK8_QKARRAY_PD_AU_MAP_ARRAY* pdAuMaps = nullptr;
    QK8_SPARE_AU_QKARRAY_MAP_ARRAY* spareAuMaps = nullptr;
    QK8_GENERIC_DATA_ARRAY* ldVpd = nullptr;
    std::vector<void*> all() const
    {
        return {arrays, pdMaps, ldInfos, ldProps, ldParams, spans, spares, spareMaps, pdAuMaps, spareAuMaps, ldVpd};
    }
    bool any() const
    {
        for (void* p : all())
            if (p)
                return true;
        return false;
    }
    ~ConfigRecords()
    {
        for (void* p : all())
            qk8FreeRecord(p);
    }
};

class LyingArrayTest : public FacadeTest, public ::testing::WithParamInterface<LyingCase> {
 protected:
    // Runs the case's request; answers whether it handed the caller anything.
    int run(bool* handed)
    {
        const LyingCase& c = GetParam();
        int pass = 0;
        gAnswer = [&c, &pass](_AK8_LIB_CMD_PARAM_T* b, size_t) {
            markAllFilled(b);
            if (isRefresh(b)) {
                bufferOf<QK8_CTRL_STATIC_INFO>(b, 2)->ref.ref = kFreshRef;
                return;
            }
            const Header& h = pass++ == 0 || !c.second ? c.first : *c.second;
            putArray(bufferOf(b, c.index) + c.headerAt, h.available, h.placed, h.stride);
        };
        int code = -1;
        switch (c.request) {
        case Request::ForeignScan: {
            QK8_REF_ARRAY *unlocked = nullptr, *locked = nullptr;
            code = ArkLIBFacadeForeign::getInstance()->scanForeignConfig(0, &unlocked, &locked);
            *handed = unlocked || locked;
            qk8FreeRecord(unlocked);
            qk8FreeRecord(locked);
            break;
        }
        case Request::SnapdumpList: {
            QK8_SNAPDUMP_INFO_ARRAY* list = nullptr;
            code = static_cast<int>(ArkLIBFacadeSnapdump::getInstance()->getSnapdumpInfo(0, &list));
            *handed = list;
            qk8FreeRecord(list);
            break;
        }
        case Request::DiagBufferQuery: {
            _AK8_HOST_DIAG_BUFFER_STATUS* status = nullptr;
            code = ArkLIBFacadeDiag::getInstance()->getDiagBufferQuery(0, &status);
            *handed = status;
            qk8FreeRecord(status);
            break;
        }
        case Request::AdapterDiag: {
            QK8_DIAG_INFO_ARRAY* results = nullptr;
            QK8_GENERIC_DATA_ARRAY* names = nullptr;
            code = static_cast<int>(
                ArkLIBFacadeSchedule::getInstance()->startAdapterDiag(0, DCMD_MBOX{}, &results, &names));
            *handed = results || names;
            qk8FreeRecord(results);
            qk8FreeRecord(names);
            break;
        }
        case Request::BootDevices: {
            _AK8_BOOT_DEVICE_INFO_INPUT in{};
            _AK8_BOOT_DEVICE_INFO_INPUT* pin = &in;
            _AK8_BOOT_DEVICE_INFO_LIST* list = nullptr;
            code = ArkLIBFacadeCtrl::getInstance()->getBootDeviceInfo(0, &pin, &list);
            *handed = list;
            qk8FreeRecord(list);
            break;
        }
        case Request::Personalities: {
            QK8_CTRL_PERSONALITY_INFO_ARRAY* list = nullptr;
            code = ArkLIBFacadeCtrl::getInstance()->getControllerPersonality(0, &list);
            *handed = list;
            qk8FreeRecord(list);
            break;
        }
        case Request::FunctionProfiles: {
            QK8_CTRL_FUNC_PROFILE_INFO_ARRAY* list = nullptr;
            code = static_cast<int>(ArkLIBFacadeFunction::getInstance()->getControllerFuncProfileInfo(0, &list));
            *handed = list;
            qk8FreeRecord(list);
            break;
        }
        case Request::OceDrives: {
            QK8_OCE oce{};
            QK8_REF_ARRAY* drives = nullptr;
            code = ArkLIBFacadeConfig::getInstance()->getOCEInformation(0, DCMD_MBOX{}, &oce, &drives);
            *handed = drives;
            qk8FreeRecord(drives);
            break;
        }
        case Request::Configuration: {
            ConfigRecords r;
            code = ArkLIBFacadeConfig::getInstance()->getConfigInfo(
                0, &r.arrays, &r.pdMaps, &r.ldInfos, &r.ldProps, &r.ldParams, &r.spans, &r.spares, &r.spareMaps,
                &r.pdAuMaps, &r.spareAuMaps, &r.ldVpd, nullptr, nullptr, false);
            *handed = r.any();
            break;
        }
        case Request::LdConfiguration: {
            QK8_LD_INFO_ARRAY* infos = nullptr;
            QK8_LD_PROPERTIES_ARRAY* props = nullptr;
            QK8_LD_PARAMETERS_ARRAY* params = nullptr;
            code = ArkLIBFacadeConfig::getInstance()->getVDConfigInfo(0, &infos, &props, &params, false);
            *handed = infos || props || params;
            qk8FreeRecord(infos);
            qk8FreeRecord(props);
            qk8FreeRecord(params);
            break;
        }
        case Request::OneLd: {
            QK8_LD_INFO* info = nullptr;
            QK8_LD_PROPERTIES* props = nullptr;
            QK8_LD_PARAMETERS* params = nullptr;
            QK8_SPAN_ARRAY* spans = nullptr;
            QK8_QKARRAY_PD_AU_MAP_ARRAY* auMap = nullptr;
            QK8_GENERIC_DATA* vpd = nullptr;
            code = ArkLIBFacadeConfig::getInstance()->getVolumeInfo(0, 1, &info, &props, &params, &spans, &auMap, &vpd);
            *handed = info || props || params || spans || vpd;
            // The allocation-unit map is the caller's whatever the outcome.
            EXPECT_NE(auMap, nullptr);
            for (void* p : {static_cast<void*>(info), static_cast<void*>(props), static_cast<void*>(params),
                            static_cast<void*>(spans), static_cast<void*>(auMap), static_cast<void*>(vpd)})
                qk8FreeRecord(p);
            break;
        }
        case Request::DriveKeyDrives: {
            QK8_SECURITY_STR* id = nullptr;
            QK8_REF_ARRAY* drives = nullptr;
            code = ArkLIBFacadeSecurity::getInstance()->getDriveKeyID(0, DCMD_MBOX{}, &id, &drives);
            *handed = drives;
            EXPECT_EQ(id, nullptr);
            qk8FreeRecord(id);
            qk8FreeRecord(drives);
            break;
        }
        }
        return code;
    }
};

TEST_P(LyingArrayTest, ReplyClaimingMoreThanItHoldsIsRefused)
{
    const LyingCase& c = GetParam();
    bool handed = true;
    EXPECT_EQ(run(&handed), static_cast<int>(kQk8ReplyTooLarge));
    EXPECT_EQ(handed, c.kept);
    __RESP_PARAMS response;
    ResponseHandler::getAk8ResponseData(&response);
    EXPECT_EQ(response.messageToReturn, "Invalid data buffer elements");

    std::vector<const Sent*> sends;
    for (const Sent& s : gSent)
        if (!(s.cmd == AK8_DCMD_PASSTHRU && s.frame().opCode == QK8_DCMD_CTRL_INFO_GET))
            sends.push_back(&s);
    ASSERT_EQ(sends.size(), c.second ? 2u : 1u);
    if (c.second) {
        EXPECT_EQ(sends[1]->buffers[c.index].desc.length, c.secondLength);
    }
}

// Foreign scans send references of 4 bytes, snapdump lists 24-byte dumps in a first
// read of 32 bytes, the diagnostic-buffer status 24-byte entries after an 8-byte
// trigger format in a first read of 40, the controller diagnostics 24-byte results and
// the boot-device list 16-byte devices; personalities (48 bytes), function profiles
// (64) and the drive references of an expansion or a key (4) are read once, into 1024
// bytes. A configuration read holds one element of each record first (logical drives of
// 24 bytes at buffer 4, spans of 8 at buffer 7) and, with logical drives, always reads
// again; one logical drive's spans (buffer 5) and its allocation-unit map (buffer 6, 24-byte
// units, first read into 1024 bytes) read again for a second span or a map that outgrows it.
INSTANTIATE_TEST_SUITE_P(
    Replies, LyingArrayTest,
    ::testing::Values(
        LyingCase{"ForeignScanOf3000In1208Bytes", Request::ForeignScan, 2, 0, {300, 0, 4}, Header{3000, 3000, 4}, 1208},
        LyingCase{"ForeignScanPlacingMoreThanItHolds", Request::ForeignScan, 2, 0, {2, 3, 4}, std::nullopt, 0},
        LyingCase{"SnapdumpListOf50In128Bytes", Request::SnapdumpList, 2, 0, {5, 0, 24}, Header{50, 50, 24}, 128},
        LyingCase{"SnapdumpOfOneLongerThanTheFirstRead", Request::SnapdumpList, 2, 0, {1, 1, 100}, std::nullopt, 0},
        LyingCase{"DiagBuffersOf9In64Bytes", Request::DiagBufferQuery, 0, 8, {2, 0, 24}, Header{9, 9, 24}, 64},
        LyingCase{"DiagBuffersPlacingMoreThanTheyHold", Request::DiagBufferQuery, 0, 8, {1, 2, 24}, std::nullopt, 0},
        LyingCase{"DiagResultsOf500In1208Bytes", Request::AdapterDiag, 3, 0, {50, 0, 24}, Header{500, 500, 24}, 1208},
        LyingCase{"DiagResultsBeyondTheFirstRead", Request::AdapterDiag, 3, 0, {40, 50, 24}, std::nullopt, 0},
        LyingCase{
            "BootDevicesOfStride4OverClaimed", Request::BootDevices, 1, 0, {300, 300, 4}, Header{300, 3000, 4}, 1208},
        LyingCase{"PersonalitiesPlacingMoreThanTheyHold", Request::Personalities, 2, 0, {1, 2, 48}, std::nullopt, 0},
        LyingCase{"PersonalitiesBeyondTheirBuffer", Request::Personalities, 2, 0, {30, 30, 48}, std::nullopt, 0},
        LyingCase{"FunctionProfilesBeyondTheirBuffer", Request::FunctionProfiles, 2, 0, {20, 20, 64}, std::nullopt, 0},
        LyingCase{"OceDrivesBeyondTheirBuffer", Request::OceDrives, 3, 0, {300, 300, 4}, std::nullopt, 0, true},
        LyingCase{"KeyDrivesBeyondTheirBuffer", Request::DriveKeyDrives, 3, 0, {300, 300, 4}, std::nullopt, 0, true},
        LyingCase{
            "BootDevicesOfStride4PlacingMoreThanTheyHold", Request::BootDevices, 1, 0, {200, 300, 4}, std::nullopt, 0},
        LyingCase{"ConfigurationLdsOf300In80Bytes", Request::Configuration, 4, 0, {3, 0, 24}, Header{300, 300, 24}, 80},
        LyingCase{"ConfigurationSpansOf500In24Bytes", Request::Configuration, 7, 0, {2, 0, 8}, Header{500, 500, 8}, 24},
        LyingCase{
            "ConfigurationLdsPlacingMoreThanTheyHold", Request::Configuration, 4, 0, {1, 1, 24}, Header{1, 2, 24}, 32},
        LyingCase{"LdListOf300In80Bytes", Request::LdConfiguration, 4, 0, {3, 0, 24}, Header{300, 300, 24}, 80},
        LyingCase{"LdListPlacingMoreThanItHolds", Request::LdConfiguration, 4, 0, {1, 1, 24}, Header{1, 2, 24}, 32},
        LyingCase{"LdSpansOf500In24Bytes", Request::OneLd, 5, 0, {2, 0, 8}, Header{500, 500, 8}, 24},
        LyingCase{"LdUnitMapPlacingMoreThanItHolds", Request::OneLd, 6, 0, {100, 0, 24}, Header{100, 101, 24}, 2408}),
    [](const ::testing::TestParamInfo<LyingCase>& info) { return std::string(info.param.name); });

}  // namespace

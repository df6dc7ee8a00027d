// The query list: bitmaps of the drives, logical drives and query types that match
// a query type (mailbox byte 0) and its value (mailbox word 1), and the firmware
// compatibility bits.
#include <algorithm>

#include "platform/sim/fw/Dcmd.h"
#include "wire/Qk8Opcodes.h"
#include "wire/qk8/AutoConfig.h"
#include "wire/qk8/ControllerRequests.h"
#include "wire/qk8/Drive.h"
#include "wire/qk8/LogicalDrive.h"
#include "wire/qk8/Status.h"

namespace {

constexpr U32 kQueryTypeBits = QK8_QUERY_TYPE_CTRL_FUNC_ID + 1;
constexpr U32 kCompatibilityBits = 32;
constexpr U32 kDefaultDeviceIds = 256;
constexpr U32 kDefaultLdIds = 256;

// Bits for the devices of the controller: one for every persistent id, 0 to the
// highest it reports.
U32 deviceBits(const SimController& c)
{
    U32 max = c.staticInfo.get("maxPersistentId");
    U32 n = max ? max + 1 : kDefaultDeviceIds;
    return n > 0xFFFF ? 0xFFFF : n;
}

// The options an immediate auto-configuration accepts, with or without the secure bit.
bool immediateOption(const SimController& c, U32 option)
{
    for (U32 o : c.features.autoConfig.immediate)
        if (o == option || o == (option & ~QK8_AUTOCFG_AUTOSECURE_SED_MASK))
            return true;
    return false;
}

const U8 kServedTypes[] = {
    QK8_QUERY_TYPE_QUERY_LIST,
    QK8_QUERY_TYPE_FEATURE_COMPATIBILITY_ERROR,
    QK8_QUERY_TYPE_FEATURE_COMPATIBILITY_WARNING,
    QK8_QUERY_TYPE_DRIVE_LIST,
    QK8_QUERY_TYPE_PD_STATE,
    QK8_QUERY_TYPE_PD_EXPOSED_TO_HOST,
    QK8_QUERY_TYPE_PD_ARRAY_CANDIDATE,
    QK8_QUERY_TYPE_PD_LIST,
    QK8_QUERY_TYPE_AUTOCFG_EXECUTE_ONCE,
    QK8_QUERY_TYPE_PD_POWER_STATE,
    QK8_QUERY_TYPE_PD_CTRL_FUNC_UNASSIGNED,
    QK8_QUERY_TYPE_LD_LIST,
    QK8_QUERY_TYPE_LD_STATE,
    QK8_QUERY_TYPE_LD_EXPOSED_TO_HOST,
    QK8_QUERY_TYPE_LD_CTRL_FUNC_UNASSIGNED,
    QK8_QUERY_TYPE_LD_PRESERVED_CACHE,
    QK8_QUERY_TYPE_LD_CTRL_FUNC_EXPOSED_TO_HOST,
};

void queryList(SimDcmd& d)
{
    const SimController& c = d.ctrl;
    const U32 value = d.w(1);
    std::vector<U32> bits;
    U32 valid = deviceBits(c);
    auto drives = [&](auto match) {
        for (const SimDrive& drv : c.drives)
            if (c.present(drv) && match(drv))
                bits.push_back(drv.id);
    };
    switch (d.b(0)) {
    case QK8_QUERY_TYPE_QUERY_LIST:
        valid = kQueryTypeBits;
        for (U8 t : kServedTypes)
            bits.push_back(t);
        break;
    case QK8_QUERY_TYPE_FEATURE_COMPATIBILITY_ERROR:
        valid = kCompatibilityBits;
        bits = c.compatibilityErrors;
        break;
    case QK8_QUERY_TYPE_FEATURE_COMPATIBILITY_WARNING:
        valid = kCompatibilityBits;
        bits = c.compatibilityWarnings;
        break;
    case QK8_QUERY_TYPE_DRIVE_LIST:
    case QK8_QUERY_TYPE_PD_LIST:
        // Every device the controller gives a persistent id: drives and the
        // enclosures' SES devices.
        drives([](const SimDrive&) { return true; });
        for (const SimEnclosure& e : c.enclosures)
            if (e.sesId != 0xFFFF)
                bits.push_back(e.sesId);
        break;
    case QK8_QUERY_TYPE_PD_STATE:
        drives([&](const SimDrive& drv) { return simPdStateCode(drv.state) == value; });
        break;
    case QK8_QUERY_TYPE_PD_EXPOSED_TO_HOST:
        drives([](const SimDrive& drv) { return drv.state == SimPdState::JBOD; });
        break;
    case QK8_QUERY_TYPE_PD_ARRAY_CANDIDATE:
        // A drive mapped to a function is that function's, not the configuration's.
        drives([&](const SimDrive& drv) {
            return drv.state == SimPdState::UGood && !drv.foreign &&
                   simMappedFunction(c.features.functions.pdMap, drv.id) == 0xFF;
        });
        break;
    case QK8_QUERY_TYPE_PD_POWER_STATE:
        // The drives a power state request of this type would change: for spin-up
        // those spun down whose power is managed by hand, not those already up.
        if (value != QK8_PD_POWER_STATE_ACTIVE && value != QK8_PD_POWER_STATE_STOP) {
            d.refuse(QK8_DCMD_STAT_INVALID_PARAMETER);
            return;
        }
        drives([&](const SimDrive& drv) { return simPowerStateChangeable(c, drv, static_cast<U8>(value)); });
        break;
    case QK8_QUERY_TYPE_AUTOCFG_EXECUTE_ONCE:
        // Unconfigured drives of this controller, for an option it applies at once.
        if (immediateOption(c, value))
            drives([](const SimDrive& drv) { return drv.state == SimPdState::UGood && !drv.foreign; });
        break;
    case QK8_QUERY_TYPE_PD_CTRL_FUNC_UNASSIGNED:
        // The drives a function could take: the configuration's members and spares are not.
        drives([&](const SimDrive& drv) { return simDriveFreeForFunction(c, drv.id); });
        break;
    case QK8_QUERY_TYPE_LD_CTRL_FUNC_UNASSIGNED:
        valid = simLdIdLimit(d.inst);
        for (const SimVirtualDrive& vd : c.virtualDrives)
            if (simMappedFunction(c.features.functions.ldMap, vd.targetId) == 0xFF)
                bits.push_back(vd.targetId);
        break;
    case QK8_QUERY_TYPE_LD_LIST:
    case QK8_QUERY_TYPE_LD_EXPOSED_TO_HOST:
    case QK8_QUERY_TYPE_LD_CTRL_FUNC_EXPOSED_TO_HOST:  // every function sees every drive
        valid = simLdIdLimit(d.inst);
        for (const SimVirtualDrive& vd : c.virtualDrives)
            bits.push_back(vd.targetId);
        break;
    case QK8_QUERY_TYPE_LD_PRESERVED_CACHE:
        // Value 0: the drives gone missing that left cache behind; 1: the configured drives
        // whose cache is kept.
        valid = simLdIdLimit(d.inst);
        if (value == 0)
            bits.assign(c.missingPreservedCache.begin(), c.missingPreservedCache.end());
        for (const SimVirtualDrive& vd : c.virtualDrives)
            if (vd.pinnedCache && value == 1)
                bits.push_back(vd.targetId);
        break;
    case QK8_QUERY_TYPE_LD_STATE:
        valid = simLdIdLimit(d.inst);
        for (const SimVirtualDrive& vd : c.virtualDrives)
            if (vd.state == value)
                bits.push_back(vd.targetId);
        break;
    default:
        d.refuse(QK8_DCMD_STAT_UNKNOWN_QUERY_TYPE);
        return;
    }
    d.putBitmap(2, valid, bits);
}

const SimDcmdRow kRows[] = {
    {QK8_DCMD_QUERY_LIST_GET, queryList, SIM_DCMD_READS},
};

}  // namespace

U32 simLdIdLimit(const SimInstance& inst)
{
    U32 max = simStaticInfo(inst, "supportedFWConfig.maxLDs");
    return max ? std::min<U32>(max, 0xFFFF) : kDefaultLdIds;
}

std::span<const SimDcmdRow> simQueryDcmds()
{
    return kRows;
}

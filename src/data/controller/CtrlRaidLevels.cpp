// RAID-level rules from the static controller information: which levels the
// controller supports and how many drives and spans each needs. The three firmware
// flavours of a mirrored stripe (RAID 10, 1E and 1E0) are one user-visible RAID 10.
#include <algorithm>

#include "data/controller/CtrlDataManager.h"
#include "data/controller/CtrlFields.h"
#include "output/DebugFileLogger.h"

namespace {

enum : U8 {
    kRaid0 = 0,
    kRaid1 = 1,
    kRaid5 = 5,
    kRaid6 = 6,
    kRaid10 = 0x20,
    kRaid50 = 0x21,
    kRaid60 = 0x22,
    kRaid00 = 0x24,
};

constexpr QK8_FIELD kLevel0 = staticInfoField("raidLevels.raidLevel_0");
constexpr QK8_FIELD kLevel1 = staticInfoField("raidLevels.raidLevel_1");
constexpr QK8_FIELD kLevel5 = staticInfoField("raidLevels.raidLevel_5");
constexpr QK8_FIELD kLevel6 = staticInfoField("raidLevels.raidLevel_6");
constexpr QK8_FIELD kLevel10 = staticInfoField("raidLevels.raidLevel_10");
constexpr QK8_FIELD kLevel50 = staticInfoField("raidLevels.raidLevel_50");
constexpr QK8_FIELD kLevel60 = staticInfoField("raidLevels.raidLevel_60");
constexpr QK8_FIELD kLevel00 = staticInfoField("raidLevels.raidLevel_00");
constexpr QK8_FIELD kLevel1E = staticInfoField("raidLevels.raidLevel_1E_RLQ0");
constexpr QK8_FIELD kLevel1E0 = staticInfoField("raidLevels.raidLevel_1E0_RLQ0");
constexpr QK8_FIELD kSrl03 = staticInfoField("raidLevels.SRL_03");

constexpr QK8_FIELD kMin0 = staticInfoField("pdsForRaidLevels.minPdRaidLevel_0");
constexpr QK8_FIELD kMin1 = staticInfoField("pdsForRaidLevels.minPdRaidLevel_1");
constexpr QK8_FIELD kMin5 = staticInfoField("pdsForRaidLevels.minPdRaidLevel_5");
constexpr QK8_FIELD kMin6 = staticInfoField("pdsForRaidLevels.minPdRaidLevel_6");
constexpr QK8_FIELD kMin10 = staticInfoField("pdsForRaidLevels.minPdRaidLevel_10");
constexpr QK8_FIELD kMin50 = staticInfoField("pdsForRaidLevels.minPdRaidLevel_50");
constexpr QK8_FIELD kMin60 = staticInfoField("pdsForRaidLevels.minPdRaidLevel_60");
constexpr QK8_FIELD kMin00 = staticInfoField("pdsForRaidLevels.minPdRaidLevel_00");
constexpr QK8_FIELD kMin1E = staticInfoField("pdsForRaidLevels.minPdRaidLevel_1E_RLQ0");
constexpr QK8_FIELD kMin1E0 = staticInfoField("pdsForRaidLevels.minPdRaidLevel_1E0_RLQ0");
constexpr QK8_FIELD kMax0 = staticInfoField("pdsForRaidLevels.maxPdRaidLevel_0");
constexpr QK8_FIELD kMax1 = staticInfoField("pdsForRaidLevels.maxPdRaidLevel_1");
constexpr QK8_FIELD kMax5 = staticInfoField("pdsForRaidLevels.maxPdRaidLevel_5");
constexpr QK8_FIELD kMax6 = staticInfoField("pdsForRaidLevels.maxPdRaidLevel_6");
constexpr QK8_FIELD kMax10 = staticInfoField("pdsForRaidLevels.maxPdRaidLevel_10");
constexpr QK8_FIELD kMax00 = staticInfoField("pdsForRaidLevels.maxPdRaidLevel_00");
constexpr QK8_FIELD kMax1E = staticInfoField("pdsForRaidLevels.maxPdRaidLevel_1E_RLQ0");
constexpr QK8_FIELD kMax1E0 = staticInfoField("pdsForRaidLevels.maxPdRaidLevel_1E0_RLQ0");

constexpr QK8_FIELD kMaxPdPerArray = staticInfoField("supportedFWConfig.maxPDPerArray");
constexpr QK8_FIELD kMaxSpans = staticInfoField("supportedFWConfig.maxSpans");
constexpr QK8_FIELD kMaxRaidPds = staticInfoField("supportedFWConfig.maxRaidConfigurablePDs");

U32 valueOf(const QK8_CTRL_STATIC_INFO* info, const QK8_FIELD& f)
{
    return qk8GetField(info, f);
}

// The minimum drive count of a level but RAID 10, or null for a code outside the rules.
const QK8_FIELD* minimumField(U8 raidLevel)
{
    switch (raidLevel) {
    case kRaid0:
        return &kMin0;
    case kRaid1:
        return &kMin1;
    case kRaid5:
        return &kMin5;
    case kRaid6:
        return &kMin6;
    case kRaid50:
        return &kMin50;
    case kRaid60:
        return &kMin60;
    case kRaid00:
        return &kMin00;
    default:
        return nullptr;
    }
}

// The least drives of a virtual drive, or of one span of it; false for a code
// outside the rules.
bool leastDrives(const QK8_CTRL_STATIC_INFO* v, U8 raidLevel, bool perSpan, U32& value)
{
    if (raidLevel == kRaid10) {
        // A flavour the controller lacks counts as the most drives it can configure
        // (never halved). Per span, RAID 10 and 1E0 take half their drives; RAID 1E
        // spans one array.
        U32 fallback = valueOf(v, kMaxRaidPds);
        U32 half = perSpan ? 2 : 1;
        auto candidate = [&](const QK8_FIELD& flag, const QK8_FIELD& min, U32 spans) {
            return valueOf(v, flag) ? valueOf(v, min) / spans : fallback;
        };
        value = std::min(
            {candidate(kLevel10, kMin10, half), candidate(kLevel1E, kMin1E, 1), candidate(kLevel1E0, kMin1E0, half)});
        return true;
    }
    const QK8_FIELD* min = minimumField(raidLevel);
    if (min == nullptr) {
        return false;
    }
    // A spanned level has at least two spans.
    value = valueOf(v, *min) / (perSpan && CtrlDataManager::isMultiSpanRaidLevel(raidLevel) ? 2 : 1);
    return true;
}

// Counts from wider fields are handed on as their low 8 bits.
U8 narrow(U32 value)
{
    return static_cast<U8>(value);
}

}  // namespace

bool CtrlDataManager::isMultiSpanRaidLevel(U8 RaidLevel)
{
    return RaidLevel == kRaid10 || RaidLevel == kRaid50 || RaidLevel == kRaid60 || RaidLevel == kRaid00;
}

int CtrlDataManager::isSupportedRAIDLevel(U8 raidLevel, bool* supported)
{
    DEBUG_LOG(3, "CtrlDataManager::isSupportedRAIDLevel Entering");
    int status = getQkCtrlInfo(false);
    if (status != 0) {
        return status;
    }
    const QK8_CTRL_STATIC_INFO* v = m_qkStaticCtrlInfo_;
    const QK8_CTRL_STATIC_INFO* p = m_qkPopulatedStaticCtrlInfo_;
    // A flavour counts only when it is set and reported.
    auto has = [&](const QK8_FIELD& f) { return valueOf(v, f) != 0 && valueOf(p, f) != 0; };
    struct Level {
        U8 code;
        bool on;
    } levels[] = {
        {kRaid0, has(kLevel0)},   {kRaid1, has(kLevel1)},   {kRaid5, has(kLevel5)},
        {kRaid6, has(kLevel6)},   {kRaid00, has(kLevel00)}, {kRaid10, has(kLevel10) || has(kLevel1E0) || has(kLevel1E)},
        {kRaid50, has(kLevel50)}, {kRaid60, has(kLevel60)},
    };
    bool found = false;
    for (const Level& l : levels) {
        found = found || (l.on && l.code == raidLevel);
    }
    *supported = found;
    DEBUG_LOG(3, "CtrlDataManager::isSupportedRAIDLevel level:%d supported:%d Exiting retCode:%d", raidLevel, found,
              status);
    return 0;
}

int CtrlDataManager::getMinimumDrives(U8* minDrives, U8 raidLevel)
{
    DEBUG_LOG(3, "CtrlDataManager::getMinimumDrives Entering");
    int status = getQkCtrlInfo(false);
    if (status != 0) {
        return status;
    }
    U32 value = 0;
    if (!leastDrives(m_qkStaticCtrlInfo_, raidLevel, false, value)) {
        return -1;
    }
    *minDrives = narrow(value);
    DEBUG_LOG(3, "CtrlDataManager::getMinimumDrives level:%d minDrives:%d Exiting retCode:%d", raidLevel, *minDrives,
              status);
    return 0;
}

int CtrlDataManager::getMinPdPerSpan(U8* minPerSpan, U8 raidLevel)
{
    DEBUG_LOG(3, "CtrlDataManager::getMinPdPerSpan Entering");
    int status = getQkCtrlInfo(false);
    if (status != 0) {
        return status;
    }
    U32 value = 0;
    if (!leastDrives(m_qkStaticCtrlInfo_, raidLevel, true, value)) {
        return -1;
    }
    *minPerSpan = narrow(value);
    DEBUG_LOG(3, "CtrlDataManager::getMinPdPerSpan level:%d minPerSpan:%d Exiting retCode:%d", raidLevel, *minPerSpan,
              status);
    return 0;
}

int CtrlDataManager::getMaxPdPerSpan(U8* maxPerSpan, U8 raidLevel)
{
    DEBUG_LOG(3, "CtrlDataManager::getMaxPdPerSpan Entering");
    int status = getQkCtrlInfo(false);
    if (status != 0) {
        return status;
    }
    bool raid1E = false;
    status = isPRL11Supported(&raid1E);
    if (status != 0) {
        return status;
    }
    const QK8_CTRL_STATIC_INFO* v = m_qkStaticCtrlInfo_;
    auto candidate = [&](const QK8_FIELD& flag, const QK8_FIELD& max, U32 spans) {
        return valueOf(v, flag) ? valueOf(v, max) / spans : 0u;
    };
    U32 value;
    switch (raidLevel) {
    case kRaid0:
        value = valueOf(v, kMax0);
        break;
    case kRaid1:
        value = raid1E ? valueOf(v, kMax1E) : valueOf(v, kMax1);
        break;
    case kRaid5:
        value = valueOf(v, kMax5);
        break;
    case kRaid6:
        value = valueOf(v, kMax6);
        break;
    case kRaid50:
    case kRaid60:
        value = valueOf(v, kMaxPdPerArray);
        break;
    case kRaid00:
        value = narrow(valueOf(v, kMax00)) / 2u;
        break;
    case kRaid10:
        value = std::max(
            {candidate(kLevel10, kMax10, 2), candidate(kLevel1E, kMax1E, 1), candidate(kLevel1E0, kMax1E0, 2)});
        break;
    default:
        return -1;
    }
    *maxPerSpan = narrow(value);
    DEBUG_LOG(3, "CtrlDataManager::getMaxPdPerSpan level:%d maxPerSpan:%d Exiting retCode:%d", raidLevel, *maxPerSpan,
              status);
    return 0;
}

int CtrlDataManager::getMaxSpanCount(U8* maxSpans, U8 raidLevel)
{
    DEBUG_LOG(3, "CtrlDataManager::getMaxSpanCount Entering");
    int status = getQkCtrlInfo(false);
    if (status != 0) {
        return status;
    }
    *maxSpans = isMultiSpanRaidLevel(raidLevel) ? narrow(valueOf(m_qkStaticCtrlInfo_, kMaxSpans)) : 1;
    DEBUG_LOG(3, "CtrlDataManager::getMaxSpanCount maxSpans:%d Exiting retCode:%d", *maxSpans, status);
    return 0;
}

int CtrlDataManager::getMinSpanCount(U8* minSpans, U8 raidLevel)
{
    DEBUG_LOG(3, "CtrlDataManager::getMinSpanCount Entering");
    int status = getQkCtrlInfo(false);
    if (status != 0) {
        return status;
    }
    *minSpans = isMultiSpanRaidLevel(raidLevel) ? 2 : 1;
    DEBUG_LOG(3, "CtrlDataManager::getMinSpanCount minSpans:%d Exiting retCode:%d", *minSpans, status);
    return 0;
}

int CtrlDataManager::isPRL11Supported(bool* isSupported)
{
    int status = getQkCtrlInfo(false);
    if (status != 0) {
        return status;
    }
    // The value record alone decides, whatever the populated copy says.
    *isSupported = valueOf(m_qkStaticCtrlInfo_, kLevel1E) != 0 || valueOf(m_qkStaticCtrlInfo_, kLevel1E0) != 0;
    return 0;
}

int CtrlDataManager::isSRL03Supported(bool* isSupported)
{
    DEBUG_LOG(3, "CtrlDataManager::isSRL03Supported Entering");
    int status = getQkCtrlInfo(false);
    if (status != 0) {
        return status;
    }
    // The controller may report the level; no caller takes its paths, so the
    // answer stays false.
    bool reported = valueOf(m_qkStaticCtrlInfo_, kSrl03) != 0 && valueOf(m_qkPopulatedStaticCtrlInfo_, kSrl03) != 0;
    DEBUG_LOG(4, "CtrlDataManager::isSRL03Supported reported:%d", reported);
    *isSupported = false;
    DEBUG_LOG(3, "CtrlDataManager::isSRL03Supported Exiting retCode:%d", status);
    return 0;
}

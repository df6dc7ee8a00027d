// Default virtual-drive policies per drive media, from the controller properties:
// the values that a new virtual drive takes when the user names none (translated
// into the configuration model's policy codes where it needs them) and the
// "LD ... Defaults" display objects.
#include "base/StringUtils.h"
#include "data/VdPolicies.h"
#include "data/controller/CtrlDataManager.h"
#include "data/controller/CtrlLdTexts.h"
#include "output/DebugFileLogger.h"

namespace {

enum : U8 { kMediaHdd = 0, kMediaSsd = 1, kMediaNvme = 2 };

// Cache policy bits of the defaults.
constexpr U8 kWriteBack = 0x01;
constexpr U8 kAlwaysWriteBack = 0x02;
constexpr U8 kReadAhead = 0x04;

U8 writePolicyOf(U8 cachePolicy)
{
    if ((cachePolicy & (kWriteBack | kAlwaysWriteBack)) == (kWriteBack | kAlwaysWriteBack)) {
        return VD_ALWAYS_WRITE_BACK;
    }
    return (cachePolicy & kWriteBack) ? VD_WRITE_BACK : VD_WRITE_THROUGH;
}

U8 readPolicyOf(U8 cachePolicy)
{
    return (cachePolicy & kReadAhead) ? VD_READ_AHEAD : VD_NO_READ_AHEAD;
}

}  // namespace

const QK8_LD_DEFAULTS* CtrlDataManager::ldDefaults(const QK8_CTRL_PROPERTIES* record, U8 drvType) const
{
    switch (drvType) {
    case kMediaHdd:
        return &record->ldDefaultHDD;
    case kMediaSsd:
        return &record->ldDefaultSSD;
    case kMediaNvme:
        return &record->ldDefaultNVMe;
    default:
        return nullptr;
    }
}

int CtrlDataManager::ldDefault(const char* name, U8 drvType, U8 QK8_LD_DEFAULTS::*field, U8* value)
{
    DEBUG_LOG(3, "CtrlDataManager::%s Entering", name);
    int status = getQkCtrlProp();
    if (status != 0) {
        return status;
    }
    const QK8_LD_DEFAULTS* values = ldDefaults(m_qkCtrlProperties_, drvType);
    const QK8_LD_DEFAULTS* populated = ldDefaults(m_qkPopualtedCtrlProperties_, drvType);
    if (values == nullptr) {
        return 0;  // no such media: nothing read
    }
    // A default the firmware does not report stops the caller.
    if (populated->*field == 0) {
        DEBUG_LOG(3, "CtrlDataManager::%s Exiting retCode:-1 (not reported)", name);
        return -1;
    }
    *value = values->*field;
    DEBUG_LOG(3, "CtrlDataManager::%s value:%d Exiting retCode:0", name, *value);
    return 0;
}

int CtrlDataManager::getDefaultStripSize(U8 drvType, U8& stripSz)
{
    return ldDefault("getDefaultStripSize", drvType, &QK8_LD_DEFAULTS::stripSize, &stripSz);
}

int CtrlDataManager::getDefaultPDCache(U8 drvType, U8& pdCache)
{
    return ldDefault("getDefaultPDCache", drvType, &QK8_LD_DEFAULTS::diskCachePolicy, &pdCache);
}

int CtrlDataManager::getDefaultCacheBypassSize(U8 drvType, U8& cbsize)
{
    return ldDefault("getDefaultCacheBypassSize", drvType, &QK8_LD_DEFAULTS::cacheBypassIOSize, &cbsize);
}

int CtrlDataManager::getDefaultCacheBypassMode(U8 drvType, U8& cbmode)
{
    return ldDefault("getDefaultCacheBypassMode", drvType, &QK8_LD_DEFAULTS::cacheBypassMode, &cbmode);
}

// The translated policies are always written: an unreported (or unknown media's)
// cache policy translates as 0.
int CtrlDataManager::translatedCachePolicy(const char* name, U8 drvType, U8 (*translate)(U8), U8& policy)
{
    int status = getQkCtrlProp();
    if (status != 0) {
        return status;
    }
    U8 cachePolicy = 0;
    status = ldDefault(name, drvType, &QK8_LD_DEFAULTS::cachePolicy, &cachePolicy);
    policy = translate(cachePolicy);
    return status;
}

int CtrlDataManager::getDefaultWriteCachePol(U8 drvType, U8& wrCache)
{
    return translatedCachePolicy("getDefaultWriteCachePol", drvType, writePolicyOf, wrCache);
}

int CtrlDataManager::getDefaultReadCachePol(U8 drvType, U8& rdCache)
{
    return translatedCachePolicy("getDefaultReadCachePol", drvType, readPolicyOf, rdCache);
}

int CtrlDataManager::ldDefaultDisplay(const char* name, U8 drvType, bool& isPopulated, json::Object& objResp)
{
    DEBUG_LOG(3, "CtrlDataManager::%s Entering", name);
    int status = getQkCtrlProp();
    if (status != 0) {
        return status;
    }
    const QK8_LD_DEFAULTS& v = *ldDefaults(m_qkCtrlProperties_, drvType);
    const QK8_LD_DEFAULTS& p = *ldDefaults(m_qkPopualtedCtrlProperties_, drvType);
    auto text = [&](const char* key, const std::string& value) { objResp[key] = json::String(value); };
    text("Strip Size", p.stripSize ? ldtext::stripSize(v.stripSize) : "-");
    text("Write Cache Policy", !p.cachePolicy ? "-" : (v.cachePolicy & kWriteBack) ? "WriteBack" : "WriteThrough");
    text("Read Cache Policy", !p.cachePolicy ? "-" : (v.cachePolicy & kReadAhead) ? "Read Ahead" : "No Read Ahead");
    text("Drive Write Cache Policy", ldtext::diskCache(v.diskCachePolicy));
    text("Cache Bypass IOSize", p.cacheBypassIOSize ? CLIHelper::getCacheBypassIOSize(v.cacheBypassIOSize) : "-");
    text("Cache Bypass Mode", ldtext::bypassMode(v.cacheBypassMode));
    if (!objResp.Empty()) {
        isPopulated = true;
    }
    DEBUG_LOG(3, "CtrlDataManager::%s Exiting retCode:0", name);
    return 0;
}

int CtrlDataManager::getLdDefaultHDD(bool& isPopulated, json::Object& objResp)
{
    return ldDefaultDisplay("getLdDefaultHDD", kMediaHdd, isPopulated, objResp);
}

int CtrlDataManager::getLdDefaultSSD(bool& isPopulated, json::Object& objResp)
{
    return ldDefaultDisplay("getLdDefaultSSD", kMediaSsd, isPopulated, objResp);
}

int CtrlDataManager::getLdDefaultNVMe(bool& isPopulated, json::Object& objResp)
{
    return ldDefaultDisplay("getLdDefaultNVMe", kMediaNvme, isPopulated, objResp);
}

void CtrlDataManager::formatDefPolicyObject(const char* propName, const char* defHDD, const char* defSSD,
                                            const char* defNVMe, json::Object& objStat)
{
    objStat["Property"] = json::String(propName);
    objStat["HDD_Default"] = json::String(defHDD);
    objStat["SSD_Default"] = json::String(defSSD);
    objStat["NVMe_Default"] = json::String(defNVMe);
}

// The six default policies per media of the "Properties" section: "-" where a media's
// field is not reported.
void CtrlDataManager::ldDefaultsTable(json::Array& rows)
{
    using Decode = std::string (*)(U8);
    struct Policy {
        const char* property;
        U8 QK8_LD_DEFAULTS::*field;
        Decode decode;
    };
    static const Policy kPolicies[] = {
        {"Strip Size", &QK8_LD_DEFAULTS::stripSize, [](U8 v) { return ldtext::stripSize(v); }},
        {"Write Cache Policy", &QK8_LD_DEFAULTS::cachePolicy,
         [](U8 v) { return std::string(v & kWriteBack ? "WriteBack" : "WriteThrough"); }},
        {"Read Cache Policy", &QK8_LD_DEFAULTS::cachePolicy,
         [](U8 v) { return std::string(v & kReadAhead ? "Read Ahead" : "No Read Ahead"); }},
        {"Drive Write Cache Policy", &QK8_LD_DEFAULTS::diskCachePolicy,
         [](U8 v) { return std::string(ldtext::diskCache(v)); }},
        {"Cache Bypass IOSize", &QK8_LD_DEFAULTS::cacheBypassIOSize,
         [](U8 v) { return std::string(CLIHelper::getCacheBypassIOSize(v)); }},
        {"Cache Bypass Mode", &QK8_LD_DEFAULTS::cacheBypassMode,
         [](U8 v) { return std::string(ldtext::bypassMode(v)); }},
    };
    json::Object row;
    for (const Policy& p : kPolicies) {
        std::string text[3];
        for (U8 media = kMediaHdd; media <= kMediaNvme; ++media) {
            const QK8_LD_DEFAULTS& v = *ldDefaults(m_qkCtrlProperties_, media);
            const QK8_LD_DEFAULTS& pop = *ldDefaults(m_qkPopualtedCtrlProperties_, media);
            text[media] = pop.*p.field ? p.decode(v.*p.field) : "-";
        }
        formatDefPolicyObject(p.property, text[0].c_str(), text[1].c_str(), text[2].c_str(), row);
        rows.Insert(row);
    }
}

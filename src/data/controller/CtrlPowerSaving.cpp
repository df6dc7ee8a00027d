// Spin-down of unconfigured drives and hot spares: the five settings of the
// controller properties, and the result rows of their show and set.
#include <cstdio>
#include <utility>

#include "data/controller/CtrlDataManager.h"
#include "data/controller/CtrlFields.h"
#include "output/DebugFileLogger.h"
#include "output/rows/RowValues.h"

namespace {

constexpr QK8_FIELD kUnconfigured = propertyField("OnOffProperties.flags.enableSpinDownUnconfigured");
constexpr QK8_FIELD kHotSpares = propertyField("OnOffProperties.flags.enableSpinDownHS");
constexpr U16 kNoDrive = 0xFFFF;
constexpr unsigned int kNotGiven = static_cast<unsigned int>(-1);
constexpr const char* kFeatureKey = "PS";
constexpr const char* kUnconfiguredKey = "SpinDown Unconfigured Drive";
constexpr const char* kUnavailable = "Unavailable";
constexpr const char* kNoDriveType = "Supported options are UG,HS, or ALL";

// The three numbers, in the order they are shown and set: key, field, the texts of
// a shown and of a set value, the accepted range of a set and its refusal, and the
// text of a failed setter.
struct PsNumber {
    const char* key;
    QK8_FIELD field;
    const char* shown;
    const char* set;
    unsigned int min, max;
    const char* rangeText;
    const char* setterFailed;
    unsigned int setDS::*request;
};
const PsNumber kNumbers[] = {
    {"SpinDown Time", propertyField("spinDownTimeInMinutes"), "%d minute(s)", "%d minute(s)", 30, 1440,
     "SpinDown time value should be with in 30-1440 minutes", "set SpinDown Time failed", &setDS::spinDownTime},
    // The delay is one byte: a larger value is refused, not cut to its low bits.
    {"SpinUpEnclDelay", propertyField("spinupEnclDelay"), "%d second(s)", "%d", 0, 255,
     "SpinUpEnclDelay value range is from 0 to 255", "setSpinUpEnclDelay failed", &setDS::spinUpEnclDelay},
    {"SpinUpEnclDriveCount", propertyField("spinupEnclDriveCount"), "%d ", "%d", 0, 255,
     "SpinUpEnclDriveCount value range is from 0 to 255", "setSpinUpEncDrvCnt failed", &setDS::spinUpEnclDrvCnt},
};

std::string formatted(const char* format, unsigned int value)
{
    char text[64];
    snprintf(text, sizeof text, format, static_cast<int>(value));
    return text;
}

}  // namespace

template <typename T>
int CtrlDataManager::readPowerSaving(const char* name, const QK8_FIELD& f, T* out)
{
    DEBUG_LOG(3, "CtrlDataManager::%s Entering", name);
    int status = getQkCtrlProp();
    if (status == 0)
        *out = static_cast<T>(qk8GetField(m_qkCtrlProperties_, f));
    DEBUG_LOG(3, "CtrlDataManager::%s Exiting retCode:%d", name, status);
    return status;
}

int CtrlDataManager::getEnableSpinDownUnconfState(unsigned int* spinDnUnconfState)
{
    return readPowerSaving("getEnableSpinDownUnconfState", kUnconfigured, spinDnUnconfState);
}
int CtrlDataManager::getSpinDownHSState(unsigned int* SpinDnHSState)
{
    return readPowerSaving("getSpinDownHSState", kHotSpares, SpinDnHSState);
}
int CtrlDataManager::getSpinDownTime(unsigned short* SpinDownTime)
{
    return readPowerSaving("getSpinDownTime", kNumbers[0].field, SpinDownTime);
}
int CtrlDataManager::getSpinUpEnclDelay(unsigned char* spinUpEncDelay)
{
    return readPowerSaving("getSpinUpEnclDelay", kNumbers[1].field, spinUpEncDelay);
}
int CtrlDataManager::getSpinUpEnclDrvCnt(unsigned char* spinUpEncDrvCnt)
{
    return readPowerSaving("getSpinUpEnclDrvCnt", kNumbers[2].field, spinUpEncDrvCnt);
}
int CtrlDataManager::setEnableSpinDownUnconfState(unsigned int SpinDnUnConfState)
{
    return writeProperty("setEnableSpinDownUnconfState", kUnconfigured, SpinDnUnConfState & 1);
}
int CtrlDataManager::setSpinDownHSState(unsigned int SpinDnHSState)
{
    return writeProperty("setSpinDownHSState", kHotSpares, SpinDnHSState & 1);
}
int CtrlDataManager::setSpinDownTime(unsigned short SpinDownTime)
{
    return writeProperty("setSpinDownTime", kNumbers[0].field, SpinDownTime);
}
int CtrlDataManager::setSpinUpEnclDelay(unsigned char spinUpEncDelay)
{
    return writeProperty("setSpinUpEnclDelay", kNumbers[1].field, spinUpEncDelay);
}
int CtrlDataManager::setSpinUpEnclDrvCnt(unsigned char spinUpEncDrvCnt)
{
    return writeProperty("setSpinUpEnclDrvCnt", kNumbers[2].field, spinUpEncDrvCnt);
}

int CtrlDataManager::processShowPSCmd(json::Array& arrSuccess, json::Array& arrErr)
{
    DEBUG_LOG(3, "CtrlDataManager::processShowPSCmd Entering");
    bool partial = false;
    auto ok = [&](const std::string& key, const std::string& text) {
        json::Object row;
        formOpStat(0, key, text, row, "", "", kNoDrive);
        arrSuccess.Insert(row);
    };
    auto failed = [&](const std::string& key, int status, const std::string& errType, const std::string& text) {
        json::Object row;
        formOpStat(status, key, text, row, errType, "", kNoDrive);
        arrErr.Insert(std::move(row));
        partial = true;
    };
    auto fwFailed = [&](const std::string& key, int status) {
        std::string text;
        getfwerrordescription(status, text, errTypeStr);
        failed(key, status, errTypeStr, text);
    };
    int status = getQkCtrlInfo(false);
    if (status == 0)
        status = getQkCtrlProp();
    if (status != 0) {
        fwFailed(kFeatureKey, status);
        return status;
    }
    bool supported = false;
    isSpinDownUnconfiguredSupported(&supported);
    if (!supported) {
        failed(kFeatureKey, -1, "CLI", "Controller does not support Power Savings.");
        return -1;
    }
    snprintf(msgStr, sizeof msgStr, "SpinDown %s", rows::words()->STR_OBJ_HOTSPARE);
    const std::string hotSpareKey = msgStr;
    // The two flags: unconfigured drives always, hot spares when the controller has it.
    const struct {
        const std::string key;
        QK8_FIELD field;
        int (CtrlDataManager::*get)(unsigned int*);
    } flags[] = {{kUnconfiguredKey, kUnconfigured, &CtrlDataManager::getEnableSpinDownUnconfState},
                 {hotSpareKey, kHotSpares, &CtrlDataManager::getSpinDownHSState}};
    for (const auto& flag : flags) {
        if (&flag == &flags[1]) {
            bool hotSpares = false;
            isSpinDownHSSupported(&hotSpares);
            if (!hotSpares) {
                failed(kFeatureKey, -1, "CLI", "Controller does not support Power Savings for hot-spare Drives.");
                continue;
            }
        }
        if (qk8GetField(m_qkPopualtedCtrlProperties_, flag.field) == 0) {
            failed(flag.key, -1, "CLI", kUnavailable);
            continue;
        }
        unsigned int state = 0;
        status = (this->*flag.get)(&state);
        DEBUG_LOG(4, "CtrlDataManager::processShowDSCmd retCode=%d, %s=%u", status, flag.key.c_str(), state);
        if (status != 0)
            fwFailed(flag.key, status);
        else
            ok(flag.key, state != 0 ? "On" : "Off");
    }
    for (const PsNumber& n : kNumbers) {
        if (qk8GetField(m_qkPopualtedCtrlProperties_, n.field) == 0) {
            failed(n.key, -1, "CLI", kUnavailable);
            continue;
        }
        unsigned int value = 0;
        status = readPowerSaving("processShowPSCmd", n.field, &value);
        DEBUG_LOG(4, "CtrlDataManager::processShowPSCmd retCode=%d, %s=%u", status, n.key, value);
        if (status != 0)
            fwFailed(n.key, status);
        else
            ok(n.key, formatted(n.shown, value));
    }
    return partial ? 1 : 0;
}

int CtrlDataManager::processSetPSCmd(setDS& dsCmdFull, json::Array& arrSuccess, json::Array& arrErr)
{
    DEBUG_LOG(3, "CtrlDataManager::processSetPSCmd Entering");
    int running = 0;
    bool partial = false;
    std::string last;
    auto ok = [&](const std::string& key, const std::string& text) {
        json::Object row;
        formOpStat(0, key, text, row, "", "", kNoDrive);
        arrSuccess.Insert(row);
        last = text;
    };
    auto failed = [&](const std::string& key, int status, const std::string& text) {
        json::Object row;
        formOpStat(status, key, text, row, "CLI", "", kNoDrive);
        arrErr.Insert(row);
        partial = true;
        last = text;
    };
    int status = getQkCtrlInfo(false);
    // The properties are loaded here too when the caller has not loaded them yet.
    if (status == 0)
        status = getQkCtrlProp();
    if (status != 0) {
        std::string text;
        getfwerrordescription(status, text, errTypeStr);
        json::Object row;
        formOpStat(status, kFeatureKey, text, row, errTypeStr, "", kNoDrive);
        arrErr.Insert(std::move(row));
        return status;
    }
    if (dsCmdFull.type > 3) {
        failed(kFeatureKey, -1, kNoDriveType);
        return -1;
    }
    const std::string nonModifiable = rows::words()->getCliMessage(CLI_STAT_NON_MOD_PROP);
    if (dsCmdFull.ds_on == 1 || dsCmdFull.ds_on == 0) {
        const std::string onOff = dsCmdFull.ds_on == 1 ? "On" : "Off";
        snprintf(msgStr, sizeof msgStr, "SpinDown %s", rows::words()->STR_OBJ_HOTSPARE);
        const struct {
            bool wanted;
            std::string key;
            QK8_FIELD field;
            int (CtrlDataManager::*set)(unsigned int);
            const char* setterFailed;
        } flags[] = {{dsCmdFull.type == 1 || dsCmdFull.type == 3, kUnconfiguredKey, kUnconfigured,
                      &CtrlDataManager::setEnableSpinDownUnconfState, "setEnableSpinDnUnconfState failed"},
                     {dsCmdFull.type == 2 || dsCmdFull.type == 3, msgStr, kHotSpares,
                      &CtrlDataManager::setSpinDownHSState, "setDisableSpinDnHSState failed"}};
        for (const auto& flag : flags) {
            if (!flag.wanted)
                continue;
            if (qk8GetField(m_qkModifiableCtrlProperties_, flag.field) == 0) {
                failed(flag.key, -1, nonModifiable);
                continue;
            }
            running = (this->*flag.set)(static_cast<unsigned int>(dsCmdFull.ds_on));
            if (running != 0)
                failed(flag.key, running, flag.setterFailed);
            else
                ok(flag.key, onOff);
        }
        if (dsCmdFull.ds_on == 0 && dsCmdFull.type <= 0) {
            failed("-", -1, kNoDriveType);
            running = -1;
        }
    }
    for (const PsNumber& n : kNumbers) {
        unsigned int value = dsCmdFull.*n.request;
        if (value == kNotGiven)
            continue;
        if (qk8GetField(m_qkModifiableCtrlProperties_, n.field) == 0) {
            failed(n.key, -1, nonModifiable);
            continue;
        }
        if (value < n.min || value > n.max) {
            running = -1;
            failed(n.key, -1, n.rangeText);
            continue;
        }
        running = writeProperty("processSetPSCmd", n.field, value);
        if (running != 0)
            failed(n.key, running, n.setterFailed);
        else
            ok(n.key, formatted(n.set, value));
    }
    DEBUG_LOG(4, "StCtPrCp::processSetPSCmd msgBuf=%s", last.c_str());
    if (running == 0 && partial)
        return -1;
    return running;
}

// Property cases of rates, timings and drive-failure options with steps of their own.
#include "commands/controller/CtrlPropRates.h"

#include <cstdio>
#include <ctime>

#include "commands/controller/CtrlPropCommon.h"
#include "output/messages/CliStatus.h"
#include "output/rows/RowValues.h"

namespace {

// A key with the drive word in place of its "%s".
std::string withDriveWord(const char* format)
{
    char key[200] = {};
    // snprintf cuts the key to 199 characters and ends it with a zero. The format must hold
    // exactly one "%s"; the "s" that follows it in "%ss" stays as literal text and makes the drive
    // word a plural.
    snprintf(key, sizeof key, format, rows::words()->STR_PD_OBJ);
    return key;
}

// The array is taken by reference, so N comes from the table itself and the bound follows when a
// text is added. With four texts, values 0 to 3 pick a text and 4 shows "Unknown".
template <size_t N>
void textOf(CtrlPropWalk& walk, const std::string& key, U8 value, const char* const (&texts)[N])
{
    walk.text(key, value < N ? texts[value] : "Unknown");
}

// Has the signature that ctrlPropRow expects of its Render argument. The value is the index, so
// the order of the texts is the mapping: 2 shows "Enabled, High latency is Not OK".
void detectionType(CtrlPropWalk& walk, const std::string& key, U8 value)
{
    static constexpr const char* kTexts[] = {"Disabled", "Enabled, High latency is OK",
                                             "Enabled, High latency is Not OK", "Enabled, Use NVDATA value"};
    textOf(walk, key, value, kTexts);
}

void correctiveAction(CtrlPropWalk& walk, const std::string& key, U8 value)
{
    // Value 0 only logs, 1 acts; from 2 on textOf shows "Unknown".
    static constexpr const char* kTexts[] = {"Only Log Events", "Take Corrective Action"};
    textOf(walk, key, value, kTexts);
}

void errorThreshold(CtrlPropWalk& walk, const std::string& key, U8 value)
{
    // Indexed from the longest period to the shortest: 0 is every 8 hours, 3 is every 5 minutes. A
    // text put in the middle would shift the meaning of those after it.
    static constexpr const char* kTexts[] = {"Every 8 Hours", "Every 1 Hours", "Every 15 minutes", "Every 5 minutes"};
    textOf(walk, key, value, kTexts);
}

}  // namespace

void ctrlPropCoercionMode(CtrlPropWalk& walk, const std::string& key, U8 value)
{
    static constexpr const char* kUnits[] = {"32 MiB", "128 MiB", "1 GiB"};
    // The number is kept beside its size, so 1 shows "1 (128 MiB)" and 7 shows "7 (Unknown)". The
    // literal 3 must stay equal to the length of kUnits, or the index could leave the table.
    snprintf(walk.scratch, sizeof walk.scratch, "%d (%s)", value, value < 3 ? kUnits[value] : "Unknown");
    walk.text(key, walk.scratch);
}

void ctrlPropTime(CtrlPropWalk& walk, const CtrlPropCase& row)
{
    U64 milliseconds = 0;
    // This getter reports no populated flag, so the case has no Unavailable row and cannot go
    // through ctrlPropRow.
    const int status = walk.ctrl.getIOCTimestamp(&milliseconds);
    if (status != 0) {
        walk.failure(status, row.key);
        return;
    }
    // Whole seconds: the milliseconds are dropped, not rounded.
    time_t seconds = static_cast<time_t>(milliseconds / 1000);
    const tm* local = walk.ctrl.getDstAdjustedLocalTime(&seconds);
    // A time that cannot be converted is still a success row; walk.failed stays as it was.
    if (local == nullptr) {
        walk.text(row.key, "Unknown");
        return;
    }
    // tm counts years from 1900 and months from 0, so tm_year 124 with tm_mon 0 prints as 2024/01.
    // The scratch buffer is free again after the call below, because text() receives a string
    // built from it.
    snprintf(walk.scratch, sizeof walk.scratch, "%02d/%02d/%02d %02d:%02d:%02d", local->tm_year + 1900,
             local->tm_mon + 1, local->tm_mday, local->tm_hour, local->tm_min, local->tm_sec);
    walk.text(row.key, walk.scratch);
}

void ctrlPropName(CtrlPropWalk& walk, const CtrlPropCase& row)
{
    // The name arrives in a character array, not as a single value, so the common pattern is
    // written out by hand here. The getter is not told the length; the array must hold the longest
    // name it writes. A name reported as populated but empty gives a row with an empty value.
    char name[50] = {};
    bool isPopulated = false;
    bool isModifiable = false;
    const int status = walk.ctrl.getName(name, &isPopulated, &isModifiable);
    if (status != 0) {
        walk.failure(status, row.key);
    } else if (isPopulated) {
        walk.text(row.key, name);
    } else {
        walk.unavailable(row.key);
    }
}

void ctrlPropEmergencySmarter(CtrlPropWalk& walk, const CtrlPropCase& row)
{
    // A failed query counts as no support.
    bool supported = false;
    walk.ctrl.isSupportEmergencySpares(&supported);
    if (!supported) {
        walk.unsupported(row.key, CLI_CTRL_EMER_SPARE_NOT_SUPPORTED);
        return;
    }
    // Reached only with the capability present. The key comes from ctrlPropKey here, while the
    // unsupported row above uses the case's own text unchanged.
    ctrlPropCommon<U8, &CtrlDataManager::getUseEmergencySparesForSMARTer, ctrlPropOnWhenSet<U8>>(walk, row);
}

void ctrlPropSmartPollInterval(CtrlPropWalk& walk, const CtrlPropCase&)
{
    // The internal and external intervals are read on their own: a failure of the first adds its
    // error row and the second is still shown. The case's key is not used.
    ctrlPropRow<U16, &CtrlDataManager::getSmartPollIntervalInternal, ctrlPropNumber<U16>>(
        walk, withDriveWord("SMART/Temperature Poll Interval-For Internal %ss only(second(s))"));
    ctrlPropRow<U16, &CtrlDataManager::getSmartPollIntervalExternal, ctrlPropNumber<U16>>(
        walk, withDriveWord("SMART/Temperature Poll Interval-For External %ss only(second(s))"));
}

void ctrlPropOnlineCtrlReset(CtrlPropWalk& walk, const CtrlPropCase&)
{
    // These getters report a disabled state, so 0 shows "On" and other values show "Off".
    // CtrlRestartCp reads the second of them in the same sense and refuses the restart when it is
    // not 0.
    ctrlPropRow<U32, &CtrlDataManager::getAutoOnlineCtrlResetState, ctrlPropOnWhenClear<U32>>(
        walk, "Auto Online Controller Reset");
    ctrlPropRow<U32, &CtrlDataManager::getAllOnlineCtrlResetState, ctrlPropOnWhenClear<U32>>(
        walk, "All Online Controller Reset");
}

// The power-saving rows are the data manager's own, in the same arrays.
void ctrlPropPowerSaving(CtrlPropWalk& walk, const CtrlPropCase&)
{
    // Only the flag is set here. An error row added at this point would come on top of those the
    // data manager puts into walk.err.
    if (walk.ctrl.processShowPSCmd(walk.ok, walk.err) != 0) {
        walk.failed = true;
    }
}

void ctrlPropFailOnSmartError(CtrlPropWalk& walk, const CtrlPropCase&)
{
    ctrlPropRow<U8, &CtrlDataManager::getFailRAIDPdOnSmartError, ctrlPropOnWhenSet<U8>>(
        walk, withDriveWord("Fail On Smart Error-RAID %ss"));
    // The JBOD key comes whole from the catalogue, so it does not pass through withDriveWord.
    ctrlPropRow<U8, &CtrlDataManager::getFailJBODPdOnSmartError, ctrlPropOnWhenSet<U8>>(
        walk, rows::words()->getCliMessage(CLI_CTRL_FAIL_ON_SMART_ERROR_JBOD));
}

void ctrlPropDriveFailureEvents(CtrlPropWalk& walk, const CtrlPropCase& row)
{
    // A failed read of the controller information is reported as such, not as a
    // missing capability.
    bool supported = false;
    const int status = walk.ctrl.isDegradedMediaSupported(&supported);
    if (status != 0) {
        walk.failure(status, row.key);
        return;
    }
    if (!supported) {
        // One row under the case's key stands for all three settings, and their getters are not
        // called.
        walk.unsupported(row.key, CLI_CTRL_DGRD_MEDIA_NOT_SUPPORTED);
        return;
    }
    // Three independent reads under fixed keys; one that fails or is not populated does not hold
    // back the next.
    ctrlPropRow<U8, &CtrlDataManager::getPDDgdDetectionType, detectionType>(walk, "Drive Detection Type");
    ctrlPropRow<U8, &CtrlDataManager::getPDDgdCorrectiveAction, correctiveAction>(walk, "Drive Corrective Action");
    ctrlPropRow<U8, &CtrlDataManager::getPDDgdErrorThreshold, errorThreshold>(walk, "Drive Error Threshold");
}

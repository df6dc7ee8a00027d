// The energy pack: its status, vital product data and properties, each loaded once
// and kept; the texts of its status word; the automatic learn mode with its
// write-back and the manual learn; and the show sections built from the records.
#include <cstdio>
#include <cstring>
#include <utility>

#include "base/StringUtils.h"
#include "data/controller/CtrlDataManager.h"
#include "data/controller/CtrlFields.h"
#include "facade/ArkLIBFacadeEnergyPack.h"
#include "output/DebugFileLogger.h"
#include "output/rows/RowValues.h"
#include "wire/qk8/EnergyPack.h"

namespace {

constexpr QK8_FIELD kPackPresent = staticInfoField("hwPresent.energyPack");
constexpr U8 kSupercap = QK8_ENERGY_PACK_TYPE_SUPERCAP;
constexpr U8 kBattery = QK8_ENERGY_PACK_TYPE_BATTERY;
constexpr U32 kManualLearn = 1;
constexpr U32 kScheduleLearn = 2;
// A voltage or temperature equal to this gets no row in getEPackStatusInfo.
constexpr long kNotMeasured = 255;

// The catalogue text of each status bit, bit 0 first; bit 3 has a text of its own
// in the catalogue's row 4149.
const CLI_STAT kStatusTexts[] = {
    CLI_CTRL_EPACK_CACHE_OFFLOAD_UNSUPPORTED,
    CLI_CTRL_EPACK_MISSING,
    CLI_CTRL_EPACK_VOLTAGE_LOW,
    CLI_CTRL_EPACK_TEMPERATURE_HIGH,
    CLI_CTRL_EPACK_CHARGE_ACTIVE,
    CLI_CTRL_EPACK_DISCHARGE_ACTIVE,
    CLI_CTRL_EPACK_LEARN_REQUESTED,
    CLI_CTRL_EPACK_LEARN_ACTIVE,
    CLI_CTRL_EPACK_LEARN_FAILED,
    CLI_CTRL_EPACK_LEARN_TIMEOUT,
    CLI_CTRL_EPACK_I2C_ERR_DETECTED,
    CLI_CTRL_EPACK_REPLACE_PACK,
    CLI_CTRL_EPACK_REMAINING_CAPACITY_LOW,
    CLI_CTRL_EPACK_LEARN_REQUIRED,
    CLI_CTRL_EPACK_NON_TRANSPARENT_LEARN_CYCLE,
    CLI_CTRL_EPACK_NO_SPACE,
    CLI_CTRL_EPACK_PREDICTIVE_FAILURE,
    CLI_CTRL_EPACK_MICROCODE_UPDATE_REQUIRED,
    CLI_CTRL_EPACK_CABLE_FAILURE,
};

// Indexed by the pack type. getEPackStatusInfo admits types up to kBattery, so the table needs an
// entry for each value up to that one.
const char* const kTypeNames[] = {"Unknown", "Supercapacitor", "Battery"};
// The module models of sub types 1 to 4 carry no names of their own here.
const char* const kSubTypeNames[] = {"None", "Model 1", "Model 2", "Model 3", "Model 4"};

template <typename T>
void release(T*& record)
{
    // The pointer is cleared along with the record, because the loaders below take a null pointer
    // to mean "not loaded yet" and would otherwise use or free the old record again.
    qk8FreeRecord(record);
    record = nullptr;
}

template <typename T>
T* newRecord()
{
    // The record comes from qk8AllocRecord without any constructor being run, and it must go back
    // through release, not delete.
    return static_cast<T*>(qk8AllocRecord(sizeof(T)));
}

template <size_t N>
bool anySet(const U8 (&field)[N])
{
    // Used on the populated copies, where a field counts as marked when at least one of its bytes
    // is not zero.
    for (U8 b : field)
        if (b != 0)
            return true;
    return false;
}

template <size_t N>
std::string printable(const U8 (&field)[N])
{
    // One byte longer than the field and zeroed, so a field filled to its last byte still has room
    // for a terminator.
    char out[N + 1] = {};
    handleUT8CharArray(reinterpret_cast<const char*>(field), N, out, 0);
    return out;
}

std::string dateText(U16 dateOfMfg)
{
    // The date is packed into 16 bits: day in bits 0 to 4, month in bits 5 to 8, year code above.
    // 0x266F gives day 15, month 3 and code 19, shown as 2019/03/15.
    U32 day = dateOfMfg & 0x1F, month = (dateOfMfg >> 5) & 0xF, code = dateOfMfg >> 9;
    // Codes below 80 count from 2000 and 80 to 99 from 1900, so 79 is 2079 and 80 is 1980. Codes
    // from 100 to 127 have no year and show as 0000.
    U32 year = code < 80 ? 2000 + code : code < 100 ? 1900 + code : 0;
    char out[16];
    snprintf(out, sizeof out, "%04u/%02u/%02u", year, month, day);
    return out;
}

// "0x" and the field's two bytes as characters, first byte first; "0x0" for 0.
std::string versionText(U16 field)
{
    if (field == 0)
        return "0x0";
    // 0x3142 holds 'B' in its low byte and '1' in its high byte and gives "0xB1". The array ends
    // in a zero because it is appended as a C string, so a zero low byte would end the text right
    // after "0x".
    char bytes[3] = {static_cast<char>(field & 0xFF), static_cast<char>(field >> 8), 0};
    return std::string("0x") + bytes;
}

// The rows of one view of the vital product data, each only where the populated
// copy marks its field.
template <typename View>
struct VpdRows {
    // Values come from v, the marks from p; a member pointer picks the same field in both, so the
    // two cannot get out of step. The struct holds references only, and the records and the
    // response must outlive it.
    const View& v;
    const View& p;
    json::Object& out;
    template <size_t N>
    void text(const char* key, U8 (View::*field)[N])
    {
        // The mark is tested, not the value: a marked field that is empty still gets its row.
        if (anySet(p.*field))
            out[key] = json::String(printable(v.*field));
    }
    template <typename T>
    void number(const char* key, T View::*field)
    {
        // Here too a marked value of 0 is shown; an unmarked one is left out whatever it holds.
        if (p.*field)
            out[key] = json::Number(v.*field);
    }
    void version(const char* key, U16 View::*field)
    {
        if (p.*field)
            out[key] = json::String(versionText(v.*field));
    }
    void date(const char* key)
    {
        if (p.dateOfMfg & 0x1F)  // the day bits
            out[key] = json::String(dateText(v.dateOfMfg));
    }
};

std::string timeText(CtrlDataManager& m, U64 stamp)
{
    // The stamp is in milliseconds and the fraction of a second is dropped: 1700000000999 becomes
    // 1700000000.
    time_t seconds = static_cast<time_t>(stamp / 1000);
    const tm* local = m.getDstAdjustedLocalTime(&seconds);
    if (local == nullptr)
        return "Unknown";
    char out[80];  // room for any int the fields hold
    snprintf(out, sizeof out, "%04d/%02d/%02d %02d:%02d:%02d", local->tm_year + 1900, local->tm_mon + 1, local->tm_mday,
             local->tm_hour, local->tm_min, local->tm_sec);
    return out;
}

}  // namespace

int CtrlDataManager::getEPackStatus()
{
    DEBUG_LOG(3, "CtrlDataManager::getEPackStatus Entering");
    // The three records count as one set. If any is missing, all are released and loaded again, so
    // values and populated marks always come from the same query.
    if (ePackStatus && ePackDetailedStatus && ePackPopulatedDetailedStatus)
        return 0;
    release(ePackStatus);
    release(ePackDetailedStatus);
    release(ePackPopulatedDetailedStatus);
    ePackStatus = newRecord<QK8_ENERGY_PACK_STATUS>();
    ePackDetailedStatus = newRecord<QK8_ENERGY_PACK_DETAILED_STATUS>();
    ePackPopulatedDetailedStatus = newRecord<QK8_ENERGY_PACK_DETAILED_STATUS>();
    int status = ArkLIBFacadeEnergyPack::getInstance()->getEnergyPackStatus(
        static_cast<U32>(getTriModeCtrlId()), &ePackStatus, &ePackDetailedStatus, &ePackPopulatedDetailedStatus);
    // After a failure nothing is kept, so the next call asks the controller again and does not
    // find half a set.
    if (status != 0) {
        release(ePackStatus);
        release(ePackDetailedStatus);
        release(ePackPopulatedDetailedStatus);
    }
    DEBUG_LOG(3, "CtrlDataManager::getEPackStatus Exiting retCode:%d", status);
    return status;
}

int CtrlDataManager::getEPackVpd()
{
    DEBUG_LOG(3, "CtrlDataManager::getEPackVpd Entering");
    // Testing one pointer is enough, since the loader fills or releases the pair together. It is
    // null past this point, which is why only the populated copy is released before the new
    // records are made.
    if (ePackVpdInfo)
        return 0;
    release(ePackPopulatedVpdInfo);
    ePackVpdInfo = newRecord<QK8_ENERGY_PACK_VPD_INFO>();
    ePackPopulatedVpdInfo = newRecord<QK8_ENERGY_PACK_VPD_INFO>();
    int status = ArkLIBFacadeEnergyPack::getInstance()->getEnergyPackVPDInfo(static_cast<U32>(getTriModeCtrlId()),
                                                                             &ePackVpdInfo, &ePackPopulatedVpdInfo);
    if (status != 0) {
        release(ePackVpdInfo);
        release(ePackPopulatedVpdInfo);
    }
    DEBUG_LOG(3, "CtrlDataManager::getEPackVpd Exiting retCode:%d", status);
    return status;
}

int CtrlDataManager::getEPackProperties()
{
    DEBUG_LOG(3, "CtrlDataManager::getEPackProperties Entering");
    // The same all-or-nothing set as in getEPackStatus, with a third record that marks which
    // properties may be changed. Because the set is kept, an edit made by setEPackAutoLearnMode is
    // still there when setEPackProperties sends it.
    if (ePackProperties && ePackPopulatedProperties && ePackModifiableProperties)
        return 0;
    release(ePackProperties);
    release(ePackPopulatedProperties);
    release(ePackModifiableProperties);
    ePackProperties = newRecord<QK8_ENERGY_PACK_PROPERTIES>();
    ePackPopulatedProperties = newRecord<QK8_ENERGY_PACK_PROPERTIES>();
    ePackModifiableProperties = newRecord<QK8_ENERGY_PACK_PROPERTIES>();
    int status = ArkLIBFacadeEnergyPack::getInstance()->getEnergyPackProperties(
        static_cast<U32>(getTriModeCtrlId()), &ePackProperties, &ePackPopulatedProperties, &ePackModifiableProperties);
    if (status != 0) {
        release(ePackProperties);
        release(ePackPopulatedProperties);
        release(ePackModifiableProperties);
    }
    DEBUG_LOG(3, "CtrlDataManager::getEPackProperties Exiting retCode:%d", status);
    return status;
}

std::string CtrlDataManager::getEPackFWStatus(U32 epackFWStatus)
{
    std::string out;
    // Bit n selects text n, so the order of the table must follow the bits. 0x6 has bits 1 and 2
    // set and gives the texts for a missing pack and a low voltage, joined by a comma. Bits beyond
    // the table are not looked at.
    for (U32 bit = 0; bit < sizeof kStatusTexts / sizeof kStatusTexts[0]; ++bit) {
        if (!((epackFWStatus >> bit) & 1))
            continue;
        if (!out.empty())
            out += ",";
        out += rows::words()->getCliMessage(kStatusTexts[bit]);
    }
    // An empty result means that no bit with a text was set.
    return out.empty() ? "Optimal" : out;
}

int CtrlDataManager::isEnergyPackPresent(bool* isPresent)
{
    int status = getQkCtrlInfo(false);
    if (status != 0)
        return status;
    // If the controller does not mark the field as populated, *isPresent is left as it was and the
    // call still returns 0. The caller must therefore give it a starting value.
    if (qk8GetField(m_qkPopulatedStaticCtrlInfo_, kPackPresent) != 0)
        *isPresent = qk8GetField(m_qkStaticCtrlInfo_, kPackPresent) != 0;
    return 0;
}

int CtrlDataManager::isManuaEPackLearnSupported(bool* isSupported)
{
    int status = getEPackStatus();
    // Written only on success; on failure the caller's value stays and the status tells why.
    if (status == 0)
        *isSupported = (ePackStatus->capabilities & kManualLearn) != 0;
    return status;
}

int CtrlDataManager::getEnergyPackType(U8* ePackType)
{
    int status = getEPackStatus();
    if (status == 0)
        *ePackType = ePackStatus->energyPackType;
    return status;
}

int CtrlDataManager::getEPackAutoLearnMode(U8* autoLearnMode, bool* isPopulated, bool* isModifiable)
{
    int status = getEPackProperties();
    // The mode, its populated mark and its modifiable mark come from the same field of three
    // records. A non-zero byte in the last two means yes; on failure none of the outputs is
    // written.
    if (status != 0)
        return status;
    *autoLearnMode = ePackProperties->batteryProp.autoLearnMode;
    *isPopulated = ePackPopulatedProperties->batteryProp.autoLearnMode != 0;
    *isModifiable = ePackModifiableProperties->batteryProp.autoLearnMode != 0;
    return 0;
}

int CtrlDataManager::setEPackAutoLearnMode(U8 autoLearnMode, U8 ePackType)
{
    int status = getEPackStatus();
    if (status == 0)
        status = getEPackProperties();
    if (status != 0)
        return status;
    // Only a battery learns on its own; the command checks the range.
    if (ePackType == kBattery) {
        // Changes only the record held here; nothing is sent until setEPackProperties is called,
        // which looks at the flag set next. Any other pack type returns 0 with nothing changed.
        ePackProperties->batteryProp.autoLearnMode = autoLearnMode;
        m_ePackPropertiesChanged = true;
    }
    return 0;
}

int CtrlDataManager::setEPackProperties()
{
    DEBUG_LOG(3, "CtrlDataManager::setEPackProperties Entering");
    // Without a change there is nothing to send, and the call succeeds without a command.
    if (!m_ePackPropertiesChanged)
        return 0;
    if (ePackProperties == nullptr)
        return -1;
    // The whole record goes out, not just the changed field. That is why the properties are loaded
    // before the edit: the other fields then carry the controller's own values back.
    int status = ArkLIBFacadeEnergyPack::getInstance()->setEnergyPackProperties(getTriModeCtrlId(), ePackProperties);
    DEBUG_LOG(3, "CtrlDataManager::setEPackProperties Exiting retCode:%d", status);
    return status;
}

int CtrlDataManager::startEnergyPackLearn()
{
    DEBUG_LOG(3, "CtrlDataManager::startEnergyPackLearn Entering");
    // The reference comes from the controller information, loaded here if need be.
    int status = getQkCtrlInfo(false);
    if (status != 0)
        return status;
    // Zeroed first, so the words of the mailbox other than the reference are sent as 0.
    DCMD_MBOX mbox{};
    mbox.w[0] = m_qkStaticCtrlInfo_->ref.ref;
    status = ArkLIBFacadeEnergyPack::getInstance()->startEPackLearn(static_cast<U32>(getTriModeCtrlId()), mbox);
    DEBUG_LOG(3, "CtrlDataManager::startEnergyPackLearn Exiting retCode:%d", status);
    return status;
}

// --- Show sections -------------------------------------------------------------

int CtrlDataManager::getEPackStatusInfo(json::Object& response)
{
    int status = getEPackStatus();
    if (status != 0)
        return status;
    const QK8_ENERGY_PACK_STATUS& s = *ePackStatus;
    json::Object info;
    // A type beyond the names leaves the row out rather than reading past the table; the sub type
    // below is handled the same way.
    if (s.energyPackType <= kBattery)
        info["Type"] = json::String(kTypeNames[s.energyPackType]);
    if (s.energyPackSubType < sizeof kSubTypeNames / sizeof kSubTypeNames[0])
        info["SubType"] = json::String(kSubTypeNames[s.energyPackSubType]);
    if (s.voltage != kNotMeasured)
        info["Voltage(mV)"] = json::Number(s.voltage);
    if (s.temperature != kNotMeasured)
        info["Temperature(C)"] = json::Number(s.temperature);
    // Only bits in one of the two masks affect the verdict. With an error mask of 0x100 and a
    // warning mask of 0x4, a status of 0x104 is "Critical" because errors win, 0x4 is "Need
    // attention", and 0x10 is "Optimal".
    U32 errors = s.fwStatus.w & s.fwStatusErrorMask;
    U32 warnings = s.fwStatus.w & s.fwStatusWarningMask;
    info["Status"] = json::String(errors == 0 && warnings == 0 ? "Optimal"
                                  : errors != 0                ? "Critical"
                                                               : "Need attention");
    // The section is an array even though it always holds a single row.
    json::Array list;
    list.Insert(std::move(info));
    response["Energy Pack Info"] = std::move(list);
    return 0;
}

int CtrlDataManager::getEPackPropInfo(json::Object& response)
{
    int status = getEPackStatus();
    if (status == 0)
        status = getEPackProperties();
    if (status != 0)
        return status;
    const QK8_ENERGY_PACK_STATUS& s = *ePackStatus;
    json::Object statusObject;
    U32 errors = s.fwStatus.w & s.fwStatusErrorMask;
    U32 warnings = s.fwStatus.w & s.fwStatusWarningMask;
    // Only the graver group is explained: when errors are present, the warnings are not listed.
    // The masked word is passed on, so ordinary states such as charging do not show up as a
    // reason.
    if (errors != 0)
        statusObject["Reason"] = json::String(getEPackFWStatus(errors));
    else if (warnings != 0)
        statusObject["Reason"] = json::String(getEPackFWStatus(warnings));
    if (ePackDetailedStatus && ePackPopulatedDetailedStatus) {
        if (s.energyPackType == kSupercap)
            getSupercapDetailedStatus(statusObject);
        else if (s.energyPackType == kBattery)
            getBatteryDetailedStatus(statusObject);
    }
    // With no reason and no readings the section is left out, rather than shown empty.
    if (!statusObject.Empty())
        response["Status"] = std::move(statusObject);
    json::Object capabilities;
    capabilities["Manual Learn"] = json::String((s.capabilities & kManualLearn) ? "Yes" : "Unsupported");
    capabilities["Schedule Learn"] = json::String((s.capabilities & kScheduleLearn) ? "Yes" : "Unsupported");
    response["Capabilities"] = std::move(capabilities);
    // The rows below read the battery's part of the properties, so they are built for that type
    // only.
    if (ePackProperties && ePackPopulatedProperties && s.energyPackType == kBattery) {
        const auto& v = ePackProperties->batteryProp;
        const auto& p = ePackPopulatedProperties->batteryProp;
        json::Object props;
        if (p.bbuMode)
            props["BBU Mode"] = json::Number(v.bbuMode);
        if (p.autoLearnMode) {
            static const char* const kModes[] = {"Auto", "Disabled", "Warning"};
            // A mode outside the table shows as an empty text, so the row still tells that the
            // field was populated.
            props["Auto Learn Mode"] = json::String(v.autoLearnMode < 3 ? kModes[v.autoLearnMode] : "");
        }
        if (p.learnDelayInterval)
            props["Learn Delay(Hours)"] = json::Number(v.learnDelayInterval);
        if (p.execFreq.value)
            props["Execution Frequency(Seconds)"] = json::Number(v.execFreq.value);
        // Each time has two possible labels, since the same field can hold a clock time or a time
        // since boot. Only one of the two is shown.
        const struct {
            U64 value, populated;
            const char* local;
            const char* afterBoot;
        } times[] = {{v.nextExec, p.nextExec, "Next Learn Time(LocalTime yyyy/mm/dd hh:mm:sec)",
                      "Next Learn Time(Milliseconds after boot)"},
                     {v.lastExec, p.lastExec, "Last Learn Time(LocalTime yyyy/mm/dd hh:mm:sec)",
                      "Last Learn Time(Milliseconds after boot)"}};
        for (const auto& t : times) {
            if (t.populated == 0)
                continue;
            // Stamps above the limit are taken as clock times and shown as local dates. Those up
            // to it are milliseconds since boot and shown in hex: 5000, if within the limit,
            // appears as 0x1388 under the other label.
            if (t.value > kFwBootTimeLimitMs) {
                props[t.local] = json::String(timeText(*this, t.value));
            } else {
                char hex[24];
                snprintf(hex, sizeof hex, "0x%llx", static_cast<unsigned long long>(t.value));
                props[t.afterBoot] = json::String(hex);
            }
        }
        if (!props.Empty())
            response["Properties"] = std::move(props);
    }
    return 0;
}

int CtrlDataManager::getSupercapDetailedStatus(json::Object&)
{
    // A supercapacitor reports no detailed readings.
    return getEPackStatus();
}

int CtrlDataManager::getBatteryDetailedStatus(json::Object& status)
{
    // Returns at once when the status is already loaded, as it is when getEPackPropInfo calls
    // this.
    int rc = getEPackStatus();
    if (rc != 0)
        return rc;
    if (!ePackDetailedStatus || !ePackPopulatedDetailedStatus)
        return 0;
    const auto& v = ePackDetailedStatus->batteryStatus;
    const auto& p = ePackPopulatedDetailedStatus->batteryStatus;
    if (p.chargerStatus) {
        static const char* const kCharger[] = {"Off", "Complete", "Charging"};
        // The code is checked against the table before use; an unknown one gives an empty text.
        U8 code = static_cast<U8>(v.chargerStatus);
        status["Charger Status"] = json::String(code < 3 ? kCharger[code] : "");
    }
    // Readings of different widths are brought to one type here so that a single loop can show
    // them. The mark is kept beside the value, so a populated reading of 0, such as an idle
    // current, still gets its row.
    const struct {
        bool populated;
        const char* key;
        long value;
    } readings[] = {
        {p.relativeStateOfCharge != 0, "Charge(%)", v.relativeStateOfCharge},
        {p.maxError != 0, "Expected Margin of Error(%)", v.maxError},
        {p.remainingCapacity != 0, "Remaining Capacity(mAh)", v.remainingCapacity},
        {p.fullChargeCapacity != 0, "Full Capacity(mAh)", v.fullChargeCapacity},
        {p.averageTimeToFullInMinutes != 0, "Estimated time to full capacity(Minutes)", v.averageTimeToFullInMinutes},
        {p.cycleCount != 0, "Charge Cycle Count", v.cycleCount},
        {p.reminingTimeAlarmInMinutes != 0, "Remaining Time Alarm(Minutes)", v.reminingTimeAlarmInMinutes},
        {p.remainingCapacityAlarm != 0, "Remaining Capacity Alarm(mAh)", v.remainingCapacityAlarm},
        {p.current != 0, "Current(mA)", v.current},
    };
    for (const auto& r : readings)
        if (r.populated)
            status[r.key] = json::Number(r.value);
    return 0;
}

int CtrlDataManager::getEPackVPDInfo(json::Object& response)
{
    int status = getEPackStatus();
    if (status != 0)
        return status;
    // The response is emptied once the pack type is known and before the product data is loaded. A
    // failure of the status leaves it untouched, a failure after that leaves it empty.
    response.Clear();
    status = getEPackVpd();
    if (status != 0)
        return status;
    if (ePackStatus->energyPackType == kSupercap)
        return getSupercapVPDInfo(response);
    if (ePackStatus->energyPackType == kBattery)
        return getBatteryVPDInfo(response);
    // For any other pack type the answer is success with an empty response.
    return 0;
}

int CtrlDataManager::getSupercapVPDInfo(json::Object& response)
{
    // Costs nothing when called from getEPackVPDInfo, as the records are already held; it lets
    // this method be called alone as well.
    int status = getEPackVpd();
    if (status != 0 || !ePackVpdInfo || !ePackPopulatedVpdInfo)
        return status;
    using View = decltype(ePackVpdInfo->supercapVpd);
    // The view fixes which of the pack layouts the member pointers refer to; the battery method
    // does the same with its own.
    VpdRows<View> r{ePackVpdInfo->supercapVpd, ePackPopulatedVpdInfo->supercapVpd, response};
    const View& v = r.v;
    r.text("Manufacturer", &View::mfgName);
    r.date("Date of Manufacture(yyyy/mm/dd)");
    r.version("PCB Version number", &View::pcbVersionNo);
    r.version("Pack Version number", &View::packVersionNo);
    if (r.p.serialNo) {
        // Stored with its bytes the other way round.
        char serial[8];
        // The cast to 16 bits drops what the left shift pushes above them: a stored 0x3930 becomes
        // 0x3039 and shows as 12345. Five digits hold the largest value, 65535.
        snprintf(serial, sizeof serial, "%05d", static_cast<U16>((v.serialNo >> 8) | (v.serialNo << 8)));
        response["Serial Number"] = json::String(serial);
    }
    r.text("PCB Assembly number", &View::pcbAssmNo);
    if (anySet(r.p.packAssmNo)) {
        // Taken as raw bytes, not through printable. The length is bounded by the field's size
        // because a full field has no terminator.
        const char* raw = reinterpret_cast<const char*>(v.packAssmNo);
        response["Pack Assembly number"] = json::String(std::string(raw, strnlen(raw, sizeof v.packAssmNo)));
    }
    r.version("Cap Assembler number", &View::capAssemblerNo);
    r.text("Device Chemistry", &View::deviceChemistry);
    r.number("Design Capacity(mF)", &View::designCapacity);
    r.number("Design Voltage(mV)", &View::designVoltage);
    r.number("Critical Temperature(C)", &View::criticalTemperature);
    r.number("Max Temperature(C)", &View::maxTemperature);
    r.text("Device Name", &View::deviceName);
    r.text("Module Version", &View::moduleVersion);
    r.text("Vendor Info", &View::vendorInfo);
    return 0;
}

int CtrlDataManager::getBatteryVPDInfo(json::Object& response)
{
    int status = getEPackVpd();
    if (status != 0 || !ePackVpdInfo || !ePackPopulatedVpdInfo)
        return status;
    using View = decltype(ePackVpdInfo->batteryVpd);
    VpdRows<View> r{ePackVpdInfo->batteryVpd, ePackPopulatedVpdInfo->batteryVpd, response};
    const View& v = r.v;
    r.text("Manufacturer", &View::mfgName);
    // The date has the same packing as the supercapacitor's but goes out under a different key.
    r.date("Date of Manufacture");
    r.text("Device Chemistry", &View::deviceChemistry);
    r.number("Design Capacity(mF)", &View::designCapacity);
    r.number("Design Voltage(mV)", &View::designVoltage);
    r.number("Specification Info", &View::specificationInfo);
    r.number("Serial Number", &View::serialNumber);
    // Shown in hex, so it is formatted here and not by the number helper.
    if (r.p.packStatConfiguration) {
        char hex[8];
        snprintf(hex, sizeof hex, "%0X", v.packStatConfiguration);
        response["Pack Stat Configuration"] = json::String(hex);
    }
    r.text("Device Name", &View::deviceName);
    // Both conditions are needed: the field must be marked, and a length of 0 means there is no
    // text to show.
    if (anySet(r.p.mfgData) && v.mfgData[0] != 0) {
        // A length byte, then at most the seven bytes the field holds.
        U32 n = v.mfgData[0] < sizeof v.mfgData - 1 ? v.mfgData[0] : sizeof v.mfgData - 1;
        const char* data = reinterpret_cast<const char*>(v.mfgData + 1);
        // The text ends at the first zero byte or at the length, whichever comes first. A length
        // of 9 is cut to 7, and a length of 3 followed by 'A', 'B' and a zero gives "AB".
        response["Manufacturing Data"] = json::String(std::string(data, strnlen(data, n)));
    }
    // "No" appears only when the field is marked; an unmarked field gives no row, so the two cases
    // can be told apart.
    if (r.p.transparentLearns)
        response["Transparent Learns"] = json::String(v.transparentLearns ? "Yes" : "No");
    r.text("Module Version", &View::moduleVersion);
    r.number("App Data", &View::appData);
    r.text("Vendor Info", &View::vendorInfo);
    return 0;
}

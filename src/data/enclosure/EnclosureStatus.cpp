// The element status of an enclosure read from its SES device: the Configuration page
// gives each element's place in the Enclosure Status page, the status page is decoded
// into the status record, and the record becomes the sections of the status show.
// Also the enclosure clock, set by SET TIMESTAMP.
#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <iterator>
#include <string>
#include <vector>

#include "data/drive/DriveDataManager.h"
#include "data/enclosure/EnclosureInfo.h"
#include "output/DebugFileLogger.h"
#include "wire/Ak8Types.h"
#include "wire/BigEndian.h"

namespace {

constexpr U32 kStatusPageMinBytes = 8192;
constexpr U32 kStatusHeaderBytes = 28;

// The types the decode fills, in decode order, with the text a failed lookup of a
// reporting type gives (none: the type ends silently).
struct DecodedType {
    U8 type;
    const char* lookupFailure;
};
constexpr DecodedType kDecodeOrder[] = {
    {SES_ELMT_POWER_SUPPLY, "FillEnclStatus: SESEnclGetElemOffset returned 0 for PowerSupply %d."},
    {SES_ELMT_COOLING, "FillEnclStatus: SESEnclGetElemOffset returned 0 for Cooling fans %d."},
    {SES_ELMT_TEMPERATURE_SENSOR, "FillEnclStatus: SESEnclGetElemOffset returned 0 for temp sensor %d."},
    {SES_ELMT_VOLTAGE_SENSOR, nullptr},
    {SES_ELMT_ENCLOSURE, "FillEnclStatus: SESEnclGetElemOffset returned 0 for Enclosure element %d."},
    {SES_ELMT_DOOR_LOCK, "FillEnclStatus: SESEnclGetElemOffset returned 0 for Door Status %d!!!"},
    {SES_ELMT_AUDIBLE_ALARM, nullptr},
    {SES_ELMT_SES_CONTROLLER_ELECTRONICS, nullptr},
    {SES_ELMT_SCC_CONTROLLER_ELECTRONICS, nullptr},
    {SES_ELMT_SAS_CONNECTOR, nullptr},
};

// The keys of an element's object that its status bytes give besides "Status".
using Extras = void (*)(const U8* b, json::Object& element, bool beforeStatus);

// The last condition bit set names the state.
struct ConditionBit {
    U8 byte;
    U8 mask;
    const char* text;
};
const char* lastCondition(const U8* b, const ConditionBit* bits, size_t n)
{
    const char* text = nullptr;
    for (size_t i = 0; i < n; ++i) {
        if (b[bits[i].byte] & bits[i].mask) {
            text = bits[i].text;
        }
    }
    return text;
}

constexpr ConditionBit kVoltageBits[] = {
    {1, 0x02, "Crit Over"}, {1, 0x01, "Crit Under"}, {1, 0x08, "Warn Over"}, {1, 0x04, "Warn Under"}};
constexpr ConditionBit kPowerSupplyBits[] = {{3, 0x01, "DC Failed"},       {3, 0x02, "AC Failed"},
                                             {3, 0x10, "Device is Off"},   {3, 0x08, "Over Temperature Failed"},
                                             {2, 0x02, "DC Over Current"}, {2, 0x04, "DC Under Voltage"},
                                             {2, 0x08, "DC Over Voltage"}};

void voltageExtras(const U8* b, json::Object& e, bool beforeStatus)
{
    if (beforeStatus) {
        if (const char* state = lastCondition(b, kVoltageBits, std::size(kVoltageBits))) {
            e["State"] = json::String(state);
        }
        return;
    }
    char text[16];
    snprintf(text, sizeof text, "%d", static_cast<S16>(wireBe16(b + 2)) * 10);
    e["Voltage (mV)"] = json::String(text);
}

void powerSupplyExtras(const U8* b, json::Object& e, bool beforeStatus)
{
    if (beforeStatus) {
        if (const char* state = lastCondition(b, kPowerSupplyBits, std::size(kPowerSupplyBits))) {
            e["State"] = json::String(state);
        }
    }
}

void fanExtras(const U8* b, json::Object& e, bool beforeStatus)
{
    if (!beforeStatus) {
        return;
    }
    switch (b[3] & 0x07) {
    case 1:
        e["Fan Speed"] = json::String("Low Speed");
        break;
    case 4:
        e["Fan Speed"] = json::String("Medium Speed");
        break;
    case 7:
        e["Fan Speed"] = json::String("High Speed");
        break;
    default:
        break;
    }
}

void temperatureExtras(const U8* b, json::Object& e, bool beforeStatus)
{
    if (beforeStatus) {
        e["Temperature(C)"] = json::signedNumber(static_cast<long long>(b[2]) - 20);
    }
}

// The sections of the status show in their order: type, section, element key.
struct Section {
    U8 type;
    const char* section;
    const char* element;
    Extras extras;
};
constexpr Section kSections[] = {
    {SES_ELMT_VOLTAGE_SENSOR, "Voltage Sensor Info", "Voltage Sensor", voltageExtras},
    {SES_ELMT_POWER_SUPPLY, "Power Supply Info", "Power Supply", powerSupplyExtras},
    {SES_ELMT_COOLING, "Fan Info", "Fan", fanExtras},
    {SES_ELMT_TEMPERATURE_SENSOR, "Temperature Sensor Info", "Temperature Sensor", temperatureExtras},
    {SES_ELMT_ENCLOSURE, "Chassis Info", "Chassis", nullptr},
    {SES_ELMT_DOOR_LOCK, "Door Lock Info", "Door Lock", nullptr},
    {SES_ELMT_AUDIBLE_ALARM, "Alarm Info", "Alarm ", nullptr},
    {SES_ELMT_SES_CONTROLLER_ELECTRONICS, "SES Controller Electronics Info", "SES Controller Electronics", nullptr},
    {SES_ELMT_SCC_CONTROLLER_ELECTRONICS, "SCC Controller Electronics Info", "SCC Controller Electronics", nullptr},
};

const char* const kElementStatusTexts[] = {"Unsupported",      "OK",      "Critical", "Non Critical",
                                           "Unrecoverable",    "Missing", "Unknown",  "Not Available",
                                           "No access allowed"};

// The 25 counts lie in type order from `deviceCount` on.
U8* counts(_ENCL_STATUS_EX_T* s)
{
    return &s->deviceCount;
}

// The place in the record's run of element n of type t; kEnclStatusEntries when it
// does not fit.
U32 runIndex(_ENCL_STATUS_EX_T* s, U8 type, U32 n)
{
    U32 index = n;
    for (U8 t = 1; t < type; ++t) {
        index += counts(s)[t - 1];
    }
    return index < kEnclStatusEntries ? index : kEnclStatusEntries;
}

U8* entryAt(_ENCL_STATUS_EX_T* s, U32 index)
{
    return reinterpret_cast<U8*>(s) + offsetof(_ENCL_STATUS_EX_T, deviceStatus) + sizeof(_ENCL_ELEM_STATUS_T) * index;
}

}  // namespace

U16 DriveDataManager::SESEnclGetElemOffset(_ENCL_CONFIG_T* pEnclConfig, U8 elemType, U8 elemNum)
{
    const U8* page = pEnclConfig->configPageBuffer;
    if (page[0] != SES_DPO_CONFIG_DP) {
        return 0;
    }
    // Element n of a type is counted over every header of that type in turn, so that
    // the elements of a later header lie at their own offsets, not past the first's.
    const U32 headers = 8 + pEnclConfig->typeDsrptHdrOffset;
    U32 passed = 0, possible = 0, before = 0;
    for (U32 k = 0; k < page[10]; ++k) {
        const U32 at = headers + 4 * k;
        if (at + 4 > kEnclConfigPageBytes) {
            return 0;
        }
        if (page[at] == elemType && elemNum < before + page[at + 1]) {
            // A secondary subenclosure's elements are not ours to read.
            if (page[at + 2] != 0) {
                return 0;
            }
            const U32 offset = 4 * (3 + passed + possible + (elemNum - before));
            return offset <= 0xFFFF ? static_cast<U16>(offset) : 0;
        }
        if (page[at] == elemType) {
            before += page[at + 1];
        }
        ++passed;
        possible += page[at + 1];
    }
    return 0;
}

int DriveDataManager::getEnclStatus(U16 enclPID, _ENCL_STATUS_EX_T* pEnclStatus, json::Object& objEnclStatus)
{
    DEBUG_LOG(3, "DriveDataManager::getEnclStatus Entering");
    enclStatusError_.clear();
    _ENCL_CONFIG_T config;
    const U32 read = issueEnclConfig(enclPID, &config, false);
    if (read != 0) {
        DEBUG_LOG(3, "DriveDataManager::getEnclStatus Exiting status %d", static_cast<int>(read));
        return static_cast<int>(read);
    }
    const U8* page = config.configPageBuffer;
    const U32 headers = 8 + config.typeDsrptHdrOffset;
    // Every header of a type adds its elements, as the enclosure record counts them
    // (up to what a count holds).
    for (U32 k = 0; k < page[10] && headers + 4 * k + 4 <= kEnclConfigPageBytes; ++k) {
        const U8* h = page + headers + 4 * k;
        if (h[0] >= 1 && h[0] <= kEnclElemTypes) {
            U8& count = counts(pEnclStatus)[h[0] - 1];
            count = static_cast<U8>(std::min(0xFF, count + h[1]));
        }
    }
    U32 total = 0;
    for (U8 t = 0; t < kEnclElemTypes; ++t) {
        total += counts(pEnclStatus)[t];
    }
    pEnclStatus->size = kStatusHeaderBytes + 8 * total;
    const U32 length = pEnclStatus->size > kStatusPageMinBytes ? pEnclStatus->size : kStatusPageMinBytes;
    std::vector<U8> status(length, 0);
    const U32 code = getEnclosurePages(enclPID, SES_DPO_STS_DP, static_cast<U16>(length), status.data());
    if (code != 0) {
        DEBUG_LOG(3, "DriveDataManager::getEnclStatus Exiting status %d", static_cast<int>(code));
        return static_cast<int>(code);
    }
    const int filled = static_cast<int>(fillEnclStatus(&config, pEnclStatus, status.data(), length));
    if (filled == 0) {
        populateEnclStatus(pEnclStatus, objEnclStatus);
    }
    DEBUG_LOG(3, "DriveDataManager::getEnclStatus Exiting status %d", filled);
    return filled;
}

U32 DriveDataManager::fillEnclStatus(_ENCL_CONFIG_T* pEnclConfig, _ENCL_STATUS_EX_T* pEnclStatus, void* pBuffer,
                                     U32 pageBytes)
{
    const U8* page = static_cast<const U8*>(pBuffer);
    U32 result = 0;
    for (const DecodedType& d : kDecodeOrder) {
        const U32 count = counts(pEnclStatus)[d.type - 1];
        for (U32 n = 0; n < count; ++n) {
            const U32 index = runIndex(pEnclStatus, d.type, n);
            if (index >= kEnclStatusEntries) {
                break;
            }
            const U16 offset = SESEnclGetElemOffset(pEnclConfig, d.type, static_cast<U8>(n));
            // An element beyond what was read is not there either.
            if (offset == 0 || offset + 4u > pageBytes) {
                if (d.lookupFailure != nullptr && result == 0) {
                    char text[128];
                    snprintf(text, sizeof text, d.lookupFailure, static_cast<int>(n));
                    enclStatusError_ = text;
                    DEBUG_LOG(3, "DriveDataManager::fillEnclStatus %s", text);
                    result = static_cast<U32>(-1);
                }
                break;
            }
            U8* entry = entryAt(pEnclStatus, index);
            memcpy(entry, page + offset, 4);
            const U32 code = page[offset] & 0x0F;
            memcpy(entry + 4, &code, 4);
        }
    }
    return result;
}

int DriveDataManager::populateEnclStatus(_ENCL_STATUS_EX_T* pEnclStatus, json::Object& objEnclStatus)
{
    for (const Section& s : kSections) {
        const U32 count = counts(pEnclStatus)[s.type - 1];
        json::Array elements;
        for (U32 n = 0; n < count; ++n) {
            const U32 index = runIndex(pEnclStatus, s.type, n);
            if (index >= kEnclStatusEntries) {
                break;
            }
            const U8* entry = entryAt(pEnclStatus, index);
            U32 code = 0;
            memcpy(&code, entry + 4, 4);
            json::Object element;
            element[s.element] = json::Number(static_cast<long>(n));
            if (s.extras != nullptr) {
                s.extras(entry, element, true);
            }
            populateEnclElementStatus(static_cast<int>(code), element);
            if (s.extras != nullptr) {
                s.extras(entry, element, false);
            }
            elements.Insert(std::move(element));
        }
        if (!elements.Empty()) {
            objEnclStatus[s.section] = std::move(elements);
        }
    }
    return 0;
}

void DriveDataManager::populateEnclElementStatus(int status, json::Object& obj)
{
    const bool known = status >= 0 && status < static_cast<int>(std::size(kElementStatusTexts));
    obj["Status"] = json::String(known ? kElementStatusTexts[status] : "Unknown");
}

int DriveDataManager::setEnclosureTime(U16 deviceId)
{
    DEBUG_LOG(3, "DriveDataManager::setEnclosureTime Entering");
    const U64 now = static_cast<U64>(std::time(nullptr)) * 1000;
    constexpr U8 kParameterBytes = 12;
    const U8 cdb[12] = {0xA4, 0x0F, 0, 0, 0, 0, 0, 0, 0, kParameterBytes, 0, 0};
    U8 data[kParameterBytes] = {};
    for (int i = 0; i < 6; ++i) {
        data[4 + i] = static_cast<U8>(now >> (40 - 8 * i));
    }
    const int status = deviceCommand(deviceId, cdb, sizeof cdb, data, sizeof data, AK8_DIR_WRITE, 0);
    DEBUG_LOG(3, "DriveDataManager::setEnclosureTime Exiting status %d", status);
    return status;
}

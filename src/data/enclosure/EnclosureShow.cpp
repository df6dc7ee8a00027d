// The enclosure pieces of the show commands: the table row with the counts of a
// faulty enclosure taken from its SES Configuration page, the slot map, the legend,
// the controller show's section and the properties of one enclosure; and the SES
// diagnostic page reads they rest on.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "data/Qk8Fields.h"
#include "data/Qk8Walk.h"
#include "data/config/ConfigDataManager.h"
#include "data/controller/CtrlDataManager.h"
#include "data/drive/DriveDataManager.h"
#include "data/enclosure/EnclosureInfo.h"
#include "facade/ArkLIBFacade.h"
#include "output/DebugFileLogger.h"
#include "output/messages/CliStatus.h"
#include "output/messages/Resource.h"
#include "wire/BigEndian.h"
#include "wire/qk8/Enclosure.h"

namespace {

constexpr U8 kPageSupported = 0x00, kPageConfiguration = 0x01, kPageAdditionalStatus = 0x0A;
constexpr U16 kAdditionalStatusBytes = 4096;
// Subtype 22 makes isFaulty answer no whatever the state says. Subtype 23 is shown as a real
// enclosure although its type is virtual, and is sent no INQUIRY.
constexpr U8 kSubtypeNeverFaulty = 22, kSubtypeKleUbm = 23;

// Gives a string or a number under the same key, so a reader of the JSON must expect both.
json::UnknownElement numberOrDash(bool dash, long value)
{
    if (dash) {
        return json::String("-");
    }
    return json::Number(value);
}

// A count the firmware gives as 255 is not reported.
json::UnknownElement count255(U32 value)
{
    return numberOrDash(value == 255, static_cast<long>(value));
}

}  // namespace

// --- SES diagnostic pages -------------------------------------------------------

U32 DriveDataManager::getEnclosurePages(U16 enclDevId, U8 pageCode, U16 buffLen, void* pBuffer)
{
    std::vector<U8> transfer(buffLen, 0);
    // RECEIVE DIAGNOSTIC RESULTS with the page code valid bit set. The length goes out high byte
    // first: 4080 is 0x0FF0, sent as 0x0F, 0xF0.
    const U8 cdb[6] = {0x1C, 0x01, pageCode, static_cast<U8>(buffLen >> 8), static_cast<U8>(buffLen), 0x00};
    int status = deviceRead(enclDevId, cdb, sizeof cdb, transfer.data(), buffLen, 0);
    if (status == 0) {
        // The caller's buffer is written only after a good read and must hold buffLen bytes. After
        // a failure it keeps its old content.
        memcpy(pBuffer, transfer.data(), buffLen);
    }
    return static_cast<U32>(status);
}

bool DriveDataManager::isSesDiagnosticPageSupported(U16 enclDevId, U8 pageCode)
{
    // Page 0x00 lists the supported page codes from byte 4 on, with their number in bytes 2 and 3.
    // A failed read counts as not supported.
    U8 page[256] = {};
    if (getEnclosurePages(enclDevId, kPageSupported, sizeof page, page) != 0) {
        return false;
    }
    const U16 length = wireBe16(page + 2);
    // 256 bytes less the 4-byte header leave room for 252 codes. A longer list is refused as a
    // whole, so the loop cannot leave the buffer.
    if (length == 0 || length > 252) {
        return false;
    }
    for (U16 i = 0; i < length; ++i) {
        if (page[4 + i] == pageCode) {
            return true;
        }
    }
    return false;
}

// Reads the Configuration page and works out where its type descriptor headers lie. The enclosure
// descriptors come first, from byte 8, and vary in length, so they must be walked to find the
// headers behind them. If the page does not hold together, the whole record is zeroed and -1
// returned, so no caller sees half a result.
U32 DriveDataManager::issueEnclConfig(U16 enclDeviceId, _ENCL_CONFIG_T* pEnclConfig, bool faultyEnclosure)
{
    (void)faultyEnclosure;
    memset(pEnclConfig, 0, sizeof *pEnclConfig);
    U8* page = pEnclConfig->configPageBuffer;
    U32 status = getEnclosurePages(enclDeviceId, kPageConfiguration, kEnclConfigPageBytes, page);
    if (status != 0) {
        return status;
    }
    // Only what arrived counts: the page's own length, within the buffer.
    U32 content = static_cast<U32>(wireBe16(page + 2)) + 4;
    if (content > kEnclConfigPageBytes) {
        content = kEnclConfigPageBytes;
    }
    U32 at = 8;
    // Byte 1 counts the secondary enclosures only. The primary comes on top, hence the loop
    // includes the limit and runs at least once.
    for (U32 d = 0; d <= page[1]; ++d) {
        if (at + 4 > content) {
            memset(pEnclConfig, 0, sizeof *pEnclConfig);
            return static_cast<U32>(-1);
        }
        pEnclConfig->totalElemTypeCnt += page[at + 2];
        // Byte 3 of a descriptor leaves out its own first 4 bytes. A value of 36 means 40 bytes,
        // so the next descriptor starts at 48.
        const U32 length = static_cast<U32>(page[at + 3]) + 4;
        pEnclConfig->typeDsrptHdrOffset += length;
        at += length;
    }
    const U32 headers = 8 + pEnclConfig->typeDsrptHdrOffset;
    // Byte 10 is the type header count of the primary enclosure alone, while totalElemTypeCnt sums
    // the counts of all enclosures.
    const U32 count = content >= 11 ? page[10] : 0;
    // Also catches a last descriptor that runs past the content, as the loop checked only its
    // first 4 bytes. With headers at 48 and 5 types, the page must hold at least 68 bytes.
    if (headers + 4 * count > content) {
        memset(pEnclConfig, 0, sizeof *pEnclConfig);
        return static_cast<U32>(-1);
    }
    pEnclConfig->typeDsrptHdrLen = 4 * count;
    for (U32 i = 0; i < count; ++i) {
        // Byte 3 of a type header is the length of its descriptor text.
        pEnclConfig->typeDsrptTxtLen += page[headers + 4 * i + 3];
    }
    return 0;
}

// --- Enclosure table --------------------------------------------------------------

int DriveDataManager::getFaultyEnclosureStatus(U16 sesId, U16& slots, U16& ps, U16& fans, U16& ts, U16& alms, U16& sims)
{
    _ENCL_CONFIG_T config;
    // On failure the counts stay as the caller set them, and the caller shows dashes instead.
    U32 status = issueEnclConfig(sesId, &config, false);
    if (status != 0) {
        return static_cast<int>(status);
    }
    // issueEnclConfig has checked that every header lies within the page.
    const U8* page = config.configPageBuffer;
    for (U32 i = 0; i < page[10]; ++i) {
        // The offset counts from page byte 8, so 8 is added back. In each 4-byte header, byte 0 is
        // the element type and byte 1 the number of possible elements.
        const U8* h = page + config.typeDsrptHdrOffset + 8 + 4 * i;
        switch (h[0]) {
        case 1:
        case 23:
            // Drive slots may be described as device or array device elements and in several
            // headers, so they add up: two headers of 12 give 24. This needs a start value of 0.
            // The other counts take the number from the last header of their type.
            slots = static_cast<U16>(slots + h[1]);
            break;
        case 2:
            ps = h[1];
            break;
        case 3:
            fans = h[1];
            break;
        case 4:
            ts = h[1];
            break;
        case 6:
            alms = h[1];
            break;
        case 7:
            sims = h[1];
            break;
        default:
            break;
        }
    }
    return 0;
}

bool DriveDataManager::isFaulty(const CLI_ENCL_INFO* encl)
{
    if (encl->subtype == kSubtypeNeverFaulty) {
        return false;
    }
    bool incomplete = false;
    if (m_enclSlotMapArrayInfo != nullptr) {
        // Bits 3 to 5 hold the buffer status of the slot map: an info value of 0x10 gives 2. One
        // incomplete map makes every enclosure count as faulty except those of subtype 22, because
        // the drive counts come from it.
        const U16 info = m_enclSlotMapArrayInfo->arrayHeader.info;
        incomplete = ((info >> 3) & 0x7) != AK8_API_BUFFER_STATUS_SUCCESS;
    }
    // isFault matters only while the state is unknown; a known state overrides it.
    return (encl->enclState == QK8_ENCL_STATE_UNKNOWN && encl->isFault) || encl->enclState == QK8_ENCL_STATE_FAULTY ||
           incomplete;
}

// Device slots listed by the additional element status page; 0 when it is not
// supported or cannot be read.
U8 DriveDataManager::virtualSesSlots(U16 sesId)
{
    // Asking for support first spares the device a request for a page it does not list.
    if (!isSesDiagnosticPageSupported(sesId, kPageAdditionalStatus)) {
        return 0;
    }
    std::vector<U8> page(kAdditionalStatusBytes, 0);
    // The first byte must echo the page code; a device that answers with something else is not
    // parsed.
    if (getEnclosurePages(sesId, kPageAdditionalStatus, kAdditionalStatusBytes, page.data()) != 0 ||
        page[0] != kPageAdditionalStatus) {
        return 0;
    }
    const U32 length = wireBe16(page.data() + 2);
    U32 content = length + 4;
    if (content > kAdditionalStatusBytes) {
        content = kAdditionalStatusBytes;
    }
    // The descriptors start at byte 8, behind the header and the 4-byte generation code, so a
    // length of 3 or less cannot reach them.
    if (length <= 3) {
        return 0;
    }
    U8 slots = 0;
    for (U32 at = 8; at + 2 <= content;) {
        const U8 head = page[at];
        // The length byte does not count the two bytes before its end: a value of 34 puts the next
        // descriptor 36 bytes on.
        const U32 n = page[at + 1];
        // A zero length or a descriptor running past the content ends the walk, and the slots
        // counted so far stand.
        if (n == 0 || at + n + 2 > content) {
            break;
        }
        // Bit 7 marks an invalid descriptor, and protocol 6 in the low four bits is SAS. Others
        // are stepped over by their length.
        if ((head & 0x80) == 0 && (head & 0x0F) == 6) {
            // With bit 0x10 set, two more bytes with the element index come before the SAS part,
            // which then starts at 4 instead of 2. The top two bits of its second byte are 0 for a
            // device slot, the only kind counted.
            const U32 start = at + ((head & 0x10) ? 4 : 2);
            if (start + 1 < at + n + 2 && start + 1 < content && (page[start + 1] >> 6) == 0) {
                ++slots;
            }
        }
        at += n + 2;
    }
    return slots;
}

// Builds one table row. The counts normally come from the summary record. For a faulty enclosure
// they are read from the SES device instead, and where that read fails, a dash is shown. Problems
// with the device do not fail the row: the result is 0 once the configuration manager exists.
U32 DriveDataManager::getEnclArrData(CLI_ENCL_INFO* encl, json::Array& rows, std::string partnerText)
{
    DEBUG_LOG(3, "DriveDataManager::getEnclArrData Entering");
    ConfigDataManager* config = ConfigDataManager::getInstance(getController());
    if (config == nullptr) {
        return static_cast<U32>(-1);
    }
    // This call comes first because it loads the enclosure records, including the slot map that
    // the drive count and isFaulty look at.
    const bool multipath = isEnclosureInMultipath(encl->deviceId);
    const int drives = getEnclNumDrives(encl->deviceId, m_enclSlotMapArrayInfo);
    const bool faulty = isFaulty(encl);
    U16 slots = 0, ps = 0, fans = 0, ts = 0, alms = 0, sims = 0;
    int summary = 0;
    if (faulty) {
        summary = getFaultyEnclosureStatus(encl->enclSesDeviceId, slots, ps, fans, ts, alms, sims);
    }
    U8 virtualSlots = 0;
    if (faulty && encl->type == QK8_ENCL_TYPE_VIRTUAL) {
        virtualSlots = virtualSesSlots(encl->enclSesDeviceId);
    }
    json::Object row;
    row["EID"] = json::Number(encl->deviceId);
    // State 0 is decided by the fault flag. A state above 3 leaves the key out of the row.
    switch (encl->enclState) {
    case 0:
        row["State"] = json::String(encl->isFault ? "Faulty" : "OK");
        break;
    case 1:
        row["State"] = json::String("OK");
        break;
    case 2:
        row["State"] = json::String("Faulty");
        break;
    case 3:
        row["State"] = json::String("Need Attention");
        break;
    default:
        break;
    }
    const char* deviceType = "Unknown";
    if (encl->type == QK8_ENCL_TYPE_VIRTUAL) {
        deviceType = encl->subtype == kSubtypeKleUbm ? "Enclosure" : "Logical Enclosure";
    } else if (encl->type == QK8_ENCL_TYPE_SAS || encl->type == QK8_ENCL_MANAGED_PCIE_SWITCH) {
        deviceType = "Enclosure";
    }
    row["DeviceType"] = json::String(deviceType);
    // Slots found on the additional status page win over the summed type headers, and those over
    // the record's count. They are looked up only for a faulty virtual enclosure.
    if (virtualSlots > 0) {
        row["Slots"] = json::Number(virtualSlots);
    } else if (faulty) {
        row["Slots"] = numberOrDash(summary != 0, slots);
    } else {
        row["Slots"] = count255(encl->slotCount);
    }
    // The drive count rests on the slot map, which is not relied on for a faulty enclosure, so a
    // dash is shown even if the SES read worked.
    row["PD"] = numberOrDash(faulty, drives);
    row["Partner-EID"] = json::String(partnerText);
    row["Multipath"] = json::String(multipath ? "Yes" : "No");
    // Takes the same decision for the five remaining counts: summary or dash when faulty,
    // otherwise the record's value with 255 as a dash.
    auto counted = [&](U16 fromSummary, U8 fromRecord) {
        return faulty ? numberOrDash(summary != 0, fromSummary) : count255(fromRecord);
    };
    row["PS"] = counted(ps, encl->psCount);
    row["Fans"] = counted(fans, encl->fanCount);
    row["TSs"] = counted(ts, encl->tempSensorCount);
    row["Alms"] = counted(alms, encl->alarmCount);
    row["SIM"] = counted(sims, encl->SIMCount);
    // The enclosure is no drive: it is not looked up among (nor added to) the drives.
    std::string product = "NA";
    if (encl->type == QK8_ENCL_TYPE_UNKNOWN) {
        product = "NA";
    } else if (encl->subtype == kSubtypeKleUbm) {
        product = "-";
    } else if (encl->enclSesDeviceId != 0xFFFF) {
        std::vector<U8> inquiry(248, 0);
        U8* buffer = inquiry.data();
        // Zeroed so that the product text ends after its 16 characters.
        _ENCL_INQUIRY_DATA data{};
        if (getEnclInquiryData(&buffer, encl->enclSesDeviceId) == 0) {
            extractEnclInquiryData(buffer, &data);
            product = data.ProdID;
        }
    }
    row["ProdID"] = json::String(product);
    rows.Insert(std::move(row));
    return 0;
}

int DriveDataManager::getEnclSlotMapIDs(U16 enclId, CLI_ENCL_INFO* encl, json::Array& rows)
{
    // Without a slot map there are simply no rows; this is no error.
    if (m_enclSlotMapArrayInfo == nullptr) {
        return 0;
    }
    CtrlDataManager* ctrl = CtrlDataManager::getInstance(getController());
    // The power column exists only on controllers that support it, so the key is absent elsewhere
    // rather than filled with a dash.
    const bool power = ctrl != nullptr && ctrl->isEnclSlotDFCSupported();
    Qk8Walk<QK8_ENCL_SLOT_MAP> slots(m_enclSlotMapArrayInfo);
    for (U16 i = 0; i < slots.count(); ++i) {
        const QK8_ENCL_SLOT_MAP* s = slots.at(i);
        if (s->enclPersistentId != enclId) {
            continue;
        }
        const U32 status = qk8Field<kQk8EnclSlotMapFieldTable>(s, "info.status");
        const U32 dfc = qk8Field<kQk8EnclSlotMapFieldTable>(s, "info.dfcStatus");
        const char* text = "-";
        // The order of the tests decides. Status 0 on an enclosure needing attention is faulty
        // even with a drive in the slot. After that, any slot holding a drive reads "Good", so
        // "Bad" and "NoAccess" appear only for slots without one.
        if (status == 0 && encl->enclState == QK8_ENCL_STATE_NEEDS_ATTENTION) {
            text = "Faulty";
        } else if (status == QK8_ENCL_SLOT_STATUS_GOOD || s->pdPersistentId != 0xFFFF) {
            text = "Good";
        } else if (status == QK8_ENCL_SLOT_STATUS_BAD) {
            text = "Bad";
        } else if (status == QK8_ENCL_SLOT_STATUS_NO_ACCESS) {
            text = "NoAccess";
        }
        json::Object row;
        row["EID"] = json::Number(enclId);
        row["SID"] = json::Number(s->slot);
        row["SlotStatus"] = json::String(text);
        row["PID"] = json::String(s->pdPersistentId == 0xFFFF ? "-" : std::to_string(s->pdPersistentId));
        if (power) {
            row["PowerState"] = json::String(dfc == QK8_ENCL_SLOT_DFC_STATUS_ON    ? "On"
                                             : dfc == QK8_ENCL_SLOT_DFC_STATUS_OFF ? "Off"
                                                                                   : "-");
        }
        rows.Insert(std::move(row));
    }
    return 0;
}

std::string DriveDataManager::getEnclLegends()
{
    // The same OEM value also makes getEnclObjData add the port numbers, so the two places belong
    // together.
    if (getCtrlOEM() == 3) {
        return "EID-Enclosure Persistent ID |SID-Drive Bay No |PD-Drive |PID-Physical drive Persistent ID "
               "|PD-Physical drive count\nPS-Power Supply count |TSs-Temperature sensor count |Alms-Alarm count "
               "|SIM-SIM Count |ProdID-Product ID\nConnector-Port|ConnId-ConnectorID/PortId\n";
    }
    return "EID-Enclosure Persistent ID |SID-Slot ID |PID-Physical drive Persistent ID |PD-Physical drive "
           "count\nPS-Power Supply count |TSs-Temperature sensor count |Alms-Alarm count |SIM-SIM Count "
           "|ProdID-Product ID\nConnId-ConnectorID\n";
}

// Adds the enclosure section to the controller show. Only the displayable enclosure of a multipath
// group gets a row, with the others named in its partner column. If the list cannot be read, the
// object stays as it was and the result is 0.
int DriveDataManager::readBasicEnclInfo(json::Object& obj)
{
    ArrayList<CLI_ENCL_INFO*> list(4);
    json::Array rows;
    int status = 0;
    if (getAllEnclosureList(&list) == 0) {
        for (U16 i = 0; i < list.getCount(); ++i) {
            std::string partners = "-";
            bool displayable = true;
            checkEnclPartnerPersistentIdTable(list.get(i)->deviceId, &displayable, partners);
            if (displayable) {
                getEnclArrData(list.get(i), rows, partners);
            }
        }
        // The number shown is the count of partner groups, not the number of rows inserted.
        U16 count = 0;
        status = static_cast<int>(getEnclosureCount(&count));
        // Without rows no key is written, so the section is missing altogether instead of being
        // empty.
        if (!rows.Empty()) {
            obj["Enclosures"] = json::Number(count);
            obj["Enclosure List"] = std::move(rows);
            obj["Legacy Message"] = json::String(getEnclLegends());
        }
    }
    deleteElements(list);
    return status;
}

// --- Enclosure properties -------------------------------------------------------

int DriveDataManager::getEnclReceptacleInfo(U16 enclId, json::Array* rows)
{
    CtrlDataManager* ctrl = CtrlDataManager::getInstance(getController());
    if (ctrl == nullptr) {
        return -1;
    }
    int status = getEnclosureInfo();
    if (status != 0) {
        return status;
    }
    // The connector id and name of a row already given, kept to recognise repeats.
    struct Shown {
        U8 id;
        std::string name;
    };
    std::vector<Shown> shown;
    constexpr size_t kMostShown = 100;
    int last = 0;
    U8 count = 0;
    U8* indexes = nullptr;
    // Only asks whether the enclosure has a usable element at all. The indexes themselves are read
    // again in the walk below, which covers further elements too.
    if (getEnclReceptacleIndex(enclId, &count, &indexes) != 0 || indexes == nullptr) {
        return 0;
    }
    // Every element of the enclosure, not only the first.
    Qk8Walk<QK8_ENCL_RECEPTACLE_MAP> maps(m_enclReceptacleMapArrayInfo,
                                          offsetof(QK8_ENCL_RECEPTACLE_MAP, receptacleIndex));
    for (U16 m = 0; m < maps.count(); ++m) {
        const QK8_ENCL_RECEPTACLE_MAP* r = maps.at(m);
        if (r->enclPersistentId != enclId ||
            offsetof(QK8_ENCL_RECEPTACLE_MAP, receptacleIndex) + static_cast<U32>(r->receptacleCount) > maps.stride()) {
            continue;
        }
        for (U8 k = 0; k < r->receptacleCount; ++k) {
            // 0xFF stands for no receptacle and is not looked up.
            if (r->receptacleIndex[k] == 0xFF) {
                continue;
            }
            bool found = false;
            char name[32] = {};
            U8 location = 0, type = 0, connId = 0;
            // A receptacle that fails or is not found is skipped and the rest still shown. The
            // status of the last lookup becomes the result.
            last = ctrl->getReceptacleInfo(r->receptacleIndex[k], &found, name, &location, &type, &connId);
            if (last != 0 || !found) {
                continue;
            }
            // Several receptacle indexes can lead to the same connector. Id and name together
            // identify it, so it gets one row.
            bool again = false;
            for (const Shown& s : shown) {
                again |= s.id == connId && s.name == name;
            }
            if (again) {
                continue;
            }
            // Leaves this element only, but the same test stops later elements at their first new
            // connector, so no more than 100 rows are added.
            if (shown.size() >= kMostShown) {
                break;
            }
            shown.push_back({connId, name});
            static const char* const kLocations[] = {"Unknown", "Internal", "External", "Virtual"};
            char typeText[32] = {};
            getConnectorTypeStr(type, typeText);
            json::Object row;
            row["ConnId"] = json::Number(connId);
            row["Name"] = json::String(name);
            // Codes above 3 are not defined by the firmware interface.
            row["Location"] = json::String(location <= 3 ? kLocations[location] : "Unknown");
            row["Type"] = json::String(typeText);
            rows->Insert(row);
        }
    }
    return last;
}

// Puts together the properties of one enclosure from the cached records, its SES device and its
// paths. Only a missing configuration manager or unreadable enclosure records fail the call.
// Anything else that cannot be read just leaves its key or section out.
U32 DriveDataManager::getEnclObjData(CLI_ENCL_INFO* encl, json::Object& out)
{
    DEBUG_LOG(3, "DriveDataManager::getEnclObjData Entering");
    if (ConfigDataManager::getInstance(getController()) == nullptr) {
        return static_cast<U32>(-1);
    }
    int status = getEnclosureInfo();
    if (status != 0) {
        return static_cast<U32>(status);
    }
    const QK8_ENCL_INFO* element = nullptr;
    Qk8Walk<QK8_ENCL_INFO> encls(m_enclArrayInfo);
    for (U16 i = 0; i < encls.count() && element == nullptr; ++i) {
        if (encls.at(i)->enclPersistentId == encl->deviceId) {
            element = encls.at(i);
        }
    }
    json::Object props;
    json::Object info;
    U64 logicalId = 0;
    // Values of the summary record serve as fallback; the enclosure's own element replaces them if
    // one is found.
    U8 type = encl->type, subtype = encl->subtype, proximity = 0, level = encl->enclLevel;
    U16 sesPid = encl->enclSesDeviceId;
    if (element != nullptr) {
        memcpy(&logicalId, element->enclLogicalID, sizeof logicalId);
        type = element->type;
        subtype = element->subtype;
        proximity = element->proximity;
        level = element->enclLevel;
        sesPid = element->enclSesPersistentId;
    }
    char text[64];
    // Padded to 16 hex digits: 0x5000 is shown as 0x0000000000005000.
    snprintf(text, sizeof text, "0x%016llX", static_cast<unsigned long long>(logicalId));
    info["Logical ID"] = json::String(text);
    static const char* const kTypes[] = {"Unknown", "Virtual SES", "SAS Expander", "Managed PCIe Switch"};
    info["Type"] = json::String(type <= 3 ? kTypes[type] : "Unknown");
    // Subtype 1 writes no key at all, while a code not listed below is shown as "Unknown".
    if (subtype != 1) {
        const char* name = "Unknown";
        switch (subtype) {
        case 22:
            name = "-";
            break;
        case 2:
            name = "Generic SGPIO";
            break;
        case 3:
            name = "Generic UBM";
            break;
        case 4:
            name = "Generic PCIe4 Switch";
            break;
        case 5:
            name = "Generic PCIe5 Switch";
            break;
        case 16:
            name = "IOM";
            break;
        case 23:
            name = "KLE UBM";
            break;
        default:
            break;
        }
        info["SubType"] = json::String(name);
    }
    static const char* const kProximity[] = {"Unknown", "Internal", "External", "On-Board"};
    info["Location"] = json::String(proximity <= 3 ? kProximity[proximity] : "Unknown");
    info["Position"] = json::Number(level);
    Qk8Walk<QK8_ENCL_OEM_INFO> oems(m_enclOEMInfoArray);
    for (U16 i = 0; i < oems.count(); ++i) {
        const QK8_ENCL_OEM_INFO* o = oems.at(i);
        if (o->enclPersistentId != encl->deviceId) {
            continue;
        }
        // A capability bit says whether its field is filled in, so a value of 0 with the bit set
        // is shown and a field without its bit is not.
        const U32 caps = o->capabilities;
        if (caps & 0x1u) {
            // strnlen keeps the read inside the array when the name fills it without a terminator.
            info["Name"] = json::String(std::string(reinterpret_cast<const char*>(o->name),
                                                    strnlen(reinterpret_cast<const char*>(o->name), sizeof o->name)));
        }
        if (caps & 0x2u) {
            info["Box"] = json::Number(o->id.boxNumber);
        }
        if (caps & 0x10u) {
            info["Backplane Id"] = json::Number(o->id.backplaneId);
        }
        if (caps & 0x8u) {
            info["Bay Id"] = json::Number(o->id.bayId);
        }
        if (caps & 0x4u) {
            info["Chassis Id"] = json::Number(o->id.chassisId);
        }
        // Only the first OEM element of the enclosure is used.
        break;
    }
    if (element != nullptr && element->enclSesPersistentId != 0xFFFF) {
        U8* page = nullptr;
        if (getEnclosureSerialNum(element->enclSesPersistentId, &page) == 0 && page != nullptr) {
            // The page holds byte 3's count of serial bytes from byte 4, within what was read.
            const U32 room = static_cast<U32>(page[3]) + 4;
            std::string serial;
            for (U32 i = 4; i < room && i < 4u + page[3]; ++i) {
                // The serial ends at the first zero byte, even if the announced count is larger,
                // since the page is zero past what was read.
                if (page[i] == 0) {
                    break;
                }
                serial += std::isprint(page[i]) ? static_cast<char>(page[i]) : ' ';
            }
            if (!serial.empty()) {
                info["Enclosure Serial Number"] = json::String(serial);
            }
        }
        // The page came from new[] in getEnclosureSerialNum. It is still null after a failure, and
        // deleting null does nothing.
        delete[] page;
    }
    QK8_PD_PATH_INFO_ARRAY* paths = nullptr;
    // The path record serves both the port names and the SAS addresses further down, so it is
    // freed only after the second use.
    const bool pathsRead = getEnclPDInfo(sesPid, &paths) == 0;
    if (getCtrlOEM() == 3 && pathsRead) {
        CtrlDataManager* ctrl = CtrlDataManager::getInstance(getController());
        std::string port;
        Qk8Walk<QK8_PD_PATH_INFO> walk(paths);
        for (U16 i = 0; ctrl != nullptr && i < walk.count(); ++i) {
            const QK8_PD_PATH_INFO* p = walk.at(i);
            // Paths without bit 0 in their flags are ignored, here as well as for the SAS
            // addresses; 0xFF means the path has no receptacle.
            if ((p->flags & 0x1) == 0 || p->receptacleIndex == 0xFF) {
                continue;
            }
            bool found = false;
            char name[32] = {};
            U8 location = 0, ctype = 0, connId = 0;
            if (ctrl->getReceptacleInfo(p->receptacleIndex, &found, name, &location, &ctype, &connId) != 0 || !found) {
                continue;
            }
            // Names are joined with an ampersand and each keeps a space behind it: "A" and "B"
            // give "A & B ".
            if (port.empty()) {
                port = std::string(name) + " ";
            } else if (port.find(name) == std::string::npos) {
                port += "& " + std::string(name) + " ";
            }
        }
        if (!port.empty()) {
            info["Port Number"] = json::String(port);
        }
    }
    props["Information"] = std::move(info);
    // The INQUIRY section is skipped for subtype 23, and for an enclosure of unknown type that has
    // no SES device either.
    if ((type != 0 || sesPid != 0xFFFF) && subtype != kSubtypeKleUbm) {
        std::vector<U8> inquiry(248, 0);
        U8* buffer = inquiry.data();
        if (getEnclInquiryData(&buffer, sesPid) == 0) {
            _ENCL_INQUIRY_DATA data{};
            extractEnclInquiryData(buffer, &data);
            std::string hex;
            // Dumps the first 128 of the 248 bytes, 384 characters in all. Bytes the device did
            // not send show as 00, because the buffer was zeroed.
            for (int i = 0; i < 128; ++i) {
                // Two digits, a space and the terminator fill the four bytes exactly.
                char byte[4];
                snprintf(byte, sizeof byte, "%02x ", buffer[i]);
                hex += byte;
            }
            json::Object inq;
            inq["Vendor Id"] = json::String(data.VendorID);
            inq["Product Id"] = json::String(data.ProdID);
            inq["Product Revision Level"] = json::String(data.ProdRevLevel);
            inq["Hex Data"] = json::String(hex, json::String::HexDump);
            props["Inquiry Data"] = std::move(inq);
        }
    }
    json::Array addresses;
    if (pathsRead) {
        Qk8Walk<QK8_PD_PATH_INFO> walk(paths);
        for (U16 i = 0; i < walk.count(); ++i) {
            if (walk.at(i)->flags & 0x1) {
                char addr[32];
                // Not padded, unlike the logical id above.
                snprintf(addr, sizeof addr, "0x%llX", static_cast<unsigned long long>(walk.at(i)->uid));
                json::Object a;
                a["SAS address"] = json::String(addr);
                addresses.Insert(std::move(a));
            }
        }
    }
    qk8FreeRecord(paths);
    if (!addresses.Empty()) {
        props["EnclSasAddress"] = std::move(addresses);
    }
    json::Array connectors;
    if (getEnclReceptacleInfo(encl->deviceId, &connectors) == 0 && !connectors.Empty()) {
        props["Connector Information"] = std::move(connectors);
    }
    char key[64];
    // The ids are part of the key, so enclosure 64 on controller 0 goes under "Enclosure /c0/e64
    // Properties" and several enclosures can share one output object.
    snprintf(key, sizeof key, "Enclosure /c%d/e%d Properties", getTriModeCtrlId(), encl->deviceId);
    out[key] = std::move(props);
    return 0;
}

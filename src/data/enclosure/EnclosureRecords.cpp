// The enclosure records of the drive data manager: one read per manager, the summary
// records, the receptacle order of enclosures reached over several paths, and the
// SES device's identity, serial number and paths.
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <vector>

#include "data/PdOutputTexts.h"
#include "data/Qk8Walk.h"
#include "data/config/ConfigDataManager.h"
#include "data/config/PhysicalDevice.h"
#include "data/drive/DriveDataManager.h"
#include "data/drive/PdDataQki.h"
#include "data/enclosure/EnclosureInfo.h"
#include "facade/ArkLIBFacadeDevicePassthru.h"
#include "facade/ArkLIBFacadeDriveInfo.h"
#include "facade/ArkLIBFacadeEnclosure.h"
#include "output/DebugFileLogger.h"

namespace {

// Partner-list and receptacle-map elements are of variable length: an element counts
// only when the ids it announces lie within its stride.
bool partnerFits(const QK8_ENCL_PARTNER_LIST* p, U16 stride)
{
    // The sum covers the fixed part plus two bytes an id: an element announcing 3 partners needs 6
    // bytes behind the fixed part. This must hold before partnerId reads an id, or the read runs
    // into the next element or past the record.
    return offsetof(QK8_ENCL_PARTNER_LIST, enclPartnerPersistentIds) + 2u * p->enclPartnerCount <= stride;
}

bool receptaclesFit(const QK8_ENCL_RECEPTACLE_MAP* r, U16 stride)
{
    return offsetof(QK8_ENCL_RECEPTACLE_MAP, receptacleIndex) + static_cast<U32>(r->receptacleCount) <= stride;
}

U16 partnerId(const QK8_ENCL_PARTNER_LIST* p, U8 i)
{
    // The id is copied bytewise, so it needs no 2-byte alignment and may lie beyond the declared
    // length of the array.
    U16 id;
    memcpy(&id, reinterpret_cast<const U8*>(p) + offsetof(QK8_ENCL_PARTNER_LIST, enclPartnerPersistentIds) + 2u * i,
           sizeof id);
    return id;
}

// Callers test partnerFits first, in the same condition, because the loop trusts the element's own
// partner count.
bool lists(const QK8_ENCL_PARTNER_LIST* p, U16 enclPid)
{
    for (U8 i = 0; i < p->enclPartnerCount; ++i) {
        if (partnerId(p, i) == enclPid) {
            return true;
        }
    }
    return false;
}

}  // namespace

int DriveDataManager::getEnclosureInfo()
{
    // All five records must be there for the earlier read to count. If even one is null, the whole
    // set is freed and read again, so the records in use come from one read.
    if (m_enclArrayInfo && m_enclSlotMapArrayInfo && m_enclPartnerListArrayInfo && m_enclReceptacleMapArrayInfo &&
        m_enclOEMInfoArray) {
        return 0;
    }
    ArkLIBFacadeEnclosure* facade = ArkLIBFacadeEnclosure::getInstance();
    for (void** r :
         {reinterpret_cast<void**>(&m_enclArrayInfo), reinterpret_cast<void**>(&m_enclSlotMapArrayInfo),
          reinterpret_cast<void**>(&m_enclPartnerListArrayInfo),
          reinterpret_cast<void**>(&m_enclReceptacleMapArrayInfo), reinterpret_cast<void**>(&m_enclOEMInfoArray)}) {
        // A reread ends the life of the old records, so a pointer into them, such as the one
        // getEnclReceptacleIndex hands out, must not be kept across a reread.
        qk8FreeRecord(*r);
        *r = nullptr;
    }
    DCMD_MBOX mbox{};
    // getEnclPDInfo puts a single device's id in this mailbox field. Here 0xFFFF goes in instead,
    // and the arrays that come back are searched by enclosure id in the methods below.
    mbox.s[0] = 0xFFFF;
    return facade->getEnclInfo(static_cast<U32>(m_TriModeCtrlId), mbox, &m_enclArrayInfo, &m_enclSlotMapArrayInfo,
                               &m_enclPartnerListArrayInfo, &m_enclReceptacleMapArrayInfo, &m_enclOEMInfoArray);
}

int DriveDataManager::getEnclNumDrives(U32 enclPid, QK8_ENCL_SLOT_MAP_ARRAY* slotMap)
{
    Qk8Walk<QK8_ENCL_SLOT_MAP> slots(slotMap);
    int n = 0;
    for (U16 i = 0; i < slots.count(); ++i) {
        // The condition adds 0 or 1. A slot with drive id 0xFFFF is empty, so an enclosure whose
        // slots hold 12, 0xFFFF and 14 has 2 drives.
        n += slots.at(i)->enclPersistentId == enclPid && slots.at(i)->pdPersistentId != 0xFFFF;
    }
    return n;
}

bool DriveDataManager::isEnclosureInMultipath(U16 enclPid)
{
    // A failed read counts as not multipath, so callers go on and treat the enclosure as standing
    // alone.
    if (getEnclosureInfo() != 0) {
        return false;
    }
    // The size given ends where the ids begin, since their number differs between elements;
    // partnerFits then checks the ids of each one.
    Qk8Walk<QK8_ENCL_PARTNER_LIST> groups(m_enclPartnerListArrayInfo,
                                          offsetof(QK8_ENCL_PARTNER_LIST, enclPartnerPersistentIds));
    for (U16 i = 0; i < groups.count(); ++i) {
        const QK8_ENCL_PARTNER_LIST* g = groups.at(i);
        // A group of one holds just the enclosure itself and makes no second path, hence more than
        // one partner is asked for.
        if (partnerFits(g, groups.stride()) && g->enclPartnerCount > 1 && lists(g, enclPid)) {
            return true;
        }
    }
    return false;
}

// Works on the partner list as it stands and does not load it; receptacleOrder is reached after
// isEnclosureInMultipath has done so. Without a matching group the result is still 0 and both
// outputs stay untouched, so the caller presets them to 0 and null. With one, the caller must
// release the ids with delete[].
int DriveDataManager::getEnclPartnerPersistentIds(U16 enclPid, U8* count, U16** ids)
{
    Qk8Walk<QK8_ENCL_PARTNER_LIST> groups(m_enclPartnerListArrayInfo,
                                          offsetof(QK8_ENCL_PARTNER_LIST, enclPartnerPersistentIds));
    for (U16 i = 0; i < groups.count(); ++i) {
        const QK8_ENCL_PARTNER_LIST* g = groups.at(i);
        if (!partnerFits(g, groups.stride()) || g->enclPartnerCount <= 1 || !lists(g, enclPid)) {
            continue;
        }
        // One place less than the group is enough because the enclosure itself is left out. Asked
        // for 9, the group 5, 9, 12 gives 5, 12 and a count of 2.
        auto* out = new U16[g->enclPartnerCount - 1];
        U8 n = 0;
        for (U8 k = 0; k < g->enclPartnerCount && n < g->enclPartnerCount - 1; ++k) {
            if (partnerId(g, k) != enclPid) {
                out[n++] = partnerId(g, k);
            }
        }
        *count = n;
        *ids = out;
        return 0;
    }
    return 0;
}

// Hands out a pointer into the cached receptacle map, which the caller must not free, and takes
// the first fitting element of the enclosure only. An enclosure without an element also returns 0,
// with the outputs untouched, so callers preset the pointer to null and test it afterwards.
int DriveDataManager::getEnclReceptacleIndex(U16 enclPid, U8* count, U8** indexes)
{
    int status = getEnclosureInfo();
    if (status != 0) {
        return status;
    }
    Qk8Walk<QK8_ENCL_RECEPTACLE_MAP> maps(m_enclReceptacleMapArrayInfo,
                                          offsetof(QK8_ENCL_RECEPTACLE_MAP, receptacleIndex));
    for (U16 i = 0; i < maps.count(); ++i) {
        QK8_ENCL_RECEPTACLE_MAP* r = maps.at(i);
        if (r->enclPersistentId == enclPid && receptaclesFit(r, maps.stride())) {
            *count = r->receptacleCount;
            *indexes = r->receptacleIndex;
            return 0;
        }
    }
    return 0;
}

// Adds to the list without clearing it. Enclosures outside a multipath group are passed over, and
// an enclosure that names the receptacle twice is added twice.
int DriveDataManager::getEnclPidBasedOnReceptacleIndex(U8 receptacleIndex, ArrayList<unsigned short>* out)
{
    int status = getEnclosureInfo();
    if (status != 0) {
        return status;
    }
    Qk8Walk<QK8_ENCL_RECEPTACLE_MAP> maps(m_enclReceptacleMapArrayInfo,
                                          offsetof(QK8_ENCL_RECEPTACLE_MAP, receptacleIndex));
    for (U16 i = 0; i < maps.count(); ++i) {
        const QK8_ENCL_RECEPTACLE_MAP* r = maps.at(i);
        if (!receptaclesFit(r, maps.stride()) || !isEnclosureInMultipath(r->enclPersistentId)) {
            continue;
        }
        for (U8 k = 0; k < r->receptacleCount; ++k) {
            if (r->receptacleIndex[k] == receptacleIndex) {
                out->add(r->enclPersistentId);
            }
        }
    }
    return 0;
}

// Puts the enclosures of one multipath group in the order of their receptacles. It gathers the
// receptacle indexes of the enclosure and its partners, sorts them, and for each index takes the
// first group member found there. With enclosure 5 on receptacle 2 and its partner 9 on receptacle
// 0, the order is 9, 5, whichever of the two was asked for. A member without receptacles does not
// appear, so the order can be empty.
int DriveDataManager::receptacleOrder(U16 enclPid, ArrayList<unsigned short>* order)
{
    ArrayList<unsigned short> members(4);
    ArrayList<U8> receptacles(4);
    members.add(enclPid);
    U8 partnerCount = 0;
    U16* partners = nullptr;
    getEnclPartnerPersistentIds(enclPid, &partnerCount, &partners);
    auto addReceptacles = [&](U16 id) {
        U8 n = 0;
        U8* idx = nullptr;
        // The indexes are copied out at once, because the pointer leads into the cached record.
        if (getEnclReceptacleIndex(id, &n, &idx) == 0 && idx != nullptr) {
            for (U8 k = 0; k < n; ++k) {
                receptacles.add(idx[k]);
            }
        }
    };
    addReceptacles(enclPid);
    for (U8 i = 0; i < partnerCount; ++i) {
        members.add(partners[i]);
        addReceptacles(partners[i]);
    }
    delete[] partners;
    // Equal indexes stay in the list. They do no harm, since a member already in the order is not
    // added again.
    receptacles.sort([](U8* a, U8* b) { return *a < *b ? -1 : (*a > *b ? 1 : 0); });
    for (U16 i = 0; i < receptacles.getCount(); ++i) {
        ArrayList<unsigned short> at(4);
        getEnclPidBasedOnReceptacleIndex(receptacles.get(i), &at);
        for (U16 k = 0; k < at.getCount(); ++k) {
            bool member = false;
            for (U16 m = 0; m < members.getCount() && !member; ++m) {
                member = members.get(m) == at.get(k);
            }
            // The lookup covers all multipath enclosures of the controller, so one from another
            // group with the same receptacle index has to be skipped.
            if (!member) {
                continue;
            }
            bool listed = false;
            for (U16 o = 0; o < order->getCount() && !listed; ++o) {
                listed = order->get(o) == at.get(k);
            }
            if (!listed) {
                order->add(at.get(k));
            }
            // One receptacle contributes at most one enclosure: the search ends at the first group
            // member, even if that one was listed before.
            break;
        }
    }
    return 0;
}

int DriveDataManager::getEnclPrimDevID(U16 enclPid, U16* primary)
{
    int status = getEnclosureInfo();
    if (status != 0) {
        return status;
    }
    // Outside a multipath group the output is left as the caller set it.
    if (!isEnclosureInMultipath(enclPid)) {
        return 0;
    }
    // The primary is the enclosure on the lowest receptacle index. If no receptacle is known, the
    // enclosure counts as its own primary.
    ArrayList<unsigned short> order(4);
    receptacleOrder(enclPid, &order);
    *primary = order.getCount() > 0 ? order.get(0) : enclPid;
    return 0;
}

// Decides whether an enclosure gets a row of its own and which partners that row names. Outside a
// multipath group neither output is written, so callers start with true and "-". For the order 9,
// 5, enclosure 9 is displayable with partner text "5", while 5 is not displayable.
int DriveDataManager::checkEnclPartnerPersistentIdTable(unsigned short enclPid, bool* isDisplayable,
                                                        std::string& enclPartPIDs)
{
    if (isDisplayable == nullptr) {
        return -1;
    }
    if (!isEnclosureInMultipath(enclPid)) {
        return 0;
    }
    ArrayList<unsigned short> order(4);
    receptacleOrder(enclPid, &order);
    std::string text;
    for (U16 i = 0; i < order.getCount(); ++i) {
        if (order.get(i) == enclPid) {
            continue;
        }
        if (!text.empty()) {
            text += ", ";
        }
        text += std::to_string(order.get(i));
    }
    // 73 five-digit ids with their separators take 509 characters, so longer lists are cut,
    // possibly within an id.
    if (text.size() > 511) {
        text.resize(511);
    }
    enclPartPIDs = text.empty() ? "-" : text;
    // An empty order leaves the enclosure displayable, so a group without known receptacles does
    // not vanish from the output.
    if (order.getCount() > 0 && order.get(0) != enclPid) {
        *isDisplayable = false;
    }
    return 0;
}

// Appends to the ids without clearing them. With primariesOnly, one enclosure stands for each
// ordered multipath group; otherwise every listed enclosure is given.
int DriveDataManager::getShownEnclosureIds(bool primariesOnly, std::vector<U16>* ids)
{
    ArrayList<CLI_ENCL_INFO*> encls(4);
    int status = getAllEnclosureList(&encls);
    for (U16 i = 0; status == 0 && i < encls.getCount(); ++i) {
        bool displayable = true;
        std::string partners = "-";
        if (primariesOnly) {
            checkEnclPartnerPersistentIdTable(encls.get(i)->deviceId, &displayable, partners);
        }
        if (displayable) {
            ids->push_back(encls.get(i)->deviceId);
        }
    }
    // The summary records belong to this method and are released here, whatever the status; the
    // ids were copied before.
    deleteElements(encls);
    return status;
}

int DriveDataManager::getAllEnclosureList(ArrayList<CLI_ENCL_INFO*>* list)
{
    DEBUG_LOG(3, "DriveDataManager::getAllEnclosureList Entering");
    int status = getEnclosureInfo();
    if (status != 0) {
        return status;
    }
    Qk8Walk<QK8_ENCL_INFO> encls(m_enclArrayInfo);
    for (U16 i = 0; i < encls.count(); ++i) {
        const QK8_ENCL_INFO* e = encls.at(i);
        // A virtual enclosure without an SES device is no enclosure of its own.
        if (e->type == QK8_ENCL_TYPE_VIRTUAL && e->enclSesPersistentId == 0xFFFF) {
            continue;
        }
        // Members not set below keep the defaults of the record, among them index, slotOffset and
        // pdId.
        auto* r = new CLI_ENCL_INFO();
        r->deviceId = e->enclPersistentId;
        r->enclSesDeviceId = e->enclSesPersistentId;
        r->slotCount = e->slotCount;
        r->psCount = e->psCount;
        r->fanCount = e->fanCount;
        r->tempSensorCount = e->tempSensorCount;
        r->alarmCount = e->alarmCount;
        r->SIMCount = e->SIMCount;
        r->type = e->type;
        r->isFault = e->isFault;
        r->enclLevel = e->enclLevel;
        r->subtype = e->subtype;
        r->elemMgmtType = e->elemMgmtType;
        r->enclState = e->enclState;
        r->pdCount = m_enclSlotMapArrayInfo
                         ? static_cast<U16>(getEnclNumDrives(e->enclPersistentId, m_enclSlotMapArrayInfo))
                         : 0;
        list->add(r);
    }
    return 0;
}

// Counts partner groups rather than enclosures, so an enclosure reached over two paths counts
// once. Without a partner list the output is not written, which is why the caller starts it at 0.
U32 DriveDataManager::getEnclosureCount(U16* count)
{
    int status = getEnclosureInfo();
    if (status != 0) {
        return static_cast<U32>(status);
    }
    bool virtualWithoutSes = false;
    Qk8Walk<QK8_ENCL_INFO> encls(m_enclArrayInfo);
    for (U16 i = 0; i < encls.count(); ++i) {
        virtualWithoutSes |= encls.at(i)->type == QK8_ENCL_TYPE_VIRTUAL && encls.at(i)->enclSesPersistentId == 0xFFFF;
    }
    if (m_enclPartnerListArrayInfo != nullptr) {
        Qk8Walk<QK8_ENCL_PARTNER_LIST> groups(m_enclPartnerListArrayInfo,
                                              offsetof(QK8_ENCL_PARTNER_LIST, enclPartnerPersistentIds));
        // A virtual enclosure without an SES device is left out of the list, so its group is taken
        // off too: 3 groups become 2. The test for n above 0 keeps the subtraction from wrapping
        // to 65535.
        U16 n = groups.count();
        *count = virtualWithoutSes && n > 0 ? static_cast<U16>(n - 1) : n;
    }
    return 0;
}

// Refreshes the configuration first, then searches its drive list for the id. Both outputs are
// written only when the drive is found; -1 covers a missing list as well as an unknown drive.
int DriveDataManager::getEnclSlotIDs(U64 pdPersistentId, U16* enclId, U16* slotId)
{
    ConfigDataManager* config = nullptr;
    int status = refreshedConfig(&config);
    if (status != 0) {
        return status;
    }
    auto* drives = config->getPdList();
    if (drives == nullptr) {
        return -1;
    }
    for (U16 i = 0; i < drives->getCount(); ++i) {
        PdIdQki* id = drives->get(i) ? drives->get(i)->getPdIdQkiObject() : nullptr;
        if (id != nullptr && id->getDeviceId() == pdPersistentId) {
            *enclId = id->getEnclIndex();
            *slotId = id->getSlotNumber();
            return 0;
        }
    }
    return -1;
}

int DriveDataManager::deviceRead(U16 pid, const U8* cdb, U8 cdbLength, U8* buffer, U32 length, U16 timeout)
{
    return deviceCommand(pid, cdb, cdbLength, buffer, length, AK8_DIR_READ, timeout);
}

int DriveDataManager::deviceCommand(U16 pid, const U8* cdb, U8 cdbLength, U8* buffer, U32 length, U32 flags,
                                    U16 timeout)
{
    ArkLIBFacadeDevicePassthru* facade = ArkLIBFacadeDevicePassthru::getInstance();
    _AK8_SCSI_PASSTHRU_T request{};
    request.lun = 0;
    request.timeout = timeout;
    request.persistentId = pid;
    request.cdbLength = cdbLength;
    // The length is not checked here: the command must fit the request's cdb array.
    memcpy(request.cdb, cdb, cdbLength);
    _CLI_PT_DATA_BUF_T data{};
    data.address = reinterpret_cast<U64>(buffer);
    // Without a buffer the command carries no data, so length and direction are cleared whatever
    // the caller passed.
    data.length = buffer != nullptr ? length : 0;
    data.flags = buffer != nullptr ? flags : AK8_DIR_NONE;
    return facade->issueSCSIPassthru(getTriModeCtrlId(), &request, &data);
}

int DriveDataManager::getEnclInquiryData(U8** buffer, U16 sesDeviceId)
{
    // A standard INQUIRY with allocation length 0xF8, which is 248 and must match the length
    // below. The caller provides at least that many bytes.
    const U8 cdb[6] = {0x12, 0x00, 0x00, 0x00, 0xF8, 0x00};
    return deviceRead(sesDeviceId, cdb, sizeof cdb, *buffer, 248, 10);
}

U32 DriveDataManager::extractEnclInquiryData(U8* inquiry, _ENCL_INQUIRY_DATA* out)
{
    // No terminator is written. The texts end properly because each array is longer than its field
    // and the caller zeroed the record. Unprintable bytes become spaces, and trailing spaces stay.
    auto field = [&](char* to, size_t from, size_t n) {
        for (size_t i = 0; i < n; ++i) {
            const unsigned char c = inquiry[from + i];
            to[i] = std::isprint(c) ? static_cast<char>(c) : ' ';
        }
    };
    // Offsets of the standard INQUIRY data: vendor in bytes 8 to 15, product in 16 to 31, revision
    // in 32 to 35, vendor specific text from 36.
    field(out->VendorID, 8, 8);
    field(out->ProdID, 16, 16);
    field(out->ProdRevLevel, 32, 4);
    field(out->VendorSpecific, 36, 20);
    return 0;
}

// Reads the list of supported vital product data pages first and asks for the serial number page,
// 0x80, only if it is listed. On success the caller owns the page and releases it with delete[];
// on failure the output is untouched.
int DriveDataManager::getEnclosureSerialNum(U16 sesDeviceId, U8** page)
{
    std::vector<U8> supported(32, 0);
    U8 cdb[6] = {0x12, 0x01, 0x00, 0x00, 0x20, 0x00};
    int status = deviceRead(sesDeviceId, cdb, sizeof cdb, supported.data(), 32, 0);
    if (status != 0) {
        return status;
    }
    U32 length = supported[3];
    U32 dataLength = 32;
    if (length > 32) {
        supported.assign(length + 4, 0);
        // The allocation length is 16 bits: a list of 252 or more codes needs byte 3.
        cdb[3] = static_cast<U8>((length + 4) >> 8);
        // For 252 codes the length is 256, or 0x0100, so byte 3 becomes 0x01 and byte 4 0x00.
        cdb[4] = static_cast<U8>(length + 4);
        status = deviceRead(sesDeviceId, cdb, sizeof cdb, supported.data(), length + 4, 0);
        if (status != 0) {
            return status;
        }
        length = supported[3];
        dataLength = length;
    }
    bool listed = false;
    // The page codes start at byte 4. The second limit keeps the search inside the bytes held when
    // the announced count is larger.
    for (U32 i = 4; i < 4 + length && i < supported.size() && !listed; ++i) {
        listed = supported[i] == 0x80;
    }
    if (!listed) {
        return -1;
    }
    // Readers take byte 3's count of serial bytes: the page handed out holds all a
    // byte can count, zero past what the device was asked for.
    auto* serial = new U8[std::max<U32>(dataLength, 4 + 0xFF)]();
    const U8 read80[6] = {0x12, 0x01, 0x80, 0x00, static_cast<U8>(dataLength - 4), 0x00};
    status = deviceRead(sesDeviceId, read80, sizeof read80, serial, dataLength, 0);
    if (status != 0) {
        delete[] serial;
        return status;
    }
    *page = serial;
    return 0;
}

U32 DriveDataManager::getEnclPDInfo(U32 persistentId, QK8_PD_PATH_INFO_ARRAY** paths)
{
    ArkLIBFacadeDriveInfo* facade = ArkLIBFacadeDriveInfo::getInstance();
    DCMD_MBOX mbox{};
    mbox.s[0] = static_cast<U16>(persistentId);
    // Only the path record is requested. The caller releases it with qk8FreeRecord.
    return static_cast<U32>(facade->getDriveInfo(static_cast<U32>(getTriModeCtrlId()), mbox, nullptr, nullptr, nullptr,
                                                 nullptr, paths, nullptr, nullptr, nullptr));
}

void DriveDataManager::getConnectorTypeStr(U8 connectorType, char* text)
{
    pdConnectorTypeText(connectorType, text);
}

U32 DriveDataManager::getEnclBoxNumber(U32 enclPid, U32* boxNumber)
{
    int status = getEnclosureInfo();
    if (status != 0) {
        return static_cast<U32>(status);
    }
    if (m_enclOEMInfoArray == nullptr) {
        return static_cast<U32>(-1);
    }
    Qk8Walk<QK8_ENCL_OEM_INFO> oems(m_enclOEMInfoArray);
    for (U16 i = 0; i < oems.count(); ++i) {
        const QK8_ENCL_OEM_INFO* o = oems.at(i);
        if (o->enclPersistentId == enclPid) {
            // Bit 0x2 tells whether the box number is filled in, the same test getEnclObjData
            // makes before it shows the box. The first element of the enclosure decides.
            if ((o->capabilities & 0x2u) == 0) {
                return static_cast<U32>(-1);
            }
            *boxNumber = o->id.boxNumber;
            return 0;
        }
    }
    return static_cast<U32>(-1);
}

int DriveDataManager::enclSlotOfCommandDrive(U32 ctrlId, U64 pdPersistentId, U16* enclId, U16* slotId)
{
    // The lookup goes through the controller of the running command, so a drive on another
    // controller id gets -1 rather than a slot from the wrong one.
    DriveDataManager* manager = CLIHelper::controllerPtr_ ? getInstance(CLIHelper::controllerPtr_) : nullptr;
    if (manager == nullptr || static_cast<U32>(manager->getTriModeCtrlId()) != ctrlId) {
        return -1;
    }
    return manager->getEnclSlotIDs(pdPersistentId, enclId, slotId);
}

int DriveDataManager::refreshedConfig(ConfigDataManager** config)
{
    *config = ConfigDataManager::getInstance(getController());
    if (*config == nullptr) {
        return -1;
    }
    // The manager pointer is already set when the update fails, so callers must go by the status.
    return (*config)->updateConfig(getController(), false, false, true, false, false);
}

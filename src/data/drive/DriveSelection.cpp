// Drive selection of the object path (enclosures and slots, lists, ranges, eall and
// sall), the per-drive result rows, the drive checks of the virtual-drive commands and
// the two drive orders.
#include <algorithm>
#include <cctype>
#include <string>
#include <utility>
#include <vector>

#include "data/config/Array.h"
#include "data/config/ConfigDataManager.h"
#include "data/config/DiskGroup.h"
#include "data/config/PhysicalDevice.h"
#include "data/config/VirtualDisk.h"
#include "data/drive/DriveDataManager.h"
#include "data/drive/PdDataQki.h"
#include "grammar/CmdObject.h"
#include "grammar/KeyValue.h"
#include "grammar/TokenNumbers.h"
#include "output/DebugFileLogger.h"
#include "output/messages/CliStatus.h"
#include "output/messages/Resource.h"
#include "wire/qk8/LogicalDrive.h"

namespace {

constexpr U16 kNone = 0xFFFF;
constexpr U16 kAllSlots = TOKEN_OBJ_ALL;
constexpr U16 kLooseName = 0;
// Object paths expand lists and ranges of up to 65535 values each: the not-found rows
// of one selection stop here, so that a hostile path stays linear in what it names.
constexpr unsigned kMostRows = 1024;

U16 pidOf(PhysicalDevice* pd)
{
    U16 pid = kNone;
    if (pd == nullptr || pd->getDeviceId(&pid) != 0) {
        return kNone;
    }
    return pid;
}

// Drives whose key cannot be read come first; equal keys by persistent id.
int compareDrives(PhysicalDevice* a, PhysicalDevice* b)
{
    U16 ea = 0, eb = 0;
    const bool ra = a != nullptr && a->getEnclDeviceId(&ea) == 0;
    const bool rb = b != nullptr && b->getEnclDeviceId(&eb) == 0;
    if (ra != rb) {
        return ra ? 1 : -1;
    }
    if (ra && ea != eb) {
        return ea < eb ? -1 : 1;
    }
    if (ra) {
        U16 sa = 0, sb = 0;
        const bool qa = a->getSlotNumber(&sa) == 0;
        const bool qb = b->getSlotNumber(&sb) == 0;
        if (qa != qb) {
            return qa ? 1 : -1;
        }
        if (qa && sa != sb) {
            return sa < sb ? -1 : 1;
        }
    }
    // Ties by the persistent id of the identity, which needs no read.
    PdIdQki* ia = a ? a->getPdIdQkiObject() : nullptr;
    PdIdQki* ib = b ? b->getPdIdQkiObject() : nullptr;
    const U16 pa = ia ? ia->getDeviceId() : kNone, pb = ib ? ib->getDeviceId() : kNone;
    return pa < pb ? -1 : pa > pb ? 1 : 0;
}

std::string message(int id)
{
    return Resource::getInstance()->getCliMessage(id);
}

}  // namespace

int sortPhysicalDrives(PhysicalDevice** p1, PhysicalDevice** p2)
{
    return compareDrives(*p1, *p2);
}

int sortDrives(PhysicalDevice** p1, PhysicalDevice** p2)
{
    return compareDrives(*p1, *p2);
}

void DriveDataManager::buildDrvManagerCmdStatus(U16 enclId, U16 slotNumber, U16 drivePid, const char* cmdDescStr,
                                                std::string errMsg, int statusCode)
{
    char place[32];
    if (slotNumber == kNone) {
        snprintf(place, sizeof place, "%d:-", enclId);
    } else {
        snprintf(place, sizeof place, "%d:%d", enclId, slotNumber);
    }
    json::Object row;
    row["EID:Slt"] = json::String(place);
    if (drivePid == kNone) {
        row["PID"] = json::String("-");
    } else {
        row["PID"] = json::Number(drivePid);
    }
    row["Status"] = json::String(statusCode != 0 ? "Failure" : "Success");
    row["ErrType"] = json::String(errMsg);
    row["ErrCd"] = json::Number(statusCode, json::Number::HexDump);
    row["ErrMsg"] = json::String(cmdDescStr);
    arrDriveStatus.Insert(std::move(row));
}

int DriveDataManager::extractDriveList(Controller* controller, CmdObject* cmdObjectPtr,
                                       ArrayList<PhysicalDevice*>* drvListPtr, json::Array& arrList, bool updateConfig)
{
    DEBUG_LOG(3, "DriveDataManager::extractDriveList Entering");
    if (cmdObjectPtr == nullptr) {
        return -1;
    }
    json::Array& rows = arrDriveStatus;
    rows.Clear();
    arrList.Clear();
    ConfigDataManager* config = ConfigDataManager::getInstance(controller);
    if (config == nullptr) {
        return -1;
    }
    int status = config->updateConfig(controller, updateConfig, true, false, false, false);
    if (status != 0) {
        return status;
    }
    KeyValueAdapter options(*cmdObjectPtr->getAttributeList());
    const int enclosures = options(TOKEN_OBJ_ENCLOSURE);
    const int slots = options(TOKEN_OBJ_SLOT);
    if (enclosures == 0 || slots == 0) {
        return -1;
    }
    const bool allSlots = static_cast<U32>(*options(TOKEN_OBJ_SLOT, 0)) == kAllSlots;
    std::string first = options(TOKEN_OBJ_ENCLOSURE, 0)->getValue();
    for (char& c : first) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    const bool allEnclosures = first == "EALL";
    PdList* drives = config->getPdList();
    if (drives == nullptr || drives->getCount() == 0) {
        return allEnclosures && allSlots ? 0 : -1;
    }
    // Temporaries that grow with the path's lists: kept in vectors, which grow in
    // constant amortised time (the program's list grows by four).
    std::vector<U16> known;
    status = getShownEnclosureIds(allEnclosures, &known);
    if (status != 0) {
        return status;
    }
    std::vector<U16> requested;
    if (allEnclosures) {
        requested = known;
    } else {
        requested.reserve(static_cast<size_t>(enclosures));
        for (int i = 0; i < enclosures; ++i) {
            const U16 id = static_cast<U16>(*options(TOKEN_OBJ_ENCLOSURE, i));
            if (id != kNone) {
                requested.push_back(id);
            }
        }
    }
    // The views name a drive outside every enclosure by enclosure 0 (its primary path
    // names none); unless an enclosure has that id, enclosure 0 selects those drives.
    bool loose = std::find(requested.begin(), requested.end(), kLooseName) != requested.end() &&
                 std::find(known.begin(), known.end(), kLooseName) == known.end();
    if (loose) {
        loose = false;
        for (U16 i = 0; i < drives->getCount() && !loose; ++i) {
            PdIdQki* id = drives->get(i) ? drives->get(i)->getPdIdQkiObject() : nullptr;
            loose = id != nullptr && id->getEnclIndex() == kNone && id->getDeviceId() != kNone;
        }
    }
    const U16 before = drvListPtr->getCount();
    for (const U16 named : requested) {
        const bool outside = loose && named == kLooseName;
        const U16 e = outside ? kNone : named;
        const bool found = outside || std::find(known.begin(), known.end(), e) != known.end();
        char notFound[64];
        snprintf(notFound, sizeof notFound, "Enclosure %d not found", named);
        if (!found && rows.Size() >= kMostRows) {
            continue;
        }
        if (!found && allSlots) {
            buildDrvManagerCmdStatus(named, kNone, kNone, notFound, "CLI", -1);
            continue;
        }
        if (allSlots) {
            for (U16 i = 0; i < drives->getCount(); ++i) {
                PhysicalDevice* pd = drives->get(i);
                PdIdQki* id = pd ? pd->getPdIdQkiObject() : nullptr;
                U16 encl = kNone;
                if (id != nullptr && id->getEnclIndex() == e && id->getDeviceId() != kNone &&
                    pd->getEnclDeviceId(&encl) == 0) {
                    drvListPtr->add(pd);
                }
            }
            continue;
        }
        for (int s = 0; s < slots; ++s) {
            const U16 slot = static_cast<U16>(*options(TOKEN_OBJ_SLOT, s));
            if (rows.Size() >= kMostRows && !found) {
                break;
            }
            if (!found) {
                buildDrvManagerCmdStatus(named, slot, kNone, notFound, "CLI", -1);
                continue;
            }
            EnclSlotId place(e, slot);
            PhysicalDevice* pd = config->getPd(&place);
            U16 encl = kNone;
            if (pd == nullptr || pd->getEnclDeviceId(&encl) != 0) {
                if (rows.Size() < kMostRows) {
                    buildDrvManagerCmdStatus(named, slot, kNone, "Drive not found", "CLI", -1);
                }
            } else {
                drvListPtr->add(pd);
            }
        }
    }
    if (!rows.Empty()) {
        arrList = rows;
    }
    if (drvListPtr->getCount() == before) {
        return allEnclosures && allSlots ? 0 : -1;
    }
    drvListPtr->sort(sortDrives);
    return 0;
}

bool DriveDataManager::GivenPdsValid(KeyValueAdapter& keyValues)
{
    ConfigDataManager* config = ConfigDataManager::getInstance(getController());
    PdList* drives = config ? config->getPdList() : nullptr;
    if (drives == nullptr || drives->getCount() == 0) {
        return false;
    }
    int listed = 0;
    for (int i = 0; i < keyValues(TOKEN_DG); ++i) {
        listed += static_cast<int>(static_cast<U32>(*keyValues(TOKEN_DG, i)));
    }
    if (keyValues(TOKEN_OBJ_PD) == 0 || static_cast<U32>(*keyValues(TOKEN_OBJ_PD, 0)) == kAllSlots) {
        return true;
    }
    for (int i = 0; i < listed; ++i) {
        KeyValue* slot = keyValues(TOKEN_OBJ_PD, i);
        KeyValue* encl = keyValues(TOKEN_OBJ_ENCLOSURE, i);
        // Fewer drives named than the groups count: the list is not valid.
        if (slot == nullptr || encl == nullptr) {
            return false;
        }
        EnclSlotId place(static_cast<U16>(*encl), static_cast<U16>(*slot));
        PhysicalDevice* pd = config->getPd(&place);
        bool known = false;
        const U16 pid = pidOf(pd);
        for (U16 k = 0; pd != nullptr && k < drives->getCount() && !known; ++k) {
            known = pidOf(drives->get(k)) == pid;
        }
        if (!known) {
            return false;
        }
    }
    return true;
}

int DriveDataManager::getDgFromPds(ArrayList<ArrayList<PhysicalDevice*>*>* pdListListPtr, DiskGroup** dgPtrP,
                                   U8 raidLvl, std::string* errMsg)
{
    constexpr U8 kRaid1 = 1;
    ConfigDataManager* config = ConfigDataManager::getInstance(getController());
    auto fail = [&](int id, int result) {
        *errMsg = message(id);
        return result;
    };
    if (config == nullptr) {
        return fail(CLI_FAILED_TO_GET_CONFIG_INSTANCE, -1);
    }
    if (pdListListPtr == nullptr) {
        return fail(CLI_STAT_LD_CREATE_FAIL_DRIVE_NOT_FOUND, -1);
    }
    const U8 spans = static_cast<U8>(pdListListPtr->getCount());
    if (spans == 0) {
        return fail(CLI_STAT_LD_CREATE_FAIL_SPAN_NOT_FOUND, -1);
    }
    bool modeSet = false, allNew = false, online = false;
    U8 perSpan = 0;
    for (U8 s = 0; s < spans; ++s) {
        ArrayList<PhysicalDevice*>* span = pdListListPtr->get(s);
        if (span == nullptr) {
            return fail(CLI_STAT_LD_CREATE_FAIL_DRIVE_NOT_FOUND, -1);
        }
        const U8 count = static_cast<U8>(span->getCount());
        if (count == 0) {
            return fail(CLI_STAT_LD_CREATE_FAIL_DRIVE_CNT_ZERO, -1);
        }
        if (s == 0) {
            perSpan = count;
        } else if (raidLvl != kRaid1 && count != perSpan) {
            return fail(CLI_STAT_LD_CREATE_FAIL_INVALID_PARAMS, -1);
        }
        for (U16 d = 0; d < span->getCount(); ++d) {
            PhysicalDevice* pd = span->get(d);
            if (pd == nullptr) {
                continue;
            }
            bool configurable = false, isOnline = false;
            const int status = pd->isConfigurable(&configurable, &isOnline);
            if (!modeSet) {
                modeSet = true;
                allNew = status == 0 && configurable;
            }
            U16 state = 0;
            if (pd->getFwState(&state) != 0 || configurable != allNew) {
                return fail(CLI_PD_NOT_USE_IN_CR, CLI_PD_NOT_USE_IN_CR);
            }
            online |= isOnline;
        }
    }
    if (allNew) {
        *dgPtrP = nullptr;
        return 0;
    }
    if (!online) {
        return 0;
    }
    Array* array = nullptr;
    for (U8 s = 0; s < spans; ++s) {
        ArrayList<PhysicalDevice*>* span = pdListListPtr->get(s);
        if (span == nullptr || span->getCount() == 0 || span->get(0) == nullptr) {
            continue;
        }
        array = nullptr;
        if (span->get(0)->getArray(&array) != 0 || array == nullptr) {
            return fail(CLI_STAT_LD_CREATE_FAIL_INVALID_PARAMS, -1);
        }
        PdList* members = nullptr;
        if (array->getPdList(&members) != 0 || members == nullptr) {
            continue;
        }
        bool notOptimal = false;
        for (U16 m = 0; m < members->getCount(); ++m) {
            PhysicalDevice* pd = members->get(m);
            bool missing = false;
            if (pd != nullptr && pd->isPdMissing(&missing) == 0 && missing) {
                return fail(CLI_STAT_DRV_MISSING_IN_ARRAY, CLI_STAT_DRV_MISSING_IN_ARRAY);
            }
            if (pidOf(pd) == kNone) {
                VdList* vds = nullptr;
                if (array->getVdList(&vds) != 0 || vds == nullptr || vds->getCount() == 0) {
                    return fail(CLI_STAT_LD_CREATE_FAIL_INVALID_PARAMS, -1);
                }
                U8 state = 0;
                vds->get(0)->getState(&state);
                notOptimal |= state != QK8_LD_STATE_OPTIMAL;
            }
        }
        if (notOptimal) {
            continue;
        }
        if (members->getCount() != span->getCount()) {
            return fail(CLI_STAT_LD_CREATE_FAIL_DRVS_NOT_CONSIST, -1);
        }
        for (U16 m = 0; m < members->getCount(); ++m) {
            PhysicalDevice* pd = members->get(m);
            U16 me = kNone, ms = kNone;
            if (pd == nullptr || pd->getEnclDeviceId(&me) != 0 || pd->getSlotNumber(&ms) != 0) {
                return fail(CLI_STAT_LD_CREATE_FAIL_DRVS_NOT_CONSIST, -1);
            }
            bool listed = false;
            for (U16 d = 0; d < span->getCount() && !listed; ++d) {
                U16 de = kNone, ds = kNone;
                int status = span->get(d)->getEnclDeviceId(&de);
                if (status == 0) {
                    status = span->get(d)->getSlotNumber(&ds);
                }
                if (status != 0) {
                    return status;
                }
                listed = de == me && ds == ms;
            }
            if (!listed) {
                return fail(CLI_STAT_LD_CREATE_FAIL_DRVS_NOT_CONSIST, -1);
            }
        }
    }
    if (array == nullptr) {
        return 0;
    }
    DiskGroup* group = nullptr;
    if (array->getDiskGroup(&group) != 0 || group == nullptr) {
        return fail(CLI_STAT_LD_CREATE_FAIL_DG_NOT_FOUND, -1);
    }
    const int verdict = config->verfyDgAndPdsForCfgCreation(pdListListPtr, group);
    if (verdict != 0) {
        return fail(verdict, -1);
    }
    *dgPtrP = group;
    return 0;
}

// The drive parts of other commands' output: the drive and LUN tables of the
// controller show, the missing drives, drive progress, the LUN rows of spares, rows
// for lists of drive ids; and the unusable-drive query and the start of drive
// performance monitoring.
#include <string>
#include <utility>
#include <vector>

#include "data/Qk8Walk.h"
#include "data/config/Array.h"
#include "data/config/ConfigDataManager.h"
#include "data/config/DiskGroup.h"
#include "data/config/PhysicalDevice.h"
#include "data/drive/DriveDataManager.h"
#include "facade/ArkLIBFacadeCtrl.h"
#include "facade/ArkLIBFacadePerfMonitor.h"
#include "output/DebugFileLogger.h"
#include "output/messages/Resource.h"
#include "wire/MpiWire.h"
#include "wire/qk8/Config.h"
#include "wire/qk8/ControllerRequests.h"
#include "wire/qk8/Drive.h"

namespace {

constexpr U16 kNone = 0xFFFF;

bool seen(const std::vector<U16>& ids, U16 id)
{
    for (U16 x : ids) {
        if (x == id) {
            return true;
        }
    }
    return false;
}

}  // namespace

int DriveDataManager::readBasicDriveInfo(json::Object& driveInfo)
{
    ConfigDataManager* config = nullptr;
    const int status = refreshedConfig(&config);
    if (config == nullptr) {
        return -1;
    }
    if (status != 0) {
        return 0;
    }
    PdList* drives = config->getPdList();
    if (drives == nullptr) {
        return 0;
    }
    drives->sort(sortPhysicalDrives);
    json::Array table, luns;
    std::vector<U16> handled;
    for (U16 i = 0; i < drives->getCount(); ++i) {
        PhysicalDevice* pd = drives->get(i);
        U16 pid = kNone;
        if (pd == nullptr || pd->getDeviceId(&pid) != 0 || seen(handled, pid)) {
            continue;
        }
        json::Object row;
        if (pd->PdInfo(row) == 0 && !row.Empty()) {
            table.Insert(std::move(row));
        }
        pd->getAllLunInfo(luns);
        handled.push_back(pid);
    }
    if (table.Empty()) {
        return 0;
    }
    Resource* words = Resource::getInstance();
    driveInfo[words->STR_PD_DET_OBJ] = json::Number(static_cast<long>(table.Size()));
    snprintf(msgStr, sizeof msgStr, "%s LIST", words->STR_PD_OBJ);
    driveInfo[msgStr] = std::move(table);
    if (!luns.Empty()) {
        driveInfo["LU/NS LIST"] = std::move(luns);
    }
    driveInfo["Legacy Message"] = json::String(drives->get(0)->getLegends());
    return 0;
}

int DriveDataManager::getMissingDrvTable(json::Object& missingDriveInfo)
{
    if (getCtrlPersonality() == MPI3_IOCFACTS_PERSONALITY_EHBA) {
        return 0;
    }
    ConfigDataManager* config = nullptr;
    int status = refreshedConfig(&config);
    if (status != 0) {
        return status;
    }
    json::Array rows;
    int last = 0;
    U16 rowCount = 0;
    DgList* groups = config->getDgList();
    for (U16 dg = 0; groups != nullptr && dg < groups->getCount(); ++dg) {
        ReArrayList* arrays = nullptr;
        if (groups->get(dg) == nullptr || groups->get(dg)->getArrayList(&arrays) != 0 || arrays == nullptr) {
            continue;
        }
        // The rows of a span: the drive count of the group's first healthy array. A
        // group whose arrays are all missing keeps the count found before (0 at first).
        for (U16 a = 0; a < arrays->getCount(); ++a) {
            bool missing = true;
            PdList* members = nullptr;
            if (arrays->get(a)->isArrMissing(&missing) == 0 && !missing && arrays->get(a)->getPdList(&members) == 0 &&
                members != nullptr) {
                rowCount = members->getCount();
                break;
            }
        }
        for (U16 span = 0; span < arrays->getCount(); ++span) {
            Array* array = arrays->get(span);
            bool missing = false;
            last = array->isArrMissing(&missing);
            auto add = [&](U16 row) {
                json::Object r;
                r["DG"] = json::Number(dg);
                r["Span"] = json::Number(span);
                r["Row"] = json::Number(row);
                rows.Insert(std::move(r));
            };
            if (missing) {
                for (U16 row = 0; row < rowCount; ++row) {
                    add(row);
                }
                continue;
            }
            PdList* members = nullptr;
            if (array->getPdList(&members) != 0 || members == nullptr) {
                continue;
            }
            for (U16 row = 0; row < members->getCount(); ++row) {
                PhysicalDevice* pd = members->get(row);
                bool gone = false;
                if (pd == nullptr || (pd->isPdMissing(&gone) == 0 && gone)) {
                    add(row);
                }
            }
        }
    }
    if (!rows.Empty()) {
        missingDriveInfo["Missing Drives Count"] = json::Number(static_cast<long>(rows.Size()));
        missingDriveInfo["Missing Drives"] = std::move(rows);
    }
    return last;
}

int DriveDataManager::readDriveProgInfo(json::Object& driveProgInfo)
{
    ConfigDataManager* config = nullptr;
    int status = refreshedConfig(&config);
    if (status != 0) {
        return status;
    }
    PdList* drives = config->getPdList();
    if (drives == nullptr) {
        return status;
    }
    drives->sort(sortPhysicalDrives);
    json::Array table;
    std::vector<U16> handled;
    for (U16 i = 0; i < drives->getCount(); ++i) {
        PhysicalDevice* pd = drives->get(i);
        U16 pid = kNone;
        if (pd == nullptr || pd->getDeviceId(&pid) != 0 || seen(handled, pid)) {
            continue;
        }
        handled.push_back(pid);
        json::Object progress;
        pd->PdProgInfo(progress);
        if (!progress.Empty()) {
            table.Insert(std::move(progress));
        }
    }
    if (!table.Empty()) {
        snprintf(msgStr, sizeof msgStr, "%s Operations Progress Information", Resource::getInstance()->STR_PD_OBJ);
        driveProgInfo[msgStr] = std::move(table);
    }
    return status;
}

int DriveDataManager::getSparePDLUNInfo(U16 arrRef, json::Array& arrSpareLunInfo)
{
    ConfigDataManager* config = nullptr;
    int status = refreshedConfig(&config);
    if (status != 0) {
        return status;
    }
    ArrayList<QK8_PD_AU_REF> refs(4);
    Qk8Walk<QK8_SPARE_AU_QKARRAY_MAP> map(config->getSpareAUArrayMapInfo());
    for (U16 i = 0; i < map.count(); ++i) {
        if (map.at(i)->associatedArrayRef.qkDevRef.persistentId == arrRef) {
            refs.add(map.at(i)->pdAuRef);
        }
    }
    PdList* drives = config->getPdList();
    for (U16 d = 0; drives != nullptr && d < drives->getCount(); ++d) {
        PhysicalDevice* pd = drives->get(d);
        U16 pid = kNone;
        if (pd == nullptr || pd->getDeviceId(&pid) != 0) {
            continue;
        }
        for (U16 r = 0; r < refs.getCount(); ++r) {
            if (refs.get(r).ref.qkDevRef.persistentId != pid) {
                continue;
            }
            U16 state = 0;
            bool multi = false;
            status = pd->getFwState(&state);
            if (status == 0 && (status = pd->isDriveMultiLUN(&multi)) == 0 && multi) {
                json::Object row;
                status = pd->getSpecificLunInfo(refs.get(r), state, row);
                if (!row.Empty()) {
                    arrSpareLunInfo.Insert(std::move(row));
                }
            }
        }
    }
    return status;
}

int DriveDataManager::showDriveFromBitMap(int* pdIdList, int pdCount, json::Array& arrDrive)
{
    ConfigDataManager* config = ConfigDataManager::getInstance(getController());
    PdList* drives = config ? config->getPdList() : nullptr;
    if (drives == nullptr) {
        return -1;
    }
    drives->sort(sortPhysicalDrives);
    int status = 0;
    for (int i = 0; i < pdCount; ++i) {
        for (U16 d = 0; d < drives->getCount(); ++d) {
            PhysicalDevice* pd = drives->get(d);
            U16 pid = kNone, encl = kNone, slot = kNone;
            if (pd == nullptr || pd->getDeviceId(&pid) != 0 || pid != pdIdList[i]) {
                continue;
            }
            status = pd->getEnclDeviceId(&encl);
            if (status == 0) {
                status = pd->getSlotNumber(&slot);
            }
            if (status != 0) {
                continue;
            }
            std::string place = encl == kNone ? " " : std::to_string(encl);
            place.append(":").append(std::to_string(slot));
            json::Object row;
            row["EID:Slt"] = json::String(place);
            row["PID"] = json::Number(pid);
            arrDrive.Insert(std::move(row));
            break;
        }
    }
    return status;
}

int DriveDataManager::getUnusableDriveList(QK8_BITMAP** bitMap)
{
    ArkLIBFacadeCtrl* facade = ArkLIBFacadeCtrl::getInstance();
    DCMD_MBOX mbox{};
    mbox.b[0] = QK8_QUERY_TYPE_PD_STATE;
    mbox.w[1] = QK8_PD_STATE_UNUSABLE;
    return facade->getQueryList(static_cast<U32>(getTriModeCtrlId()), mbox, bitMap);
}

int DriveDataManager::startDPM(ArrayList<PhysicalDevice*>* pdListPtr, int delay, int maxconcupd)
{
    const U16 n = pdListPtr ? pdListPtr->getCount() : 0;
    const U32 bytes = (static_cast<U32>(n) + 2) * 4;
    auto* refs = static_cast<QK8_REF_ARRAY*>(qk8AllocRecord(bytes));
    if (refs == nullptr) {
        return -1;
    }
    refs->arrayHeader.info = 0;
    refs->arrayHeader.availableNumberOfElements = n;
    refs->arrayHeader.numberOfArrayElements = n;
    refs->arrayHeader.sizeOfEachElementInBytes = 4;
    for (U16 i = 0; i < n; ++i) {
        U16 pid = kNone, seq = 0;
        pdListPtr->get(i)->getDeviceId(&pid);
        pdListPtr->get(i)->getSeqNum(&seq);
        refs->refArray[i].qkDevRef.persistentId = pid;
        refs->refArray[i].qkDevRef.seqNum = seq;
    }
    DCMD_MBOX mbox{};
    mbox.s[0] = static_cast<U16>(delay);
    mbox.s[1] = static_cast<U16>(maxconcupd);
    ArkLIBFacadePerfMonitor* facade = ArkLIBFacadePerfMonitor::getInstance();
    int status = static_cast<int>(facade->startDPM(static_cast<U32>(getTriModeCtrlId()), mbox, refs));
    qk8FreeRecord(refs);
    return status;
}

// Foreign configurations: the scan for drives that carry one, the configuration read
// into the graph with the firmware's bitmap and reasons of the drives it cannot
// import, import and clear, and the importable and non-importable drive tables.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "data/PdOutputTexts.h"
#include "data/Qk8Walk.h"
#include "data/config/ConfigDataManager.h"
#include "data/config/ForeignBuffers.h"
#include "data/config/PhysicalDevice.h"
#include "data/controller/CtrlDataManager.h"
#include "facade/ArkLIBFacadeForeign.h"
#include "output/DebugFileLogger.h"
#include "output/messages/Resource.h"

namespace {

// Marks a reference that points at nothing. In a span it means an array without a logical drive;
// in the LD parameters and the array-to-drive map the entry is skipped.
constexpr U16 kNoId = 0xFFFF;
// Compared with the state field of a QK8_LD_PARAMETERS record.
constexpr U8 kLdOffline = 0;

json::TrivialType_T<std::string> text(const std::string& s)
{
    return json::TrivialType_T<std::string>(s);
}

// The persistent ids of a reference array, in order.
std::vector<U16> idsOf(QK8_REF_ARRAY* refs)
{
    std::vector<U16> ids;
    Qk8Walk<QK8_REF> walk(refs);
    for (U16 i = 0; i < walk.count(); ++i)
        ids.push_back(walk.at(i)->qkDevRef.persistentId);
    return ids;
}

// On false *id must not be used: the drive was null or its id could not be read.
bool deviceIdOf(PhysicalDevice* pd, U16* id)
{
    return pd && pd->getDeviceId(id) == 0;
}

// The first drive of the list with that PdIdQki id whose import question is answered;
// *status is the last answer's status. Null when none answers.
PhysicalDevice* importAnswer(PdList* list, U16 id, bool* allowed, int* status)
{
    // A matching drive that fails to answer does not end the search; a later entry with the same
    // id may still answer. When no entry matches, *status keeps what the caller had in it.
    for (U16 i = 0; list && i < list->getCount(); ++i) {
        PhysicalDevice* pd = list->get(i);
        if (!pd || !pd->getPdIdQkiObject() || pd->getPdIdQkiObject()->getDeviceId() != id)
            continue;
        *status = pd->isForeignImportAllowed(allowed);
        if (*status == 0)
            return pd;
    }
    return nullptr;
}

// False when PdInfo fails and also when it succeeds but writes nothing, so callers never insert an
// empty row.
bool rowOf(PhysicalDevice* pd, json::Object& row)
{
    return pd->PdInfo(row) == 0 && !row.Empty();
}

}  // namespace

// The two output pointers are written only for status 0 and 4. On any other status they keep their
// old values, so the caller has to set them before the call.
int ConfigDataManager::scanForeignCfg(QK8_REF_ARRAY** unlockedPds, QK8_REF_ARRAY** lockedPds)
{
    DEBUG_LOG(3, "ConfigDataManager::scanForeignCfg Entering");
    ArkLIBFacadeForeign* facade = ArkLIBFacadeForeign::getInstance();
    QK8_REF_ARRAY* unlocked = nullptr;
    QK8_REF_ARRAY* locked = nullptr;
    int status = facade->scanForeignConfig(static_cast<U32>(m_TriModeCtrlId), &unlocked, &locked);
    // Locked foreign drives come with status 4 and both lists.
    if (status == 0 || status == 4) {
        *unlockedPds = unlocked;
        *lockedPds = locked;
    }
    DEBUG_LOG(3, "ConfigDataManager::scanForeignCfg Exiting status %d", status);
    return status;
}

// Sizes the bitmap and the reason buffer from the controller's largest persistent id and lets
// readConfiguration fill them while it builds the foreign graph. Returns that read's status, or -1
// when the id is not available or the buffers cannot be allocated.
int ConfigDataManager::getForeignConfig()
{
    CtrlDataManager* ctrl = CtrlDataManager::getInstance(controllerPtr_);
    U16 maxId = 0;
    if (ctrl == nullptr || ctrl->getMaxPersistentId(&maxId) != 0)
        return -1;
    ForeignBuffers b;
    if (!allocForeignBuffers(maxId, b))
        return -1;
    // Whether the buffers were taken is judged afterwards by the member pointer and not by the
    // status. The bitmap pointer alone decides for both buffers, so readConfiguration has to store
    // the two together or neither.
    int status = readConfiguration(b.bitmap, b.reasons, true);
    // Buffers the graph took stay with the other records until freeList.
    if (m_nonImportableDriveBitmapBuffer == b.bitmap) {
        records_.add(b.bitmap);
        records_.add(b.reasons);
    } else {
        // Nothing else points at the buffers in this case, whatever the status was.
        freeForeignBuffers(b);
    }
    return status;
}

int ConfigDataManager::importForeignConfig()
{
    ArkLIBFacadeForeign* facade = ArkLIBFacadeForeign::getInstance();
    // The lookup serves only as a gate: without controller data no command is sent. The graph held
    // by this manager is not read again after the import.
    if (CtrlDataManager::getInstance(controllerPtr_) == nullptr)
        return -1;
    return facade->importForeignConfig(static_cast<U32>(m_TriModeCtrlId));
}

int ConfigDataManager::clearForeignConfig()
{
    ArkLIBFacadeForeign* facade = ArkLIBFacadeForeign::getInstance();
    if (CtrlDataManager::getInstance(controllerPtr_) == nullptr)
        return -1;
    return facade->clearForeignConfig(static_cast<U32>(m_TriModeCtrlId));
}

std::string ConfigDataManager::getNonImportableReasonMessage(U32 reasonCode)
{
    return foreignReasonText(reasonCode, isOEMkl);
}

// A drive whose id cannot be read counts as no match, and a null list holds nothing.
bool ConfigDataManager::isNonImportableDriveAdded(ArrayList<PhysicalDevice*>* list, U16 persistentId)
{
    for (U16 i = 0; list && i < list->getCount(); ++i) {
        U16 id = 0;
        if (deviceIdOf(list->get(i), &id) && id == persistentId)
            return true;
    }
    return false;
}

// The sizes the buffers were allocated with follow from the same maximum id; the
// firmware's own counts are never taken beyond them.
static bool foreignBufferSizes(Controller* controller, U32* bitmapBytes, U32* reasonEntries)
{
    CtrlDataManager* ctrl = CtrlDataManager::getInstance(controller);
    U16 maxId = 0;
    // With a maximum id of 256 the bitmap has (256 + 31) / 32 + 1 = 9 words, 36 bytes after the
    // header. The added word matters here: bit 256 is the first bit of the ninth word.
    if (ctrl == nullptr || ctrl->getMaxPersistentId(&maxId) != 0)
        return false;
    *bitmapBytes = static_cast<U32>(sizeof(QK8_API_HEADER)) + 4 * ((maxId + 31u) / 32 + 1);
    *reasonEntries = maxId;
    return true;
}

// Works in two passes: the first collects the drives into the list, the second makes a row for
// each drive in it, including those the caller had put there before. With null rows only the list
// is filled. The status is overwritten at each drive, so the one returned belongs to the last
// drive asked.
int ConfigDataManager::getImportableDrives(QK8_REF_ARRAY* unlockedPds, ArrayList<PhysicalDevice*>* importable,
                                           json::Array* rows)
{
    int status = 0;
    std::vector<U16> blocked;
    U32 bitmapBytes = 0, reasonEntries = 0;
    if (foreignBufferFilled(m_nonImportableDriveBitmapBuffer) &&
        foreignBufferSizes(controllerPtr_, &bitmapBytes, &reasonEntries))
        blocked = decodeNonImportableIds(m_nonImportableDriveBitmapBuffer, bitmapBytes);
    if (unlockedPds && importable) {
        // A drive has to pass both tests: its own answer must allow the import, and the firmware's
        // bitmap must not name it. Without a filled bitmap the drive's answer decides alone.
        for (U16 id : idsOf(unlockedPds)) {
            bool allowed = false;
            PhysicalDevice* pd = importAnswer(m_pdListPtr_, id, &allowed, &status);
            if (pd && allowed && std::find(blocked.begin(), blocked.end(), id) == blocked.end())
                importable->add(pd);
        }
    }
    for (U16 i = 0; importable && rows && i < importable->getCount(); ++i) {
        json::Object row;
        PhysicalDevice* pd = importable->get(i);
        if (pd == nullptr)
            continue;
        status = pd->PdInfo(row);
        if (status == 0 && !row.Empty())
            rows->Insert(row);
    }
    return status;
}

int ConfigDataManager::getNonImportableDrives(QK8_REF_ARRAY* unlockedPds, QK8_REF_ARRAY* lockedPds,
                                              ArrayList<PhysicalDevice*>* nonImportable, json::Array* rows)
{
    if (nonImportable == nullptr)
        return -1;
    int status = 0;
    U32 bitmapBytes = 0, reasonEntries = 0;
    bool sized = foreignBufferSizes(controllerPtr_, &bitmapBytes, &reasonEntries);
    // The reasons are used only when the sizes are known, because reasonEntries is the bound for
    // every lookup in that buffer.
    bool reasonsFilled = sized && foreignBufferFilled(m_nonImportableDriveReasons);
    // Goes through the whole drive list, but the check against nonImportable lets in only the
    // first entry with a given id. Callers may therefore pass the same id more than once.
    auto addUnique = [&](U16 id) {
        for (U16 i = 0; m_pdListPtr_ && i < m_pdListPtr_->getCount(); ++i) {
            U16 got = 0;
            PhysicalDevice* pd = m_pdListPtr_->get(i);
            if (deviceIdOf(pd, &got) && got == id && !isNonImportableDriveAdded(nonImportable, id))
                nonImportable->add(pd);
        }
    };
    // A drive without a row or a readable id is left out of the table but stays in nonImportable.
    auto unlockedRow = [&](PhysicalDevice* pd, bool withReason) {
        json::Object row;
        U16 id = 0;
        if (!rowOf(pd, row) || !deviceIdOf(pd, &id))
            return;
        row["Locked"] = text("No");
        row["KeyId"] = text("-");
        if (withReason) {
            // Ids at or above the entries held have no reason of their own.
            U32 code = 0;
            row["Reason"] = text(nonImportableReasonOf(m_nonImportableDriveReasons, reasonEntries, id, code)
                                     ? getNonImportableReasonMessage(code)
                                     : std::string("-"));
        }
        if (rows)
            rows->Insert(row);
    };

    // A filled bitmap is the firmware's own verdict and replaces the questions to each drive and
    // the search through spans and arrays in the other branch.
    if (sized && foreignBufferFilled(m_nonImportableDriveBitmapBuffer)) {
        for (U16 id : decodeNonImportableIds(m_nonImportableDriveBitmapBuffer, bitmapBytes))
            addUnique(id);
        // These rows are written before the locked drives are appended below; later, the locked
        // ones would also get a row that says "No".
        for (U16 i = 0; i < nonImportable->getCount(); ++i)
            if (nonImportable->get(i))
                unlockedRow(nonImportable->get(i), reasonsFilled);
    } else {
        std::vector<U16> unlocked = idsOf(unlockedPds);
        for (U16 id : unlocked) {
            bool allowed = false;
            // A drive that gives no answer is not added here, but the array search below can still
            // bring it in.
            PhysicalDevice* pd = importAnswer(m_pdListPtr_, id, &allowed, &status);
            if (pd && !allowed && !isNonImportableDriveAdded(nonImportable, id))
                nonImportable->add(pd);
        }
        // Arrays without a logical drive and those of offline logical drives.
        std::vector<U16> arrays;
        // Suppose one span has no logical drive and lies on array 2, another ties LD 5 to array 3,
        // and LD 5 is offline. Arrays 2 and 3 are collected, then the drives the map places on
        // them, say 12 and 17. If the scan listed only 17 as unlocked, only 17 is added.
        Qk8Walk<QK8_SPAN> spans(m_spanInfoPtr);
        for (U16 i = 0; i < spans.count(); ++i)
            if (spans.at(i)->ldRef.qkDevRef.persistentId == kNoId)
                arrays.push_back(spans.at(i)->arrayRef.qkArrRef.index);
        Qk8Walk<QK8_LD_PARAMETERS> params(m_ldParamInfoPtr);
        std::vector<U16> offline;
        for (U16 i = 0; i < params.count(); ++i)
            if (params.at(i)->ref.qkDevRef.persistentId != kNoId && params.at(i)->state == kLdOffline)
                offline.push_back(params.at(i)->ref.qkDevRef.persistentId);
        for (U16 ld : offline)
            for (U16 i = 0; i < spans.count(); ++i)
                if (spans.at(i)->ldRef.qkDevRef.persistentId == ld)
                    arrays.push_back(spans.at(i)->arrayRef.qkArrRef.index);
        std::vector<U16> drives;
        Qk8Walk<QK8_QKARRAY_PD_MAP> map(m_arrayPdMapInfoPtr);
        // An array can be collected twice, which repeats its drives; addUnique drops the repeats.
        for (U16 a : arrays)
            for (U16 i = 0; i < map.count(); ++i)
                if (map.at(i)->arrayRef.qkArrRef.index == a && map.at(i)->pdRef.qkDevRef.persistentId != kNoId)
                    drives.push_back(map.at(i)->pdRef.qkDevRef.persistentId);
        for (U16 id : drives)
            if (std::find(unlocked.begin(), unlocked.end(), id) != unlocked.end())
                addUnique(id);
        for (U16 i = 0; i < nonImportable->getCount(); ++i)
            if (nonImportable->get(i))
                unlockedRow(nonImportable->get(i), false);
    }

    for (U16 id : idsOf(lockedPds)) {
        for (U16 i = 0; m_pdListPtr_ && i < m_pdListPtr_->getCount(); ++i) {
            PhysicalDevice* pd = m_pdListPtr_->get(i);
            U16 got = 0;
            if (!deviceIdOf(pd, &got) || got != id)
                continue;
            // Added before the row is built, so a locked drive whose PdInfo fails is still in the
            // list for the caller.
            nonImportable->add(pd);
            json::Object row;
            status = pd->PdInfo(row);
            if (status != 0)
                continue;
            if (row.Empty())
                break;
            // Starts as false so that a drive whose lock question leaves it unset is shown as
            // locked.
            bool bandOpen = false;
            pd->isDatabandNotLocked(&bandOpen);
            row["Locked"] = text(bandOpen ? "No(Needs Security Key)" : "Yes");
            std::string keyId;
            QK8_REF_ARRAY* sharing = nullptr;
            row["KeyId"] = text(pd->getKeyID(keyId, &sharing) == 0 ? keyId : std::string("-"));
            if (reasonsFilled)
                row["Reason"] = text(bandOpen ? "-" : "Locked");
            if (rows)
                rows->Insert(row);
            break;
        }
    }
    return status;
}

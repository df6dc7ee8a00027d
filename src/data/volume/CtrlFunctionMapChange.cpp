// Adding drives (whole or their addressable units) or virtual drives to a controller
// function, or removing them: it reads the configuration and the virtual drives, so it
// sits with them.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "data/Qk8Release.h"
#include "data/Qk8Walk.h"
#include "data/config/ConfigDataManager.h"
#include "data/config/PhysicalDevice.h"
#include "data/controller/CtrlDataManager.h"
#include "data/volume/VolumeDataManager.h"
#include "facade/ArkLIBFacadeConfig.h"
#include "facade/ArkLIBFacadeFunction.h"
#include "grammar/KeyValue.h"
#include "grammar/TokenNumbers.h"
#include "output/DebugFileLogger.h"
#include "output/messages/CliStatus.h"
#include "output/messages/Resource.h"
#include "output/rows/RowValues.h"
#include "wire/qk8/Function.h"
#include "wire/qk8/LogicalDrive.h"

namespace {

// Collects references to drives or virtual drives into one request array and sends it to the
// firmware, which maps them to a controller function or unmaps them. The function is looked up and
// the configuration refreshed first; then one of four branches fills the request: all virtual
// drives, listed ones, all drives, or listed drives. Virtual drives win when both kinds are given.
// In the listed branches an item that cannot be resolved becomes a status row in arrStat and the
// others still go out. The caller's message is written just on the path that reaches the firmware.
constexpr U8 kManagementOnly = 1u << 1;
// Marks a missing id: such map entries are skipped, and status rows that concern no particular
// virtual drive carry it.
constexpr U16 kNone = 0xFFFF;
// The grammar's "all" as the first value of a list.
constexpr U32 kAll = TOKEN_OBJ_ALL;

// A request array built here: the header and its elements, counted when sent.
template <class Element>
struct Request {
    // The header counts the elements in 16 bits, so a request has to stay at 65535 of them or
    // fewer.
    std::vector<Element> elements;
    // Lays the header and the elements end to end in one buffer, the form the facade calls take.
    // Three elements give the header followed by three times sizeof(Element) bytes. The result has
    // to outlive the call it is cast for, which is why the caller keeps it in a variable outside
    // the branches.
    std::vector<U8> bytes() const
    {
        std::vector<U8> b(sizeof(QK8_ARRAY_HEADER) + sizeof(Element) * elements.size(), 0);
        QK8_ARRAY_HEADER h{};
        h.availableNumberOfElements = h.numberOfArrayElements = static_cast<U16>(elements.size());
        h.sizeOfEachElementInBytes = sizeof(Element);
        memcpy(b.data(), &h, sizeof h);
        // An empty vector may return a null data pointer, and memcpy must not be given one even
        // for zero bytes.
        if (!elements.empty())
            memcpy(b.data() + sizeof h, elements.data(), sizeof(Element) * elements.size());
        return b;
    }
};

// "Drives - a, b" or "VDs - 1, 2": the first item after the lead, the rest after ", ".
void describe(std::string& text, const std::string& lead, const std::string& item)
{
    text += text.empty() ? lead : ", ";
    text += item;
}

// Gives "VDs - " when the product's word is "VD"; describe puts it before the first item.
std::string vdLead()
{
    char lead[64];
    snprintf(lead, sizeof lead, "%ss - ", rows::words()->STR_VD_OBJ);
    return lead;
}

std::string vdMapProp()
{
    char prop[64];
    snprintf(prop, sizeof prop, "%s Map", rows::words()->STR_VD_OBJ);
    return prop;
}

// "enclosure:slot" of a drive.
std::string driveText(PhysicalDevice* pd)
{
    // The zeros are what gets printed if a getter leaves its output untouched.
    U16 encl = 0, slot = 0;
    pd->getEnclDeviceId(&encl);
    pd->getSlotNumber(&slot);
    return std::to_string(encl) + ":" + std::to_string(slot);
}

// The reference is copied into its controller-function view, not cast to it, so the id is read
// without breaking aliasing rules.
U8 functionOf(const QK8_REF& r)
{
    QK8_CTRL_FUNC_REF_VIEW v;
    memcpy(&v, &r, sizeof v);
    return v.qkCtrlFuncRef.ctrlFuncId;
}

}  // namespace

int CtrlDataManager::setCtrlFunctionMapInfo(unsigned char ctrlFuncID, KeyValueAdapter KeyValues, std::string& mesg)
{
    // The number of enclosure and slot pairs to take, read from the first value of this token; 0
    // when it is absent.
    const U32 driveCount = KeyValues(TOKEN_DG) > 0 ? static_cast<U32>(*KeyValues(TOKEN_DG, 0)) : 0;
    // Zero sends the request down the physical-drive branch, whatever else was given.
    const int vdValues = KeyValues(TOKEN_OBJ_VD);
    // The function records have to be loaded before findCtrlFunction can search them.
    int status = getQkCtrlFuncInfo();
    if (status != 0)
        return status;
    QK8_CTRL_FUNC_INFO *entry = nullptr, *populated = nullptr;
    if (!findCtrlFunction(ctrlFuncID, &entry, &populated))
        return handleOutput(-1, "Function given is not found");
    const bool remove = KeyValues(TOKEN_REMOVE) > 0;
    const bool allVds = vdValues > 0 && static_cast<U32>(*KeyValues(TOKEN_OBJ_VD, 0)) == kAll;
    const bool allDrives =
        vdValues == 0 && KeyValues(TOKEN_OBJ_PD) > 0 && static_cast<U32>(*KeyValues(TOKEN_OBJ_PD, 0)) == kAll;
    // Just the two "all" forms are stopped here; listed items go on, and the firmware's status is
    // returned for them.
    if (!entry->status.isIOCapable && (allVds || allDrives)) {
        char text[200];
        snprintf(text, sizeof text,
                 "The targeted %s function is not IO capable and no device association is supported.",
                 rows::words()->STR_CTRL_OBJ);
        return handleOutput(-1, text);
    }
    // The drive lookups below read this configuration, so it is refreshed before any reference is
    // built. A failure returns -1 without a message.
    ConfigDataManager* config = ConfigDataManager::getInstance(controllerPtr_);
    if (config == nullptr || config->updateConfig(controllerPtr_, false, false, true, false, false) != 0)
        return -1;
    DCMD_MBOX mbox;
    memset(&mbox, 0, sizeof mbox);
    // The mailbox names the function and byte 4 the direction, 1 to remove and 0 to add; one
    // command serves both for each kind of item.
    mbox.w[0] = entry->ref.value;
    mbox.b[4] = remove ? 1 : 0;
    std::string description;
    std::vector<U8> sent;  // the request as sent

    if (vdValues > 0) {
        if (allVds) {
            // One call delivers both records: the map lists what is associated now, used for
            // removal, and the free array what can still be added.
            QK8_CTRL_FUNC_LD_MAP_ARRAY* map = nullptr;
            QK8_REF_ARRAY* free = nullptr;
            status = static_cast<int>(ArkLIBFacadeFunction::getInstance()->getControllerFuncLDMapInfo(
                getTriModeCtrlId(), ctrlFuncID, &map, &free));
            if (status != 0) {
                qk8FreeRecord(map);
                qk8FreeRecord(free);
                return status;
            }
            Request<QK8_REF> request;
            Qk8Walk<QK8_CTRL_FUNC_LD_MAP> entries(map);
            Qk8Walk<QK8_REF> freeRefs(free);
            if (remove) {
                for (U16 i = 0; i < entries.count(); ++i) {
                    const QK8_CTRL_FUNC_LD_MAP& e = *entries.at(i);
                    // Entries of other functions are passed over, and so are those with bit 1 of
                    // exposure set: an exposure of 2 or 3 is skipped, 0 or 1 is taken.
                    if (functionOf(e.ctrlFuncRef) != ctrlFuncID || (e.exposure & kManagementOnly))
                        continue;
                    request.elements.push_back(e.ldRef);
                    describe(description, vdLead(), std::to_string(e.ldRef.qkDevRef.persistentId));
                }
            } else {
                // The free array goes as the firmware gave it, and the description
                // stays empty: the firmware alone knows what the array maps.
                for (U16 i = 0; i < freeRefs.count(); ++i)
                    request.elements.push_back(*freeRefs.at(i));
            }
            // Both records can go now, since the request holds copies of the references and not
            // pointers into them.
            qk8FreeRecord(map);
            qk8FreeRecord(free);
            // For a removal this also covers a map whose entries were all filtered out above.
            if (request.elements.empty())
                return handleOutput(-1, Resource::getInstance()->getCliMessage(
                                            remove ? CLI_CTRL_NO_MAP_VDS_PRESENT : CLI_CTRL_NO_VDS_PRESENT_TO_MAP));
            sent = request.bytes();
        } else {
            QK8_BITMAP* bitmap = nullptr;
            status = VolumeDataManager::getInstance(controllerPtr_)->getLDIDBitmap(&bitmap);
            // A successful read without a bitmap still fails with -1, because the ids below could
            // not be checked.
            if (status != 0 || bitmap == nullptr) {
                qk8FreeRecord(bitmap);
                return status != 0 ? status : -1;
            }
            Request<QK8_REF> request;
            for (int v = 0; v < vdValues; ++v) {
                const U32 id = static_cast<U32>(*KeyValues(TOKEN_OBJ_VD, v));
                // The full 32-bit value is tested before it is narrowed, so 65538 is checked as
                // itself and does not pass as drive 2. A bad id gets its own row and the loop goes
                // on.
                if (id >= bitmap->numberOfValidBits || !qk8BitmapTest(bitmap, id)) {
                    json::Object row;
                    formFuncMapStat(-1, vdMapProp(), Resource::getInstance()->getCliMessage(CLI_VD_INVLD_NUM), row,
                                    "CLI", "", static_cast<U16>(id));
                    arrStat.Insert(row);
                    continue;
                }
                QK8_LD_INFO* info = nullptr;
                QK8_LD_PROPERTIES* props = nullptr;
                QK8_LD_PARAMETERS* params = nullptr;
                QK8_SPAN_ARRAY* spans = nullptr;
                QK8_QKARRAY_PD_AU_MAP_ARRAY* auMap = nullptr;
                QK8_GENERIC_DATA* vpd = nullptr;
                // The whole drive is read for the sake of one field, the reference in its
                // properties, which the request needs in place of the bare id.
                const int read = ArkLIBFacadeConfig::getInstance()->getVolumeInfo(
                    getTriModeCtrlId(), static_cast<U16>(id), &info, &props, &params, &spans, &auMap, &vpd);
                // A read that reports success but brings no properties is treated as failed too,
                // as there is no reference to send.
                if (read != 0 || props == nullptr) {
                    std::string text, type;
                    getfwerrordescription(read, text, type);
                    json::Object row;
                    formOpStat(read, vdMapProp(), text, row, type, "", kNone);
                    arrStat.Insert(row);
                } else {
                    request.elements.push_back(props->ref);
                    describe(description, vdLead(), std::to_string(id));
                }
                // Runs after both outcomes, since a failed read may still have handed over a
                // record. The reference taken above is already a copy.
                for (void* r : {static_cast<void*>(info), static_cast<void*>(props), static_cast<void*>(params),
                                static_cast<void*>(spans), static_cast<void*>(auMap), static_cast<void*>(vpd)})
                    qk8FreeRecord(r);
            }
            qk8FreeRecord(bitmap);
            // Each id was turned down, and the rows in arrStat say why, so no message is added.
            if (request.elements.empty())
                return -1;
            sent = request.bytes();
        }
        status = static_cast<int>(ArkLIBFacadeFunction::getInstance()->setControllerFuncLDMap(
            getTriModeCtrlId(), mbox, reinterpret_cast<QK8_REF_ARRAY*>(sent.data())));
    } else {
        if (allDrives) {
            QK8_CTRL_FUNC_PD_AU_MAP_ARRAY* map = nullptr;
            QK8_PD_AU_REF_ARRAY* free = nullptr;
            status = static_cast<int>(ArkLIBFacadeFunction::getInstance()->getControllerFuncPDMapInfo(
                getTriModeCtrlId(), ctrlFuncID, &map, &free));
            // Holds both records for the rest of this block, which has several early returns and
            // walks that point into them.
            Qk8Release release{static_cast<void*>(map), static_cast<void*>(free)};
            if (status != 0)
                return status;
            // Only the record for the requested direction has to be there.
            if ((remove && map == nullptr) || (!remove && free == nullptr))
                return -1;
            Request<QK8_PD_AU_REF> request;
            if (remove) {
                Qk8Walk<QK8_CTRL_FUNC_PD_AU_MAP> entries(map);
                if (entries.count() == 0)
                    return handleOutput(-1, "No mapped drives present for this function");
                for (U16 i = 0; i < entries.count(); ++i) {
                    const QK8_CTRL_FUNC_PD_AU_MAP& e = *entries.at(i);
                    const U16 pid = e.pdRef.qkDevRef.persistentId;
                    if (functionOf(e.ctrlFuncRef) != ctrlFuncID || (e.exposure & kManagementOnly) || pid == kNone)
                        continue;
                    // A mapped drive that the configuration no longer knows is skipped without a
                    // row, because nobody asked for it by number.
                    PhysicalDevice* pd = config->searchPd(pid, kNone);
                    if (pd == nullptr)
                        continue;
                    // The reference is rebuilt from the device id and sequence number in the
                    // configuration, not copied from the map entry; its other fields stay zero.
                    QK8_PD_AU_REF r{};
                    U16 device = 0, seq = 0;
                    pd->getDeviceId(&device);
                    pd->getSeqNum(&seq);
                    r.ref.qkDevRef.persistentId = device;
                    r.ref.qkDevRef.seqNum = seq;
                    request.elements.push_back(r);
                    describe(description, "Drives - ", driveText(pd));
                }
                // Reached when the map had entries but none survived the filters; the answer is
                // the same as for an empty map.
                if (request.elements.empty())
                    return handleOutput(-1, "No mapped drives present for this function");
            } else {
                Qk8Walk<QK8_PD_AU_REF> units(free);
                if (units.count() == 0)
                    return handleOutput(-1, "No Drives present to map this function");
                // Sent unchanged, with no description, as for the virtual drives.
                for (U16 i = 0; i < units.count(); ++i)
                    request.elements.push_back(*units.at(i));
            }
            sent = request.bytes();
        } else {
            Request<QK8_PD_AU_REF> request;
            for (U32 i = 0; i < driveCount; ++i) {
                // The pairs end at the shortest of the count and the two lists: a count of 4 with
                // three enclosures and four slots takes pairs 0 to 2.
                if (static_cast<int>(i) >= KeyValues(TOKEN_OBJ_ENCLOSURE) ||
                    static_cast<int>(i) >= KeyValues(TOKEN_OBJ_PD))
                    break;
                const U16 encl = static_cast<U16>(*KeyValues(TOKEN_OBJ_ENCLOSURE, static_cast<int>(i)));
                const U16 slot = static_cast<U16>(*KeyValues(TOKEN_OBJ_PD, static_cast<int>(i)));
                // Made from the numbers as given, so the row for a drive that was not found can
                // still name it.
                const std::string drive = std::to_string(encl) + ":" + std::to_string(slot);
                EnclSlotId place(encl, slot);
                PhysicalDevice* pd = config->getPd(&place);
                if (pd == nullptr) {
                    char prop[64];
                    snprintf(prop, sizeof prop, "%s Map", rows::words()->STR_PD_OBJ);
                    json::Object row;
                    formFuncMapStat(-1, prop, Resource::getInstance()->getCliMessage(CLI_VD_OCE_GET_DRV_FAIL), row,
                                    "CLI", drive, kNone);
                    arrStat.Insert(row);
                    continue;
                }
                QK8_PD_AU_REF r{};
                U16 device = 0, seq = 0;
                pd->getDeviceId(&device);
                pd->getSeqNum(&seq);
                r.ref.qkDevRef.persistentId = device;
                r.ref.qkDevRef.seqNum = seq;
                request.elements.push_back(r);
                describe(description, "Drives - ", drive);
            }
            // Also the result when no pair was given at all, in which case there are no rows
            // either.
            if (request.elements.empty())
                return -1;
            sent = request.bytes();
        }
        status = static_cast<int>(ArkLIBFacadeFunction::getInstance()->setControllerFuncPDMap(
            getTriModeCtrlId(), mbox, reinterpret_cast<QK8_PD_AU_REF_ARRAY*>(sent.data())));
    }
    DEBUG_LOG(3, "CtrlDataManager::setCtrlFunctionMapInfo - function %u remove %d retCode:%d", ctrlFuncID, remove,
              status);
    // Set whatever the status, so after a firmware failure it still tells what was attempted.
    mesg = description;
    return status;
}

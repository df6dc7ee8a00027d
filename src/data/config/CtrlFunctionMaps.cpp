// The controller's function information and the maps of drives and virtual drives onto
// its functions: they read the configuration model for the drive and virtual-drive
// texts, so they sit with it.
#include <cstdio>
#include <cstring>
#include <string>

#include "data/Qk8Release.h"
#include "data/Qk8Walk.h"
#include "data/config/ConfigDataManager.h"
#include "data/config/PhysicalDevice.h"
#include "data/config/VirtualDisk.h"
#include "data/controller/CtrlDataManager.h"
#include "facade/ArkLIBFacadeFunction.h"
#include "grammar/KeyValue.h"
#include "grammar/TokenNumbers.h"
#include "output/DebugFileLogger.h"
#include "output/json/Writer.h"
#include "output/messages/CliStatus.h"
#include "output/messages/Resource.h"
#include "output/rows/RowValues.h"
#include "wire/qk8/Function.h"

namespace {

// Answers requests about a controller's functions: what they are, and which drives and virtual
// drives are mapped onto them. The two map methods fetch one function's map from the library,
// bring the configuration up to date and turn the entries into output rows; on request they also
// list the units of the library's second record. The other two load the function arrays first,
// settle which ids the command means, call the map methods for each function and store the
// finished sections in objObj. Ids that cannot be answered become rows in the caller's error
// array, and the remaining ids are still served.
constexpr U8 kAllFunctions = 255;
// Masks for an entry's exposure byte: an exposure of 6 has both bits set, while 4 has the
// association bit alone.
constexpr U8 kManagementOnly = 1u << 1;
constexpr U8 kAuAssociation = 1u << 2;
// As a persistent id this value stands for an entry with no unit behind it; driveTexts also hands
// it to searchPd as the enclosure argument.
constexpr U16 kNone = 0xFFFF;

// The function id of a function reference.
U8 functionOf(const QK8_REF& r)
{
    // The bytes are copied into the view because reading a QK8_REF through a pointer to another
    // type would break the aliasing rules. The view must not be larger than the reference, since
    // the copy takes sizeof v bytes.
    QK8_CTRL_FUNC_REF_VIEW v;
    memcpy(&v, &r, sizeof v);
    return v.qkCtrlFuncRef.ctrlFuncId;
}

const char* message(int id)
{
    return Resource::getInstance()->getCliMessage(id);
}

// Reads the drives and the configuration once in this command; 0 or -1.
ConfigDataManager* configOf(Controller* controller)
{
    // Null covers both a manager that cannot be had and an update that failed; the callers turn it
    // into -1.
    ConfigDataManager* config = ConfigDataManager::getInstance(controller);
    if (config == nullptr || config->updateConfig(controller, false, false, true, false, false) != 0)
        return nullptr;
    return config;
}

// The drive text and state of a persistent id; false when no drive has it.
bool driveTexts(ConfigDataManager* config, U16 persistentId, std::string& drive, std::string& state)
{
    // An id of 0xFFFF is not a failure: the entry keeps its row, with "-:-" as the drive and no
    // state.
    if (persistentId == kNone) {
        drive = "-:-";
        state.clear();
        return true;
    }
    PhysicalDevice* pd = config->searchPd(persistentId, kNone);
    if (pd == nullptr)
        return false;
    U16 encl = 0, slot = 0, fwState = 0;
    pd->getEnclDeviceId(&encl);
    pd->getSlotNumber(&slot);
    // Must come before getDriveState, which takes this firmware state as its input. Enclosure 252
    // and slot 3 give the text "252:3".
    pd->getFwState(&fwState);
    char text[24];
    snprintf(text, sizeof text, "%d:%d", encl, slot);
    drive = text;
    bool host = false;
    state = pd->getDriveState(fwState, true, &host);
    return true;
}

// The state text of a virtual drive by its target id: empty when the configuration
// has none, "-" when its state cannot be read. `status` takes the read's status.
std::string vdState(ConfigDataManager* config, U16 targetId, int& status)
{
    VdList* vds = config->getVdList();
    for (U16 i = 0; vds != nullptr && i < vds->getCount(); ++i) {
        VirtualDisk* vd = vds->get(i);
        auto* id = vd ? dynamic_cast<VdId*>(vd->getId()) : nullptr;
        // `status` is written only once a virtual drive matches, so without a match it keeps what
        // the caller had in it and must be set beforehand.
        if (id == nullptr || id->getDisplayId() != targetId)
            continue;
        U8 state = 0;
        status = vd->getState(&state);
        if (status != 0)
            return "-";
        static const char* const kStates[] = {"OfLn", "Pdgd", "Dgrd", "Optl"};
        // The index is the firmware's state code: 2 gives "Dgrd", and 4 or more gives "Unknown"
        // instead of reading past the table.
        return state < 4 ? kStates[state] : "Unknown";
    }
    return "";
}

}  // namespace

// Appends to both arrays without clearing them, so one array can collect the rows of several
// functions. `funcMapFound` is only ever set to true here, and the caller must start it at false.
// A null map with status 0 returns 0 and adds nothing.
int CtrlDataManager::getCtrlFunctionPdMap(unsigned char funcID, json::Array& funcMap, bool fillRefMap,
                                          json::Array& funcRefMap, bool* funcMapFound)
{
    QK8_CTRL_FUNC_PD_AU_MAP_ARRAY* map = nullptr;
    QK8_PD_AU_REF_ARRAY* free = nullptr;
    int status = static_cast<int>(
        ArkLIBFacadeFunction::getInstance()->getControllerFuncPDMapInfo(getTriModeCtrlId(), funcID, &map, &free));
    DEBUG_LOG(3, "CtrlDataManager::getCtrlFunctionPdMap - function %u retCode:%d", funcID, status);
    // Stands ahead of the first return so that both records are in its charge on each path out,
    // the failing ones included.
    Qk8Release release{static_cast<void*>(map), static_cast<void*>(free)};
    if (status != 0 || map == nullptr)
        return status;
    ConfigDataManager* config = configOf(controllerPtr_);
    if (config == nullptr)
        return -1;
    Qk8Walk<QK8_CTRL_FUNC_PD_AU_MAP> entries(map);
    for (U16 i = 0; i < entries.count(); ++i) {
        const QK8_CTRL_FUNC_PD_AU_MAP& e = *entries.at(i);
        const U8 id = functionOf(e.ctrlFuncRef);
        // The answer may hold entries of other functions, so the id is compared again. Exposure 2
        // or 6 is skipped for its management bit; 4 goes on and is shown with the association
        // flag.
        if (id != funcID || (e.exposure & kManagementOnly))
            continue;
        std::string drive, state;
        // A drive that the configuration does not know gets no row and does not count as a found
        // map.
        if (!driveTexts(config, e.pdRef.qkDevRef.persistentId, drive, state))
            continue;
        json::Object row;
        formPDFuncMapOpStat(row, id, isCtrlFunctionEnabled(id), drive, e.pdRef.qkDevRef.persistentId, state,
                            e.exposure & kManagementOnly, e.exposure & kAuAssociation, e.ns, e.lun);
        funcMap.Insert(row);
        *funcMapFound = true;
    }
    // The second record is independent of the function's own entries: its drives are listed even
    // when the loop above added nothing.
    if (fillRefMap && free != nullptr) {
        Qk8Walk<QK8_PD_AU_REF> units(free);
        for (U16 i = 0; i < units.count(); ++i) {
            const U16 pid = units.at(i)->ref.qkDevRef.persistentId;
            std::string drive, state;
            if (!driveTexts(config, pid, drive, state))
                continue;
            json::Object row;
            formPDFuncRefOpStat(row, drive, pid, state);
            funcRefMap.Insert(row);
        }
    }
    return 0;
}

// Works as getCtrlFunctionPdMap does, except that a virtual drive unknown to the configuration
// keeps its row with an empty state, as the target id alone identifies it.
int CtrlDataManager::getCtrlFunctionLdMap(unsigned char funcID, json::Array& funcMap, bool fillRefMap,
                                          json::Array& funcRefMap, bool* funcMapFound)
{
    QK8_CTRL_FUNC_LD_MAP_ARRAY* map = nullptr;
    QK8_REF_ARRAY* free = nullptr;
    int status = static_cast<int>(
        ArkLIBFacadeFunction::getInstance()->getControllerFuncLDMapInfo(getTriModeCtrlId(), funcID, &map, &free));
    DEBUG_LOG(3, "CtrlDataManager::getCtrlFunctionLdMap - function %u retCode:%d", funcID, status);
    Qk8Release release{static_cast<void*>(map), static_cast<void*>(free)};
    if (status != 0 || map == nullptr)
        return status;
    ConfigDataManager* config = configOf(controllerPtr_);
    if (config == nullptr)
        return -1;
    status = 0;
    Qk8Walk<QK8_CTRL_FUNC_LD_MAP> entries(map);
    for (U16 i = 0; i < entries.count(); ++i) {
        const QK8_CTRL_FUNC_LD_MAP& e = *entries.at(i);
        const U8 id = functionOf(e.ctrlFuncRef);
        if (id != funcID || (e.exposure & kManagementOnly))
            continue;
        const U16 target = e.ldRef.qkDevRef.persistentId;
        // A state that cannot be read does not drop the row; it shows "-" and the read's status is
        // left in `status`.
        std::string state = vdState(config, target, status);
        json::Object row;
        formLDFuncMapOpStat(row, id, isCtrlFunctionEnabled(id), target, state, e.exposure & kManagementOnly);
        funcMap.Insert(row);
        *funcMapFound = true;
    }
    if (fillRefMap && free != nullptr) {
        Qk8Walk<QK8_REF> refs(free);
        for (U16 i = 0; i < refs.count(); ++i) {
            const U16 target = refs.at(i)->qkDevRef.persistentId;
            json::Object row;
            // The 0xFFFF id is answered with "-" directly, without a search of the virtual drives.
            formVDFuncRefOpStat(row, target, target == kNone ? "-" : vdState(config, target, status));
            funcRefMap.Insert(row);
        }
    }
    return status;
}

// `ctrlFuncID` only chooses the mode: 255 takes the whole function list, and with another value
// the ids come from the command's TOKEN_OBJ_FUNC values. Sections go to objObj, and an id that is
// not found goes to `funcErr`.
int CtrlDataManager::getCtrlFunctionInfo(KeyValueAdapter keyValues, unsigned char ctrlFuncID, json::Array& funcErr,
                                         bool isDetailed)
{
    // Has to succeed before the member arrays are walked or searched below.
    int status = getQkCtrlFuncInfo();
    if (status != 0)
        return status;
    // The entries shown, with their populated twins.
    struct Shown {
        // Pointers, not copies: the function arrays must stay in place until the output loop at
        // the end has run.
        QK8_CTRL_FUNC_INFO* entry;
        QK8_CTRL_FUNC_INFO* populated;
    };
    std::vector<Shown> shown;
    Qk8Walk<QK8_CTRL_FUNC_INFO> list(m_ctrlFuncArray), pop(m_ctrlFuncPopuArray);
    // An entry and its twin share an index. That holds only when both arrays have the same stride,
    // so a differing stride or an index past the shorter array gives null, and the function is
    // left out.
    auto populatedOf = [&](U16 i) { return i < pop.count() && pop.stride() == list.stride() ? pop.at(i) : nullptr; };
    if (ctrlFuncID == kAllFunctions) {
        for (U16 i = 0; i < list.count(); ++i)
            if (QK8_CTRL_FUNC_INFO* p = populatedOf(i); p != nullptr && p->ref.qkCtrlFuncRef.ctrlFuncId != 0)
                shown.push_back({list.at(i), p});
    } else {
        for (int v = 0; v < keyValues(TOKEN_OBJ_FUNC); ++v) {
            const U8 id = static_cast<U8>(*keyValues(TOKEN_OBJ_FUNC, v));
            QK8_CTRL_FUNC_INFO *entry = nullptr, *populated = nullptr;
            // A nonzero id in the populated twin marks the function as really reported. A named
            // function without that mark is treated like an unknown one and gets an error row,
            // whereas the all-functions branch passes over it silently.
            if (findCtrlFunction(id, &entry, &populated) && populated != nullptr &&
                populated->ref.qkCtrlFuncRef.ctrlFuncId != 0) {
                shown.push_back({entry, populated});
                continue;
            }
            json::Object row;
            formFuncStat(id, -1, "Function Info", message(CLI_CTRL_MF_ID_NOT_FOUND), row, "CLI");
            funcErr.Insert(row);
        }
    }
    json::Array functions;
    for (const Shown& s : shown) {
        json::Object row;
        formFuncInfoOpStat(row, s.entry, s.populated);
        if (!isDetailed) {
            functions.Insert(row);
            continue;
        }
        const U8 id = s.entry->ref.qkCtrlFuncRef.ctrlFuncId;
        char heading[100], properties[100], pdMapText[100], vdMapText[100];
        snprintf(heading, sizeof heading, "/%s/pf%d", CLIHelper::getCtrlIDorSasAddr(), id);
        snprintf(properties, sizeof properties, "Function %d Properties", id);
        snprintf(pdMapText, sizeof pdMapText, "Function %d %s Map Info", id, rows::words()->STR_PD_OBJ);
        snprintf(vdMapText, sizeof vdMapText, "Function %d %s Map Info", id, rows::words()->STR_VD_OBJ);
        // Value-initialised so that the detail row is never formed from indeterminate bytes.
        QK8_CTRL_FUNC_PROPERTIES values{}, populated{}, modifiable{};
        getCtrlFunctionProperty(id, &values, &populated, &modifiable);
        json::Object detail;
        formFuncDetInfoOpStat(detail, s.entry, s.populated, values, populated);
        // The maps are asked for without the second record, so `unused` stays empty; it only fills
        // the parameter.
        json::Array pdMap, vdMap, unused;
        bool found = false;
        getCtrlFunctionPdMap(id, pdMap, false, unused, &found);
        status = getCtrlFunctionLdMap(id, vdMap, false, unused, &found);
        // The legacy writer takes flat sections keyed by function number, such as "Function 3
        // Properties", directly in objObj. `functions` then stays empty and the common section
        // below is not written. Other writers get one nested object per function.
        if (json::WriterFactory::getWriterType() == json::WriterFactory::LegacyWriter) {
            json::Array alone;
            alone.Insert(row);
            objObj[heading] = alone;
            objObj[properties] = detail;
            if (!pdMap.Empty())
                objObj[pdMapText] = pdMap;
            if (!vdMap.Empty())
                objObj[vdMapText] = vdMap;
        } else {
            json::Object function;
            function["Function Info"] = row;
            function["Function Properties"] = detail;
            if (!pdMap.Empty())
                function["PD Map Information"] = pdMap;
            if (!vdMap.Empty())
                function["LD Map Information"] = vdMap;
            functions.Insert(function);
        }
    }
    if (!functions.Empty())
        objObj["Controller Function Information"] = functions;
    // One error row is enough for -1, even though the functions that were found have already been
    // stored.
    return funcErr.Empty() ? status : -1;
}

// Adds to `mapCount` the number of functions that have at least one map, which lets the caller
// tell "no map at all" from success. Unknown ids are reported first, and the known ones are still
// answered.
int CtrlDataManager::getCtrlFunctionMapInfo(KeyValueAdapter keyValues, json::Array& funcErr, int& mapCount)
{
    int status = getQkCtrlFuncInfo();
    if (status != 0)
        return status;
    const bool all = keyValues(TOKEN_OBJ_FUNC_ALL) > 0;
    int result = 0;
    Qk8Walk<QK8_CTRL_FUNC_INFO> list(m_ctrlFuncArray);
    for (int v = 0; v < keyValues(TOKEN_OBJ_FUNC); ++v) {
        const U8 id = static_cast<U8>(*keyValues(TOKEN_OBJ_FUNC, v));
        QK8_CTRL_FUNC_INFO *entry = nullptr, *populated = nullptr;
        if (findCtrlFunction(id, &entry, &populated))
            continue;
        json::Object row;
        formFuncStat(id, -1, "Function Map", message(CLI_CTRL_MF_ID_NOT_FOUND), row, "CLI");
        funcErr.Insert(row);
        result = -1;
    }
    // Checked once before the loop, so that a configuration that cannot be read ends the request
    // before a map is fetched.
    if (configOf(controllerPtr_) == nullptr)
        return -1;
    json::Array pdMap, pdFree, vdMap, vdFree;
    // Named functions without a map; a failure only beside a function that has one:
    // when none has, the caller reports that no map is present.
    json::Array noMap;
    const int mapsBefore = mapCount;
    // Stays true until a function has yielded rows from the second records. Later calls then pass
    // false, which keeps the same free drives and virtual drives from being listed again for each
    // function.
    bool firstRequest = true;
    for (U16 i = 0; i < list.count(); ++i) {
        const U8 id = list.at(i)->ref.qkCtrlFuncRef.ctrlFuncId;
        if (!all && !isUsrReqFuncPresent(keyValues, id))
            continue;
        bool pdFound = false, vdFound = false;
        getCtrlFunctionPdMap(id, pdMap, firstRequest, pdFree, &pdFound);
        getCtrlFunctionLdMap(id, vdMap, firstRequest, vdFree, &vdFound);
        if (pdFound || vdFound) {
            ++mapCount;
        } else if (!all) {
            json::Object row;
            formFuncStat(id, -1, "Function Map", message(CLI_CTRL_MF_ID_MAP_NOT_FOUND), row, "CLI");
            noMap.Insert(row);
        }
        if (!pdFree.Empty() || !vdFree.Empty())
            firstRequest = false;
    }
    // Compared with the count on entry because the caller's counter may not start at zero. With
    // functions 1 and 2 named and a map only on 1, the row for 2 becomes an error and the result
    // is -1; with a map on neither, the rows are dropped and the result is unchanged.
    if (mapCount != mapsBefore && !noMap.Empty()) {
        for (json::Array::const_iterator it = noMap.Begin(); it != noMap.End(); ++it)
            funcErr.Insert(*it);
        result = -1;
    }
    char key[100];
    // `form` must hold exactly one %s, which takes `word`. An empty array leaves no section
    // behind.
    const auto store = [&](const char* form, const char* word, json::Array& rows) {
        if (rows.Empty())
            return;
        snprintf(key, sizeof key, form, word);
        objObj[key] = rows;
    };
    store("Controller Function %s Information", rows::words()->STR_VD_OBJ, vdMap);
    store("%s allowed map Information", rows::words()->STR_VD_OBJ, vdFree);
    store("Controller Function %s Information", rows::words()->STR_PD_OBJ, pdMap);
    store("%s allowed map Information", rows::words()->STR_PD_OBJ, pdFree);
    return result;
}

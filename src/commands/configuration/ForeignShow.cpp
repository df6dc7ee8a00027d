// The foreign views: a summary row per foreign drive group, the drives that can and
// cannot be imported, and with "all" the topology and the foreign global hot spares.
#include <utility>

#include "base/StringUtils.h"
#include "commands/configuration/ForeignCp.h"
#include "data/config/Array.h"
#include "data/config/ConfigDataManager.h"
#include "data/config/DiskGroup.h"
#include "data/config/PhysicalDevice.h"
#include "data/config/Spare.h"
#include "data/config/VirtualDisk.h"
#include "data/controller/CtrlDataManager.h"
#include "facade/ArkLIBFacade.h"
#include "output/messages/CliStatus.h"
#include "output/messages/Resource.h"

namespace {

// Goes into the last argument of formOpStat for a row that storeFailure builds for the
// configuration as a whole, not for one drive.
constexpr U16 kNoPid = 0xFFFF;

json::String dash()
{
    return json::String("-");
}

// The base starts at 1, so that is what the sizes use when there is no controller manager. The
// status of the query is not looked at.
U8 sizeBase(CtrlDataManager* ctrl)
{
    U8 base = 1;
    if (ctrl != nullptr) {
        ctrl->getSupportedSizeBaseUnits(&base);
    }
    return base;
}

// Blocks of `blockSize` bytes as a size text in the controller's unit base.
std::string sizeText(U64 blocks, U16 blockSize, U8 base)
{
    // Blocks become KiB first, rounded down: 2097152 blocks of 512 bytes are halved to 1048576,
    // and 262144 blocks of 4096 bytes give the same 1048576. A block size of 0, which
    // foreignSummary passes when no array supplied one, yields 0.
    const U64 kib = blockSize == 512 ? blocks / 2 : blocks * blockSize / 1024;
    char text[64] = {};
    ConvertSizetoUnits(kib, text, base);
    return text;
}

std::string summaryLegend(const std::string& legend)
{
    char text[512] = {};
    if (legend.empty()) {
        snprintf(text, sizeof text, "NumVDs=Number of %s in %s", foreignWords().STR_VD_OBJ, foreignWords().STR_DG_OBJ);
    } else {
        // snprintf cuts the text at 511 characters, so a long legend loses its end but cannot
        // overrun the buffer.
        snprintf(text, sizeof text, "NumVDs=Number of %s in %s| %s", foreignWords().STR_VD_OBJ,
                 foreignWords().STR_DG_OBJ, legend.c_str());
    }
    return text;
}

// The importable and non-importable tables with their counts, each only when it has rows.
void setDriveTables(json::Object& data, PdList& nonImportable, json::Array& nonImportableRows, PdList& importable,
                    json::Array& importableRows)
{
    // The row array decides whether a table appears, while the count printed with it comes from
    // the drive list. The rows are moved into the response, so a caller must not use its arrays
    // afterwards.
    if (!nonImportableRows.Empty()) {
        data[foreignKey("Total Non Importable Foreign %ss", foreignWords().STR_PD_OBJ)] =
            json::Number(nonImportable.getCount());
        data["Non Importable Drives"] = std::move(nonImportableRows);
    }
    if (!importableRows.Empty()) {
        data[foreignKey("Total Importable Foreign %ss", foreignWords().STR_PD_OBJ)] =
            json::Number(importable.getCount());
        data["Importable Drives"] = std::move(importableRows);
    }
}

}  // namespace

// Works on the groups the model holds now, so the callers run getForeignConfig first and skip this
// call when that fails. Without a configuration manager or group list, nothing is added and the
// legend stays as it was.
void ForeignCp::foreignSummary(json::Array& summary, json::Array* topology, std::string& legend)
{
    ConfigDataManager* config = configManager();
    DgList* groups = config != nullptr ? config->getDgList() : nullptr;
    const U8 base = sizeBase(ctrlManager());
    long number = 0;
    for (U16 g = 0; groups != nullptr && g < groups->getCount(); ++g) {
        DiskGroup* dg = groups->get(g);
        if (dg == nullptr) {
            continue;
        }
        // Taken before the foreign test, so a group that gets no row can still supply the legend;
        // the last non-null group wins.
        legend = dg->getlegend();
        bool foreign = false;
        ReArrayList* arrays = nullptr;
        // A group that fails here uses up no number: with one own group followed by two foreign
        // ones, the foreign ones are shown as DG 0 and 1.
        if (dg->isDiskGrpForeign(&foreign) != 0 || !foreign || dg->getArrayList(&arrays) != 0 || arrays == nullptr) {
            continue;
        }
        U16 blockSize = 0;
        long vdCount = 0;
        json::Object vdRow;
        // The search stops at the first array that has virtual drives, and its list alone gives
        // the count and the type. Counts are not added up: arrays holding 0, 3 and 3 give 3. The
        // block size is that of the last array looked at.
        for (U16 a = 0; a < arrays->getCount(); ++a) {
            VdList* vds = nullptr;
            Array* array = arrays->get(a);
            if (array == nullptr || array->getVdList(&vds) != 0 || vds == nullptr) {
                continue;
            }
            array->getArrBlockSize(&blockSize);
            vdCount = vds->getCount();
            if (vdCount != 0) {
                if (VirtualDisk* vd = vds->get(0)) {
                    vd->getVdInfo(vdRow);
                }
                break;
            }
        }
        json::Object row;
        // Every column gets a dash first, so those with no value for a whole group (EID:Slot, PID,
        // Status, KeyId) still show one.
        for (const char* key : {"DG", "EID:Slot", "PID", "Type", "State", "Status", "Size", "KeyId", "NumVDs"}) {
            row[key] = dash();
        }
        row["DG"] = json::Number(number);
        // A group without a virtual drive has no type: the row carries a null.
        row["Type"] = vdRow["TYPE"];
        row["State"] = json::String("Frgn");
        row["Size"] = json::String(sizeText(dg->getTotalSize(), blockSize, base));
        row["NumVDs"] = json::Number(vdCount);
        summary.Insert(row);
        if (topology != nullptr) {
            // Must run before the number is raised, so that the topology rows carry the same group
            // number as the summary row just inserted.
            dg->getDgTopology(*topology, static_cast<U8>(number), true);
        }
        ++number;
    }
}

// The row is moved out, so the caller's object is spent afterwards. The array is assigned, not
// appended to: a second row under the same key replaces the first.
void ForeignCp::storeRow(const char* key, json::Object& row)
{
    json::Array rows;
    rows.Insert(std::move(row));
    objObj[key] = std::move(rows);
}

// Returns nothing and does not stop the command; the caller decides whether to go on. The
// partialErr flag set here is what failedPart() reports later.
void ForeignCp::storeFailure(const char* key, const char* prop, int status, const std::string& text,
                             const std::string& errType)
{
    json::Object row;
    formOpStat(status, prop, text, row, errType, "", kNoPid);
    storeRow(key, row);
    partialErr = true;
}

int ForeignCp::process_show(Controller* ctrlPtr, KeyValueAdapter& keyValues, bool show)
{
    // Has to be set before the dispatch, because showBasicForeignConfig reads it to choose between
    // scanning itself and using the lists and counts of an earlier scan.
    foreignShow = show;
    return keyValues(TOKEN_ALL) != 0 ? process_show_all(ctrlPtr, keyValues)
                                     : showBasicForeignConfig(ctrlPtr, keyValues);
}

int ForeignCp::showBasicForeignConfig(Controller* ctrlPtr, KeyValueAdapter& keyValues)
{
    (void)keyValues;
    ConfigDataManager* config = configManager();
    if (config == nullptr) {
        return -1;
    }
    if (foreignShow) {
        // Inside a controller show nothing here is a failure of that show but the
        // drive-table reads below.
        CtrlDataManager* ctrl = ctrlManager();
        bool importSupported = false;
        // This does not end the view: success is recorded and the steps below still run.
        if (ctrl == nullptr || ctrl->isForeignImportSupported(&importSupported) != 0 || !importSupported) {
            returnStatus(0, "");
        }
        isForeignImportSupported = importSupported;
        if (config->updateConfig(ctrlPtr, false, false, true, false, false) != 0) {
            returnStatus(0, "");
            // The read is not the show's to swallow: its later steps read again and
            // report the failure themselves.
            config->setisDriveAlreadyUpdated(false);
            config->setisConfigAlreadyUpdated(false);
        }
        // The scan writes new pointers into the two list members, so the lists of an earlier scan
        // have to be released before it.
        freeScanLists();
        const int scan = config->scanForeignCfg(&unlockedDriveRef, &lockedDriveRef);
        // Both 0 and kLockedForeignScan leave usable lists. Any other answer, kNothingForeignScan
        // included, clears both counts so that no stale number remains, and the view ends as a
        // success without rows.
        if (scan != 0 && scan != kLockedForeignScan) {
            unlockedForeignDriveCount = lockedForeignDriveCount = 0;
            returnStatus(0, "");
            return 0;
        }
        unlockedForeignDriveCount = foreignListCount(unlockedDriveRef);
        lockedForeignDriveCount = foreignListCount(lockedDriveRef);
    }
    json::Array summary;
    std::string legend;
    PdList importable, nonImportable;
    json::Array importableRows, nonImportableRows;
    // With only locked drives, say 0 unlocked and 2 locked, the foreign configuration is not read
    // and the summary stays empty, but the non-importable table below is still built.
    if (unlockedForeignDriveCount != 0) {
        const int status = config->getForeignConfig();
        // A failed read is passed over inside a controller show and becomes a failure row in the
        // command's own show. Either way the non-importable drives are still collected.
        if (status != 0 && foreignShow) {
            returnStatus(0, "");
        } else if (status != 0) {
            std::string text, type;
            getfwerrordescription(status, text, type);
            storeFailure("Foreign Configuration Status", "Foreign Configuration", status, text, type);
        } else {
            foreignSummary(summary, nullptr, legend);
            // A nonzero result ends the view with that code in both modes, before any drive table
            // is stored.
            if (const int rows = config->getImportableDrives(unlockedDriveRef, &importable, &importableRows)) {
                return rows;
            }
        }
    }
    if (const int rows =
            config->getNonImportableDrives(unlockedDriveRef, lockedDriveRef, &nonImportable, &nonImportableRows)) {
        return rows;
    }
    if (!summary.Empty()) {
        // The size has to be taken before the next statement moves the rows away.
        objObj[foreignKey("Total foreign %s", foreignWords().STR_DGS_OBJ)] = json::Number(summary.Size());
        objObj["Foreign Configuration"] = std::move(summary);
        objObj["Legacy Message"] = json::String(summaryLegend(legend));
    }
    setDriveTables(objObj, nonImportable, nonImportableRows, importable, importableRows);
    // The model holds the controller's own configuration again.
    config->updateConfig(ctrlPtr, false, false, false, false, true);
    returnStatus(0, "");
    return 0;
}

// Does not scan: it relies on the drive lists and counts already in the members. Only a missing
// manager or a failed model read ends it early; a failed foreign read leaves a failure row and the
// remaining tables still follow.
int ForeignCp::process_show_all(Controller* ctrlPtr, KeyValueAdapter& keyValues)
{
    (void)keyValues;
    ConfigDataManager* config = configManager();
    if (config == nullptr) {
        return printNow(-1, cfgMessage(CLI_FAILED_TO_GET_CONFIG_INSTANCE));
    }
    if (const int status = config->updateConfig(ctrlPtr, false, false, true, false, false)) {
        configReadFailed(status);
        return printNow(status, cfgMessage(CLI_FAILED_TO_GET_CONFIGURATION));
    }
    json::Array summary, topology;
    std::string legend;
    PdList importable, nonImportable;
    json::Array importableRows, nonImportableRows;
    if (unlockedForeignDriveCount != 0) {
        if (const int status = config->getForeignConfig()) {
            std::string text, type;
            getfwerrordescription(status, text, type);
            storeFailure("Foreign Configuration Status", "Foreign Configuration", status, text, type);
        } else {
            foreignSummary(summary, &topology, legend);
            config->getImportableDrives(unlockedDriveRef, &importable, &importableRows);
        }
    }
    // Outside the test for unlocked drives, so the topology can have rows while the summary has
    // none. The spares are appended after the drive group rows because both go into the same
    // array.
    getForeignGHSList(true, &topology);
    config->getNonImportableDrives(unlockedDriveRef, lockedDriveRef, &nonImportable, &nonImportableRows);
    if (!summary.Empty()) {
        objObj["Total Foreign Drive Groups"] = json::Number(summary.Size());
        objObj["Foreign Configuration"] = std::move(summary);
        objObj["Legacy Message"] = json::String(summaryLegend(legend));
    }
    if (!topology.Empty()) {
        if (legend.empty()) {
            // Only hot spares: the legend of whatever drive group the model has.
            DgList* groups = config->getDgList();
            if (groups != nullptr && groups->getCount() != 0 && groups->get(0) != nullptr) {
                legend = groups->get(0)->getlegend();
            }
        }
        objObj["Foreign Topology"] = std::move(topology);
        // Written after the summary's message under the same key, so whenever there is a topology
        // the plain legend is what remains.
        objObj["Legacy Message"] = json::String(legend);
    }
    setDriveTables(objObj, nonImportable, nonImportableRows, importable, importableRows);
    returnStatus(0, "");
    return 0;
}

// Appends to the caller's array and keeps the rows already there. Returns -1 without a spare list
// or a target array, otherwise 0, even if no spare qualified. The isForeign flag does not filter:
// drives without foreign configuration are left out in both cases, and the flag only selects how
// State and Status are filled.
int ForeignCp::getForeignGHSList(bool isForeign, json::Array* foreignGHSList)
{
    ConfigDataManager* config = configManager();
    SpareList* spares = config != nullptr ? config->getGhsList() : nullptr;
    if (spares == nullptr || foreignGHSList == nullptr) {
        return -1;
    }
    for (U16 i = 0; i < spares->getCount(); ++i) {
        Spare* spare = spares->get(i);
        PhysicalDevice* pd = nullptr;
        if (spare != nullptr) {
            spare->getPd(&pd);
        }
        bool foreign = false;
        U16 enclosure = 0, slot = 0;
        json::Object drive;
        // The null test comes first because the other calls go through the pointer. Enclosure and
        // slot are read only to see that the drive has them; the values shown come from PdInfo. A
        // spare that fails any step is skipped without an error.
        if (pd == nullptr || pd->doesPdContainFrnCfg(&foreign) != 0 || !foreign ||
            pd->getEnclDeviceId(&enclosure) != 0 || pd->getSlotNumber(&slot) != 0 || pd->PdInfo(drive) != 0 ||
            drive.Empty()) {
            continue;
        }
        json::Object row;
        for (const char* key : {"DG", "Span", "Row", "EID:Slot", "PID", "Type", "State", "Status", "BT", "Size", "PDC",
                                "Secured", "FSpace"}) {
            row[key] = dash();
        }
        // The drive's object spells this key "EID:Slt" while the table column is "EID:Slot", so
        // the two names must not be made alike on one side only.
        row["EID:Slot"] = drive["EID:Slt"];
        row["Type"] = json::String("DRIVE");
        row["PID"] = drive["PID"];
        if (isForeign) {
            row["State"] = json::String("Frgn");
        } else {
            row["State"] = drive["State"];
            row["Status"] = drive["Status"];
        }
        row["Size"] = drive["Size"];
        foreignGHSList->Insert(row);
    }
    return 0;
}

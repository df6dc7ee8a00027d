// Import, delete and preview of the foreign configuration of the unlocked foreign
// drives. Import and clear name no drive: the rescan after them tells what is left.
#include <utility>

#include "base/StringUtils.h"
#include "commands/configuration/ForeignCp.h"
#include "data/config/Array.h"
#include "data/config/ConfigDataManager.h"
#include "data/config/DiskGroup.h"
#include "data/config/VirtualDisk.h"
#include "data/controller/CtrlDataManager.h"
#include "output/messages/CliStatus.h"
#include "output/messages/Resource.h"

namespace {

constexpr U16 kNoPid = 0xFFFF;
constexpr U64 kKiBPerUnit = 4;

}  // namespace

// Besides storing the row, a non-zero code sets partialErr. That is how a failed import or delete
// still fails the command when the rescan after it returns 0, because process tests the flag next
// to the status.
void ForeignCp::storeOutcome(const char* key, const char* prop, int code, const std::string& text,
                             const std::string& errType)
{
    json::Object row;
    formOpStat(code, prop, text, row, errType, "", kNoPid);
    storeRow(key, row);
    if (code != 0) {
        partialErr = true;
    }
}

// Fills errType from the firmware description. The prefix tells the user that the unlock took
// effect although the change after it failed, so running the command again starts from unlocked
// drives.
std::string ForeignCp::changeFailureText(int status, std::string& errType)
{
    std::string text;
    getfwerrordescription(status, text, errType);
    return drivesUnlocked ? "Drives Unlocked. " + text : text;
}

// Rescans, so the counts and drive lists of the earlier scan are replaced; pointers into the old
// lists must not be kept across this call. Its return value becomes the result of the import or
// delete.
int ForeignCp::remainingAfterChange()
{
    int status = scanForeignConfiguration();
    // The lists always come back: what counts is whether they hold drives.
    const long remaining = static_cast<long>(unlockedForeignDriveCount) + lockedForeignDriveCount;
    objObj[foreignKey("Total remaining foreign %ss", foreignWords().STR_PD_OBJ)] = json::Number(remaining);
    // Any drive left, locked or not, makes the result -1 even after a good scan: 0 unlocked and 2
    // locked give a total of 2 and -1. With a total of 0, the locked-drives status counts as
    // success, while a real scan error is passed on.
    if (remaining != 0) {
        status = -1;
    } else if (status == kLockedForeignScan) {
        status = 0;
    }
    return status;
}

// The row of an import or preview with no unlocked foreign drive to work on.
void ForeignCp::nothingToWorkOn(const char* key, const char* prop)
{
    // If this command has unlocked drives, finding no configuration on them is a success with its
    // own text. Otherwise the -1 row sets partialErr and fails the command.
    if (drivesUnlocked) {
        storeOutcome(key, prop, 0, cfgMessage(CLI_STAT_FRGN_NO_CFG_DRIVES_UNLOCKED), "");
    } else {
        storeOutcome(key, prop, -1, cfgMessage(CLI_STAT_FRGN_NO_CFG), "CLI");
    }
}

// Process gets here after verifySettings has scanned and, if asked, unlocked, so a zero unlocked
// count means that the foreign drives present are all locked. Whatever the outcome, the rescan at
// the end runs and supplies the return value.
int ForeignCp::process_import(KeyValueAdapter& keyValues)
{
    (void)keyValues;
    ConfigDataManager* config = configManager();
    if (config == nullptr) {
        return -1;
    }
    const char* key = "Foreign Import status";
    if (unlockedForeignDriveCount != 0) {
        // The firmware status goes into the row and isn't returned: the total of remaining drives
        // is still wanted after a failure, and partialErr remembers the error.
        if (const int status = config->importForeignConfig()) {
            std::string type;
            const std::string text = changeFailureText(status, type);
            storeOutcome(key, "Foreign Import", status, text, type);
        } else {
            storeOutcome(key, "Foreign Import", 0,
                         cfgMessage(drivesUnlocked ? CLI_STAT_FRGN_IMPORT_UNLOCKED_DRIVES : CLI_STAT_FRGN_IMPORT), "");
        }
    } else {
        nothingToWorkOn(key, "Foreign Import");
    }
    return returnStatus(remainingAfterChange(), "");
}

int ForeignCp::process_del(KeyValueAdapter& keyValues)
{
    (void)keyValues;
    ConfigDataManager* config = configManager();
    if (config == nullptr) {
        return -1;
    }
    // The flag is false until verifySettings has asked the controller, so a delete without that
    // step stops here before anything is cleared.
    if (!isForeignClearSupported) {
        return printNow(-1, cfgMessage(CLI_CTRL_FOREIGN_CLEAR_NOT_SUPPORTED));
    }
    const char* key = "Foreign Delete status";
    if (unlockedForeignDriveCount != 0) {
        // As with import, a failure is kept in the row and in partialErr, and the rescan below
        // still reports how many foreign drives remain.
        if (const int status = config->clearForeignConfig()) {
            std::string type;
            const std::string text = changeFailureText(status, type);
            storeOutcome(key, "Foreign Delete", status, text, type);
        } else {
            storeOutcome(key, "Foreign Delete", 0,
                         cfgMessage(drivesUnlocked ? CLI_STAT_FRGN_DELETE_UNLOCKED_DRIVES : CLI_STAT_FRGN_DELETE), "");
        }
    } else {
        // Only locked drives: nothing to clear is no failure of the delete.
        storeOutcome(key, "Foreign Delete", 0,
                     cfgMessage(drivesUnlocked ? CLI_STAT_FRGN_NO_CFG_DRIVES_UNLOCKED : CLI_STAT_FRGN_NO_CFG), "");
    }
    return returnStatus(remainingAfterChange(), "");
}

// Builds its tables from the disk groups that getForeignConfig makes available, then adds the
// importable drives and the totals. Rows gather in local arrays and move to objObj after the loop,
// so an early return inside the loop leaves no partial table there.
int ForeignCp::process_preview(KeyValueAdapter& keyValues)
{
    (void)keyValues;
    ConfigDataManager* config = configManager();
    if (config == nullptr) {
        return -1;
    }
    const char* key = "Foreign Import Preview status";
    const char* prop = "Foreign Import Preview";
    if (unlockedForeignDriveCount != 0) {
        if (const int status = config->getForeignConfig()) {
            std::string text, type;
            getfwerrordescription(status, text, type);
            storeFailure("Foreign Import Preview Status", prop, status, text, type);
            return status;
        }
        DgList* groups = config->getDgList();
        if (groups == nullptr) {
            return returnStatus(-1, cfgMessage(CLI_STAT_FRGN_READ_FAIL));
        }
        // Stays 1 when no controller manager is available; ConvertSizetoUnits needs a value either
        // way.
        U8 base = 1;
        if (CtrlDataManager* ctrl = ctrlManager()) {
            ctrl->getSupportedSizeBaseUnits(&base);
        }
        json::Array topology, vdRows;
        long number = 0, vdCount = 0;
        std::string legend;
        // The index g runs over all groups, while number advances just for the foreign ones shown.
        // With a native group at 0 and foreign groups at 1 and 2, the output numbers them 0 and 1.
        for (U16 g = 0; g < groups->getCount(); ++g) {
            DiskGroup* dg = groups->get(g);
            bool foreign = false;
            if (dg == nullptr) {
                continue;
            }
            legend = dg->getlegend();
            // A group whose foreign state can't be read is left out, like a native one.
            if (dg->isDiskGrpForeign(&foreign) != 0 || !foreign) {
                continue;
            }
            ReArrayList* arrays = nullptr;
            if (const int status = dg->getArrayList(&arrays)) {
                return status;
            }
            if (arrays == nullptr) {
                continue;
            }
            // The first array with a non-empty list supplies the virtual drives of the whole
            // group. Lists of later arrays aren't read, so a group gives rows from one list at
            // most.
            VdList* vds = nullptr;
            for (U16 a = 0; a < arrays->getCount(); ++a) {
                VdList* list = nullptr;
                if (arrays->get(a) != nullptr && arrays->get(a)->getVdList(&list) == 0 && list != nullptr &&
                    list->getCount() != 0) {
                    vds = list;
                    break;
                }
            }
            for (U16 v = 0; vds != nullptr && v < vds->getCount(); ++v) {
                VirtualDisk* vd = vds->get(v);
                auto* id = vd != nullptr ? dynamic_cast<VdId*>(vd->getId()) : nullptr;
                if (id == nullptr) {
                    continue;
                }
                // The size counts 4 KiB units on arrays of either block size.
                U64 units = 0;
                vd->getSize(&units);
                // For example, 262144 units times 4 are 1048576 KiB, which is 1 GiB.
                const U64 kib = units * kKiBPerUnit;
                char size[64] = {};
                ConvertSizetoUnits(kib, size, base);
                json::Object info;
                vd->getForeignVdInfo(info);
                json::Object row;
                row["DG"] = json::Number(number);
                row["VD"] = json::Number(id->getTargetId());
                row["Size"] = json::String(size);
                row["Type"] = info["TYPE"];
                row["State"] = info["State"];
                vdRows.Insert(std::move(row));
                ++vdCount;
            }
            // Uses the same number as the virtual drive rows above, so both tables agree on the
            // group; the increment has to stay after this call. A foreign group without virtual
            // drives still gets its topology and its number.
            dg->getDgTopology(topology, static_cast<U8>(number), false);
            ++number;
        }
        getForeignGHSList(false, &topology);
        // Evaluated after getForeignGHSList, which is handed the topology as well, and before the
        // arrays are moved into objObj, since a moved-from array no longer tells whether it had
        // rows.
        const bool nothing = topology.Empty() && vdRows.Empty();
        if (!topology.Empty()) {
            objObj["Total Foreign Drive Groups"] = json::Number(number);
            objObj["Foreign Preview"] = std::move(topology);
            objObj["Legacy Message"] = json::String(legend);
        }
        if (!vdRows.Empty()) {
            objObj[foreignKey("Total Foreign %s", foreignWords().STR_VDS_DET_OBJ)] = json::Number(vdCount);
            objObj[foreignKey("Foreign %s List", foreignWords().STR_VD_OBJ)] = std::move(vdRows);
        }
        // Unlocked foreign drives may exist without any group or virtual drive to show. That is a
        // failure unless this command did the unlocking.
        if (nothing) {
            if (drivesUnlocked) {
                storeOutcome(key, prop, 0, cfgMessage(CLI_STAT_FRGN_PREVIEW_NOT_AVAILABLE_DRIVES_UNLOCKED), "");
            } else {
                storeOutcome(key, prop, -1, cfgMessage(CLI_STAT_FRGN_PREVIEW_NOT_AVAILABLE), "CLI");
            }
        }
    } else {
        nothingToWorkOn(key, prop);
    }
    PdList importable;
    json::Array importableRows;
    // This status is the one the preview returns. A preview that found nothing has its failure in
    // partialErr instead, so both outcomes reach process.
    const int status = config->getImportableDrives(unlockedDriveRef, &importable, &importableRows);
    if (!importableRows.Empty()) {
        objObj[foreignKey("Total Importable Foreign %ss", foreignWords().STR_PD_OBJ)] =
            json::Number(importable.getCount());
        objObj["Importable Drives"] = std::move(importableRows);
    }
    // Uses the counts of the last scan in verifySettings; unlike import and delete, the preview
    // doesn't rescan.
    objObj[foreignKey("Total remaining foreign %ss", foreignWords().STR_PD_OBJ)] =
        json::Number(static_cast<long>(unlockedForeignDriveCount) + lockedForeignDriveCount);
    return returnStatus(status, "");
}

// The topology table of a drive group: a row for the group, one per span, one per
// drive of each span (present or missing) and one per dedicated spare. The rows of one
// table share one row object, so a column a row kind does not set keeps the value the
// previous row left in it; the group row sets every column and fixes their order.
#include <cstdio>
#include <string>
#include <utility>

#include "base/StringUtils.h"
#include "data/PdOutputTexts.h"
#include "data/Qk8Walk.h"
#include "data/config/Array.h"
#include "data/config/ConfigDataManager.h"
#include "data/config/DiskGroup.h"
#include "data/config/PhysicalDevice.h"
#include "data/config/Spare.h"
#include "data/config/VirtualDisk.h"
#include "data/controller/CtrlDataManager.h"
#include "facade/ArkLIBFacade.h"
#include "output/DebugFileLogger.h"
#include "output/messages/Resource.h"

namespace {

// Builds the drive-group section of the output. The entry method updates the configuration, lets
// each group append its rows to one common array, and stores that array with the group count and
// the legend. A group describes itself through the first virtual drive of its first array, which
// supplies the type, encryption, progress and cache policy, and then walks its arrays, their
// drives and a spare list. Because one row object serves the whole table, the order in which cells
// are set and rows inserted matters.
constexpr U8 kNoPolicy = 0xFF;

json::TrivialType_T<std::string> text(const std::string& s)
{
    return json::TrivialType_T<std::string>(s);
}

// KiB of a size in raw blocks of the group's block size.
std::string sizeText(U64 blocks, U16 blockSize, U8 base)
{
    // A 512-byte block is half a KiB, so 2048 blocks give 1024 KiB; with 4096-byte blocks the
    // factor is 4, and 256 blocks give the same 1024.
    U64 kib = blockSize == 512 ? blocks >> 1 : static_cast<U64>(blockSize / 1024) * blocks;
    char buf[64] = {};
    ConvertSizetoUnits(kib, buf, base);
    return buf;
}

// A cell of a drive list row (null when the row has none).
json::UnknownElement cell(json::Object& row, const char* key)
{
    return row[key];
}

// The cells a present drive's row takes from its list row; a drive that holds the
// foreign configuration shows "Frgn".
void drivePlace(json::Object& row, json::Object& pdRow, bool foreignHere)
{
    // The drive list names this column "EID:Slt" and the topology "EID:Slot", so the keys differ
    // on purpose.
    row["EID:Slot"] = cell(pdRow, "EID:Slt");
    row["Type"] = text("DRIVE");
    row["PID"] = cell(pdRow, "PID");
    row["FSpace"] = text("-");
    if (foreignHere) {
        row["State"] = text("Frgn");
        row["Status"] = text("-");
    } else {
        row["State"] = cell(pdRow, "State");
        row["Status"] = cell(pdRow, "Status");
    }
    row["Size"] = cell(pdRow, "Size");
}

}  // namespace

std::string DiskGroup::getlegend()
{
    return topologyLegend(isOEMkl);
}

// Only appends to `rows`, and adds nothing when the group has no arrays or its first array has no
// virtual drives. `dgIndex` is printed as it is given.
void DiskGroup::getDgTopology(json::Array& rows, U8 dgIndex, bool isForeign)
{
    Controller* controller = getController();
    if (ConfigDataManager::getInstance(controller) == nullptr)
        return;
    CtrlDataManager* ctrl = CtrlDataManager::getInstance(controller);
    ReArrayList* arrays = nullptr;
    if (ctrl == nullptr || getArrayList(&arrays) != 0 || arrays == nullptr || arrays->getCount() == 0)
        return;
    Array* first = arrays->get(0);
    VdList* vds = nullptr;
    if (first == nullptr || first->getVdList(&vds) != 0 || vds == nullptr || vds->getCount() == 0)
        return;
    U8 base = 1;
    ctrl->getSupportedSizeBaseUnits(&base);
    U16 blockSize = 0;
    // The first array that reports a block size sets it for all sizes in the table.
    for (U16 i = 0; i < arrays->getCount(); ++i) {
        U16 bs = 0;
        if (arrays->get(i) && arrays->get(i)->getArrBlockSize(&bs) == 0) {
            blockSize = bs;
            break;
        }
    }
    VirtualDisk* vd = vds->get(0);
    json::Object vdRow;
    if (vd)
        vd->getVdInfo(vdRow);
    json::UnknownElement type = vdRow["TYPE"];
    U8 encryption = 0;
    if (vd)
        vd->getEncryptionType(&encryption);
    bool secured = encryption != 0;
    QK8_LD_PROGRESS* progress = nullptr;
    // The record stays with the virtual drive.
    bool busy = vd && vd->getProgress(&progress) == 0 && progress != nullptr;
    // For a foreign group the policy is never read, so kNoPolicy remains and the drive rows
    // further down print "-" for PDC.
    U8 policy = kNoPolicy;
    bool policyPopulated = false, modifiable = false;
    int policyStatus = -1;
    if (!isForeign && vd)
        policyStatus = vd->getDiskCachePolicy(&policy, &policyPopulated, &modifiable);

    // Sets each column once, before the first insert, since later rows rely on finding a value in
    // the cells they leave alone.
    json::Object row;
    row["DG"] = json::TrivialType_T<long>(dgIndex);
    row["Span"] = text("-");
    row["Row"] = text("-");
    row["EID:Slot"] = text("-");
    row["PID"] = text("-");
    row["Type"] = type;
    row["State"] = text(isForeign ? "Frgn" : "-");
    row["Status"] = text("-");
    row["BT"] = text(busy ? "Y" : "N");
    row["Size"] = text(sizeText(getTotalSize(), blockSize, base));
    row["PDC"] = text(isForeign || policyStatus != 0 || !policyPopulated ? "-" : topologyPdcText(policy));
    row["Secured"] = text(secured ? "Y" : "N");
    row["FSpace"] = text(getTotalFreeSpace() != 0 ? "Y" : "N");
    rows.Insert(row);

    for (U16 i = 0; i < arrays->getCount() && i <= 0xFF; ++i) {
        Array* a = arrays->get(i);
        if (a == nullptr)
            continue;
        // The drive rows of the previous span have overwritten these cells, so they are set anew
        // for each span row.
        row["Type"] = type;
        row["Span"] = json::TrivialType_T<long>(i);
        row["EID:Slot"] = text("-");
        row["PID"] = text("-");
        row["Row"] = text("-");
        row["FSpace"] = text(getArrayFreeSpace(i) != 0 ? "Y" : "N");
        row["Size"] = text(sizeText(getArraySize(i), blockSize, base));
        bool missing = false;
        // A missing array takes precedence: "Msng" is shown even in a foreign group, and "Frgn"
        // only when nothing is missing.
        row["State"] = text(a->isArrMissing(&missing) == 0 && missing ? "Msng" : isForeign ? "Frgn" : "-");
        row["Status"] = text("-");
        rows.Insert(row);

        PdList* pds = nullptr;
        // Tells a span whose drives were queried from one with only missing or unreadable drives;
        // the latter cannot end the table.
        bool queried = false;
        int lastStatus = 0;
        if (a->getPdList(&pds) == 0 && pds) {
            for (U16 j = 0; j < pds->getCount(); ++j) {
                PhysicalDevice* pd = pds->get(j);
                if (pd == nullptr)
                    continue;
                bool pdMissing = false;
                if (pd->isPdMissing(&pdMissing) == 0 && pdMissing) {
                    PdIdQki* id = pd->getPdIdQkiObject();
                    // A missing drive is shown by its last known place if the id has one, for
                    // example "252:3"; an enclosure index of 0xFFFF leaves "-".
                    char place[32] = "-";
                    if (id && id->getEnclIndex() != 0xFFFF)
                        snprintf(place, sizeof place, "%d:%d", id->getEnclIndex(), id->getSlotNumber());
                    row["EID:Slot"] = text(place);
                    row["Type"] = text("DRIVE");
                    row["Row"] = json::TrivialType_T<long>(j);
                    for (const char* k : {"PID", "FSpace", "Status", "Size", "PDC", "Secured", "BT"})
                        row[k] = text("-");
                    row["State"] = text("Msng");
                    rows.Insert(row);
                    continue;
                }
                json::Object pdRow;
                // A drive whose list row cannot be read is left out, and since this comes before
                // the queries, it does not affect `lastStatus`.
                if (pd->PdInfo(pdRow) != 0)
                    continue;
                QK8_PD_AU_PROGRESS_ARRAY* pdProgress = nullptr;
                lastStatus = pd->getProgress(&pdProgress);
                queried = true;
                bool pdBusy = false;
                // The firmware answers one element per unit, idle ones included.
                Qk8Walk<const QK8_PD_AU_PROGRESS> units(lastStatus == 0 ? pdProgress : nullptr);
                // One working unit is enough for "Y", so the walk stops at the first. A failed
                // query gives an empty walk and "N".
                for (U16 u = 0; u < units.count() && !pdBusy; ++u)
                    pdBusy = units.at(u)->auOperation != QK8_PD_AU_OPERATION_NONE;
                // Released only after the walk, which reads the units inside this record.
                qk8FreeRecord(pdProgress);
                bool foreignHere = false;
                if (isForeign) {
                    // In a foreign group this status replaces that of the progress query, so it is
                    // the one that the check after the span sees. A failed answer counts as not
                    // foreign.
                    lastStatus = pd->doesPdContainFrnCfg(&foreignHere);
                    foreignHere = lastStatus == 0 && foreignHere;
                }
                drivePlace(row, pdRow, foreignHere);
                row["Row"] = json::TrivialType_T<long>(j);
                row["PDC"] = text(policy == kNoPolicy || !policyPopulated ? "-" : topologyPdcText(policy));
                row["Secured"] = text(secured ? "Y" : "N");
                row["BT"] = text(pdBusy ? "Y" : "N");
                rows.Insert(row);
            }
        }
        // The last query of the span decides whether the table goes on.
        if (queried && lastStatus != 0)
            return;
    }
    // Clears what the last span and its drives left behind, as a dedicated spare belongs to no
    // single span.
    row["Secured"] = text("-");
    row["Span"] = text("-");
    row["BT"] = text("-");

    SpareList* spares = nullptr;
    // Takes the list of the first array that gives one and stops there. A failed call sets the
    // pointer back to null so that the search goes on with the next array.
    for (U16 i = 0; i < arrays->getCount() && spares == nullptr; ++i)
        if (arrays->get(i) && (arrays->get(i)->getSpareList(&spares) != 0))
            spares = nullptr;
    for (U16 i = 0; spares && i < spares->getCount(); ++i) {
        Spare* s = spares->get(i);
        PhysicalDevice* pd = nullptr;
        if (s == nullptr || s->getPd(&pd) != 0 || pd == nullptr)
            continue;
        bool pdMissing = false;
        if (pd->isPdMissing(&pdMissing) == 0 && pdMissing) {
            for (const char* k : {"EID:Slot", "Row", "PID", "FSpace", "Status", "Size", "PDC", "Secured"})
                row[k] = text("-");
            row["Type"] = text("DRIVE");
            row["State"] = text("Msng");
            rows.Insert(row);
            continue;
        }
        json::Object pdRow;
        if (pd->PdInfo(pdRow) != 0)
            continue;
        // A spare is not asked whether it holds the foreign configuration; the group's own flag
        // decides.
        drivePlace(row, pdRow, isForeign);
        row["Row"] = text("-");
        row["PDC"] = text("-");
        row["Secured"] = text("-");
        rows.Insert(row);
    }
}

// A failed update returns its status and leaves `section` alone; having no group list returns 0.
// Groups are shown here as not foreign, numbered by their position in the list.
int ConfigDataManager::getDGInfo(json::Object& section)
{
    int status = updateConfig(controllerPtr_, false, false, true, false, false);
    if (status != 0)
        return status;
    DgList* groups = getDgList();
    if (groups == nullptr)
        return 0;
    json::Array rows;
    std::string legend;
    int result = 0;
    for (U16 i = 0; i < groups->getCount(); ++i) {
        DiskGroup* dg = groups->get(i);
        if (dg == nullptr)
            continue;
        dg->getDgTopology(rows, static_cast<U8>(i), false);
        ReArrayList* arrays = nullptr;
        result = dg->getArrayList(&arrays);
        if (i == 0)
            legend = dg->getlegend();
    }
    // Without rows no key is written at all. The count is the length of the group list, so it
    // includes groups that added no rows.
    if (!rows.Empty()) {
        section["Drive Groups"] = json::TrivialType_T<long>(groups->getCount());
        section["TOPOLOGY"] = std::move(rows);
        section["Legacy Message"] = text(legend);
    }
    return result;
}

#include "commands/configuration/ShwFreespaceCp.h"

#include <utility>

#include "base/StringUtils.h"
#include "data/config/Array.h"
#include "data/config/ConfigDataManager.h"
#include "data/config/DiskGroup.h"
#include "data/config/VirtualDisk.h"
#include "data/controller/CtrlDataManager.h"
#include "frontend/dispatch/CpController.h"
#include "grammar/CmdObject.h"
#include "output/messages/CliStatus.h"
#include "output/messages/Resource.h"

namespace {

// Extents count 4 KiB units on arrays of either block size.
constexpr U64 kKiBPerUnit = 4;

// Appends the rows of `from` to `to`, numbered on from `next`; the count appended.
int appendNumbered(json::Array& to, json::Array& from, int& next)
{
    int added = 0;
    for (auto it = from.Begin(); it != from.End(); ++it) {
        json::Object& row = *it;
        row["ID"] = json::Number(next++);
        to.Insert(std::move(row));
        ++added;
    }
    return added;
}

}  // namespace

int ShwFreespaceCp::getFreespace(CpStart& start, json::Array& freespace, U32 dg)
{
    cpMoreManagers(start, cpneeds::kCtrl | cpneeds::kConfig);
    CtrlDataManager* ctrl = start.ctrl;
    ConfigDataManager* config = start.config;
    if (config == nullptr) {
        return -1;
    }
    if (const int status = config->updateConfig(start.controller, false, false, true, false, false)) {
        return status;
    }
    U8 base = 1;
    if (ctrl != nullptr) {
        ctrl->getSupportedSizeBaseUnits(&base);
    }
    DgList* groups = config->getDgList();
    if (groups == nullptr) {
        return 0;
    }
    if (dg >= groups->getCount()) {
        return -1;
    }
    ReArrayList* arrays = nullptr;
    if (groups->get(static_cast<U16>(dg))->getArrayList(&arrays) != 0 || arrays == nullptr || arrays->getCount() == 0) {
        return -1;
    }
    json::Object row;
    row["ID"] = json::Number(0);
    row["DG"] = json::Number(0);
    row["AftrVD"] = json::String("-");
    row["Size"] = json::String(base == 1 ? "0 GB" : "0 GiB");
    auto* first = dynamic_cast<ArrayHmg*>(arrays->get(0));
    ArrayList<ArraySpaceInfo*>* extents = nullptr;
    VdList* vds = nullptr;
    if (first == nullptr || first->getSpaceUsageInfo(&extents) != 0 || extents == nullptr) {
        return -1;
    }
    int count = 0;
    if (first->getVdList(&vds) == 0 && vds != nullptr) {
        for (U16 i = 0; i < extents->getCount(); ++i) {
            ArraySpaceInfo* extent = extents->get(i);
            U64 capacity = 0;
            if (first->getFullSpaceInElement(extent, &capacity) != 0) {
                continue;
            }
            if (VirtualDisk* vd = extent->getVd()) {
                auto* id = dynamic_cast<VdId*>(vd->getId());
                row["AftrVD"] = json::Number(id != nullptr ? id->getTargetId() : 0);
                continue;
            }
            const U64 size = arrays->getCount() * capacity * kKiBPerUnit;
            if (size != 0) {
                char text[64] = {};
                ConvertSizetoUnits(size, text, base);
                row["ID"] = json::Number(count);
                row["DG"] = json::Number(static_cast<long>(dg));
                row["Size"] = json::String(text);
                freespace.Insert(row);
                ++count;
            }
            row["AftrVD"] = json::String("-");
        }
    } else {
        count = -1;
    }
    for (U16 i = 0; i < extents->getCount(); ++i) {
        delete extents->get(i);
    }
    delete extents;
    return count;
}

int ShwFreespaceCp::getAllFreespace(CpStart& start, json::Array& freespace)
{
    cpMoreManagers(start, cpneeds::kConfig);
    ConfigDataManager* config = start.config;
    if (config == nullptr) {
        return -1;
    }
    if (const int status = config->updateConfig(start.controller, false, false, true, false, false)) {
        return status;
    }
    int next = 1;
    DgList* groups = config->getDgList();
    for (U16 i = 0; groups != nullptr && i < groups->getCount(); ++i) {
        json::Array rows;
        if (getFreespace(start, rows, i) > 0) {
            appendNumbered(freespace, rows, next);
        }
    }
    return next - 1;
}

int ShwFreespaceCp::getFreeSpaceForDgs(CpStart& start, json::Array& freespace, KeyValueAdapter& keyValues)
{
    const CfgTargets targets = cfgTargets(keyValues, TOKEN_OBJ_DG, "DALL");
    if (!targets.all && targets.numbers.empty()) {
        return 0;
    }
    if (targets.all) {
        return getAllFreespace(start, freespace);
    }
    int next = 1, added = 0;
    for (U64 dg : targets.numbers) {
        json::Array rows;
        if (dg <= 0xFFFFFFFFull && getFreespace(start, rows, static_cast<U32>(dg)) > 0) {
            added += appendNumbered(freespace, rows, next);
        }
    }
    return added;
}

std::string ShwFreespaceCp::getLegends()
{
    return isOEMkl ? "ID-Index|DG-Array|AftrVD-Identify Freespace After Volume \n"
                   : "ID-Index|DG-Drive Group|AftrVD-Identify Freespace After VD \n";
}

int ShwFreespaceCp::returnStatus(int retCode, std::string opStat)
{
    std::string type, last;
    getfwerrordescription(0, last, type);
    if (retCode != 0) {
        if (!last.empty()) {
            opStat = last;
        } else if (opStat.empty()) {
            opStat = cfgMessage(CLI_VD_SHOW_FREESPACE);
        }
    } else if (opStat.empty()) {
        opStat = cfgMessage(CLI_VD_SHOW_FREESPACE);
    }
    return recordForDispatch(retCode, opStat);
}

int ShwFreespaceCp::process(CpController* cpController, ParsedObject* parsed)
{
    CpStart s;
    if (const int failure = begin(cpController, parsed, cpneeds::kNone, s)) {
        return failure;
    }
    json::Array rows;
    // A failed read answers its status, which is no row count: the rows decide.
    getAllFreespace(s, rows);
    if (!rows.Empty()) {
        const long count = static_cast<long>(rows.Size());
        json::Object section;
        section["Free Space Details"] = std::move(rows);
        section["Total Slot Count"] = json::Number(count);
        section["Legacy Message"] = json::String(getLegends());
        objObj["Response Data"] = std::move(section);
        return 0;
    }
    return handleOutput(0, cfgMessage(CLI_VD_NO_FREESPACE_FND));
}

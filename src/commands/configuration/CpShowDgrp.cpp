#include "commands/configuration/CpShowDgrp.h"

#include <cstdio>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "commands/configuration/ShwFreespaceCp.h"
#include "data/PdOutputTexts.h"
#include "data/config/Array.h"
#include "data/config/ConfigDataManager.h"
#include "data/config/DiskGroup.h"
#include "data/config/PhysicalDevice.h"
#include "data/config/Spare.h"
#include "data/config/VirtualDisk.h"
#include "data/drive/DriveDataManager.h"
#include "frontend/dispatch/CpController.h"
#include "grammar/CmdObject.h"
#include "output/messages/CliStatus.h"
#include "output/rows/RowValues.h"

namespace {

constexpr U8 kScsiDirectAccess = 0;
constexpr U16 kStateHotSpare = 3;

// The topology columns in their order; a global hot spare fills some of them.
constexpr const char* kTopologyColumns[] = {"DG",     "Span", "Row",  "EID:Slot", "PID",     "Type",  "State",
                                            "Status", "BT",   "Size", "PDC",      "Secured", "FSpace"};

// The drive groups that are shown and numbered: those whose arrays can be had.
std::vector<DiskGroup*> workingGroups(ConfigDataManager& config)
{
    std::vector<DiskGroup*> groups;
    DgList* list = config.getDgList();
    for (U16 i = 0; list != nullptr && i < list->getCount(); ++i) {
        DiskGroup* dg = list->get(i);
        ReArrayList* arrays = nullptr;
        if (dg != nullptr && dg->getArrayList(&arrays) == 0 && arrays != nullptr) {
            groups.push_back(dg);
        }
    }
    return groups;
}

// The global hot spares' rows, appended to the topology.
void addGlobalSpares(ConfigDataManager& config, json::Array& topology)
{
    SpareList* spares = config.getGhsList();
    json::Object row;
    for (const char* column : kTopologyColumns) {
        row[column] = rows::dash();
    }
    for (U16 i = 0; spares != nullptr && i < spares->getCount(); ++i) {
        Spare* spare = spares->get(i);
        PhysicalDevice* pd = nullptr;
        if (spare == nullptr || spare->getPd(&pd) != 0 || pd == nullptr) {
            continue;
        }
        U16 enclosure = 0, slot = 0;
        json::Object pdRow;
        if (pd->getEnclDeviceId(&enclosure) != 0 || pd->getSlotNumber(&slot) != 0 || pd->PdInfo(pdRow) != 0) {
            continue;
        }
        row["EID:Slot"] = pdRow["EID:Slt"];
        row["Type"] = json::String("DRIVE");
        row["Row"] = rows::dash();
        row["PID"] = pdRow["PID"];
        row["FSpace"] = rows::dash();
        row["State"] = pdRow["State"];
        row["Status"] = pdRow["Status"];
        row["Size"] = pdRow["Size"];
        topology.Insert(row);
    }
}

std::string withVdWord(const char* format)
{
    char key[64];
    std::snprintf(key, sizeof key, format, rows::words()->STR_VD_OBJ);
    return key;
}

}  // namespace

void CpShowDgrp::crtDtldStatus(U16 dgNumber, std::string DgProp, int retVal, std::string opStat, json::Object& objStat,
                               std::string errType)
{
    objStat.Clear();
    objStat["DG"] = json::Number(dgNumber);
    objStat["Property"] = rows::textOrDash(DgProp);
    rows::resultColumns(objStat, retVal, errType, opStat);
}

int CpShowDgrp::returnStatus(int retCode, std::string opStat)
{
    std::string type, last;
    lastResponse(type, last);
    if (retCode != 0) {
        if (opStat.empty()) {
            if (errorCode != 0 && !errorDesc.empty()) {
                opStat = errorDesc;
            } else {
                opStat = last.empty() ? cfgMessage(CLI_SHOW_DG_FAIL) : last;
            }
        } else if (!last.empty()) {
            opStat = last;
        }
    } else if (opStat.empty()) {
        opStat = cfgMessage(CLI_SHOW_DG_SUCCESS);
    }
    return recordForDispatch(retCode, opStat);
}

int CpShowDgrp::process(CpController* cpController, ParsedObject* parsed)
{
    CpStart s;
    if (const int failure = begin(cpController, parsed, cpneeds::kDrives | cpneeds::kConfig, s,
                                  {{cpneeds::kConfig, CLI_FAILED_TO_GET_CONFIG_INSTANCE}})) {
        return failure;
    }
    Controller* controller = s.controller;
    ConfigDataManager& config = *s.config;
    KeyValueAdapter& o = *s.options;
    if (const int status = config.updateConfig(controller, false, false, true, false, false)) {
        std::string text, type;
        getfwerrordescription(status, text, type);
        json::Object row;
        formOpStat(status, rows::words()->STR_DRIVEGROUP_OBJ, text, row, type, "", 0xFFFF);
        arrStat.Insert(std::move(row));
        return printNow(status, cfgMessage(CLI_FAILED_TO_GET_CONFIG_INSTANCE));
    }

    const std::vector<DiskGroup*> groups = workingGroups(config);
    const CfgTargets targets = cfgTargets(o, TOKEN_OBJ_DG, "DALL");
    auto chosen = [&](size_t n) { return targets.all || config.isDgInGivenDgList(static_cast<U32>(n), o); };
    json::Array topology;
    for (size_t n = 0; n < groups.size(); ++n) {
        if (chosen(n)) {
            groups[n]->getDgTopology(topology, static_cast<U8>(n), false);
        }
    }
    bool partial = false;
    if (!targets.all) {
        for (U64 v : targets.numbers) {
            if (v >= groups.size()) {
                json::Object row;
                crtDtldStatus(static_cast<U16>(v), "Show DG", -1, "Not found", row, "CLI");
                arrStat.Insert(std::move(row));
                partial = true;
            }
        }
    }
    addGlobalSpares(config, topology);
    if (topology.Empty()) {
        return printNow(targets.all ? 0 : -1, cfgMessage(CLI_STAT_DG_NOT_FOUND));
    }

    json::Object result;
    result["TOPOLOGY"] = std::move(topology);
    result["Legacy Message"] = json::String(groups.empty() ? topologyLegend(isOEMkl) : groups[0]->getlegend());
    if (o(TOKEN_ALL) > 0) {
        json::Array vdRows, luns;
        VdList* vds = config.getVdList();
        for (U16 i = 0; vds != nullptr && i < vds->getCount(); ++i) {
            VirtualDisk* vd = vds->get(i);
            if (vd == nullptr || !config.isVdInGivenDgList(vd, o)) {
                continue;
            }
            json::Object row;
            vd->getVdInfo(row);
            vdRows.Insert(std::move(row));
            vd->getVDLunInfo(luns);
        }
        for (size_t n = 0; s.drives != nullptr && n < groups.size(); ++n) {
            ReArrayList* arrays = nullptr;
            if (!chosen(n) || groups[n]->getArrayList(&arrays) != 0 || arrays == nullptr) {
                continue;
            }
            for (U16 a = 0; a < arrays->getCount(); ++a) {
                U16 ref = 0;
                if (arrays->get(a) != nullptr && arrays->get(a)->getArrRef(&ref) == 0) {
                    s.drives->getSparePDLUNInfo(ref, luns);
                }
            }
        }
        if (!vdRows.Empty()) {
            const long count = static_cast<long>(vdRows.Size());
            result[withVdWord("%s LIST")] = std::move(vdRows);
            result["Legacy Message"] = json::String(vds->get(0)->getLegends(0));
            result[withVdWord("Total %s Count")] = json::Number(count);
        }

        json::Array drives;
        PdList* pds = config.getPdList();
        if (pds != nullptr) {
            pds->sort(sortPhysicalDrives);
        }
        std::set<U16> taken;
        for (U16 i = 0; pds != nullptr && i < pds->getCount(); ++i) {
            PhysicalDevice* pd = pds->get(i);
            U16 id = 0xFFFF;
            if (pd == nullptr || pd->getDeviceId(&id) != 0 || taken.count(id) != 0) {
                continue;
            }
            json::Object row;
            if (pd->PdInfo(row) != 0) {
                continue;
            }
            U8 type = 255;
            U16 state = 0;
            pd->getDeviceType(&type);
            pd->getFwState(&state);
            taken.insert(id);
            if (state != kStateHotSpare && type == kScsiDirectAccess && config.isPdInGivenDgList(pd, o)) {
                drives.Insert(std::move(row));
            }
        }
        if (!drives.Empty()) {
            const long count = static_cast<long>(drives.Size());
            result["DG Drive List"] = std::move(drives);
            result["Total Drive Count"] = json::Number(count);
            if (!luns.Empty()) {
                result["LU/NS LIST"] = std::move(luns);
            }
            result["Legacy Message"] = json::String(pds->get(0)->getLegends());
        }

        std::unique_ptr<ShwFreespaceCp> freespace(ShwFreespaceCp::create(cpController->getCpControllerType()));
        if (freespace != nullptr) {
            json::Array rows;
            const int count = freespace->getFreeSpaceForDgs(s, rows, o);
            if (!rows.Empty()) {
                result["Free Space Details"] = std::move(rows);
                result["Legacy Message"] = json::String(freespace->getLegends());
                result["Total Free Slots"] = json::Number(count);
            }
        }
    }
    if (!result.Empty()) {
        objObj["Response Data"] = std::move(result);
    }
    return partial ? returnStatus(-1, cfgMessage(CLI_DG_NOT_EXIST)) : returnStatus(0, "");
}

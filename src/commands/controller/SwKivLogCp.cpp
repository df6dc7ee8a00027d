#include "commands/controller/SwKivLogCp.h"

#include <cstdio>
#include <memory>
#include <string>
#include <utility>

#include "commands/controller/SwCtAlCp.h"
#include "data/config/ConfigDataManager.h"
#include "data/config/PhysicalDevice.h"
#include "data/config/VirtualDisk.h"
#include "data/controller/CtrlDataManager.h"
#include "data/drive/DriveDataManager.h"
#include "data/enclosure/EnclosureInfo.h"
#include "data/volume/VolumeDataManager.h"
#include "frontend/dispatch/CpController.h"
#include "grammar/CmdObject.h"
#include "grammar/KeyValue.h"
#include "output/json/Writer.h"
#include "output/messages/CliStatus.h"
#include "output/rows/RowValues.h"

void SwKivLogCp::sectionReset(bool withStatus)
{
    arrObjObj.Clear();
    objObj.Clear();
    errorHandled = false;
    if (withStatus) {
        arrStat.Clear();
    }
}

int SwKivLogCp::process(CpController* cpController, ParsedObject* parsed)
{
    CpStart s;
    if (const int failure = begin(cpController, parsed, cpneeds::kAllManagers, s)) {
        return failure;
    }
    CtrlDataManager* ctrl = s.ctrl;
    ConfigDataManager* config = s.config;
    DriveDataManager* drives = s.drives;
    KeyValueAdapter& options = *s.options;
    const bool text = json::WriterFactory::getWriterType() == json::WriterFactory::LegacyWriter;
    char* ctrlText = getCtrlIDorSasAddr();

    // The show-all result, with its headline and its own status. An earlier
    // controller's log of the same run left the headless mode set.
    KivLogCmd = false;
    int showAllStatus = 0;
    {
        std::unique_ptr<SwCtAlCp> showAll(new SwCtAlCp());
        showAllStatus = showAll->process(cpController, parsed);
    }
    int status = showAllStatus;
    sectionReset(false);
    KivLogCmd = true;

    // A drive whose detail cannot be read is passed over.
    if (PdList* pds = config->getPdList()) {
        json::Object details;
        for (U16 i = 0; i < pds->getCount(); ++i) {
            if (text) {
                pds->get(i)->PdInfoDetail(details, ctrlText, true);
            } else {
                json::Object one;
                pds->get(i)->PdInfoDetail(one, ctrlText, true);
                arrObjObj.Insert(one);
            }
        }
        if (!details.Empty()) {
            objObj["Physical Drive Information"] = details;
        }
        writeSection();
    }
    sectionReset(false);

    // A virtual drive whose detail cannot be read writes its status at once. The text
    // writer gathers every VD's sections under one title; in JSON a VD's sections have the
    // same keys for every VD, so each VD gets an object of its own, as the drives do (in
    // one shared object each VD replaced the one before).
    if (VdList* vds = config->getVdList()) {
        ConfigDataManager::sortVdList(vds);
        json::Object details;
        json::Array each;
        for (U16 i = 0; i < vds->getCount(); ++i) {
            if (text) {
                status = vds->get(i)->getVdDetldInfo(details, ctrlText, true);
            } else {
                json::Object one;
                status = vds->get(i)->getVdDetldInfo(one, ctrlText, true);
                if (!one.Empty()) {
                    each.Insert(std::move(one));
                }
            }
            if (status != 0) {
                handleOutput(status, "");
            }
        }
        if (!details.Empty()) {
            snprintf(msgStr, sizeof msgStr, "%s Information", rows::words()->STR_VD_DET_OBJ);
            objObj[msgStr] = std::move(details);
        }
        if (!each.Empty()) {
            arrObjObj = std::move(each);
        }
        writeSection();
    }
    sectionReset(false);

    {
        ArrayList<CLI_ENCL_INFO*> list(4);
        status = drives->getAllEnclosureList(&list);
        if (status == 0) {
            json::Object section;
            json::Array enclosures;
            for (U16 i = 0; i < list.getCount(); ++i) {
                CLI_ENCL_INFO* encl = list.get(i);
                const U16 id = encl->deviceId;
                json::Object one;
                U16 count = 0;
                if (drives->getEnclosureCount(&count) == 0) {
                    one["Enclosure Count"] = json::Number(count);
                }
                char title[256] = "";
                if (text) {
                    snprintf(title, sizeof title, "Enclosure /%s/e%d ", ctrlText, id);
                }
                // Every enclosure is logged, also one that a partner represents.
                std::string partners = "-";
                bool displayable = true;
                drives->checkEnclPartnerPersistentIdTable(id, &displayable, partners);
                json::Array table;
                if (drives->getEnclArrData(encl, table, partners) != 0) {
                    continue;
                }
                if (!table.Empty()) {
                    one["Properties"] = std::move(table);
                }
                json::Array slots;
                drives->getEnclSlotMapIDs(id, encl, slots);
                if (!slots.Empty()) {
                    one["Slot Map Information"] = std::move(slots);
                }
                if (drives->getEnclObjData(encl, one) == 0 && !one.Empty()) {
                    if (text) {
                        section[title] = one;
                    } else {
                        enclosures.Insert(std::move(one));
                    }
                }
            }
            if (!enclosures.Empty()) {
                section["Enclosures"] = std::move(enclosures);
            }
            if (!section.Empty()) {
                objObj["Enclosure Information"] = std::move(section);
            }
            writeSection();
        }
        deleteElements(list);
    }
    sectionReset(true);

    bool present = false;
    status = ctrl->isEnergyPackPresent(&present);
    if (present) {
        json::Object info;
        json::Object vpd;
        ctrl->getEPackStatusInfo(info);
        ctrl->getEPackPropInfo(info);
        ctrl->getEPackVPDInfo(vpd);
        if (!info.Empty()) {
            objObj["Energy Pack Information"] = info;
        }
        if (!vpd.Empty()) {
            objObj["Energy Pack VPD Information"] = std::move(vpd);
        }
        writeSection();
    }
    sectionReset(true);

    // Each array under its key, the failures first, when not empty.
    auto place = [this](const char* failureKey, json::Array& failures, const char* infoKey, json::Array& info) {
        if (!failures.Empty()) {
            objObj[failureKey] = failures;
        }
        if (!info.Empty()) {
            objObj[infoKey] = info;
        }
    };
    bool sas = false;
    status = ctrl->isSASConfigSupported(&sas);
    if (sas) {
        json::Array info, failures;
        ctrl->readSASPhyInfo(options, info, failures);
        place("SAS Phy Failure Information", failures, "SAS Phy Information", info);
        writeSection();
        sectionReset(true);
        json::Array counters, counterFailures;
        ctrl->readSASPhyerrorcounters(options, counters, counterFailures);
        place("SAS Phyerrorcounters Failure Information", counterFailures, "SAS Phyerrorcounters Information",
              counters);
        writeSection();
    }
    sectionReset(true);

    bool pcie = false;
    status = ctrl->isPCIeConfigSupported(&pcie);
    if (pcie) {
        json::Array info, failures, counters, counterFailures;
        ctrl->readPCIeLaneInfo(options, info, failures);
        ctrl->readPCIePhyerrorcounters(options, counters, counterFailures);
        place("PCIe Lane Failure Information", failures, "PCIe Lane Information", info);
        place("PCIe Phyerrorcounters Failure Information", counterFailures, "PCIe Phyerrorcounters", counters);
        writeSection();
    }
    sectionReset(true);

    bool snapdumps = false;
    status = ctrl->isSnapdumpSupported(&snapdumps);
    if (status == 0 && snapdumps) {
        json::Array dumps;
        U32 count = 0;
        status = ctrl->getSnapdumpInfo(&dumps, &count);
        if (status == 0 && count == 0) {
            json::Object row;
            formOpStat(0, "Snapdump", rows::words()->getCliMessage(CLI_CTRL_NO_SNAPDUMP), row, "-", "", 0xFFFF);
            dumps.Insert(std::move(row));
            objObj["Snapdump Information"] = dumps;
        } else if (status == 0 && !dumps.Empty()) {
            objObj["SnapDump Details"] = std::move(dumps);
            // The files land in the working directory; their rows are not shown.
            json::Array saved;
            ctrl->getAllSnapdumps(&saved, nullptr);
        }
        writeSection();
    }
    // A failed show-all step is the run's failure too, and so is a lost section.
    if (status != 0) {
        return status;
    }
    return showAllStatus != 0 ? showAllStatus : (sectionLost_ ? -1 : 0);
}

#include "commands/enclosure/ShowEncInfoCp.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <utility>
#include <vector>

#include "data/drive/DriveDataManager.h"
#include "data/enclosure/EnclosureInfo.h"
#include "frontend/dispatch/CpController.h"
#include "grammar/CmdObject.h"
#include "grammar/KeyValue.h"
#include "output/json/Writer.h"
#include "output/messages/CliStatus.h"
#include "output/messages/Resource.h"

namespace {

constexpr U8 kSubtypeNoStatus = 22;

std::string message(int id)
{
    return Resource::getInstance()->getCliMessage(id);
}

const char* kPhyLegend =
    "EID=Enclosure Persistent ID | PNO=Phy Number | InDwdCnt=Invalid Dword count\nRnDiErCnt=Running Disparity Error "
    "Count | LsDwSyCnt=Loss of Dword system count\nPRstPrbCnt=Phy reset problem count\n";

CLI_ENCL_INFO* findRecord(ArrayList<CLI_ENCL_INFO*>& list, U16 id)
{
    for (U16 i = 0; i < list.getCount(); ++i) {
        if (list.get(i)->deviceId == id) {
            return list.get(i);
        }
    }
    return nullptr;
}

}  // namespace

int ShowEncInfoCp::process(CpController* cpController, ParsedObject* parsed)
{
    CpStart s;
    if (const int failure = begin(cpController, parsed, cpneeds::kDrives | cpneeds::kConfig, s)) {
        return failure;
    }
    DriveDataManager* drives = s.drives;
    KeyValueAdapter& o = *s.options;
    enum {
        kBasic,
        kAll,
        kStatus,
        kPhy
    } mode = o(TOKEN_ALL)                  ? kAll
             : o(TOKEN_STATUS)             ? kStatus
             : o(TOKEN_PHY_ERROR_COUNTERS) ? kPhy
                                           : kBasic;
    std::string first = o(TOKEN_OBJ_ENCLOSURE) ? o(TOKEN_OBJ_ENCLOSURE, 0)->getValue() : "";
    for (char& c : first) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    const bool all = first == "EALL";
    ArrayList<CLI_ENCL_INFO*> list(4);
    auto release = [&]() { deleteElements(list); };
    if (drives->getAllEnclosureList(&list) != 0) {
        release();
        return handleOutput(-1, message(CLI_STAT_ENCL_LIST_FAIL));
    }
    // The path's list can hold 65535 ids: a vector grows in amortised constant time.
    std::vector<U16> ids;
    if (all) {
        if (list.getCount() == 0) {
            release();
            return handleOutput(0, message(CLI_STAT_ENCL_NONE));
        }
        for (U16 i = 0; i < list.getCount(); ++i) {
            ids.push_back(list.get(i)->deviceId);
        }
    } else {
        for (int i = 0; i < o(TOKEN_OBJ_ENCLOSURE); ++i) {
            ids.push_back(static_cast<U16>(*o(TOKEN_OBJ_ENCLOSURE, i)));
        }
    }
    if (mode == kPhy) {
        int status = drives->formExpanderTopology();
        if (status != 0) {
            std::string text;
            getfwerrordescription(status, text, errTypeStr);
            release();
            return handleOutput(status, text.empty() ? "Failed to get Enclosure Phy Error Counters Information" : text);
        }
    }
    std::stable_sort(ids.begin(), ids.end());
    bool partialErr = false, tableLegend = false, phyLegend = false;
    const bool jsonWriter = json::WriterFactory::getWriterType() == json::WriterFactory::JSONWriter;
    json::Array enclosures, phyRows;
    auto errorRow = [&](U16 id, const std::string& text, const std::string& type) {
        json::Object row;
        enclDetailedErrStatus(id, -1, text, row, type);
        arrStat.Insert(std::move(row));
        partialErr = true;
    };
    auto enclosureCount = [&]() {
        U16 count = 0;
        if (drives->getEnclosureCount(&count) == 0) {
            objObj["Enclosure Count"] = json::Number(count);
        }
    };
    for (const U16 id : ids) {
        CLI_ENCL_INFO* encl = findRecord(list, id);
        if (encl == nullptr) {
            errorRow(id, message(CLI_STAT_ENCL_NOT_FOUND), "CLI");
            continue;
        }
        std::string partners = "-";
        bool displayable = true;
        drives->checkEnclPartnerPersistentIdTable(id, &displayable, partners);
        char title[64];
        snprintf(title, sizeof title, "Enclosure /%s/e%d ", getCtrlIDorSasAddr(), id);
        if (mode == kBasic && !all) {
            const int status = static_cast<int>(drives->getEnclArrData(encl, arrObjObj, partners));
            if (status != 0) {
                release();
                return status;
            }
            objObj["Properties"] = arrObjObj;
            tableLegend = true;
            continue;
        }
        if (mode == kBasic) {
            enclosureCount();
            json::Array table;
            const int status = getListOfEncls(drives, table, &list);
            if (status != 0) {
                release();
                return status;
            }
            if (!table.Empty()) {
                objObj["Properties"] = std::move(table);
                tableLegend = true;
            }
            break;
        }
        if (mode == kAll) {
            if (all) {
                enclosureCount();
            }
            if (all && !displayable) {
                continue;
            }
            U8 partnerCount = 0;
            U16* partnerIds = nullptr;
            drives->getEnclPartnerPersistentIds(id, &partnerCount, &partnerIds);
            json::Array rows;
            json::Object one;
            bool ok = drives->getEnclArrData(encl, rows, partners) == 0;
            if (ok && !rows.Empty()) {
                one["Properties"] = std::move(rows);
                tableLegend = true;
            }
            json::Array slots;
            if (ok) {
                drives->getEnclSlotMapIDs(id, encl, slots);
                if (!slots.Empty()) {
                    one["Slot Map Information"] = std::move(slots);
                }
                ok = drives->getEnclObjData(encl, one) == 0;
            }
            for (U8 p = 0; ok && p < partnerCount; ++p) {
                if (CLI_ENCL_INFO* partner = findRecord(list, partnerIds[p])) {
                    ok = drives->getEnclObjData(partner, one) == 0;
                }
            }
            delete[] partnerIds;
            if (ok && !one.Empty()) {
                if (jsonWriter) {
                    enclosures.Insert(one);
                } else {
                    objObj[title] = std::move(one);
                }
            }
            continue;
        }
        if (mode == kStatus) {
            if (all && !displayable) {
                continue;
            }
            std::vector<U8> record(kEnclStatusRecordBytes, 0);
            if (encl->enclSesDeviceId == 0xFFFF) {
                errorRow(id, message(CLI_STAT_ENCL_NO_SES), "CLI");
            } else if (encl->subtype == kSubtypeNoStatus) {
                errorRow(id, message(CLI_STAT_ENCL_UNSUPPORTED_TYPE), "CLI");
            } else {
                json::Object sections;
                const int status = drives->getEnclStatus(encl->enclSesDeviceId,
                                                         reinterpret_cast<_ENCL_STATUS_EX_T*>(record.data()), sections);
                if (status == 0 && !sections.Empty()) {
                    objObj[title] = std::move(sections);
                } else if (status == 0) {
                    errorRow(id, message(CLI_STAT_ENCL_STATUS_UNSUP_TYPE), "CLI");
                } else if (!drives->enclStatusError().empty()) {
                    // An element of the status page that cannot be located fails this
                    // enclosure only.
                    errorRow(id, drives->enclStatusError(), "CLI");
                } else {
                    std::string text, type;
                    getfwerrordescription(status, text, type);
                    errorRow(id, text.empty() ? message(CLI_STAT_ENCL_STATUS_INFO_GET_FAILED) : text, type);
                }
            }
            continue;
        }
        // Phy error counters: expanders and managed switches only.
        if (encl->type != QK8_ENCL_TYPE_SAS && encl->type != QK8_ENCL_MANAGED_PCIE_SWITCH) {
            errorRow(id, message(CLI_STAT_ENCL_UNSUPPORTED_TYPE), "CLI");
            continue;
        }
        std::string text;
        const unsigned long rowsBefore = phyRows.Size();
        const int status = drives->getExpanderPhyErrorCounters(phyRows, text, id);
        // Judged by this enclosure's own rows: those of the enclosures before it do
        // not make its failure a success.
        if (status != 0 && phyRows.Size() == rowsBefore) {
            std::string type;
            if (text.empty()) {
                getfwerrordescription(status, text, type);
            }
            errorRow(id, text.empty() ? message(CLI_STAT_ENCL_PHYERROR_INFO_GET_FAILED) : text,
                     status < 0 || type.empty() ? "CLI" : type);
        } else if (!phyRows.Empty()) {
            objObj["PhyErrorCounters Information"] = phyRows;
            phyLegend = true;
        }
    }
    if (jsonWriter && !enclosures.Empty()) {
        objObj["Enclosures"] = std::move(enclosures);
    }
    if (tableLegend) {
        objObj["Legacy Message"] = json::String(drives->getEnclLegends());
    } else if (phyLegend) {
        objObj["Legacy Message"] = json::String(kPhyLegend);
    }
    release();
    return handleOutput(partialErr ? -1 : 0, "");
}

int ShowEncInfoCp::getListOfEncls(DriveDataManager* drives, json::Array& rows, ArrayList<CLI_ENCL_INFO*>* list)
{
    if (drives == nullptr) {
        return -1;
    }
    if (list->getCount() == 0) {
        handleOutput(0, message(CLI_STAT_ENCL_NONE));
        return -1;
    }
    int status = 0;
    for (U16 i = 0; i < list->getCount(); ++i) {
        std::string partners = "-";
        bool displayable = true;
        drives->checkEnclPartnerPersistentIdTable(list->get(i)->deviceId, &displayable, partners);
        if (displayable) {
            const int row = static_cast<int>(drives->getEnclArrData(list->get(i), rows, partners));
            if (row != 0) {
                status = row;
            }
        }
    }
    return status;
}

/*
 * Gathers what is to be shown of the selected drives and files it under named keys for the output
 * writer. Without the all option each drive gives a list row and its LUN entries; with it, each
 * gives its full detail. In detail mode the writer type decides the shape: the text writer gets
 * the details straight in objObj, other writers get one object per drive in a list. Status rows
 * are collected alongside, and the last nonzero status becomes the overall one.
 */
#include "commands/drive/ShowDriveCp.h"

#include <string>
#include <utility>

#include "data/config/PhysicalDevice.h"
#include "data/drive/DriveDataManager.h"
#include "frontend/dispatch/CpController.h"
#include "grammar/CmdObject.h"
#include "grammar/KeyValue.h"
#include "output/json/Writer.h"
#include "output/messages/CliStatus.h"
#include "output/messages/Resource.h"

int ShowDriveCp::process(CpController* cpController, ParsedObject* parsed)
{
    CpStart s;
    if (const int failure = begin(cpController, parsed, cpneeds::kDrives, s)) {
        return failure;
    }
    Controller* controller = s.controller;
    DriveDataManager* drives = s.drives;
    CmdObject* cmd = s.cmd;
    ArrayList<PhysicalDevice*> list(4);
    json::Array rows;
    // Emptied first, because the starting overall status is derived below from whether this array
    // holds rows.
    arrStat.Clear();
    int selected = drives->extractDriveList(controller, cmd, &list, rows, true);
    if (selected != 0 || list.getCount() == 0) {
        if (!rows.Empty()) {
            arrStat = rows;
        }
        // Only a selection that failed without rows of its own gets one built from its code; -1 is
        // not looked up.
        if (selected != 0 && selected != -1 && rows.Empty()) {
            std::string text, type;
            getfwerrordescription(selected, text, type);
            json::Object row;
            formOpStat(selected, "PhysicalDrive", text, row, type, "", 0xFFFF);
            arrStat.Insert(row);
        }
        return handleOutput(selected, Resource::getInstance()->getCliMessage(CLI_STAT_DRV_NOT_FND));
    }
    if (!rows.Empty()) {
        arrStat = rows;
    }
    int overall = arrStat.Empty() ? 0 : 255;
    KeyValueAdapter& options = *s.options;
    const bool detail = options(TOKEN_ALL) > 0;
    const bool osName = options(TOKEN_NO_OSDRIVENAME) == 0;
    const bool text = json::WriterFactory::getWriterType() == json::WriterFactory::LegacyWriter;
    json::Array luns;
    PhysicalDevice* last = nullptr;
    for (U16 i = 0; i < list.getCount(); ++i) {
        PhysicalDevice* pd = list.get(i);
        U16 encl = 0, slot = 0, pid = 0;
        U8 type = 0;
        if (pd->getEnclDeviceId(&encl) != 0 || pd->getDeviceType(&type) != 0 || pd->getSlotNumber(&slot) != 0 ||
            pd->getDeviceId(&pid) != 0) {
            continue;
        }
        last = pd;
        char place[32];
        snprintf(place, sizeof place, "%d:%d", encl, slot);
        int status = 0;
        if (detail) {
            if (text) {
                status = pd->PdInfoDetail(objObj, getCtrlIDorSasAddr(), osName);
            } else {
                json::Object one;
                status = pd->PdInfoDetail(one, getCtrlIDorSasAddr(), osName);
                arrObjObj.Insert(std::move(one));
            }
        } else {
            // Tape devices are not listed.
            if (type == 1) {
                // Leaving here skips the status row too. The detail branch has no such test, so
                // there a tape device is shown.
                continue;
            }
            json::Object row;
            pd->PdInfo(row);
            if (!row.Empty()) {
                arrObjObj.Insert(std::move(row));
            }
            // The same array is passed for every drive, so the units of all listed drives end up
            // in one table.
            status = pd->getAllLunInfo(luns);
        }
        char dash[] = "-";
        buildDrvCmdStatus(place, pid, dash, "-", status);
        if (status != 0) {
            overall = status;
        }
    }
    if (detail) {
        if (!text && !arrObjObj.Empty()) {
            objObj["Drives List"] = arrObjObj;
        }
    } else {
        if (!arrObjObj.Empty()) {
            objObj["Drive Information"] = arrObjObj;
        }
        if (!luns.Empty()) {
            objObj["LU/NS Information"] = std::move(luns);
        }
        // The legend is taken from a single drive, the last one whose identifiers could be read;
        // if there was none, no legend is written.
        if (last != nullptr) {
            objObj["Legacy Message"] = json::String(last->getLegends());
        }
    }
    // The default title is set only when takeReasonCodeDescription answers false.
    if (!takeReasonCodeDescription()) {
        OprStr = "Show Drive Information";
    }
    return handleOutput(overall, "");
}

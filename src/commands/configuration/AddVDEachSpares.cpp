// "/cx add vd each": one RAID 0 virtual drive on every configurable drive named, all
// in one request; and the dedicated hot spares of the first new virtual drive.
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "commands/configuration/AddVDCp.h"
#include "data/config/Array.h"
#include "data/config/ConfigDataManager.h"
#include "data/config/PhysicalDevice.h"
#include "data/config/Span.h"
#include "data/config/UnConfiguredVd.h"
#include "data/config/VirtualDisk.h"
#include "data/controller/CtrlDataManager.h"
#include "data/drive/DriveDataManager.h"
#include "data/volume/VolumeDataManager.h"
#include "facade/ArkLIBFacade.h"
#include "frontend/dispatch/CpController.h"
#include "grammar/CmdObject.h"
#include "output/messages/CliStatus.h"
#include "output/messages/Resource.h"
#include "output/rows/RowValues.h"

namespace {

// Enclosure 252 and slot 3 give "252:3".
std::string placeText(U16 encl, U16 slot)
{
    char text[24];
    std::snprintf(text, sizeof text, "%d:%d", encl, slot);
    return text;
}

// Has to give the same text as the helper of this name in AddVDCp.cpp, so that success rows and
// the failure row of process use one section name.
std::string sectionKey()
{
    char key[64];
    std::snprintf(key, sizeof key, "%s Information", rows::words()->STR_VD_OBJ);
    return key;
}

}  // namespace

// Sorts the named drives into usable ones and failure rows, secures them first if asked, then has
// cfgR0each make all the virtual drives in one request and builds a row for each. Failure rows go
// to arrStat, success rows to the response. One bad drive does not stop the others, but it makes
// the command end as failed.
int AddVDCp::processR0each(CpController* cpController, CmdObject* cmd)
{
    KeyValueAdapter o(*cmd->getAttributeList());
    const std::string section = sectionKey();
    CtrlDataManager* ctrl = start_.ctrl;
    sizeBase_ = 1;
    if (ctrl != nullptr) {
        ctrl->getSupportedSizeBaseUnits(&sizeBase_);
    }
    bool unmap = false, wsUnmap = false;
    // Only a refusal matters here; cfgR0each reads the unmap options again for the plan.
    if (const int refused = checkUnmap(cmd, &unmap, &wsUnmap)) {
        return refused;
    }
    // Refused before the loop, because securing a drive there is not undone by a later failure.
    if (strpSize_retCode != 0) {
        return returnStatus(CLI_STAT_LD_CREATE_INVALID_STRIP, "");
    }

    // usable and usableText grow together, so one index finds a drive and its printed place after
    // the request.
    auto* usable = new ArrayList<PhysicalDevice*>(4);
    std::vector<std::string> usableText;
    bool partial = false;
    for (U16 i = 0; userPdListListPtr_ != nullptr && i < userPdListListPtr_->getCount(); ++i) {
        ArrayList<PhysicalDevice*>* list = userPdListListPtr_->get(i);
        for (U16 j = 0; list != nullptr && j < list->getCount(); ++j) {
            PhysicalDevice* pd = list->get(j);
            U16 encl = 0, slot = 0;
            bool configurable = false;
            // Stops at the first read that fails, and the drive then counts as not configurable.
            // Ids not read by then show as 0.
            const bool read = pd->getEnclDeviceId(&encl) == 0 && pd->getSlotNumber(&slot) == 0 &&
                              pd->isConfigurable(&configurable, nullptr) == 0;
            const std::string drive = placeText(encl, slot);
            if (read && configurable) {
                if (optCryptoErase) {
                    // A drive that cannot be secured gets its own failed row and is left out of
                    // the request; the loop goes on with the next.
                    if (const int status = pd->setUGoodSecure(optCryptoErase)) {
                        std::string type, text;
                        lastResponse(type, text);
                        json::Object row;
                        row["Drive"] = json::String(drive);
                        row["Status"] = json::String("Failed");
                        row["ErrType"] = json::String(type);
                        row["ErrCd"] = rows::errorNumber(status);
                        row["Msg"] = json::String(text);
                        arrStat.Insert(std::move(row));
                        partial = true;
                        continue;
                    }
                    noteSecured(pd);
                    // Securing moves the drive's sequence number on: the add names it afresh.
                    pd->getQkPdInfo(false, false, true);
                }
                usable->add(pd);
                usableText.push_back(drive);
                // Taken by the drive's position in its list, and only for drives that are kept, so
                // names and drives stay in step: if the second of three is dropped, names one and
                // three go with the two that remain.
                if (KeyValue* name = o(TOKEN_NAME, j)) {
                    vdNames.add(static_cast<char*>(*name));
                }
                continue;
            }
            if (o(TOKEN_OBJ_PD)) {
                json::Object row;
                row["Drive"] = json::String(drive);
                row["Status"] = json::String("Failed");
                row["ErrType"] = json::String("CLI");
                row["ErrCd"] = rows::errorNumber(-1);
                row["Msg"] = json::String("Not Configurable");
                arrStat.Insert(std::move(row));
                partial = true;
            }
        }
    }
    // The drives stay valid although their lists go, because `usable` holds the pointers itself.
    // The new outer list takes over `usable`, which is still read below, so the lists must not be
    // released before the rows are built.
    deleteUserPdLists();
    userPdListListPtr_ = new ArrayList<ArrayList<PhysicalDevice*>*>(1);
    userPdListListPtr_->add(usable);

    json::Array vdRows;
    // Without a usable drive nothing is sent to the controller, and the failure rows alone make up
    // the answer.
    if (usable->getCount() > 0) {
        QK8_REF_ARRAY* refs = nullptr;
        const int status = cfgR0each(cpController, cmd, &refs);
        if (status != 0) {
            // A failed request may still have handed back a record, which has to be released here
            // too.
            if (refs != nullptr) {
                qk8FreeRecord(refs);
            }
            return returnStatus(status, "");
        }
        const U16 created = refs != nullptr ? refs->arrayHeader.availableNumberOfElements : 0;
        // Results are matched to drives by position. The loop is bounded by both counts, so a
        // record with more entries than drives cannot run past the list.
        for (U16 i = 0; i < created && i < usable->getCount(); ++i) {
            const U16 target = refs->refArray[i].qkDevRef.persistentId;
            PhysicalDevice* pd = usable->get(i);
            U64 coerced = 0;
            U16 block = 0;
            pd->getCoercedSize(&coerced);
            pd->getBlockSize(&block);
            // Brings both block sizes to 4 KiB units: 2097152 blocks of 512 bytes make 262144
            // units, and four times that is 1048576 KiB for sizeText. A size that is not 4096 is
            // taken as 512.
            const U64 units = block == 4096 ? coerced : coerced / 8;
            json::Object row;
            row["VDID"] = target == 0 ? json::UnknownElement(rows::dash()) : json::UnknownElement(json::Number(target));
            row["VDSize"] = target == 0 ? json::UnknownElement(rows::dash())
                                        : json::UnknownElement(json::String(sizeText(units * 4)));
            row["Drive"] = json::String(usableText[i]);
            row["Status"] = json::String("Success");
            row["ErrType"] = rows::dash();
            row["ErrCd"] = rows::dash();
            row["Msg"] = rows::dash();
            vdRows.Insert(std::move(row));
        }
        if (refs != nullptr) {
            qk8FreeRecord(refs);
        }
    }
    // With no rows the section is left out, and process can tell from the empty response that a
    // failure still needs a row.
    if (!vdRows.Empty()) {
        objObj[section] = std::move(vdRows);
        if (isOEMkl) {
            objObj["Legacy Message"] = json::String(getLegends());
        }
    }
    // With three drives named and one not configurable, two are created and shown, yet the status
    // is a failure. The plain 0 is enough otherwise, since cfgR0each already recorded the success.
    return partial ? returnStatus(CLI_VD_CREATION_FAILED, "") : 0;
}

// Puts the options and the usable drives into one plan and commits it. On return the record in
// newVdIdRef belongs to the caller, which frees it on success and failure alike.
int AddVDCp::cfgR0each(CpController* cpController, CmdObject* cmd, QK8_REF_ARRAY** newVdIdRef)
{
    Controller* controller = cpController->getController();
    KeyValueAdapter o(*cmd->getAttributeList());
    ConfigDataManager* config = start_.config;
    if (userPdListListPtr_ == nullptr) {
        return -1;
    }
    UnCfgdVdOnFreshPd* plan = UnCfgdVdOnFreshPd::create(controller);
    // Null means no plan could be made for this controller.
    if (plan == nullptr) {
        return returnStatus(CLI_STAT_LD_CREATE_INVALID_RAID_SETTING, "");
    }
    vdOnFrshPd = plan;
    auto* spans = new ArrayList<ArrayList<PhysicalDevice*>*>(1);
    // Cleans up on every return below. The plan goes first because it holds a pointer to `spans`,
    // and the member is cleared so that it does not keep pointing at a deleted plan.
    struct Release {
        AddVDCp* self;
        ArrayList<ArrayList<PhysicalDevice*>*>* spans;
        ~Release()
        {
            delete self->vdOnFrshPd;
            self->vdOnFrshPd = nullptr;
            delete spans;  // the lists in it are the command's
        }
    } release{this, spans};
    plan->setRaidLevel(userRl_);
    // One drive per span goes with the single virtual drive that each usable drive gets.
    plan->setPdPerSpan(1);
    plan->setUnmap(o(TOKEN_UNMAP) ? 1 : 0);
    plan->setWSUnmap(o(TOKEN_WSUNMAP) ? 1 : 0);
    // Policy values travel with flags telling which of them the user typed, so that a default can
    // be told from a choice.
    _ADD_VD_EACH_PROPS props{};
    props.strpSz = strpSz_;
    props.wrPolicy = wPolicy_;
    props.rdPolicy = rPolicy_;
    props.pdCache = pdCache_;
    props.cbsizevalue = cbsizevalue_;
    props.cbmodevalue = cbmodevalue_;
    // A strip code of 255 does not count as given, even if the option is present.
    props.isStrpSzGiven = strpSz_ != 255 && o(TOKEN_STRPSZ) > 0;
    props.isWrPolicyGiven = o(TOKEN_WT) || o(TOKEN_WB) || o(TOKEN_AWB);
    props.isRdPolicyGiven = o(TOKEN_RA) || o(TOKEN_RAN);
    props.isPdCacheGiven = o(TOKEN_PDCACHE) > 0;
    props.isCbGiven = o(TOKEN_CACHEBYPASS) > 0;
    plan->setEncryptionType(o(TOKEN_SECURE) ? 1 : 0);
    plan->setInitState(initState_);
    plan->setNoAutoBgi(noAutoBgi_);
    plan->setPowerSavingPolicy(DSType_);
    // The inner lists are shared with userPdListListPtr_, not copied, which is why Release deletes
    // only the outer list.
    for (U16 i = 0; i < userPdListListPtr_->getCount(); ++i) {
        spans->add(userPdListListPtr_->get(i));
    }
    *plan->getPdListList() = spans;
    // vdNames was filled by processR0each in the order of the usable drives, so the names match
    // the drives passed above.
    if (o(TOKEN_NAME)) {
        plan->setR0EachNameList(&vdNames);
    }
    if (const int refused = setAssignOptions(cmd, *plan)) {
        return refused;
    }
    return returnStatus(config->commitR0EachConfig(*plan, props, newVdIdRef), "");
}

// Makes the first n spare items dedicated spares of the virtual drive, adding a row for each one
// tried. The count n is the value typed with the option, not the number of options. Trouble before
// the loop returns without a row; a drive that fails inside it gets a row and the next is still
// tried.
int AddVDCp::setHSP(CpController* cpController, VdId* vdIdPtr, CmdObject* cmd, const char* sizeStr, json::Array& arrObj)
{
    Controller* controller = cpController->getController();
    KeyValueAdapter o(*cmd->getAttributeList());
    const U32 n = o(TOKEN_HOTSPARE_DRIVE) ? static_cast<U32>(*o(TOKEN_HOTSPARE_DRIVE, 0)) : 0;
    if (n == 0) {
        return 0;
    }
    ConfigDataManager* config = start_.config;
    if (config == nullptr) {
        return returnStatus(CLI_FAILED_TO_GET_CONFIG_INSTANCE, "");
    }
    // The virtual drive was only just created, so its spans and arrays are found only after the
    // configuration is read again.
    if (config->updateConfig(controller, false, false, false, true, true) != 0) {
        return returnStatus(CLI_FAILED_TO_GET_CONFIGURATION, "");
    }
    ReArrayList arrays(4);
    if (vdIdPtr != nullptr) {
        VolumeDataManager* volumes = start_.volumes;
        VirtualDisk* vd = nullptr;
        if (volumes == nullptr) {
            return returnStatus(CLI_FAILED_TO_GET_CONFIGURATION, "");
        }
        if (const int status = volumes->getVd(vdIdPtr, &vd)) {
            return returnStatus(status, "");
        }
        if (vd == nullptr) {
            return returnStatus(CLI_STAT_LD_CREATE_FAIL_NEW_VD_ID_NOT_FND, "");
        }
        SpanList* spans = nullptr;
        if (const int status = vd->getSpanList(&spans)) {
            return returnStatus(status, "");
        }
        if (spans == nullptr || spans->getCount() == 0) {
            return returnStatus(CLI_NO_ARRAY_FND, "");
        }
        // A virtual drive over several spans has an array for each, and the spare has to serve
        // them all: two spans put two arrays in the list given to makeSpare.
        for (U16 i = 0; i < spans->getCount(); ++i) {
            Array* a = nullptr;
            if (const int status = spans->get(i)->getArray(&a)) {
                return returnStatus(status, "");
            }
            if (a == nullptr) {
                return returnStatus(CLI_NO_ARRAY_FND, "");
            }
            arrays.add(a);
        }
    }
    const U16 vdNumber = vdIdPtr != nullptr ? vdIdPtr->getDisplayId() : 0;
    DriveDataManager* drives = start_.drives;
    // Keeps the last failure. If the second of three spares fails and the third succeeds, the
    // second's status is returned.
    int result = 0;
    for (U32 i = 0; i < n; ++i) {
        json::Object row;
        row["VDID"] = vdNumber == 0 ? json::UnknownElement(rows::dash()) : json::UnknownElement(json::Number(vdNumber));
        row["VDSize"] = json::String(sizeStr != nullptr ? sizeStr : "");
        // Spares share the slot and enclosure options with the data drives and start at
        // hsp_start_index: from index 4, two spares are items 4 and 5.
        KeyValue* slotItem = o(TOKEN_OBJ_PD, hsp_start_index + static_cast<int>(i));
        KeyValue* enclItem = o(TOKEN_OBJ_ENCLOSURE, hsp_start_index + static_cast<int>(i));
        const U16 slot = slotItem != nullptr ? static_cast<U16>(*slotItem) : 0xFFFF;
        U16 encl = enclItem != nullptr ? static_cast<U16>(*enclItem) : 0xFFFF;
        // Saved before validateEnclId gets a pointer to `encl`, so the messages show the number
        // the user typed.
        const U16 typed = encl;
        if (const int status = validateEnclId(cpController, &encl)) {
            result = returnStatus(status, "");
            // Ends the whole loop: the row begun for this spare is dropped and the remaining
            // spares are not tried.
            break;
        }
        U16 primary = encl;
        if (drives != nullptr) {
            drives->getEnclPrimDevID(encl, &primary);
        }
        EnclSlotId place(primary, slot);
        PhysicalDevice* pd = config->getPd(&place);
        char where[48];
        std::snprintf(where, sizeof where, ", Eid:Sid(%d:%d).", typed, slot);
        if (pd == nullptr) {
            char text[64];
            std::snprintf(text, sizeof text, "Failed to access the drive Eid:Sid(%d:%d).", typed, slot);
            row["Status"] = json::String("Failed");
            row["ErrType"] = json::String("CLI");
            row["ErrCd"] = rows::errorNumber(-1);
            row["Msg"] = json::String(text);
            // process falls back on this text when the status itself yields no description.
            spareFailure_ = text;
            // Without a virtual drive, no array list is passed on.
            result = -1;
        } else if (const int status = pd->makeSpare(vdIdPtr != nullptr ? &arrays : nullptr, false)) {
            std::string type, text;
            lastResponse(type, text);
            // The separator is added only behind a reason, so the message never starts with a
            // comma. `where` brings its own.
            if (!text.empty()) {
                text += ", ";
            }
            row["Status"] = json::String("Failed");
            row["ErrType"] = json::String(type);
            row["ErrCd"] = rows::errorNumber(status);
            spareFailure_ = text + cfgMessage(CLI_STAT_SPARE_ASSIGN_FAILED) + where;
            row["Msg"] = json::String(spareFailure_);
            result = status;
        } else {
            row["Status"] = json::String("Success");
            row["ErrType"] = rows::dash();
            row["ErrCd"] = rows::dash();
            row["Msg"] = json::String(cfgMessage(CLI_STAT_SPARE_ASSIGN_SUCCESSFUL) + where);
        }
        arrObj.Insert(std::move(row));
    }
    return result;
}

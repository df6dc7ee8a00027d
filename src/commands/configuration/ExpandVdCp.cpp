#include "commands/configuration/ExpandVdCp.h"

#include <vector>

#include "base/StringUtils.h"
#include "data/config/Array.h"
#include "data/config/ConfigDataManager.h"
#include "data/config/PhysicalDevice.h"
#include "data/config/RaidLevels.h"
#include "data/config/Span.h"
#include "data/config/VirtualDisk.h"
#include "data/controller/CtrlDataManager.h"
#include "data/volume/VolumeDataManager.h"
#include "frontend/dispatch/CpController.h"
#include "grammar/CmdObject.h"
#include "model/Controller.h"
#include "model/ControllerId.h"
#include "output/json/Writer.h"
#include "output/messages/CliStatus.h"
#include "output/rows/RowValues.h"

namespace {

constexpr U8 kOemKle = 3;
constexpr U16 kNoPid = 0xFFFF;
// Extents and virtual-drive sizes count 4 KiB units on arrays of either block size.
constexpr U64 kKiBPerUnit = 4;
// An array of 512-byte blocks (or one that reports none) counts drive blocks in eighths
// of those units.
constexpr unsigned kSmallBlockShift = 3;

bool smallBlocks(U16 blockSize)
{
    return blockSize == 0 || blockSize == 512;
}

// The KiB text of a capacity in 4 KiB units; "-" for 0 when `dashForZero`.
json::String kibText(U64 units, U8 base, bool dashForZero)
{
    if (units == 0 && dashForZero) {
        return rows::dash();
    }
    char text[64] = {};
    ConvertSizetoUnits(units * kKiBPerUnit, text, base);
    return json::String(text);
}

// The data capacity of a span of `perSpan` drives of `smallest` blocks; false for a level
// without a figure. A mirror over more than two drives holds half of them, as a mirror does.
bool grownCapacity(U8 prl, U64 perSpan, U64 smallest, U64* capacity)
{
    switch (prl) {
    case QK8_PRL_RAID0:
        *capacity = perSpan * smallest;
        return true;
    case QK8_PRL_RAID1:
    case QK8_PRL_RAID1_SPANNED:
        *capacity = perSpan * smallest / 2;
        return true;
    case QK8_PRL_RAID5:
        *capacity = perSpan == 0 ? 0 : (perSpan - 1) * smallest;
        return true;
    case QK8_PRL_RAID6:
        *capacity = perSpan < 2 ? 0 : (perSpan - 2) * smallest;
        return true;
    default:
        return false;
    }
}

U16 targetIdOf(VirtualDisk* vd)
{
    auto* id = vd != nullptr ? dynamic_cast<VdId*>(vd->getId()) : nullptr;
    return id != nullptr ? id->getTargetId() : 0;
}

// What one array offers a virtual drive: the free capacity before and after it (4 KiB
// units) and the capacity its array would gain if grown to its smallest drive.
struct SpanRoom {
    bool reachable = false;  // an array that is present
    int freeExtents = 0;
    bool canExpand = false;  // a free extent after the drive (or the drive at the start)
    U64 before = 0, after = 0;
    bool growable = false;  // the array is smaller than its smallest drive
    U64 gain = 0;
};

enum class RoomResult { Ok, Skip, NoFigure };

// The share of the virtual drive on one of its spans.
U64 vdShare(VirtualDisk* vd)
{
    U64 size = 0;
    U8 depth = 1;
    vd->getSize(&size);
    if (vd->getSpanDepth(&depth) != 0 || depth == 0) {
        depth = 1;
    }
    return size / depth;
}

void freeExtentList(ArrayList<ArraySpaceInfo*>* list)
{
    if (list == nullptr) {
        return;
    }
    for (U16 i = 0; i < list->getCount(); ++i) {
        delete list->get(i);
    }
    delete list;
}

RoomResult spanRoom(VirtualDisk* vd, Array* array, SpanRoom& room)
{
    auto* hmg = dynamic_cast<ArrayHmg*>(array);
    U16 blockSize = 0;
    array->getArrBlockSize(&blockSize);
    U64 start = 0, blocks = 0;
    vd->getStartBlock(&start);
    vd->getNumOfBlocks(&blocks, 0);
    U64 end = start + blocks;
    if (smallBlocks(blockSize)) {
        start >>= kSmallBlockShift;
        end >>= kSmallBlockShift;
    }
    ArrayList<ArraySpaceInfo*>* extents = nullptr;
    if (array->getFreeSpaceInfo(&extents) != 0) {
        freeExtentList(extents);
        extents = nullptr;
    }
    if (extents != nullptr) {
        room.canExpand = start == 0;
        for (U16 i = 0; i < extents->getCount() && !room.canExpand; ++i) {
            room.canExpand = extents->get(i)->getStartBlock() >= end;
        }
    }
    auto release = [&extents]() {
        freeExtentList(extents);
        extents = nullptr;
    };
    bool missing = true;
    if (array->isArrMissing(&missing) != 0 || missing || hmg == nullptr) {
        release();
        return RoomResult::Skip;
    }
    room.reachable = true;
    room.freeExtents = extents != nullptr ? extents->getCount() : 0;
    if (room.freeExtents == 1) {
        U64 capacity = 0;
        if (hmg->getFullSpaceInElement(extents->get(0), &capacity) != 0) {
            release();
            return RoomResult::Skip;
        }
        (room.canExpand ? room.after : room.before) = capacity;
    } else if (room.freeExtents >= 2) {
        if (hmg->getFullSpaceInElement(extents->get(0), &room.before) != 0 ||
            hmg->getFullSpaceInElement(extents->get(extents->getCount() - 1), &room.after) != 0) {
            release();
            return RoomResult::Skip;
        }
    }
    release();
    U64 arraySize = 0, smallest = 0;
    array->getSize(&arraySize);
    array->getMinPdSzInArr(&smallest);
    if (arraySize < smallest) {
        U8 prl = 0, perSpan = 0;
        vd->getPrl(&prl);
        vd->getNumDrivesPerSpan(&perSpan);
        U64 capacity = 0;
        if (!grownCapacity(prl, perSpan, smallest, &capacity)) {
            return RoomResult::NoFigure;
        }
        if (smallBlocks(blockSize)) {
            capacity >>= kSmallBlockShift;
        }
        // The grown array holds every virtual drive on it, not only this one.
        U64 used = room.before;
        VdList* onArray = nullptr;
        if (array->getVdList(&onArray) == 0 && onArray != nullptr && onArray->getCount() != 0) {
            for (U16 i = 0; i < onArray->getCount(); ++i) {
                used += vdShare(onArray->get(i));
            }
        } else {
            used += vdShare(vd);
        }
        room.growable = true;
        room.gain = capacity > used ? capacity - used : 0;
    }
    return RoomResult::Ok;
}

// The array of a span; null for none.
Array* spanArray(SpanList* spans, U16 s)
{
    Array* array = nullptr;
    return spans->get(s) != nullptr && spans->get(s)->getArray(&array) == 0 ? array : nullptr;
}

// The invalid-number row with the number as typed, even beyond 16 bits.
void invalidLdOpRow(U64 number, json::Object& row)
{
    row[rows::words()->STR_VD_OBJ] = json::Number(static_cast<long>(number));
    row["Operation"] = json::String(rows::words()->STR_OBJ_MIGRATE);
    rows::resultColumns(row, -1, "CLI", cfgMessage(CLI_VD_INVLD_NUM));
}

}  // namespace

int ExpandVdCp::deleteArrSpInfoList(ArrayList<ArraySpaceInfo*>* list)
{
    freeExtentList(list);
    return 0;
}

bool ExpandVdCp::isVdInUsrList(VirtualDisk* vd, KeyValueAdapter& KeyValues)
{
    const U16 target = targetIdOf(vd);
    for (int i = 0; i < KeyValues(TOKEN_OBJ_VD); ++i) {
        if (static_cast<U64>(*KeyValues(TOKEN_OBJ_VD, i)) == target) {
            return true;
        }
    }
    return false;
}

int ExpandVdCp::returnStatus(int retCode, std::string opStat)
{
    if (opStat.empty()) {
        opStat = cfgMessage(retCode == 0 ? CLI_VD_OCE_SUCCESS : CLI_VD_OCE_FAIL);
    }
    return recordForDispatch(retCode, opStat);
}

void ExpandVdCp::crtDtldStatus(U16 ldNumber, int retCode, std::string opStat, json::Object& objStat,
                               std::string errType)
{
    objStat["VD"] = json::Number(ldNumber);
    rows::vdResultColumns(objStat, retCode, errType, opStat);
}

bool ExpandVdCp::invalidNumberRows(KeyValueAdapter& KeyValues, bool viaLdOp, bool clearFirst)
{
    const CfgTargets targets = cfgTargets(KeyValues, TOKEN_OBJ_VD, "VALL");
    if (targets.all) {
        return false;
    }
    cpMoreManagers(start_, cpneeds::kVolumes);
    VolumeDataManager* volumes = start_.volumes;
    bool any = false;
    json::Object row;
    row[rows::words()->STR_VD_OBJ] = json::Number(0);
    row["Status"] = rows::dash();
    for (U64 n : targets.numbers) {
        if (n <= 0xFFFF && volumes != nullptr && volumes->isTargetIdValid(static_cast<U16>(n), false)) {
            continue;
        }
        if (clearFirst) {
            row.Clear();
        }
        if (viaLdOp) {
            invalidLdOpRow(n, row);
        } else {
            crtDtldStatus(static_cast<U16>(n), -1, cfgMessage(CLI_VD_INVLD_NUM), row, "CLI");
            row["VD"] = json::Number(static_cast<long>(n));
        }
        arrStat.Insert(row);
        any = true;
    }
    return any;
}

int ExpandVdCp::refreshFailure(int status)
{
    std::string text, type;
    getfwerrordescription(status, text, type);
    json::Object row;
    formOpStat(status, "Expand VD", text, row, type, "", kNoPid);
    arrStat.Insert(std::move(row));
    return printNow(status, cfgMessage(CLI_FAILED_TO_GET_CONFIGURATION));
}

int ExpandVdCp::vdCountFailure(int status, int printed)
{
    std::string text, type;
    getfwerrordescription(status, text, type);
    return printNow(printed, text.empty() ? cfgMessage(CLI_VD_COUNT_FAIL) : text);
}

int ExpandVdCp::process(CpController* cpController, ParsedObject* parsed)
{
    CpStart& s = start_;
    if (const int failure = begin(cpController, parsed, cpneeds::kCtrl, s)) {
        return failure;
    }
    controllerPtr = s.controller;
    CtrlDataManager* ctrl = s.ctrl;
    KeyValueAdapter& options = *s.options;
    auto* id = dynamic_cast<TriModeCtrlId*>(controllerPtr->getControllerId());
    ctrlOEM = id != nullptr ? id->getCtrlOEM() : 0;
    bool supported = false;
    if (const int status = ctrl->isOCESupported(&supported)) {
        return printNow(status, cfgMessage(CLI_VD_OCE_SUPPORT_GET_FAIL));
    }
    if (!supported) {
        return returnStatus(-1, cfgMessage(CLI_VD_OCE_NOT_SUPPORTED));
    }
    if (options(TOKEN_OCE_DRIVE_INFO) != 0) {
        return process_oce_driveInfo_show(options);
    }
    if (options(TOKEN_SHOW) != 0) {
        return process_show(options);
    }
    if (options(TOKEN_DG) != 0) {
        return process_add_drives(options);
    }
    if (options(TOKEN_EXPAND) != 0 || options(TOKEN_PERCENT) != 0) {
        return process_percent_expand(options);
    }
    return 0;
}

int ExpandVdCp::process_show(KeyValueAdapter& KeyValues)
{
    SplFlag = true;
    CtrlDataManager* ctrl = start_.ctrl;
    cpMoreManagers(start_, cpneeds::kConfig);
    ConfigDataManager* config = start_.config;
    if (config == nullptr) {
        return printNow(-1, cfgMessage(CLI_FAILED_TO_GET_CONFIG_INSTANCE));
    }
    U8 base = 1;
    ctrl->getSupportedSizeBaseUnits(&base);
    int count = 0;
    if (const int status = config->getVDCount(&count)) {
        return vdCountFailure(status, status);
    }
    const CfgTargets targets = cfgTargets(KeyValues, TOKEN_OBJ_VD, "VALL");
    if (count == 0) {
        return returnStatus(-1, cfgMessage(CLI_STAT_VD_NOT_CONFIG));
    }
    VdList* vds = config->getVdList();
    if (vds == nullptr) {
        return printNow(-1, cfgMessage(CLI_FAILED_TO_GET_CONFIGURATION));
    }
    json::Array expansion;
    for (U16 i = 0; i < vds->getCount(); ++i) {
        VirtualDisk* vd = vds->get(i);
        if (vd == nullptr) {
            continue;
        }
        json::Object row;
        row["VD"] = json::Number(0);
        for (const char* key : {"Size", "FSpace", "NoArrExp", "WithArrExp", "Status"}) {
            row[key] = rows::dash();
        }
        json::Object info;
        if (vd->getVdInfo(info) != 0) {
            continue;
        }
        row["Size"] = info["Size"];
        row["VD"] = json::Number(targetIdOf(vd));
        if (!targets.all && !isVdInUsrList(vd, KeyValues)) {
            continue;
        }
        bool oceAllowed = false;
        vd->isVdValidToStartOCE(&oceAllowed);
        if (!oceAllowed) {
            row["FSpace"] = json::String("N");
        }
        SpanList* spans = nullptr;
        if (vd->getSpanList(&spans) != 0 || spans == nullptr) {
            continue;
        }
        for (U16 s = 0; s < spans->getCount(); ++s) {
            Array* array = spanArray(spans, s);
            if (array == nullptr) {
                continue;
            }
            SpanRoom room;
            const RoomResult result = spanRoom(vd, array, room);
            if (result == RoomResult::NoFigure) {
                return returnStatus(-1, "");
            }
            if (!room.canExpand) {
                row["FSpace"] = json::String("N");
            }
            if (result == RoomResult::Skip) {
                continue;
            }
            if (room.freeExtents == 1 && room.canExpand && oceAllowed) {
                row["FSpace"] = json::String("Y");
                row["NoArrExp"] = kibText(room.after, base, true);
            } else if (room.freeExtents >= 2) {
                row["FSpace"] = json::String("Y");
                row["NoArrExp"] = kibText(room.after, base, true);
            }
            if (room.growable) {
                row["WithArrExp"] = kibText(room.gain, base, true);
                row["FSpace"] = json::String("Y");
            }
        }
        expansion.Insert(std::move(row));
    }
    const bool partial = invalidNumberRows(KeyValues, true, false);
    if (!expansion.Empty()) {
        objObj["EXPANSION INFORMATION"] = std::move(expansion);
        objObj["Legacy Message"] = json::String(
            ctrlOEM == kOemKle ? "FSpace-Freespace | VD - Volume | Virtual Drive - Volume | WithArrExp - With Array "
                                 "Expansion \nNoArrExp - Without Array Expansion\n"
                               : "FSpace-Freespace | WithArrExp - With Array Expansion \nNoArrExp - Without Array "
                                 "Expansion\n");
    }
    return returnStatus(partial ? -1 : 0, "None");
}

int ExpandVdCp::process_oce_driveInfo_show(KeyValueAdapter& KeyValues)
{
    CtrlDataManager* ctrl = start_.ctrl;
    cpMoreManagers(start_, cpneeds::kConfig | cpneeds::kVolumes);
    ConfigDataManager* config = start_.config;
    VolumeDataManager* volumes = start_.volumes;
    if (config == nullptr || volumes == nullptr) {
        return printNow(-1, cfgMessage(CLI_FAILED_TO_GET_CONFIG_INSTANCE));
    }
    bool supported = false;
    if (const int status = ctrl->isOCESupportedWithDriveAdditionAndExpansion(&supported)) {
        return printNow(status, cfgMessage(CLI_VD_OCE_SUPPORT_GET_FAIL));
    }
    if (!supported) {
        return returnStatus(-1, cfgMessage(CLI_VD_OCE_NOT_SUPPORTED_WITH_DRIVE_ADDITION));
    }
    int count = 0;
    if (const int status = config->getVDCount(&count)) {
        return vdCountFailure(status, status);
    }
    if (count == 0) {
        return returnStatus(-1, cfgMessage(CLI_STAT_VD_NOT_CONFIG));
    }
    VdList* vds = config->getVdList();
    if (vds == nullptr) {
        return printNow(-1, cfgMessage(CLI_FAILED_TO_GET_CONFIGURATION));
    }
    const CfgTargets targets = cfgTargets(KeyValues, TOKEN_OBJ_VD, "VALL");
    const bool text = json::WriterFactory::getWriterType() == json::WriterFactory::LegacyWriter;
    bool partial = false;
    json::Array perVd;
    json::Object failure;
    for (U16 i = 0; i < vds->getCount(); ++i) {
        VirtualDisk* vd = vds->get(i);
        if (vd == nullptr || (!targets.all && !isVdInUsrList(vd, KeyValues))) {
            continue;
        }
        const U16 target = targetIdOf(vd);
        int status = 0;
        if (text) {
            status = volumes->displayOCEInformation(target, objObj);
        } else {
            json::Object one;
            status = volumes->displayOCEInformation(target, one);
            perVd.Insert(std::move(one));
        }
        if (status != 0) {
            std::string message, type;
            getfwerrordescription(status, message, type);
            crtDtldStatus(target, status, message, failure, type);
            arrStat.Insert(failure);
            partial = true;
        }
    }
    partial = invalidNumberRows(KeyValues, false, false) || partial;
    if (!text && !perVd.Empty()) {
        objObj[std::string(rows::words()->STR_VD_DET_OBJ) + "s"] = std::move(perVd);
    }
    if (ctrlOEM == kOemKle) {
        objObj["Legacy Message"] = json::String("VD - Volume | Virtual Drive - Volume\n");
    }
    const int printed = printNow(partial ? 1 : 0, "");
    return returnStatus(partial ? -1 : printed, "None");
}

int ExpandVdCp::process_percent_expand(KeyValueAdapter& KeyValues)
{
    U32 sizeInPercent = 0;
    if (KeyValues(TOKEN_PERCENT) != 0) {
        sizeInPercent = static_cast<U32>(*KeyValues(TOKEN_PERCENT, 0));
        if (sizeInPercent == 0 || sizeInPercent > 100) {
            return returnStatus(-1, cfgMessage(CLI_VD_OCE_RANGE_FAIL));
        }
    }
    CtrlDataManager* ctrl = start_.ctrl;
    cpMoreManagers(start_, cpneeds::kConfig);
    ConfigDataManager* config = start_.config;
    if (config == nullptr) {
        return printNow(-1, cfgMessage(CLI_FAILED_TO_GET_CONFIG_INSTANCE));
    }
    bool supported = false;
    if (ctrl->isOCESupportedWithVDExpansion(&supported) != 0) {
        return printNow(-1, cfgMessage(CLI_FAILED_TO_GET_CONFIGURATION));
    }
    if (!supported) {
        return returnStatus(-1, cfgMessage(CLI_VD_OCE_NOT_SUPPORTED_WITH_VD_EXPANSION));
    }
    if (const int status = config->updateConfig(controllerPtr, false, false, true, false, false)) {
        return refreshFailure(status);
    }
    int count = 0;
    if (const int status = config->getVDCount(&count)) {
        vdCountFailure(status, -1);
        return -1;
    }
    if (count == 0) {
        return returnStatus(-1, cfgMessage(CLI_STAT_VD_NOT_CONFIG));
    }
    const CfgTargets targets = cfgTargets(KeyValues, TOKEN_OBJ_VD, "VALL");
    U8 base = 1;
    ctrl->getSupportedSizeBaseUnits(&base);
    VdList* vds = config->getVdList();
    if (vds == nullptr) {
        return printNow(-1, cfgMessage(CLI_FAILED_TO_GET_CONFIGURATION));
    }
    const bool withArrays = KeyValues(TOKEN_EXPANDVDANDARRAY) != 0;
    std::vector<U16> arrayRefList;
    json::Array results;
    json::Object status;
    bool partial = false;
    for (U16 i = 0; i < vds->getCount(); ++i) {
        VirtualDisk* vd = vds->get(i);
        if (vd == nullptr) {
            continue;
        }
        json::Object row;
        row["VD"] = json::Number(0);
        for (const char* key : {"Size", "FreSpc", "ReqPercent", "AbsUsrSz", "NewSize", "NoArrExp"}) {
            row[key] = rows::dash();
        }
        json::Object info;
        vd->getVdInfo(info);
        if (info.Find("Size") != info.End()) {
            row["Size"] = info["Size"];
        }
        const U16 target = targetIdOf(vd);
        row["VD"] = json::Number(target);
        if (!targets.all && !isVdInUsrList(vd, KeyValues)) {
            continue;
        }
        SpanList* spans = nullptr;
        if (vd->getSpanList(&spans) != 0 || spans == nullptr) {
            continue;
        }
        // The expansion grows every span of the drive at once: its spans' room is added
        // up and one request is sent for the drive.
        bool arrayExpanded = false, resized = false, reached = false, stopped = false;
        U64 availsize = 0, freeAfter = 0;
        PdList* drives = nullptr;
        for (U16 s = 0; s < spans->getCount() && !stopped; ++s) {
            Array* array = spanArray(spans, s);
            if (array == nullptr) {
                continue;
            }
            SpanRoom room;
            const RoomResult result = spanRoom(vd, array, room);
            if (result == RoomResult::NoFigure) {
                return returnStatus(-1, "");
            }
            if (result == RoomResult::Skip) {
                continue;
            }
            U64 spanAvail = room.after;
            U16 ref = 0;
            array->getArrRef(&ref);
            for (U16 done : arrayRefList) {
                arrayExpanded = arrayExpanded || done == ref;
            }
            if (!arrayExpanded && withArrays) {
                if (const int code = array->reSizeArray()) {
                    std::string text, type;
                    getfwerrordescription(code, text, type);
                    crtDtldStatus(target, code, text, status, type);
                    arrStat.Insert(status);
                    partial = true;
                    stopped = true;
                    continue;
                }
                const U64 gain = room.growable && room.gain > room.after ? room.gain - room.after : 0;
                spanAvail = room.after + gain;
                arrayRefList.push_back(ref);
                resized = true;
            }
            PdList* spanDrives = nullptr;
            if (array->getPdList(&spanDrives) != 0 || spanDrives == nullptr) {
                stopped = true;
                continue;
            }
            if (drives == nullptr) {
                drives = spanDrives;
            }
            freeAfter += room.after;
            availsize += spanAvail;
            reached = true;
        }
        if (stopped || !reached) {
            continue;
        }
        U8 prl = 0;
        vd->getPrl(&prl);
        if (const int code = vd->startOCE(prl, 0, drives, static_cast<U8>(sizeInPercent & 0xFF))) {
            std::string text, type;
            getfwerrordescription(code, text, type);
            crtDtldStatus(target, code, text, status, type);
            arrStat.Insert(status);
            partial = true;
            continue;
        }
        if (sizeInPercent == 0) {
            sizeInPercent = 100;
        }
        U64 size = 0;
        vd->getSize(&size);
        const U64 userUnits = sizeInPercent * availsize / 100;
        row["FreSpc"] = kibText(availsize, base, false);
        row["ReqPercent"] = json::Number(static_cast<long>(sizeInPercent));
        row["AbsUsrSz"] = kibText(userUnits, base, false);
        row["NewSize"] = kibText(size + userUnits, base, false);
        row["NoArrExp"] = resized ? rows::dash() : kibText(freeAfter, base, true);
        results.Insert(std::move(row));
    }
    partial = invalidNumberRows(KeyValues, true, false) || partial;
    if (!results.Empty()) {
        objObj["EXPANSION RESULT"] = std::move(results);
        objObj["Legacy Message"] = json::String(
            ctrlOEM == kOemKle
                ? "VD - Volume|Virtual Drive - Volume|Size - Current Volume size|FreSpc - Freespace available before "
                  "expansion\nReqPerecnt - Requested expansion in % of available free space\nAbsUsrSz - User size "
                  "rounded to nearest %|NoArrExp - No Array expansion\n"
                : "Size - Current VD size|FreSpc - Freespace available before expansion\nReqPerecnt - Requested "
                  "expansion in % of available free space\nAbsUsrSz - User size rounded to nearest %|NoArrExp - No "
                  "Array expansion\n");
    }
    return returnStatus(partial ? -1 : 0, "");
}

int ExpandVdCp::process_add_drives(KeyValueAdapter& KeyValues)
{
    CtrlDataManager* ctrl = start_.ctrl;
    cpMoreManagers(start_, cpneeds::kConfig);
    ConfigDataManager* config = start_.config;
    if (config == nullptr) {
        return printNow(-1, cfgMessage(CLI_FAILED_TO_GET_CONFIG_INSTANCE));
    }
    if (const int status = config->updateConfig(controllerPtr, false, false, true, false, false)) {
        return refreshFailure(status);
    }
    bool supported = false;
    if (const int status = ctrl->isOCESupportedWithDriveAdditionAndExpansion(&supported)) {
        std::string text, type;
        getfwerrordescription(status, text, type);
        return printNow(status, text);
    }
    if (!supported) {
        return returnStatus(-1, cfgMessage(CLI_VD_OCE_NOT_SUPPORTED_WITH_DRIVE_ADDITION));
    }
    int count = 0;
    if (const int status = config->getVDCount(&count)) {
        vdCountFailure(status, -1);
        return -1;
    }
    const CfgTargets targets = cfgTargets(KeyValues, TOKEN_OBJ_VD, "VALL");
    if (count == 0) {
        return returnStatus(-1, cfgMessage(CLI_STAT_VD_NOT_CONFIG));
    }
    if (count > 1 && (targets.all || targets.numbers.size() > 1)) {
        return printNow(-1, cfgMessage(CLI_VD_OCE_MULTI_NOT_ALLOWED));
    }
    VdList* vds = config->getVdList();
    if (vds == nullptr) {
        return printNow(-1, cfgMessage(CLI_VD_INFO_GET_FAIL));
    }
    const int k = KeyValues(TOKEN_DG) != 0 ? static_cast<int>(*KeyValues(TOKEN_DG, 0)) : 0;
    json::Array results;
    bool partial = false;
    for (U16 i = 0; i < vds->getCount(); ++i) {
        VirtualDisk* vd = vds->get(i);
        if (vd == nullptr || (!targets.all && !isVdInUsrList(vd, KeyValues))) {
            continue;
        }
        PdList drives(4);
        for (int j = 0; j < k; ++j) {
            if (j >= KeyValues(TOKEN_OBJ_ENCLOSURE) || j >= KeyValues(TOKEN_OBJ_PD)) {
                return printNow(-1, cfgMessage(CLI_VD_OCE_GET_DRV_FAIL));
            }
            EnclSlotId place(static_cast<U16>(*KeyValues(TOKEN_OBJ_ENCLOSURE, j)),
                             static_cast<U16>(*KeyValues(TOKEN_OBJ_PD, j)));
            PhysicalDevice* pd = config->getPd(&place);
            if (pd == nullptr) {
                return printNow(-1, cfgMessage(CLI_VD_OCE_GET_DRV_FAIL));
            }
            drives.add(pd);
        }
        U8 prl = 0;
        vd->getPrl(&prl);
        const U16 target = targetIdOf(vd);
        json::Object row;
        if (const int status = vd->startOCE(prl, 1, &drives, 0)) {
            std::string text, type;
            getfwerrordescription(status, text, type);
            crtDtldStatusForLdOp(target, rows::words()->STR_OBJ_MIGRATE, status,
                                 text.empty() ? cfgMessage(CLI_VD_OCE_FAIL_TO_ADD_DRVS) : text, row, type);
            arrStat.Insert(std::move(row));
            partial = true;
        } else {
            crtDtldStatusForLdOp(target, rows::words()->STR_OBJ_MIGRATE, 0, "", row, "-");
            results.Insert(std::move(row));
        }
    }
    partial = invalidNumberRows(KeyValues, true, true) || partial;
    if (!results.Empty()) {
        objObj[ctrlOEM == kOemKle ? "Transformation RESULT" : "EXPANSION RESULT"] = std::move(results);
        if (ctrlOEM == kOemKle) {
            objObj["Legacy Message"] = json::String("VD - Volume | Virtual Drive - Volume\n");
        }
    }
    return returnStatus(partial ? -1 : 0, "");
}

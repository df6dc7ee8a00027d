/*
 * Lists the drives that have preserved cache, or discards that cache for chosen drives. process
 * first asks whether there is any, then reads two bitmaps, for missing and for pinned drives, and
 * turns them into id lists kept in the object. The configuration is fetched after that and
 * supplies sizes, sequence numbers and states. Show prints rows built from the lists. Another
 * token clears the targets one by one, gathers a row for each, and prints once at the end.
 */
#include "commands/controller/PreservedCacheCp.h"

#include <algorithm>
#include <utility>

#include "base/StringUtils.h"
#include "data/config/ConfigDataManager.h"
#include "data/config/VirtualDisk.h"
#include "data/controller/CtrlDataManager.h"
#include "data/volume/VolumeDataManager.h"
#include "facade/ArkLIBFacade.h"
#include "frontend/dispatch/CpController.h"
#include "grammar/CmdObject.h"
#include "output/messages/CliStatus.h"
#include "output/rows/RowValues.h"

namespace {

constexpr U8 kQueryMissing = 0;
constexpr U8 kQueryPinned = 1;
constexpr U8 kLdOffline = 0;

// The target ids set in a bitmap below its count of valid bits, ascending.
void fill(const QK8_BITMAP* bitmap, std::vector<int>& list, bool& filled, U64& count)
{
    // The flag makes a second call do nothing; without it the same ids would be appended twice. A
    // null bitmap leaves the flag unset, so a later call can still fill the list.
    if (bitmap == nullptr || filled) {
        return;
    }
    ArrayList<unsigned short> ids(4);
    bitmapIds(bitmap, &ids);
    for (U16 i = 0; i < ids.getCount(); ++i) {
        list.push_back(ids.get(i));
    }
    filled = true;
    count = list.size();
}

U16 targetIdOf(VirtualDisk* vd)
{
    auto* id = dynamic_cast<VdId*>(vd->getId());
    return id != nullptr ? id->getTargetId() : 0;
}

VirtualDisk* byTargetId(VdList* list, int target)
{
    for (U16 i = 0; list != nullptr && i < list->getCount(); ++i) {
        if (list->get(i) != nullptr && targetIdOf(list->get(i)) == target) {
            return list->get(i);
        }
    }
    return nullptr;
}

}  // namespace

PreservedCacheCp::~PreservedCacheCp()
{
    // The bitmaps fetched by getPrsrvdCacheBitmap stay with the object until here. The id lists
    // hold copies and do not depend on them.
    qk8FreeRecord(ldMissingBitmap);
    qk8FreeRecord(ldPinnedBitmap);
}

void PreservedCacheCp::populateMissingLDIDList()
{
    fill(ldMissingBitmap, missingLdIdList, missingListFilled_, missingPreservedLds);
}

void PreservedCacheCp::populatePinnedLDIDList()
{
    fill(ldPinnedBitmap, pinnedLdIdList, pinnedListFilled_, pinnedPreservedLds);
}

bool PreservedCacheCp::isLDinMissingBitMap(int ldid) const
{
    return std::find(missingLdIdList.begin(), missingLdIdList.end(), ldid) != missingLdIdList.end();
}

bool PreservedCacheCp::isLDinPinnedBitMap(int ldid) const
{
    return std::find(pinnedLdIdList.begin(), pinnedLdIdList.end(), ldid) != pinnedLdIdList.end();
}

int PreservedCacheCp::getPrsrvdCacheBitmap(VolumeDataManager* volumes)
{
    if (volumes == nullptr) {
        return -1;
    }
    // A missing list that cannot be read stays empty.
    if (volumes->getPreservedCacheVDBitmap(&ldMissingBitmap, kQueryMissing) == 0) {
        populateMissingLDIDList();
    }
    // The pinned query alone decides the result, so a failed missing query does not stop the
    // command.
    const int status = volumes->getPreservedCacheVDBitmap(&ldPinnedBitmap, kQueryPinned);
    if (status == 0) {
        populatePinnedLDIDList();
    }
    return status;
}

void PreservedCacheCp::PartialOpStatus(U16 ldNumber, int retCode, std::string opStat, std::string errType,
                                       json::Object& objStat)
{
    objStat[rows::words()->STR_VD_OBJ] = json::Number(ldNumber);
    objStat["Status"] = json::String(retCode != 0 ? "Failed" : "Success");
    objStat["ErrType"] = rows::textOrDash(errType);
    if (retCode != 0) {
        objStat["ErrCd"] = rows::errorNumber(retCode);
        objStat["ErrMsg"] = json::String(opStat);
    } else {
        // Success shows dashes for code and message. The done helper in process replaces the
        // message after this call, so it must run second.
        objStat["ErrCd"] = rows::dash();
        objStat["ErrMsg"] = rows::dash();
    }
}

int PreservedCacheCp::process(CpController* cpController, ParsedObject* parsed)
{
    CpStart s;
    if (const int failure = begin(cpController, parsed, cpneeds::kCtrl | cpneeds::kVolumes, s)) {
        return failure;
    }
    bool present = false;
    // Having no preserved cache is an answer and not a failure, so the status is 0, also when the
    // query itself fails.
    if (s.ctrl->isPreservedCachePresent(&present) != 0 || !present) {
        return printNow(0, cfgMessage(CLI_STAT_PRSV_CACHE_NOT_PRESENT));
    }
    if (const int status = getPrsrvdCacheBitmap(s.volumes)) {
        std::string text, type;
        getfwerrordescription(status, text, type);
        return printNow(-1, text);
    }
    // A bitmap of no valid bits gives an empty list; the other list still counts.
    U8 base = 1;
    s.ctrl->getSupportedSizeBaseUnits(&base);
    // The configuration is asked for at this point, so a controller without preserved cache is
    // answered without it.
    if (const int failure = beginMore(s, cpneeds::kConfig, {{cpneeds::kConfig, CLI_FAILED_TO_GET_CONFIG_INSTANCE}})) {
        return failure;
    }
    ConfigDataManager* config = s.config;
    if (const int status = config->updateConfig(s.controller, false, false, true, false, false)) {
        std::string text, type;
        getfwerrordescription(status, text, type);
        json::Object row;
        formOpStat(status, "PreservedCache", text, row, type, "", 0xFFFF);
        arrStat.Insert(std::move(row));
        return printNow(-1, cfgMessage(CLI_FAILED_TO_GET_CONFIGURATION));
    }
    VdList* list = config->getVdList();
    if (s.cmd->getTokenId() == TOKEN_SHOW) {
        if (missingLdIdList.empty() && pinnedLdIdList.empty()) {
            return printNow(0, cfgMessage(CLI_STAT_PRSV_CACHE_NOT_PRESENT));
        }
        auto add = [&](int id, const std::string& size, const char* state) {
            json::Object row;
            row[rows::words()->STR_VD_OBJ] = json::Number(id);
            row["Size"] = json::String(size);
            row["State"] = json::String(state);
            arrObjObj.Insert(std::move(row));
        };
        for (int id : missingLdIdList) {
            add(id, "-", "Missing");
        }
        for (int id : pinnedLdIdList) {
            VirtualDisk* vd = byTargetId(list, id);
            if (vd == nullptr) {
                // A pinned drive that the configuration does not list has no size to show and is
                // left out.
                continue;
            }
            U64 units = 0;
            U16 blockSize = 0;
            vd->getSize(&units);
            vd->getBlockSizeOfVd(&blockSize);
            // The size counts 4 KiB units on drives of 512-byte blocks, blocks on others.
            const U64 kiB = blockSize == 512 ? units * 4 : static_cast<U64>(blockSize / 1024) * units;
            char text[64] = {};
            ConvertSizetoUnits(kiB, text, base);
            add(id, text, "Offline");
        }
        return printNow(0, "");
    }

    const CfgTargets targets = cfgTargets(*s.options, TOKEN_OBJ_VD, "VALL");
    ConfigDataManager::sortVdList(list);
    const bool force = (*s.options)(TOKEN_FORCE) > 0;
    bool handled = false, partial = false;
    int last = 0;
    int message = CLI_STAT_PRSV_CACHE_CLR_SUCCESS;
    auto failure = [&](int id, int status, const std::string& text, const std::string& type) {
        json::Object row;
        PartialOpStatus(static_cast<U16>(id), status, text, type, row);
        arrStat.Insert(std::move(row));
        // One failed drive changes the ending of the whole run: status 1 and an empty message go
        // to printNow.
        partial = true;
    };
    // A drive done beside one that failed keeps its row, saying what was done to it:
    // the rows are shown only when some drive failed.
    auto done = [&](int id, int doneMessage) {
        json::Object row;
        PartialOpStatus(static_cast<U16>(id), 0, "", "", row);
        row["ErrMsg"] = json::String(cfgMessage(doneMessage));
        arrStat.Insert(std::move(row));
    };
    auto describe = [&](int status, std::string& type) {
        std::string text;
        getfwerrordescription(status, text, type);
        return text;
    };
    // Discards the cache of one drive (one the configuration may know), deleting an
    // offline one after it on "force".
    auto clear = [&](int id, bool configured) {
        // Set before the request, so a refused clear still counts as handled and the run reaches
        // the final output.
        handled = true;
        VirtualDisk* vd = configured ? byTargetId(list, id) : nullptr;
        // The sequence number comes from the drive's own id when the configuration lists it; a
        // drive not looked up, or an id of another type, is cleared with 0.
        auto* ref = vd != nullptr ? dynamic_cast<VdIdQki*>(vd->getId()) : nullptr;
        last = s.volumes->clearPreservedCacheData(static_cast<U16>(id), ref != nullptr ? ref->getSeqNumber() : 0);
        if (last != 0) {
            std::string type;
            const std::string text = describe(last, type);
            failure(id, -1, text, type);
            // A drive is deleted after its cache was cleared, so a failed clear ends here and
            // leaves the drive in place.
            return;
        }
        U8 state = 0xFF;
        // The tests run left to right, so getState is called just when there is a drive and force
        // was given. A state that cannot be read keeps the drive.
        if (vd == nullptr || !force || vd->getState(&state) != 0 || state != kLdOffline) {
            done(id, CLI_STAT_PRSV_CACHE_CLR_SUCCESS);
            return;
        }
        // The delete's status goes into the row and not into last, so when this is the final drive
        // the command returns 1.
        if (const int status = s.volumes->deleteVd(static_cast<U16>(id), 0)) {
            // The cache is gone though the drive stays: the row says both.
            std::string type;
            const std::string text = describe(status, type);
            failure(id, status,
                    cfgMessage(CLI_STAT_PRSV_CACHE_CLR_SUCCESS) + " " + cfgMessage(CLI_STAT_DELETE_VD_FAILED) +
                        (text.empty() ? "." : ": " + text),
                    type);
        } else {
            message = CLI_STAT_PRSV_CACHE_SUCCESS;
            done(id, CLI_STAT_PRSV_CACHE_SUCCESS);
        }
    };
    if (targets.all) {
        for (int id : missingLdIdList) {
            // Missing drives are not looked up in the configuration, so force does not delete them
            // on this path.
            clear(id, false);
        }
        for (int id : pinnedLdIdList) {
            clear(id, true);
        }
    } else {
        for (U64 number : targets.numbers) {
            const int id = static_cast<U16>(number);
            // The full number is tested beside the cut one: 65541 becomes id 5 in 16 bits and
            // could otherwise clear drive 5.
            if (number > 0xFFFF || (!isLDinMissingBitMap(id) && !isLDinPinnedBitMap(id))) {
                failure(id, -1, cfgMessage(CLI_STAT_PRSV_CACHE_VD_NOT_PRESENT), "CLI");
                continue;
            }
            clear(id, true);
        }
    }
    // Reached when no target got as far as clear, for example when the numbers given are in
    // neither list.
    if (!handled) {
        return printNow(0, cfgMessage(CLI_STAT_PRSV_CACHE_NOT_PRESENT));
    }
    // One document after every drive, so no failure hides behind an earlier success.
    const int printed = printNow(partial ? 1 : 0, partial ? "" : cfgMessage(message));
    if (partial) {
        // last holds the status of the latest clear. If drive 3 fails and drive 5 then succeeds,
        // last is 0 and the result is 1; if the failing drive comes last, its own status is
        // returned.
        return last != 0 ? last : 1;
    }
    return last != 0 ? last : printed;
}

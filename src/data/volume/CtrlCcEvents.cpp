// The consistency-check inconsistency events of chosen virtual drives since the last
// boot, an event listing of the controller data manager. It lives beside the virtual
// drives because it walks the configuration's virtual drives and the bitmap of their
// ids, which the controller's own sources do not reach.
#include <cstdio>
#include <cstring>
#include <string>

#include "base/FileIO.h"
#include "base/TrustedFiles.h"
#include "data/config/ConfigDataManager.h"
#include "data/config/VirtualDisk.h"
#include "data/controller/CtrlDataManager.h"
#include "data/controller/CtrlEventPages.h"
#include "data/volume/VolumeDataManager.h"
#include "facade/ArkLIBFacade.h"
#include "grammar/KeyValue.h"
#include "grammar/TokenNumbers.h"
#include "model/Controller.h"
#include "output/DebugFileLogger.h"
#include "output/messages/CtMessage.h"
#include "output/messages/Resource.h"
#include "wire/qk8/EventArgs.h"

namespace {

// Walks the controller's event log from the last boot, page by page, and renders the
// consistency-check parity events of the chosen virtual drives, into a file when one is named. The
// file is opened first, then the events are counted, the configuration refreshed and the id bitmap
// fetched; the walk begins once all of that has succeeded. Each event is tried against each chosen
// drive, which has to be both in the bitmap and in the configuration's list. Every return after
// the cleanup lambda goes through it, so the file and the bitmap are settled in one place.
const char* vdWord()
{
    return gResStr != nullptr ? gResStr->STR_VD_OBJ : "VD";
}

// 0xFFFF stands for "no id", given when the drive or its id object is null, so callers can compare
// the result without testing pointers first.
U16 vdDisplayId(VirtualDisk* vd)
{
    auto* id = vd != nullptr ? static_cast<VdId*>(vd->getId()) : nullptr;
    return id != nullptr ? id->getDisplayId() : 0xFFFF;
}

// Whether id n is set in the bitmap; an id at or beyond its valid bits is absent.
bool idPresent(const QK8_BITMAP* map, U16 id)
{
    if (map == nullptr || id >= map->numberOfValidBits)
        return false;
    U32 word;
    // The bits lie in 32-bit words that start 4 bytes into the record. For id 37 the word is 37 /
    // 32 = 1, at byte 4 + 4 * 1 = 8, and the bit is 37 % 32 = 5.
    memcpy(&word, reinterpret_cast<const U8*>(map) + 4 + 4 * (id / 32), sizeof word);
    return (word >> (id % 32)) & 1u;
}

}  // namespace

int CtrlDataManager::getCCInconsistentEvents(KeyValueAdapter KeyValues, unsigned char eventClass,
                                             unsigned int eventLocale, std::string fileName, std::string* errMsg)
{
    DEBUG_LOG(3, "CtrlDataManager::getCCInconsistentEvents Entering");
    VolumeDataManager* volumes = VolumeDataManager::getInstance(controllerPtr_);
    const int displayId = controllerPtr_ != nullptr ? controllerPtr_->getControllerId()->getDisplayId() : 0;
    RequestedOutput out;
    FileHandle* file = nullptr;
    QK8_BITMAP* ids = nullptr;
    // Early failures come here while ids is still null. A code that is already a failure is passed
    // on unchanged; success turns into -1 when the file cannot be completed.
    auto finish = [&](int code) {
        // A listing is complete only when the file took all of it; one cut short takes
        // back a file it created.
        if (file != nullptr && !out.finish(code == 0) && code == 0) {
            *errMsg = "File write failed.";
            code = -1;
        }
        qk8FreeRecord(ids);
        DEBUG_LOG(3, "CtrlDataManager::getCCInconsistentEvents Exiting retCode:%d", code);
        return code;
    };
    if (!fileName.empty()) {
        // Appended to by the log's rule: only a file of ours, a new one made 0600.
        if (!out.open(fileName.c_str(), true)) {
            *errMsg = "File open failed.";
            return finish(-1);
        }
        file = out.handle();
        if (FPRINT_MESSAGE(file, MSGID_COMMON_NEWLINE) != 0) {
            *errMsg = "File write failed.";
            return finish(-1);
        }
    }
    _AK8_EVENT_SEQ_NUM seq;
    int status = readEventSeqNumbers(&seq);
    unsigned long long eventCount = 0;
    if (status == 0)
        status = getEventCount(seq.boot, static_cast<U16>(eventLocale), eventClass, &eventCount);
    if (status != 0)
        return finish(status);
    // No event of this class and locale since boot is a success with a message, settled before the
    // configuration is read.
    if (eventCount == 0) {
        PRINT_MESSAGE(MSGID_CP_EVT_NOEVT_CLASS, displayId, vdWord());
        return finish(0);
    }
    ConfigDataManager* config = ConfigDataManager::getInstance(controllerPtr_);
    status = config != nullptr ? config->updateConfig(controllerPtr_, false, false, true, false, false) : -1;
    if (status != 0) {
        *errMsg = "Failed to update the configuration.";
        return finish(status);
    }
    VdList* vds = config->getVdList();
    if (vds == nullptr || vds->getCount() == 0) {
        snprintf(msgStr, sizeof msgStr, "No %s's configured.", vdWord());
        *errMsg = msgStr;
        return finish(-1);
    }
    const int requested = KeyValues(TOKEN_OBJ_VD);
    KeyValue* first = requested > 0 ? KeyValues(TOKEN_OBJ_VD, 0) : nullptr;
    // "All" is recognised by the first value alone. With no value given, drives becomes 0 and the
    // walk ends in the "not found" error below.
    const bool all = first != nullptr && static_cast<U32>(*first) == TOKEN_OBJ_ALL;
    const int drives = all ? static_cast<int>(vds->getCount()) : requested;
    status = volumes != nullptr ? volumes->getLDIDBitmap(&ids) : -1;
    if (status != 0) {
        *errMsg = "Failed to get the configuration.";
        return finish(status);
    }
    bool anyFound = false;
    unsigned long long processed = 0;
    U32 start = seq.boot;
    for (;;) {
        EventPage page;
        status = page.fetch(getTriModeCtrlId(), start, static_cast<U16>(eventLocale), eventClass);
        if (status != 0)
            return finish(status);
        EventOfPage e;
        while (page.next(e)) {
            // Counted before any filtering, because endsWalk is given this next to eventCount,
            // which covers the other drives' events as well.
            ++processed;
            for (int i = 0; i < drives; ++i) {
                KeyValue* kv = all ? nullptr : KeyValues(TOKEN_OBJ_VD, i);
                const U16 number = all ? vdDisplayId(vds->get(static_cast<U32>(i))) : kv != nullptr ? U16(*kv) : 0xFFFF;
                if (!idPresent(ids, number))
                    continue;
                bool listed = false;
                for (U32 k = 0; k < vds->getCount() && !listed; ++k)
                    listed = vdDisplayId(vds->get(k)) == number;
                if (!listed)
                    continue;
                // Set by a chosen drive that exists, not by a matching event: an existing drive
                // without such events ends in success with nothing listed.
                anyFound = true;
                U16 target = 0xFFFF;
                const U32 argBytes = e.args->header.availableSizeInBytes - sizeof(_AK8_API_HEADER);
                if (argBytes >= sizeof target)
                    memcpy(&target, e.args->args, sizeof target);
                // The rendering stands last in the condition, so it runs just for an event of this
                // code whose argument names this drive. A drive given twice has its events
                // rendered twice.
                if (e.info->eventCode == QK8_EVT_LD_CC_INCONSISTENT_PARITY_LOGGING_DISABLED &&
                    e.info->eventArgType == QK8_EVT_ARG_TYPE_LD && target == number && renderEvent(e, file) != 0) {
                    *errMsg = "File write failed.";
                    return finish(-1);
                }
            }
        }
        if (page.overrun())
            return finish(-1);
        if (page.endsWalk(processed, eventCount, start, seq.newest))
            break;
        start = page.nextStart();
    }
    if (!anyFound) {
        snprintf(msgStr, sizeof msgStr, "%s not found.", vdWord());
        *errMsg = msgStr;
        return finish(-1);
    }
    return finish(0);
}

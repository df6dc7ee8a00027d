/*
 * Runs the foreign configuration commands from start to result: it refreshes the configuration,
 * checks the key options, scans for foreign drives, unlocks locked ones on request and then hands
 * over to show, delete, preview or import. The scan lists and their two counts are the shared
 * state: the scan fills them, the unlock step picks its drives with their help, and the handlers
 * branch on them. The order is fixed: scan, match the locked drives to drive objects, unlock, scan
 * again. Failures of single steps are kept as rows while the command goes on, and process folds
 * them into the final status.
 */
#include "commands/configuration/ForeignCp.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/Wipe.h"
#include "data/Qk8Walk.h"
#include "data/config/ConfigDataManager.h"
#include "data/config/PhysicalDevice.h"
#include "data/controller/CtrlDataManager.h"
#include "facade/ArkLIBFacade.h"
#include "frontend/dispatch/CpController.h"
#include "grammar/CmdObject.h"
#include "output/messages/CliStatus.h"
#include "output/messages/Resource.h"
#include "wire/qk8/Config.h"

namespace {

constexpr U16 kNoPid = 0xFFFF;
constexpr U16 kAnyEnclosure = 0xFFFF;

// Printable key ids: no blank; keys may hold blanks.
bool printable(const std::string& text, int lowest)
{
    // An empty text passes, so callers that need content must test for it themselves. The cast
    // keeps bytes above 127 positive: 0xE9 is compared as 233 and refused by the upper limit. A
    // lowest of 33 refuses the blank, 32 admits it.
    return std::all_of(text.begin(), text.end(), [&](char c) {
        const int b = static_cast<unsigned char>(c);
        return b >= lowest && b <= 126;
    });
}

// The format must hold exactly one %d, which fits because a U16 is promoted to int when passed
// here. Text beyond 63 characters is cut.
std::string maximumText(const char* format, U16 maximum)
{
    char text[64] = {};
    snprintf(text, sizeof text, format, maximum);
    return text;
}

// The controller's maximum (0 when it reports none), held to what the firmware's key
// strings can carry whatever it reports.
template <class Query>
U16 keyMaximum(Query query)
{
    // When the query fails the maximum is 0, so any non-empty key or key id is refused as too
    // long.
    U16 reported = 0;
    return query(&reported) != 0 ? 0 : std::min<U16>(reported, ForeignCp::kKeyTextBytes);
}

}  // namespace

// Both are static, hence shared by all objects of the class: destroying one object wipes the
// values for the others too.
std::string ForeignCp::keyId;
std::string ForeignCp::passPhrase;

// Also called with a null pointer, when a scan returned no list of that kind.
U16 foreignListCount(QK8_REF_ARRAY* list)
{
    return Qk8Walk<QK8_REF>(list).count();
}

const Resource& foreignWords()
{
    return *(gResStr != nullptr ? gResStr : Resource::getInstance());
}

// The format takes one %s. In "%ss" the second s is a literal plural: the word "Disk" in "Total
// remaining foreign %ss" gives "Total remaining foreign Disks". Keys are cut at 199 characters.
std::string foreignKey(const char* format, const char* word)
{
    char text[200] = {};
    snprintf(text, sizeof text, format, word);
    return text;
}

// Adds the row to arrStat and leaves the final status to the caller, which must still call
// returnStatus.
void ForeignCp::configReadFailed(int status)
{
    std::string text, type;
    getfwerrordescription(status, text, type);
    json::Object row;
    formOpStat(status, "Foreign", text, row, type, "", kNoPid);
    arrStat.Insert(std::move(row));
}

ForeignCp::~ForeignCp()
{
    wipeString(keyId);
    wipeString(passPhrase);
    freeScanLists();
    delete lockedDriveRefList;
    delete lkmLockedDriveRefList;
}

// The pointers must be nulled: each rescan and the destructor call this again, and a stale pointer
// would be freed twice.
void ForeignCp::freeScanLists()
{
    qk8FreeRecord(unlockedDriveRef);
    qk8FreeRecord(lockedDriveRef);
    unlockedDriveRef = nullptr;
    lockedDriveRef = nullptr;
}

// An empty text selects the standard success or failure message. A given text is kept on success,
// but on failure the last response replaces it if there is one, so a specific text passed with -1
// may not be what the user sees.
int ForeignCp::returnStatus(int retCode, std::string opStat)
{
    if (opStat.empty()) {
        opStat = cfgMessage(retCode == 0 ? CLI_STAT_FRGN_SUCCESS : CLI_STAT_FRGN_FAIL);
    } else if (retCode != 0) {
        std::string type, last;
        lastResponse(type, last);
        if (!last.empty()) {
            opStat = last;
        }
    }
    return recordForDispatch(retCode, opStat);
}

// Frees the previous lists first, so references into them end here. Three outcomes count as good:
// 0, kLockedForeignScan, which is returned unchanged for callers to accept, and
// kNothingForeignScan, which becomes 0 with both counts at zero. Any other status also zeroes the
// counts and is returned.
int ForeignCp::scanForeignConfiguration()
{
    ConfigDataManager* config = configManager();
    freeScanLists();
    const int status = config != nullptr ? config->scanForeignCfg(&unlockedDriveRef, &lockedDriveRef) : -1;
    if (status == 0 || status == kLockedForeignScan) {
        foreignCfgPresent = unlockedDriveRef != nullptr;
        lockedForeignCfgPresent = lockedDriveRef != nullptr;
        unlockedForeignDriveCount = foreignListCount(unlockedDriveRef);
        lockedForeignDriveCount = foreignListCount(lockedDriveRef);
        return status;
    }
    foreignCfgPresent = lockedForeignCfgPresent = false;
    unlockedForeignDriveCount = lockedForeignDriveCount = 0;
    return status == kNothingForeignScan ? 0 : status;
}

void ForeignCp::unlockFailed(int status, const std::string& text, const std::string& errType)
{
    storeFailure("Unlock drive status", "Unlock Drive", status, text, errType);
}

// Works in four steps: match the scanned references to drive objects, filter those that local key
// management can unlock, compare their key ids, and record the key id of each locked drive. The
// flag is only ever raised here, so the caller must pass it in as false. It needs
// lockedForeignDriveCount from the same scan as the list.
void ForeignCp::getLockedDriveRefList(ArrayList<PhysicalDevice*>* pdlist, QK8_REF_ARRAY* lockedForeignDriveList,
                                      bool& multipleDiffKeyIdPresent)
{
    delete lockedDriveRefList;
    delete lkmLockedDriveRefList;
    lockedDriveRefList = new ArrayList<PhysicalDevice*>();
    lkmLockedDriveRefList = new ArrayList<PhysicalDevice*>();
    pdKeyIdVal.clear();
    Qk8Walk<QK8_REF> locked(lockedForeignDriveList);
    const U16 count = std::min(locked.count(), lockedForeignDriveCount);
    for (U16 i = 0; i < count; ++i) {
        const U16 id = locked.at(i)->qkDevRef.persistentId;
        // The persistent id of a reference is compared with the device id of the drive. A
        // reference without a matching drive is dropped, so lockedDriveRefList can be shorter than
        // the scanned list.
        for (U16 p = 0; pdlist != nullptr && p < pdlist->getCount(); ++p) {
            PhysicalDevice* pd = pdlist->get(p);
            if (pd != nullptr && pd->getPdIdQkiObject() != nullptr && pd->getPdIdQkiObject()->getDeviceId() == id) {
                lockedDriveRefList->add(pd);
                break;
            }
        }
    }
    for (U16 i = 0; i < lockedDriveRefList->getCount(); ++i) {
        PhysicalDevice* pd = lockedDriveRefList->get(i);
        bool ekm = false, managed = false, foreign = false, securedByEkm = false;
        // A drive is taken only if all four queries succeed; one whose state can't be read isn't
        // offered for unlocking without a key id.
        if (pd->isEKMDrive(&ekm) == 0 && pd->isDrvfwManaged(&managed) == 0 && pd->doesPdContainFrnCfg(&foreign) == 0 &&
            pd->isSecuredByEKM(&securedByEkm) == 0 && managed && !ekm && !securedByEkm) {
            lkmLockedDriveRefList->add(pd);
        }
    }
    if (lkmLockedDriveRefList->getCount() != 0) {
        // The list of the drives sharing a key id is the drive object's; the drives'
        // own key id is read into a text of its own: the key id of the command stays
        // as given.
        matchingDriveRef = nullptr;
        std::string driveKeyId;
        // One answering drive is enough: its sharing list is compared with the whole filtered list
        // below. If none answers, the pointer stays null and the flag isn't touched.
        for (U16 i = 0; i < lkmLockedDriveRefList->getCount(); ++i) {
            if (lkmLockedDriveRefList->get(i)->getKeyID(driveKeyId, &matchingDriveRef) == 0) {
                break;
            }
            matchingDriveRef = nullptr;
        }
        wipeString(driveKeyId);
        if (matchingDriveRef != nullptr) {
            Qk8Walk<QK8_REF> matching(matchingDriveRef);
            const U16 n = matching.count();
            const U16 m = lkmLockedDriveRefList->getCount();
            auto lkmHas = [&](U16 id) {
                for (U16 i = 0; i < m; ++i) {
                    U16 got = 0;
                    if (lkmLockedDriveRefList->get(i)->getDeviceId(&got) == 0 && got == id) {
                        return true;
                    }
                }
                return false;
            };
            auto matchingHas = [&](U16 id) {
                for (U16 i = 0; i < n; ++i) {
                    if (matching.at(i)->qkDevRef.persistentId == id) {
                        return true;
                    }
                }
                return false;
            };
            // With equal lengths both lists must name the same drives: filtered 5 and 7 against
            // sharing 5 and 9 raises the flag, because 9 is missing.
            if (n == m) {
                for (U16 i = 0; i < n && !multipleDiffKeyIdPresent; ++i) {
                    multipleDiffKeyIdPresent = !lkmHas(matching.at(i)->qkDevRef.persistentId);
                }
            } else if (m < n) {
                // A longer sharing list may name further drives; what counts is that each filtered
                // drive is in it.
                for (U16 i = 0; i < m && !multipleDiffKeyIdPresent; ++i) {
                    U16 id = 0;
                    lkmLockedDriveRefList->get(i)->getDeviceId(&id);
                    multipleDiffKeyIdPresent = !matchingHas(id);
                }
            } else {
                // With fewer sharers than filtered drives, say 2 for 3, at least one drive must
                // have another key id.
                multipleDiffKeyIdPresent = true;
            }
        }
    }
    // Entry i belongs to drive i of lockedDriveRefList, and unlockSelected relies on that index. A
    // drive whose key id can't be read keeps its zeroed entry, so its null pdPtr rules it out
    // there.
    pdKeyIdVal.assign(lockedDriveRefList->getCount(), LockedPDKeyIdInfo{});
    for (U16 i = 0; i < lockedDriveRefList->getCount(); ++i) {
        PhysicalDevice* pd = lockedDriveRefList->get(i);
        std::string driveKeyId;
        QK8_REF_ARRAY* sharing = nullptr;
        if (pd->getKeyID(driveKeyId, &sharing) == 0) {
            pdKeyIdVal[i].pdPtr = pd;
            U16 id = 0;
            if (pd->getDeviceId(&id) == 0) {
                // Copying at most one byte less than the field leaves the zeroed last byte as
                // terminator; a longer key id is cut.
                const size_t n = std::min(driveKeyId.size(), sizeof pdKeyIdVal[i].keyId - 1);
                memcpy(pdKeyIdVal[i].keyId, driveKeyId.data(), n);
            }
        }
        wipeString(driveKeyId);
    }
}

// Each refusal stores a row and returns before the controller is asked to unlock anything. Success
// shows in drivesUnlocked, which the caller must test, as nothing is returned. Needs the scan and,
// for locked drives, getLockedDriveRefList to have run.
void ForeignCp::unlockSelected(KeyValueAdapter& keyValues, bool showTable)
{
    CtrlDataManager* ctrl = ctrlManager();
    ConfigDataManager* config = configManager();
    if (ctrl == nullptr || config == nullptr) {
        return;
    }
    const U16 maximum = keyMaximum([&](U16* out) { return ctrl->getMaxLockKeyLength(out); });
    // When just a file was given, passPhrase is used as it stands, so the file has to be processed
    // before this call.
    if (keyValues(TOKEN_KEY) != 0) {
        wipeString(passPhrase);
        passPhrase = keyValues(TOKEN_KEY, 0)->getValue();
    }
    bool nonPrintable = false;
    ctrl->isNonPrintableSecretKeySupported(&nonPrintable);
    if (passPhrase.size() > maximum) {
        unlockFailed(-1, maximumText("Maximum key length is %d.", maximum), "CLI");
        return;
    }
    if (!nonPrintable && !printable(passPhrase, 32)) {
        unlockFailed(-1, cfgMessage(CLI_STAT_INVALID_CHARACTERS_SECURITY_KEY), errTypeStr);
        return;
    }
    // Needed as a separate test, since an empty key passes both the length and the character
    // check.
    if (passPhrase.empty()) {
        unlockFailed(-1, cfgMessage(CLI_STAT_KEY_INVALID_INPUT), "CLI");
        return;
    }
    if (lockedForeignDriveCount == 0) {
        unlockFailed(-1, "No locked drives present", errTypeStr);
        return;
    }
    if (!suportSecurity) {
        unlockFailed(-1, cfgMessage(CLI_STAT_SECURITY_NOT_ENABLED), "CLI");
        return;
    }
    ArrayList<unsigned int> references;
    // A given key id selects the locked drives whose recorded key id equals it exactly. Without
    // one, the filtered list is used whole.
    if (keyIdGiven) {
        for (const LockedPDKeyIdInfo& entry : pdKeyIdVal) {
            U32 ref = 0;
            if (entry.pdPtr != nullptr && keyId == entry.keyId && entry.pdPtr->getQkPdRef(&ref) == 0) {
                references.add(ref);
            }
        }
    } else {
        for (U16 i = 0; lkmLockedDriveRefList != nullptr && i < lkmLockedDriveRefList->getCount(); ++i) {
            PhysicalDevice* pd = lkmLockedDriveRefList->get(i);
            U32 ref = 0;
            if (pd->getDeviceRef(&ref) != 0) {
                continue;
            }
            references.add(ref);
            // The unlock call wants a key id, so it is looked up by drive pointer in the parallel
            // list. Each drive overwrites the previous value, and the last one found is passed on.
            for (U16 at = 0; at < lockedDriveRefList->getCount() && at < pdKeyIdVal.size(); ++at) {
                if (lockedDriveRefList->get(at) == pd) {
                    wipeString(keyId);
                    keyId = pdKeyIdVal[at].keyId;
                    break;
                }
            }
        }
    }
    if (references.getCount() == 0) {
        unlockFailed(-1, cfgMessage(CLI_STAT_DRIVES_KEYID_MISMATCH), "CLI");
        return;
    }
    QK8_BITMAP* bitmap = nullptr;
    // The references choose the drives to try; the bitmap tells which were unlocked. It must be
    // freed on the failure path as well as after the loop.
    const int status = ctrl->unlockForeignDrives(passPhrase, keyId, &references, &bitmap);
    if (status != 0) {
        std::string text, type;
        getfwerrordescription(status, text, type);
        unlockFailed(status, text.empty() ? cfgMessage(CLI_STAT_FRGN_LOCK_KEY_FAIL) : text, type);
        qk8FreeRecord(bitmap);
        return;
    }
    json::Array table;
    // The bit number is the drive's id: with bits 4 and 9 set, drives 4 and 9 are looked up. Bits
    // without a known drive are passed over.
    for (U32 i = 0; bitmap != nullptr && i < bitmap->numberOfValidBits; ++i) {
        if (!qk8BitmapTest(bitmap, i)) {
            continue;
        }
        PhysicalDevice* pd = config->searchPd(static_cast<U16>(i), kAnyEnclosure);
        if (pd == nullptr) {
            continue;
        }
        pd->getQkPdInfo(false, false, true);
        U16 enclosure = 0, slot = 0, id = 0;
        pd->getEnclDeviceId(&enclosure);
        pd->getSlotNumber(&slot);
        pd->getDeviceId(&id);
        std::string driveKeyId;
        QK8_REF_ARRAY* sharing = nullptr;
        if (pd->getKeyID(driveKeyId, &sharing) != 0) {
            driveKeyId.clear();
        }
        char place[16] = {};
        snprintf(place, sizeof place, "%d:%d", enclosure, slot);
        json::Object row;
        row["EID:Slot"] = json::String(place);
        row["PID"] = json::Number(id);
        row["KeyId"] = json::String(driveKeyId);
        row["State"] = json::String("Unlocked");
        table.Insert(std::move(row));
        // Set per drive found, not by the status alone: a successful call that yields no known
        // drive leaves it false, and verifySettings then doesn't rescan.
        drivesUnlocked = true;
    }
    qk8FreeRecord(bitmap);
    if (drivesUnlocked && showTable && !table.Empty()) {
        objObj["Unlocked Drive Information"] = std::move(table);
    }
}

// Prepares everything the handlers depend on: support flags, counts and, if asked, unlocked
// drives. A non-zero return ends the command in process, whereas refused key options leave a row
// and return 0, to be judged there by partialErr.
int ForeignCp::verifySettings(KeyValueAdapter& keyValues)
{
    isForeignImportSupported = isForeignClearSupported = suportSecurity = false;
    foreignCfgPresent = drivesUnlocked = partialErr = false;
    CtrlDataManager* ctrl = ctrlManager();
    if (ctrl == nullptr) {
        return -1;
    }
    bool nonPrintableKeyId = false;
    ctrl->isNonPrintableKeyIdSupported(&nonPrintableKeyId);
    if (keyValues(TOKEN_KEYID) != 0) {
        wipeString(keyId);
        keyId = keyValues(TOKEN_KEYID, 0)->getValue();
        keyIdGiven = true;
        const U16 maximum = keyMaximum([&](U16* out) { return ctrl->getMaxKeyIdLength(out); });
        if (keyId.size() > maximum) {
            unlockFailed(-1, maximumText("Maximum keyid length is %d.", maximum), "CLI");
        } else if (!nonPrintableKeyId && !printable(keyId, 33)) {
            unlockFailed(-1, cfgMessage(CLI_STAT_INVALID_CHARACTERS_KEYID), errTypeStr);
        }
    }
    const bool isDelete = keyValues(TOKEN_DEL) != 0;
    const bool unlockAsked = keyValues(TOKEN_KEY) != 0 || keyValues(TOKEN_FILEPATH) != 0;
    if (!partialErr && keyValues(TOKEN_FILEPATH) != 0) {
        const std::string fileName = keyValues(TOKEN_FILEPATH, 0)->getValue();
        if (fileName.empty()) {
            return printNow(-1, cfgMessage(CLI_STAT_FILE_NOT_GIVEN));
        }
        if (processTokenFile(fileName) != 0) {
            return -1;
        }
    }
    int result = 0;
    // After a refused key id neither the scan nor the unlock takes place.
    if (!partialErr) {
        const bool showTable = keyValues(TOKEN_IMPORT) == 0 && !isDelete;
        ConfigDataManager* config = configManager();
        if (config == nullptr) {
            return -1;
        }
        ctrl->isForeignImportSupported(&isForeignImportSupported);
        // Import support is required by every form except delete, show and preview included.
        if (!isForeignImportSupported && !isDelete) {
            return printNow(-1, cfgMessage(CLI_CTRL_FOREIGN_IMPORT_NOT_SUPPORTED));
        }
        ctrl->isForeignClearSupported(&isForeignClearSupported);
        if (!isForeignClearSupported && isDelete) {
            return printNow(-1, cfgMessage(CLI_CTRL_FOREIGN_CLEAR_NOT_SUPPORTED));
        }
        ctrl->isSecurityEnabled(&suportSecurity);
        const int scan = scanForeignConfiguration();
        if (scan != 0 && scan != kLockedForeignScan) {
            return scan;
        }
        // No foreign drive is no error at this point; process chooses text and status by what was
        // asked.
        if (unlockedForeignDriveCount == 0 && lockedForeignDriveCount == 0) {
            return 0;
        }
        bool multipleKeyIds = false;
        if (lockedForeignDriveCount != 0) {
            PdList* drives = config->getPdList();
            if (drives == nullptr) {
                return returnStatus(-1, cfgMessage(CLI_STAT_FRGN_READ_FAIL));
            }
            getLockedDriveRefList(drives, lockedDriveRef, multipleKeyIds);
        }
        // One unlock call carries a single key id, so a typed key without one is refused when the
        // drives don't share it.
        if (keyValues(TOKEN_KEY) != 0 && keyValues(TOKEN_KEYID) == 0 && multipleKeyIds) {
            unlockFailed(-1, cfgMessage(CLI_STAT_MULTIPLE_DIFFERENT_KEYID_PRESENT), "CLI");
        }
        if (!partialErr && unlockAsked) {
            unlockSelected(keyValues, showTable);
            if (drivesUnlocked) {
                // Unlocking changes which list a drive belongs to, and process and the handlers
                // branch on the counts. Drives that stay locked are no failure here.
                result = scanForeignConfiguration();
                result = result == kLockedForeignScan ? 0 : result;
            }
        }
    }
    wipeString(passPhrase);
    wipeString(keyId);
    return result;
}

// Fetches the manager on first need, as process begins with the configuration manager alone. The
// result can be null, so callers test it.
CtrlDataManager* ForeignCp::ctrlManager()
{
    cpMoreManagers(start_, cpneeds::kCtrl);
    return start_.ctrl;
}

ConfigDataManager* ForeignCp::configManager()
{
    cpMoreManagers(start_, cpneeds::kConfig);
    return start_.config;
}

// Entry for a caller that already holds the managers: it fills start_ in place of begin and goes
// straight to the show, without verifySettings, so no key option is handled and no scan has been
// made beforehand.
int ForeignCp::showForeign(Controller* controller, CtrlDataManager* ctrl, ConfigDataManager* config,
                           KeyValueAdapter& keyValues)
{
    start_.controller = controller;
    start_.ctrl = ctrl;
    start_.config = config;
    return process_show(controller, keyValues, true);
}

int ForeignCp::process(CpController* cpController, ParsedObject* parsed)
{
    CpStart& s = start_;
    if (const int failure = begin(cpController, parsed, cpneeds::kConfig, s)) {
        return failure;
    }
    Controller* controller = s.controller;
    ConfigDataManager* config = s.config;
    KeyValueAdapter& options = *s.options;
    // Must precede verifySettings, which takes the drive list from this configuration.
    if (const int status = config->updateConfig(controller, false, false, true, false, false)) {
        configReadFailed(status);
        return returnStatus(status, "");
    }
    if (const int status = verifySettings(options)) {
        return returnStatus(status, "");
    }
    const bool importing = options(TOKEN_IMPORT) != 0;
    if (unlockedForeignDriveCount != 0 || lockedForeignDriveCount != 0) {
        int status = 0;
        // The order decides when several options are present: preview is tested before import, so
        // a command with both only previews.
        if (options(TOKEN_SHOW) != 0) {
            status = process_show(controller, options, false);
        } else if (options(TOKEN_DEL) != 0) {
            status = process_del(options);
        } else if (options(TOKEN_PREVIEW) != 0) {
            status = process_preview(options);
        } else if (importing) {
            status = process_import(options);
        }
        // Any failure becomes -1. The partialErr test catches those that exist just as a row, such
        // as a failed unlock before a successful show.
        return returnStatus(partialErr || status != 0 ? -1 : 0, "");
    }
    const std::string text = cfgMessage(drivesUnlocked ? CLI_STAT_FRGN_NO_CFG_DRIVES_UNLOCKED : CLI_STAT_FRGN_NO_CFG);
    // A refused key id left its row: the command failed, whatever it asked.
    const bool failed = partialErr || (importing && !drivesUnlocked);
    // With no foreign drives an import fails unless drives were unlocked, while show, delete and
    // preview succeed with the same text.
    return returnStatus(failed ? -1 : 0, text);
}

#pragma once
// "/cx/fall show [all]", "del", "import [preview]", each optionally with a security
// key (typed, with a key id, or in a key file) that unlocks locked foreign drives
// first; and the basic foreign view that the controller shows add to their output.
//
// The scan, the key checks and the unlock are in ForeignCp.cpp, the key file in
// ForeignKeyFile.cpp, the shows in ForeignShow.cpp, import, preview and delete in
// ForeignChange.cpp.
#include <string>
#include <vector>

#include "base/ArrayList.h"
#include "base/Types.h"
#include "commands/configuration/ConfigCp.h"
#include "grammar/TokenNumbers.h"
#include "output/json/Elements.h"

class ConfigDataManager;
class Controller;
class CpController;
class CtrlDataManager;
class PhysicalDevice;
struct QK8_REF_ARRAY;

// Scan answers: locked foreign drives found (both lists stand), nothing foreign.
constexpr int kLockedForeignScan = 4;
constexpr int kNothingForeignScan = 5;
// The elements of a scan list that arrived; 0 without a list.
U16 foreignListCount(QK8_REF_ARRAY* list);
// A key of the foreign views with the edition's word in place of %s.
std::string foreignKey(const char* format, const char* word);
class Resource;
const Resource& foreignWords();

class ForeignCp : public ConfigCpOf<ForeignCp> {
 public:
    static constexpr const char* kCpName = "ForeignCp";
    static constexpr U16 kCpId = TOKEN_CPID_FOREIGN;
    static constexpr U8 kCpTypes = cptype::kRaid | cptype::kHba;
    // The key and key-id strings of the firmware's lock-key record.
    static constexpr size_t kKeyTextBytes = 510;

    // A locked foreign drive with the key id read for it (pdPtr null: none read).
    struct LockedPDKeyIdInfo {
        PhysicalDevice* pdPtr = nullptr;
        char keyId[kKeyTextBytes] = {};
    };

    ForeignCp() = default;
    ~ForeignCp() override;

    int process(CpController* cpController, ParsedObject* parsed) override;
    int returnStatus(int retCode, std::string opStat);

    int scanForeignConfiguration();
    int verifySettings(KeyValueAdapter& keyValues);
    int processTokenFile(std::string fileName);
    void getLockedDriveRefList(ArrayList<PhysicalDevice*>* pdlist, QK8_REF_ARRAY* lockedForeignDriveList,
                               bool& multipleDiffKeyIdPresent);

    // The foreign view inside another processor's controller show, on the managers that
    // processor found.
    int showForeign(Controller* controller, CtrlDataManager* ctrl, ConfigDataManager* config,
                    KeyValueAdapter& keyValues);
    // `show`: the basic view runs inside a controller show (it scans for itself).
    int process_show(Controller* ctrlPtr, KeyValueAdapter& keyValues, bool show);
    int showBasicForeignConfig(Controller* ctrlPtr, KeyValueAdapter& keyValues);
    int process_show_all(Controller* ctrlPtr, KeyValueAdapter& keyValues);
    int getForeignGHSList(bool isForeign, json::Array* foreignGHSList);

    int process_import(KeyValueAdapter& keyValues);
    int process_del(KeyValueAdapter& keyValues);
    int process_preview(KeyValueAdapter& keyValues);

    // The key material of the command; wiped once the unlock is done.
    static std::string keyId;
    static std::string passPhrase;

    // What the scan left (read by tests).
    U16 unlockedCount() const { return unlockedForeignDriveCount; }
    U16 lockedCount() const { return lockedForeignDriveCount; }
    bool unlockedAny() const { return drivesUnlocked; }
    bool failedPart() const { return partialErr; }

 private:
    // The managers of the command: those begin (or the calling show) found, and any a
    // step adds; null when one cannot be had.
    CtrlDataManager* ctrlManager();
    ConfigDataManager* configManager();
    // The summary rows of the foreign drive groups of the model, with the topology of
    // each after its row when `topology` is given; the legend of the last group.
    void foreignSummary(json::Array& summary, json::Array* topology, std::string& legend);
    // One failure row stored alone under `key` of the response data.
    void storeFailure(const char* key, const char* prop, int status, const std::string& text,
                      const std::string& errType);
    void storeRow(const char* key, json::Object& row);
    // Success row, or with `code` a failure one, stored alone under `key`.
    void storeOutcome(const char* key, const char* prop, int code, const std::string& text, const std::string& errType);
    // Rescans and sets the remaining count; the status of import and delete.
    int remainingAfterChange();
    void freeScanLists();
    // The failure row of the configuration read under "Detailed Status".
    void configReadFailed(int status);
    void unlockSelected(KeyValueAdapter& keyValues, bool showTable);
    void unlockFailed(int status, const std::string& text, const std::string& errType);
    // The failure text of a refused import or clear, and its error type.
    std::string changeFailureText(int status, std::string& errType);
    void nothingToWorkOn(const char* key, const char* prop);

    CpStart start_;
    bool isForeignImportSupported = false;
    bool isForeignClearSupported = false;
    bool suportSecurity = false;
    bool foreignCfgPresent = false;
    bool lockedForeignCfgPresent = false;
    bool foreignShow = false;
    bool drivesUnlocked = false;
    bool partialErr = false;
    // Only a key id typed as the option counts as given (a key file's KEYID too, see
    // processTokenFile).
    bool keyIdGiven = false;
    ArrayList<PhysicalDevice*>* lockedDriveRefList = nullptr;
    ArrayList<PhysicalDevice*>* lkmLockedDriveRefList = nullptr;
    QK8_REF_ARRAY* unlockedDriveRef = nullptr;
    QK8_REF_ARRAY* lockedDriveRef = nullptr;
    QK8_REF_ARRAY* matchingDriveRef = nullptr;  // the drive object's, not freed here
    U16 lockedForeignDriveCount = 0;
    U16 unlockedForeignDriveCount = 0;
    std::vector<LockedPDKeyIdInfo> pdKeyIdVal;
};

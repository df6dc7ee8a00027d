#pragma once
// The per-controller data manager: the one object through which commands and other
// data managers ask a controller what it is, what it supports and how it is set.
// One manager per controller object, kept in a registry for the rest of the run.
//
// Firmware records are read once per run and kept ("caches"): each record as up to
// four copies of one type, the values, a populated copy that marks what the
// firmware reported (the same bit for a flag, a non-zero value for a wider field),
// a modifiable copy and the factory defaults. Settings change in the cached values
// and go back to the firmware in one request at the end of an update.
//
// Every operation returns 0, the facade's status of a failed request unchanged, or
// -1 for a failure found here; outputs are written only on success.
#include <cstdio>
#include <ctime>
#include <string>

#include "base/ArrayList.h"
#include "base/Types.h"
#include "data/ControllerRegistry.h"
#include "output/CLIHelper.h"
#include "output/json/Elements.h"
#include "wire/Qk8Records.h"

class Controller;
class KeyValueAdapter;
struct QK8_AUTOCFG_PROPERTIES;
struct QK8_CTRL_FUNC_AUTO_ASSIGN_POLICY_PROPERTIES;
struct QK8_PR_STATUS;

// A power-saving set request: -1 (all bits) for what was not given; type 1
// unconfigured drives, 2 hot spares, 3 both, 0 none.
struct setDS {
    int ds_on = -1;
    int type = 0;
    unsigned int spinDownTime = static_cast<unsigned int>(-1);
    unsigned int spinUpEnclDrvCnt = static_cast<unsigned int>(-1);
    unsigned int spinUpEnclDelay = static_cast<unsigned int>(-1);
};

// Records that the schedule, energy-pack, snapdump, link, performance-monitoring,
// function and version operations load; their members start empty.
struct QK8_PR_PROPERTIES;
struct QK8_CC_SCHEDULE_PROPERTIES;
struct QK8_CC_SCHEDULE_STATUS;
struct QK8_SNAPDUMP_PROPERTIES;
struct QK8_SNAPDUMP_INFO_ARRAY;
struct QK8_ENERGY_PACK_STATUS;
union QK8_ENERGY_PACK_DETAILED_STATUS;
union QK8_ENERGY_PACK_FW_STATUS;
union QK8_ENERGY_PACK_VPD_INFO;
union QK8_ENERGY_PACK_PROPERTIES;
struct QK8_SAS_PHY_CONNECTION_ARRAY;
struct QK8_PCIE_LANE_CONNECTION_ARRAY;
struct QK8_SAS_PHY_CONNECTION;
struct QK8_PCIE_LANE_CONNECTION;
struct MPI3_SAS_PHY_PAGE1;
struct MPI3_PCIE_LINK_PAGE0;
struct _AK8_EVENT_SEQ_NUM;
struct _AK8_EVENT_INFO;
struct _AK8_EVENT_DESCRIPTION;
struct _AK8_QK_EVENT_DATA;
struct _AK8_EVENT_FORMAT_STRING;
struct QK8_EVT_ARG_LD;
struct QK8_EVT_ARG_PD;
struct QK8_EVT_ARG_PD_AU;
struct QK8_EVT_ARG_ENCL;
struct EventOfPage;
class FileHandle;
struct QK8_DPM_STATUS;
struct QK8_DPM_PROPERTIES;
struct QK8_DPM_HISTOGRAM_BIN_ARRAY;
struct QK8_CTRL_FUNC_INFO_ARRAY;
struct _AK8_CI_MANIFEST_DETAILS_T;
struct _AK8_CI_DOWNLOAD_STAT;
struct _AK8_FLASH_COMPONENT_INFO_LIST_T;
struct MPI3_IOC_FACTS_DATA;
struct DpmRecords;

class CtrlDataManager : public CLIHelper {
 public:
    static constexpr U8 kMaxManagers = 64;

    // Firmware time stamps in milliseconds: 0 none; up to this value the time since
    // the controller booted (shown as a number); above it the time since 1970 UTC.
    static constexpr U64 kFwBootTimeLimitMs = 946079999999ull;
    // The local time (daylight saving applied) of a firmware time stamp that counts
    // from 1970, or null for one that counts from boot (or is 0). The result is the
    // system's shared local-time record: format it at once.
    static const tm* getFwTimestampLocalTime(U64 milliseconds);

    // The controller's manager, made and registered on first request; null for a
    // null controller or when the registry is full.
    static CtrlDataManager* getInstance(Controller* controller);

    Controller* getController() const { return controllerPtr_; }
    int getTriModeCtrlId() const { return m_TriModeCtrlId; }

    // --- The controller information and properties caches -----------------------

    // Loads the controller information once; force reloads it.
    int getQkCtrlInfo(bool force);
    // Loads the controller properties (values, populated, modifiable, defaults) once.
    int getQkCtrlProp();
    // A property update: begin loads the properties, the setters change the cached
    // values, end writes them back in one request when a setter ran.
    int beginCtrlPropUpdate();
    int endCtrlPropUpdate();

    // Fresh copies into the caller's records, outside the caches (the receptacles of
    // the request replace the cached ones).
    int getCtrlInfo(QK8_CTRL_STATIC_INFO* staticInfo, QK8_CTRL_DYNAMIC_INFO* dynamicInfo,
                    QK8_CTRL_STATIC_INFO* populatedStaticInfo, QK8_CTRL_DYNAMIC_INFO* populatedDynamicInfo);
    int getCtrlProp(QK8_CTRL_PROPERTIES* values, QK8_CTRL_PROPERTIES* populated, QK8_CTRL_PROPERTIES* modifiable);

    // Copied without a populated test: the controller reference, the SAS address of
    // the static information.
    int getCtrlRef(U32* ctrlRef);
    int getCtrlSASAddress(U64* sasAddress);

    // The controller's SAS address as manufacturing page 5 gives it (controller
    // selection by SAS address): 0 and *wwid set, or the read's status (-1 for a page
    // too short).
    static int readCtrlSASAddress(Controller* controller, U64* wwid);

    // --- Configuration pages and the controller clock ---------------------------

    // Length in 32-bit words of a page, from its header (0 on failure).
    int getMfgPageHeaderLength(U8 pageNumber, U8 pageType, U16* pageLength, U32 pageAddress);
    // Reads pageLength words of a page; on success *pageData is a new buffer (header
    // first) that the caller releases with qk8FreeRecord. On failure it is untouched.
    int readMfgConfigPageData(U8 pageNumber, U8 action, U8 pageType, U16 pageLength, U8** pageData, U32 pageAddress);
    // Writes a whole page (header first, pageLength words): its data goes behind a
    // fresh header of length, number and type. The caller's page is not changed.
    int writeMfgConfigPageData(U8 pageNumber, U8 action, U8 pageType, U16 pageLength, U8* pageData);
    // Header, then the whole page, of any page type. A page whose header reports
    // length 0 gives status 0 and no page: callers test the page as well.
    int getManufacturingPage(U8 pageNumber, U8 action, U8 pageType, U8** pageData, U32 pageAddress);
    // The same, with the page's length in bytes (0 when the header request fails).
    int GetConfigPageByPagenum(U8 pageNumber, U8 action, U8 pageType, U8** pageData, U16& pageLength, U32 pageAddress);
    // A page's current values (address 0) copied into a caller's layout of `size`
    // bytes: as much as the page holds, zeros after its end. *read tells whether a
    // page came; the status is getManufacturingPage's.
    int readPageInto(U8 pageNumber, U8 pageType, void* out, size_t size, bool* read);
    // The controller clock in milliseconds.
    int getIOCTimestamp(U64* timestamp);
    // Sets the controller clock to a local time (day and year 0: timestamp 0); -1
    // and nothing sent for a null time or one that cannot be converted.
    int setIOCTimestamp(const tm* localTime);
    // The local time of an instant; the system's shared local-time record, or null.
    tm* getDstAdjustedLocalTime(time_t* seconds);

    // --- RAID-level rules ----------------------------------------------------------

    int isSupportedRAIDLevel(U8 raidLevel, bool* supported);
    // The spanned levels: 0x20 RAID 10, 0x21 RAID 50, 0x22 RAID 60, 0x24 RAID 00.
    static bool isMultiSpanRaidLevel(U8 RaidLevel);
    int getMinimumDrives(U8* minDrives, U8 raidLevel);
    int getMinPdPerSpan(U8* minPerSpan, U8 raidLevel);
    int getMaxPdPerSpan(U8* maxPerSpan, U8 raidLevel);
    int getMaxSpanCount(U8* maxSpans, U8 raidLevel);
    int getMinSpanCount(U8* minSpans, U8 raidLevel);
    int isPRL11Supported(bool* isSupported);
    // Always answers false.
    int isSRL03Supported(bool* isSupported);

    // --- Capability checks and limits --------------------------------------------

    // One field each (CtrlCapabilities.def): the status form writes the output only
    // when the field is reported (or always, where the table says so) and returns
    // the load's status; the answer form is true only for a reported, set field.
#define CTRL_CHECK(name, form, width, test, record, field) CTRL_CHECK_DECL_##form(name, width)
#define CTRL_CHECK_DECL_STATUS(name, width) int name(width* out);
#define CTRL_CHECK_DECL_QUIET(name, width) int name(width* out);
#define CTRL_CHECK_DECL_ANSWER(name, width) bool name();
#define CTRL_CHECK_DECL_QUIET_ANSWER(name, width) bool name();
#define CTRL_CHECK_DECL_LOADED_ANSWER(name, width) int name(width* out);
#include "data/controller/CtrlCapabilities.def"
#undef CTRL_CHECK
#undef CTRL_CHECK_DECL_STATUS
#undef CTRL_CHECK_DECL_QUIET
#undef CTRL_CHECK_DECL_ANSWER
#undef CTRL_CHECK_DECL_QUIET_ANSWER
#undef CTRL_CHECK_DECL_LOADED_ANSWER

    // Online capacity expansion: always written (an unreported field counts as 0).
    int isOCESupportedWithVDExpansion(bool* isSupported);
    int isOCESupportedWithDriveAdditionAndExpansion(bool* isSupported);
    // Unmap and write-same unmap, each by its own field.
    int doesCtrlSupportUnmap(bool* isUnmapSupported, bool* isWSunmapSupported);
    // Reloads the controller information and answers its safe-mode flag.
    int getUpdatedSafeModeStatus(bool* safeMode);
    // The same for a controller object, through its manager (the output core's hook).
    static int readUpdatedSafeModeStatus(Controller* controller, bool* safeMode);
    // From the properties: the flag and whether it is reported (0 or 1), both always.
    int isHostSecurityOnAdvHostPDEnabled(bool* isEnabled, U8* isPopulated);
    // Drives present; the configuration model counts them when the firmware does not.
    int getPdCount(U16* count);

    // --- Controller properties -----------------------------------------------------

    // Getters copy the value and report whether it is populated and modifiable;
    // setters change the cached value and mark the properties as changed
    // (CtrlProperties.def).
#define CTRL_PROPERTY(field, getter, getterType, setter, setterArg)       \
    int getter(getterType* value, bool* isPopulated, bool* isModifiable); \
    int setter(setterArg value);
#define CTRL_PROPERTY_GETTER(field, getter, getterType) \
    int getter(getterType* value, bool* isPopulated, bool* isModifiable);
#define CTRL_PROPERTY_SETTER(field, setter, setterArg) int setter(setterArg value);
#include "data/controller/CtrlProperties.def"
#undef CTRL_PROPERTY
#undef CTRL_PROPERTY_GETTER
#undef CTRL_PROPERTY_SETTER

    // Spin-down of configured drives at shutdown: a 16-bit mask, a direct and a
    // non-direct bit per drive kind. True when the part of it asked for may not be
    // changed; pure.
    bool isControllerPropertyNonModifiable(bool typeDirect, U16 typeDirectOffset, bool typeNonDirect,
                                           U16 typeNonDirectOffset, U16 controllerModifiableBits);
    int getEnableSpinDownConfiguredAtShutdown(U16* value, U16* populated, U16* modifiable);
    int setEnableSpinDownConfiguredAtShutdown(U16 value);
    // EID retention per transport: values, then modifiable, then populated bytes.
    int getEIDRetentionInSec(U8* i2c, U8* pcie, U8* i2cModifiable, U8* pcieModifiable, U8* i2cPopulated,
                             U8* pciePopulated);
    int setEIDRetentionInSec(U8 i2c, U8 pcie);
    // Sets each modifiable copyback flag and writes 1 to its output.
    int setAllCopyback(U32* enable, U8* copyback, U8* hddSmart, U8* ssdSmart);
    // Security flags that exclude each other: enabling one clears its opposite.
    int setVaultinOnAdvHostPD(U8* value);
    int setHostSecurityOnAdvHostPD(U8* value);
    int setATAHostSecurityOnAdvHostPD(U8* value);
    int setVaultinOnUnconfiguredPD(U8* value);
    // The name as printable text, appended to a zero-filled buffer of 33 bytes.
    int getName(char* buffer, bool* isPopulated, bool* isModifiable);
    // At most 31 characters: a longer name returns -1 and changes nothing.
    int setName(const char* name);
    // Out-of-band management; note the flag order: modifiable before populated.
    int getOOBDiscoveryMode(U8* mode, bool* isModifiable, bool* isPopulated);
    int setOOBDiscoveryMode(U8 mode);
    int getOOBInstanceID(U8* id, bool* isModifiable, bool* isPopulated);
    int setOOBInstanceID(U8 id);

    // --- Default virtual-drive policies per media (0 HDD, 1 SSD, 2 NVMe) ----------

    int getDefaultStripSize(U8 drvType, U8& stripSz);
    int getDefaultPDCache(U8 drvType, U8& pdCache);
    // In the configuration model's codes: write policy 0 write back, 1 write
    // through, 3 always write back; read policy 0 read ahead, 2 no read ahead.
    int getDefaultWriteCachePol(U8 drvType, U8& wrCache);
    int getDefaultReadCachePol(U8 drvType, U8& rdCache);
    int getDefaultCacheBypassSize(U8 drvType, U8& cbsize);
    int getDefaultCacheBypassMode(U8 drvType, U8& cbmode);
    // The "LD ... Defaults" display objects.
    int getLdDefaultHDD(bool& isPopulated, json::Object& objResp);
    int getLdDefaultSSD(bool& isPopulated, json::Object& objResp);
    int getLdDefaultNVMe(bool& isPopulated, json::Object& objResp);

    // --- Controller-wide operations ---------------------------------------------

    int setFactoryDefaults(bool resetProfile);
    int setFactoryRepurpose();
    int issueCtrlRestart();
    // Erases the cache flash and appends its capacity rows ("Property", "Value").
    int startFlashErase(json::Array& rows);
    int setFlashRekey();
    int clearEscrowKey();
    // Whether a drive or virtual drive holds an operating system: exposed type 1 it
    // does, 2 its boot partition cannot be read or the question not answered.
    bool isOSDriveOrLD(U16 persistentId, U8* exposedType, U8 objectType);
    // The last connector of that index; *found is only ever set to true.
    int getReceptacleInfo(U8 receptacleIndex, bool* found, char* name, U8* location, U8* connectorType,
                          U8* connectorId);

    // --- Vital product data (manufacturing page 1) ------------------------------

    // 0, the page read's status, or -1 with displayMessage when none is programmed.
    int getVpdInfo(json::Object& response, std::string& displayMessage);
    // area: the 512 bytes of vital product data. True when they are invalid or not
    // programmed.
    bool getFormatedData(json::Object& response, U8* area, bool* programmed);
    void parseVpdTagsAndPrepareKeyValuePair(json::Object& response, U16 length, U8* keywordList);

    // --- Query lists, drive power states and the drive DFC state ----------------

    // The bitmap of a query type (value 0); the caller owns *out.
    int getQueryListByType(U32 queryType, QK8_BITMAP** out);
    // Asks the firmware each time.
    bool isQueryTypeSupported(U32 queryType);
    int getManualPowerStatePdList(U32 value, QK8_BITMAP** out);
    // *succeeded: a new zeroed bitmap for every persistent id, the caller's.
    int setPdPowerState(U32 powerStateType, QK8_BITMAP** requested, QK8_BITMAP** succeeded);
    bool isEnclSlotDFCSupported();
    int setPdDfcState(U16 enclosureId, U16 slotId, U8 powerState);
    // Bytes of a bitmap that holds every persistent id 0 to maxPersistentId.
    static U32 persistentIdBitmapBytes(U32 maxPersistentId);
    // A new zeroed bitmap of `bytes` with the ids of `map` (null: none) that it holds.
    static QK8_BITMAP* bitmapOfSize(const QK8_BITMAP* map, U32 bytes);

    // --- Power-saving settings -----------------------------------------------------

    int getEnableSpinDownUnconfState(unsigned int* spinDnUnconfState);
    int getSpinDownHSState(unsigned int* SpinDnHSState);
    int getSpinDownTime(unsigned short* SpinDownTime);
    int getSpinUpEnclDrvCnt(unsigned char* spinUpEncDrvCnt);
    int getSpinUpEnclDelay(unsigned char* spinUpEncDelay);
    int setEnableSpinDownUnconfState(unsigned int SpinDnUnConfState);
    int setSpinDownHSState(unsigned int SpinDnHSState);
    int setSpinDownTime(unsigned short SpinDownTime);
    int setSpinUpEnclDrvCnt(unsigned char spinUpEncDrvCnt);
    int setSpinUpEnclDelay(unsigned char spinUpEncDelay);
    // Rows of every power-saving setting; 1 when some could not be shown.
    int processShowPSCmd(json::Array& arrSuccess, json::Array& arrErr);
    // Checks and changes what dsCmdFull asks for; the caller writes the properties
    // back with endCtrlPropUpdate.
    int processSetPSCmd(setDS& dsCmdFull, json::Array& arrSuccess, json::Array& arrErr);

    // --- Patrol-read schedule --------------------------------------------------------

    int getPrProperties();
    int getPrMode(U8* mode, U8* isPopulated, U8* isModifiable);
    int setPrMode(U8 mode);
    int getPRSupportedUnits(U8* supportedUnits, U8* isPopulated);
    int getPrExecDelay(U16* execDelay, U8* unitValue, U8* isExecFreqPopulated, U8* isExecFreqModifiable,
                       U8* isUnitPopulated, U8* isUnitModifiable, U16* factoryDefaultExecDelay);
    int setPrExecDelay(U64 execFreq, U8 userUnit, std::string* errMsg);
    int getPRClearFreq(U16* clearFreq, U8* unit, U8* isPopulated, U8* isModifiable, U8* isClearFreqPopulated,
                       U8* isClearFreqModifiable);
    int getPRMaxFreq(U16* maxFreq, U8* unit, U8* isPopulated, U8* isModifiable, U8* isUnitPopulated,
                     U8* isUnitModifiable);
    int getPatrolReadSchedStartTime(char* startTimeStr, U8* isPopulated, U8* isModifiable, bool* isMsAfterBoot);
    int setPrStartTime(const tm* timeP);
    int getPrMaxPD(U16* maxPD, U8* isPopulated, U8* isModifiable);
    int setMaxConcurrentPD(U16 Value);
    int getSSDPrStatus(U8* prSSDStat, U8* isPopulated, U8* isModifiable);
    int setSSDPrStatus(U8 prSSDStat);
    int getSSDPatrolReadState(U8* ssdPatrolReadState, bool* isPopulated, bool* isModifiable);
    // Ids at or above the map's valid bits refuse the whole list (-1).
    int setPRSchedExcludedLdList(const ArrayList<unsigned short>* ldIdListP);
    int setPRSchedIncludedLdList(const ArrayList<unsigned short>* ldIdListP);
    int getPRSchedExcludedLdList(ArrayList<unsigned short>* ldIdListP);
    int getPRCurrentPDList(ArrayList<unsigned short>* pdidList);
    int getPRLastPDList(ArrayList<unsigned short>* pdidList);
    int setPRFactoryDefaults();
    int setPrProperties();
    int startPr();
    int stopPr();
    int pausePr();
    int resumePr();
    int getPrStatus(QK8_PR_STATUS* prStat);
    int getPrState(U8* prState);
    int getPrNumIteration(U32* numIteration);
    int getPrNumPdComplete(U16* numPdComplete);

    // --- Consistency-check schedule (the patrol-read schedule's twin) -------------

    int getCcScProperties();
    int getCcScStatus();
    int getCcSchedMode(U8* modeP, U8* isPopulated, U8* isModifiable);
    // Mode 255 keeps the mode; a list given replaces the exclusions named in it.
    int setCcSchedMode(U8 mode, const ArrayList<unsigned short>* ldIdListP);
    int setCcSchedModeIncludeVD(const ArrayList<unsigned short>* ldIdListP);
    int getCCSupportedUnits(U8* supportedUnits, U8* isPopulated);
    int getCcSchedExecDelay(U32* delayP, U8* unit, U8* isPopulated, U8* isModifiable, U8* isUnitPopulated,
                            U8* isUnitModifiable, U32* factoryCcExecDelay);
    int setCcScExecDelay(U64 execFreq, U8 userUnit, std::string* errMsg);
    int getCcClearFrequency(U32* clearFreq, U8* unit, U8* isPopulated, U8* isModifiable, U8* isUnitPopulated,
                            U8* isUnitModifiable);
    int getCcMaxFrequency(U32* maxFreq, U8* unit, U8* isPopulated, U8* isModifiable, U8* isUnitPopulated,
                          U8* isUnitModifiable);
    int getCcSchedStartTime(char* startTimeStr, U8* isPopulated, U8* isModifiable, bool* isMsAfterBoot);
    int setCcScStartTime(const tm* timeP);
    int getCCMaxVD(U16* maxVd, U8* isPopulated, U8* isModifiable);
    int setCCMaxVD(U16 maxVd);
    int getCcSchedExcludedLdList(ArrayList<unsigned short>* ldIdListP);
    int getCCCurrentVDList(ArrayList<unsigned short>* ldidList);
    int getCCLastVDList(ArrayList<unsigned short>* pdidList);
    int setCcScFactoryDefaults();
    int setCcScProperties();
    int getCCScheduledState(U8* ccState);
    int getCCScheduledNumIteration(U32* ccNumIteration);
    int getCCScheduledNumLdDone(U16* ccNumLdDone);

    // --- Auto-configuration and the function auto-assign policy -------------------

    // Adds "Auto-config Information" to the result object when it has rows.
    int getAutoConfigInfo();
    bool isUsrAutoCfgSupp(U32& usrAutoCfgOpt, bool isPrimary, bool isImmediate, bool& notModifiable);
    // *tempSuccDrives: a new success bitmap, the caller's even when the request fails.
    int setAutoConfigInfo(bool isDefaults, bool isImmediate, bool isSecondary, QK8_AUTOCFG_PROPERTIES* cfgParams,
                          QK8_BITMAP** m_immDrives, QK8_BITMAP** tempSuccDrives, bool optNoAutoAssign);
    int getAutoConfigDriveList(U32 autoCfgType, QK8_BITMAP** bitMap);
    // The text of an auto-configuration option (bit 31: secure drives).
    static std::string autoCfgOptionText(U32 option);
    // Adds "Function Auto Assign Information" to the result object, also when empty.
    int getAutoAssignInfo();
    // The rows of the virtual drives and drives no function is assigned to (the set
    // bits of either query list) into the auto-assign section; the configuration
    // read's status.
    int unassignedRows(json::Object& section, const QK8_BITMAP* lds, const QK8_BITMAP* pds);
    bool isUsrAutoAssignSupp(U8 usrAutoAssgnOpt);
    int setAutoAssignInfo(QK8_CTRL_FUNC_AUTO_ASSIGN_POLICY_PROPERTIES* cfgParams, bool isDefaults);
    int setImmedAutoAssignInfo(QK8_CTRL_FUNC_AUTO_ASSIGN_POLICY_PROPERTIES* cfgParams, QK8_BITMAP_BUFFER** m_immDrives,
                               QK8_BITMAP_BUFFER** tempSuccDrives);
    int setCtrlSIDOwnershipInfo(U8 sidOwnership);

    // --- Energy pack -------------------------------------------------------------------

    int getEPackStatus();
    int getEPackVpd();
    int getEPackProperties();
    // The texts of the set status bits joined by ","; "Optimal" when none is set.
    static std::string getEPackFWStatus(U32 epackFWStatus);
    int isEnergyPackPresent(bool* isPresent);
    int isManuaEPackLearnSupported(bool* isSupported);
    int getEnergyPackType(U8* ePackType);
    int getEPackAutoLearnMode(U8* autoLearnMode, bool* isPopulated, bool* isModifiable);
    int setEPackAutoLearnMode(U8 autoLearnMode, U8 ePackType);
    int setEPackProperties();
    int startEnergyPackLearn();
    // The show sections.
    int getEPackStatusInfo(json::Object& response);
    int getEPackPropInfo(json::Object& response);
    int getBatteryDetailedStatus(json::Object& status);
    int getSupercapDetailedStatus(json::Object& status);
    int getEPackVPDInfo(json::Object& response);
    int getSupercapVPDInfo(json::Object& response);
    int getBatteryVPDInfo(json::Object& response);

    // --- Factory-default comparison ----------------------------------------------

    // The properties that differ from their factory defaults, up to five arrays.
    int compDefaultCtrlProps(json::Object& ctrlProp);
    // --- Show sections -------------------------------------------------------------
    // Each fills the caller's object in output order and returns 0 or the status of
    // the first load or request of its records that failed; none changes the controller.

    // Host interface (link rates and widths, PCI address) and device interface
    // (drive link speeds, PCI identity); one object may serve for both.
    int readCtrlBus(json::Object& hostInterface, json::Object& deviceInterface);
    // The PCI information, read once per run (a failed read is asked again).
    int readPCIInformation();
    // Appends the "PCI Address" property row.
    int getPCIInformation(json::Array* rows);
    int getVersion(json::Object& objResp);
    // Reloads the flash manifest, the driver and the library versions.
    int getFlashComponentVersionInfo();
    int getShowStatus(json::Object& objResp);
    int getShowHwConfig(json::Object& objResp);
    int getShowSupportedAdpOperations(json::Object& out);
    int getShowSupportedPDOperations(json::Object& out);
    int getShowSupportedVDOperations(json::Object& out);
    int getShowMaxConfig(json::Object& out);
    int getBasics(json::Object& objResp);
    int readBasicCtrlInfo(json::Object& objResp);
    int getShowCapabilities(json::Object& objResp);
    int getShowNextSchdTask(json::Object& objResp);
    int getBadBlockCount(json::Object& objResp);
    int getShowProperties(json::Object& objResp);
    void formatDefPolicyObject(const char* propName, const char* defHDD, const char* defSSD, const char* defNVMe,
                               json::Object& objStat);
    const char* getDiscoveryModeName(U8 modeVal);
    int processShowOOBMode(json::Array& arrSuccess, json::Array& arrErr);
    // The health (2 optimal, 1 needs attention, 0 critical) and one sentence per
    // finding; both untouched when the records cannot be loaded.
    int getControllerStatus(unsigned char* ctrlStatus, ArrayList<std::string>* statusReason);
    // The controller's row of the system overview.
    int getCtrlSummary(json::Object& ctrlSummary);

    // --- Personality (CtrlPersonality.cpp) ------------------------------------------------
    // Loads the personality list once, after the controller information.
    int getPersonality();
    // The current (requested) personality: its id and name (appended to the caller's
    // zeroed buffer of 33 bytes), or 255 and "Unknown" when none is marked so.
    int getCurrentPersonality(U8* personalityId, char* personalityName);
    int getRequestedPersonality(U8* personalityId, char* personalityName);
    // At most 31 bytes of the name into the caller's 32-byte buffer, or "Unknown".
    int getPersonalityName(U8 userPersonalityId, char* personalityName);
    // Raises the flags of every entry with that id and appends each one's name.
    int isPersonalityChangeSupported(U8 personalityRequested, bool* isSupportedWithForce, bool* isSupportedWithoutForce,
                                     char* personalityNameStr);
    int isRAIDPersonalitySupported(bool* isSupported);
    // The personality sections of the response data.
    int getCtrlPersonalityInfo();
    // The low 16 bits of the id are sent; the cached list is kept as read.
    int setPersonality(unsigned int personality, unsigned char forceOption);
    // --- The event log (CtrlEvents.cpp, CtrlEventTexts.cpp; the consistency-check
    // listing in data/volume/CtrlCcEvents.cpp) ---------------------------------------
    // The six sequence numbers as decimal texts.
    int getEventSeqInfo(json::Object& objEventInfo);
    int clearEventLog();
    // The sequence number of an option code: boot (1, 65, 66), shutdown (2), clear
    // (4), newest (6), last acknowledged (9), oldest for any other.
    int getSpecificEventSeqInfo(unsigned short eventOption, unsigned long long* seqNumber);
    int getEventCount(unsigned int seqNum, unsigned short locale, unsigned char eventClass, unsigned long long* count);
    // Listings on screen (fileName empty) or appended to a file; class 0 lists every
    // class, another lists that class only. errMsg: the text of a failure.
    int getEventDetail(unsigned long long seqNum, unsigned long long eventLocale, unsigned long long eventClass,
                       std::string fileName, std::string* errMsg);
    int getLatestEvents(int userEventClass, int userEvents, std::string fileName);
    int getCCInconsistentEvents(KeyValueAdapter KeyValues, unsigned char eventClass, unsigned int eventLocale,
                                std::string fileName, std::string* errMsg);
    // Acknowledges the boot events up to userSeqNum; leaving safe mode waits for the
    // controller to fault (errMsg then asks for a reboot).
    int ackEvent(unsigned int userSeqNum, std::string* errMsg);
    // One event's text: on screen (always 0), or to a file (-1 once a write fails).
    int logEventDetail(_AK8_EVENT_INFO* eventInfo, _AK8_EVENT_DESCRIPTION* eventDesc, _AK8_QK_EVENT_DATA* eventDetail,
                       _AK8_EVENT_FORMAT_STRING* eventFormatString);
    int logEventDetailToFile(_AK8_EVENT_INFO* eventInfo, _AK8_EVENT_DESCRIPTION* eventDesc,
                             _AK8_QK_EVENT_DATA* eventDetail, _AK8_EVENT_FORMAT_STRING* eventFormatString,
                             FileHandle* filePtr);
    // The recurring parts of the arguments, on screen for a null file.
    int printLdDetails(QK8_EVT_ARG_LD* evtArgLdPtr, FileHandle* filePtr);
    int printPdDetails(QK8_EVT_ARG_PD* evtArgPdPtr, FileHandle* filePtr);
    int printPdAUDetails(QK8_EVT_ARG_PD_AU* evtArgPdAuPtr, FileHandle* filePtr);
    int printEnclDetails(QK8_EVT_ARG_ENCL* evtArgEnclPtr, FileHandle* filePtr);

    // --- SAS phys and PCIe lanes (CtrlPhys.cpp, CtrlPhyCounters.cpp) -------------
    // The two connection tables, read once (a failed read is asked again).
    int getSASPhyInformation();
    int getPCIeLaneInformation();
    // One object per phy or lane named (all: none named, or "all"), one failure row per
    // number that names none; 0 or the table read's status (nothing appended).
    int readSASPhyInfo(KeyValueAdapter keyValues, json::Array& sasPhyArr, json::Array& arrErr);
    int readPCIeLaneInfo(KeyValueAdapter keyValues, json::Array& pcieLaneArr, json::Array& pcieLaneArrErr);
    // linkNum 255: the phy shows no link number.
    void formSASPhyObject(QK8_SAS_PHY_CONNECTION* sasPhyConnection, json::Object& sasPhyObj, U8 linkNum);
    void formPCIeLaneObject(QK8_PCIE_LANE_CONNECTION* pcieLaneConnection, json::Object& pcieLaneObj);
    // The first phy, lane or lane of the link with that number; numbers are compared
    // whole, so one above 255 names none.
    bool isSASPhyValid(U16 phyNum, QK8_SAS_PHY_CONNECTION** sasPhyConnection);
    bool isPCIeLaneValid(U16 phyNum, QK8_PCIE_LANE_CONNECTION** pcieLaneConnection);
    bool isPCIeLinkNumValid(U16 linkNum, QK8_PCIE_LANE_CONNECTION** pcieLaneConnection);
    // The link of the lane that carries the number, 255 when none does.
    U8 getPCIeLinkNumForPhy(U16 phyNum);
    // The lanes of a link, and the distinct links in order of first appearance.
    int getValidPhys(U8 linkNo, ArrayList<unsigned char>* validPhyList);
    int createPCIeLinknumberList(ArrayList<unsigned char>* pcieLinkNumList);
    // Speed codes to display texts ("-" for none of the table) and user texts ("6.0",
    // "12.0", ...) to codes (255 for none).
    static void getSASSpeedStr(U8 speed, char* speedStr);
    static void getPCIeSpeedStr(U8 speed, char* speedStr);
    static void getSASPhyLinkspeedVal(std::string sasPhyLinkspeedStr, U8* sasPhyLinkspeedVal);
    static void getPCIePhyLanespeedVal(std::string pciePhyLinkspeedStr, U8* pciePhyLinkspeedVal);
    // Counters per phy, and per link (all) or per lane named; failures are rows. The
    // status of the last page read.
    int readSASPhyerrorcounters(KeyValueAdapter keyValues, json::Array& sasPhyArr, json::Array& arrErr);
    int readPCIePhyerrorcounters(KeyValueAdapter keyValues, json::Array& pciePhyArr, json::Array& arrErr);
    void formSASPhyerrcounterObject(U8 phyNumber, MPI3_SAS_PHY_PAGE1* sasPhyPage1Data, json::Object& sasPhyerrObj);
    void formPCIePhyerrcounterObject(U8 linkNumber, MPI3_PCIE_LINK_PAGE0* pcieLinkPage0, json::Object& pciePhyObj);
    // Counter resets, a row per phy or lane; 1 when any row is a failure, else 0 (or the
    // table read's status).
    int resetSASPhyErrors(KeyValueAdapter keyValues, json::Array& sasPhyArr, json::Array& sasPhyArrErr);
    int resetPCIeLinkErrors(KeyValueAdapter keyValues, json::Array& pcieLnkArr, json::Array& pcieLnkArrErr);
    // One IO unit control request: operation 0x21 a SAS phy, 0x30 a PCIe link.
    int resetSASorPCIeErrorcounters(U8 phyNum, U8 operation);
    // Maximum link speeds (CtrlPhySettings.cpp): per phy or link where speeds may be
    // mixed, else one request for all; rows into the result array, refusals into
    // the error array. 0, -1 (a refusal, or a request failed before a later one
    // succeeded) or the last request's status.
    int setSASPhyLinkSpeed(KeyValueAdapter KeyValues, json::Array& sasPhyArr, json::Array& sasPhyArrErr);
    int setSASLinkSpeed(unsigned char phyNum, unsigned char minLinkSpeed, unsigned char maxLinkSpeedTobeset);
    int setPCIePhyLaneSpeed(KeyValueAdapter KeyValues, json::Array& pcieLaneArr, json::Array& pcieLaneArrErr);
    int setPCIeLinkSpeed(unsigned char phyLinkNumber, unsigned char maxLinkSpeedTobeset);
    // Phy states through IO unit page 1; the status of the last page access.
    int setSASPhyState(KeyValueAdapter KeyValues, json::Array& sasPhyArr, json::Array& sasPhyArrErr);
    int setPCIePhyState(KeyValueAdapter KeyValues, json::Array& pciePhyArr, json::Array& pciePhyArrErr);
    // The named phys (lanes) that make whole link groups, and those that do not; the
    // PCIe form answers the groups' link numbers. Always 0.
    int doesPhyFormPortNumGroup(ArrayList<unsigned short>* userPhyList, ArrayList<unsigned short>* masterPhyList,
                                ArrayList<unsigned short>* notFoundPhyList);
    int doesPhyFormLinkGroup(ArrayList<unsigned short>* userPhyList, ArrayList<unsigned short>* masterLinkList,
                             ArrayList<unsigned short>* notFoundPhyList);

    // --- Foreign drive unlock (CtrlForeignUnlock.cpp) ----------------------------------
    // Opens the locked drives of `pdRefList` with the key (and its id); on success
    // *unlockedDriveBitmap (allocated with qk8AllocRecord, the caller frees it with
    // qk8FreeRecord) marks those opened, its valid-bit count held within the words it
    // has. The key record is wiped once sent; the key reaches no log.
    int unlockForeignDrives(std::string& passPhrase, std::string& keyId, ArrayList<unsigned int>* pdRefList,
                            QK8_BITMAP** unlockedDriveBitmap);

    // --- Secure boot (CtrlSecureBoot.cpp) ------------------------------------------------
    // IO unit page 8; details add the current key (or page 17's instances) and the slots.
    int getSecureBootDetails(json::Object& objResp, bool details);
    // One "Encryption Key Details %d" object per key instance of IO unit page 17.
    int getCurrentKeyFromIOUnit17(json::Object& objResp);

    // --- Key management, debug ports, SVN (CtrlKeyManagement.cpp); SID ownership
    // (data/drive/CtrlSidOwnership.cpp) ---------------------------------------------------
    int getSecureEKMSDetails(json::Object& objResp);
    int getKekHmacDetails(json::Object& objKekHmac);
    int setHmacRekey();
    int getDebugPortStateDetails(json::Object& objdebugInfo);
    int getCtrlSVNMgmtInfo(json::Object& objSvnInfo);
    int commitCtrlSvnMgmtInfo();
    int getCtrlSIDOwnershipInfo(json::Object& objResp, bool isDet);

    // --- The controller's lock key (CtrlLockKeys.cpp) -----------------------------------
    // Texts go to the firmware unchanged; one longer than 509 bytes gets -1 before any
    // record is built. Empty texts are left out of a create or re-key.
    int unlockController(std::string& unlockKey);
    int createLockKey(std::string& securityKey, std::string& passPhrase, std::string& keyID, bool useEkms);
    int rekeyLock(std::string& existingSecurityKey, std::string& passPhrase, std::string& securityKey,
                  std::string& keyId, bool useEkms);
    int destroyLockKey();
    // The key id with every byte outside 33 to 126 as a blank; left alone when empty.
    int getKeyID(std::string& keyID);

    // --- Platform security (CtrlPlatformSecurity.cpp) ----------------------------------
    int getPlatformSecurityInfo(json::Object& ctrlInfoJson, bool isDet);
    // The row of one slot (none when no slot status lists it); -1 with errMsg for a slot
    // group or slot out of range.
    int getPSecSlotStaus(json::Array& objResp, U8 sltGrpNo, U8 sltNo, std::string& errMsg);
    // Append the names of the set bits to algoName, a buffer of kAlgorithmNameBytes.
    static constexpr size_t kAlgorithmNameBytes = 300;
    static void getAsymmetricAlgorithmName(U32 algoVal, char* algoName);
    static void getHashAlgorithmName(U32 algoVal, char* algoName);
    static void getPQCAlgorithmName(U8 algoVal, char* algoName);
    static void getMeasurementAlgorithmName(U8 algoVal, char* algoName);
    // The slot operations: 0, -1 with the reason in errMsg, or the firmware's status.
    int exportPlatfrmSecCSR(U8 sltGrpNo, U8 sltNo, std::string subjectName, std::string fileName, std::string& errMsg);
    int importPlatfrmSecCSR(U8 sltGrpNo, U8 sltNo, std::string fileName, std::string& errMsg);
    int invalidatePlatfrmSecSlot(U8 sltGrpNo, U8 sltNo, std::string& errMsg);
    int getPlatformSecSlotCSR(U8 sltGrpNo, U8 sltNo, std::string fileName, std::string& errMsg);

    // --- Controller functions (CtrlFunctions.cpp; the maps in data/config/
    // CtrlFunctionMaps.cpp, their changes in data/volume/CtrlFunctionMapChange.cpp) ----
    // The function list, read once and kept with its populated copy.
    int getQkCtrlFuncInfo();
    int getCtrlFunctionCount(unsigned short* funcCount);
    // The id at a place of the list; kept past its end.
    int getCtrlFunctionIDByIndex(unsigned char idx, unsigned char* funcID);
    bool isCtrlFunctionEnabled(unsigned char funcID);
    bool isUsrReqFuncPresent(KeyValueAdapter keyValues, unsigned char funcID);
    // Values, populated and modifiable copies into the caller's records.
    int getCtrlFunctionProperty(unsigned char ctrlFuncID, QK8_CTRL_FUNC_PROPERTIES* funcProp,
                                QK8_CTRL_FUNC_PROPERTIES* populatedFuncProp,
                                QK8_CTRL_FUNC_PROPERTIES* modifiableFuncProp);
    int setCtrlFunctionProperty(QK8_CTRL_FUNC_PROPERTIES* funcProp);
    // Function id 255: every function.
    int getCtrlFunctionInfo(KeyValueAdapter keyValues, unsigned char ctrlFuncID, json::Array& funcErr, bool isDetailed);
    int getCtrlFunctionPdMap(unsigned char funcID, json::Array& funcMap, bool fillRefMap, json::Array& funcRefMap,
                             bool* funcMapFound);
    int getCtrlFunctionLdMap(unsigned char funcID, json::Array& funcMap, bool fillRefMap, json::Array& funcRefMap,
                             bool* funcMapFound);
    int getCtrlFunctionMapInfo(KeyValueAdapter keyValues, json::Array& funcErr, int& mapCount);
    // Adds or removes drives or virtual drives; mesg: what was sent.
    int setCtrlFunctionMapInfo(unsigned char ctrlFuncID, KeyValueAdapter KeyValues, std::string& mesg);
    // 20677 when there is no profile to show; 20676 when the one asked for is not offered.
    int getCtrlFunctionProfileInfo();
    int setCtrlFunctionProfileInfo(KeyValueAdapter KeyValues);

    // --- Snapdumps (CtrlSnapdump.cpp) ------------------------------------------------
    // The properties are read once and kept; each accessor answers one capability
    // bit of the values and writes its output only when they could be read.
    int getSnapdumpProp();
    int isFWTriggeredSnapdumpSupported(bool* supported);
    int isOndemandSnapdumpSupported(bool* supported);
    int isClearAllSnapdumpSupported(bool* supported);
    int isEnhanceDebugSnapdumpSupported(bool* supported);
    int isFuncSpecificSnapdumpSupported(bool* supported);
    int isExtTTYSnapdumpSupported(bool* supported);
    // Appends the "Save Count across power cycle" row when it is reported.
    int readSnapdumpProp(json::Array* arrInfo);
    int getSnapdumpPowerCycleCount(U8* powerCycleCount, bool* isPopulated, bool* isModifiable);
    // The cached value keeps the new count even when the write fails.
    int setSnapdumpProperties(U8 powerCycleCount);
    // One row per stored dump and their count.
    int getSnapdumpInfo(json::Array* arrInfo, U32* snapdumpCountInt);
    // Copies one dump into "snapdump_<SAS address>_id<id>_<time>.zip" in folderName
    // (null: the working directory), piece by piece; the file is replaced only by a whole
    // copy, and one that could not be written whole is named in snapdumpFileLost.
    int getSnapdumpData(U16 snapDumpId, U32 snapDumpSizeInBytes, U64 snapdumpTime, std::string* errMsg,
                        std::string* errType, char* folderName);
    // Saves every stored dump, one row each: the status of the last failed copy, or 0.
    int getAllSnapdumps(json::Array* arrInfo, char* folderName);
    // The first snapdump file this manager read the data of and could not write whole.
    std::string snapdumpFileLost;
    int getSnapdumpById(U16 userSnapdumpId, json::Array* arrInfo);
    // 0 and the length of a regular file that can be opened (nothing else is opened), else
    // -1, or kFileTooLarge for one past 2 GiB - 1 byte, and *fLength unchanged.
    static constexpr int kFileTooLarge = -2;
    int getFileLength(std::string fileName, int* fLength);
    // Has the controller take a dump now ("pf" functions, "ExtTty") and copies it.
    int getDefaultOndemandSnapdump(json::Array* arrInfo, KeyValueAdapter KeyValues);
    // The same with a debug file for the controller (at most 65527 bytes).
    int getEnhancedOndemandSnapdump(std::string debugFilename, json::Array* arrInfo);
    int setEnhancedSnapdump(U32 faultCode, std::string debugFilename, json::Array* arrInfo);
    int clearAllSnapdump();
    int clearEnhancedSnapdump();

    // --- Firmware components (CtrlComponents.cpp) -------------------------------------
    // One library request told apart by its action; the status record is copied on
    // success (a download also on the FMC-skipped status).
    int downloadComponentImage(U8 action, U8* imageBuf, U32 totalImageSize, U8 writeCacheFlushRate,
                               _AK8_CI_DOWNLOAD_STAT& componentImageDownloadResp);
    int activateComponentImage(U8 action, _AK8_CI_DOWNLOAD_STAT& componentImageDownloadResp);
    // Both answer 1 when the status cannot be read.
    int isDownloadInProgress(U8* downloadInProgress);
    int isActivationRequired(U8* activationRequired);
    // The package's components and manifest, the caller's on success.
    int readComponentPackage(U8* fileBufferPtr, U64 fileLength,
                             _AK8_FLASH_COMPONENT_INFO_LIST_T** flashComponentInfoList,
                             _AK8_CI_MANIFEST_DETAILS_T** packageManifestDetails);
    // The controller's current manifest; it stays the manager's. `bytes`: its buffer's
    // length, the bound of a walk over its components.
    int getControllerFlashInfo(_AK8_CI_MANIFEST_DETAILS_T** ctrlPackageManifestDetails, U32* bytes = nullptr);
    int getActivationStatus(json::Array& arrStatObj);
    int deleteOfflineActivation();
    // Writes one image (its header's ImageSize bytes) to the caller's open file;
    // -1 when the file does not take it whole.
    int getComponentImage(U8 componentType, U8 location, FILE* filePtr);

    // --- Real-time trace (CtrlTrace.cpp) ----------------------------------------------
    // Copies the driver's trace into a ".rtt" file in folderName (null: the working
    // directory); each failure adds one row for controller ctrlDispId.
    int getRTTDump(U8 ctrlDispId, char* folderName);
    // The text of a driver status 1 to 5; other codes leave errMsg as it was.
    void getRTTStatus(U8 rttStatus, std::string& errMsg);

    // --- Drive performance monitoring (CtrlPerfMonitor.cpp) ---------------------------
    int stopDPM();
    int deleteDPM();
    // The state and the drives of each phase (drive/CtrlDpmStatus.cpp).
    int getDPMStatus(json::Object& objResp);
    // Replaces the property cache; a failed read leaves it empty.
    int readDPMProperties();
    int getDPMProperties(json::Object& objResp);
    // A value whose field may not be changed is dropped; the record goes back whole.
    int setDPMProperties(unsigned short duration, bool durationValid, unsigned short raFactor, bool raFactorValid,
                         json::Object& objResp);
    int getShowDpmHISTData(unsigned short drivePID, json::Array& objArData);
    int getShowDpmLCTData(unsigned short drivePID, json::Array& objArData);
    int getShowDpmRAData(char* drvStr, unsigned short drivePID, json::Object& objInfo);
    int getShowDpmEXTData(char* drvStr, unsigned short drivePID, json::Object& objInfo);

    // --- Host diagnostic buffers and triggers (CtrlDiagBuffers.cpp) -------------------
    int issueDiagBufferRegister(unsigned char diagBuffType);
    // False when the list cannot be read.
    bool isDiagBufferAllocated(unsigned char diagBuffType);
    int getDiagBufferQuery(json::Object& objResp, std::string& msg);
    int getIOCFactsData(MPI3_IOC_FACTS_DATA* PtrIocFactsReply);
    int issueDiagBufferManage(unsigned char buffType, unsigned char buffAction, std::string& errMsg);
    // Reads diagBufSize bytes from bufOffset, inside the listed buffer, into the file; a
    // read that could not be written whole says kDiagWriteFailed (the file is removed).
    static constexpr const char* kDiagWriteFailed = "Writing the Diagnostic buffer to the file failed.";
    int getDiagBufferRead(unsigned char diagType, unsigned bufOffset, unsigned diagBufSize, std::string fileName,
                          std::string& errMsg);
    // The trigger sections go into the command's response data.
    int getDiagTriggerElementInfo(KeyValueAdapter keyValues, std::string& errMsg);
    int deleteDiagTriggerElements(KeyValueAdapter keyValues, std::string& errMsg);
    int addDiagTriggerElement(KeyValueAdapter keyValues, std::string& errMsg);
    int issueDiagBufferRefresh(unsigned char region);
    // Appends the whole buffer to the file, chunk by chunk.
    int issueDiagBufferUpload(unsigned char buffType, std::string fileName, std::string& errMsg);

    // --- Self-diagnostics (CtrlSelfDiag.cpp) ------------------------------------------
    // Runs the self test for `duration` seconds; one row per test when supported.
    int startDiag(unsigned duration, json::Array* objResp);

    ~CtrlDataManager() override;

    // Test support only: every registered manager released, the registry empty.
    static void resetForTest();

 private:
    explicit CtrlDataManager(Controller* controller) : controllerPtr_(controller) {}
    CtrlDataManager(const CtrlDataManager&) = delete;
    CtrlDataManager& operator=(const CtrlDataManager&) = delete;

    void releaseCtrlInfo();
    void releaseSnapdumpProp();
    int snapdumpCapability(const char* name, const QK8_FIELD& f, bool* supported);
    int listSnapdumps(QK8_SNAPDUMP_INFO_ARRAY** list);
    // The prepare step of an on-demand dump; *prepareSet: the capability is set.
    int snapdumpPrepare(bool* prepareSet);
    int componentRequest(U8 action, U8* imageBuf, U32 size, U8 flushRate, _AK8_CI_DOWNLOAD_STAT* reply);
    int rttRequest(U8 command, void* record, U32 bytes);
    int readDpmData(unsigned short drivePID, DpmRecords& out);
    int readTriggerPage(U8** page, U16* size);
    int writeTriggerPage(U8* page);
    // A firmware time stamp under name + "(Milliseconds after boot)" as "0x%llx", or
    // under name + localKey as local time.
    void putFwTime(json::Object& row, const char* name, U64 milliseconds, const char* localKey);
    int sasAddressFromPage5(U64* wwid);
    int sendTimestampRequest(U8 operation, U64 param, U64* answer);

    template <typename T>
    int readInfoField(const char* name, const QK8_FIELD& f, bool dynamicRecord, bool populatedTest, bool trace, T* out);
    int answerInfoField(const char* name, const QK8_FIELD& f, bool trace, bool* answer);
    int oceAnswer(const char* name, bool driveAddition, bool* isSupported);
    int readOobField(const char* name, const QK8_FIELD& f, U8* value, bool* isModifiable, bool* isPopulated);
    int translatedCachePolicy(const char* name, U8 drvType, U8 (*translate)(U8), U8& policy);
    int readWholePage(const char* caller, U8 pageNumber, U8 action, U8 pageType, U8** pageData, U16& words,
                      U32 pageAddress);
    template <typename T>
    int readProperty(const char* name, const QK8_FIELD& f, T* value, bool* isPopulated, bool* isModifiable);
    int writeProperty(const char* name, const QK8_FIELD& f, U32 value);
    int setExclusiveFlag(const char* name, const QK8_FIELD& own, const QK8_FIELD& excluded, U8* value);
    const QK8_LD_DEFAULTS* ldDefaults(const QK8_CTRL_PROPERTIES* record, U8 drvType) const;
    int ldDefault(const char* name, U8 drvType, U8 QK8_LD_DEFAULTS::*field, U8* value);
    int ldDefaultDisplay(const char* name, U8 drvType, bool& isPopulated, json::Object& objResp);
    int loadInfoAndProperties();
    int hostInformation(json::Object& objResp, bool* asked);
    void sasAddressRow(json::Object& objResp);
    void driverRows(json::Object& objResp);
    std::string serialNumberText();
    void identityRows(const U8* page0, json::Object& objResp);
    void clockRows(json::Object& objResp, int* clockStatus);
    void flashManifestWalk(json::Object* objResp, bool firmwareOnly);
    void oobRows(json::Object* objResp, json::Array* rows);
    void ldDefaultsTable(json::Array& rows);
    int readEventSeqNumbers(_AK8_EVENT_SEQ_NUM* seq);
    // The same after loading the controller information.
    int loadedEventSeqNumbers(_AK8_EVENT_SEQ_NUM* seq);
    // Zero but word 0, the cached controller reference.
    DCMD_MBOX referenceMailbox();
    // The list entry of a function id and its populated twin (null when it has none).
    bool findCtrlFunction(unsigned char funcID, QK8_CTRL_FUNC_INFO** entry, QK8_CTRL_FUNC_INFO** populated);
    int renderEvent(const EventOfPage& e, FileHandle* file);
    std::string connectorName(U8 receptacleIndex);
    // A read failure row: the status's text when it is not 0, else cliText with "CLI".
    void phyFailureRow(int status, U16 phyNumber, const std::string& cliText, json::Array& arrErr);
    void sasPhyCounters(QK8_SAS_PHY_CONNECTION* phy, json::Array& sasPhyArr, json::Array& arrErr, int* lastRead);
    void pcieLinkCounters(QK8_PCIE_LANE_CONNECTION* lane, json::Array& pciePhyArr, json::Array& arrErr, int* lastRead);
    // A reset's row into done or failed; true for a failure.
    bool resetRow(int status, U16 phyNumber, json::Array& done, json::Array& failed);
    // A number a reset refuses itself.
    void resetRefusedRow(U16 number, int text, json::Array& failed);

    template <typename R>
    struct ScheduleCache;
    ScheduleCache<QK8_PR_PROPERTIES> prCache();
    ScheduleCache<QK8_CC_SCHEDULE_PROPERTIES> ccCache();
    int issuePatrolReadOperation(const char* name, U32 opcode);
    template <typename T>
    int readPowerSaving(const char* name, const QK8_FIELD& f, T* out);
    template <typename Request>
    int afterCtrlInfo(const char* name, Request request);

    static ControllerRegistry<CtrlDataManager, kMaxManagers> registry_;

    // The manager owns every record below (members that later operations load start
    // empty) and releases them with qk8FreeRecord.
    bool m_qkCtrlPropertiesChanged = false;
    bool m_ctrlPRPropertiesChanged = false;
    bool m_ctrlCCPropertiesChanged = false;
    bool m_ePackPropertiesChanged = false;
    QK8_CTRL_STATIC_INFO* m_qkStaticCtrlInfo_ = nullptr;
    QK8_CTRL_DYNAMIC_INFO* m_qkDynamicCtrlInfo_ = nullptr;
    QK8_CTRL_RECEPTACLE_INFO_ARRAY* m_qkCtrlReceptacleInfoArray_ = nullptr;
    QK8_CTRL_OEM_INFO* m_qkOemCtrlInfo_ = nullptr;
    QK8_CTRL_STATIC_INFO* m_qkPopulatedStaticCtrlInfo_ = nullptr;
    QK8_CTRL_DYNAMIC_INFO* m_qkPopulatedDynamicCtrlInfo_ = nullptr;
    QK8_CTRL_PSOC_INFO* m_qkPsocCtrlInfo_ = nullptr;
    QK8_CTRL_PSOC_INFO* m_qkPopulatedPsocCtrlInfo_ = nullptr;
    QK8_CTRL_PROPERTIES* m_qkCtrlProperties_ = nullptr;
    QK8_CTRL_PROPERTIES* m_qkPopualtedCtrlProperties_ = nullptr;
    QK8_CTRL_PROPERTIES* m_qkModifiableCtrlProperties_ = nullptr;
    QK8_CTRL_PROPERTIES* m_qkFactoryDefaultProperties_ = nullptr;
    QK8_PR_PROPERTIES* m_prProperties = nullptr;
    QK8_PR_PROPERTIES* m_populatedPrProperties = nullptr;
    QK8_PR_PROPERTIES* m_modifiablePrProperties = nullptr;
    QK8_PR_PROPERTIES* m_defaultPrProperties = nullptr;
    QK8_CC_SCHEDULE_PROPERTIES* m_ccProperties = nullptr;
    QK8_CC_SCHEDULE_PROPERTIES* m_populatedCCProperties = nullptr;
    QK8_CC_SCHEDULE_PROPERTIES* m_modifiableCCProperties = nullptr;
    QK8_CC_SCHEDULE_PROPERTIES* m_defaultCCProperties = nullptr;
    QK8_CC_SCHEDULE_STATUS* m_ccStatus = nullptr;
    QK8_BITMAP* m_excludedLdMap = nullptr;
    QK8_BITMAP* m_curPdMap = nullptr;
    QK8_BITMAP* m_lastPdMap = nullptr;
    QK8_SNAPDUMP_PROPERTIES* m_snapdumpProperties = nullptr;
    QK8_SNAPDUMP_PROPERTIES* m_snapdumpPopulatedProperties = nullptr;
    QK8_SNAPDUMP_PROPERTIES* m_snapdumpModifyProperties = nullptr;
    QK8_CTRL_PERSONALITY_INFO_ARRAY* m_personalityInfoArray = nullptr;
    _AK8_PCI_INFORMATION* pciInfo = nullptr;
    QK8_ENERGY_PACK_STATUS* ePackStatus = nullptr;
    QK8_ENERGY_PACK_DETAILED_STATUS* ePackDetailedStatus = nullptr;
    QK8_ENERGY_PACK_DETAILED_STATUS* ePackPopulatedDetailedStatus = nullptr;
    QK8_ENERGY_PACK_VPD_INFO* ePackVpdInfo = nullptr;
    QK8_ENERGY_PACK_VPD_INFO* ePackPopulatedVpdInfo = nullptr;
    QK8_ENERGY_PACK_PROPERTIES* ePackProperties = nullptr;
    QK8_ENERGY_PACK_PROPERTIES* ePackPopulatedProperties = nullptr;
    QK8_ENERGY_PACK_PROPERTIES* ePackModifiableProperties = nullptr;
    QK8_SAS_PHY_CONNECTION_ARRAY* m_sasPhyConnectionsArray = nullptr;
    QK8_PCIE_LANE_CONNECTION_ARRAY* m_pcieLaneConnectionsArray = nullptr;
    QK8_DPM_STATUS* m_dpmStatus = nullptr;
    QK8_DPM_PROPERTIES* m_dpmProperties = nullptr;
    QK8_DPM_PROPERTIES* m_populatedDpmProperties = nullptr;
    QK8_DPM_PROPERTIES* m_modifiableDpmProperties = nullptr;
    QK8_DPM_HISTOGRAM_BIN_ARRAY* m_histBinArray = nullptr;
    QK8_CTRL_FUNC_INFO_ARRAY* m_ctrlFuncArray = nullptr;
    QK8_CTRL_FUNC_INFO_ARRAY* m_ctrlFuncPopuArray = nullptr;
    _AK8_CI_MANIFEST_DETAILS_T* compPackageManifestInfo = nullptr;
    U32 compPackageManifestBytes = 0;  // its buffer's length, the bound of a walk
    _AK8_DRIVER_VERSION_T* driverVersion = nullptr;
    _AK8_LIBRARY_VER_T* libVersion = nullptr;
    Controller* controllerPtr_;  // not owned
    int m_TriModeCtrlId = 0;
};

#pragma once
// "/cx add vd": virtual drives on unconfigured drives (the first on new arrays, the
// rest in the drive group they form), in an existing drive group's free space (first
// fit or after a named virtual drive), one RAID 0 per drive with "each", and dedicated
// hot spares of the first new virtual drive.
//
// The steps live in files of their own: the options and policy defaults
// (AddVDOptions.cpp), the drive lists and size checks (AddVDDriveLists.cpp), the
// placements (AddVDPlacement.cpp) and "each" with the spares (AddVDEachSpares.cpp).
#include <string>

#include "base/ArrayList.h"
#include "base/Types.h"
#include "commands/configuration/ConfigCp.h"
#include "grammar/TokenNumbers.h"
#include "output/json/Elements.h"

class ArraySpaceInfo;
class CmdObject;
class Controller;
class CpController;
class DiskGroup;
class PhysicalDevice;
class UnCfgdVdOnFreeSpOnPd;
class UnCfgdVdOnFreshPd;
class VdId;
struct QK8_REF_ARRAY;

class AddVDCp : public ConfigCpOf<AddVDCp> {
 public:
    static constexpr const char* kCpName = "AddVDCp";
    static constexpr U16 kCpId = TOKEN_CPID_ADD_VD;
    static constexpr U8 kCpTypes = cptype::kRaid;

    // The anchor of a placement: none (first fit), or a number that names no virtual
    // drive (an "aftervd" beyond 16 bits).
    static constexpr U32 kNoAnchor = 0xFFFF;
    static constexpr U32 kAnchorNamesNone = 0x10000;

    AddVDCp() = default;
    ~AddVDCp() override;

    int process(CpController* cpController, ParsedObject* parsed) override;
    int returnStatus(int code, std::string text);
    // The description returnStatus records for a status and a text.
    std::string describe(int code, std::string text);
    std::string getLegends();

 protected:
    // A missing manager ends through returnStatus with its message.
    int answerMissing(int message) override;
    // What begin found, every manager; the steps take theirs from here.
    CpStart start_;

 public:
    // Options and defaults.
    int getPropertiesFromKeyval(CmdObject* cmd);
    int setDefaultPolicies(CmdObject* cmd);

    // Drive lists and size checks.
    int createUserPdList(CpController* cpController, CmdObject* cmd);
    bool validateCreatedUserPdList();
    int validateUserGivenSize(CmdObject* cmd, U64 userGivenSizeInBlock, U16 numDrives, U8 calulated);
    // The size units against the controller's unit base; 0, or the printed refusal.
    int checkSizeUnits(CmdObject* cmd);

    // Placements. Sizes out are KiB.
    int cfgOnNewArray(CpController* cpController, VdId** newVdIdPtr, CmdObject* cmd, U64* createdVdSize);
    int cfgOnFreeSpace(CpController* cpController, DiskGroup* dg, VdId** vdId, U8 sizeIndex, U32 afterLd,
                       CmdObject* cmd, U64* createdVdSize);
    static int deleteArrSpInfoList(ArrayList<ArraySpaceInfo*>* list);

    // "each" and dedicated spares.
    int processR0each(CpController* cpController, CmdObject* cmd);
    int cfgR0each(CpController* cpController, CmdObject* cmd, QK8_REF_ARRAY** newVdIdRef);
    int setHSP(CpController* cpController, VdId* vdIdPtr, CmdObject* cmd, const char* sizeStr, json::Array& arrObj);

    // What the options and drive lists made of the command (read by tests).
    U8 raidLevel() const { return userRl_; }
    U8 stripCode() const { return strpSz_; }
    U8 writePolicy() const { return wPolicy_; }
    U8 readPolicy() const { return rPolicy_; }
    U8 driveCache() const { return pdCache_; }
    U8 cacheBypassSize() const { return cbsizevalue_; }
    U8 cacheBypassMode() const { return cbmodevalue_; }
    int spanCount() const { return dg_cnt; }
    int drivesPerSpan() const { return pd_perarray; }
    ArrayList<ArrayList<PhysicalDevice*>*>* driveLists() const { return userPdListListPtr_; }

 private:
    void deleteUserPdLists();
    // The text of a size in KiB in the controller's unit base.
    std::string sizeText(U64 kiB) const;
    // The row of one placement (`id` null when none was made) and its size text.
    json::Object vdRow(VdId* id, U64 createdKiB, bool sizeGiven, U64 requestedBlocks, int status, std::string* shown);
    // A drive the command secured for its virtual drive: it stays so whatever follows.
    void noteSecured(PhysicalDevice* pd);
    // The message of a failed row: its reason (or "Add VD failed."), after the drives the
    // command secured, which a failure does not undo.
    std::string failureMsg(const std::string& text) const;
    // The drive item k (k-th slot and enclosure option) resolved to its drive; null
    // with "Failed to access the drive e:s" recorded when there is none.
    PhysicalDevice* driveItem(CmdObject* cmd, int k);
    // The unmap options against the controller; 0 or the reported refusal.
    int checkUnmap(CmdObject* cmd, bool* unmap, bool* wsUnmap);
    // The persistent-id reuse and auto-assign options against the controller and into
    // the plan; 0 or the reported refusal.
    template <class Plan>
    int setAssignOptions(CmdObject* cmd, Plan& plan);

    ArrayList<ArrayList<PhysicalDevice*>*>* userPdListListPtr_ = nullptr;
    bool anyHDD = false;
    bool anySSD = false;
    bool anyNVMe = false;
    U8 userRl_ = 255;
    U8 strpSz_ = 9;
    int strpSize_retCode = 0;
    U8 wPolicy_ = 0;
    U8 rPolicy_ = 2;
    U8 pdCache_ = 0;
    U8 DSType_ = 2;
    U8 initState_ = 0;
    U8 noAutoBgi_ = 0;
    U8 cbsizevalue_ = 0;
    U8 cbmodevalue_ = 0;
    U8 optCryptoErase = 0;
    int pd_cnt = 0;
    int dg_cnt = 0;
    int pd_perarray = 0;
    int hsp_start_index = 0;
    int fresh_vd_cnt = 0;
    UnCfgdVdOnFreshPd* vdOnFrshPd = nullptr;
    UnCfgdVdOnFreeSpOnPd* vdOnFs = nullptr;
    ArrayList<char*> vdNames{4};
    U8 sizeBase_ = 1;  // 1 powers of 1000, 0 powers of 1024
    // The row message of the last spare setHSP could not make.
    std::string spareFailure_;
    // The drives secured so far, as "e:s" texts separated by ", ".
    std::string secured_;
};

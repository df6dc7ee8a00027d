#pragma once
// A virtual drive about to be created: its level, stripe, policies, name and size,
// on unconfigured drives (one drive list per span, a new drive group) or in a free
// extent of an existing drive group. The configuration commit turns a plan into the
// firmware's request and stores the new drive's id in it.
//
// Sizes: the fresh-drive plan counts drive blocks, the free-space plan extent units;
// the commit reads the size in 4096-byte blocks. Sizes taken from the drives are
// rounded down to the stripe; a requested size rounds up, never past the available.
#include "base/ArrayList.h"
#include "base/Types.h"
#include "data/config/VdCreateRequest.h"

class Controller;
class PhysicalDevice;
class DiskGroup;
class ArraySpaceInfo;
class VdId;

class UnConfiguredVd {
 public:
    UnConfiguredVd(Controller* controller, U8 strpSz, U8 cachePolicy, U8 wrPolicy, U8 rdPolicy);
    virtual int getValidVdSizeForUsrGvnSize(U64* valid) = 0;
    virtual int configValidtoCommit(bool* valid) = 0;
    virtual ~UnConfiguredVd() {}

    Controller* getController() const { return controllerPtr_; }
    int setRaidLevel(U8 v) { return set(raidLevel_, v); }
    int getRaidLevel(U8* v) { return get(raidLevel_, v); }
    int setStrpSz(U8 v) { return set(strpSz_, v); }
    int getStrpSz(U8* v) { return get(strpSz_, v); }
    int setEncryptionType(U8 v) { return set(encryptionType_, v); }
    int getEncryptionType(U8* v) { return get(encryptionType_, v); }
    int setCachePolicy(U8 v) { return set(cachePolicy_, v); }
    int getCachePolicy(U8* v) { return get(cachePolicy_, v); }
    int setRdPolicy(U8 v) { return set(rdPolicy_, v); }
    int getRdPolicy(U8* v) { return get(rdPolicy_, v); }
    int setWrPolicy(U8 v) { return set(wrPolicy_, v); }
    int getWrPolicy(U8* v) { return get(wrPolicy_, v); }
    int setDcPolicy(U8 v) { return set(dcPolicy_, v); }
    int getDcPolicy(U8* v) { return get(dcPolicy_, v); }
    int setCbbypass(U8 size, U8 mode)
    {
        cbsizeType_ = size;
        cbmodeType_ = mode;
        return 0;
    }
    int getCachebypassType(U8* size, U8* mode)
    {
        *size = cbsizeType_;
        *mode = cbmodeType_;
        return 0;
    }
    int setSize(U64 v) { return set(vdSizeToConfigure_, v); }
    int getSize(U64* v) { return get(vdSizeToConfigure_, v); }
    int setBlocKSize(U16 v) { return set(blockSize_, v); }
    int getBlockSize(U16* v) { return get(blockSize_, v); }
    int setPowerSavingPolicy(U8 v) { return set(powerSavingPolicy_, v); }
    int getPowerSavingPolicy(U8* v) { return get(powerSavingPolicy_, v); }
    int setUnmap(U8 v) { return set(unmap_, v); }
    int getUnmap(U8* v) { return get(unmap_, v); }
    int setWSUnmap(U8 v) { return set(wsUnmap_, v); }
    int getWSUnmap(U8* v) { return get(wsUnmap_, v); }
    int setInitState(U8 v) { return set(initState_, v); }
    int getInitState(U8* v) { return get(initState_, v); }
    int setNoAutoBgi(U8 v) { return set(noAutoBGI_, v); }
    int getNoAutoBgi(U8* v) { return get(noAutoBGI_, v); }
    int setReusePersistentId(U8 v) { return set(reusePersistentId_, v); }
    int getReusePersistentId(U8* v) { return get(reusePersistentId_, v); }
    int setNoAutoAssign(U8 v) { return set(noAutoAssign_, v); }
    int getNoAutoAssign(U8* v) { return get(noAutoAssign_, v); }
    int setR0EachNameList(const ArrayList<char*>* names)
    {
        nameList = names;
        return 0;
    }
    const ArrayList<char*>* getR0EachNameList() const { return nameList; }

    // -1 for a name of more than 15 characters (the name stays).
    int setName(const char* name);
    int getName(char** name);
    int setVdId(VdId* id);
    int getVdId(VdId** id);
    int getPdBlkSzMask(U64* mask);
    static int getStripeSize(U32 code, U32* kiB);
    static int isGreaterThanMinVdSize(U64 sizeKiB, U16 numDrives, U8 level, U32 stripCode, U8 spanDepth);

    // The settings the commit's records carry (the cache byte is the commit's).
    VdCreateSettings settings(U8 cacheByte) const;

 protected:
    template <class T>
    static int set(T& field, T v)
    {
        field = v;
        return 0;
    }
    template <class T>
    static int get(const T& field, T* out)
    {
        *out = field;
        return 0;
    }

    Controller* controllerPtr_;
    U64 vdSizeToConfigure_ = 0;
    U8 raidLevel_ = VD_PLAN_LEVEL_NOT_SET;
    U8 strpSz_;
    U16 blockSize_ = 0;
    const ArrayList<char*>* nameList = nullptr;
    U8 cachePolicy_;
    U8 rdPolicy_;
    U8 wrPolicy_;
    U8 dcPolicy_ = 0;
    U8 cbsizeType_ = 0;
    U8 cbmodeType_ = 0;
    char vdName_[16] = {};
    VdId* vdIdPtr_ = nullptr;
    U8 encryptionType_ = 0;
    U8 powerSavingPolicy_ = 2;
    U8 unmap_ = 0;
    U8 wsUnmap_ = 0;
    U8 initState_ = 0;
    U8 noAutoBGI_ = 0;
    U8 reusePersistentId_ = 0;
    U8 noAutoAssign_ = 0;
};

class UnCfgdVdOnFreshPd : public UnConfiguredVd {
 public:
    using UnConfiguredVd::UnConfiguredVd;
    ~UnCfgdVdOnFreshPd() override;
    // Null without a controller data manager.
    static UnCfgdVdOnFreshPd* create(Controller* controller);

    ArrayList<ArrayList<PhysicalDevice*>*>** getPdListList() { return &pdListListPtr_; }
    // RAID 1 and 10 keep an even count: set the level first.
    int setPdPerSpan(U8 n);
    int getPdPerSpan(U8* n);
    int getConfigurablePdList(ArrayList<PhysicalDevice*>** out);
    bool isPdValid(PhysicalDevice* pd) { return configurablePdListPtr_ && pd; }
    bool isPdValidToAddToTheList(PhysicalDevice*) { return true; }
    int getSasPdList(ArrayList<PhysicalDevice*>** out);
    int getSataPdList(ArrayList<PhysicalDevice*>** out);
    int getMinPdSzIntheLst(ArrayList<PhysicalDevice*>* list, U64* min);
    int getMinPdSzInAllLsts(ArrayList<ArrayList<PhysicalDevice*>*>* lists, U64* min);
    int validatePdLst(bool* valid);
    int getAvailableVdSize(U64* available);
    int getValidVdSizeForUsrGvnSize(U64* valid) override;
    int getValidVdSizeForGvnSize(U64* valid, U64 given);
    int configValidtoCommit(bool*) override { return 0; }

    // The span lists as the records name their drives; false when a list or a drive
    // is missing or a drive cannot be read (status in *status).
    int describeSpans(ArrayList<VdCreateDriveList*>* spans);

 private:
    int interfaceList(U8 iface, ArrayList<PhysicalDevice*>** out);

    U8 pdPerSpan_ = 0;
    ArrayList<ArrayList<PhysicalDevice*>*>* pdListListPtr_ = nullptr;
    ArrayList<PhysicalDevice*>* configurablePdListPtr_ = nullptr;
};

class UnCfgdVdOnFreeSpOnPd : public UnConfiguredVd {
 public:
    UnCfgdVdOnFreeSpOnPd(Controller* controller, U8 strpSz, U8 cachePolicy, U8 wrPolicy, U8 rdPolicy, DiskGroup* dg)
        : UnConfiguredVd(controller, strpSz, cachePolicy, wrPolicy, rdPolicy), dskGrpPtr_(dg)
    {
    }
    // Null for a null controller or drive group.
    static UnCfgdVdOnFreeSpOnPd* create(Controller* controller, DiskGroup* dg);

    int getDgPtr(DiskGroup** dg)
    {
        *dg = dskGrpPtr_;
        return 0;
    }
    int setArrSpaceInfo(ArraySpaceInfo* extent);
    int getArrSpaceInfo(ArraySpaceInfo** extent);
    int getConfigurableFreeSpaceList(ArrayList<ArraySpaceInfo*>** out);
    bool isValidFreeSpace() { return true; }
    int getAvailableVdSize(U64* available);
    int getValidVdSizeForUsrGvnSize(U64* valid) override;
    int getValidVdSizeForGvnSize(U64* valid, U64 given);
    int configValidtoCommit(bool* valid) override;
    int getDGEncryptionType(U8* type);
    int getDGFirstVD();
    int getConfigurableRaidLevelList(ArrayList<U8>**, bool) { return 0; }

    // Drive counts of the drive group's arrays, in its order; 0 with no counts
    // written when an array has no drive list yet.
    int driveCounts(U16* counts, U16 max, U16* arrays);

 private:
    DiskGroup* dskGrpPtr_;
    ArraySpaceInfo* arrSpaceInfoPtr_ = nullptr;
};

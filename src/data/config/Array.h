#pragma once
// An array: one row of drives of a drive group, the virtual drives with a span on it
// and the dedicated spares that protect it; its extent map and free extents.
#include "data/config/RaidElement.h"
#include "wire/qk8/Config.h"

class ArrayData : public RaidElementData {
 public:
    ArrayData(Controller* controller, ArrayId* id) : RaidElementData(controller, id) {}
    virtual int getSize(U64* size) = 0;
    virtual int getArrRef(U16* ref) = 0;
    virtual int getArrSeqNum(U16* seq) = 0;
    virtual int getMaxVdAllowedOnArray(U8* max) = 0;
    virtual int isArrMissing(bool* missing) = 0;
    virtual int reSizeArray(U64* size) = 0;
    virtual int getArrBlockSize(U16* blockSize) = 0;
};

class ArrayDataQki : public ArrayData {
 public:
    ArrayDataQki(Controller* controller, ArrayIdQki* id);
    void setQkArray(QK8_QKARRAY* record) { qkArrayPtr_ = record; }
    QK8_QKARRAY* getQkArray() const { return qkArrayPtr_; }
    int getSize(U64* size) override;
    int getArrRef(U16* ref) override;
    int getArrSeqNum(U16* seq) override;
    int getMaxVdAllowedOnArray(U8* max) override;
    int isArrMissing(bool* missing) override;
    int reSizeArray(U64* size) override;
    int getArrBlockSize(U16* blockSize) override;
    std::string toString() override;

 private:
    QK8_QKARRAY* qkArrayPtr_ = nullptr;  // inside the configuration records, not owned
    ArrayIdQki* arrayIdQkiPtr_;
};

// One extent of an array: its first extent unit and length on every drive, and the
// virtual drive on it (null for free space).
class ArraySpaceInfo {
 public:
    ArraySpaceInfo(U64 startBlock, U64 noOfBlocks, VirtualDisk* vd)
        : startBlock_(startBlock), noOfBlocks_(noOfBlocks), vdPtr_(vd)
    {
    }
    virtual ~ArraySpaceInfo() {}
    U64 getStartBlock() const { return startBlock_; }
    U64 getNumberOfBlocks() const { return noOfBlocks_; }
    VirtualDisk* getVd() const { return vdPtr_; }
    bool operator==(const ArraySpaceInfo& o) const
    {
        return startBlock_ == o.startBlock_ && noOfBlocks_ == o.noOfBlocks_;
    }
    std::string toString() const;

 private:
    U64 startBlock_;
    U64 noOfBlocks_;
    VirtualDisk* vdPtr_;
};

class Array : public RaidElement {
 public:
    Array(ArrayData* data, Controller* controller) : RaidElement(data, controller), arrayDataPtr_(data) {}
    ~Array() override;
    std::string toString() override { return arrayDataPtr_->toString(); }

    int assignDg(DiskGroup* dg);
    int assignVd(VirtualDisk* vd);
    int assignPd(PhysicalDevice* pd);
    int assignHs(Spare* spare);

    int getPdList(PdList** list);
    int getVdList(VdList** list);
    int getSpareList(SpareList** list);
    int getDiskGroup(DiskGroup** dg);

    int getArrRef(U16* ref);
    int getArrSeqNum(U16* seq);
    int getMaxVdAllowedOnArray(U8* max);
    int getArrBlockSize(U16* blockSize);
    int isArrMissing(bool* missing);
    int isArrForeign(bool* foreign);
    // 0 for an array that is present: the failed missing test's status, or -1.
    int presentStatus();
    int isArrOptimal(bool* optimal);
    // Per-drive size in raw blocks; a missing array reports another of its group.
    int getSize(U64* size);
    int getMinPdSzInArr(U64* size);
    int reSizeArray();

    // The extent map (owned by the caller, entries included).
    int getSpaceUsageInfo(ArrayList<ArraySpaceInfo*>** map);
    // The free extents alone; 10 when there are none.
    int getFreeSpaceInfo(ArrayList<ArraySpaceInfo*>** free);
    ArrayData* getArrayData() const { return arrayDataPtr_; }

 protected:
    ArrayData* arrayDataPtr_;
    PdList* pdListPtr_ = nullptr;
    VdList* vdListPtr_ = nullptr;
    DiskGroup* dgPtr_ = nullptr;
    SpareList* hsListPtr_ = nullptr;
};

// The homogeneous array, the only kind built.
class ArrayHmg : public Array {
 public:
    ArrayHmg(ArrayData* data, Controller* controller) : Array(data, controller) {}
    static RaidElement* create(RaidElementData* data, Controller* controller);
    int isArrayRebuildAble(bool* rebuildable);
    int ishomogeneous() { return 1; }
    // Virtual-drive capacity (extent units) of one extent of this array.
    int getFullSpaceInElement(ArraySpaceInfo* extent, U64* total);
};

// Orders an array's virtual drives by their start block.
int vdStartBlockSortFunc(VirtualDisk** a, VirtualDisk** b);

// Status of Array::getFreeSpaceInfo for an array without free space.
constexpr int kNoFreeSpace = 10;

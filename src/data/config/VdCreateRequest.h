#pragma once
// The arithmetic of a virtual drive being planned and the six records of the
// configuration add that asks the firmware for it, built from plain descriptions of
// its drives and arrays (the plans and the commit gather those from the model).
//
// Sizes taken from the drives or an extent are rounded down to the stripe, so that
// a virtual drive never claims more than its smallest drive or its extent holds; a
// size the user asked for is rounded up, but never past what is available.
#include "base/ArrayList.h"
#include "base/Types.h"
#include "wire/Ak8Types.h"
#include "wire/qk8/Config.h"
#include "wire/qk8/LogicalDrive.h"

// RAID level codes of a plan.
enum VdPlanLevel : U8 {
    VD_PLAN_RAID0 = 0,
    VD_PLAN_RAID1 = 1,
    VD_PLAN_RAID5 = 5,
    VD_PLAN_RAID6 = 6,
    VD_PLAN_RAID10 = 0x20,
    VD_PLAN_RAID50 = 0x21,
    VD_PLAN_RAID60 = 0x22,
    VD_PLAN_RAID00 = 0x24,
    VD_PLAN_LEVEL_NOT_SET = 255,
};

namespace vdplan {

constexpr U8 kPrlMirrorOverMore = 0x11;
constexpr U8 kRlqParity = 3;
constexpr U32 kLdBlockSize = 4096;  // LD sizes of a configuration add are counted in these

bool isSpanned(U8 level);
// Stripe of code `code` in blocks of `blockSize` bytes (512 for 0); 0 when the
// stripe is smaller than a block.
U32 stripeBlocks(U16 blockSize, U8 code);
U64 roundUp(U64 x, U32 stripe);    // a stripe of 0 leaves x
U64 roundDown(U64 x, U32 stripe);  // a stripe of 0 leaves x
// User blocks of one span of n drives of p blocks each; false for an unknown level
// or a drive count that leaves no data drive (the n - 1 and n - 2 of the parity
// levels would wrap or divide by zero).
bool spanCapacity(U8 level, U64 n, U64 p, U64* out);
// Blocks per drive of a span of n drives that holds q user blocks; false as above.
bool perDriveOf(U8 level, U64 n, U64 q, U64* out);
// The firmware's cache-policy byte of read and write policies.
U8 cachePolicyByte(U8 readPolicy, U8 writePolicy, bool cacheMemory);
// KiB of a stripe code: 0 for code 0, 2^(code-1) up to 13, else 0xFFFFFFFF.
U32 stripeKiB(U32 code);
// 0 when `sizeKiB` reaches the least size of a virtual drive, else 1.
int isGreaterThanMinVdSize(U64 sizeKiB, U16 numDrives, U8 level, U32 stripCode, U8 spanDepth);
// The first target id from 0 to 239 that `used` does not hold; 240 and false when
// every one is taken.
bool firstFreeTargetId(const bool used[240], U8* targetId);

}  // namespace vdplan

// One drive of a request as the records name it, with its size (drive blocks).
struct VdCreateDrive {
    U16 deviceId = 0xFFFF;
    U16 seqNum = 0;
    U16 fwState = 0;
    U16 blockSize = 0;
    U64 coercedSize = 0;
};
using VdCreateDriveList = ArrayList<VdCreateDrive>;

// An existing array that a virtual drive in free space lies on.
struct VdCreateArray {
    U16 index = 0;
    U16 seqNum = 0;
    U64 sizePerDrive = 0;
    const VdCreateDriveList* drives = nullptr;  // not owned
};

// What a plan carries into the records.
struct VdCreateSettings {
    U8 level = VD_PLAN_LEVEL_NOT_SET;
    U8 stripCode = 9;
    U16 blockSize = 0;
    U64 size = 0;  // 4096-byte blocks
    U8 cachePolicy = 0;
    U8 dcPolicy = 0;
    char name[16] = {};
    U8 psPolicy = 2;
    U8 noBGI = 0;
    U8 unmap = 0;
    U8 wsUnmap = 0;
    U8 cbSize = 0;
    U8 cbMode = 0;
    U8 initState = 0;
    U8 encryptionType = 0;
    U8 reusePersistentId = 0;
    U8 noAutoAssign = 0;
};

// The six records of one configuration add; each is one zero-filled block of count *
// element size + 8 bytes with its counted header, released with the object.
struct VdCreateRecords {
    QK8_QKARRAY_ARRAY* arrays = nullptr;
    QK8_QKARRAY_PD_MAP_ARRAY* pdMaps = nullptr;
    QK8_LD_INFO_ARRAY* ldInfos = nullptr;
    QK8_LD_PROPERTIES_ARRAY* ldProperties = nullptr;
    QK8_LD_PARAMETERS_ARRAY* ldParameters = nullptr;
    QK8_SPAN_ARRAY* spans = nullptr;
    DCMD_MBOX mbox{};

    VdCreateRecords() = default;
    VdCreateRecords(const VdCreateRecords&) = delete;
    VdCreateRecords& operator=(const VdCreateRecords&) = delete;
    ~VdCreateRecords() { release(); }
    void allocate(U16 arrayCount, U16 driveCount, U16 ldCount);
    void release();
    // Hands the records to a caller that releases them itself.
    void detach();
};

namespace vdplan {

// Available size on fresh drives (drive blocks): every span contributes the
// smallest drive of all spans, rounded down to its stripe, times its data drives.
int availableOnFresh(U8 level, U8 stripCode, const ArrayList<VdCreateDriveList*>& spans, U64* available);
// The valid size nearest a given size (drive blocks) on fresh drives: whole strips per
// drive, held to the drives only when the given size fits them (a size that does not
// stays above the available size).
int validOnFresh(U8 level, U8 stripCode, const ArrayList<VdCreateDriveList*>& spans, U64 given, U64* valid);
// Available size in a free extent of `extentBlocks` per drive, and the valid size of
// a given size, for arrays of these drive counts (held to the extent only when the
// given size fits it, as on fresh drives).
int availableInFreeSpace(U8 level, U64 extentBlocks, const U16* driveCounts, U16 arrays, U64* available);
int validInFreeSpace(U8 level, U8 stripCode, U16 blockSize, U64 extentBlocks, const U16* driveCounts, U16 arrays,
                     U64 given, U64* valid);

// The records of one virtual drive on fresh drives, one array per span; `available`
// is the available size (drive blocks) that tells slicing apart.
int fillFresh(const VdCreateSettings& s, const ArrayList<VdCreateDriveList*>& spans, U64 available,
              VdCreateRecords& out);
// The records of one virtual drive in a free extent (start in extent units) of the
// arrays of a drive group.
int fillFreeSpace(const VdCreateSettings& s, const VdCreateArray* arrays, U16 arrayCount, U64 extentStart,
                  VdCreateRecords& out);
// One RAID 0 drive per drive; stripe, policies and name per drive.
struct R0EachDrive {
    VdCreateDrive drive;
    U8 stripCode = 9;
    U8 cachePolicy = 0;
    U8 dcPolicy = 0;
    U8 cbSize = 0;
    U8 cbMode = 0;
    const char* name = nullptr;
};
int fillR0Each(const VdCreateSettings& s, const R0EachDrive* drives, U16 count, VdCreateRecords& out);

}  // namespace vdplan

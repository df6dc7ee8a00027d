/*
 * Fixes the byte layout of small controller records and the numeric codes used with them. Single
 * records start with an API header, while list types put an array header before elements that have
 * none, except for the personality entries, which carry their own. Lists are declared with one
 * element and extend past it, so their buffers are sized from the element count. Packing at 1 and
 * the static_asserts keep the offsets fixed; the structs have no methods or field tables.
 */
#pragma once
// Small records of the controller requests: NV cache, host information,
// personality, PCI information, operating-system device names, boot device and the
// query types.
#include <cmath>
#include <cstddef>
#include <cstring>
#include <string_view>

#include "wire/qk8/Common.h"

#pragma pack(push, 1)

// The four pad bytes after ref put the two 64-bit capacities on eight-byte offsets, 16 and 24.
struct QK8_NVCACHE_INFO {
    QK8_API_HEADER header;
    QK8_REF ref;
    U8 pad[4];
    U64 totalCapacity;     // 16
    U64 badBlockCapacity;  // 24
    U8 capacityUnits;      // 32
    U8 badBlockConsumptionPercentage;
    U8 reserved[6];
};
static_assert(sizeof(QK8_NVCACHE_INFO) == 40);
static_assert(offsetof(QK8_NVCACHE_INFO, totalCapacity) == 16);
static_assert(offsetof(QK8_NVCACHE_INFO, badBlockCapacity) == 24);
static_assert(offsetof(QK8_NVCACHE_INFO, capacityUnits) == 32);
static_assert(offsetof(QK8_NVCACHE_INFO, badBlockConsumptionPercentage) == 33);

// The two support bytes sit on different sides of their values: supportDriverVersion comes before
// driverVersion, supportpciSegment after pciSegment. driverVersion is a fixed 32 bytes with no
// promised terminator.
struct QK8_HOST_INFO {
    QK8_API_HEADER header;
    QK8_REF ref;
    U16 pciSlotNumber;        // 12
    U8 EKMStatus;             // 14
    U8 supportDriverVersion;  // 15
    U8 driverVersion[32];     // 16
    U16 pciSegment;           // 48
    U8 supportpciSegment;     // 50
    U8 reserved[5];
};
static_assert(sizeof(QK8_HOST_INFO) == 56);
static_assert(offsetof(QK8_HOST_INFO, pciSlotNumber) == 12);
static_assert(offsetof(QK8_HOST_INFO, supportDriverVersion) == 15);
static_assert(offsetof(QK8_HOST_INFO, driverVersion) == 16);
static_assert(offsetof(QK8_HOST_INFO, pciSegment) == 48);
static_assert(offsetof(QK8_HOST_INFO, supportpciSegment) == 50);

// The personality ids, and the bits of an entry's flags.
constexpr U8 QK8_PERSONALITY_HBA = 1;
constexpr U8 QK8_PERSONALITY_RAID = 2;
// These are masks for flags, while the two ids above are plain values for personality. Masks
// combine: flags of 0x5 mark an entry that is both mutable and current.
constexpr U32 QK8_PERSONALITY_MUTABLE = 1u << 0;
constexpr U32 QK8_PERSONALITY_MUTABLE_WITH_FORCE = 1u << 1;
constexpr U32 QK8_PERSONALITY_CURRENT = 1u << 2;
constexpr U32 QK8_PERSONALITY_REQUESTED = 1u << 3;

// name starts at the odd offset 13 and ends at 44; the three reserved bytes round the entry to 48,
// the step within the array.
struct QK8_CTRL_PERSONALITY_INFO {
    QK8_API_HEADER header;
    U32 flags;       // bit 0 isMutable, 1 isMutableWithForce, 2 currentPersonality, 3 requestedPersonality
    U8 personality;  // 12
    U8 name[32];     // 13
    U8 reserved[3];  // 45
};
static_assert(sizeof(QK8_CTRL_PERSONALITY_INFO) == 48);
static_assert(offsetof(QK8_CTRL_PERSONALITY_INFO, flags) == 8);
static_assert(offsetof(QK8_CTRL_PERSONALITY_INFO, personality) == 12);
static_assert(offsetof(QK8_CTRL_PERSONALITY_INFO, name) == 13);

// Each element repeats the full API header, so n entries need 8 + n * 48 bytes: 104 for two.
struct QK8_CTRL_PERSONALITY_INFO_ARRAY {
    QK8_ARRAY_HEADER arrayHeader;
    QK8_CTRL_PERSONALITY_INFO personalityInfo[1];
};
static_assert(sizeof(QK8_CTRL_PERSONALITY_INFO_ARRAY) == 56);

// Depends on packing at 1: the six-byte capability block would otherwise be padded to eight,
// moving domainID from 88 to 92.
struct _AK8_PCI_INFORMATION {
    _AK8_API_HEADER header;
    U32 busNumber;    // 8
    U8 deviceNumber;  // 12
    U8 functionNumber;
    U8 interruptVector;
    U8 reserved;
    // Follows the standard 64-byte PCI configuration header, so a member's offset is its
    // configuration offset plus 16. The subsystem vendor id at 0x2C, or 44, is found at 60.
    struct {
        U16 vendorID;  // 16
        U16 deviceID;
        U16 command;
        U16 status;
        U8 revisionID;  // 24
        U8 progIf;
        U8 subClass;
        U8 baseClass;
        U8 cacheLineSize;
        U8 latencyTimer;
        U8 headerType;
        U8 bist;
        // headerType tells which view applies; its top bit is the multifunction flag, so mask with
        // 0x7F before comparing. Each view covers 48 bytes, and types 1 and 2 are left as raw
        // bytes.
        union {
            struct {
                U32 baseAddresses[6];  // 32
                U32 cis;               // 56
                U16 subVendorID;       // 60
                U16 subSystemID;       // 62
                U32 romBaseAddress;    // 64
                U8 capabilitiesPtr;    // 68
                U8 reserved1[7];
                U8 interruptLine;  // 76
                U8 interruptPin;
                U8 minimumGrant;
                U8 maximumLatency;  // 79
            } type0;
            U8 type1[48];
            U8 type2[48];
        } u;
    } pciHeaderInfo;
    // Both members pack speed and width alike. A linkStatusCapability of 0x0084 gives speed 4 and
    // width (0x84 >> 4) & 0x3F = 8.
    struct {
        U32 linkCapability;        // 80: bits 0-3 linkSpeed, 4-9 linkWidth, 24-31 portNumber
        U16 linkStatusCapability;  // 84: bits 0-3 linkSpeed, 4-9 negotiatedLinkWidth
    } capability;
    U16 reserved2;     // 86
    U32 domainID;      // 88
    U8 reserved0[28];  // 92
};
static_assert(sizeof(_AK8_PCI_INFORMATION) == 120);
static_assert(offsetof(_AK8_PCI_INFORMATION, busNumber) == 8);
static_assert(offsetof(_AK8_PCI_INFORMATION, deviceNumber) == 12);
static_assert(offsetof(_AK8_PCI_INFORMATION, pciHeaderInfo) == 16);
static_assert(offsetof(_AK8_PCI_INFORMATION, pciHeaderInfo.revisionID) == 24);
static_assert(offsetof(_AK8_PCI_INFORMATION, pciHeaderInfo.u) == 32);
static_assert(offsetof(_AK8_PCI_INFORMATION, pciHeaderInfo.u.type0.cis) == 56);
static_assert(offsetof(_AK8_PCI_INFORMATION, pciHeaderInfo.u.type0.subVendorID) == 60);
static_assert(offsetof(_AK8_PCI_INFORMATION, pciHeaderInfo.u.type0.subSystemID) == 62);
static_assert(offsetof(_AK8_PCI_INFORMATION, pciHeaderInfo.u.type0.romBaseAddress) == 64);
static_assert(offsetof(_AK8_PCI_INFORMATION, pciHeaderInfo.u.type0.capabilitiesPtr) == 68);
static_assert(offsetof(_AK8_PCI_INFORMATION, pciHeaderInfo.u.type0.interruptLine) == 76);
static_assert(offsetof(_AK8_PCI_INFORMATION, pciHeaderInfo.u.type0.maximumLatency) == 79);
static_assert(offsetof(_AK8_PCI_INFORMATION, capability.linkCapability) == 80);
static_assert(offsetof(_AK8_PCI_INFORMATION, capability.linkStatusCapability) == 84);
static_assert(offsetof(_AK8_PCI_INFORMATION, domainID) == 88);
static_assert(offsetof(_AK8_PCI_INFORMATION, reserved0) == 92);

// Elements follow one another every 32 bytes. There is no API header, so persistentId is at 0.
struct _AK8_OS_DEVICE_NAME_T {
    U16 persistentId;
    U8 reserved[2];
    U32 bus;     // 4
    U32 target;  // 8
    U32 ns;      // 12
    U64 lun;     // 16
    // The type holds six name bytes; check length against that before indexing, since a seventh
    // byte would belong to the next element.
    struct {
        U16 length;
        U8 name[6];
    } osName;  // 24
};
static_assert(sizeof(_AK8_OS_DEVICE_NAME_T) == 32);
static_assert(offsetof(_AK8_OS_DEVICE_NAME_T, lun) == 16);
static_assert(offsetof(_AK8_OS_DEVICE_NAME_T, osName) == 24);

// Space for n names is 8 + n * 32 bytes.
struct _AK8_OS_DEVICE_NAME_LIST_T {
    _AK8_ARRAY_HEADER_T arrayHeader;
    _AK8_OS_DEVICE_NAME_T osDeviceName[1];
};
static_assert(sizeof(_AK8_OS_DEVICE_NAME_LIST_T) == 40);

// Names a device by the same three values as the elements of _AK8_BOOT_DEVICE_INFO_LIST, each 8
// bytes further on because of the header.
struct _AK8_BOOT_DEVICE_INFO_INPUT {
    _AK8_API_HEADER header;
    U16 persistentId;  // 8
    U16 pad;
    U32 ns;   // 12
    U64 lun;  // 16
};
static_assert(sizeof(_AK8_BOOT_DEVICE_INFO_INPUT) == 24);
static_assert(offsetof(_AK8_BOOT_DEVICE_INFO_INPUT, persistentId) == 8);
static_assert(offsetof(_AK8_BOOT_DEVICE_INFO_INPUT, ns) == 12);
static_assert(offsetof(_AK8_BOOT_DEVICE_INFO_INPUT, lun) == 16);

// bootIndicator takes the place that is padding in the input record, so the two layouts can't be
// copied over each other without setting it apart.
struct _AK8_BOOT_DEVICE_INFO {
    U16 persistentId;
    U8 bootIndicator;  // 2
    U8 reserved;
    U32 ns;   // 4
    U64 lun;  // 8
};
static_assert(sizeof(_AK8_BOOT_DEVICE_INFO) == 16);
static_assert(offsetof(_AK8_BOOT_DEVICE_INFO, bootIndicator) == 2);
static_assert(offsetof(_AK8_BOOT_DEVICE_INFO, ns) == 4);
static_assert(offsetof(_AK8_BOOT_DEVICE_INFO, lun) == 8);

// Three devices need 8 + 3 * 16 = 56 bytes.
struct _AK8_BOOT_DEVICE_INFO_LIST {
    _AK8_ARRAY_HEADER_T arrayHeader;
    _AK8_BOOT_DEVICE_INFO bootDeviceInfo[1];
};
static_assert(sizeof(_AK8_BOOT_DEVICE_INFO_LIST) == 24);

// One byte wide, with explicit values grouped by subject: drive queries from 16, LD queries from
// 64, and array and other queries from 128. The gaps are part of the numbering, so add a code
// inside its group and don't renumber. A byte can also hold values without an enumerator, such as
// 3, so a switch needs a default.
enum QK8_QUERY_TYPE : U8 {
    QK8_QUERY_TYPE_QUERY_LIST = 0,
    QK8_QUERY_TYPE_FEATURE_COMPATIBILITY_ERROR = 1,
    QK8_QUERY_TYPE_FEATURE_COMPATIBILITY_WARNING = 2,
    QK8_QUERY_TYPE_DRIVE_LIST = 16,
    QK8_QUERY_TYPE_PD_STATE = 17,
    QK8_QUERY_TYPE_PD_EXPOSED_TO_HOST = 18,
    QK8_QUERY_TYPE_PD_SECURITY_KEY_TYPE = 19,
    QK8_QUERY_TYPE_PD_SPARE_PROTECTION = 20,
    QK8_QUERY_TYPE_PD_EMERGENCY_PROTECTION = 21,
    QK8_QUERY_TYPE_PD_ARRAY_CANDIDATE = 22,
    QK8_QUERY_TYPE_PD_LIST = 23,
    QK8_QUERY_TYPE_PD_AU_STATUS = 24,
    QK8_QUERY_TYPE_AUTOCFG_EXECUTE_ONCE = 25,
    QK8_QUERY_TYPE_PD_AU_CTRL_FUNC_CANDIDATE = 26,
    QK8_QUERY_TYPE_PD_POWER_STATE = 27,
    QK8_QUERY_TYPE_PD_EXPOSED_TO_HOST_EXT = 28,
    QK8_QUERY_TYPE_PD_FW_DOWNLOAD_PREPARE = 29,
    QK8_QUERY_TYPE_PD_CTRL_FUNC_UNASSIGNED = 30,
    QK8_QUERY_TYPE_PD_CTRL_FUNC_EXPOSED_TO_HOST = 31,
    QK8_QUERY_TYPE_LD_LIST = 64,
    QK8_QUERY_TYPE_LD_STATE = 65,
    QK8_QUERY_TYPE_LD_EXPOSED_TO_HOST = 66,
    QK8_QUERY_TYPE_LD_PRESERVED_CACHE = 67,
    QK8_QUERY_TYPE_LD_CTRL_FUNC_CANDIDATE = 68,
    QK8_QUERY_TYPE_LD_CTRL_FUNC_UNASSIGNED = 69,
    QK8_QUERY_TYPE_LD_CTRL_FUNC_EXPOSED_TO_HOST = 70,
    QK8_QUERY_TYPE_ARRAY_PROTECTION = 128,
    QK8_QUERY_TYPE_PACKED_RECORD_TYPES = 129,
    QK8_QUERY_TYPE_CTRL_FUNC_ID = 130,
};
// Bit of word 0 of the feature-compatibility-warning bitmap that the library hides.
constexpr U32 QK8_COMPATIBILITY_WARNING_TIMEOUT_520 = 2;

#pragma pack(pop)

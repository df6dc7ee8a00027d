/*
 * Fixes the byte layout of the records that describe a controller and, for four of them, adds
 * tables that give dotted field names a byte offset, a bit position and a bit width. A record
 * buffer can thus be read in two ways: through the packed struct, or by name through a
 * QK8_FIELD_TABLE, which joins a field array, its length and the record size. The static_asserts
 * tie the structs to their offsets, while the tables repeat those offsets as literals, so a layout
 * change has to be made in struct, assert and table together. The records are plain data without
 * methods.
 */
#pragma once
// Controller information records: static, dynamic, OEM, board microcontroller and
// receptacle information, with their named fields.
#include <cmath>
#include <cstddef>
#include <cstring>
#include <string_view>

#include "wire/qk8/Common.h"

#pragma pack(push, 1)

// Packing is 1 here, so the compiler inserts no gaps and every gap is a declared pad or reserved
// member. Removing or resizing one of those shifts all that follows, and the literal offsets in
// kQk8CtrlStaticInfoFields would then point at other data.
struct QK8_CTRL_STATIC_INFO {
    QK8_API_HEADER header;  // 0
    QK8_REF ref;            // 8
    // The block takes 32 bytes, 12 to 43. Inner names are reached with a dotted path both in
    // offsetof and in the table strings, as in pci.devId.
    struct {
        U16 vendorId;        // 12
        U16 devId;           // 14
        // Separate from the eight-byte chipRevision at 47 further down. Neither array has a table
        // entry, so both are read through the struct.
        U16 subVendorId;     // 16
        U16 subDevId;        // 18
        U8 chipRevision[2];  // 20
        // The device number sits in the low bits, unlike the usual PCI devfn byte, which keeps the
        // function there. A second byte of 0x41 gives device 0x41 & 0x1F = 1 and function 0x41 >>
        // 5 = 2; the usual decoding would give device 8, function 1.
        U8 bdf[2];           // 22: bus; device bits 0-4, function bits 5-7
        // The base class comes first, the reverse of PCI configuration space, where the
        // programming interface has the lowest address of the three. Copying the three bytes
        // straight from configuration space would swap the outer two.
        struct {
            U8 baseClassCode;
            U8 subClassCode;
            U8 programmingInterface;
        } classCode;      // 24
        // Fills 27 to 43, so that hostInterface starts at 44.
        U8 reserved[17];  // 27
    } pci;
    // Three single bytes, which leave the next member at the odd offset 47. The field table names
    // bit 0 of flags, as hostInterface.PCIE, and takes the other two bytes whole.
    struct {
        U8 flags;
        U8 maxPciLinkSpeed;
        U8 maxPortWidth;
    } hostInterface;     // 44
    // Runs from 47 to 54. The odd start does no harm because the member is made of bytes; a wider
    // type placed here would be misaligned.
    U8 chipRevision[8];  // 47
    // Brings the offset back to an even 56 for the 16-bit speeds. Despite its name it has an entry
    // in the field table, so a walk over the table meets it like other fields.
    U8 pad1;             // 55
    // The four pad bytes fill 60 to 63 and put the 64-bit sasAddr on an eight-byte offset.
    struct {
        U16 pciLinkSpeed;
        U16 sasSataSpeed;
        U8 pad[4];
    } deviceInterface;          // 56
    // Has no table entry: the widest field described there is 32 bits, so this address is read
    // through the struct. With packing at 1 the struct itself has an alignment of 1, so a plain
    // U64 pointer to this member may be misaligned; copy the value out instead.
    U64 sasAddr;                // 64
    U32 maxPersistentId;        // 72
    U16 maxKeyIdLength;         // 76
    U16 maxLockKeyLength;       // 78
    U16 maxSecretKeyLength;     // 80
    U8 maxEscrowKeys;           // 82
    // A bit mask, not a yes/no value: bit 0 stands for the key id, bit 1 for the lock key and bit
    // 2 for the secret key. A value of 0x03 covers the first two but not the secret key.
    U8 supportNonPrintableLKM;  // 83
    // Bytes 0 and 1 are major and minor. Bytes 2 and 3 form one 16-bit little-endian value with
    // unit in the low 4 bits and development in the upper 12. Bytes 0x25 0x01 read as 0x0125, so
    // unit is 5 and development is 0x12, or 18.
    U8 qk8APIVersion[4];        // 84
    // Presence bits use bits 0 to 5 of the first byte and bits 0 to 5 of the second. The last two
    // bytes have no named bits.
    U8 hwPresent[4];            // 88
    U32 maxRequestSizeInBytes;  // 92
    U16 maxConcurrentCmds;      // 96
    U16 NVRAMSize;              // 98
    U32 DDRMemorySize;          // 100
    U16 DDRWidth;               // 104
    U16 NORFlashSize;           // 106
    U32 holdwellFlashSize;      // 108
    U8 OCMMemorySize;           // 112
    U8 partitionsInDDF;         // 113
    U16 ddfSize;                // 114
    // One bit per level, but the bit number is not the level number: bit 2 is RAID 5, bit 4 is
    // RAID 6 and bit 5 is RAID 10. A first byte of 0x23 has bits 0, 1 and 5 set and so means
    // levels 0, 1 and 10. The second byte goes on with SRL_03, 00, 1E_RLQ0 and 1E0_RLQ0 in bits 0
    // to 3.
    U8 raidLevels[4];           // 116
    // The named bits are 0 to 2 of the first byte. They concern how values are presented: time in
    // GMT, sizes in base 10 units and hiding the memory size.
    U8 adapterPresentation[4];  // 120
    // Named bits run from byte 124 to bit 3 of byte 136. Most are single flags, but supportLKM,
    // supportEKM, supportSASLinkSpeedSet and supportLockKeyApplyThrottle are two bits wide and can
    // hold 0 to 3, so testing one bit of them loses information. Bits 4 and 5 of byte 126 and bit
    // 3 of byte 129 have no name and must stay as gaps, or the later flags move.
    U8 adapterOperations[20];   // 124 (reserved3 at 140)
    // Named bits lie in the first three bytes. Bit 2 of the first byte is an unnamed gap, and
    // supportOCE takes two bits, 4 and 5, so supportLdbbm follows at bit 6.
    U8 ldOperations[8];         // 144
    // supportManualPDPowerState crosses a byte boundary: it takes bit 7 of byte 153 and bit 0 of
    // byte 154, which is why the next named flag starts at bit 1 of byte 154. Code that loads just
    // the byte at the field's offset would drop its upper bit.
    U8 pdOperations[8];         // 152
    struct {
        U8 cachePolicy;
        U8 pad[3];
    } supportedLDPolicy;               // 160
    // The three strip-size masks share one bit order: bit 0 allows mixed sizes within an array,
    // and bits 1 to 3 stand for 64K, 128K and 256K. A first byte of 0x06 therefore offers 64K and
    // 128K without mixing. The second byte of each has no named bits.
    U8 stripSizeHDD[2];                // 164
    U8 stripSizeSSD[2];                // 166
    U8 stripSizeNVMe[2];               // 168
    U8 pad[6];                         // 170
    // A mask and not a size in bytes: bit 0 stands for 4K blocks.
    U8 ldUserDataBlockSize;            // 176
    // Two three-bit values share the byte: ekmKey in bits 0 to 2 and secretKey in bits 3 to 5. A
    // value of 0x0A gives ekmKey 2 and secretKey 1.
    U8 keyProvider;                    // 177
    U16 supportedLDCacheBypassIOSize;  // 178
    // Two kinds of flag are interleaved. Supported interfaces are bits 0 to 2 of the first byte
    // and supported media are bits 1 and 2 of the second; the flags between them say which drives
    // may be mixed in one LD.
    U8 pdSupport[4];                   // 180
    // Each word packs the smallest and largest drive count for one level. For the first ten words
    // the minimum is the low 4 bits and the maximum the upper 12, so 0x0203 means 3 to 32 drives.
    // The last word, for level 00, splits 6 and 10 instead: 0x0802 means 2 to 32. The word order
    // follows the raidLevels bits for the first eight levels only; after that SRL_03 has no word
    // and level 00 comes last, so a raidLevels bit number can't serve as the index here.
    U16 pdsForRaidLevels[11];          // 184
    // Twelve bytes after the last described level, 206 to 217, which keep supportedFWConfig at
    // 218.
    U16 pdsForRaidLevelsReserved[6];   // 206
    // A block of 64 bytes, 218 to 281, holding limits as plain numbers rather than masks. The
    // single-byte limits come in pairs, at 238, 248 and 252, and that keeps the 16-bit ones on
    // even offsets; a new byte has to keep this pairing or come out of reserved.
    struct {
        U16 maxLDs;  // 218
        U16 maxPhysicalDrives;
        U16 maxSasSataDrives;
        U16 maxNVMeDrives;
        U16 maxArrays;
        U16 maxPDPerArray;
        U16 maxSpans;
        U16 maxDedHSPs;
        U16 maxGlobalHSPs;
        U16 maxLdsPerArray;
        U8 maxPhys;  // 238
        U8 maxArraysPerDedHSP;
        U16 maxHostPDs;  // 240
        U16 maxAdvHostPDs;
        U16 maxRaidConfigurablePDs;
        U16 maxNonSingleDriveR0LDs;
        U8 maxAuPerAdvHostPD;  // 248
        U8 maxAuPerRaidPD;
        U16 maxLUNs;       // 250
        U8 maxNamespaces;  // 252
        U8 maxHostPhys;
        U16 maxPdParallelFwDownloadPDs;  // 254
        U16 maxPdReplicateIOPDs;
        U16 maxPdReplicateIODataLength;  // 258
        // Fills 260 to 281. A limit added in front of it must shrink it by the same size, or oem
        // leaves 282 and its assert fails.
        U8 reserved[22];                 // 260
    } supportedFWConfig;
    U8 oem;                              // 282
    U8 subOem;                           // 283
    // Of the three unsupported masks, the field table names bits in the LD one only: bits 0 to 2
    // of byte 288. This one and the PD one are reachable through the struct alone.
    U8 unsupportedAdapterOperations[4];  // 284
    U8 unsupportedLdOperations[4];       // 288
    U8 unsupportedPdOperations[4];       // 292
    // This byte and reconfigureTypes are given whole in the table, as 8-bit values, so a caller
    // has to pick out single bits itself.
    U8 cacheOffloadEncryptTypes;         // 296
    U8 reconfigureTypes;                 // 297
    // A fixed 32 bytes, 298 to 329, with no place set aside for a terminator. Bound a copy by the
    // array size rather than by a search for a zero byte. It has no table entry.
    U8 serialNumber[32];                 // 298
    U16 IRCMemorySize;                   // 330
    // Rounds the record up to 336 bytes, a multiple of eight.
    U8 reserved[4];                      // 332
};
// These checks stop the build when a type or array size moves a member. Members without a check of
// their own are held only by their neighbours: the 16-bit limits from 220 to 236 could swap places
// and still compile, so their order needs care by hand.
static_assert(sizeof(QK8_CTRL_STATIC_INFO) == 336);
static_assert(offsetof(QK8_CTRL_STATIC_INFO, ref) == 8);
static_assert(offsetof(QK8_CTRL_STATIC_INFO, pci.devId) == 14);
static_assert(offsetof(QK8_CTRL_STATIC_INFO, pci.subDevId) == 18);
static_assert(offsetof(QK8_CTRL_STATIC_INFO, pci.bdf) == 22);
static_assert(offsetof(QK8_CTRL_STATIC_INFO, pci.classCode) == 24);
static_assert(offsetof(QK8_CTRL_STATIC_INFO, pci.reserved) == 27);
static_assert(offsetof(QK8_CTRL_STATIC_INFO, hostInterface) == 44);
static_assert(offsetof(QK8_CTRL_STATIC_INFO, hostInterface.maxPortWidth) == 46);
static_assert(offsetof(QK8_CTRL_STATIC_INFO, chipRevision) == 47);
static_assert(offsetof(QK8_CTRL_STATIC_INFO, deviceInterface.pciLinkSpeed) == 56);
static_assert(offsetof(QK8_CTRL_STATIC_INFO, deviceInterface.sasSataSpeed) == 58);
static_assert(offsetof(QK8_CTRL_STATIC_INFO, sasAddr) == 64);
static_assert(offsetof(QK8_CTRL_STATIC_INFO, maxPersistentId) == 72);
static_assert(offsetof(QK8_CTRL_STATIC_INFO, maxKeyIdLength) == 76);
static_assert(offsetof(QK8_CTRL_STATIC_INFO, maxSecretKeyLength) == 80);
static_assert(offsetof(QK8_CTRL_STATIC_INFO, maxEscrowKeys) == 82);
static_assert(offsetof(QK8_CTRL_STATIC_INFO, qk8APIVersion) == 84);
static_assert(offsetof(QK8_CTRL_STATIC_INFO, hwPresent) == 88);
static_assert(offsetof(QK8_CTRL_STATIC_INFO, maxRequestSizeInBytes) == 92);
static_assert(offsetof(QK8_CTRL_STATIC_INFO, maxConcurrentCmds) == 96);
static_assert(offsetof(QK8_CTRL_STATIC_INFO, DDRMemorySize) == 100);
static_assert(offsetof(QK8_CTRL_STATIC_INFO, holdwellFlashSize) == 108);
static_assert(offsetof(QK8_CTRL_STATIC_INFO, OCMMemorySize) == 112);
static_assert(offsetof(QK8_CTRL_STATIC_INFO, ddfSize) == 114);
static_assert(offsetof(QK8_CTRL_STATIC_INFO, raidLevels) == 116);
static_assert(offsetof(QK8_CTRL_STATIC_INFO, adapterPresentation) == 120);
static_assert(offsetof(QK8_CTRL_STATIC_INFO, adapterOperations) == 124);
static_assert(offsetof(QK8_CTRL_STATIC_INFO, ldOperations) == 144);
static_assert(offsetof(QK8_CTRL_STATIC_INFO, pdOperations) == 152);
static_assert(offsetof(QK8_CTRL_STATIC_INFO, supportedLDPolicy) == 160);
static_assert(offsetof(QK8_CTRL_STATIC_INFO, stripSizeHDD) == 164);
static_assert(offsetof(QK8_CTRL_STATIC_INFO, stripSizeNVMe) == 168);
static_assert(offsetof(QK8_CTRL_STATIC_INFO, ldUserDataBlockSize) == 176);
static_assert(offsetof(QK8_CTRL_STATIC_INFO, keyProvider) == 177);
static_assert(offsetof(QK8_CTRL_STATIC_INFO, supportedLDCacheBypassIOSize) == 178);
static_assert(offsetof(QK8_CTRL_STATIC_INFO, pdSupport) == 180);
static_assert(offsetof(QK8_CTRL_STATIC_INFO, pdsForRaidLevels) == 184);
static_assert(offsetof(QK8_CTRL_STATIC_INFO, pdsForRaidLevelsReserved) == 206);
static_assert(offsetof(QK8_CTRL_STATIC_INFO, supportedFWConfig.maxLDs) == 218);
static_assert(offsetof(QK8_CTRL_STATIC_INFO, supportedFWConfig.maxPhys) == 238);
static_assert(offsetof(QK8_CTRL_STATIC_INFO, supportedFWConfig.maxHostPDs) == 240);
static_assert(offsetof(QK8_CTRL_STATIC_INFO, supportedFWConfig.maxAuPerAdvHostPD) == 248);
static_assert(offsetof(QK8_CTRL_STATIC_INFO, supportedFWConfig.maxLUNs) == 250);
static_assert(offsetof(QK8_CTRL_STATIC_INFO, supportedFWConfig.maxNamespaces) == 252);
static_assert(offsetof(QK8_CTRL_STATIC_INFO, supportedFWConfig.maxPdParallelFwDownloadPDs) == 254);
static_assert(offsetof(QK8_CTRL_STATIC_INFO, supportedFWConfig.maxPdReplicateIODataLength) == 258);
static_assert(offsetof(QK8_CTRL_STATIC_INFO, supportedFWConfig.reserved) == 260);
static_assert(offsetof(QK8_CTRL_STATIC_INFO, oem) == 282);
static_assert(offsetof(QK8_CTRL_STATIC_INFO, subOem) == 283);
static_assert(offsetof(QK8_CTRL_STATIC_INFO, unsupportedAdapterOperations) == 284);
static_assert(offsetof(QK8_CTRL_STATIC_INFO, unsupportedLdOperations) == 288);
static_assert(offsetof(QK8_CTRL_STATIC_INFO, unsupportedPdOperations) == 292);
static_assert(offsetof(QK8_CTRL_STATIC_INFO, cacheOffloadEncryptTypes) == 296);
static_assert(offsetof(QK8_CTRL_STATIC_INFO, reconfigureTypes) == 297);
static_assert(offsetof(QK8_CTRL_STATIC_INFO, serialNumber) == 298);
static_assert(offsetof(QK8_CTRL_STATIC_INFO, IRCMemorySize) == 330);
static_assert(offsetof(QK8_CTRL_STATIC_INFO, reserved) == 332);

// Holds the changing counterpart of the static record: counts, temperatures and status bits. It
// starts with the same header and ref, so the first data byte is again at 12.
struct QK8_CTRL_DYNAMIC_INFO {
    QK8_API_HEADER header;  // 0
    QK8_REF ref;            // 8
    U16 cacheMemorySize;    // 12
    // Signed, unlike the other 16-bit members here. The table entry stores offset, position and
    // width but no sign, so the raw 16 bits need a cast: 0xFFFB is -5 as S16 but 65531 when read
    // as unsigned. The same goes for temperatureBoard.
    S16 temperatureChip;    // 14
    S16 temperatureBoard;   // 16
    U8 lockKeyBinding;      // 18
    // Takes 19 to 21, so that the counters start on the even offset 22.
    U8 pad[3];              // 19
    // First of eleven 16-bit counters laid end to end from 22 to 43; one added or removed moves
    // packageVersion off 44.
    U16 ldPresentCount;     // 22
    U16 ldDegradedCount;
    U16 ldOfflineCount;
    U16 pdPresentCount;  // 28
    U16 pdDiskPresentCount;
    U16 pdDiskPredFailureCount;
    U16 pdDiskFailedCount;
    U16 arrayConfiguredCount;  // 36
    U16 memCorrectableErrorCount;
    U16 memUnCorrectableErrorCount;
    U16 eccBucketCount;        // 42
    // Text of up to 128 characters, 44 to 171, read through the struct because the table has no
    // entry for it. The array may be full, so don't rely on a terminating zero inside it.
    char packageVersion[128];  // 44
    // Several conditions can be set at once, so test bits and don't compare the whole value. Bits
    // 6 and 7 of the first byte and bit 2 of the second are unnamed. For example, 0x21 in the
    // second byte means that both a system reboot and a controller reset are required.
    U8 adapterStatus[4];       // 172
    // The two current values have their maximum counterparts in hostInterface of the static
    // record, at 45 and 46. Here the order is the same but no flags byte comes first, and the
    // block is padded to 32 bytes instead of 3.
    struct {
        U8 currentPciLinkSpeed;
        U8 currentPortWidth;
        U8 reserved[30];
    } hostInterface;         // 176
    U8 escrowKeyCount;       // 208
    // Six bytes from the odd offset 209. They are kept as bytes, with no table entry, since no
    // integer type here fits 48 bits.
    U8 i3cProvisionedID[6];  // 209
    // Bit 0 is deviceMgmtFwOnly. This last byte closes the record at 216, a multiple of eight,
    // without a reserved tail.
    U8 ctrlFuncs;            // 215
};
static_assert(sizeof(QK8_CTRL_DYNAMIC_INFO) == 216);
static_assert(offsetof(QK8_CTRL_DYNAMIC_INFO, cacheMemorySize) == 12);
static_assert(offsetof(QK8_CTRL_DYNAMIC_INFO, temperatureBoard) == 16);
static_assert(offsetof(QK8_CTRL_DYNAMIC_INFO, lockKeyBinding) == 18);
static_assert(offsetof(QK8_CTRL_DYNAMIC_INFO, ldPresentCount) == 22);
static_assert(offsetof(QK8_CTRL_DYNAMIC_INFO, pdPresentCount) == 28);
static_assert(offsetof(QK8_CTRL_DYNAMIC_INFO, arrayConfiguredCount) == 36);
static_assert(offsetof(QK8_CTRL_DYNAMIC_INFO, eccBucketCount) == 42);
static_assert(offsetof(QK8_CTRL_DYNAMIC_INFO, packageVersion) == 44);
static_assert(offsetof(QK8_CTRL_DYNAMIC_INFO, adapterStatus) == 172);
static_assert(offsetof(QK8_CTRL_DYNAMIC_INFO, hostInterface.currentPortWidth) == 177);
static_assert(offsetof(QK8_CTRL_DYNAMIC_INFO, escrowKeyCount) == 208);
static_assert(offsetof(QK8_CTRL_DYNAMIC_INFO, i3cProvisionedID) == 209);
static_assert(offsetof(QK8_CTRL_DYNAMIC_INFO, ctrlFuncs) == 215);

// Has no ref after the header, so its data starts at 8 rather than 12 as in the static and dynamic
// records. Check bit 0 of capabilities before using serialNumber; when it is clear the 32 bytes
// carry no meaning.
struct QK8_CTRL_OEM_INFO {
    QK8_API_HEADER header;
    U32 capabilities;  // bit 0: serialNumber is valid
    U8 serialNumber[32];
    U8 reserved[4];
};
static_assert(sizeof(QK8_CTRL_OEM_INFO) == 48);
static_assert(offsetof(QK8_CTRL_OEM_INFO, capabilities) == 8);
static_assert(offsetof(QK8_CTRL_OEM_INFO, serialNumber) == 12);
static_assert(offsetof(QK8_CTRL_OEM_INFO, reserved) == 44);

// Like the OEM record it goes from the header straight to data at 8. The four version bytes fill
// 12 to 15, and the three pad bytes after flags bring partNumber to 20.
struct QK8_CTRL_PSOC_INFO {
    QK8_API_HEADER header;
    U32 siliconID;      // 8
    U8 fwVersionMajor;  // 12
    U8 fwVersionMinor;
    U8 hwVersionMajor;
    U8 hwVersionMinor;
    U8 flags;  // 16: bit 0 fwImageRegion
    U8 pad[3];
    // Fixed 32 bytes without a table entry; bound reads by the array size, as the type promises no
    // terminator.
    U8 partNumber[32];  // 20
    U8 reserved[4];     // 52
};
static_assert(sizeof(QK8_CTRL_PSOC_INFO) == 56);
static_assert(offsetof(QK8_CTRL_PSOC_INFO, siliconID) == 8);
static_assert(offsetof(QK8_CTRL_PSOC_INFO, hwVersionMinor) == 15);
static_assert(offsetof(QK8_CTRL_PSOC_INFO, flags) == 16);
static_assert(offsetof(QK8_CTRL_PSOC_INFO, partNumber) == 20);
static_assert(offsetof(QK8_CTRL_PSOC_INFO, reserved) == 52);

// An array element and not a record of its own: it has no API header, no ref and no field table.
// It consists of bytes only, and its 24-byte size is the step from one element to the next.
struct QK8_CTRL_RECEPTACLE_INFO {
    U8 receptacleIndex;
    // Starts at 1, right after the index, and ends at 16. All 16 bytes may be in use, so treat it
    // as bounded text.
    U8 name[16];
    U8 location;
    U8 connectorType;
    U8 connectorId;
    U8 portWidthMapId;
    U8 reserved[3];
};
static_assert(sizeof(QK8_CTRL_RECEPTACLE_INFO) == 24);
static_assert(offsetof(QK8_CTRL_RECEPTACLE_INFO, location) == 17);
static_assert(offsetof(QK8_CTRL_RECEPTACLE_INFO, portWidthMapId) == 20);

// The array of one stands for a run of elements after the 8-byte header. Space for n receptacles
// is 8 + n * 24 bytes, so four need 104. Starting from sizeof, which already counts one element,
// add n - 1 more: 32 + 3 * 24 is 104 too. An empty list needs just the header, less than sizeof.
struct QK8_CTRL_RECEPTACLE_INFO_ARRAY {
    QK8_ARRAY_HEADER arrayHeader;
    QK8_CTRL_RECEPTACLE_INFO _ctrlReceptacleInfoArray[1];
};
static_assert(sizeof(QK8_CTRL_RECEPTACLE_INFO_ARRAY) == 32);
static_assert(offsetof(QK8_CTRL_RECEPTACLE_INFO_ARRAY, _ctrlReceptacleInfoArray) == 8);
// Offset inside the element plus the header: 17 + 8 = 25.
static_assert(offsetof(QK8_CTRL_RECEPTACLE_INFO_ARRAY, _ctrlReceptacleInfoArray[0].location) == 25);
static_assert(offsetof(QK8_CTRL_RECEPTACLE_INFO_ARRAY, _ctrlReceptacleInfoArray[0].reserved) == 29);

#pragma pack(pop)

// Each entry is name, byte offset from the start of the record, first bit within that byte, and
// width in bits. To decode one by hand, load enough little-endian bytes at the offset, shift right
// by the third value and mask to the width; maxPdRaidLevel_5 at {188, 4, 12} with the word 0x0203
// gives 0x20, or 32. The full dotted name tells fields apart: supportLdbbm exists under both
// adapterOperations and ldOperations, and supportMultiFunction has a deprecated_ twin at another
// bit. Offsets are literals, so update them when the struct changes.
inline constexpr QK8_FIELD kQk8CtrlStaticInfoFields[] = {
    {"pci.vendorId", 12, 0, 16},
    {"pci.devId", 14, 0, 16},
    {"pci.subVendorId", 16, 0, 16},
    {"pci.subDevId", 18, 0, 16},
    {"pci.bdf.bus", 22, 0, 8},
    {"pci.bdf.device", 23, 0, 5},
    {"pci.bdf.function", 23, 5, 3},
    {"pci.classCode.baseClassCode", 24, 0, 8},
    {"pci.classCode.subClassCode", 25, 0, 8},
    {"pci.classCode.programmingInterface", 26, 0, 8},
    {"hostInterface.PCIE", 44, 0, 1},
    {"hostInterface.maxPciLinkSpeed", 45, 0, 8},
    {"hostInterface.maxPortWidth", 46, 0, 8},
    {"pad1", 55, 0, 8},
    {"deviceInterface.pciLinkSpeed", 56, 0, 16},
    {"deviceInterface.sasSataSpeed", 58, 0, 16},
    {"maxPersistentId", 72, 0, 32},
    {"maxKeyIdLength", 76, 0, 16},
    {"maxLockKeyLength", 78, 0, 16},
    {"maxSecretKeyLength", 80, 0, 16},
    {"maxEscrowKeys", 82, 0, 8},
    {"supportNonPrintableLKM.keyId", 83, 0, 1},
    {"supportNonPrintableLKM.lockKey", 83, 1, 1},
    {"supportNonPrintableLKM.secretKey", 83, 2, 1},
    {"qk8APIVersion.major", 84, 0, 8},
    {"qk8APIVersion.minor", 85, 0, 8},
    {"qk8APIVersion.unit", 86, 0, 4},
    {"qk8APIVersion.development", 86, 4, 12},
    {"hwPresent.energyPack", 88, 0, 1},
    {"hwPresent.nvram", 88, 1, 1},
    {"hwPresent.uart", 88, 2, 1},
    {"hwPresent.memory", 88, 3, 1},
    {"hwPresent.flash", 88, 4, 1},
    {"hwPresent.expander", 88, 5, 1},
    {"hwPresent.tempSensorChip", 89, 0, 1},
    {"hwPresent.tempSensorBoard", 89, 1, 1},
    {"hwPresent.upgradableBoardLogic", 89, 2, 1},
    {"hwPresent.pciSwitch", 89, 3, 1},
    {"hwPresent.ctrlFan", 89, 4, 1},
    {"hwPresent.IRCMemory", 89, 5, 1},
    {"maxRequestSizeInBytes", 92, 0, 32},
    {"maxConcurrentCmds", 96, 0, 16},
    {"NVRAMSize", 98, 0, 16},
    {"DDRMemorySize", 100, 0, 32},
    {"DDRWidth", 104, 0, 16},
    {"NORFlashSize", 106, 0, 16},
    {"holdwellFlashSize", 108, 0, 32},
    {"OCMMemorySize", 112, 0, 8},
    {"partitionsInDDF", 113, 0, 8},
    {"ddfSize", 114, 0, 16},
    {"raidLevels.raidLevel_0", 116, 0, 1},
    {"raidLevels.raidLevel_1", 116, 1, 1},
    {"raidLevels.raidLevel_5", 116, 2, 1},
    {"raidLevels.raidLevel_1E", 116, 3, 1},
    {"raidLevels.raidLevel_6", 116, 4, 1},
    {"raidLevels.raidLevel_10", 116, 5, 1},
    {"raidLevels.raidLevel_50", 116, 6, 1},
    {"raidLevels.raidLevel_60", 116, 7, 1},
    {"raidLevels.SRL_03", 117, 0, 1},
    {"raidLevels.raidLevel_00", 117, 1, 1},
    {"raidLevels.raidLevel_1E_RLQ0", 117, 2, 1},
    {"raidLevels.raidLevel_1E0_RLQ0", 117, 3, 1},
    {"adapterPresentation.fwAndEventTimeInGMT", 120, 0, 1},
    {"adapterPresentation.sizeInBase10units", 120, 1, 1},
    {"adapterPresentation.hideMemorySizeDisplay", 120, 2, 1},
    {"adapterOperations.supportEnclAffinity", 124, 0, 1},
    {"adapterOperations.supportForeignConfigImport", 124, 1, 1},
    {"adapterOperations.supportForeignConfigClear", 124, 2, 1},
    {"adapterOperations.supportSelfDiagCheck", 124, 3, 1},
    {"adapterOperations.supportDiagRetentionTest", 124, 4, 1},
    {"adapterOperations.supportDiagColInfo", 124, 5, 1},
    {"adapterOperations.supportAbortCCOnError", 124, 6, 1},
    {"adapterOperations.supportMultipath", 124, 7, 1},
    {"adapterOperations.supportVaultin", 125, 0, 1},
    {"adapterOperations.supportVaultinSuggest", 125, 1, 1},
    {"adapterOperations.supportLockKeyPerPD", 125, 2, 1},
    {"adapterOperations.supportPortableLockKey", 125, 3, 1},
    {"adapterOperations.supportPersistentIdReuse", 125, 4, 1},
    {"adapterOperations.supportReprovisionWithPSID", 125, 5, 1},
    {"adapterOperations.supportLKM", 125, 6, 2},
    {"adapterOperations.supportEKM", 126, 0, 2},
    {"adapterOperations.supportLKMToEKM", 126, 2, 1},
    {"adapterOperations.supportEKMToLKM", 126, 3, 1},
    {"adapterOperations.supportLdbbm", 126, 6, 1},
    {"adapterOperations.supportShieldState", 126, 7, 1},
    {"adapterOperations.supportSSDLdDiskCacheChange", 127, 0, 1},
    {"adapterOperations.supportSuspendResumeBGops", 127, 1, 1},
    {"adapterOperations.supportEmergencySpares", 127, 2, 1},
    {"adapterOperations.supportDeviceMgmtPEL", 127, 3, 1},
    {"adapterOperations.supportPlatformSecurity", 127, 4, 1},
    {"adapterOperations.supportCCSchedule", 127, 5, 1},
    {"adapterOperations.supportPatrolRead", 127, 6, 1},
    {"adapterOperations.supportSSDPatrolRead", 127, 7, 1},
    {"adapterOperations.supportResizeArray", 128, 0, 1},
    {"adapterOperations.supportEmulatedDrives", 128, 1, 1},
    {"adapterOperations.supportLimitedDedHSP", 128, 2, 1},
    {"adapterOperations.supportFactoryDefaultsSet", 128, 3, 1},
    {"adapterOperations.supportPersonality", 128, 4, 1},
    {"adapterOperations.supportNVCacheInfoGet", 128, 5, 1},
    {"adapterOperations.supportNVCacheErase", 128, 6, 1},
    {"adapterOperations.supportCacheOffloadEncryption", 128, 7, 1},
    {"adapterOperations.supportCacheBypassModes", 129, 0, 1},
    {"adapterOperations.supportPurgeCacheDuringLDDelete", 129, 1, 1},
    {"adapterOperations.supportBoardLogicUpdate", 129, 2, 1},
    {"adapterOperations.supportR6IndividualPDSuspendResume", 129, 4, 1},
    {"adapterOperations.supportSESCtrlInMultipathCfg", 129, 5, 1},
    {"adapterOperations.supportDualFWUpdate", 129, 6, 1},
    {"adapterOperations.supportHostInfo", 129, 7, 1},
    {"adapterOperations.supportHoldwellHealthInfo", 130, 0, 1},
    {"adapterOperations.supportPCIe", 130, 1, 1},
    {"adapterOperations.supportExtMfgVPD", 130, 2, 1},
    {"adapterOperations.supportSnapDump", 130, 3, 1},
    {"adapterOperations.deprecated_supportMultiFunction", 130, 4, 1},
    {"adapterOperations.supportEnergyPack", 130, 5, 1},
    {"adapterOperations.supportEnergyPackVPD", 130, 6, 1},
    {"adapterOperations.supportSASConfig", 130, 7, 1},
    {"adapterOperations.supportSASLinkSpeedSet", 131, 0, 2},
    {"adapterOperations.supportPCIeConfig", 131, 2, 1},
    {"adapterOperations.supportPCIeLinkSpeedSet", 131, 3, 1},
    {"adapterOperations.supportPCIeConfigLaneMapping", 131, 4, 1},
    {"adapterOperations.supportSASLinkSpeedMix", 131, 5, 1},
    {"adapterOperations.supportPCIeLinkSpeedMix", 131, 6, 1},
    {"adapterOperations.supportEnhancedScheduling", 131, 7, 1},
    {"adapterOperations.supportAutoCfgExecuteOnce", 132, 0, 1},
    {"adapterOperations.supportNVMeRecover", 132, 1, 1},
    {"adapterOperations.deprecated_supportNVMeReconfigure", 132, 2, 1},
    {"adapterOperations.supportPCIeClockMode", 132, 3, 1},
    {"adapterOperations.supportLdUnmap", 132, 4, 1},
    {"adapterOperations.supportLdWSUnmap", 132, 5, 1},
    {"adapterOperations.supportLdSizeAssist", 132, 6, 1},
    {"adapterOperations.supportPackedInfoGet", 132, 7, 1},
    {"adapterOperations.supportDebugAuthorization", 133, 0, 1},
    {"adapterOperations.supportDPM", 133, 1, 1},
    {"adapterOperations.supportCMDTimeoutInfo", 133, 2, 1},
    {"adapterOperations.supportPdParallelFwDownload", 133, 3, 1},
    {"adapterOperations.supportPdReplicateIO", 133, 4, 1},
    {"adapterOperations.supportMakersAuthority", 133, 5, 1},
    {"adapterOperations.supportSedPdFwDownloadMgmt", 133, 6, 1},
    {"adapterOperations.supportDebugStateInfo", 133, 7, 1},
    {"adapterOperations.supportKekHmacKeyMgmt", 134, 0, 1},
    {"adapterOperations.supportMultiFunction", 134, 1, 1},
    {"adapterOperations.supportFunctionProfileMgmt", 134, 2, 1},
    {"adapterOperations.supportEscrowKeyClear", 134, 3, 1},
    {"adapterOperations.supportSIDOwnership", 134, 4, 1},
    {"adapterOperations.supportPDIPassthru", 134, 5, 1},
    {"adapterOperations.supportFactoryRepurpose", 134, 6, 1},
    {"adapterOperations.supportFunctionAutoAssignPolicy", 134, 7, 1},
    {"adapterOperations.supportFactoryDefaultsProfileReset", 135, 0, 1},
    {"adapterOperations.supportPhyStateControl", 135, 1, 1},
    {"adapterOperations.supportLaneStateControl", 135, 2, 1},
    {"adapterOperations.supportSnapDumpExtId", 135, 3, 1},
    {"adapterOperations.supportSIDCredentialMgmt", 135, 4, 1},
    {"adapterOperations.supportMultiFunctionNSIDMapInfo", 135, 5, 1},
    {"adapterOperations.supportLockKeyApplyThrottle", 135, 6, 2},
    {"adapterOperations.supportPSOC", 136, 0, 1},
    {"adapterOperations.supportPSOCUpdate", 136, 1, 1},
    {"adapterOperations.supportSVN", 136, 2, 1},
    {"adapterOperations.supportLockKeyGetPerPD", 136, 3, 1},
    {"ldOperations.readPolicy", 144, 0, 1},
    {"ldOperations.writePolicy", 144, 1, 1},
    {"ldOperations.diskCachePolicy", 144, 3, 1},
    {"ldOperations.supportOCE", 144, 4, 2},
    {"ldOperations.supportLdbbm", 144, 6, 1},
    {"ldOperations.supportUnmapForSingleDriveR0LDs", 144, 7, 1},
    {"ldOperations.supportUnmapForR0LDs", 145, 0, 1},
    {"ldOperations.supportUnmapForR1LDs", 145, 1, 1},
    {"ldOperations.supportUnmapForR5R6LDs", 145, 2, 1},
    {"ldOperations.supportWSUnmapForSingleDriveR0LDs", 145, 3, 1},
    {"ldOperations.supportWSUnmapForR0LDs", 145, 4, 1},
    {"ldOperations.supportWSUnmapForR1LDs", 145, 5, 1},
    {"ldOperations.supportWSUnmapForR5R6LDs", 145, 6, 1},
    {"ldOperations.supportT10Atomicity", 145, 7, 1},
    {"ldOperations.supportLDSecureErase", 146, 0, 1},
    {"ldOperations.supportLDMetrics", 146, 1, 1},
    {"pdOperations.supportForceOnline", 152, 0, 1},
    {"pdOperations.supportMakeOffline", 152, 1, 1},
    {"pdOperations.supportMakeFailed", 152, 2, 1},
    {"pdOperations.supportSpinDownUnconfigured", 152, 3, 1},
    {"pdOperations.supportSpinDownHS", 152, 4, 1},
    {"pdOperations.supportSpinDownConfigured", 152, 5, 1},
    {"pdOperations.supportT10PowerState", 152, 6, 1},
    {"pdOperations.supportTemperature", 152, 7, 1},
    {"pdOperations.supportWCE", 153, 0, 1},
    {"pdOperations.supportDegradedMedia", 153, 1, 1},
    {"pdOperations.supportPDSecureErase", 153, 2, 1},
    {"pdOperations.supportMarkMissing", 153, 3, 1},
    {"pdOperations.supportReplaceMissing", 153, 4, 1},
    {"pdOperations.supportPrepareForRemoval", 153, 5, 1},
    {"pdOperations.supportSSDWearGauge", 153, 6, 1},
    {"pdOperations.supportManualPDPowerState", 153, 7, 2},
    {"pdOperations.supportNVMeReconfigure", 154, 1, 1},
    {"pdOperations.supportPdFIPSComplianceDescriptor", 154, 2, 1},
    {"pdOperations.supportManagedPD", 154, 3, 1},
    {"pdOperations.supportPdAuCtrlFuncAssociation", 154, 4, 1},
    {"pdOperations.supportEnclSlotDFC", 154, 5, 1},
    {"supportedLDPolicy.cachePolicy", 160, 0, 8},
    {"stripSizeHDD.supportMixedSizeWithinArray", 164, 0, 1},
    {"stripSizeHDD.stripSize64K", 164, 1, 1},
    {"stripSizeHDD.stripSize128K", 164, 2, 1},
    {"stripSizeHDD.stripSize256K", 164, 3, 1},
    {"stripSizeSSD.supportMixedSizeWithinArray", 166, 0, 1},
    {"stripSizeSSD.stripSize64K", 166, 1, 1},
    {"stripSizeSSD.stripSize128K", 166, 2, 1},
    {"stripSizeSSD.stripSize256K", 166, 3, 1},
    {"stripSizeNVMe.supportMixedSizeWithinArray", 168, 0, 1},
    {"stripSizeNVMe.stripSize64K", 168, 1, 1},
    {"stripSizeNVMe.stripSize128K", 168, 2, 1},
    {"stripSizeNVMe.stripSize256K", 168, 3, 1},
    {"ldUserDataBlockSize.size4K", 176, 0, 1},
    {"keyProvider.ekmKey", 177, 0, 3},
    {"keyProvider.secretKey", 177, 3, 3},
    {"supportedLDCacheBypassIOSize", 178, 0, 16},
    {"pdSupport.ctrlSupportsSAS", 180, 0, 1},
    {"pdSupport.ctrlSupportsSATA", 180, 1, 1},
    {"pdSupport.ctrlSupportsNVMe", 180, 2, 1},
    {"pdSupport.allowHDDMixInLD", 180, 3, 1},
    {"pdSupport.allowSSDMixInLD", 180, 4, 1},
    {"pdSupport.allowSSDHDDMixInLD", 180, 5, 1},
    {"pdSupport.allowSEDTypeMixInLD", 180, 6, 1},
    {"pdSupport.allowAuCountMixInLD", 180, 7, 1},
    {"pdSupport.allowPRPSGLMixingInLD", 181, 0, 1},
    {"pdSupport.ctrlSupportsHDD", 181, 1, 1},
    {"pdSupport.ctrlSupportsSSD", 181, 2, 1},
    {"pdsForRaidLevels.minPdRaidLevel_0", 184, 0, 4},
    {"pdsForRaidLevels.maxPdRaidLevel_0", 184, 4, 12},
    {"pdsForRaidLevels.minPdRaidLevel_1", 186, 0, 4},
    {"pdsForRaidLevels.maxPdRaidLevel_1", 186, 4, 12},
    {"pdsForRaidLevels.minPdRaidLevel_5", 188, 0, 4},
    {"pdsForRaidLevels.maxPdRaidLevel_5", 188, 4, 12},
    {"pdsForRaidLevels.minPdRaidLevel_1E", 190, 0, 4},
    {"pdsForRaidLevels.maxPdRaidLevel_1E", 190, 4, 12},
    {"pdsForRaidLevels.minPdRaidLevel_6", 192, 0, 4},
    {"pdsForRaidLevels.maxPdRaidLevel_6", 192, 4, 12},
    {"pdsForRaidLevels.minPdRaidLevel_10", 194, 0, 4},
    {"pdsForRaidLevels.maxPdRaidLevel_10", 194, 4, 12},
    {"pdsForRaidLevels.minPdRaidLevel_50", 196, 0, 4},
    {"pdsForRaidLevels.maxPdRaidLevel_50", 196, 4, 12},
    {"pdsForRaidLevels.minPdRaidLevel_60", 198, 0, 4},
    {"pdsForRaidLevels.maxPdRaidLevel_60", 198, 4, 12},
    {"pdsForRaidLevels.minPdRaidLevel_1E_RLQ0", 200, 0, 4},
    {"pdsForRaidLevels.maxPdRaidLevel_1E_RLQ0", 200, 4, 12},
    {"pdsForRaidLevels.minPdRaidLevel_1E0_RLQ0", 202, 0, 4},
    {"pdsForRaidLevels.maxPdRaidLevel_1E0_RLQ0", 202, 4, 12},
    {"pdsForRaidLevels.minPdRaidLevel_00", 204, 0, 6},
    {"pdsForRaidLevels.maxPdRaidLevel_00", 204, 6, 10},
    {"supportedFWConfig.maxLDs", 218, 0, 16},
    {"supportedFWConfig.maxPhysicalDrives", 220, 0, 16},
    {"supportedFWConfig.maxSasSataDrives", 222, 0, 16},
    {"supportedFWConfig.maxNVMeDrives", 224, 0, 16},
    {"supportedFWConfig.maxArrays", 226, 0, 16},
    {"supportedFWConfig.maxPDPerArray", 228, 0, 16},
    {"supportedFWConfig.maxSpans", 230, 0, 16},
    {"supportedFWConfig.maxDedHSPs", 232, 0, 16},
    {"supportedFWConfig.maxGlobalHSPs", 234, 0, 16},
    {"supportedFWConfig.maxLdsPerArray", 236, 0, 16},
    {"supportedFWConfig.maxPhys", 238, 0, 8},
    {"supportedFWConfig.maxArraysPerDedHSP", 239, 0, 8},
    {"supportedFWConfig.maxHostPDs", 240, 0, 16},
    {"supportedFWConfig.maxAdvHostPDs", 242, 0, 16},
    {"supportedFWConfig.maxRaidConfigurablePDs", 244, 0, 16},
    {"supportedFWConfig.maxNonSingleDriveR0LDs", 246, 0, 16},
    {"supportedFWConfig.maxAuPerAdvHostPD", 248, 0, 8},
    {"supportedFWConfig.maxAuPerRaidPD", 249, 0, 8},
    {"supportedFWConfig.maxLUNs", 250, 0, 16},
    {"supportedFWConfig.maxNamespaces", 252, 0, 8},
    {"supportedFWConfig.maxHostPhys", 253, 0, 8},
    {"supportedFWConfig.maxPdParallelFwDownloadPDs", 254, 0, 16},
    {"supportedFWConfig.maxPdReplicateIOPDs", 256, 0, 16},
    {"supportedFWConfig.maxPdReplicateIODataLength", 258, 0, 16},
    {"oem", 282, 0, 8},
    {"subOem", 283, 0, 8},
    {"unsupportedLdOperations.nonParityWTWithRA", 288, 0, 1},
    {"unsupportedLdOperations.singleDriveR0unmapWithRA", 288, 1, 1},
    {"unsupportedLdOperations.singleDriveR0wsunmapWithRA", 288, 2, 1},
    {"cacheOffloadEncryptTypes", 296, 0, 8},
    {"reconfigureTypes", 297, 0, 8},
    {"IRCMemorySize", 330, 0, 16},
};

// Same entry format as the static table. packageVersion and i3cProvisionedID are left to the
// struct, being wider than the 32 bits that the entries reach. In adapterStatus the offsets 172,
// 173 and 174 select the byte, and the bit position starts again from 0 in each.
inline constexpr QK8_FIELD kQk8CtrlDynamicInfoFields[] = {
    {"cacheMemorySize", 12, 0, 16},
    {"temperatureChip", 14, 0, 16},
    {"temperatureBoard", 16, 0, 16},
    {"lockKeyBinding", 18, 0, 8},
    {"ldPresentCount", 22, 0, 16},
    {"ldDegradedCount", 24, 0, 16},
    {"ldOfflineCount", 26, 0, 16},
    {"pdPresentCount", 28, 0, 16},
    {"pdDiskPresentCount", 30, 0, 16},
    {"pdDiskPredFailureCount", 32, 0, 16},
    {"pdDiskFailedCount", 34, 0, 16},
    {"arrayConfiguredCount", 36, 0, 16},
    {"memCorrectableErrorCount", 38, 0, 16},
    {"memUnCorrectableErrorCount", 40, 0, 16},
    {"eccBucketCount", 42, 0, 16},
    {"adapterStatus.lockKeyAssigned", 172, 0, 1},
    {"adapterStatus.lockKeyFailed", 172, 1, 1},
    {"adapterStatus.biosNotDetected", 172, 2, 1},
    {"adapterStatus.isCachePreserved", 172, 3, 1},
    {"adapterStatus.lockKeyRebootRequired", 172, 4, 1},
    {"adapterStatus.safeModeBoot", 172, 5, 1},
    {"adapterStatus.systemRebootRequired", 173, 0, 1},
    {"adapterStatus.systemShutdownRequired", 173, 1, 1},
    {"adapterStatus.personalityChangePending", 173, 3, 1},
    {"adapterStatus.lockKeyRekeyPending", 173, 4, 1},
    {"adapterStatus.ctrlResetRequired", 173, 5, 1},
    {"adapterStatus.firstDeviceIdChangePending", 173, 6, 1},
    {"adapterStatus.functionProfileChangePending", 173, 7, 1},
    {"adapterStatus.unstablePDDetected", 174, 0, 1},
    {"adapterStatus.snapdumpPrepareReady", 174, 1, 1},
    {"adapterStatus.SIDCredentialChangePending", 174, 2, 1},
    {"hostInterface.currentPciLinkSpeed", 176, 0, 8},
    {"hostInterface.currentPortWidth", 177, 0, 8},
    {"escrowKeyCount", 208, 0, 8},
    {"ctrlFuncs.deviceMgmtFwOnly", 215, 0, 1},
};

// Gives the validity bit at byte 8, not the serial number itself; the text has to be taken from
// the struct once this bit is known to be 1.
inline constexpr QK8_FIELD kQk8CtrlOemInfoFields[] = {
    {"capabilities.serialNumber", 8, 0, 1},
};

// Covers the numeric members and the one named flag. partNumber is text and is read through the
// struct.
inline constexpr QK8_FIELD kQk8CtrlPsocInfoFields[] = {
    {"siliconID", 8, 0, 32},      {"fwVersionMajor", 12, 0, 8}, {"fwVersionMinor", 13, 0, 8},
    {"hwVersionMajor", 14, 0, 8}, {"hwVersionMinor", 15, 0, 8}, {"flags.fwImageRegion", 16, 0, 1},
};

// The length is worked out here because the array type is still visible; once an array has decayed
// to a pointer, sizeof no longer gives its size. New entries are therefore counted without a
// further edit. The last value is the full record size, which bounds the offsets: the highest
// entry here, at 330 with 16 bits, ends at 332, within 336. Being inline, the table is one object
// shared by all the sources that include the header.
inline constexpr QK8_FIELD_TABLE kQk8CtrlStaticInfoFieldTable = {
    kQk8CtrlStaticInfoFields, sizeof(kQk8CtrlStaticInfoFields) / sizeof(kQk8CtrlStaticInfoFields[0]),
    sizeof(QK8_CTRL_STATIC_INFO)};
inline constexpr QK8_FIELD_TABLE kQk8CtrlDynamicInfoFieldTable = {
    kQk8CtrlDynamicInfoFields, sizeof(kQk8CtrlDynamicInfoFields) / sizeof(kQk8CtrlDynamicInfoFields[0]),
    sizeof(QK8_CTRL_DYNAMIC_INFO)};
inline constexpr QK8_FIELD_TABLE kQk8CtrlOemInfoFieldTable = {
    kQk8CtrlOemInfoFields, sizeof(kQk8CtrlOemInfoFields) / sizeof(kQk8CtrlOemInfoFields[0]), sizeof(QK8_CTRL_OEM_INFO)};
// Six entries over a record of 56 bytes. Array and struct must be of the same record, since
// nothing in the types would reject a mismatched pair.
inline constexpr QK8_FIELD_TABLE kQk8CtrlPsocInfoFieldTable = {
    kQk8CtrlPsocInfoFields, sizeof(kQk8CtrlPsocInfoFields) / sizeof(kQk8CtrlPsocInfoFields[0]),
    sizeof(QK8_CTRL_PSOC_INFO)};

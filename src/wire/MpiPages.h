#pragma once
// MPI 3 configuration pages the library reads for its own use: the fields it relies on
// and the main fields its debug log names. Wire format, little-endian, packed. Offsets
// the interface fixes are checked below; where it names a field but leaves its place
// to the MPI 3 headers, the offset is our own choice, made once here ("our offset").
#include <cstddef>

#include "base/Types.h"
#include "wire/MpiWire.h"

#pragma pack(push, 1)

// IO unit page 0 (24 bytes). Our offsets.
struct MPI3_IO_UNIT_PAGE0 {
    AK8_CONFIG_PAGE_HEADER header;
    U64 UniqueValue;
    U32 NvdataVersionDefault;
    U32 NvdataVersionPersistent;
};
static_assert(sizeof(MPI3_IO_UNIT_PAGE0) == 24);

// IO unit page 4 (its first 32 bytes: NumSensors and the first sensor). Our offsets.
struct MPI3_IO_UNIT_PAGE4 {
    AK8_CONFIG_PAGE_HEADER header;
    U8 reserved08[4];
    U8 NumSensors;  // 12
    U8 reserved13[3];
    U16 CurrentTemperature;  // 16: the first sensor
    U8 reserved18[14];
};
static_assert(sizeof(MPI3_IO_UNIT_PAGE4) == 32);

// IO unit page 10 (36 bytes).
struct MPI3_IO_UNIT_PAGE10 {
    AK8_CONFIG_PAGE_HEADER header;
    U8 Flags;  // 8: bit 0 a PSOC microcontroller is present
    U8 reserved09[7];
    U8 FWVersionMinor;  // 16
    U8 FWVersionMajor;
    U8 HWVersionMinor;
    U8 HWVersionMajor;
    char PartNumber[16];  // 20
};
static_assert(sizeof(MPI3_IO_UNIT_PAGE10) == 36);
static_assert(offsetof(MPI3_IO_UNIT_PAGE10, FWVersionMinor) == 16);
static_assert(offsetof(MPI3_IO_UNIT_PAGE10, PartNumber) == 20);

// The leading part of SAS and PCIe IO unit page 0, before the phy entries (20 bytes
// each on SAS, 16 on PCIe). Our offsets.
struct MPI3_IO_UNIT_PAGE0_HEAD {
    AK8_CONFIG_PAGE_HEADER header;
    U8 reserved08[4];
    U8 NumPhys;  // 12
    U8 reserved13[3];
};
static_assert(sizeof(MPI3_IO_UNIT_PAGE0_HEAD) == 16);

// Manufacturing page 0 (448 bytes). Our offsets, but ProductName's.
struct MPI3_MAN_PAGE0 {
    AK8_CONFIG_PAGE_HEADER header;
    char ChipName[32];           // 8
    char ChipRevision[8];        // 40
    char BoardName[32];          // 48
    char BoardAssembly[32];      // 80
    char BoardTracerNumber[32];  // 112
    char BoardRevision[8];       // 144
    U8 BoardMfgDay;              // 152
    U8 BoardMfgMonth;
    U16 BoardMfgYear;
    U8 reserved156;
    U8 ProfileIdentifier;  // 157
    U8 reserved158[2];
    U8 BoardReworkDay;  // 160
    U8 BoardReworkMonth;
    U16 BoardReworkYear;
    U8 reserved164[28];
    char ProductName[256];  // 192
};
static_assert(sizeof(MPI3_MAN_PAGE0) == 448);
static_assert(offsetof(MPI3_MAN_PAGE0, BoardRevision) == 144);
static_assert(offsetof(MPI3_MAN_PAGE0, BoardMfgYear) == 154);
static_assert(offsetof(MPI3_MAN_PAGE0, ProfileIdentifier) == 157);
static_assert(offsetof(MPI3_MAN_PAGE0, BoardReworkYear) == 162);
static_assert(offsetof(MPI3_MAN_PAGE0, ProductName) == 192);

// Manufacturing page 2 (44 bytes). Our offsets.
struct MPI3_MAN_PAGE2 {
    AK8_CONFIG_PAGE_HEADER header;
    U8 Flags;  // 8: bit 0 the OEM board tracer number is valid
    U8 reserved09[3];
    char OEMBoardTracerNumber[32];  // 12
};
static_assert(sizeof(MPI3_MAN_PAGE2) == 44);
constexpr U8 MPI3_MAN2_FLAGS_TRACER_VALID = 0x01;

// IO unit page 8: the secure boot state, up to its key digests (536 bytes), which
// follow as NumSlots entries of 80 bytes.
struct MPI3_IOUNIT8_SVN {
    U8 Dev;    // 0
    U8 Unit;   // 1
    U8 Minor;  // 2
    U8 Major;  // 3
};
struct MPI3_IO_UNIT_PAGE8 {
    AK8_CONFIG_PAGE_HEADER header;
    U8 SBMode;                    // 8: bit 0 configurable, 1 hard secure, 2 debug, 3 recertified
    U8 SBState;                   // 9: bit 0 enabled, 1 key update pending, 2 SVN update pending
    U8 Flags;                     // 10: bits 0-2 digest form, 3 key in page 17, 4-7 QR bits
    U8 reserved11;                // 11
    U8 NumSlots;                  // 12
    U8 SlotsAvailable;            // 13
    U8 CurrentKeyEncryptionAlgo;  // 14
    U8 KeyDigestHashAlgo;         // 15: bits 0-4 digest size, 5-7 hash family
    MPI3_IOUNIT8_SVN CurrentSvn;  // 16
    U16 PendingSvnTime;           // 20: minutes
    U16 reserved22;               // 22
    U8 CurrentKey[512];           // 24
};
static_assert(sizeof(MPI3_IO_UNIT_PAGE8) == 536);
static_assert(offsetof(MPI3_IO_UNIT_PAGE8, Flags) == 10);
static_assert(offsetof(MPI3_IO_UNIT_PAGE8, NumSlots) == 12);
static_assert(offsetof(MPI3_IO_UNIT_PAGE8, KeyDigestHashAlgo) == 15);
static_assert(offsetof(MPI3_IO_UNIT_PAGE8, CurrentSvn) == 16);
static_assert(offsetof(MPI3_IO_UNIT_PAGE8, PendingSvnTime) == 20);
static_assert(offsetof(MPI3_IO_UNIT_PAGE8, CurrentKey) == 24);
constexpr U32 MPI3_IOUNIT8_DIGEST_OFFSET = 536;
constexpr U32 MPI3_IOUNIT8_DIGEST_BYTES = 80;
// A digest entry with slot metadata: the slot status byte, then the digest at 16.
constexpr U32 MPI3_IOUNIT8_METADATA_DIGEST_DATA = 16;
constexpr U8 MPI3_IOUNIT8_FLAGS_DIGEST_FORM_MASK = 0x07;
constexpr U8 MPI3_IOUNIT8_FLAGS_DIGEST_FORM_METADATA = 0x01;
constexpr U8 MPI3_IOUNIT8_FLAGS_CURRENT_KEY_IOUNIT17 = 0x08;
constexpr U8 MPI3_IOUNIT8_FLAGS_QR_SECURED = 0x10;
constexpr U8 MPI3_IOUNIT8_FLAGS_QR_CAPABLE = 0x20;
constexpr U8 MPI3_IOUNIT8_FLAGS_FW_QR_SECURED = 0x40;
constexpr U8 MPI3_IOUNIT8_FLAGS_FW_QR_CAPABLE = 0x80;

// IO unit page 17, one key instance per page address (32 bytes and the key).
struct MPI3_IO_UNIT_PAGE17 {
    AK8_CONFIG_PAGE_HEADER header;
    U8 NumInstances;         // 8
    U8 Instance;             // 9
    U8 reserved10[18];       // 10
    U16 KeyLength;           // 28
    U8 EncryptionAlgorithm;  // 30
    U8 Flags;                // 31
};
static_assert(sizeof(MPI3_IO_UNIT_PAGE17) == 32);
static_assert(offsetof(MPI3_IO_UNIT_PAGE17, KeyLength) == 28);
static_assert(offsetof(MPI3_IO_UNIT_PAGE17, EncryptionAlgorithm) == 30);
constexpr U8 MPI3_IOUNIT8_SBMODE_SECURE_DEBUG = 0x04;

// Manufacturing page 1 (528 bytes).
struct MPI3_MAN_PAGE1 {
    AK8_CONFIG_PAGE_HEADER header;
    U8 Reserved08[8];
    U8 VPD[512];  // 16
};
static_assert(sizeof(MPI3_MAN_PAGE1) == 528);
static_assert(offsetof(MPI3_MAN_PAGE1, VPD) == 16);

// IOC page 0 (28 bytes).
struct MPI3_IOC_PAGE0 {
    AK8_CONFIG_PAGE_HEADER header;
    U32 reserved08;
    U16 VendorID;  // 12
    U16 DeviceID;  // 14
    U8 RevisionID;
    U8 reserved17[3];
    U32 ClassCode;          // 20, our offset
    U16 SubsystemVendorID;  // 24
    U16 SubsystemID;        // 26
};
static_assert(sizeof(MPI3_IOC_PAGE0) == 28);
static_assert(offsetof(MPI3_IOC_PAGE0, VendorID) == 12);
static_assert(offsetof(MPI3_IOC_PAGE0, DeviceID) == 14);
static_assert(offsetof(MPI3_IOC_PAGE0, SubsystemVendorID) == 24);
static_assert(offsetof(MPI3_IOC_PAGE0, SubsystemID) == 26);

// IOC page 2 (32 bytes). Our offsets.
struct MPI3_IOC_PAGE2 {
    AK8_CONFIG_PAGE_HEADER header;
    U32 reserved08;
    U16 SASBroadcastPrimitiveMasks;  // 12
    U16 SASNotifyPrimitiveMasks;     // 14
    U32 EventMasks[4];               // 16
};
static_assert(sizeof(MPI3_IOC_PAGE2) == 32);

// Enclosure page 0 (40 bytes). Our offsets.
struct MPI3_ENCLOSURE_PAGE0 {
    AK8_CONFIG_PAGE_HEADER header;
    U64 EnclosureLogicalID;  // 8
    U16 Flags;               // 16
    U16 EnclosureHandle;     // 18
    U16 NumSlots;            // 20
    U16 StartSlot;           // 22
    U8 IOUnitPort;           // 24
    U8 EnclosureLevel;
    U16 SEPDevHandle;  // 26
    U8 reserved28[12];
};
static_assert(sizeof(MPI3_ENCLOSURE_PAGE0) == 40);

// Device page 0 (64 bytes). Our offsets, but PhyNum at byte 12 of DeviceSpecific.
struct MPI3_DEVICE0_SAS_SATA_FORMAT {
    U64 SASAddress;  // 0
    U16 Flags;       // 8
    U16 DeviceInfo;  // 10
    U8 PhyNum;       // 12
    U8 AttachedPhyIdentifier;
    U8 reserved14[10];
};
struct MPI3_DEVICE0_PCIE_FORMAT {
    U8 SupportedLinkRates;  // 0
    U8 MaxPortWidth;
    U8 NegotiatedPortWidth;
    U8 NegotiatedLinkRate;
    U8 PortNum;  // 4
    U8 ControllerResetTO;
    U16 DeviceInfo;               // 6
    U32 MaximumDataTransferSize;  // 8
    U8 reserved12[12];
};
union MPI3_DEVICE0_DEVICE_SPECIFIC {
    MPI3_DEVICE0_SAS_SATA_FORMAT SasSataFormat;
    MPI3_DEVICE0_PCIE_FORMAT PcieFormat;
};
static_assert(sizeof(MPI3_DEVICE0_DEVICE_SPECIFIC) == 24);
static_assert(offsetof(MPI3_DEVICE0_SAS_SATA_FORMAT, PhyNum) == 12);

struct MPI3_DEVICE_PAGE0 {
    AK8_CONFIG_PAGE_HEADER header;
    U16 DevHandle;        // 8
    U16 ParentDevHandle;  // 10
    U16 Slot;             // 12
    U16 EnclosureHandle;  // 14
    U64 WWID;             // 16
    U16 PersistentID;     // 24
    U8 IOUnitPort;        // 26
    U8 AccessStatus;      // 27
    U16 Flags;            // 28: bit 2 virtual attachment method
    U8 reserved30[2];
    U8 DeviceForm;  // 32: 0 SAS/SATA, 1 PCIe
    U8 reserved33[7];
    MPI3_DEVICE0_DEVICE_SPECIFIC DeviceSpecific;  // 40
};
static_assert(sizeof(MPI3_DEVICE_PAGE0) == 64);

// SAS expander page 0 (64 bytes). Our offsets, but the device handle at 28 and the
// phy count at 36 as the published layout has them (the log collection's page dump
// walks the expanders by them).
struct MPI3_SAS_EXPANDER_PAGE0 {
    AK8_CONFIG_PAGE_HEADER header;
    U8 IOUnitPort;  // 8
    U8 reserved09;
    U16 EnclosureHandle;  // 10
    U8 reserved12[4];
    U64 SASAddress;       // 16
    U32 DiscoveryStatus;  // 24
    U16 DevHandle;        // 28
    U16 ParentDevHandle;  // 30
    U8 reserved32[4];
    U8 NumPhys;  // 36
    U8 SASLevel;
    U16 Flags;  // 38
    U8 reserved40[24];
};
static_assert(offsetof(MPI3_SAS_EXPANDER_PAGE0, DevHandle) == 28);
static_assert(offsetof(MPI3_SAS_EXPANDER_PAGE0, NumPhys) == 36);
static_assert(sizeof(MPI3_SAS_EXPANDER_PAGE0) == 64);

// SAS expander page 1 (48 bytes), one phy. Our offsets.
struct MPI3_SAS_EXPANDER_PAGE1 {
    AK8_CONFIG_PAGE_HEADER header;
    U8 IOUnitPort;  // 8
    U8 reserved09[3];
    U8 NumPhys;  // 12
    U8 Phy;
    U8 reserved14[2];
    U16 AttachedDevHandle;     // 16
    U16 ExpanderDevHandle;     // 18
    U8 NegotiatedLinkRate;     // 20
    U8 PhyIdentifier;          // 21
    U8 AttachedPhyIdentifier;  // 22
    U8 reserved23;
    U32 PhyInfo;             // 24
    U16 AttachedDeviceInfo;  // 28
    U8 reserved30[18];
};
static_assert(sizeof(MPI3_SAS_EXPANDER_PAGE1) == 48);

// PCIe switch page 0 (32 bytes). Our offsets.
struct MPI3_PCIE_SWITCH_PAGE0 {
    AK8_CONFIG_PAGE_HEADER header;
    U8 IOUnitPort;  // 8
    U8 SwitchStatus;
    U8 reserved10[2];
    U16 DevHandle;        // 12
    U16 ParentDevHandle;  // 14
    U8 NumPorts;          // 16
    U8 PCIeLevel;
    U16 EnclosureHandle;  // 18
    U8 reserved20[12];
};
static_assert(sizeof(MPI3_PCIE_SWITCH_PAGE0) == 32);

// PCIe switch page 1 (28 bytes), one port. Our offsets.
struct MPI3_PCIE_SWITCH_PAGE1 {
    AK8_CONFIG_PAGE_HEADER header;
    U8 IOUnitPort;  // 8
    U8 Flags;
    U8 reserved10[2];
    U8 NumPorts;  // 12
    U8 PortNum;
    U16 AttachedDevHandle;  // 14
    U16 SwitchDevHandle;    // 16
    U8 NegotiatedPortWidth;
    U8 NegotiatedLinkRate;
    U8 reserved20[8];
};
static_assert(sizeof(MPI3_PCIE_SWITCH_PAGE1) == 28);

// Manufacturing page 5: one entry per phy; the first entry's IOC WWID is the
// controller's SAS address.
struct MPI3_MAN5_PHY_ENTRY {
    U64 IOCWWID;  // the controller's SAS address on this phy
    U8 reserved08[8];
};
static_assert(sizeof(MPI3_MAN5_PHY_ENTRY) == 16);

// Declared with one phy entry; a page with n phys is 16 + 16 x n bytes.
struct MPI3_MAN_PAGE5 {
    AK8_CONFIG_PAGE_HEADER header;
    U8 NumPhys;  // 8
    U8 reserved09[7];
    MPI3_MAN5_PHY_ENTRY Phy[1];  // 16
};
static_assert(sizeof(MPI3_MAN_PAGE5) == 32);
static_assert(offsetof(MPI3_MAN_PAGE5, NumPhys) == 8);
static_assert(offsetof(MPI3_MAN_PAGE5, Phy) == 16);
static_assert(offsetof(MPI3_MAN_PAGE5, Phy[0].IOCWWID) == 16);

#pragma pack(pop)

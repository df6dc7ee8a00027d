/*
 * Maps byte offsets inside firmware records to printable field names, and flag bits to phrases, as
 * constant data with no lookup code. An outer record gives a nested header or reference a single
 * row, and the nested record has a table of its own that counts from its own start, so a reader
 * has to pick the table that matches the record. The tables are inline constants, which lets many
 * source files include them and share one definition.
 */
#pragma once
// Field names of the firmware records that a DCMD carries, by byte offset, for naming
// the field the firmware rejected as an invalid parameter. Rows are not sorted and may
// share an offset (the first wins); a row of offset 0 and an empty name ends a table.
#include "base/Types.h"

// One row holds only where a field starts. Neither its length nor its end is stored, so a gap
// between two rows may be padding or a longer field, and the table cannot tell which.
struct __OFFSET_VARNAME_MAPS {
    U32 offset;
    const char* varname;
};

// These rows reach up to offset 8, which is where the records that open with a "Header" row place
// their next field.
inline constexpr __OFFSET_VARNAME_MAPS qk8_api_header_offset_name[] = {
    {0, "Info"},
    {2, "Reserved"},
    {4, "AvailableSizeInBytes"},
    {0, ""},
};

// Four two-byte fields make 8 bytes, which is why the array tables below put their first element
// at offset 8.
inline constexpr __OFFSET_VARNAME_MAPS qk8_array_header_offset_name[] = {
    {0, "Info"}, {2, "AvailableNumberOfElements"}, {4, "NumberOfArrayElements"}, {6, "SizeOfEachElementInBytes"},
    {0, ""},
};

// The reference tables from here on describe four bytes as two halves split at offset 2. The same
// offset has a different name in each kind of reference, so an offset means nothing without its
// table.
inline constexpr __OFFSET_VARNAME_MAPS qk8_ref_ctrl_offset_name[] = {
    {0, "Reserved"},
    {2, "SeqNum"},
    {0, ""},
};

inline constexpr __OFFSET_VARNAME_MAPS qk8_ref_dev_offset_name[] = {
    {0, "PersistentId"},
    {2, "SeqNum"},
    {0, ""},
};

inline constexpr __OFFSET_VARNAME_MAPS qk8_ref_ld_offset_name[] = {
    {0, "Index"},
    {2, "Reserved"},
    {0, ""},
};

inline constexpr __OFFSET_VARNAME_MAPS qk8_ref_ctrl_func_offset_name[] = {
    {0, "CtrlFuncId"},
    {2, "SeqNum"},
    {0, ""},
};

// Only the start of the element area is named. An offset further in, such as 12, falls in a later
// element and has no row here.
inline constexpr __OFFSET_VARNAME_MAPS qk8_ref_array_offset_name[] = {
    {0, "ArrayHeader"},
    {8, "RefArray"},
    {0, ""},
};

inline constexpr __OFFSET_VARNAME_MAPS qk8_pd_ref_array_offset_name[] = {
    {0, "ArrayHeader"},
    {8, "PdRefArray"},
    {0, ""},
};

// Here the reference is only the first four bytes; the record goes on with two more fields, so it
// must not be mixed up with the plain four-byte references above.
inline constexpr __OFFSET_VARNAME_MAPS qk8_pd_ref_offset_name[] = {
    {0, "ref"},
    {4, "ns"},
    {8, "lun"},
    {0, ""},
};

inline constexpr __OFFSET_VARNAME_MAPS qk8_bitmap_offset_name[] = {
    {0, "NumberOfValidBits"},
    {2, "Pad"},
    {4, "W"},
    {0, ""},
};

// Starts at 8, unlike most tables here: the leading 8 bytes have no row, so an offset from 0 to 7
// finds no name in this table.
inline constexpr __OFFSET_VARNAME_MAPS qk8_qkarray_offset_name[] = {
    {8, "Ref"}, {12, "StripSize"}, {13, "State"}, {14, "UserDataBlockSize"}, {16, "SizeInBlocksPerAu"}, {0, ""},
};

// Describes a single map entry, with offsets counted from the start of that entry and not from the
// start of a list of them.
inline constexpr __OFFSET_VARNAME_MAPS qk8_qkarray_pd_map_offset_name[] = {
    {0, "ArrayRef"}, {4, "PdRef"}, {8, "EnclPersistentId"}, {10, "Slot"}, {12, "PdState"}, {14, "Pad"}, {0, ""},
};

// As with the array record, the first 8 bytes have no row and naming begins at the drive
// reference.
inline constexpr __OFFSET_VARNAME_MAPS qk8_spare_offset_name[] = {
    {8, "PdRef"},
    {12, "SpareType"},
    {14, "Pad"},
    {0, ""},
};

// One entry of the map: two references of four bytes. The table that follows covers the list
// holding such entries, whose first entry starts at 8 behind the array header.
inline constexpr __OFFSET_VARNAME_MAPS qk8_spare_qkarray_map_offset_name[] = {
    {0, "PdRef"},
    {4, "AssociatedArrayRef"},
    {0, ""},
};

inline constexpr __OFFSET_VARNAME_MAPS qk8_spare_qkarray_map_array_offset_name[] = {
    {0, "ArrayHeader"},
    {8, "SpareMapArray"},
    {0, ""},
};

inline constexpr __OFFSET_VARNAME_MAPS qk8_span_offset_name[] = {
    {0, "ArrayRef"},
    {4, "LdRef"},
    {0, ""},
};

inline constexpr __OFFSET_VARNAME_MAPS qk8_ld_info_offset_name[] = {
    {0, "Header"},        {8, "Ref"}, {12, "Pad"}, {13, "PositionInArray"}, {14, "UserDataBlockSize"},
    {16, "SizeInBlocks"}, {0, ""},
};

// The name takes the 16 bytes from 12 up to 28, and the policies then follow one byte apart, so an
// offset that is wrong by one names a different policy.
inline constexpr __OFFSET_VARNAME_MAPS qk8_ld_properties_offset_name[] = {
    {0, "Header"}, {8, "Ref"},  {12, "Name"}, {28, "CachePolicy"}, {29, "DiskCachePolicy"}, {30, "PsPolicy"},
    {31, "NoBGI"}, {32, "Pad"}, {0, ""},
};

// Single-byte fields sit tightly packed here, as at 12 to 15 and 34 to 40, while StartBlock and
// NumBlocks take 8 bytes each (16 to 24, 24 to 32). A field inserted in the firmware record shifts
// the offsets of the rows after it.
inline constexpr __OFFSET_VARNAME_MAPS qk8_ld_parameters_offset_name[] = {
    {0, "Header"},
    {8, "Ref"},
    {12, "PRL"},
    {13, "RLQ"},
    {14, "SRL"},
    {15, "StripSize"},
    {16, "StartBlock"},
    {24, "NumBlocks"},
    {32, "NumDrivesPerSpan"},
    {34, "SpanDepth"},
    {35, "State"},
    {36, "EncryptionType"},
    {37, "PowerSavingOptions"},
    {38, "PiType"},
    {39, "CurrentCachePolicy"},
    {40, "CurrentPSPolicy"},
    {44, "Status"},
    {48, "Characteristics"},
    {68, "Reserved"},
    {0, ""},
};

// The strip size and cache rows come three times, at 44, 60 and 76, as three groups 16 bytes
// apart: 45, 61 and 77 are all "DiskCachePolicy". The name alone therefore does not tell which
// group was rejected; the offset does. Row order is free, as 26 before 24 and 128 before 126 show.
inline constexpr __OFFSET_VARNAME_MAPS qk8_ctrl_properties_offset_name[] = {
    {0, "Header"},
    {8, "Ref"},
    {12, "Flags"},
    {26, "SmartPollIntervalInternal"},
    {24, "SmartPollIntervalExternal"},
    {28, "RebuildRate"},
    {29, "PatrolReadRate"},
    {30, "BgiRate"},
    {31, "CcRate"},
    {32, "OceRate"},
    {33, "CoercionMode"},
    {34, "EccBucketLeakRate"},
    {36, "EccBucketSize"},
    {37, "RebuildOperatingMode"},
    {38, "SpinDownTimeInMinutes"},
    {40, "SpinupDriveCount"},
    {41, "SpinupDelay"},
    {42, "SpinupEnclDriveCount"},
    {43, "SpinupEnclDelay"},
    {44, "StripSize"},
    {45, "DiskCachePolicy"},
    {46, "CachePolicy"},
    {47, "CacheBypassIOSize"},
    {48, "CacheBypassMode"},
    {49, "Pad"},
    {60, "StripSize"},
    {61, "DiskCachePolicy"},
    {62, "CachePolicy"},
    {63, "CacheBypassIOSize"},
    {64, "CacheBypassMode"},
    {65, "Pad"},
    {76, "StripSize"},
    {77, "DiskCachePolicy"},
    {78, "CachePolicy"},
    {79, "CacheBypassIOSize"},
    {80, "CacheBypassMode"},
    {81, "Pad"},
    {92, "PdDegradedMedia"},
    {93, "BootMode"},
    {94, "Name"},
    {128, "firstDevicePersistentId"},
    {126, "cacheOffloadEncryptionType"},
    {130, "PcieRefClkOverride"},
    {131, "PciePERSTOverride"},
    {134, "EIDRetentionInSec"},
    {142, "enableSpinDownConfiguredAtShutdown"},
    {144, "smartPollIntervalNVMe"},
    {146, "smartPollCommandTimeout"},
    {0, ""},
};

// Shares its offsets with the consistency check schedule below but not all its names: 13 is
// "Options" here and "Pad" there, and 14 counts drives here and "MaxVD" there.
inline constexpr __OFFSET_VARNAME_MAPS qk8_pr_properties_offset_name[] = {
    {0, "Header"},
    {8, "Ref"},
    {12, "Mode"},
    {13, "Options"},
    {14, "Max Concurrent PD"},
    {16, "StartTime"},
    {24, "Execution Frequency"},
    {28, "Clear Frequency"},
    {0, ""},
};

inline constexpr __OFFSET_VARNAME_MAPS qk8_cc_schedule_properties_offset_name[] = {
    {0, "Header"},
    {8, "Ref"},
    {12, "Mode"},
    {13, "Pad"},
    {14, "MaxVD"},
    {16, "StartTime"},
    {24, "Execution Frequency"},
    {28, "Clear Frequency"},
    {0, ""},
};

// No row exists for offset 12, the byte between the four-byte reference at 8 and the percentage at
// 13.
inline constexpr __OFFSET_VARNAME_MAPS qk8_oce_offset_name[] = {
    {0, "Header"}, {8, "Ref"}, {13, "PercentExpansion"}, {14, "Pad"}, {0, ""},
};

inline constexpr __OFFSET_VARNAME_MAPS qk8_security_str_offset_name[] = {
    {0, "Length"},
    {2, "KeyString"},
    {0, ""},
};

// The key starts at 8, after two single-byte fields and the padding from 2 to 7.
inline constexpr __OFFSET_VARNAME_MAPS qk8_lock_key_offset_name[] = {
    {0, "LockKeyBinding"}, {1, "IsPortable"}, {2, "Pad"}, {8, "Key"}, {0, ""},
};

// Offsets are large because the key fields are stored inside the record: KeyId spans 512 bytes (16
// to 528) and LockKey 520 bytes (528 to 1048).
inline constexpr __OFFSET_VARNAME_MAPS qk8_ctrl_lock_key_name[] = {
    {0, "Header"}, {8, "Ref"}, {16, "KeyId"}, {528, "LockKey"}, {1048, "SecretKey"}, {0, ""},
};

// Offset 12 is the primary option here but the immediate option in the next table, so the two
// auto-configuration records need their own tables.
inline constexpr __OFFSET_VARNAME_MAPS qk8_autocfg_parameter_offset_name[] = {
    {0, "Header"}, {8, "Ref"}, {12, "PrimaryAutoCfgOption"}, {16, "SecondaryAutoCfgOption"}, {0, ""},
};

inline constexpr __OFFSET_VARNAME_MAPS qk8_autocfg_imm_parameter_offset_name[] = {
    {0, "Header"},
    {8, "Ref"},
    {12, "ImmediateAutoCfgOption"},
    {0, ""},
};

// Offset 8 holds "tUnits" here, whereas other records with a header keep a reference in that
// place.
inline constexpr __OFFSET_VARNAME_MAPS qk8_dpm_properties_offset_name[] = {
    {0, "Header"},    {8, "tUnits"},    {12, "commandType"}, {16, "maxPD"},    {18, "maxConcurrentPD"},
    {20, "cmdCount"}, {22, "longCmds"}, {24, "raFactor"},    {26, "duration"}, {0, ""},
};

// Offset 1 is the minimum speed for a SAS phy but the maximum speed for a PCIe link in the next
// table, which has no minimum.
inline constexpr __OFFSET_VARNAME_MAPS qk8_sas_link_speed_set[] = {
    {0, "PhyNumber"}, {1, "MinLinkSpeed"}, {2, "MaxLinkSpeed"}, {3, "reserved"}, {0, ""},
};

inline constexpr __OFFSET_VARNAME_MAPS qk8_pcie_link_speed_set[] = {
    {0, "PcieLinkNumber"},
    {1, "MaxLinkSpeed"},
    {2, "reserved"},
    {0, ""},
};

inline constexpr __OFFSET_VARNAME_MAPS qk8_pd_nvme_forrmat_info_name[] = {
    {0, "NS"}, {4, "Pad0"}, {8, "sizeIn512Blocks"}, {16, "configuration"}, {17, "metadataType"}, {0, ""},
};

// The name field takes the 32 bytes from 20 up to 52; offsets inside it, such as 21, have no row.
inline constexpr __OFFSET_VARNAME_MAPS qk8_ctrl_func_properties_offset_name[] = {
    {0, "Header"}, {8, "Ref"}, {16, "status"}, {20, "name"}, {52, "First Device PersistentId"}, {0, ""},
};

inline constexpr __OFFSET_VARNAME_MAPS qk8_auto_assign_policy_offset_name[] = {
    {0, "Header"},
    {8, "CtrlRef"},
    {12, "policy"},
    {0, ""},
};

// Bits of the controller-properties flags word; a bit beyond the last keeps the
// field's own name. Entries with "%s" take an object word.
inline constexpr const char* qk8_ctrl_properties_flags_bit_name[] = {
    "Auto Rebuild",
    "Missing energy-pack or missing hardware",
    "For expose enclosure devices",
    "For tracking of bad Drives across reboot for raid Drives",
    "For tracking of bad adv-host Drives across reboot",
    "For abort CC on detecting an inconsistency",
    "Replace Drive",
    "SMARTer on HDD ",
    "SMARTer on SSD",
    "For correct media errors during patrol read",
    "For SSD Patrol Read",
    "For spin down unconfigured %s(s)",
    "For automatic online controller resets",
    "For all online controller resets",
    "For allow controller to boot with pinned cache",
    "For spin down hot spares",
    "For drive write cache during rebuild",
    "For use global spares for Emergency",
    "For use unconfigured good %s(s) for Emergency",
    "For Use Emergency spares for SMARTer",
    "For fail a %s that's reached SMART failure threshold",
    "For fail a Adv-Host drive that's reached SMART failure threshold",
    "For %s management",
    "For SES VPD association type in multiPath configuration",
    "For Enclosure level enumeration start value",
    "For polling of SMARTer, for raid %s",
    "For polling of SMARTer, for adv-host %s",
    "For polling of %s temperature",
    "For Firmware Managed Security on %s",
    "For Host Managed Security on %s",
    "For data loss warning",
};
// The position of a string is its bit number, so bit 11 reads "For spin down unconfigured %s(s)"
// and the last entry is bit 30. The check catches an added or dropped entry, and also a forgotten
// comma, which would join two neighbouring strings into one. Two swapped entries keep the count
// and go unnoticed. Bit 31 has no entry, so code that indexes by bit must test the range first.
static_assert(sizeof(qk8_ctrl_properties_flags_bit_name) / sizeof(qk8_ctrl_properties_flags_bit_name[0]) == 31);

/*
 * Holds the lookup data that turns numeric codes into wording, together with the search over it.
 * Rows come in two shapes: code to text, and firmware value to catalogue message number. A caller
 * picks the table that belongs to the source of the code, reduces the code to the form the table
 * is keyed by, and passes both to findStatusText, which gives the text or null. The message tables
 * have no such search and no end row, so a walk over them has to be bounded by the array's size.
 * Everything is constexpr, so nothing needs initialising and no call order matters between
 * lookups.
 */
#pragma once
// The status texts of the library, driver and firmware codes. Constant data shared by
// the status parsers; every table is searched linearly from its first row and ends
// with a row of code 0 and an empty text (a code-0 row with a text is an ordinary row).
// Texts are kept exactly as users' scripts see them, trailing blanks and spellings
// included, with their placeholder words ("[STR_PD_OBJ]") unfilled.
#include "base/Types.h"

// One code and its text. A table of these is passed around as a bare pointer, so the end row is
// the only thing that stops a search; a table without it would be read past its last element. Rows
// need not be sorted: ak8internal_status_maps has 0x10000017 before 0x10000013, and
// mpi3_iocstatus_maps has 0x00B4 before 0x00B3, so a binary search would miss codes. New rows go
// anywhere before the end row, but when a code is already present, the earlier row is the one that
// findStatusText returns.
struct __ERROR_CODE_TO_DESCRIPTION_MAPS {
    // Compared for full equality, with no masking, so the code has to be reduced beforehand to the
    // bits the table uses. Log information of type 3 is keyed by its low 28 bits: 0x30010420 &
    // 0x0FFFFFFF = 0x10420, which is "Nothing needs activation", while the unreduced 0x30010420
    // matches no row. Zero is a valid key as long as its text is not empty, as in {0, "None"} of
    // the extended DCMD statuses, so a zero here does not by itself mark the end of a table.
    U32 enumValue;
    // Must not be null in any row, because the search reads its first character whenever the code
    // is 0. An empty text is reserved for the end row: giving a code-0 row an empty text would cut
    // the table off there. The wording is not uniform, so texts cannot simply be joined or printed
    // as they are. Reasons 1 to 7 of a success with information are clauses such as "due to the
    // personality change.", while 8 to 11 are full sentences, and extended status 73 contains a %d
    // that still needs its number of seconds.
    const char* description;
};

// A firmware value whose name is a numbered catalogue message.
struct CODE_TO_MESSAGE_MAPS {
    // In the three tables of this shape the values run from 0 without gaps and equal the row's
    // index: 0 to 21 for operations, 0 to 15 for limits and 0 to 12 for drive mixes. Value 0 is an
    // ordinary row with a name of its own, not an end mark, so a loop that stopped at 0 would stop
    // at the first row. A firmware value above the last row, such as operation 22, has no name,
    // and a walk must end at the array's size without a match.
    U32 value;
    // Has to be looked up, not computed from the value, because the numbers are not consecutive in
    // every table. Operations 0 to 15 are 20480 to 20495, but operation 16 is 20539; adding 16 to
    // 20480 would give 20496, which is the message for limit type 0. Limits behave alike: 0 to 12
    // are 20496 to 20508, then 13 jumps to 20542 and 15 to 20551. Only the drive mixes run
    // straight through, from 20510 to 20522. The quoted names beside the rows are comments, so
    // changing one does not change what a user sees.
    int message;
};

// Text of the first row whose code is `code`; null when the end row is reached.
inline const char* findStatusText(const __ERROR_CODE_TO_DESCRIPTION_MAPS* table, U32 code)
{
    // The loop ends only when both signs of the end row are present. Testing the code alone would
    // stop too early: fw_qk8_dcmd_stat_ext_maps begins with {0, "None"}, and mpi3_scsiState_maps
    // has code 0 in its second row, so the rows after them could never be found. The text is read
    // only when the code is 0, because && stops at the first false part. The test also runs before
    // the comparison in the body, so the end row itself is never returned as a match, not even for
    // code 0.
    for (const __ERROR_CODE_TO_DESCRIPTION_MAPS* row = table; !(row->enumValue == 0 && row->description[0] == '\0');
         ++row) {
        // The first match wins, so of several rows with one code only the earliest is reachable
        // through this function. For SCSI state 3 it gives "SCSI State: Sense Mask" from the first
        // row and never "SCSI State: Sense Not Available" from the fifth; a caller that wants both
        // has to walk the table itself. Code 0 is handled like any other code: in
        // mpi3_iocstatus_maps it gives "Success" from the first row. The cost grows with the row's
        // position, as every earlier row is compared first.
        if (row->enumValue == code) {
            // Hands out the table's own pointer without copying. For the tables below it points to
            // a string literal, which lives as long as the program, so the caller may keep it but
            // must neither free nor change it. The text comes back raw, with placeholder words and
            // any %d still in it, so filling them in has to happen on a copy.
            return row->description;
        }
    }
    // Null means that the table has no row for the code, which callers have to test before using
    // the result as a string. Extended statuses 53, 54 and 58 to 63 end here, as does reason 0 of
    // qk8_info_reason_code_maps, where the only code-0 row is the end row. The same code can give
    // a different result elsewhere: 0 yields "None" among the extended statuses and "Success"
    // among the SCSI statuses. Null is never an empty string, because a row with an empty text and
    // code 0 ends the search instead of matching.
    return nullptr;
}

// Rows before the end row.
template <unsigned long N>
constexpr unsigned long statusRowCount(const __ERROR_CODE_TO_DESCRIPTION_MAPS (&)[N])
{
    // N is deduced from the array type and counts the end row, which is taken off here:
    // linux_os_error_maps has five rows in all, so the result is 4. The count is of rows, not of
    // distinct codes; mpi3_scsiState_maps gives 8 although code 3 appears twice. The parameter is
    // a reference to an array, so a table already passed on as a pointer does not compile here,
    // which keeps a wrong size from slipping through. The message tables do not fit either, being
    // of another type, and with no end row their full size is the right bound. An array without an
    // end row would lose its last real row from the count.
    return N - 1;
}

// Operating-system error numbers of a failed driver call.
inline constexpr __ERROR_CODE_TO_DESCRIPTION_MAPS linux_os_error_maps[] = {
    {0xB, "Try again"}, {0xE, "Bad address"}, {0x10, "Device or resource busy"}, {0x3D, "No data available"}, {0, ""},
};

// Driver communication errors.
inline constexpr __ERROR_CODE_TO_DESCRIPTION_MAPS linux_comm_error_maps[] = {
    {0x1041, "Linux IOCTL Failed"},
    {0x1042, "Get driver handle failed"},
    {0, ""},
};

// The library's own statuses. 0x1107 to 0x110A lie in the communication range and are
// never looked up here.
inline constexpr __ERROR_CODE_TO_DESCRIPTION_MAPS ak8internal_status_maps[] = {
    {0x10000001, "Initialization failed"},
    {0x10000002, "Initialization not completed."},
    {0x10000003, "Incorrect [STR_CTRL_OBJ] ID"},
    {0x10000004, "Invalid command type"},
    {0x10000005, "Invalid command"},
    {0x10000006, "Null pointer"},
    {0x10000007, "Null library command paramter"},
    {0x10000008, "Mutex initialize failed"},
    {0x10000009, "Invalid data buffer length"},
    {0x1000000A, "Invalid input parameter"},
    {0x1000000B, "Insufficient buffer"},
    {0x1000000C, "Memory allocation failed"},
    {0x1000000D, "Memory free failed"},
    {0x1000000E, "AEN Registration limit has reached"},
    {0x1000000F, "Component image validation failed"},
    {0x10000010, "Unknown Reply Type"},
    {0x10000011, "Acquire Mutex Failed"},
    {0x10000012, "Release Mutex Failed"},
    {0x10000017, "AEN Callback function is invalid"},
    {0x10000013, "Data buffer count is zero"},
    {0x10000014, "Invalid data buffer elements"},
    {0x10000019, "Unsupported MPI Message"},
    {0x1000001A, "Device not found"},
    {0x1000001B, "Destroy mutex failed"},
    {0x1000001C, "NVDATA Image Validation Failed"},
    {0x1000001D, "Failed to get boot device info. Partition may not exist. "},
    {0x1000001E, "Invalid AEN registration Id. "},
    {0x1000001F, "AEN unregistration failed. "},
    {0x10000020, "Lib Command Parameters not set. "},
    {0x10000021, "The direction set is not supported for this command. "},
    {0x10000022, "Invalid Sequence number "},
    {0x10000023, "PEL print string map table is not ready. "},
    {0x10000024, "Not a PLDM FW image. "},
    {0x10000025, "PLDM FW image validation failed. "},
    {0x10000026, "PLDM FW header checksum validation failed. "},
    {0x10000027, "PLDM Device Record not found. "},
    {0x10000028, "Due to FMC version mismatch, FMC is not be updated. "},
    {0x10000029,
     "Component Image Download failed because Incoming FMC's DeviceKeyBasis uses CDI and active FMC's DeviceKeyBasis "
     "uses DI or vice versa."},
    {0x1000002A, "Invalid data buffer flag."},
    {0x1000002B, "Component Image checksum validation failed."},
    {0x1000002C, "Failed to get IOC Change count."},
    {0x1000002D, "Controller reset is unsupported."},
    {0x1000002E, "The requested operation cannot be performed because the data buffer count is invalid."},
    {0x1000002F, "The requested operation cannot be performed because the controller is not recoverable."},
    {0x10000030,
     "The requested operation cannot be performed because a hardware or controller firmware reset is in progress."},
    {0x10000031, "The requested operation cannot be performed because the controller firmware is in a fault state."},
    {0x110A, "The controller firmware has faulted, and a system power cycle is required."},
    {0x10030001, "The controller is not supported."},
    {0x10030002, "An unknown controller error has occurred."},
    {0x10030005, "The set factory default operation has failed."},
    {0x1107, "The requested operation cannot be performed because the command has timed out."},
    {0x1108, "The requested operation cannot be performed because the controller firmware has faulted."},
    {0x1109, "The requested operation cannot be performed because the controller has been reset."},
    {0x10000032, "The requested operation cannot be performed because updating the command timeout value has failed."},
    {0x10000033,
     "The requested operation cannot be performed because updating the event print string table has failed."},
    {0x10000034, "The requested operation cannot be performed because updating the IOC Facts has failed."},
    {0x10000035, "Base part number not found in the PSOC Image component."},
    {0x10000037, "Validation failed due to an unknown component image found in the firmware package."},
    {0x10000038, "Failed to read PSOC info from the current firmware."},
    {0x10000039, "Failed to read PNP ID from the current firmware."},
    {0x1000003A, "PLDM Image PNP ID validation failed."},
    {0x1000003B, "FMC Image is not found in the input FW package."},
    {0x1000003C, "The required component image is not found in the input FW package."},
    {0x1000003D,
     "PSOC image is present in current firmware and in the input firmware package but PNP ID validation failed."},
    {0x10000036, "Image PNP ID validation failed."},
    {0x1000003E, "Host Diagnostic Buffer Type is not supported"},
    {0x1000003F, "Unsupported TRAX Command"},
    {0x10000040, "TRAX device not found"},
    {0x10000041,
     "TRAX initialization not done. Will be returned when any TRAX command is called prior to calling "
     "TRAX_LIBRARY_INIT"},
    {0x10000042, "Manifest CI is not supported."},
    {0x10000043, "Secure Boot Manifest CI REFS Element is not found."},
    {0x10000044, "FW downgrade blocked: image is older than the minimum allowed download version."},
    {0, ""},
};

// Extended DCMD statuses. 53 and 54 have no row: their handlers speak for them.
inline constexpr __ERROR_CODE_TO_DESCRIPTION_MAPS fw_qk8_dcmd_stat_ext_maps[] = {
    {0, "None"},
    {1, "No data"},
    {2, "Reboot the system"},
    {3, "A [STR_CTRL_OBJ] reset is required"},
    {4, "A locked foreign configuration is present."},
    {5, "Could not find any foreign configuration."},
    {6, "The requested operation is not possible because of a PCI error"},
    {7, "The requested operation is not possible because of a flash error."},
    {8, "The requested operation is not possible because an error is detected on the [STR_PD_OBJ]."},
    {9, "The requested operation is not possible because the [STR_PD_OBJ] is in the wrong state."},
    {10, "The requested operation is not possible because the [STR_PD_OBJ] size is small."},
    {11, "The requested operation is not possible because the [STR_PD_OBJ] is not security capable."},
    {12, "The requested operation is not possible because the [STR_PD_OBJ] security type is not appropriate."},
    {13, "The requested operation is not possible because the [STR_PD_OBJ] type is wrong."},
    {14, "The requested operation cannot be completed because the [STR_PD_OBJ]'s block size does not match."},
    {15, "The requested operation is not possible because the [STR_PD_OBJ] security feature is not enabled."},
    {16, "The requested operation is not possible because the [STR_PD_OBJ] is not part of this enclosure."},
    {17, "The requested operation is not possible because the [STR_PD_OBJ] is in removal ready state."},
    {18, "The requested operation is not possible because the external key management server is not detected."},
    {19, "The requested operation is not possible for the current RAID level."},
    {20, "The requested operation is not possible because the [STR_VD_DET_OBJ] is in the wrong state."},
    {21, "The requested command cannot be completed and you have exceeded the number of retries."},
    {22,
     "The requested operation is not possible because the [STR_CTRL_OBJ] has data in cache for offline or missing "
     "[STR_VD_DET_OBJ]."},
    {23, "The requested operation cannot be completed because the feature is not enabled"},
    {24,
     "The requested operation cannot be completed because there are one or more secure [STR_PD_OBJ] present on this "
     "[STR_CTRL_OBJ]."},
    {25, "The requested operation cannot be performed because the operation is currently disabled."},
    {26, "The requested operation cannot be performed because the operation is currently in progress."},
    {27, "The request failed because no operation is in progress."},
    {28, "The request failed because the operation is already suspended."},
    {29, "The request failed because the operation is not in suspended state."},
    {30, "The request failed because the operation cannot be aborted."},
    {31, "The requested operation is not possible because no [STR_PD_OBJ] is available to start the operation."},
    {32, "The requested command cannot be completed because the maximum limit is exceeded."},
    {33, "The requested command is not supported because the controller is running in safe mode."},
    {34, "The [STR_CTRL_OBJ] firmware is halted"},
    {36, "The requested operation is not possible because of the current SED state of the [STR_PD_OBJ]."},
    {35,
     "The requested operation cannot be performed because security feature can be managed through out of band only."},
    {37, "The requested operation cannot be performed because secure auto configuration exists."},
    {38,
     "The requested operation is not possible because more than one [STR_VD_DET_OBJ] is present in the [STR_DG_OBJ]."},
    {39,
     "The requested operation is not possible because the [STR_VD_DET_OBJ] does not start from the beginning of the "
     "[STR_DG_OBJ]."},
    {40, "The requested operation is not possible because there is configurable free space within the [STR_DG_OBJ]."},
    {41,
     "The requested operation is not possible because there is no configurable free space within the [STR_DG_OBJ]."},
    {42, "The requested operation is not possible because the [STR_PD_OBJ] RPM is too low."},
    {43, "The requested operation is not possible because the slot is reserved for a Replace operation."},
    {44, "The requested operation is not possible because the slot is reserved for a Rebuild operation."},
    {48, "The request failed because foreign drives are present but are not importable."},
    {49, "The requested operation is temporarily disabled. FW is still processing an existing operation."},
    {50, "[STR_VD_DET_OBJ] parameter is unsupported for the requested operation."},
    {51, "The requested operation is not possible because the DPM is in wrong state."},
    {45, "The request failed because maximum allowed [STR_VD_OBJ]s are already configured"},
    {46, "The request failed because maximum allowed arrays are already configured"},
    {47, "The request failed because the operation cannot be suspended."},
    {55, "The requested operation is not possible because ATA security is enabled on the [STR_PD_OBJ]."},
    {56, "The requested operation is not possible because the [STR_PD_OBJ] is in format corrupt state."},
    {57, "The requested operation is failed as the first device is not exposed to the host."},
    {64, "Host system power cycle is required for changes to take effect"},
    {52, "The requested operation is supported only in supervisor function."},
    {65, "The requested operation is not supported when some configuration exists."},
    {66, "The requested operation is not supported when any secured [STR_JBOD_OBJ] exists."},
    {67,
     "The requested operation is not possible because the Controller function does not support device manual "
     "assignment/un-assignment"},
    {68, "The requested operation is not applicable with the current state of RTPM"},
    {69, "The requested operation is not supported when any device assigned to non-supervisor function"},
    {70, "The requested operation is not supported when any PCIe/NVMe device is connected to the controller"},
    {71, "Firmware detects the [STR_CTRL_OBJ] function unresponsive and return with error."},
    {72, "The targeted [STR_CTRL_OBJ] function is not IO capable and no device association is supported."},
    {73,
     "Lock key apply command is retried within the time-delay period specified. Please retry after %d seconds from the "
     "first failed attempt."},
    {0, ""},
};

// Reasons of a success with information; reason 0 has no text.
inline constexpr __ERROR_CODE_TO_DESCRIPTION_MAPS qk8_info_reason_code_maps[] = {
    {1, "because learn is already in progress."},
    {2, "because a security key activation is pending."},
    {3, "because a drive mode page has been modified."},
    {4, "due to the personality change."},
    {5, "due to the set factory default operation. Please wait for some time."},
    {6, "due to a virtual drive unmap property change."},
    {7, "due to a virtual drive initialization operation is in progress on this drive group."},
    {8, "Some information could not be retrieved from the drive. Try again."},
    {9, "Some information could not be retrieved from the drive. Wait a few minutes and retry."},
    {10, "Some information could not be retrieved from the drive. Check the power state and retry."},
    {11,
     "Some information could not be retrieved from the drive. A retry is not expected to succeed. Manual intervention "
     "might be necessary."},
    {12, "due to the profile change."},
    {13, "due to the smart poll parameter change."},
    {14, "due to the SID Ownership Management change."},
    {0, ""},
};

// Operations that block a command (QK8_OPERATION) and their catalogue names.
inline constexpr CODE_TO_MESSAGE_MAPS qk8_operation_msg_maps[] = {
    {0, 20480},   // QK8_OPERATION_NONE "No ongoing operation"
    {1, 20481},   // QK8_OPERATION_CTRL_PR "Patrol Read operation"
    {2, 20482},   // QK8_OPERATION_PD_REBUILD "Rebuild operation"
    {3, 20483},   // QK8_OPERATION_PD_COPYBACK "Replace [STR_PD_OBJ] operation"
    {4, 20484},   // QK8_OPERATION_PD_CLEAR "Clear operation"
    {5, 20485},   // QK8_OPERATION_PD_ERASE "Erase operation"
    {6, 20486},   // QK8_OPERATION_PD_SANITIZE "Sanitize operation"
    {7, 20487},   // QK8_OPERATION_LD_CC "Check consistency operation"
    {8, 20488},   // QK8_OPERATION_LD_BGI "Background initialization operation"
    {9, 20489},   // QK8_OPERATION_LD_INIT "Foreground initialization operation"
    {10, 20490},  // QK8_OPERATION_LD_OCE "[STR_OBJ_MIGRATE] operation"
    {11, 20491},  // QK8_OPERATION_LD_ERASE "Erase operation"
    {12, 20492},  // QK8_OPERATION_REKEY "Background rekey still in progress"
    {13, 20493},  // QK8_OPERATION_RECOVER "NVMe recover in progress"
    {14, 20494},  // QK8_OPERATION_RECONFIGURE "NVMe reconfiguration in progress"
    {15, 20495},  // QK8_OPERATION_CONFIG_CLEAR "Configuration clear in progress"
    {16, 20539},  // QK8_OPERATION_FW_ACTIVATION "FW activation in progress"
    {17, 20540},  // QK8_OPERATION_PD_FORMAT "Format "
    {18, 20921},  // QK8_OPERATION_PD_SECURITY "Security"
    {19, 20944},  // QK8_OPERATION_PD_DEPOPULATION "Depopulation"
    {20, 20945},  // QK8_OPERATION_PD_RESTORATION "Restoration"
    {21, 20552},  // QK8_OPERATION_EKM_ACTIVATION "EKM activation"
};

// Limits that a command exceeded (QK8_LIMIT_TYPE) and their catalogue names.
inline constexpr CODE_TO_MESSAGE_MAPS qk8_limit_type_msg_maps[] = {
    {0, 20496},   // QK8_LIMIT_TYPE_NONE "Limit type none"
    {1, 20497},   // QK8_LIMIT_TYPE_LD "Maximum configurable [STR_VD_OBJ]"
    {2, 20498},   // QK8_LIMIT_TYPE_PD "Maximum configurable [STR_PD_OBJ]"
    {3, 20499},   // QK8_LIMIT_TYPE_ARRAY "Limit type array"
    {4, 20500},   // QK8_LIMIT_TYPE_PD_PER_ARRAY "Maximum number of supported [STR_PD_OBJ] per array"
    {5, 20501},   // QK8_LIMIT_TYPE_SPANS "Limit type spans"
    {6, 20502},   // QK8_LIMIT_TYPE_DEDHSP "Limit type Dedicated [STR_OBJ_SPARE]"
    {7, 20503},   // QK8_LIMIT_TYPE_HSP "Limit type global [STR_OBJ_SPARE]"
    {8, 20504},   // QK8_LIMIT_TYPE_LD_PER_ARRAY "Limit type [STR_VD_OBJ] per array"
    {9, 20505},   // QK8_LIMIT_TYPE_ARRAY_PER_DEDHSP "Limit type array per Dedicated [STR_OBJ_SPARE]"
    {10, 20506},  // QK8_LIMIT_TYPE_HOST_PD "Maximum configurable host pd"
    {11, 20507},  // QK8_LIMIT_TYPE_ADV_HOST_PD "Maximum configurable adv host pd"
    {12, 20508},  // QK8_LIMIT_TYPE_NON_SINGLE_DRIVE_R0_LD "Maximum Non-Single [STR_PD_OBJ] R0 [STR_VD_OBJ]s configured"
    {13, 20542},  // QK8_LIMIT_TYPE_PREPARE_TIMEOUT "Maximum allowed timeout"
    {14, 20543},  // QK8_LIMIT_TYPE_ESCROW_KEY "Limit type escrow keys"
    {15, 20551},  // QK8_LIMIT_TYPE_CTRL_FUNC_LD_PD_MAP "Device type is incompatible with the [STR_CTRL_OBJ] function or
                  // exceeded the device association limit"
};

// Drive mixes that an array refuses (QK8_PDMIX_TYPE) and their catalogue names.
inline constexpr CODE_TO_MESSAGE_MAPS qk8_pdmix_type_msg_maps[] = {
    {0, 20510},   // QK8_PDMIX_TYPE_NONE "Pdmix type unknown"
    {1, 20511},   // QK8_PDMIX_TYPE_HDD_SSD "HDD and SSD mixing"
    {2, 20512},   // QK8_PDMIX_TYPE_NVME "NVMe and non-NVMe mixing"
    {3, 20513},   // QK8_PDMIX_TYPE_HDD_SAS_SATA "SAS-HDD and SATA-HDD mixing"
    {4, 20514},   // QK8_PDMIX_TYPE_SSD_SAS_SATA "SAS-SSD and SATA-SSD mixing"
    {5, 20515},   // QK8_PDMIX_TYPE_SED "SED and non-SED mixing for security enabled arrays"
    {6, 20516},   // QK8_PDMIX_TYPE_SED_TYPE "SED type (ENTERPRISE, OPAL or RUBY) mixing for security enabled arrays"
    {7, 20517},   // QK8_PDMIX_TYPE_4K_512 "Pdmix type 4k 512"
    {8, 20518},   // QK8_PDMIX_TYPE_UNMAP "Pdmix type unmap"
    {9, 20519},   // QK8_PDMIX_TYPE_WSUNMAP "Pdmix type wsunmap"
    {10, 20520},  // QK8_PDMIX_TYPE_AU_COUNT "Pdmix type NS/LU count"
    {11, 20521},  // QK8_PDMIX_TYPE_WR_UNCOR_NOT_SUP "Pdmix type WR_UNCOR and ldbbm"
    {12, 20522},  // QK8_PDMIX_TYPE_PRP_SGL "Pdmix type PRP/SGL"
};

// SCSI status byte.
inline constexpr __ERROR_CODE_TO_DESCRIPTION_MAPS mpi3_scsiStatus_maps[] = {
    {0x00, "Success"},
    {0x02, "SCSI Status: Check Condition"},
    {0x04, "SCSI Status: Condition Met"},
    {0x08, "SCSI Status: Busy"},
    {0x10, "SCSI Status: Intermediate"},
    {0x14, "SCSI Status: Intermediate Condition Met"},
    {0x18, "SCSI Status: Reservation Conflict"},
    {0x22, "SCSI Status: Command Terminated"},
    {0x28, "SCSI Status: Task Set Full"},
    {0x30, "SCSI Status: ACA Active"},
    {0x40, "SCSI Status: Task Aborted"},
    {0, ""},
};

// MPI SCSI state. A state is compared as a number, not as bits: 3 yields both of its rows.
inline constexpr __ERROR_CODE_TO_DESCRIPTION_MAPS mpi3_scsiState_maps[] = {
    {0x03, "SCSI State: Sense Mask"},
    {0x00, "SCSI State: Sense Valid"},
    {0x01, "SCSI State: Sense Failed"},
    {0x02, "SCSI State: Sense Buffer Queue Empty"},
    {0x03, "SCSI State: Sense Not Available"},
    {0x04, "SCSI State: No SCSI Status"},
    {0x08, "SCSI State: Terminated"},
    {0x10, "SCSI State: Response Data Valid"},
    {0, ""},
};

// IOC status (low 15 bits).
inline constexpr __ERROR_CODE_TO_DESCRIPTION_MAPS mpi3_iocstatus_maps[] = {
    {0x0000, "Success"},
    {0x0001, "IOC Status: The Function code field is not supported by the IOC"},
    {0x0002, "IOC Status: The IOC cannot process the request at this time"},
    {0x0003, "IOC Status: The SGL is not supported or understood"},
    {0x0004, "IOC Status: An internal IOC hardware problem exists or a processing error has occurred"},
    {0x0006, "IOC Status: The IOC has insufficient resources to process the request at this time"},
    {0x0007, "IOC Status: A field in the message has an invalid value"},
    {0x0008, "IOC Status: The IOC is in the wrong state to process this request"},
    {0x000A, "IOC Status: The IOC has insufficient power to process this command"},
    {0x000B,
     "IOC Status: The ChangeCount value specified does not match the current IOC Configuration Change Count value"},
    {0x000C, "IOC Status: The command is blocked"},
    {0x000D, "IOC Status: The request is only supported by a Supervisor IOC"},
    {0x001F, "IOC Status: The request failed from the IOC standpoint"},
    {0x0020, "IOC Status: The configuration action is not supported"},
    {0x0021, "IOC Status: The configuration page type is not supported"},
    {0x0022, "IOC Status: The configuration page is not supported"},
    {0x0023, "IOC Status: The configuration has invalid data"},
    {0x0024, "IOC Status: The IOC cannot set defaults for this page"},
    {0x0025, "IOC Status: The configuration cannot be committed"},
    {0x0040, "IOC Status: The I/O operation completed successfully after several retries"},
    {0x0041, "IOC Status: The device does not support the task management function requested"},
    {0x0042, "IOC Status: The request message contained an out of range device handle"},
    {0x0043, "IOC Status: The specified device could not be selected or the device does not exist"},
    {0x0044, "IOC Status: The SCSI device attempted to transfer more data than the amount specified by the byte count"},
    {0x0045,
     "IOC Status: The SCSI device transferred less data than the amount specified in the DataLength field in the "
     "request message"},
    {0x0046, "IOC Status: An unrecoverable parity or CRC error caused termination of the SCSI I/O"},
    {0x0047, "IOC Status: An unrecoverable protocol error caused termination of the SCSI I/O"},
    {0x0048, "IOC Status: A ScsiTaskManagement request terminated the SCSI I/O"},
    {0x0049, "IOC Status: SCSI Residual mismatch and data Transfer is not reliable"},
    {0x004A, "IOC Status: The ScsiTaskManagement request failed"},
    {0x004B, "IOC Status: The IOC terminated the SCSI I/O"},
    {0x004C, "IOC Status: An external source caused termination of the SCSI I/O"},
    {0x004D, "IOC Status: The data in an EEDP I/O failed the logical block guard check"},
    {0x004E,
     "IOC Status: The logical block reference tag in the Protection Information of an EEDP I/O did not match the "
     "expected value"},
    {0x004F,
     "IOC Status: The logical block application tag in the Protection Information of an EEDP I/O did not match the "
     "expected value"},
    {0x0062, "IOC Status: The target host driver used an IoIndex value that is invalid or not in use on the IOC"},
    {0x0063, "IOC Status: The request was aborted at the request of the host using the TargetModeAbort request"},
    {0x0064, "IOC Status: The target cannot communicate to the Initiator of this I/O"},
    {0x0065, "IOC Status: The target cannot communicate to the Initiator of this I/O"},
    {0x006A, "IOC Status: The amount of data that the target actually transferred does not match the DataLength"},
    {0x006D, "IOC Status: Data was received with a data offset that was not expected"},
    {0x006E, "IOC Status: More than the expected amount of write data was received from the initiator"},
    {0x006F,
     "IOC Status: An information unit was received that was shorter than allowed by the protocol specification"},
    {0x0070, "IOC Status: The IOC timed out while waiting for a protocol specified ACK or NAK"},
    {0x0071, "IOC Status: The IOC received a NAK after sending a frame"},
    {0x0090, "IOC Status: The SMP target did not accept the SMP function"},
    {0x0091, "IOC Status: The SMP target attempted to transfer more data than the amount specified by the byte count"},
    {0x00A0, "IOC Status: The IOC released the diagnostic buffer at the request of the host"},
    {0x00B0, "IOC Status: The IOC does not support the specified Component Image"},
    {0x00B1, "IOC Status: The IOC has detected an invalid Component Image update sequence error"},
    {0x00B2, "IOC Status: The IOC has detected an error during Component Image validation"},
    {0x00B4,
     "IOC Status: The Component Image activation containing a Public Key update failed due to insufficient I/O Unit "
     "eFUSE"},
    {0x00B3, "IOC Status: The Component Image is unable to be updated due to a pending Public Key update"},
    {0x00C0, "IOC Status: Encrypted devices require a security key"},
    {0x00C1, "IOC Status: Request failed due to a security access violation"},
    {0x0F00, "IOC Status: The specified queue identifier is not valid"},
    {0x0F01, "IOC Status: The number of entries specified is not valid"},
    {0x0F02, "IOC Status: The MSIxIndex value specified is not valid"},
    {0x0F03, "IOC Status: The specified reply queue identifier is not valid"},
    {0x0F04, "IOC Status: The queue is not able to be deleted"},
    {0, ""},
};

// Log information of type 3 (low 28 bits), in the firmware's own order.
inline constexpr __ERROR_CODE_TO_DESCRIPTION_MAPS mpi3_iocloginfo_status_maps[] = {
    {0x103F1,
     "Activation validation - The update is not allowed: current FW had Legacy Enclosure support and new FW does not "
     "support the same."},
    {0x103F2, "Activation validation - The update is not allowed: NVRAM support unavailable."},
    {0x103F3,
     "Activation validation - The update is not allowed: New FW does not have support for the Hynix V8 NAND part "
     "installed on this board."},
    {0x103F4, "Activation validation - Image digest mismatch with manifest data."},
    {0x103F5,
     "Activation validation - The update is not allowed as Depopulation or Restore in progress on some drives and new "
     "FW does not support Depopulation."},
    {0x10403,
     "Activation validation - The update is not allowed as the chip revision is insufficient for use with the new FW"},
    {0x10404,
     "Activation validation - The update is not allowed as the current config contains Ruby drive and new FW does not "
     "support Ruby drive"},
    {0x10405,
     "Activation validation - The update is not allowed as the current FW Topology is not supported in new FW"},
    {0x10406,
     "Activation validation - The update is not allowed as the current config has NVMe Prp/Sgl mix in [STR_VD_OBJ] and "
     "new FW does not support the same"},
    {0x10407,
     "Activation validation - The update is not allowed as BGI is running on R1 or R5(drive count < 5) or R6(drive "
     "count < 7) and new FW does not support BGI on R1 or R5 (drive count < 5) or R6 (drive count < 7)"},
    {0x10408,
     "Activation validation - The update is not allowed as Enterprise Key Manager(EKM) is enabled over In-Band and new "
     "FW does not support EKM over In-Band"},
    {0x10409, "The image is not compatible with Hardware"},
    {0x10410, "The component is a duplicate"},
    {0x10411, "The component signature check failed"},
    {0x10412, "The image header is invalid"},
    {0x10413, "The TotalImageSize field does not match the value in previous requests for transferring the same image"},
    {0x10414,
     "ImageOffset is nonzero but does not match the sum of prior request's ImageOffset and SegmentSize fields"},
    {0x10415, "ImageOffset is nonzero but Signature1 does not match previous request"},
    {0x10416, "The image header signature does not match the one in the request or is invalid"},
    {0x10417, "Non zero offset specified but no download in progress"},
    {0x10418, "Failure to update firwmare signature at end of download"},
    {0x10419, "The SegmentSize must be at least big as an image header when ImageOffset is 0"},
    {0x1041A, "The IOC does not support flash so no flash based images accepted"},
    {0x1041B, "The IOC does not support non-flash images"},
    {0x1041C, "The total image size in the request does not match the one in the image header"},
    {0x1041D, "An image requiring activation requires a secondary offset specified in the image header"},
    {0x1041E, "The flash offset plus the image size is greater than the flash size"},
    {0x1041F, "Unknown Action value in CI_DOWNLOAD request"},
    {0x10420, "Nothing needs activation"},
    {0x10421, "Pinned cache condition detected"},
    {0x10422, "Pinned write journal condition detected"},
    {0x10423, "Activation request received but OCE in progress condition was detected"},
    {0x10424, "Activation validation - Could not locate image in secondary location to check"},
    {0x10425, "Activation validation - Invalid signature"},
    {0x10426, "Activation validation - Valid signature but unknown image type"},
    {0x10427, "Activation validation - Invalid image or extended image size"},
    {0x10428, "Activation validation - Invalid CRC"},
    {0x10429, "Activation validation - Invalid Checksum (extended image)"},
    {0x1042A, "Activation validation - BSP and APP image RMC interface versions don't match"},
    {0x1042B, "Activation validation - BSP and APP image ETP interface versions don't match"},
    {0x1042C, "Activation validation - Secure boot authentication failed"},
    {0x1042D,
     "Activation validation - Secure boot authentication with image key was ok but no valid EFUSE key matches"},
    {0x1042E, "Activation validation - Image not signed, can't validate"},
    {0x1042F, "Activation validation - The secure boot library failed to allocate heap space"},
    {0x10430, "Activation validation - The embedded key does not match the last public key in the image"},
    {0x10431, "Activation validation - BSP and APP image public key lists do not match"},
    {0x10432, "Activation validation - FMC and APP image public key lists do not match"},
    {0x10433,
     "Host controlled boot only supports offline activation requests per MPI spec but online activation requested"},
    {0x10434, "Activation validation - Package validation failed for BSP and APP version mismatch"},
    {0x10435, "Activation validation - Package validation failed for BIOS mismatch with envVar in APP"},
    {0x10436, "The ForceFMC bit was set in the request MsgFlags but the download request is not for an FMC image"},
    {0x10437, "The IOC does not support activation with non-flash images"},
    {0x10438, "The IOC does not support flash based images"},
    {0x10439, "The SPD data failed to get written to the SPD EEPROM"},
    {0x1043A, "Activation Program Image - Invalid Checksum/CRC in target"},
    {0x1043B, "Activation Program Image - Target not responding"},
    {0x1043C, "Activation Program Image - Unrecognized OEM, programming not possible"},
    {0x1043D, "Activation Program Image - General failure during device image programming"},
    {0x1043E, "Activation Validation - Unknown package manifest type"},
    {0x1043F, "Activation validation - Package manifest referenced image details do not match what was found in flash"},
    {0x10440, "Activation validation - Package manifest referenced image not found in flash to verify"},
    {0x10441,
     "Activation validation - Chip ID for current board does not match chip ID found in SBR of a downloaded BSP image "
     "or an active SBR's PCI IDs do not match"},
    {0x10442, "Activation validation - The update is not allowed as it failed the feature compatibility check"},
    {0x10443, "An online activation request was received but an offline activation is required"},
    {0x10444, "An offline activation is pending"},
    {0x10445, "A request to cancel an offline activation was received but no offline activation was pending"},
    {0x10446, "Image repair in progress"},
    {0x10447, "Activation validation - No efuse slots available"},
    {0x10448, "Activation validation - Update not allowed from RC/GCA/Point level to less than RC level"},
    {0x10449,
     "Activation validation - The update is not allowed as Sanitize is in progress on some drives and new FW does not "
     "support Sanitize"},
    {0x1044A,
     "Activation validation - The update is not allowed as SED Passthrough on JBOD is enabled and JBOD is configured "
     "on FDE drive."},
    {0x1044B,
     "Activation validation - The update is not allowed. Some of [STR_VD_DET_OBJ]'s are writesame/Unmap configured and "
     "new FW does not support writesame/Unmap feature."},
    {0x1044C,
     "Activation validation - The security version check failed. New image version is less than the current image "
     "version."},
    {0x1044D,
     "Activation validation - The security version check failed. New image version is less than the SOTP (efuse) "
     "current version."},
    {0x1044E,
     "Activation validation - The update is not allowed. SMR drives are present and new firmware does not support SMR "
     "drives."},
    {0x1044F,
     "Activation validation - The update is not allowed as [STR_VD_OBJ] Erase is in progress and the new FW does not "
     "have fixes for resuming the [STR_VD_OBJ] Erase and also new FW may not be able to resume it properly."},
    {0x10402,
     "Activation validation - The update is not allowed as OCE is in progress and the new FW does not support OCE."},
    {0x10401, "FW update module is not ready to receive update requests."},
    {0x10400,
     "Activation validation - The update is not allowed as [STR_JBOD_OBJ] is configured or Background operation is "
     "active on MultiLun device."},
    {0x1040A,
     "Activation validation - The update is not allowed as some of [STR_VD_DET_OBJ]'s are Read Ahead configured and "
     "new FW does not support Read Ahead feature."},
    {0x103FF,
     "Activation validation - The update is not allowed as Current LKM security parameters contain non-printable "
     "characters and the new FW does not support them."},
    {0x103FE,
     "Activation validation - The update is not allowed:SID credentials may be changed making drives unable to be "
     "importable."},
    {0x103FD, "Activation validation - SPD data cannot be downloaded when DDR is not available (non-RAID mode)."},
    {0x103FC,
     "Activation validation - The update is not allowed because the incoming firmware has incompatible Controller "
     "Function Profile."},
    {0x103FB,
     "Activation validation - Incoming FW attempts to disable the device assignment for an IOC that has assigned "
     "devices. Try FW update after unassigning them."},
    {0x103F9,
     "Activation validation - The image header fields LoadAddress, StartAddress, or DataSize are invalid in "
     "combination with each other."},
    {0x103FA, "Request to activate but pinned micro write journal condition detected."},
    {0x103F7,
     "Activation validation - The update is not allowed: New FW does not have support for the Kioxia BICS5 NAND part "
     "installed on this board."},
    {0x103F8,
     " Activation validation - The update is not allowed: There is at least one Logical drive which was exposed as SSD "
     "in HVX environment but the new firmware does not support the HVX SSD feature."},
    {0x103F6,
     "Activation validation - The update is not allowed: There is at least one secured dedicated [STR_OBJ_HOTSPARE]."},
    {0x10490,
     "Activation validation - The update is not allowed:SID credential management ownership change is pending."},
    {0x103F0,
     "Activation validation - The update is not allowed: New firmware does not support connected Enclosure(s)."},
    {0x103EF, "Activation validation - The update is not allowed: New firmware does not support the EVP SAS/SATA only"},
    {0x10492, "Download validation - The update is not allowed because of version mismatch. Min version: (8.18.0)."},
    {0, ""},
};

#pragma once
// Operation codes and fixed values of the published drive command sets (SCSI SPC
// and SBC, SAT, ATA, NVMe admin, SMP, TCG Level 0 Discovery) that the library sends
// to drives and the simulated drives answer, and the reading of SCSI sense data.
#include "base/Types.h"

enum : U8 {
    SCSI_TEST_UNIT_READY = 0x00,
    SCSI_INQUIRY = 0x12,
    SCSI_MODE_SENSE_6 = 0x1A,
    SCSI_READ_CAPACITY_10 = 0x25,
    SCSI_READ_10 = 0x28,
    SCSI_LOG_SENSE = 0x4D,
    SCSI_ATA_PASS_THROUGH_16 = 0x85,
    SCSI_SERVICE_ACTION_IN_16 = 0x9E,
    SCSI_REPORT_LUNS = 0xA0,
    SCSI_ATA_PASS_THROUGH_12 = 0xA1,
    SCSI_SECURITY_PROTOCOL_IN = 0xA2,
    SCSI_SECURITY_PROTOCOL_OUT = 0xB5,
};
constexpr U8 SCSI_SAI_READ_CAPACITY_16 = 0x10;

// INQUIRY vital product data pages.
enum : U8 {
    SCSI_VPD_SUPPORTED_PAGES = 0x00,
    SCSI_VPD_UNIT_SERIAL_NUMBER = 0x80,
    SCSI_VPD_DEVICE_IDENTIFICATION = 0x83,
    SCSI_VPD_BLOCK_DEVICE_CHARACTERISTICS = 0xB1,
};

// Mode pages, page control values (already in bits 7-6) and the log page.
enum : U8 {
    SCSI_MODE_PAGE_CONTROL = 0x0A,
    SCSI_MODE_PAGE_CACHING = 0x08,
    SCSI_MODE_PAGE_POWER_CONDITION = 0x1A,
    SCSI_MODE_PC_CURRENT = 0x00,
    SCSI_MODE_PC_CHANGEABLE = 0x40,
    SCSI_MODE_PC_DEFAULT = 0x80,
    SCSI_LOG_PAGE_TEMPERATURE = 0x0D,
};

// Sense keys.
enum : U8 {
    SCSI_SENSE_NO_SENSE = 0x0,
    SCSI_SENSE_RECOVERED_ERROR = 0x1,
    SCSI_SENSE_NOT_READY = 0x2,
    SCSI_SENSE_MEDIUM_ERROR = 0x3,
    SCSI_SENSE_HARDWARE_ERROR = 0x4,
    SCSI_SENSE_ILLEGAL_REQUEST = 0x5,
    SCSI_SENSE_UNIT_ATTENTION = 0x6,
    SCSI_SENSE_DATA_PROTECT = 0x7,
    SCSI_SENSE_BLANK_CHECK = 0x8,
    SCSI_SENSE_VENDOR_SPECIFIC = 0x9,
    SCSI_SENSE_COPY_ABORTED = 0xA,
    SCSI_SENSE_ABORTED_COMMAND = 0xB,
};

// Additional sense codes the library tells apart, and the one a device gives for a
// command its state does not allow.
enum : U8 {
    SCSI_ASC_INVALID_OPCODE = 0x20,
    SCSI_ASC_INVALID_FIELD_IN_CDB = 0x24,
    SCSI_ASC_COMMAND_SEQUENCE_ERROR = 0x2C,
};

// Sense data response codes: fixed and descriptor format, current and deferred.
enum : U8 {
    SCSI_SENSE_FIXED_CURRENT = 0x70,
    SCSI_SENSE_FIXED_DEFERRED = 0x71,
    SCSI_SENSE_DESC_CURRENT = 0x72,
    SCSI_SENSE_DESC_DEFERRED = 0x73,
};

struct ScsiSense {
    U8 key = 0;
    U8 asc = 0;
    U8 ascq = 0;
};

// Reads key, code and qualifier of sense data in either format; false (and the
// fields untouched) for any other response code. `sense` holds at least 14 bytes.
inline bool scsiParseSense(const U8* sense, ScsiSense* out)
{
    U8 code = sense[0] & 0x7F;
    if (code == SCSI_SENSE_FIXED_CURRENT || code == SCSI_SENSE_FIXED_DEFERRED) {
        out->key = sense[2] & 0x0F;
        out->asc = sense[12];
        out->ascq = sense[13];
        return true;
    }
    if (code == SCSI_SENSE_DESC_CURRENT || code == SCSI_SENSE_DESC_DEFERRED) {
        out->key = sense[1] & 0x0F;
        out->asc = sense[2];
        out->ascq = sense[3];
        return true;
    }
    return false;
}

// ATA commands (through ATA PASS-THROUGH) and the PIO data-in protocol byte values.
enum : U8 {
    ATA_IDENTIFY_DEVICE = 0xEC,
    ATA_SECURITY_SET_PASSWORD = 0xF1,
    ATA_SECURITY_UNLOCK = 0xF2,
    ATA_SECURITY_ERASE_UNIT = 0xF4,
    ATA_SECURITY_DISABLE_PASSWORD = 0xF6,
};
constexpr U8 SAT_PROTOCOL_PIO_DATA_IN = 0x08;  // protocol 4 in bits 4-1
constexpr U8 SAT_FLAGS_FROM_DEVICE_BYTES_FEATURES = 0x0E;

// Whether an ATA command carries a password.
inline bool ataCommandCarriesSecrets(U8 command)
{
    return command == ATA_SECURITY_SET_PASSWORD || command == ATA_SECURITY_UNLOCK ||
           command == ATA_SECURITY_ERASE_UNIT || command == ATA_SECURITY_DISABLE_PASSWORD;
}

// Whether a CDB carries credentials (security protocol out, ATA security commands).
inline bool scsiCdbCarriesSecrets(const U8* cdb)
{
    if (cdb[0] == SCSI_SECURITY_PROTOCOL_OUT)
        return true;
    if (cdb[0] == SCSI_ATA_PASS_THROUGH_16)
        return ataCommandCarriesSecrets(cdb[14]);
    if (cdb[0] == SCSI_ATA_PASS_THROUGH_12)
        return ataCommandCarriesSecrets(cdb[9]);
    return false;
}

// NVMe admin commands and Identify CNS values.
enum : U8 {
    NVME_ADMIN_IDENTIFY = 0x06,
    NVME_ADMIN_SECURITY_SEND = 0x81,
    NVME_ADMIN_SECURITY_RECEIVE = 0x82,
};
enum : U32 {
    NVME_IDENTIFY_CNS_NAMESPACE = 0,
    NVME_IDENTIFY_CNS_CONTROLLER = 1,
};
constexpr U32 NVME_IDENTIFY_DATA_SIZE = 4096;

// Security protocol 1, Level 0 Discovery, and the feature codes of its descriptors.
constexpr U8 TCG_SECURITY_PROTOCOL_1 = 0x01;
constexpr U16 TCG_LEVEL0_DISCOVERY_COMID = 0x0001;
enum : U16 {
    TCG_FEATURE_TPER = 0x0001,
    TCG_FEATURE_LOCKING = 0x0002,
    TCG_FEATURE_ENTERPRISE_SSC = 0x0100,
    TCG_FEATURE_OPAL_SSC_V2 = 0x0203,
    TCG_FEATURE_RUBY_SSC = 0x0304,
};

// SMP functions.
enum : U8 {
    SMP_FRAME_TYPE_REQUEST = 0x40,
    SMP_FRAME_TYPE_RESPONSE = 0x41,
    SMP_REPORT_GENERAL = 0x00,
    SMP_DISCOVER = 0x10,
};

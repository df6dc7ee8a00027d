#pragma once
// The library entry's command codes, by type, and the row of each code the facade sends.
// Kept apart from the request records (wire/Ak8Types.h), which nearly every source
// includes: a new code rebuilds only what names codes.
#include "base/Types.h"
#include "wire/Ak8Types.h"

enum AK8_LIB_CMD : U16 {
    AK8_INIT_LIB = 0,
    AK8_REGISTER_AEN = 1,
    AK8_UNREGISTER_AEN = 2,
    AK8_GET_CTRL_LIST = 3,
    AK8_GET_LIB_PARAMETERS = 4,
    AK8_SET_LIB_PARAMETERS = 5,
    AK8_EXIT_LIB = 6,
    AK8_OOB_PARAMS_GET = 7,
    AK8_OOB_PARAMS_SET = 8,
    AK8_SET_DEBUG_LOG_MODE = 9,
    AK8_SET_UEFI_QSD_DRIVER_INFO = 10,
};

enum AK8_CTRL_CMD : U16 {
    AK8_DOWNLOAD_COMPONENT_IMAGE = 0x100,
    AK8_GET_TOPOLOGY_INFO = 0x101,
    AK8_GET_PCI_INFO = 0x102,
    AK8_OS_DEVICE_NAME = 0x103,
    AK8_GET_BOOT_DEVICE_INFO = 0x104,
    AK8_UPLOAD_CTRL_FLASH_IMAGES = 0x105,
    AK8_CLEAR_CTRL_FLASH = 0x106,
    AK8_RESET_ADAPTER = 0x107,
    AK8_GET_ADAPTER_STAT_LIST = 0x108,
    AK8_FLASH_DRIVER_LIBRARY_VERSION_GET = 0x109,
    AK8_RTTRACE_ALL = 0x10a,
    AK8_READ_COMPONENT_IMAGE_DETAILS = 0x10b,
    AK8_LOG_MSG_TO_DIAG_BUFFER = 0x10c,
    AK8_GET_IOC_CHANGE_COUNT = 0x10d,
    AK8_REFRESH_CTRL_CACHE = 0x10e,
    AK8_REGISTER_HOST_DIAGNOSTIC_BUFFER = 0x10f,
    AK8_QUERY_HOST_DIAGNOSTIC_BUFFER = 0x110,
    AK8_REFRESH_HOST_DIAGNOSTIC_BUFFER = 0x111,
    AK8_UPLOAD_HOST_DIAGNOSTIC_BUFFER = 0x112,
    AK8_MANAGE_HOST_DIAGNOSTIC_BUFFER = 0x113,
};

enum AK8_PASSTHRU_CMD : U16 {
    AK8_SCSI_PASSTHRU = 0x200,
    AK8_SMP_PASSTHRU = 0x201,
    AK8_DCMD_PASSTHRU = 0x202,
    AK8_NVME_ENCAP_PASSTHRU = 0x203,
    AK8_MPI_CONFIG_PAGE_PASSTHRU = 0x204,
    AK8_MPI_MSG_PASSTHRU = 0x205,
    AK8_TRAX_PASSTHRU = 0x206,
    AK8_NVME_PASSTHRU = 0x207,
};

enum AK8_EVENT_CMD : U16 {
    AK8_EVENT_GET_SEQNUM = 0x300,
    AK8_EVENT_GET_COUNT = 0x301,
    AK8_EVENT_GET_LOG = 0x302,
    AK8_EVENT_GET_PRINT_STRINGS = 0x303,
    AK8_EVENT_CLEAR = 0x304,
    AK8_BOOT_EVENT_ACKNOWLEDGE = 0x305,
    AK8_EVENT_REFRESH_PRINT_STRINGS = 0x306,
};

// Every library command the facade sends: its type, code, name and the facade method
// that sends it (tests/facade/facade_commands_test.cpp holds it to the facade's sources).
struct AK8_COMMAND_ENTRY {
    U8 cmdType;
    U16 cmd;
    const char* name;
    const char* method;
};

inline constexpr AK8_COMMAND_ENTRY kAk8FacadeCommands[] = {
    {AK8_LIB_CMD_TYPE, AK8_GET_CTRL_LIST, "AK8_GET_CTRL_LIST", "ArkLIBFacadeCtrl::getControllerList"},
    {AK8_CTRL_CMD_TYPE, AK8_DOWNLOAD_COMPONENT_IMAGE, "AK8_DOWNLOAD_COMPONENT_IMAGE",
     "ArkLIBFacadeImage::downloadComponentImage"},
    {AK8_CTRL_CMD_TYPE, AK8_GET_TOPOLOGY_INFO, "AK8_GET_TOPOLOGY_INFO", "ArkLIBFacadeDevicePassthru::getTopology"},
    {AK8_CTRL_CMD_TYPE, AK8_GET_PCI_INFO, "AK8_GET_PCI_INFO", "ArkLIBFacadeCtrl::getPCIInfo"},
    {AK8_CTRL_CMD_TYPE, AK8_OS_DEVICE_NAME, "AK8_OS_DEVICE_NAME", "ArkLIBFacadeCtrl::getOSDeviceNameList"},
    {AK8_CTRL_CMD_TYPE, AK8_GET_BOOT_DEVICE_INFO, "AK8_GET_BOOT_DEVICE_INFO", "ArkLIBFacadeCtrl::getBootDeviceInfo"},
    {AK8_CTRL_CMD_TYPE, AK8_UPLOAD_CTRL_FLASH_IMAGES, "AK8_UPLOAD_CTRL_FLASH_IMAGES",
     "ArkLIBFacadeImage::uploadComponentImage"},
    {AK8_CTRL_CMD_TYPE, AK8_RESET_ADAPTER, "AK8_RESET_ADAPTER", "ArkLIBFacadeCtrl::issueCtrlRestart"},
    {AK8_CTRL_CMD_TYPE, AK8_FLASH_DRIVER_LIBRARY_VERSION_GET, "AK8_FLASH_DRIVER_LIBRARY_VERSION_GET",
     "ArkLIBFacadeImage::readFlashComponentVersionInfo"},
    {AK8_CTRL_CMD_TYPE, AK8_RTTRACE_ALL, "AK8_RTTRACE_ALL", "ArkLIBFacadeDiag::issueRTTDumpRequest"},
    {AK8_CTRL_CMD_TYPE, AK8_READ_COMPONENT_IMAGE_DETAILS, "AK8_READ_COMPONENT_IMAGE_DETAILS",
     "ArkLIBFacadeImage::readFileComponentImageDetails"},
    {AK8_CTRL_CMD_TYPE, AK8_REGISTER_HOST_DIAGNOSTIC_BUFFER, "AK8_REGISTER_HOST_DIAGNOSTIC_BUFFER",
     "ArkLIBFacadeDiag::issueDiagBufferRegister"},
    {AK8_CTRL_CMD_TYPE, AK8_QUERY_HOST_DIAGNOSTIC_BUFFER, "AK8_QUERY_HOST_DIAGNOSTIC_BUFFER",
     "ArkLIBFacadeDiag::getDiagBufferQuery"},
    {AK8_CTRL_CMD_TYPE, AK8_REFRESH_HOST_DIAGNOSTIC_BUFFER, "AK8_REFRESH_HOST_DIAGNOSTIC_BUFFER",
     "ArkLIBFacadeDiag::issueDiagBufferRefresh"},
    {AK8_CTRL_CMD_TYPE, AK8_UPLOAD_HOST_DIAGNOSTIC_BUFFER, "AK8_UPLOAD_HOST_DIAGNOSTIC_BUFFER",
     "ArkLIBFacadeDiag::getDiagBufferRead"},
    {AK8_PASSTHRU_CMD_TYPE, AK8_SCSI_PASSTHRU, "AK8_SCSI_PASSTHRU", "ArkLIBFacadeDevicePassthru::issueSCSIPassthru"},
    {AK8_PASSTHRU_CMD_TYPE, AK8_SMP_PASSTHRU, "AK8_SMP_PASSTHRU", "ArkLIBFacadeDevicePassthru::issueSMPPassthru"},
    {AK8_PASSTHRU_CMD_TYPE, AK8_DCMD_PASSTHRU, "AK8_DCMD_PASSTHRU", "every DCMD request above"},
    {AK8_PASSTHRU_CMD_TYPE, AK8_NVME_ENCAP_PASSTHRU, "AK8_NVME_ENCAP_PASSTHRU",
     "ArkLIBFacadeDevicePassthru::issueNVMEPassthru"},
    {AK8_PASSTHRU_CMD_TYPE, AK8_MPI_CONFIG_PAGE_PASSTHRU, "AK8_MPI_CONFIG_PAGE_PASSTHRU",
     "ArkLIBFacadePassthru::issueMPIConfigPagePassthru"},
    {AK8_PASSTHRU_CMD_TYPE, AK8_MPI_MSG_PASSTHRU, "AK8_MPI_MSG_PASSTHRU",
     "ArkLIBFacadePassthru::issueMPIMessagePassthru, "
     "ArkLIBFacadeDevicePassthru::issueMPIMessagePassthruDiagBufferUpload"},
    {AK8_EVENT_CMD_TYPE, AK8_EVENT_GET_SEQNUM, "AK8_EVENT_GET_SEQNUM", "ArkLIBFacadeEvents::getEventSeqInfo"},
    {AK8_EVENT_CMD_TYPE, AK8_EVENT_GET_COUNT, "AK8_EVENT_GET_COUNT", "ArkLIBFacadeEvents::getEventCount"},
    {AK8_EVENT_CMD_TYPE, AK8_EVENT_GET_LOG, "AK8_EVENT_GET_LOG", "ArkLIBFacadeEvents::getEventLog"},
    {AK8_EVENT_CMD_TYPE, AK8_EVENT_CLEAR, "AK8_EVENT_CLEAR", "ArkLIBFacadeEvents::clearEventLog"},
    {AK8_EVENT_CMD_TYPE, AK8_BOOT_EVENT_ACKNOWLEDGE, "AK8_BOOT_EVENT_ACKNOWLEDGE",
     "ArkLIBFacadeEvents::ackEventSeqNum"},
};

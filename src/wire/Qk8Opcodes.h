#pragma once
// Every DCMD opcode and library command code the facade sends, in one table that the
// facade and the simulated firmware both read: the firmware checks the controller
// reference of exactly the requests marked here as carrying it.
#include <cstddef>

#include "base/Types.h"

enum : U8 {
    QK8_OP_SENDS = 1,    // records follow buffer 1
    QK8_OP_RETURNS = 2,  // records come back
    QK8_OP_REF = 4,      // controller reference in mailbox w[0], refreshed first
    QK8_OP_REF_W1 = 8,   // controller reference in mailbox w[1]
};

struct QK8_OPCODE_ENTRY {
    U32 opcode;
    const char* request;
    const char* method;
    U8 flags;
};

inline constexpr QK8_OPCODE_ENTRY kQk8Opcodes[] = {
    {0x00010000, "query list: bitmap of the objects that match a query type", "ArkLIBFacade::getQueryList",
     QK8_OP_RETURNS},
    {0x01010000, "controller information get", "ArkLIBFacade::getControllerInfo, ArkLIBFacade::getUpdatedCtrlRef",
     QK8_OP_RETURNS},
    {0x01020100, "controller properties get", "ArkLIBFacade::getCtrlProperties", QK8_OP_RETURNS},
    {0x01020200, "controller properties set", "ArkLIBFacade::setControllerProperties", QK8_OP_SENDS},
    {0x01030100, "patrol read pause", "ArkLIBFacadeQK::issuePROperation", QK8_OP_REF},
    {0x01030200, "patrol read resume", "ArkLIBFacadeQK::issuePROperation", QK8_OP_REF},
    {0x01040100, "patrol read status get", "ArkLIBFacadeQK::getPrStatus", QK8_OP_RETURNS},
    {0x01040200, "patrol read properties get", "ArkLIBFacade::getPrProperties", QK8_OP_RETURNS},
    {0x01040300, "patrol read properties set", "ArkLIBFacadeQK::setPrProperties", QK8_OP_SENDS},
    {0x01040400, "patrol read start", "ArkLIBFacadeQK::issuePROperation", QK8_OP_REF},
    {0x01040500, "patrol read stop", "ArkLIBFacadeQK::issuePROperation", QK8_OP_REF},
    {0x01050000, "restore factory defaults", "ArkLIBFacade::setFactoryDefaultSettings", QK8_OP_REF},
    {0x01050100, "factory repurpose", "ArkLIBFacade::setFactoryRepurpose", QK8_OP_REF},
    {0x01060100, "platform security information get", "ArkLIBFacade::getSPDMPsecInfo", QK8_OP_RETURNS},
    {0x01060200, "certificate signing request export", "ArkLIBFacade::exportPsecCSR", QK8_OP_SENDS | QK8_OP_RETURNS},
    {0x01060300, "signed certificate import", "ArkLIBFacade::importPsecCSR", QK8_OP_SENDS | QK8_OP_REF_W1},
    {0x01060400, "certificate signing request read", "ArkLIBFacade::readSlotPsecCSR", QK8_OP_RETURNS},
    {0x01060500, "security slot invalidate", "ArkLIBFacade::invalidateSlotPsecCSR", QK8_OP_REF_W1},
    {0x01070000, "non-volatile cache information get", "ArkLIBFacade::getNVCacheInfo", QK8_OP_RETURNS},
    {0x01070100, "non-volatile cache flash erase", "ArkLIBFacade::issueFlashEraseOperation",
     QK8_OP_RETURNS | QK8_OP_REF},
    {0x01070200, "non-volatile cache flash re-key", "ArkLIBFacadeQK::issuePROperation", QK8_OP_REF},
    {0x01080100, "scheduled consistency check status get", "ArkLIBFacadeQK::getCcStatus", QK8_OP_RETURNS},
    {0x01080200, "scheduled consistency check properties get", "ArkLIBFacadeQK::getCcProperties", QK8_OP_RETURNS},
    {0x01080300, "scheduled consistency check properties set", "ArkLIBFacadeQK::setCcProperties", QK8_OP_SENDS},
    {0x01090100, "controller lock key create", "ArkLIBFacadeQK::createCtrlLockKey", QK8_OP_SENDS},
    {0x01090301, "controller security key id get", "ArkLIBFacadeQK::getControllerKeyID", QK8_OP_RETURNS},
    {0x01090400, "controller re-key", "ArkLIBFacadeQK::rekeyController", QK8_OP_SENDS},
    {0x01090500, "controller secret key set", "ArkLIBFacadeQK::setControllerSecretKey", QK8_OP_SENDS | QK8_OP_REF},
    {0x01090600, "controller lock key destroy", "ArkLIBFacadeQK::destroyCtrlLockKey", QK8_OP_REF},
    {0x01090700, "controller escrow key clear", "ArkLIBFacadeQK::clearCtrlEscrowKey", QK8_OP_REF},
    {0x010a0100, "personality information get", "ArkLIBFacade::getControllerPersonality", QK8_OP_RETURNS},
    {0x010a0200, "personality set", "ArkLIBFacade::setControllerPersonality", QK8_OP_REF},
    {0x010b0100, "controller diagnostics run", "ArkLIBFacadeQK::startAdapterDiag",
     QK8_OP_SENDS | QK8_OP_RETURNS | QK8_OP_REF},
    {0x010d0100, "host information get", "ArkLIBFacade::getHostInformation", QK8_OP_RETURNS},
    {0x010e0100, "snapdump properties get", "ArkLIBFacade::getSnapdumPropInfo", QK8_OP_RETURNS},
    {0x010e0200, "snapdump properties set", "ArkLIBFacade::setSnapdumpProp", QK8_OP_SENDS},
    {0x010e0300, "stored snapdump list get", "ArkLIBFacade::getSnapdumpInfo", QK8_OP_RETURNS},
    {0x010e0400, "snapdump data read", "ArkLIBFacade::getSnapdumpData", QK8_OP_SENDS | QK8_OP_RETURNS},
    {0x010e0500, "stored snapdumps clear", "ArkLIBFacade::clearSnapdump", QK8_OP_REF},
    {0x010e0600, "on-demand snapdump take", "ArkLIBFacade::getOndemandSnapdumpInfo",
     QK8_OP_SENDS | QK8_OP_RETURNS | QK8_OP_REF},
    {0x010e0700, "enhanced snapdump settings set", "ArkLIBFacade::setEnhancedSnapdumpInfo", QK8_OP_SENDS | QK8_OP_REF},
    {0x010e0800, "enhanced debug snapdump clear", "ArkLIBFacade::clearEnhancedDebugSnapdump", QK8_OP_REF},
    {0x010e0900, "snapdump prepare", "ArkLIBFacade::issueSnapdumpPrepare", QK8_OP_REF},
    {0x010f0200, "debug port information get", "ArkLIBFacade::getCtrlDebugPortInformation", QK8_OP_RETURNS},
    {0x01100100, "key-encryption-key HMAC key information get", "ArkLIBFacade::getCtrlKekHmacKeyInformation",
     QK8_OP_RETURNS},
    {0x01100200, "key-encryption-key HMAC re-key", "ArkLIBFacade::setKekHmacRekey", QK8_OP_REF},
    {0x01300100, "SID credential information get", "ArkLIBFacade::getCtrlSIDOwnershipInfo", QK8_OP_RETURNS},
    {0x01300200, "SID ownership set", "ArkLIBFacade::setCtrlSIDOwnership", QK8_OP_REF},
    {0x01400100, "security version number information get", "ArkLIBFacade::getCtrlSvnMgmtInformation", QK8_OP_RETURNS},
    {0x01400200, "security version number commit", "ArkLIBFacade::commitCtrlSvnMgmtInformation", QK8_OP_REF},
    {0x02010000, "drive information get", "ArkLIBFacade::getDriveInfo", QK8_OP_RETURNS},
    {0x02020000, "drive addressable-unit (LUN, namespace) information get", "ArkLIBFacade::getDriveAUInfo",
     QK8_OP_RETURNS},
    {0x02030100, "drive state set", "ArkLIBFacadeQK::setDriveState", 0},
    {0x02040100, "rebuild start", "ArkLIBFacadeQK::issueDriveOperation", 0},
    {0x02040200, "rebuild stop", "ArkLIBFacadeQK::issueDriveOperation", 0},
    {0x02050100, "drive clear start", "ArkLIBFacadeQK::issueDriveOperation", 0},
    {0x02050200, "drive clear stop", "ArkLIBFacadeQK::issueDriveOperation", 0},
    {0x02060100, "drive operation progress get", "ArkLIBFacade::getDriveProgress", QK8_OP_RETURNS},
    {0x02070100, "drive locate start", "ArkLIBFacadeQK::issueDriveOperation", 0},
    {0x02070200, "drive locate stop", "ArkLIBFacadeQK::issueDriveOperation", 0},
    {0x02080100, "mark drive missing", "ArkLIBFacadeQK::issueDriveOperation", 0},
    {0x02080200, "replace missing drive", "ArkLIBFacadeQK::issueReplaceMissingDrive", 0},
    {0x02090100, "prepare drive for removal", "ArkLIBFacadeQK::issueDriveOperation", 0},
    {0x02090200, "undo prepare for removal", "ArkLIBFacadeQK::issueDriveOperation", 0},
    {0x020a0100, "drive allowed operations get", "ArkLIBFacadeQK::getPDAllowedOps", QK8_OP_RETURNS},
    {0x020b0100, "copyback start", "ArkLIBFacadeQK::issueDriveOperation", 0},
    {0x020b0200, "copyback stop", "ArkLIBFacadeQK::issueDriveOperation", 0},
    {0x020c0100, "drive operation suspend (rebuild, copyback or current)", "ArkLIBFacadeQK::suspendResumePdOps", 0},
    {0x020c0200, "drive operation resume", "ArkLIBFacadeQK::suspendResumePdOps", 0},
    {0x020d0100, "drive security key id get", "ArkLIBFacadeQK::getDriveKeyID", QK8_OP_RETURNS},
    {0x020d0300, "drive reprovision (PSID)", "ArkLIBFacadeQK::issueDriveOperation", QK8_OP_SENDS},
    {0x020d0400, "drive lock keys apply", "ArkLIBFacadeQK::setDriveLockKey", QK8_OP_SENDS | QK8_OP_RETURNS},
    {0x020d0500, "JBOD drive secure", "ArkLIBFacadeQK::issueDriveOperation", 0},
    {0x020d0600, "unconfigured-good drive secure", "ArkLIBFacadeQK::issueDriveOperation", 0},
    {0x020e0100, "drive secure erase information get", "ArkLIBFacadeQK::getDriveSecureEraseInfo", QK8_OP_RETURNS},
    {0x020e0200, "drive secure erase start", "ArkLIBFacadeQK::startDriveSecureErase", QK8_OP_SENDS},
    {0x020e0300, "drive secure erase stop", "ArkLIBFacadeQK::abortDriveSecureErase", 0},
    {0x020f0100, "drive firmware download prepare", "ArkLIBFacade::sendDriveFWDownloadCommand", QK8_OP_SENDS},
    {0x020f0200, "drive firmware download complete", "ArkLIBFacade::sendDriveFWDownloadCommand", QK8_OP_SENDS},
    {0x020f0300, "drive mirror I/O", "ArkLIBFacade::sendDriveMirrorIO", QK8_OP_SENDS | QK8_OP_RETURNS},
    {0x02110100, "drive recovery start", "ArkLIBFacadeQK::issueDriveOperation", 0},
    {0x02110200, "drive recovery stop", "ArkLIBFacadeQK::issueDriveOperation", 0},
    {0x02120100, "NVMe drive reconfigure information get", "ArkLIBFacade::getReconfigurInfo", QK8_OP_RETURNS},
    {0x02120200, "NVMe drive reconfigure start", "ArkLIBFacade::issueDriveReconfigure", QK8_OP_SENDS},
    {0x02120300, "NVMe drive reconfigure stop", "ArkLIBFacadeQK::issueDriveOperation", 0},
    {0x02130000, "drive power state set", "ArkLIBFacade::setDrivePowerState", QK8_OP_SENDS | QK8_OP_RETURNS},
    {0x03020000, "logical drive information get", "ArkLIBFacadeQK::getVolumeInfo", QK8_OP_RETURNS},
    {0x03030000, "logical drive properties get", "ArkLIBFacadeQK::getQkLdProperties", QK8_OP_RETURNS},
    {0x03040000, "logical drive properties set", "ArkLIBFacadeQK::setLDProperties", QK8_OP_SENDS},
    {0x03050100, "consistency check start", "ArkLIBFacadeQK::issueVirtualDiskOperation", 0},
    {0x03050200, "consistency check stop", "ArkLIBFacadeQK::issueVirtualDiskOperation", 0},
    {0x03050300, "background initialisation stop", "ArkLIBFacadeQK::issueVirtualDiskOperation", 0},
    {0x03060100, "initialisation start (fast or full)", "ArkLIBFacadeQK::issueVirtualDiskOperation", 0},
    {0x03060200, "initialisation stop", "ArkLIBFacadeQK::issueVirtualDiskOperation", 0},
    {0x03070100, "capacity expansion start", "ArkLIBFacadeQK::issueStartOCE", QK8_OP_SENDS},
    {0x03070200, "capacity expansion information get", "ArkLIBFacadeQK::getOCEInformation", QK8_OP_RETURNS},
    {0x03080100, "logical drive operation progress get", "ArkLIBFacadeQK::getQKLdProgress", QK8_OP_RETURNS},
    {0x03090000, "logical drive delete", "ArkLIBFacadeQK::deleteLD", 0},
    {0x030a0100, "logical drive locate start", "ArkLIBFacadeQK::issueVirtualDiskOperation", 0},
    {0x030a0200, "logical drive locate stop", "ArkLIBFacadeQK::issueVirtualDiskOperation", 0},
    {0x030b0100, "logical drive allowed operations get", "ArkLIBFacadeQK::getLDAllowedOps", QK8_OP_RETURNS},
    {0x030c0000, "logical drive make secure", "ArkLIBFacadeQK::issueVirtualDiskOperation", 0},
    {0x030d0000, "pinned cache discard", "ArkLIBFacadeQK::clearPinnedCache", QK8_OP_SENDS},
    {0x030e0100, "bad-block table clear", "ArkLIBFacadeQK::clearLdBBMT", 0},
    {0x030e0200, "bad-block log get", "ArkLIBFacadeQK::getLdBBMLog", QK8_OP_RETURNS},
    {0x030e0300, "bad-block logs of all logical drives get", "ArkLIBFacadeQK::getLdBBMLogAll", QK8_OP_RETURNS},
    {0x030f0100, "logical drive operation suspend", "ArkLIBFacadeQK::issueVirtualDiskOperation", 0},
    {0x030f0200, "logical drive operation resume", "ArkLIBFacadeQK::issueVirtualDiskOperation", 0},
    {0x03100100, "logical drive secure erase information get", "ArkLIBFacadeQK::getVDSecureEraseInfo", QK8_OP_RETURNS},
    {0x03100200, "logical drive secure erase start", "ArkLIBFacadeQK::startLDSecureErase", QK8_OP_SENDS},
    {0x03100300, "logical drive secure erase stop", "ArkLIBFacadeQK::abortLDSecureErase", 0},
    {0x04010000, "configuration get", "ArkLIBFacadeQK::getConfigInfo, ArkLIBFacadeQK::getVDConfigInfo", QK8_OP_RETURNS},
    {0x04020000, "configuration add (create logical drives)", "ArkLIBFacadeQK::createVirtualDisk",
     QK8_OP_SENDS | QK8_OP_RETURNS},
    {0x04030000, "configuration clear", "ArkLIBFacadeQK::clearConfiguration", QK8_OP_REF},
    {0x04040000, "hot spare create", "ArkLIBFacadeQK::createHotSpare", QK8_OP_SENDS},
    {0x04050000, "hot spare remove", "ArkLIBFacadeQK::removeHotSpare", 0},
    {0x04060000, "span list get", "ArkLIBFacadeQK::getLDSpanList", QK8_OP_RETURNS},
    {0x04080100, "auto-configuration get", "ArkLIBFacade::getAutoConfigurationInfo", QK8_OP_RETURNS},
    {0x04080200, "auto-configuration set", "ArkLIBFacade::setAutoConfigurationInfo", QK8_OP_SENDS},
    {0x04080300, "auto-configuration set and apply immediately", "ArkLIBFacade::setAutoConfigurationInfo",
     QK8_OP_SENDS | QK8_OP_RETURNS},
    {0x04090000, "array resize", "ArkLIBFacadeQK::reSizeArray", QK8_OP_SENDS},
    {0x04090100, "foreign configuration scan", "ArkLIBFacadeQK::scanForeignConfig", QK8_OP_RETURNS},
    {0x04090200, "foreign configuration get", "ArkLIBFacadeQK::getConfigInfo, ArkLIBFacadeQK::getVDConfigInfo",
     QK8_OP_RETURNS},
    {0x04090300, "foreign configuration import", "ArkLIBFacadeQK::importForeignConfig", QK8_OP_REF},
    {0x04090400, "foreign configuration clear", "ArkLIBFacadeQK::clearForeignConfig", QK8_OP_REF},
    {0x05010000, "enclosure information get", "ArkLIBFacade::getEnclInfo, ArkLIBFacade::getUpdatedEnclRef",
     QK8_OP_RETURNS},
    {0x05020000, "drive DFC power state set", "ArkLIBFacadeQK::setDriveDfcState", 0},
    {0x06010000, "controller function information get", "ArkLIBFacade::getControllerFunctionInfo", QK8_OP_RETURNS},
    {0x06020100, "controller function properties get", "ArkLIBFacade::getControllerFuncProperties", QK8_OP_RETURNS},
    {0x06020200, "controller function properties set", "ArkLIBFacade::setControllerFuncProperties", QK8_OP_SENDS},
    {0x06030100, "function-to-drive map get", "ArkLIBFacade::getControllerFuncPDMapInfo", QK8_OP_RETURNS},
    {0x06030200, "function-to-drive map set", "ArkLIBFacade::setControllerFuncPDMap", QK8_OP_SENDS},
    {0x06030300, "function-to-logical-drive map get", "ArkLIBFacade::getControllerFuncLDMapInfo", QK8_OP_RETURNS},
    {0x06030400, "function-to-logical-drive map set", "ArkLIBFacade::setControllerFuncLDMap", QK8_OP_SENDS},
    {0x06040100, "function profile information get", "ArkLIBFacade::getControllerFuncProfileInfo", QK8_OP_RETURNS},
    {0x06040200, "function profile select", "ArkLIBFacade::setControllerFuncProfileInfo", QK8_OP_REF},
    {0x06050100, "function auto-assign policy get", "ArkLIBFacade::getFunctionAutoAssignInfo", QK8_OP_RETURNS},
    {0x06050200, "function auto-assign policy set", "ArkLIBFacade::setAutoAssignPolicy", QK8_OP_SENDS | QK8_OP_REF},
    {0x06050300, "function auto-assign policy apply immediately", "ArkLIBFacade::setImmedAutoAssignPolicy",
     QK8_OP_SENDS | QK8_OP_RETURNS | QK8_OP_REF},
    {0x07010000, "energy pack status get", "ArkLIBFacade::getEnergyPackStatus", QK8_OP_RETURNS},
    {0x07020000, "energy pack VPD get", "ArkLIBFacade::getEnergyPackVPDInfo", QK8_OP_RETURNS},
    {0x07030000, "energy pack learn cycle start", "ArkLIBFacade::startEPackLearn", QK8_OP_REF},
    {0x07040100, "energy pack properties get", "ArkLIBFacade::getEnergyPackProperties", QK8_OP_RETURNS},
    {0x07040200, "energy pack properties set", "ArkLIBFacade::setEnergyPackProperties", QK8_OP_SENDS},
    {0x08010000, "SAS phy connections get", "ArkLIBFacade::getSASPhyConnectionsInfo", QK8_OP_RETURNS},
    {0x08020000, "SAS phy link speed set", "ArkLIBFacade::setSASPhyLinkspeedControl", QK8_OP_SENDS | QK8_OP_REF},
    {0x09010000, "PCIe lane connections get", "ArkLIBFacade::getPCIeLaneConnectionsInfo", QK8_OP_RETURNS},
    {0x09020000, "PCIe lane speed set", "ArkLIBFacade::setPCIeLanespeedControl", QK8_OP_SENDS | QK8_OP_REF},
    {0x0b010000, "drive performance monitoring status get", "ArkLIBFacade::getDPMStatus", QK8_OP_RETURNS},
    {0x0b020000, "drive performance monitoring properties get", "ArkLIBFacade::getDPMProperties", QK8_OP_RETURNS},
    {0x0b030000, "drive performance monitoring properties set", "ArkLIBFacade::setDPMProperties", QK8_OP_SENDS},
    {0x0b040000, "drive performance monitoring data get", "ArkLIBFacade::getDpmData", QK8_OP_RETURNS},
    {0x0b050000, "drive performance monitoring start", "ArkLIBFacade::startDPM", QK8_OP_SENDS},
    {0x0b060000, "drive performance monitoring stop", "ArkLIBFacade::stopDPM", 0},
    {0x0b070000, "drive performance monitoring data delete", "ArkLIBFacade::deleteDPM", 0},
};

struct AK8_COMMAND_ENTRY {
    U8 cmdType;
    U16 cmd;
    const char* name;
    const char* method;
};

inline constexpr AK8_COMMAND_ENTRY kAk8FacadeCommands[] = {
    {0, 3, "AK8_GET_CTRL_LIST", "ArkLIBFacade::getControllerList"},
    {1, 0x100, "AK8_DOWNLOAD_COMPONENT_IMAGE", "ArkLIBFacade::downloadComponentImage"},
    {1, 0x101, "AK8_GET_TOPOLOGY_INFO", "ArkLIBFacade::getTopology"},
    {1, 0x102, "AK8_GET_PCI_INFO", "ArkLIBFacade::getPCIInfo"},
    {1, 0x103, "AK8_OS_DEVICE_NAME", "ArkLIBFacade::getOSDeviceNameList"},
    {1, 0x104, "AK8_GET_BOOT_DEVICE_INFO", "ArkLIBFacade::getBootDeviceInfo"},
    {1, 0x105, "AK8_UPLOAD_CTRL_FLASH_IMAGES", "ArkLIBFacade::uploadComponentImage"},
    {1, 0x107, "AK8_RESET_ADAPTER", "ArkLIBFacade::issueCtrlRestart"},
    {1, 0x109, "AK8_FLASH_DRIVER_LIBRARY_VERSION_GET", "ArkLIBFacade::readFlashComponentVersionInfo"},
    {1, 0x10a, "AK8_RTTRACE_ALL", "ArkLIBFacade::issueRTTDumpRequest"},
    {1, 0x10b, "AK8_READ_COMPONENT_IMAGE_DETAILS", "ArkLIBFacade::readFileComponentImageDetails"},
    {1, 0x10f, "AK8_REGISTER_HOST_DIAGNOSTIC_BUFFER", "ArkLIBFacade::issueDiagBufferRegister"},
    {1, 0x110, "AK8_QUERY_HOST_DIAGNOSTIC_BUFFER", "ArkLIBFacade::getDiagBufferQuery"},
    {1, 0x111, "AK8_REFRESH_HOST_DIAGNOSTIC_BUFFER", "ArkLIBFacade::issueDiagBufferRefresh"},
    {1, 0x112, "AK8_UPLOAD_HOST_DIAGNOSTIC_BUFFER", "ArkLIBFacade::getDiagBufferRead"},
    {2, 0x200, "AK8_SCSI_PASSTHRU", "ArkLIBFacade::issueSCSIPassthru"},
    {2, 0x201, "AK8_SMP_PASSTHRU", "ArkLIBFacade::issueSMPPassthru"},
    {2, 0x202, "AK8_DCMD_PASSTHRU", "every DCMD request above"},
    {2, 0x203, "AK8_NVME_ENCAP_PASSTHRU", "ArkLIBFacade::issueNVMEPassthru"},
    {2, 0x204, "AK8_MPI_CONFIG_PAGE_PASSTHRU", "ArkLIBFacade::issueMPIConfigPagePassthru"},
    {2, 0x205, "AK8_MPI_MSG_PASSTHRU",
     "ArkLIBFacade::issueMPIMessagePassthru, ArkLIBFacade::issueMPIMessagePassthruDiagBufferUpload"},
    {3, 0x300, "AK8_EVENT_GET_SEQNUM", "ArkLIBFacade::getEventSeqInfo"},
    {3, 0x301, "AK8_EVENT_GET_COUNT", "ArkLIBFacade::getEventCount"},
    {3, 0x302, "AK8_EVENT_GET_LOG", "ArkLIBFacade::getEventLog"},
    {3, 0x304, "AK8_EVENT_CLEAR", "ArkLIBFacade::clearEventLog"},
    {3, 0x305, "AK8_BOOT_EVENT_ACKNOWLEDGE", "ArkLIBFacade::ackEventSeqNum"},
};

// The entry of an opcode, or null when the facade never sends it.
constexpr const QK8_OPCODE_ENTRY* qk8FindOpcode(U32 opcode)
{
    for (const QK8_OPCODE_ENTRY& e : kQk8Opcodes)
        if (e.opcode == opcode)
            return &e;
    return nullptr;
}

// The opcodes the controller requests use by name.
enum : U32 {
    QK8_DCMD_QUERY_LIST_GET = 0x00010000,
    QK8_DCMD_CTRL_INFO_GET = 0x01010000,
    QK8_DCMD_CTRL_PROPERTIES_GET = 0x01020100,
    QK8_DCMD_CTRL_PROPERTIES_SET = 0x01020200,
    QK8_DCMD_CTRL_FACTORY_DEFAULTS_SET = 0x01050000,
    QK8_DCMD_CTRL_FACTORY_REPURPOSE = 0x01050100,
    QK8_DCMD_CTRL_NVCACHE_INFO_GET = 0x01070000,
    QK8_DCMD_CTRL_NVCACHE_FLASH_ERASE = 0x01070100,
    QK8_DCMD_CTRL_PERSONALITY_GET = 0x010a0100,
    QK8_DCMD_CTRL_PERSONALITY_SET = 0x010a0200,
    QK8_DCMD_CTRL_HOST_INFO_GET = 0x010d0100,
    QK8_DCMD_PD_INFO_GET = 0x02010000,
    QK8_DCMD_PD_AU_INFO_GET = 0x02020000,
    QK8_DCMD_CTRL_FUNC_INFO_GET = 0x06010000,
    // Sent only by the library itself (its command timeouts), never by the facade.
    QK8_DCMD_CMD_TIMEOUTS_GET = 0x0C010000,
};
// Whether the table holds the opcode with all of the given flags.
constexpr bool qk8OpcodeHas(U32 opcode, U8 flags)
{
    for (const QK8_OPCODE_ENTRY& e : kQk8Opcodes)
        if (e.opcode == opcode)
            return (e.flags & flags) == flags;
    return false;
}
static_assert(qk8OpcodeHas(QK8_DCMD_CTRL_INFO_GET, QK8_OP_RETURNS) &&
                  qk8OpcodeHas(QK8_DCMD_CTRL_PERSONALITY_SET, QK8_OP_REF) &&
                  qk8OpcodeHas(QK8_DCMD_CTRL_PROPERTIES_SET, QK8_OP_SENDS) &&
                  qk8OpcodeHas(QK8_DCMD_QUERY_LIST_GET, QK8_OP_RETURNS) &&
                  qk8OpcodeHas(QK8_DCMD_PD_INFO_GET, QK8_OP_RETURNS) &&
                  qk8OpcodeHas(QK8_DCMD_PD_AU_INFO_GET, QK8_OP_RETURNS) &&
                  qk8OpcodeHas(QK8_DCMD_CTRL_FUNC_INFO_GET, QK8_OP_RETURNS),
              "the named opcodes come from the table");
static_assert(!qk8FindOpcode(QK8_DCMD_CMD_TIMEOUTS_GET), "the library's own opcode is not the facade's");

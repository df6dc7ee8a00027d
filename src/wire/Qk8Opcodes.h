#pragma once
// Every DCMD opcode and library command code the facade sends, in one table that the
// facade and the simulated firmware both read: the firmware checks the controller
// reference of exactly the requests marked here as carrying it.
#include <cstddef>

#include "base/Types.h"
#include "wire/Ak8Types.h"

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

// The opcodes by name.
enum : U32 {
#define QK8_OPCODE(name, opcode, flags, description, method) name = opcode,
#define QK8_LIBRARY_OPCODE(name, opcode) name = opcode,
#include "wire/Qk8Opcodes.def"
#undef QK8_LIBRARY_OPCODE
#undef QK8_OPCODE
};

inline constexpr QK8_OPCODE_ENTRY kQk8Opcodes[] = {
#define QK8_OPCODE(name, opcode, flags, description, method) {name, description, method, flags},
#include "wire/Qk8Opcodes.def"
#undef QK8_OPCODE
};

struct AK8_COMMAND_ENTRY {
    U8 cmdType;
    U16 cmd;
    const char* name;
    const char* method;
};

inline constexpr AK8_COMMAND_ENTRY kAk8FacadeCommands[] = {
    {AK8_LIB_CMD_TYPE, AK8_GET_CTRL_LIST, "AK8_GET_CTRL_LIST", "ArkLIBFacade::getControllerList"},
    {AK8_CTRL_CMD_TYPE, AK8_DOWNLOAD_COMPONENT_IMAGE, "AK8_DOWNLOAD_COMPONENT_IMAGE",
     "ArkLIBFacade::downloadComponentImage"},
    {AK8_CTRL_CMD_TYPE, AK8_GET_TOPOLOGY_INFO, "AK8_GET_TOPOLOGY_INFO", "ArkLIBFacade::getTopology"},
    {AK8_CTRL_CMD_TYPE, AK8_GET_PCI_INFO, "AK8_GET_PCI_INFO", "ArkLIBFacade::getPCIInfo"},
    {AK8_CTRL_CMD_TYPE, AK8_OS_DEVICE_NAME, "AK8_OS_DEVICE_NAME", "ArkLIBFacade::getOSDeviceNameList"},
    {AK8_CTRL_CMD_TYPE, AK8_GET_BOOT_DEVICE_INFO, "AK8_GET_BOOT_DEVICE_INFO", "ArkLIBFacade::getBootDeviceInfo"},
    {AK8_CTRL_CMD_TYPE, AK8_UPLOAD_CTRL_FLASH_IMAGES, "AK8_UPLOAD_CTRL_FLASH_IMAGES",
     "ArkLIBFacade::uploadComponentImage"},
    {AK8_CTRL_CMD_TYPE, AK8_RESET_ADAPTER, "AK8_RESET_ADAPTER", "ArkLIBFacade::issueCtrlRestart"},
    {AK8_CTRL_CMD_TYPE, AK8_FLASH_DRIVER_LIBRARY_VERSION_GET, "AK8_FLASH_DRIVER_LIBRARY_VERSION_GET",
     "ArkLIBFacade::readFlashComponentVersionInfo"},
    {AK8_CTRL_CMD_TYPE, AK8_RTTRACE_ALL, "AK8_RTTRACE_ALL", "ArkLIBFacade::issueRTTDumpRequest"},
    {AK8_CTRL_CMD_TYPE, AK8_READ_COMPONENT_IMAGE_DETAILS, "AK8_READ_COMPONENT_IMAGE_DETAILS",
     "ArkLIBFacade::readFileComponentImageDetails"},
    {AK8_CTRL_CMD_TYPE, AK8_REGISTER_HOST_DIAGNOSTIC_BUFFER, "AK8_REGISTER_HOST_DIAGNOSTIC_BUFFER",
     "ArkLIBFacade::issueDiagBufferRegister"},
    {AK8_CTRL_CMD_TYPE, AK8_QUERY_HOST_DIAGNOSTIC_BUFFER, "AK8_QUERY_HOST_DIAGNOSTIC_BUFFER",
     "ArkLIBFacade::getDiagBufferQuery"},
    {AK8_CTRL_CMD_TYPE, AK8_REFRESH_HOST_DIAGNOSTIC_BUFFER, "AK8_REFRESH_HOST_DIAGNOSTIC_BUFFER",
     "ArkLIBFacade::issueDiagBufferRefresh"},
    {AK8_CTRL_CMD_TYPE, AK8_UPLOAD_HOST_DIAGNOSTIC_BUFFER, "AK8_UPLOAD_HOST_DIAGNOSTIC_BUFFER",
     "ArkLIBFacade::getDiagBufferRead"},
    {AK8_PASSTHRU_CMD_TYPE, AK8_SCSI_PASSTHRU, "AK8_SCSI_PASSTHRU", "ArkLIBFacade::issueSCSIPassthru"},
    {AK8_PASSTHRU_CMD_TYPE, AK8_SMP_PASSTHRU, "AK8_SMP_PASSTHRU", "ArkLIBFacade::issueSMPPassthru"},
    {AK8_PASSTHRU_CMD_TYPE, AK8_DCMD_PASSTHRU, "AK8_DCMD_PASSTHRU", "every DCMD request above"},
    {AK8_PASSTHRU_CMD_TYPE, AK8_NVME_ENCAP_PASSTHRU, "AK8_NVME_ENCAP_PASSTHRU", "ArkLIBFacade::issueNVMEPassthru"},
    {AK8_PASSTHRU_CMD_TYPE, AK8_MPI_CONFIG_PAGE_PASSTHRU, "AK8_MPI_CONFIG_PAGE_PASSTHRU",
     "ArkLIBFacade::issueMPIConfigPagePassthru"},
    {AK8_PASSTHRU_CMD_TYPE, AK8_MPI_MSG_PASSTHRU, "AK8_MPI_MSG_PASSTHRU",
     "ArkLIBFacade::issueMPIMessagePassthru, ArkLIBFacade::issueMPIMessagePassthruDiagBufferUpload"},
    {AK8_EVENT_CMD_TYPE, AK8_EVENT_GET_SEQNUM, "AK8_EVENT_GET_SEQNUM", "ArkLIBFacade::getEventSeqInfo"},
    {AK8_EVENT_CMD_TYPE, AK8_EVENT_GET_COUNT, "AK8_EVENT_GET_COUNT", "ArkLIBFacade::getEventCount"},
    {AK8_EVENT_CMD_TYPE, AK8_EVENT_GET_LOG, "AK8_EVENT_GET_LOG", "ArkLIBFacade::getEventLog"},
    {AK8_EVENT_CMD_TYPE, AK8_EVENT_CLEAR, "AK8_EVENT_CLEAR", "ArkLIBFacade::clearEventLog"},
    {AK8_EVENT_CMD_TYPE, AK8_BOOT_EVENT_ACKNOWLEDGE, "AK8_BOOT_EVENT_ACKNOWLEDGE", "ArkLIBFacade::ackEventSeqNum"},
};

// The entry of an opcode, or null when the facade never sends it.
constexpr const QK8_OPCODE_ENTRY* qk8FindOpcode(U32 opcode)
{
    for (const QK8_OPCODE_ENTRY& e : kQk8Opcodes)
        if (e.opcode == opcode)
            return &e;
    return nullptr;
}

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

#pragma once
// Device passthrough (SCSI, NVMe, SMP, the MPI diagnostic-buffer upload) and the topology.
#include "facade/ArkLIBFacade.h"
#include "wire/Ak8Passthru.h"

// The caller's data buffer of a SCSI or NVMe passthrough (the layout of a data-buffer
// descriptor); reserved0 is not passed on.
struct _CLI_PT_DATA_BUF_T {
    U64 address;
    U32 length;
    U32 flags;  // AK8_DIR
    U8 reserved0[8];
};
static_assert(sizeof(_CLI_PT_DATA_BUF_T) == 24);
static_assert(offsetof(_CLI_PT_DATA_BUF_T, length) == 8);
static_assert(offsetof(_CLI_PT_DATA_BUF_T, flags) == 12);

class ArkLIBFacadeDevicePassthru : public ArkLIBFacade {
 public:
    static ArkLIBFacadeDevicePassthru* getInstance();

    // Device passthrough and topology (no DCMD frame: buffer 0 is the request's own record).
    int issueSCSIPassthru(int ctrlId, _AK8_SCSI_PASSTHRU_T* scsiPassthru, _CLI_PT_DATA_BUF_T* dataBuf);
    int issueNVMEPassthru(int ctrlId, _AK8_NVME_ENCAPSULATION_T* nvmePassthru, _CLI_PT_DATA_BUF_T* dataBuf);
    int issueSMPPassthru(int ctrlId, _AK8_SMP_PASSTHRU_T* smpPassthru, U8* requestBuf, U32 requestLength,
                         U8* responseBuf, U32 responseLength);
    int issueMPIMessagePassthruDiagBufferUpload(int ctrlId, U8* mpiRequestBuffer, U8* mpiReplyBuffer,
                                                U8* mpi3StatusReply, U8* dataBuffer, U32 dataBufSize);
    // `*bytes`, when given, receives the size of the buffer handed over.
    int getTopology(int ctrlId, U8** topologyControllerDevice, U32* bytes = nullptr);

 private:
    ArkLIBFacadeDevicePassthru() = default;
};

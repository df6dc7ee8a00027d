#pragma once
// The host diagnostic buffers and the real-time trace.
#include "facade/ArkLIBFacade.h"
#include "wire/Ak8DiagRecords.h"

class ArkLIBFacadeDiag : public ArkLIBFacade {
 public:
    static ArkLIBFacadeDiag* getInstance();

    // Host diagnostic buffers and the real-time trace.
    int issueDiagBufferRegister(U32 ctrlId, U8 buffType);
    int getDiagBufferQuery(U32 ctrlId, _AK8_HOST_DIAG_BUFFER_STATUS** buffStatInfo);
    int issueDiagBufferRefresh(U32 ctrlId, U8 region);
    int getDiagBufferRead(U32 ctrlId, _AK8_HOST_DIAG_BUFFER_UPLOAD_INPUT** diagInBuf, _AK8_GENERIC_DATA_T** diagOutBuf);
    int issueRTTDumpRequest(int ctrlId, U8 rttCommandType, U8** bufferData, U32 bufferSize);

 private:
    ArkLIBFacadeDiag() = default;
};

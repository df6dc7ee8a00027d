// Passthrough requests: the caller's own record travels in buffer 0 (no DCMD frame),
// the data it describes in the buffers after it.
#include <cstring>

#include "facade/ArkLIBFacadePassthru.h"
#include "output/DebugFileLogger.h"
#include "wire/Address.h"
#include "wire/Ak8Requests.h"

namespace {

// Request and reply frame sizes of the MPI functions the program sends; any other
// function travels with empty frames.
struct MpiFrameSizes {
    U16 function;
    U32 request;
    U32 reply;
};
constexpr MpiFrameSizes kMpiFrames[] = {
    {MPI3_FUNCTION_IOC_FACTS, 32, 16},
    {MPI3_FUNCTION_IO_UNIT_CONTROL, 64, 64},
    {MPI3_FUNCTION_DIAG_BUFFER_MANAGE, 16, 16},
};

MpiFrameSizes framesOf(U16 function)
{
    for (const MpiFrameSizes& f : kMpiFrames)
        if (f.function == function)
            return f;
    return {function, 0, 0};
}

}  // namespace

ArkLIBFacadePassthru* ArkLIBFacadePassthru::getInstance()
{
    static ArkLIBFacadePassthru instance;
    return &instance;
}

int ArkLIBFacadePassthru::issueMPIConfigPagePassthru(int ctrlId, _AK8_CONFIG_PAGE_INFO* configPageInfo,
                                                     _AK8_CONFIG_PAGE* configPage, U16 requestLength, U8 direction)
{
    DEBUG_LOG(3, "ArkLIBFacade::issueMPIConfigPagePassthru Entering\n");
    qk8SetRegularHeader(configPageInfo->header, sizeof(_AK8_CONFIG_PAGE_INFO));
    ArrayList<_AK8_DATA_BUF_T> list(4);
    list.add(fillAKDataBuf(addr(configPageInfo), sizeof(_AK8_CONFIG_PAGE_INFO), AK8_DIR_WRITE));
    list.add(fillAKDataBuf(configPage ? addr(configPage) : 0, configPage ? requestLength : 0, direction));
    CMD_PARAM_0 param;
    memset(&param, 0, sizeof param);
    _AK8_RSP_STATUS_T rsp;
    memset(&rsp, 0, sizeof rsp);
    int code = issueArklibCmd(static_cast<U32>(ctrlId), list.getCount(), AK8_PASSTHRU_CMD_TYPE,
                              AK8_MPI_CONFIG_PAGE_PASSTHRU, rsp, &list, param);
    DEBUG_LOG(3, "ArkLIBFacade::issueMPIConfigPagePassthru Exiting retCode:0x%x\n", code);
    return code;
}

int ArkLIBFacadePassthru::issueMPIMessagePassthru(int ctrlId, U8* mpiRequestBuffer, U8* mpiReplyBuffer, U16 mpiFunction,
                                                  U8 direction, U8* dataBuffer, U32 dataBufSize)
{
    DEBUG_LOG(3, "ArkLIBFacade::issueMPIMessagePassthru Entering\n");
    MpiFrameSizes sizes = framesOf(mpiFunction);
    ArrayList<_AK8_DATA_BUF_T> list(4);
    list.add(fillAKDataBuf(mpiRequestBuffer ? addr(mpiRequestBuffer) : 0, mpiRequestBuffer ? sizes.request : 0,
                           AK8_DIR_WRITE));
    list.add(fillAKDataBuf(mpiReplyBuffer ? addr(mpiReplyBuffer) : 0, mpiReplyBuffer ? sizes.reply : 0, direction));
    if (dataBuffer)
        list.add(fillAKDataBuf(addr(dataBuffer), dataBufSize, direction));
    CMD_PARAM_0 param;
    memset(&param, 0, sizeof param);
    _AK8_RSP_STATUS_T rsp;
    memset(&rsp, 0, sizeof rsp);
    int code = issueArklibCmd(static_cast<U32>(ctrlId), list.getCount(), AK8_PASSTHRU_CMD_TYPE, AK8_MPI_MSG_PASSTHRU,
                              rsp, &list, param);
    DEBUG_LOG(3, "ArkLIBFacade::issueMPIMessagePassthru Exiting retCode:0x%x\n", code);
    return code;
}

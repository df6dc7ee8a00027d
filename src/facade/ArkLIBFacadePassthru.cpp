// Passthrough requests: the caller's own record travels in buffer 0 (no DCMD frame),
// the data it describes in the buffers after it.
#include <cstring>

#include "facade/ArkLIBFacade.h"
#include "output/DebugFileLogger.h"
#include "wire/Address.h"

namespace {

}  // namespace

int ArkLIBFacade::issueMPIConfigPagePassthru(int ctrlId, _AK8_CONFIG_PAGE_INFO* configPageInfo,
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

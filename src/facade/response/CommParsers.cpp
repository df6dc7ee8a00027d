// Failures of the path to the driver and the library's own statuses.
#include "facade/response/StatusParsers.h"
#include "facade/response/StatusText.h"
#include "output/DebugFileLogger.h"
#include "wire/Ak8Types.h"

namespace {

constexpr U32 COMM_LINUX_IOCTL_FAILED = 0x1041;
constexpr U32 COMM_DRIVER_HANDLE_FAILED = 0x1042;
constexpr U32 OS_ERROR_OUT_OF_MEMORY = 12;

}  // namespace

int CommFailureStatusParser::GetErrorStrings(ResponseRecord* params, StatusTextList& texts)
{
    DEBUG_LOG(INFO, "%s: Entry", __func__);
    const _AK8_RSP_STATUS_T& rsp = params->ptr_ak8_lib_cmd_params->cmdRsp;
    params->errorType = "Communication";
    if (rsp.AKStatus == COMM_LINUX_IOCTL_FAILED) {
        params->errorType = "IOCTL";
        HandleErrorOSLinux(linux_os_error_maps, params, texts);
    } else if (rsp.AKStatus == COMM_DRIVER_HANDLE_FAILED) {
        params->errorType = "Driver";
        HandleErrorOSLinux(linux_comm_error_maps, params, texts);
    } else {
        texts.push_back("Communication failure");
    }
    // 0 here lets the check report the library status itself.
    params->errorToReturn = rsp.comStatus;
    DEBUG_LOG(INFO, "%s: Exit", __func__);
    return 0;
}

int CommFailureStatusParser::HandleErrorOSLinux(const __ERROR_CODE_TO_DESCRIPTION_MAPS* table, ResponseRecord* params,
                                                StatusTextList& texts)
{
    const U32 key = params->ptr_ak8_lib_cmd_params->cmdRsp.comStatus;
    if (const char* text = findStatusText(table, key)) {
        texts.push_back(status_text::format("%s", text));
    } else if (key == OS_ERROR_OUT_OF_MEMORY) {
        texts.push_back("The system cannot allocate more virtual memory because its capacity is full.");
    } else {
        texts.push_back(status_text::format("The error returned is 0x%x ", key));
    }
    return 0;
}

int Ak8InternalStatusParser::GetErrorStrings(ResponseRecord* params, StatusTextList& texts)
{
    DEBUG_LOG(INFO, "%s: Entry", __func__);
    const U32 status = params->ptr_ak8_lib_cmd_params->cmdRsp.AKStatus;
    params->errorType = "Library";
    if (const char* text = findStatusText(ak8internal_status_maps, status)) {
        texts.push_back(status_text::format("%s", text));
    } else {
        texts.push_back(status_text::format("The error returned is 0x%x ", status));
    }
    params->errorToReturn = status;
    DEBUG_LOG(INFO, "%s: Exit", __func__);
    return 0;
}

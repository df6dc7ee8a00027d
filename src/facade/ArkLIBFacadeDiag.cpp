// Host diagnostic buffer requests (register, status query in up to two passes,
// refresh and upload) and the real-time trace request; library controller commands
// whose buffer 0 is the request's own record.
#include <cstring>

#include "facade/ArkLIBFacadeDiag.h"
#include "facade/RequestParts.h"
#include "wire/Ak8Requests.h"

using namespace qk8req;

namespace {

constexpr U32 kStatusEntryBytes = sizeof(_AK8_HOST_DIAG_BUFFERS);
// The first read has room for exactly one entry: the list's header and that entry.
constexpr U32 kStatusFirstBytes = offsetof(_AK8_HOST_DIAG_BUFFER_STATUS, buffers) + kStatusEntryBytes;
static_assert(kStatusFirstBytes == 40);
// An upload describes its output as the data and 11 bytes more.
constexpr U32 kUploadExtraBytes = 11;

}  // namespace

ArkLIBFacadeDiag* ArkLIBFacadeDiag::getInstance()
{
    static ArkLIBFacadeDiag instance;
    return &instance;
}

int ArkLIBFacadeDiag::issueDiagBufferRegister(U32 ctrlId, U8 buffType)
{
    Trace t("ArkLIBFacade::issueDiagBufferRegister");
    _AK8_HOST_DIAGNOSTIC_BUFFER_REGISTER_T reg;
    memset(&reg, 0, sizeof reg);
    reg.bufferType = buffType;
    _AK8_DATA_BUF_T b = record(&reg, sizeof reg, AK8_DIR_WRITE);
    return t.exit(sendLib(this, ctrlId, AK8_CTRL_CMD_TYPE, AK8_REGISTER_HOST_DIAGNOSTIC_BUFFER, &b, 1, zeroParam()));
}

int ArkLIBFacadeDiag::getDiagBufferQuery(U32 ctrlId, _AK8_HOST_DIAG_BUFFER_STATUS** buffStatInfo)
{
    Trace t("ArkLIBFacade::getDiagBufferQuery");
    if (!buffStatInfo)
        return t.exit(-1);
    // The list's header follows the trigger format; one entry stands in the first read.
    const Qk8Entry e[] = {var(0)};
    Qk8Out status{slot(buffStatInfo), kStatusFirstBytes, kStatusEntryBytes};
    status.headerAt = offsetof(_AK8_HOST_DIAG_BUFFER_STATUS, arrayHeader);
    status.standsUpTo = 1;
    status.holdsOne = true;
    Qk8ArrayRules rules;
    rules.onFailure = Qk8OnFailure::Untouched;
    return t.exit(sendArrayReads(t.name, ctrlId, AK8_CTRL_CMD_TYPE, AK8_QUERY_HOST_DIAGNOSTIC_BUFFER, zeroParam(), e,
                                 std::span<const Qk8Out>(&status, 1), rules));
}

int ArkLIBFacadeDiag::issueDiagBufferRefresh(U32 ctrlId, U8 region)
{
    Trace t("ArkLIBFacade::issueDiagBufferRefresh");
    _AK8_DIAG_BUFFER_REFRESH_T refresh;
    memset(&refresh, 0, sizeof refresh);
    refresh.pageType = region;
    _AK8_DATA_BUF_T b = record(&refresh, sizeof refresh, AK8_DIR_WRITE);
    return t.exit(sendLib(this, ctrlId, AK8_CTRL_CMD_TYPE, AK8_REFRESH_HOST_DIAGNOSTIC_BUFFER, &b, 1, zeroParam()));
}

int ArkLIBFacadeDiag::getDiagBufferRead(U32 ctrlId, _AK8_HOST_DIAG_BUFFER_UPLOAD_INPUT** diagInBuf,
                                        _AK8_GENERIC_DATA_T** diagOutBuf)
{
    Trace t("ArkLIBFacade::getDiagBufferRead");
    if (!diagInBuf || !*diagInBuf || !diagOutBuf || !*diagOutBuf)
        return t.exit(-1);
    _AK8_DATA_BUF_T b[2] = {record(*diagInBuf, sizeof(_AK8_HOST_DIAG_BUFFER_UPLOAD_INPUT), AK8_DIR_WRITE),
                            record(*diagOutBuf, (*diagInBuf)->length + kUploadExtraBytes, AK8_DIR_READ)};
    return t.exit(sendLib(this, ctrlId, AK8_CTRL_CMD_TYPE, AK8_UPLOAD_HOST_DIAGNOSTIC_BUFFER, b, 2, zeroParam()));
}

int ArkLIBFacadeDiag::issueRTTDumpRequest(int ctrlId, U8 rttCommandType, U8** bufferData, U32 bufferSize)
{
    Trace t("ArkLIBFacade::issueRTTDumpRequest");
    CMD_PARAM_0 param = zeroParam();
    param.cmdParam_1b[0] = rttCommandType;
    U32 dir = rttCommandType == AK8_RTT_SET_PARAMETERS ? AK8_DIR_WRITE : AK8_DIR_READ;
    _AK8_DATA_BUF_T b = record(bufferData ? *bufferData : nullptr, bufferSize, dir);
    return t.exit(sendLib(this, static_cast<U32>(ctrlId), AK8_CTRL_CMD_TYPE, AK8_RTTRACE_ALL, &b, 1, param));
}

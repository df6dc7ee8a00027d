// The library's answer of the controller information request: the firmware's
// records, with the controller serial number completed from the manufacturing pages
// when the firmware leaves it unpopulated (the "SN" or "S2" keyword of page 1's
// vital product data, else page 0's board tracer number).
#include <cstdlib>
#include <cstring>

#include "arklib/Ak8Debug.h"
#include "arklib/Ak8Status.h"
#include "arklib/Ak8Transport.h"
#include "wire/Bytes.h"
#include "wire/MpiDevice.h"

namespace {

constexpr U32 kStaticBytes = sizeof(QK8_CTRL_STATIC_INFO);
constexpr U32 kOemBytes = sizeof(QK8_CTRL_OEM_INFO);
constexpr U32 kDynamicBytes = sizeof(QK8_CTRL_DYNAMIC_INFO);
constexpr U32 kSerialBytes = sizeof(QK8_CTRL_STATIC_INFO::serialNumber);
static_assert(offsetof(QK8_CTRL_STATIC_INFO, serialNumber) == 298 && kSerialBytes == 32);

bool present(const _AK8_LIB_CMD_PARAM_T* req, U32 i)
{
    return i < req->numDataBufElements && req->databuf[i].address && req->databuf[i].length;
}

U32 bytesOf(const _AK8_LIB_CMD_PARAM_T* req, U32 i, U32 record)
{
    return req->databuf[i].length < record ? req->databuf[i].length : record;
}

void setSerial(QK8_CTRL_STATIC_INFO* info, QK8_CTRL_STATIC_INFO* populated, const U8* serial, U32 length)
{
    memcpy(info->serialNumber, serial, length);
    memset(populated->serialNumber, 0xFF, kSerialBytes);
}

// The serial number keyword of the VPD's read-only resources; false when the walk
// ends without one. Only the page's VPD bytes are read: a resource or keyword that
// would run past them ends the walk.
bool serialFromVpd(const U8* vpd, U32 vpdLength, QK8_CTRL_STATIC_INFO* info, QK8_CTRL_STATIC_INFO* populated)
{
    const U32 limit = MPI3_MAN1_VPD_SIZE;
    U32 index = 3 + wireLe16(vpd + 1);
    while (index + 2 < vpdLength) {
        if (index + 3 > limit)
            return false;
        U8 tag = vpd[index];
        if (tag <= AK8_VPD_DATA_RESOURCE_TAG) {
            debugLog(AK8_LOG_INFO, "%s: currentByte=0x%x less than AK8_VPD_DATA_RESOURCE_TAG(0x80)",
                     "getControllerSerialNumber", tag);
            return false;
        }
        U32 length = wireLe16(vpd + index + 1);
        U32 data = index + 3;
        if (data + length > limit)
            return false;
        if (length != 1) {
            for (U32 g = 0; g == 0 || g + 1 < length;) {
                U32 kw = data + g;
                if (kw + 3 > limit)
                    return false;
                U32 n = vpd[kw + 2];
                if (vpd[kw] == 'S' && (vpd[kw + 1] == 'N' || vpd[kw + 1] == '2')) {
                    U32 copy = n < kSerialBytes ? n : kSerialBytes;
                    if (kw + 3 + copy > limit)
                        return false;
                    setSerial(info, populated, vpd + kw + 3, copy);
                    return true;
                }
                g += n + 3;
            }
        }
        index = data + length;
    }
    return false;
}

U32 getControllerSerialNumber(U32 ctrlId, QK8_CTRL_STATIC_INFO* info, QK8_CTRL_OEM_INFO* /*oem*/,
                              QK8_CTRL_STATIC_INFO* populated, U64 context)
{
    const char* name = "getControllerSerialNumber";
    auto* page1 = static_cast<MPI3_MAN_PAGE1*>(calloc(1, sizeof(MPI3_MAN_PAGE1)));
    if (!page1) {
        debugLog(AK8_LOG_ERROR, "%s: [pMpiManPage1] memory allocation failed", name);
        return AK8_STATUS_NO_MEMORY;
    }
    _AK8_RSP_STATUS_T rsp{};
    if (getManPage1(ctrlId, 0, page1, context, &rsp) == 0) {
        U32 vpdLength = static_cast<U32>(page1->header.pageLength) * 4;
        debugLog(AK8_LOG_INFO, "%s: vpdLength=0x%x pManPage1->VPD[0]=0x%x", name, vpdLength, page1->VPD[0]);
        if (page1->VPD[0] == AK8_VPD_IDENTIFIER_STRING_TAG && serialFromVpd(page1->VPD, vpdLength, info, populated)) {
            free(page1);
            return 0;
        }
    }
    auto* page0 = static_cast<MPI3_MAN_PAGE0*>(calloc(1, sizeof(MPI3_MAN_PAGE0)));
    if (!page0) {
        debugLog(AK8_LOG_ERROR, "%s: [pManPage0] memory allocation failed", name);
        free(page1);
        return AK8_STATUS_NO_MEMORY;
    }
    memset(&rsp, 0, sizeof rsp);
    U32 status = getManPage0(ctrlId, 0, page0, context, &rsp);
    if (status == 0) {
        if (page0->BoardTracerNumber[0])
            setSerial(info, populated, reinterpret_cast<const U8*>(page0->BoardTracerNumber), kSerialBytes);
        debugLog(AK8_LOG_INFO, "%s: (MANPAGE_0)SerialNum: %.32s", name,
                 reinterpret_cast<const char*>(page0->BoardTracerNumber));
    }
    free(page0);
    free(page1);
    return status;
}

}  // namespace

U32 getControllerInfo(_AK8_LIB_CMD_PARAM_T* req)
{
    const char* name = "getControllerInfo";
    debugLog(AK8_LOG_ENTRY_EXIT, "%s: Entry", name);
    _AK8_RSP_STATUS_T* rsp = &req->cmdRsp;
    const U32 n = req->numDataBufElements;
    auto done = [&](U32 status) {
        rsp->AKStatus = status;
        debugLog(AK8_LOG_ENTRY_EXIT, "%s: Exit nRetValue=0x%x", name, status);
        return status;
    };
    if (n == 0) {
        debugLog(AK8_LOG_ERROR, "%s: numDataBufElements is zero", name);
        return done(AK8_STATUS_INVALID_PARAMETER);
    }
    ak8SetBufStatus(rsp, 0, AK8_API_BUFFER_STATUS_UNDEFINED, 0);
    if (n < 2)
        return done(AK8_STATUS_WRONG_BUFFER_COUNT);
    const bool hasStatic = present(req, 2), hasOem = present(req, 5), hasPopStatic = present(req, 6),
               hasPopDynamic = present(req, 7);

    auto* info = static_cast<QK8_CTRL_STATIC_INFO*>(calloc(1, kStaticBytes));
    auto* oem = static_cast<QK8_CTRL_OEM_INFO*>(calloc(1, kOemBytes));
    auto* popStatic = static_cast<QK8_CTRL_STATIC_INFO*>(calloc(1, kStaticBytes));
    auto* popDynamic = static_cast<QK8_CTRL_DYNAMIC_INFO*>(calloc(1, kDynamicBytes));
    auto release = [&](U32 status) {
        free(info);
        free(oem);
        free(popStatic);
        free(popDynamic);
        return done(status);
    };
    if (!info || !oem || !popStatic || !popDynamic) {
        debugLog(AK8_LOG_ERROR,
                 !info        ? "%s: [pLocalCtrlStaticInfo] memory allocation failed"
                 : !oem       ? "%s: [pLocalCtrlOEMInfo] memory allocation failed"
                 : !popStatic ? "%s: [pLocalFwPopulatedCtrlStaticInfo] memory allocation failed"
                              : "%s: [pLocalFwPopulatedCtrlDynamicInfo] memory allocation failed",
                 name);
        return release(AK8_STATUS_NO_MEMORY);
    }
    U32 status = sendDCMD(req);
    if (hasStatic)
        memcpy(info, ak8BufPtr(req->databuf[2]), bytesOf(req, 2, kStaticBytes));
    if (hasOem)
        memcpy(oem, ak8BufPtr(req->databuf[5]), bytesOf(req, 5, kOemBytes));
    if (hasPopStatic)
        memcpy(popStatic, ak8BufPtr(req->databuf[6]), bytesOf(req, 6, kStaticBytes));
    if (hasPopDynamic)
        memcpy(popDynamic, ak8BufPtr(req->databuf[7]), bytesOf(req, 7, kDynamicBytes));
    U16 fw = rsp->status.fwStatus.extStatus.dcmdStat.fwStatus;
    if (status || fw) {
        debugLog(AK8_LOG_ERROR, "%s: sendDCMD failed with nRetValue 0x%x, fwStatus=0x%x", name, status, fw);
        rsp->AKExtStat = AK8_STAT_EXT_DCMD;
        return release(status);
    }
    debugLog(AK8_LOG_INFO, "pLocalFwPopulatedCtrlStaticInfo->serialNumber[0]:%d", popStatic->serialNumber[0]);
    if (popStatic->serialNumber[0] == 0) {
        U32 s = getControllerSerialNumber(req->ctrlId, info, oem, popStatic, req->oemBufferAddress);
        if (s)
            debugLog(AK8_LOG_ERROR, "%s: Controller serial number not found nRetValue 0x%x, ", name, s);
    }
    if (hasStatic)
        memcpy(ak8BufPtr(req->databuf[2]), info, bytesOf(req, 2, kStaticBytes));
    if (hasOem)
        memcpy(ak8BufPtr(req->databuf[5]), oem, bytesOf(req, 5, kOemBytes));
    if (hasPopStatic)
        memcpy(ak8BufPtr(req->databuf[6]), popStatic, bytesOf(req, 6, kStaticBytes));
    rsp->dataBufStatus.dataBufStat.numberOfElements = n;
    ak8SetBufStatus(rsp, 0, AK8_API_BUFFER_STATUS_SUCCESS, req->databuf[0].length);
    for (U32 i = 0; i < n && i < AK8_MAX_BUFFER_STATUS; ++i)
        debugLog(AK8_LOG_INFO, "%s: buffer %u status %u length %u", name, i,
                 rsp->dataBufStatus.dataBufStat.dataBuffer[i].info & 7,
                 rsp->dataBufStatus.dataBufStat.dataBuffer[i].bufferLength);
    return release(0);
}

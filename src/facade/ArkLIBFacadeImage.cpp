// Firmware component image requests: download and activation of a package, the
// upload of one component from the flash, the versions of the flash's components
// and the component list and manifest of a package in memory. Library controller
// commands whose buffer 0 is the request's own record.
#include <cstring>

#include "facade/ArkLIBFacadeImage.h"
#include "facade/RequestParts.h"
#include "wire/Ak8Requests.h"

using namespace qk8req;

namespace {

constexpr U32 kNoController = 0xFFFFFFFF;
constexpr U32 kComponentBytes = sizeof(_AK8_FLASH_COMPONENT_INFO_T);
constexpr U32 kManifestHeaderAt = offsetof(_AK8_CI_MANIFEST_DETAILS_T, ak8FlashCompInfoList);
static_assert(kManifestHeaderAt + sizeof(_AK8_ARRAY_HEADER_T) == AK8_MANIFEST_DETAILS_HEAD);
static_assert(sizeof(_AK8_ARRAY_HEADER_T) == AK8_FLASH_COMPONENT_LIST_HEAD);
constexpr U8 kFlushRateBits = 0x3;
// A package travels with a 32-bit length.
constexpr U64 kMaxPackageBytes = 0xFFFFFFFFull;
// The largest component image an upload takes from its header's claim.
constexpr U32 kMaxComponentImageBytes = 64u << 20;
// The library's status for a buffer whose length it cannot take.
constexpr U32 kInvalidBufferLength = 0x10000009;

// A manifest or component list as a two-pass output: its components are sized by the
// component record, whatever stride the header reports. The library counts in
// `numberOfArrayElements` the room it had, not what it placed, so these lists are not
// judged by the array check: their readers walk them within the length handed over.
Qk8Out componentsOut(void** slot, U32 headerAt)
{
    Qk8Out o{slot, kFirstPassBytes, kComponentBytes};
    o.headerAt = headerAt;
    o.fixedElement = true;
    o.checked = false;
    return o;
}

}  // namespace

ArkLIBFacadeImage* ArkLIBFacadeImage::getInstance()
{
    static ArkLIBFacadeImage instance;
    return &instance;
}

int ArkLIBFacadeImage::downloadComponentImage(int ctrlId, U8 action, U8* imageBuf, U32 totalImageSize,
                                              U8 writeCacheFlushRate, _AK8_RSP_STATUS_T& akResp)
{
    Trace t("ArkLIBFacade::downloadComponentImage");
    _AK8_COMPONENT_IMAGE_DOWNLOAD_INFO_T info;
    memset(&info, 0, sizeof info);
    qk8SetRegularHeader(info.header, sizeof info);
    info.action = action;
    if (action == AK8_CI_ONLINE_ACTIVATION || action == AK8_CI_OFFLINE_ACTIVATION)
        info.writeCacheFlushRate = writeCacheFlushRate & kFlushRateBits;
    _AK8_DATA_BUF_T b[2] = {record(&info, sizeof info, AK8_DIR_WRITE), record(imageBuf, totalImageSize, AK8_DIR_WRITE)};
    U32 count = action == AK8_CI_DOWNLOAD ? 2 : 1;
    // The caller reads the download state from the response, success or not.
    return t.exit(sendLib(this, static_cast<U32>(ctrlId), AK8_CTRL_CMD_TYPE, AK8_DOWNLOAD_COMPONENT_IMAGE, b, count,
                          zeroParam(), &akResp));
}

int ArkLIBFacadeImage::uploadComponentImage(int ctrlId, _AK8_COMPONENT_IMAGE_UPLOAD_INFO_T* componentImageUpload,
                                            U8** imgBuffer)
{
    Trace t("ArkLIBFacade::uploadComponentImage");
    if (!componentImageUpload || !imgBuffer)
        return t.exit(-1);
    qk8SetRegularHeader(componentImageUpload->header, sizeof *componentImageUpload);
    U8 header[sizeof(MPI3_COMPONENT_IMAGE_HEADER)];
    memset(header, 0, sizeof header);
    _AK8_DATA_BUF_T b[2] = {record(componentImageUpload, sizeof *componentImageUpload, AK8_DIR_WRITE),
                            record(header, sizeof header, AK8_DIR_READ)};
    int code =
        sendLib(this, static_cast<U32>(ctrlId), AK8_CTRL_CMD_TYPE, AK8_UPLOAD_CTRL_FLASH_IMAGES, b, 2, zeroParam());
    if (code != 0)
        return t.exit(code);
    U32 size;
    memcpy(&size, header + offsetof(MPI3_COMPONENT_IMAGE_HEADER, ImageSize), sizeof size);
    if (size > kMaxComponentImageBytes)
        return t.exit(refuseReply(t.name, kQk8ReplyTooLarge));
    // The image is the caller's from here on, whatever the second pass returns.
    *imgBuffer = qk8req::alloc<U8>(size);
    b[1] = record(*imgBuffer, size, AK8_DIR_READ);
    code = sendLib(this, static_cast<U32>(ctrlId), AK8_CTRL_CMD_TYPE, AK8_UPLOAD_CTRL_FLASH_IMAGES, b, 2, zeroParam());
    if (code != 0)
        return t.exit(code);
    // The caller writes as many bytes as the image's own header says: never more than
    // its buffer holds.
    constexpr U32 kSizeEnd = offsetof(MPI3_COMPONENT_IMAGE_HEADER, ImageSize) + sizeof(U32);
    if (size < kSizeEnd)
        return t.exit(refuseReply(t.name, kQk8ReplyTooLarge));
    U32 again;
    memcpy(&again, *imgBuffer + offsetof(MPI3_COMPONENT_IMAGE_HEADER, ImageSize), sizeof again);
    if (again > size)
        return t.exit(refuseReply(t.name, kQk8ReplyTooLarge));
    return t.exit(0);
}

int ArkLIBFacadeImage::readFlashComponentVersionInfo(int ctrlId, _AK8_CI_MANIFEST_DETAILS_T** flashComponentInfoList,
                                                     _AK8_DRIVER_VERSION_T** driverVersion,
                                                     _AK8_LIBRARY_VER_T** libVersion, bool noCtrlCase,
                                                     U32* manifestBytes)
{
    Trace t("ArkLIBFacade::readFlashComponentVersionInfo");
    _AK8_LIBRARY_VER_T* lib = qk8req::target(libVersion);
    if (noCtrlCase) {
        _AK8_DATA_BUF_T b[3] = {fillAKDataBuf(0, 0, AK8_DIR_READ), fillAKDataBuf(0, 0, AK8_DIR_READ),
                                record(lib, sizeof(_AK8_LIBRARY_VER_T), AK8_DIR_READ)};
        return t.exit(sendLib(this, static_cast<U32>(ctrlId), AK8_CTRL_CMD_TYPE, AK8_FLASH_DRIVER_LIBRARY_VERSION_GET,
                              b, 3, zeroParam()));
    }
    if (!flashComponentInfoList)
        return t.exit(-1);
    const Qk8Entry e[] = {var(0), in(qk8req::target(driverVersion), sizeof(_AK8_DRIVER_VERSION_T)),
                          in(lib, sizeof(_AK8_LIBRARY_VER_T))};
    Qk8Out manifest = componentsOut(slot(flashComponentInfoList), kManifestHeaderAt);
    manifest.handedBytes = manifestBytes;
    return t.exit(sendArrayReads(t.name, static_cast<U32>(ctrlId), AK8_CTRL_CMD_TYPE,
                                 AK8_FLASH_DRIVER_LIBRARY_VERSION_GET, zeroParam(), e,
                                 std::span<const Qk8Out>(&manifest, 1), placedFirst()));
}

int ArkLIBFacadeImage::readFileComponentImageDetails(U8* fileBufferPtr, U64 fileLength,
                                                     _AK8_FLASH_COMPONENT_INFO_LIST_T** flashComponentInfoList,
                                                     _AK8_CI_MANIFEST_DETAILS_T** componentPackageManifest)
{
    Trace t("ArkLIBFacade::readFileComponentImageDetails");
    if (!flashComponentInfoList || !componentPackageManifest)
        return t.exit(-1);
    // A longer package would travel cut to its low 32 bits.
    if (fileLength > kMaxPackageBytes)
        return t.exit(refuseReply(t.name, kInvalidBufferLength));
    const Qk8Entry e[] = {out(fileBufferPtr, static_cast<U32>(fileLength)), var(0), var(1)};
    const Qk8Out o[] = {componentsOut(slot(flashComponentInfoList), 0),
                        componentsOut(slot(componentPackageManifest), kManifestHeaderAt)};
    return t.exit(sendArrayReads(t.name, kNoController, AK8_CTRL_CMD_TYPE, AK8_READ_COMPONENT_IMAGE_DETAILS,
                                 zeroParam(), e, o, placedFirst()));
}

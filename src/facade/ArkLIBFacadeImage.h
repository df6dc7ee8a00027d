#pragma once
// Firmware component images: download, upload, versions and package details.
#include "facade/ArkLIBFacade.h"
#include "wire/Ak8ImageRecords.h"

class ArkLIBFacadeImage : public ArkLIBFacade {
 public:
    static ArkLIBFacadeImage* getInstance();

    // Firmware component images.
    int downloadComponentImage(int ctrlId, U8 action, U8* imageBuf, U32 totalImageSize, U8 writeCacheFlushRate,
                               _AK8_RSP_STATUS_T& akResp);
    int uploadComponentImage(int ctrlId, _AK8_COMPONENT_IMAGE_UPLOAD_INFO_T* componentImageUpload, U8** imgBuffer);
    // `*manifestBytes`, when given, receives the length of the manifest handed over: the
    // bound of a walk over its components.
    int readFlashComponentVersionInfo(int ctrlId, _AK8_CI_MANIFEST_DETAILS_T** flashComponentInfoList,
                                      _AK8_DRIVER_VERSION_T** driverVersion, _AK8_LIBRARY_VER_T** libVersion,
                                      bool noCtrlCase, U32* manifestBytes = nullptr);
    int readFileComponentImageDetails(U8* fileBufferPtr, U64 fileLength,
                                      _AK8_FLASH_COMPONENT_INFO_LIST_T** flashComponentInfoList,
                                      _AK8_CI_MANIFEST_DETAILS_T** componentPackageManifest);

 private:
    ArkLIBFacadeImage() = default;
};

// Firmware components: a package downloaded and its images activated online or
// offline, the activation state reported or a pending offline activation cancelled,
// the package's and the controller's manifests, and one image read back into a file.
// Download, activation, status and cancel are one library request told apart by
// its action.
#include <cstdio>
#include <cstring>

#include "data/controller/CtrlDataManager.h"
#include "facade/ArkLIBFacadeImage.h"
#include "output/DebugFileLogger.h"
#include "wire/Ak8ImageRecords.h"

namespace {

constexpr int kFmcNotUpdated = 0x10000028;  // the package taken, its FMC image skipped

// A state outside 0 to 3 gives an empty string, never null, so the result can be turned into a
// std::string directly.
const char* activationText(U8 state)
{
    switch (state) {
    case 0:
        return "No Component Images need activation";
    case 1:
        return "Component Images require activation";
    case 2:
        return "Online activation is in progress";
    case 3:
        return "Complete reset is required to activate Component Images";
    default:
        return "";
    }
}

}  // namespace

// The common path for download, activation, status and cancel. The reply is copied out whatever
// the status, so each caller has to check the status before relying on it.
int CtrlDataManager::componentRequest(U8 action, U8* imageBuf, U32 size, U8 flushRate, _AK8_CI_DOWNLOAD_STAT* reply)
{
    _AK8_RSP_STATUS_T rsp;
    // Clearing the response first means the reply copied below holds zeros, not stack contents, if
    // the request fails before anything is filled in.
    memset(&rsp, 0, sizeof rsp);
    int status = ArkLIBFacadeImage::getInstance()->downloadComponentImage(getTriModeCtrlId(), action, imageBuf, size,
                                                                          flushRate, rsp);
    *reply = rsp.status.fwStatus.extStatus.cImageDownload;
    DEBUG_LOG(3, "CtrlDataManager - component action %u retCode:0x%x", action, status);
    return status;
}

int CtrlDataManager::downloadComponentImage(U8 action, U8* imageBuf, U32 totalImageSize, U8 writeCacheFlushRate,
                                            _AK8_CI_DOWNLOAD_STAT& componentImageDownloadResp)
{
    _AK8_CI_DOWNLOAD_STAT reply;
    int status = componentRequest(action, imageBuf, totalImageSize, writeCacheFlushRate, &reply);
    // The skipped FMC image still comes with a usable reply, so it is handed on as for success.
    // The non-zero status is returned all the same, and the caller must tell it from a real
    // failure.
    if (status == 0 || status == kFmcNotUpdated)
        componentImageDownloadResp = reply;
    return status;
}

// Sends no image, hence the null buffer and zero size. The caller's reply is overwritten only on
// success.
int CtrlDataManager::activateComponentImage(U8 action, _AK8_CI_DOWNLOAD_STAT& componentImageDownloadResp)
{
    _AK8_CI_DOWNLOAD_STAT reply;
    int status = componentRequest(action, nullptr, 0, 0, &reply);
    if (status == 0)
        componentImageDownloadResp = reply;
    return status;
}

// If the status query fails, the answer is 1, so a caller that looks only at the flag takes a
// download to be running.
int CtrlDataManager::isDownloadInProgress(U8* downloadInProgress)
{
    _AK8_CI_DOWNLOAD_STAT reply;
    int status = componentRequest(AK8_CI_GET_STATUS, nullptr, 0, 0, &reply);
    *downloadInProgress = status == 0 ? reply.downloadInProgress : 1;
    return status;
}

// Passes on the raw activation state, with the codes activationText() knows, so the result may be
// 2 or 3 and not just 0 or 1. A failed query gives 1, the code for activation required.
int CtrlDataManager::isActivationRequired(U8* activationRequired)
{
    _AK8_CI_DOWNLOAD_STAT reply;
    int status = componentRequest(AK8_CI_GET_STATUS, nullptr, 0, 0, &reply);
    *activationRequired = status == 0 ? reply.activationStatus : 1;
    return status;
}

int CtrlDataManager::readComponentPackage(U8* fileBufferPtr, U64 fileLength,
                                          _AK8_FLASH_COMPONENT_INFO_LIST_T** flashComponentInfoList,
                                          _AK8_CI_MANIFEST_DETAILS_T** packageManifestDetails)
{
    // Results are collected in locals first, so the caller's two pointers keep their old values
    // when the package cannot be read.
    _AK8_FLASH_COMPONENT_INFO_LIST_T* list = nullptr;
    _AK8_CI_MANIFEST_DETAILS_T* manifest = nullptr;
    int status =
        ArkLIBFacadeImage::getInstance()->readFileComponentImageDetails(fileBufferPtr, fileLength, &list, &manifest);
    if (status == 0) {
        *flashComponentInfoList = list;
        *packageManifestDetails = manifest;
    }
    return status;
}

// Hands out the member pointer itself, not a copy, so the caller shares the manifest with this
// object.
int CtrlDataManager::getControllerFlashInfo(_AK8_CI_MANIFEST_DETAILS_T** ctrlPackageManifestDetails, U32* bytes)
{
    int status = getFlashComponentVersionInfo();
    if (status == 0) {
        *ctrlPackageManifestDetails = compPackageManifestInfo;
        // The size is optional: a caller that does not need it passes null.
        if (bytes != nullptr)
            *bytes = compPackageManifestBytes;
    }
    return status;
}

// Appends its rows to the array only after the status query succeeds; on failure the array is left
// as it was.
int CtrlDataManager::getActivationStatus(json::Array& arrStatObj)
{
    _AK8_CI_DOWNLOAD_STAT s;
    int status = componentRequest(AK8_CI_GET_STATUS, nullptr, 0, 0, &s);
    if (status != 0)
        return status;
    // Builds a fresh object for each call, so moving it into the array leaves nothing behind for
    // the next row.
    auto row = [&](const char* prop, const std::string& text) {
        json::Object o;
        formOpStat(0, prop, text, o, "-", "", 0xFFFF);
        arrStatObj.Insert(std::move(o));
    };
    auto yesNo = [](unsigned bit) { return std::string(bit ? "Yes" : "No"); };
    row("Activation Status", activationText(s.activationStatus));
    // This row appears only when the failure flag is set; there is no "No" counterpart.
    if (s.activationFailure)
        row("Activation Failure", "Yes");
    row("Download In Progress", yesNo(s.downloadInProgress));
    row("Cache Dirty", std::to_string(s.cacheDirty) + "%");
    row("Pending Count", std::to_string(s.pendingCount));
    row("Key Update Pending", s.KeyUpdatePending ? "Yes, A Complete Reset is required to update the Public Key" : "No");
    row("Offline Activation Required", yesNo(s.OfflineActivationRequired));
    return 0;
}

int CtrlDataManager::deleteOfflineActivation()
{
    _AK8_CI_DOWNLOAD_STAT reply;
    // The reply is required by componentRequest() but not used; the status alone tells the
    // outcome.
    return componentRequest(AK8_CI_CANCEL_OFFLINE_ACTIVATION, nullptr, 0, 0, &reply);
}

int CtrlDataManager::getComponentImage(U8 componentType, U8 location, FILE* filePtr)
{
    _AK8_COMPONENT_IMAGE_UPLOAD_INFO_T request;
    memset(&request, 0, sizeof request);
    request.componentType = componentType;
    // The location takes the top two bits and the lower six are kept, here zero from the memset.
    // Location 1 gives 0x40 and 3 gives 0xC0; only 0 to 3 fit, as 4 would be shifted out of the
    // byte.
    request.formatLocation = static_cast<U8>((location << 6) | (request.formatLocation & 0x3F));
    U8* image = nullptr;
    int status = ArkLIBFacadeImage::getInstance()->uploadComponentImage(getTriModeCtrlId(), &request, &image);
    // A successful upload that yields no image writes nothing and still returns 0.
    if (status == 0 && image != nullptr) {
        U32 size = 0;
        // The length is read from the image's own header. memcpy avoids reading a U32 through a
        // byte pointer that may not be aligned for it.
        memcpy(&size, image + offsetof(MPI3_COMPONENT_IMAGE_HEADER, ImageSize), sizeof size);
        // A file that took fewer bytes than the image holds is no copy of it.
        if (filePtr == nullptr || fwrite(image, 1, size, filePtr) != size) {
            DEBUG_LOG(1, "CtrlDataManager::getComponentImage - Writing the component image to the file failed");
            // Marks the error as raised on this side, so that -1 is not looked up as a library
            // status.
            errTypeStr = "CLI";
            status = -1;
        }
    }
    // The write failure above sets status instead of returning, so that the image is released here
    // on that path too.
    qk8FreeRecord(image);
    return status;
}

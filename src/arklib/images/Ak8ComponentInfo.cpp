// Component descriptions: 0x109 (the versions of the components in the controller's
// boot flash copy, of the driver and of the library) and 0x10b (the components of a
// package held in memory). The package's counts and text offsets are its own, so
// every record and text read from it is bounded by the component it lies in.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "arklib/Ak8Debug.h"
#include "arklib/Ak8Driver.h"
#include "arklib/Ak8Library.h"
#include "arklib/Ak8Status.h"
#include "arklib/images/Ak8Images.h"

namespace {

constexpr U32 kEntryBytes = sizeof(_AK8_FLASH_COMPONENT_INFO_T);
constexpr U32 kFlashEntries = 7;
constexpr U32 kFlashScratch = AK8_MANIFEST_DETAILS_HEAD + kFlashEntries * kEntryBytes;  // 1884
constexpr U32 kComponentRead = 512;
constexpr U32 kManifestReferencesOffset = 144;
constexpr U8 kFlashTypes[kFlashEntries] = {AK8_COMP_IMG_APP,  AK8_COMP_IMG_FMC,  AK8_COMP_IMG_BSP, AK8_COMP_IMG_BIOS,
                                           AK8_COMP_IMG_HIIM, AK8_COMP_IMG_HIIA, AK8_COMP_IMG_OEM};
static_assert(kFlashScratch == 1884);

MPI3_COMPONENT_IMAGE_HEADER headerAt(const U8* p)
{
    MPI3_COMPONENT_IMAGE_HEADER h;
    memcpy(&h, p, sizeof h);
    return h;
}

U16 capacity(U32 length, U32 head)
{
    return length >= head ? static_cast<U16>((length - head) / kEntryBytes) : 0;
}

void listHeader(_AK8_ARRAY_HEADER_T* h, U8 status, U32 filled, U16 room)
{
    h->info = ak8HeaderInfo(AK8_API_HEADER_TYPE_ARRAY, status);
    h->availableNumberOfElements = static_cast<U16>(filled);
    h->numberOfArrayElements = room;
    h->sizeOfEachElementInBytes = kEntryBytes;
}

void copyName(_AK8_FLASH_COMPONENT_INFO_T& e, U32 signature)
{
    strncpy(e.name, componentName(signature), sizeof e.name - 1);
}

U32 readFacts(U32 ctrlId, U64 context, U8* boot, const char* name)
{
    MPI3_IOC_FACTS_DATA facts{};
    _AK8_RSP_STATUS_T rsp{};
    U32 r = getIOCFacts(ctrlId, 2, &facts, context, &rsp);
    if (r)
        debugLog(AK8_LOG_ERROR, "%s: getIOCFacts failed status= 0x%x", name, r);
    *boot = facts.IOCExceptions & MPI3_IOC_EXCEPTION_BOOT_COPY;
    return r;
}

// A package's component walk as the download checks it, without the controller:
// where its manifest starts (0 none) or a fault.
U32 walkPackage(const U8* image, U32 length, U32* manifestAt)
{
    *manifestAt = 0;
    U32 at = 0, remaining = length;
    if (!remaining)
        return AK8_STATUS_IMAGE_INVALID;  // nothing after the header
    while (remaining) {
        if (remaining < MPI3_CI_HEADER_BYTES)
            return AK8_STATUS_IMAGE_INVALID;
        MPI3_COMPONENT_IMAGE_HEADER h = headerAt(image + at);
        if (h.Signature1 == MPI3_CI_SIG_MANF) {
            if (h.ImageSize < MPI3_CI_HEADER_BYTES || h.ImageSize > remaining)
                return AK8_STATUS_IMAGE_INVALID;  // the manifest is read from it
            *manifestAt = at + 1;
            return 0;
        }
        if (h.ImageSize > remaining || h.ImageSize < MPI3_CI_AFTER_CRC_OFFSET)
            return AK8_STATUS_IMAGE_INVALID;
        if (componentCrc(image + at, h.ImageSize) != h.Crc) {
            debugLog(AK8_LOG_ERROR, "%s: Image CRC validation failed\n", "readComponentImageDetails");
            return AK8_STATUS_IMAGE_CRC;
        }
        at += h.ImageSize;
        remaining -= h.ImageSize;
    }
    return 0;
}

// The entries a manifest describes, each inside its component.
U32 manifestEntries(const U8* component, U32 size, std::vector<_AK8_FLASH_COMPONENT_INFO_T>& entries,
                    _AK8_CI_MANIFEST_DETAILS_T& details)
{
    const char* name = "readComponentImageDetails";
    MPI3_COMPONENT_IMAGE_HEADER h = headerAt(component);
    U32 start = h.StartOffset ? h.StartOffset : MPI3_CI_HEADER_BYTES;
    if (start > size || size - start < sizeof(MPI3_CI_MANIFEST))
        return AK8_STATUS_IMAGE_INVALID;
    MPI3_CI_MANIFEST m;
    memcpy(&m, component + start, sizeof m);
    U32 first = 0, count = 0, stride = 0;
    if (m.ManifestType == MPI3_MANIFEST_TYPE_MPI) {
        count = m.NumImageReferences;
        first = start + kManifestReferencesOffset;
        stride = sizeof(MPI3_CI_MANIFEST_REFERENCE);
    } else if (m.ManifestType == MPI3_MANIFEST_TYPE_SECURE_BOOT) {
        U32 el = m.SecureBootElementOffset;
        if (el > size || size - el < sizeof(MPI3_SB_MANIFEST_ELEMENT))
            return AK8_STATUS_IMAGE_INVALID;
        MPI3_SB_MANIFEST_ELEMENT e;
        memcpy(&e, component + el, sizeof e);
        if (e.ManifestElementForm != MPI3_SB_MANIFEST_ELEMENT_FORM_REFS) {
            debugLog(AK8_LOG_ERROR, "%s: INCORRECT pMPI3SBManfElement->ManifestElementForm=0x%x", name,
                     e.ManifestElementForm);
            return AK8_STATUS_SB_ELEMENT_FORM;
        }
        count = e.NumCIDigests;
        first = el + sizeof e;
        stride = sizeof(MPI3_SB_CI_DIGEST);
    } else {
        debugLog(AK8_LOG_ERROR, "%s: UNSUPPORTED ManifestType=%d", name, m.ManifestType);
        return AK8_STATUS_MANIFEST_UNSUPPORTED;
    }
    if (static_cast<U64>(first) + static_cast<U64>(count) * stride > size)
        return AK8_STATUS_IMAGE_INVALID;  // more references than the component holds
    for (U32 i = 0; i < count; ++i) {
        // References and digests share their first 28 bytes.
        MPI3_CI_MANIFEST_REFERENCE r;
        memcpy(&r, component + first + i * stride, sizeof r - 4);
        _AK8_FLASH_COMPONENT_INFO_T e{};
        e.signature = r.Signature1;
        copyName(e, r.Signature1);
        e.version = r.ComponentImageVersion;
        copyRegionText(e.buildVersion, sizeof e.buildVersion, component, size, r.VersionStringOffset);
        e.securityVersion = m.PackageSecurityVersion;
        entries.push_back(e);
    }
    details.packageVersionPresent = 1;
    copyRegionText(details.packageVersionString, sizeof details.packageVersionString, component, size,
                   m.PackageVersionStringOffset);
    details.packageVersion = m.PackageVersion;
    return 0;
}

// Copies min(room, bytes) of a record into a caller's buffer; returns what was copied.
U32 copyOut(const _AK8_DATA_BUF_T& b, const void* record, U32 bytes)
{
    U32 n = b.length < bytes ? b.length : bytes;
    memcpy(ak8BufPtr(b), record, n);
    return n;
}

}  // namespace

U32 getComponentImage(U32 ctrlId, U8 type, MPI3_COMPONENT_IMAGE_HEADER* header, char* buildDate, char* buildTime,
                      char* version, U64 context)
{
    const char* name = "getComponentImage";
    memset(header, 0, sizeof *header);
    buildDate[0] = buildTime[0] = version[0] = 0;
    U8 boot = 0;
    if (U32 r = readFacts(ctrlId, context, &boot, name))
        return r;
    U8 data[kComponentRead] = {};
    MPI3_STATUS_REPLY_DESCRIPTOR reply{};
    U32 com = 0;
    debugLog(AK8_LOG_INFO, "%s: Signature1 0x%x, MsgFlags 0x%x, bootStatus 0x%x", name, gComponentImage[type], boot,
             boot);
    U32 r = uploadSegment(ctrlId, gComponentImage[type], boot, 0, kComponentRead, data, &reply, context, &com);
    if (r) {
        debugLog(AK8_LOG_ERROR, "%s: status 0x%x IOCStatus 0x%x IOCLogInfo 0x%x", name, r, reply.IOCStatus,
                 reply.IOCLogInfo);
        return r;
    }
    memcpy(header, data, sizeof *header);
    copyRegionText(buildDate, 32, data, kComponentRead, header->BuildDateStringOffset);
    copyRegionText(buildTime, 32, data, kComponentRead, header->BuildTimeStringOffset);
    copyRegionText(version, 128, data, kComponentRead, header->VersionStringOffset);
    return 0;
}

U32 getFirmwarePackageDeatils(U32 ctrlId, _AK8_CI_MANIFEST_DETAILS_T* details, U64 context)
{
    const char* name = "getFirmwarePackageDeatils";
    U8 boot = 0;
    if (U32 r = readFacts(ctrlId, context, &boot, name))
        return r;
    U32 manf = gComponentImage[AK8_COMP_IMG_MANF];
    U8 probe[MPI3_CI_HEADER_BYTES] = {};
    MPI3_STATUS_REPLY_DESCRIPTOR reply{};
    U32 com = 0;
    U32 r = uploadSegment(ctrlId, manf, boot, 0, sizeof probe, probe, &reply, context, &com);
    if (r) {
        debugLog(AK8_LOG_ERROR, "%s: status 0x%x IOCStatus 0x%x IOCLogInfo 0x%x", name, r, reply.IOCStatus,
                 reply.IOCLogInfo);
        return r;
    }
    U32 size = headerAt(probe).ImageSize;
    if (size < MPI3_CI_HEADER_BYTES)
        return AK8_STATUS_IMAGE_INVALID;
    U8* whole = static_cast<U8*>(calloc(1, size));
    if (!whole)
        return AK8_STATUS_NO_MEMORY;
    r = uploadSegment(ctrlId, manf, boot, 0, size, whole, &reply, context, &com);
    if (r) {
        debugLog(AK8_LOG_ERROR, "%s: status 0x%x IOCStatus 0x%x IOCLogInfo 0x%x", name, r, reply.IOCStatus,
                 reply.IOCLogInfo);
        free(whole);
        return r;
    }
    MPI3_COMPONENT_IMAGE_HEADER h = headerAt(whole);
    U32 start = h.StartOffset ? h.StartOffset : MPI3_CI_HEADER_BYTES;
    if (start > size || size - start < sizeof(MPI3_CI_MANIFEST)) {
        free(whole);
        return AK8_STATUS_IMAGE_INVALID;
    }
    MPI3_CI_MANIFEST m;
    memcpy(&m, whole + start, sizeof m);
    details->packageVersion = m.PackageVersion;
    copyRegionText(details->packageVersionString, sizeof details->packageVersionString, whole, size,
                   m.PackageVersionStringOffset);
    details->packageVersionPresent = 1;
    free(whole);
    return 0;
}

U32 getFlashComponentVersion(U32 ctrlId, U32 length, U8* out, U64 context)
{
    const char* name = "getFlashComponentVersion";
    if (length < sizeof(_AK8_CI_MANIFEST_DETAILS_T)) {
        debugLog(AK8_LOG_ERROR, "%s: Incorrect buffer size from apps 0x%x", name, length);
        return AK8_STATUS_BUFFER_TOO_SHORT;
    }
    alignas(_AK8_CI_MANIFEST_DETAILS_T) U8 scratch[kFlashScratch] = {};
    auto* details = reinterpret_cast<_AK8_CI_MANIFEST_DETAILS_T*>(scratch);
    _AK8_ARRAY_HEADER_T* list = &details->ak8FlashCompInfoList.arrayHeader;
    listHeader(list, AK8_API_BUFFER_STATUS_ERROR, 0, 0);
    static const char* kNames[kFlashEntries] = {"APP", "FMC", "BSP", "BIOS", "HIIM", "HIIA", "OEM"};
    U32 filled = 0;
    for (U32 k = 0; k < kFlashEntries; ++k) {
        MPI3_COMPONENT_IMAGE_HEADER h;
        _AK8_FLASH_COMPONENT_INFO_T e{};
        U32 r = getComponentImage(ctrlId, kFlashTypes[k], &h, e.buildDate, e.buildTime, e.buildVersion, context);
        if (r) {
            debugLog(AK8_LOG_ERROR, "%s: getComponentImage(%s) version failed status 0x%x", name, kNames[k], r);
            continue;
        }
        if (h.Signature1 != gComponentImage[kFlashTypes[k]])
            continue;
        e.signature = h.Signature1;
        e.imageSize = h.ImageSize;
        copyName(e, h.Signature1);
        e.version = h.ComponentImageVersion;
        e.securityVersion = h.SecurityVersion;
        e.flags = ak8FlashComponentFlags(h.Flags);
        memcpy(scratch + AK8_MANIFEST_DETAILS_HEAD + filled * kEntryBytes, &e, sizeof e);
        ++filled;
    }
    U32 status = getFirmwarePackageDeatils(ctrlId, details, context);
    if (status)
        debugLog(AK8_LOG_ERROR, "%s: getFirmwarePackageDeatils(MANF) version failed status 0x%x", name, status);
    listHeader(list, AK8_API_BUFFER_STATUS_SUCCESS, filled, capacity(length, AK8_MANIFEST_DETAILS_HEAD));
    memcpy(out, scratch, length < kFlashScratch ? length : kFlashScratch);
    return status;
}

U32 getComponentInfo(_AK8_LIB_CMD_PARAM_T* req)
{
    // The library entry has written the entry line and found a buffer.
    const char* name = "getComponentInfo";
    _AK8_RSP_STATUS_T* rsp = &req->cmdRsp;
    U32 n = req->numDataBufElements;
    rsp->dataBufStatus.dataBufStat.numberOfElements = n;
    bool present[3] = {};
    for (U32 i = 0; i < 3 && i < n; ++i) {
        const _AK8_DATA_BUF_T& b = req->databuf[i];
        if (b.flags != AK8_DIR_READ) {
            debugLog(AK8_LOG_ERROR, "%s: buffer[%u] data flag is invalid", name, i);
            return rsp->AKStatus = AK8_STATUS_WRONG_DIRECTION;
        }
        present[i] = b.address && b.length;
        if (!present[i])
            ak8SetBufStatus(rsp, i, AK8_API_BUFFER_STATUS_SKIPPED, 0);
    }
    if (present[2]) {
        _AK8_LIBRARY_VER_T v;
        getLibraryVersion(&v);
        U32 copied = copyOut(req->databuf[2], &v, sizeof v);
        ak8SetBufStatus(rsp, 2, AK8_API_BUFFER_STATUS_SUCCESS, copied);
    }
    // The command skips the entry's validation; the controller's driver and flash are
    // reached only for a controller the library knows.
    bool known = isCtrlIdValid(req->ctrlId) != 0;
    if (!known)
        debugLog(AK8_LOG_ERROR, "%s: No controller with this ctrlId 0x%x", name, req->ctrlId);
    if (present[1]) {
        _AK8_DRIVER_VERSION_T d{};
        U32 r = known ? getDriverVersion(req->ctrlId, &d) : AK8_STATUS_INVALID_CTRL_ID;
        if (r == 0) {
            U32 copied = copyOut(req->databuf[1], &d, sizeof d);
            ak8SetBufStatus(rsp, 1, AK8_API_BUFFER_STATUS_SUCCESS, copied);
        } else {
            debugLog(AK8_LOG_ERROR, "%s: getDriverVersion failed retVal=0x%x", name, r);
            ak8SetBufStatus(
                rsp, 1, r == AK8_STATUS_UNSUPPORTED_CMD ? AK8_API_BUFFER_STATUS_SKIPPED : AK8_API_BUFFER_STATUS_ERROR,
                0);
        }
    }
    if (present[0]) {
        const _AK8_DATA_BUF_T& b = req->databuf[0];
        U32 r = known ? getFlashComponentVersion(req->ctrlId, b.length, ak8BufPtr(b), req->oemBufferAddress)
                      : AK8_STATUS_INVALID_CTRL_ID;
        if (r) {
            debugLog(AK8_LOG_ERROR, "%s: getFlashComponentVersion failed retVal=0x%x", name, r);
            ak8SetBufStatus(rsp, 0, AK8_API_BUFFER_STATUS_ERROR, 0);
        } else {
            ak8SetBufStatus(rsp, 0, AK8_API_BUFFER_STATUS_SUCCESS, b.length);
        }
    }
    for (U32 i = 3; i < n; ++i)
        ak8SetBufStatus(rsp, i, AK8_API_BUFFER_STATUS_UNDEFINED, 0);
    debugLog(AK8_LOG_ENTRY_EXIT, "%s: Exit", name);
    return rsp->AKStatus = 0;
}

U32 readComponentImageDetails(_AK8_LIB_CMD_PARAM_T* req)
{
    // The library entry has written the entry line and checked the package and the
    // lists it holds.
    const char* name = "readComponentImageDetails";
    _AK8_RSP_STATUS_T* rsp = &req->cmdRsp;
    U32 n = req->numDataBufElements;
    const _AK8_DATA_BUF_T& pkg = req->databuf[0];
    // Read where the caller holds it: a package may be gigabytes, and a copy doubles them.
    const U8* image = ak8BufPtr(pkg);
    U32 header = 0;
    if (isPldmPackage(image, pkg.length)) {
        debugLog(AK8_LOG_INFO, "%s: PLDM header match with spec version 1.1.0", name);
        AK8_PLDM_LAYOUT l{};
        U32 layoutStatus = 0;
        SkipPLDMheader(image, pkg.length, &header);
        if (!pldmLayout(image, pkg.length, &l, &layoutStatus) || header < 4 || header > pkg.length)
            return rsp->AKStatus = AK8_STATUS_PLDM_HEADER_CRC;
        U32 stored;
        memcpy(&stored, image + l.checksumOffset, 4);
        if (!pldmChecksumMatches(image, header - 4, stored))
            return rsp->AKStatus = AK8_STATUS_PLDM_HEADER_CRC;
    } else {
        U32 sig0 = 0;
        memcpy(&sig0, image, pkg.length < 4 ? pkg.length : 4);
        if (sig0 != MPI3_CI_SIGNATURE0) {
            debugLog(AK8_LOG_ERROR, "%s: Application didn't send right FW Image either PLDM or regular Image", name);
            return rsp->AKStatus = AK8_STATUS_IMAGE_INVALID;
        }
    }
    const U8* payload = image + header;
    U32 payloadLength = pkg.length - header;
    U32 manifestAt = 0;
    if (U32 w = walkPackage(payload, payloadLength, &manifestAt))
        return rsp->AKStatus = w;

    _AK8_CI_MANIFEST_DETAILS_T details{};
    std::vector<_AK8_FLASH_COMPONENT_INFO_T> entries;
    bool withManifest = manifestAt != 0;
    if (withManifest) {
        debugLog(AK8_LOG_INFO,
                 "%s: Apps sent an FW package image. Filling buffer1 and buffer2 starts here using Manifest CI", name);
        const U8* manf = payload + manifestAt - 1;
        if (U32 m = manifestEntries(manf, headerAt(manf).ImageSize, entries, details))
            return rsp->AKStatus = m;
    } else {
        debugLog(AK8_LOG_INFO, "%s: Apps sent individual component image. Filling buffer 1 started", name);
        MPI3_COMPONENT_IMAGE_HEADER h = headerAt(payload);
        _AK8_FLASH_COMPONENT_INFO_T e{};
        e.signature = h.Signature1;
        copyName(e, h.Signature1);
        e.version = h.ComponentImageVersion;
        e.securityVersion = h.SecurityVersion;
        copyRegionText(e.buildVersion, sizeof e.buildVersion, payload, h.ImageSize, h.VersionStringOffset);
        entries.push_back(e);
    }
    rsp->dataBufStatus.dataBufStat.numberOfElements = n;
    if (n > 1) {
        const _AK8_DATA_BUF_T& b = req->databuf[1];
        std::vector<U8> list(AK8_FLASH_COMPONENT_LIST_HEAD + entries.size() * kEntryBytes);
        U32 filled = withManifest ? static_cast<U32>(entries.size()) : (componentName(entries[0].signature)[0] ? 1 : 0);
        listHeader(reinterpret_cast<_AK8_ARRAY_HEADER_T*>(list.data()), AK8_API_BUFFER_STATUS_SUCCESS, filled,
                   capacity(b.length, AK8_FLASH_COMPONENT_LIST_HEAD));
        if (!entries.empty())
            memcpy(list.data() + AK8_FLASH_COMPONENT_LIST_HEAD, entries.data(), entries.size() * kEntryBytes);
        U32 copied = copyOut(b, list.data(), static_cast<U32>(list.size()));
        ak8SetBufStatus(rsp, 1, AK8_API_BUFFER_STATUS_SUCCESS, withManifest ? copied : b.length);
    }
    if (n > 2) {
        const _AK8_DATA_BUF_T& b = req->databuf[2];
        if (withManifest) {
            std::vector<U8> rec(AK8_MANIFEST_DETAILS_HEAD + entries.size() * kEntryBytes);
            memcpy(rec.data(), &details, AK8_MANIFEST_DETAILS_HEAD);
            listHeader(reinterpret_cast<_AK8_ARRAY_HEADER_T*>(
                           rec.data() + offsetof(_AK8_CI_MANIFEST_DETAILS_T, ak8FlashCompInfoList)),
                       AK8_API_BUFFER_STATUS_SUCCESS, static_cast<U32>(entries.size()),
                       capacity(b.length, AK8_MANIFEST_DETAILS_HEAD));
            if (!entries.empty())
                memcpy(rec.data() + AK8_MANIFEST_DETAILS_HEAD, entries.data(), entries.size() * kEntryBytes);
            U32 copied = copyOut(b, rec.data(), static_cast<U32>(rec.size()));
            ak8SetBufStatus(rsp, 2, AK8_API_BUFFER_STATUS_SUCCESS, copied);
        } else {
            // No package description: present 0, text cleared, the list marked skipped.
            U8* out = ak8BufPtr(b);
            _AK8_CI_MANIFEST_DETAILS_T none{};
            U32 head = b.length < offsetof(_AK8_CI_MANIFEST_DETAILS_T, packageVersion)
                           ? b.length
                           : static_cast<U32>(offsetof(_AK8_CI_MANIFEST_DETAILS_T, packageVersion));
            memcpy(out, &none, head);
            U32 listAt = offsetof(_AK8_CI_MANIFEST_DETAILS_T, ak8FlashCompInfoList);
            if (b.length >= listAt + 6) {
                U16 words[3] = {ak8HeaderInfo(AK8_API_HEADER_TYPE_ARRAY, AK8_API_BUFFER_STATUS_SKIPPED), 0, 0};
                memcpy(out + listAt, words, sizeof words);
            }
            ak8SetBufStatus(rsp, 2, AK8_API_BUFFER_STATUS_SKIPPED, 0);
        }
    }
    for (U32 i = 3; i < n; ++i)
        ak8SetBufStatus(rsp, i, AK8_API_BUFFER_STATUS_UNDEFINED, 0);
    debugLog(AK8_LOG_ENTRY_EXIT, "%s: Exit", name);
    return rsp->AKStatus = 0;
}

// Checks of a firmware package before any of it reaches the controller: the
// component walk with checksums and the manifest's PCI ids, the PLDM package header,
// the PSOC part number and the FMC's device-key basis. Every offset and length comes
// from the file, so every step is bounded by the package's length.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "arklib/Ak8Debug.h"
#include "arklib/Ak8Status.h"
#include "arklib/images/Ak8Images.h"
#include "base/Crc32.h"

namespace {

constexpr U32 kManifestSpecialDeviceId = 0xB3;
// Controller device ids that a manifest naming 0xB3 is accepted for; pnpMatches reads this list
// only after the exact comparison has failed.
constexpr U32 kManifestSpecialControllers[] = {0xB3, 0xB4, 0xF0};
// A component must reach past its checksum field for the checksum to cover anything.
constexpr U32 kMinComponentBytes = MPI3_CI_AFTER_CRC_OFFSET;

// Copies the value out instead of casting the pointer, because package offsets follow
// variable-length strings and need not be aligned for T. The bytes are taken in host order.
// Nothing is bounded here: the caller must already know that offset + sizeof(T) lies inside the
// buffer.
template <typename T>
T readAt(const U8* p, U32 offset)
{
    T v;
    memcpy(&v, p + offset, sizeof v);
    return v;
}

// Returns a copy, so a header can be read at an unaligned position in the package. The caller must
// have checked that a whole header is left at p; validateImage does so before each turn of its
// walk.
MPI3_COMPONENT_IMAGE_HEADER headerAt(const U8* p)
{
    MPI3_COMPONENT_IMAGE_HEADER h;
    memcpy(&h, p, sizeof h);
    return h;
}

// Folds the possible failures of the page read into two results: lack of memory is passed on as it
// is, and any other failure becomes AK8_STATUS_PNP_READ_FAILED, so the caller never sees the
// underlying code. A null rsp is allowed; a local record then takes the response and is dropped.
U32 readIocPage0(U32 ctrlId, MPI3_IOC_PAGE0* page, U64 context, _AK8_RSP_STATUS_T* rsp, const char* name)
{
    _AK8_RSP_STATUS_T local{};
    U32 r = getIOCPage0(ctrlId, 0, page, context, rsp ? rsp : &local);
    if (r == AK8_STATUS_NO_MEMORY) {
        debugLog(AK8_LOG_ERROR, "%s: MPI3_IOC_PAGE0 memory allocation failed", name);
        return AK8_STATUS_NO_MEMORY;
    }
    if (r) {
        debugLog(AK8_LOG_ERROR, "%s: MPI3_IOC_PAGE0 is failed", name);
        return AK8_STATUS_PNP_READ_FAILED;
    }
    return 0;
}

// Decides whether a manifest is meant for this controller. Normally all four PCI ids must agree,
// so a manifest with the right vendor and device but another subsystem id does not match.
bool pnpMatches(const MPI3_CI_MANIFEST& m, const MPI3_IOC_PAGE0& ioc)
{
    if (m.VendorID == ioc.VendorID && m.DeviceID == ioc.DeviceID && m.SubsystemVendorID == ioc.SubsystemVendorID &&
        m.SubsystemID == ioc.SubsystemID) {
        debugLog(AK8_LOG_INFO, "%s: PnP validation done\n", "validateImage");
        return true;
    }
    // The second chance depends on device ids alone. A manifest with 0xB3 is accepted by a
    // controller reporting 0xF0, while a manifest with 0xB4 on a 0xB3 controller gets no such
    // allowance and fails.
    if (m.DeviceID == kManifestSpecialDeviceId)
        for (U32 id : kManifestSpecialControllers)
            if (ioc.DeviceID == id) {
                debugLog(AK8_LOG_INFO, "%s: In Special Conditional check for RZ2 nImageDeviceID =0x%x nDID =0x%x  \n",
                         "validateImage", m.DeviceID, ioc.DeviceID);
                debugLog(AK8_LOG_INFO, "%s: PnP validation done for RZ2 condition\n", "validateImage");
                return true;
            }
    return false;
}

// The manifest of a MANF component, when it lies inside the component.
bool manifestOf(const U8* component, U32 imageSize, MPI3_CI_MANIFEST* m, U32* at)
{
    MPI3_COMPONENT_IMAGE_HEADER h = headerAt(component);
    // A StartOffset of zero means that the manifest follows the component header directly.
    U32 start = h.StartOffset ? h.StartOffset : MPI3_CI_HEADER_BYTES;
    // The order of the two tests matters. Only once start is known not to exceed imageSize can the
    // unsigned subtraction be trusted; otherwise it would wrap to a large number and let the copy
    // run outside the component. With imageSize 200 and start 180, 20 bytes are left and a larger
    // manifest is refused.
    if (start > imageSize || imageSize - start < sizeof *m)
        return false;
    memcpy(m, component + start, sizeof *m);
    if (at)
        *at = start;
    return true;
}

}  // namespace

// ---- Checksums ----

U32 genCrc32Seed(const U8* data, U32 length, U32 seed)
{
    return crc32::update(seed, data, length);
}

// Hands back the running CRC with no final inversion, unlike genPldmCrc32. The two are not
// interchangeable even with the same seed, and pldmChecksumMatches relies on that difference.
U32 genCrc32(const U8* data, U32 length, U32 seed)
{
    return genCrc32Seed(data, length, seed);
}

// Same calculation as genCrc32 with every bit of the result inverted at the end.
U32 genPldmCrc32(const U8* data, U32 length, U32 seed)
{
    return ~genCrc32Seed(data, length, seed);
}

// Reads imageSize bytes' worth of component, so the size must be checked against the bytes left in
// the package before this is called.
U32 componentCrc(const U8* component, U32 imageSize)
{
    return mpi3ComponentCrc(component, imageSize);
}

// ---- Kinds ----

bool isKnownComponent(U32 s)
{
    switch (s) {
    case MPI3_CI_SIG_APP:
    case MPI3_CI_SIG_FMC:
    case MPI3_CI_SIG_BSP:
    case MPI3_CI_SIG_BIOS:
    case MPI3_CI_SIG_HIIM:
    case MPI3_CI_SIG_HIIA:
    case MPI3_CI_SIG_MANF:
    case MPI3_CI_SIG_OEM:
    case MPI3_CI_SIG_PBLP:
    case MPI3_CI_SIG_SPD:
    case MPI3_CI_SIG_GAS:
    case MPI3_CI_SIG_CPLD:
        return true;
    default:
        return false;
    }
}

// The result is never null, so it can go straight into a format string. Some kinds that
// isKnownComponent accepts, such as MANF, SPD, GAS and CPLD, have no case here and give the empty
// text, so an empty name does not mean an unknown component.
const char* componentName(U32 s)
{
    switch (s) {
    case MPI3_CI_SIG_APP:
        return "APP";
    case MPI3_CI_SIG_FMC:
        return "FMC";
    case MPI3_CI_SIG_BSP:
        return "BSP";
    case MPI3_CI_SIG_BIOS:
        return "BIOS";
    case MPI3_CI_SIG_HIIM:
        return "HIIM";
    case MPI3_CI_SIG_HIIA:
        return "HIIA";
    case MPI3_CI_SIG_OEM:
        return "OEM";
    case MPI3_CI_SIG_PBLP:
        return "PBLP";
    default:
        return "";
    }
}

// ---- The component walk ----

U32 validateImage(U32 ctrlId, const U8* image, U32 length, U64 context)
{
    const char* name = "validateImage";
    debugLog(AK8_LOG_ENTRY_EXIT, "%s: Entry", name);
    MPI3_IOC_PAGE0 ioc{};
    if (U32 r = readIocPage0(ctrlId, &ioc, context, nullptr, name))
        return r;
    bool pnp = false, manifest = false, crcFailed = false;
    // An empty image counts as valid, but only after the controller's page could be read. Callers
    // that need at least one component must test for that themselves.
    if (length == 0) {
        debugLog(AK8_LOG_INFO, "%s: PnP Validation=0%x Crc Validation=0x%x Manifest=0%x \n", name, 0, 0, 0);
        return 0;
    }
    // Must come before the loop, whose first act is to copy a header from the start of the image.
    if (length < MPI3_CI_HEADER_BYTES) {
        debugLog(AK8_LOG_ERROR, "%s: Image validation failed remainingSize[%d] is less than CI header size[%lld]\n",
                 name, static_cast<int>(length), static_cast<long long>(MPI3_CI_HEADER_BYTES));
        return AK8_STATUS_IMAGE_INVALID;
    }
    U32 offset = 0, remaining = length;
    while (remaining) {
        MPI3_COMPONENT_IMAGE_HEADER h = headerAt(image + offset);
        if (!isKnownComponent(h.Signature1)) {
            debugLog(AK8_LOG_ERROR, "%s: Unsupported component, pMpi3CIImageHdr->Signature1 0x%x", name, h.Signature1);
            return AK8_STATUS_IMAGE_UNKNOWN_COMPONENT;
        }
        // Subtracting 56 from both sides in 64 bits also catches tiny sizes. With 4096 bytes
        // remaining and an ImageSize of 40, 40 - 56 wraps to nearly 2^64, which is larger than
        // 4040, so the component is refused. The second test asks for enough bytes to reach past
        // the checksum field. Without these tests the CRC below could read outside the package,
        // and an ImageSize of zero would keep the walk in place for ever.
        if (static_cast<U64>(remaining) - 56 < static_cast<U64>(h.ImageSize) - 56 || h.ImageSize < kMinComponentBytes) {
            debugLog(AK8_LOG_ERROR,
                     "%s: Image validation failed available size[%lld] is less than required size[%lld]\n", name,
                     static_cast<long long>(remaining), static_cast<long long>(h.ImageSize));
            return AK8_STATUS_IMAGE_INVALID;
        }
        U32 crc = componentCrc(image + offset, h.ImageSize);
        debugLog(AK8_LOG_INFO, "%s: Image CRC: 0x%x, Calculated CRC: 0x%x\n", name, h.Crc, crc);
        if (crc != h.Crc) {
            // The failure is only noted, so that the summary line is still logged and the manifest
            // result can be weighed first below. Breaking off here means that neither this
            // component nor the ones after it are looked at, so a manifest with a bad checksum is
            // not counted as found.
            crcFailed = true;
            break;
        }
        if (h.Signature1 == MPI3_CI_SIG_MANF) {
            debugLog(AK8_LOG_INFO, "%s: Manifest CI found  \n", name);
            MPI3_CI_MANIFEST m;
            if (!manifestOf(image + offset, h.ImageSize, &m, nullptr))
                return AK8_STATUS_IMAGE_INVALID;
            manifest = true;
            // One matching manifest is enough. The flag is never cleared again, so a second
            // manifest for another controller does not undo the match.
            if (pnpMatches(m, ioc))
                pnp = true;
        }
        debugLog(AK8_LOG_INFO, "%s: Signature1=0x%x FlashOffset=0x%x FlashSize=0x%x NextImageHeaderOffset=0x%x", name,
                 h.Signature1, h.FlashOffset, h.ImageSize, h.NextImageHeaderOffset);
        offset += h.ImageSize;
        remaining -= h.ImageSize;
        // Keeps the rule that each turn of the loop starts with at least a full header. A tail of
        // a few stray bytes is therefore an error, while exactly zero bytes left ends the walk
        // normally.
        if (remaining && remaining < MPI3_CI_HEADER_BYTES) {
            debugLog(AK8_LOG_ERROR, "%s: Image validation failed remainingSize[%d] is less than CI header size[%lld]\n",
                     name, static_cast<int>(remaining), static_cast<long long>(MPI3_CI_HEADER_BYTES));
            return AK8_STATUS_IMAGE_INVALID;
        }
    }
    debugLog(AK8_LOG_INFO, "%s: PnP Validation=0%x Crc Validation=0x%x Manifest=0%x \n", name, pnp ? 1 : 0,
             crcFailed ? 0xFF : 0, manifest ? 1 : 0);
    // The id mismatch is reported ahead of a checksum failure when both occurred. It applies only
    // if a manifest was reached; a package without one is judged by its signatures, sizes and
    // checksums.
    if (manifest && !pnp)
        return AK8_STATUS_IMAGE_PNP;
    if (crcFailed)
        return AK8_STATUS_IMAGE_CRC;
    return 0;
}

// ---- PLDM ----

bool isPldmPackage(const U8* image, U32 length)
{
    // The length test comes first, so the comparison never reads past a short buffer. Null and
    // empty images simply count as not being PLDM.
    return image && length >= sizeof PLDM_PACKAGE_ID_1_1_0 &&
           memcmp(image, PLDM_PACKAGE_ID_1_1_0, sizeof PLDM_PACKAGE_ID_1_1_0) == 0;
}

// Finds the variable-position areas of the package header by stepping over each record in turn,
// since every area begins where the one before it ends. On failure, status tells how far the walk
// came: AK8_STATUS_PLDM_PNP while in the device records, AK8_STATUS_PLDM_HEADER_CRC after them. It
// is set on success too, so the return value must be tested, not status. The layout may be partly
// filled when false is returned.
bool pldmLayout(const U8* image, U32 length, AK8_PLDM_LAYOUT* l, U32* status)
{
    *status = AK8_STATUS_PLDM_PNP;
    if (length < PLDM_DEVICE_ID_AREA_BASE + 1)
        return false;
    // The version string has a length of 0 to 255 bytes and pushes everything behind it back. A
    // 10-byte string puts the device area at PLDM_DEVICE_ID_AREA_BASE + 10.
    l->deviceArea = PLDM_DEVICE_ID_AREA_BASE + image[PLDM_PACKAGE_VERSION_STRING_LEN_OFF];
    if (l->deviceArea >= length)
        return false;
    l->deviceCount = image[l->deviceArea];
    // The position is kept in 64 bits, so adding a record length to it cannot wrap and slip under
    // the length tests below.
    U64 at = l->deviceArea + 1;
    for (U32 i = 0; i < l->deviceCount; ++i) {
        // Two tests are needed for each record: first that its fixed part is present, so that its
        // length field can be read, then that the length it states stays inside the package. The
        // lower bound on len also guarantees that the walk moves forward.
        if (at + PLDM_DEVICE_RECORD_FIXED_BYTES > length)
            return false;
        U16 len = readAt<U16>(image, static_cast<U32>(at));
        if (len < PLDM_DEVICE_RECORD_FIXED_BYTES || at + len > length)
            return false;
        debugLog(AK8_LOG_INFO, "%s: device record %u length 0x%x descriptors %u update flags 0x%x", "validatePLDMImage",
                 i, len, image[at + PLDM_RECORD_DESCRIPTOR_COUNT_OFF], image[at + PLDM_RECORD_UPDATE_FLAGS_OFF] & 1);
        at += len;
    }
    *status = AK8_STATUS_PLDM_HEADER_CRC;
    l->downstreamArea = static_cast<U32>(at);
    if (at + 1 > length)
        return false;
    // The count byte itself is part of the area, hence the step past it before the first record.
    U32 downstream = image[at++];
    for (U32 i = 0; i < downstream; ++i) {
        if (at + 2 > length)
            return false;
        U16 len = readAt<U16>(image, static_cast<U32>(at));
        // Each of these records starts with its own two-byte length, so a value below 2 cannot be
        // true and a value of 0 would leave the position unchanged.
        if (len < 2 || at + len > length)
            return false;
        at += len;
    }
    l->componentArea = static_cast<U32>(at);
    if (at + 2 > length)
        return false;
    U16 components = readAt<U16>(image, static_cast<U32>(at));
    at += 2;
    for (U32 i = 0; i < components; ++i) {
        if (at + PLDM_COMPONENT_INFO_FIXED_BYTES > length)
            return false;
        // A component entry has no total length; its size is the fixed part plus the version
        // string that follows. The test above made the length byte readable, and the one below
        // makes sure that the string ends inside the package.
        at += PLDM_COMPONENT_INFO_FIXED_BYTES + image[at + PLDM_COMPONENT_VERSION_LEN_OFF];
        if (at > length)
            return false;
    }
    if (at + 4 > length)
        return false;
    // Four bytes are known to be present from here, which is what lets validatePLDMImage read the
    // stored checksum and step past it without another test.
    l->checksumOffset = static_cast<U32>(at);
    return true;
}

// Accepts either of two checksum forms over the same bytes. The inverted CRC seeded with
// 0xFFFFFFFF is tried first; if it differs, the plain CRC seeded with 1 is compared. The error
// line after the first mismatch is therefore logged even for a header that the second form goes on
// to accept.
bool pldmChecksumMatches(const U8* image, U32 covered, U32 stored)
{
    U32 fresh = genPldmCrc32(image, covered, 0xFFFFFFFF);
    debugLog(AK8_LOG_INFO, "%s: Calculated New PLDM header CRC = 0x%x\n", "pldmChecksum", fresh);
    if (fresh == stored)
        return true;
    debugLog(AK8_LOG_ERROR, "%s: CRC checkSum validation failed pPldmPkgCRC->pkgHeaderChecksum=0x%x", "pldmChecksum",
             stored);
    U32 old = genCrc32(image, covered, 1);
    debugLog(AK8_LOG_INFO, "%s: Calculated Old PLDM header CRC = 0x%x\n", "pldmChecksum", old);
    return old == stored;
}

// Returns 0 in both cases; a caller learns that there is no PLDM header from headerSize being 0.
// The size is read from the header's own 16-bit field, whereas validatePLDMImage works out the
// header length by walking the records.
U32 SkipPLDMheader(const U8* image, U32 length, U32* headerSize)
{
    const char* name = "SkipPLDMheader";
    // The second test is needed because a buffer can be long enough for the identifier and still
    // end before the size field.
    if (isPldmPackage(image, length) && length >= PLDM_PACKAGE_HEADER_SIZE_OFF + 2) {
        debugLog(AK8_LOG_INFO, "%s: PLDM header match with spec version 1.1.0 retVal=0x%x", name, 0);
        *headerSize = readAt<U16>(image, PLDM_PACKAGE_HEADER_SIZE_OFF);
    } else {
        debugLog(AK8_LOG_INFO, "%s: PLDM header does not match with spec version 1.1.0 retVal=0x%x", name, 1);
        *headerSize = 0;
    }
    debugLog(AK8_LOG_INFO, "%s pPLDMHeaderSize=0x%x\n", name, *headerSize);
    return 0;
}

// Handles both package forms. Without a PLDM identifier the whole image goes to validateImage and
// headerLength becomes 0. With one, only the header is checked here, and the caller has to run
// validateImage on what follows it, as downloadPackage does. headerLength is written only for a
// plain image or on success, and notPldm is only ever set to 1, so the caller must initialise
// both.
U32 validatePLDMImage(U32 ctrlId, const U8* image, U32 length, U32* headerLength, U8* notPldm, U64 context,
                      _AK8_RSP_STATUS_T* cmdRsp)
{
    const char* name = "validatePLDMImage";
    MPI3_IOC_PAGE0 ioc{};
    _AK8_RSP_STATUS_T local{};
    U32 r = getIOCPage0(ctrlId, 0, &ioc, context, cmdRsp ? cmdRsp : &local);
    if (r == AK8_STATUS_NO_MEMORY) {
        debugLog(AK8_LOG_ERROR, "%s: [pMpi3IOCPage_0] memory allocation failed", name);
        return r;
    }
    if (r)
        return AK8_STATUS_PNP_READ_FAILED;
    debugLog(AK8_LOG_INFO, "%s controller's PnP VID=0x%x DID=0x%x sVID=0x%x sDID=0x%x\n", name, ioc.VendorID,
             ioc.DeviceID, ioc.SubsystemVendorID, ioc.SubsystemID);
    if (!isPldmPackage(image, length)) {
        *headerLength = 0;
        r = validateImage(ctrlId, image, length, context);
        if (r == 0)
            *notPldm = 1;
        return r;
    }
    debugLog(AK8_LOG_INFO, "%s: PLDM header match with spec version 1.1.0 retVal=0x%x", name, 0);
    AK8_PLDM_LAYOUT l{};
    U32 layoutStatus = 0;
    // Has to succeed before the record loop below, which reads record lengths, counts and the
    // checksum without testing them against the package length again.
    if (!pldmLayout(image, length, &l, &layoutStatus)) {
        debugLog(AK8_LOG_ERROR, "%s: PLDM header records reach past the package", name);
        return layoutStatus;
    }
    if (l.deviceCount == 0) {
        debugLog(AK8_LOG_ERROR, "%s Valid controller Not found PLDM image can't be downloaded to FW.\n", name);
        return AK8_STATUS_PLDM_PNP;
    }
    bool vendor = false, device = false, subVendor = false, subsystem = false;
    U32 rec = l.deviceArea + 1;
    for (U32 i = 0; i < l.deviceCount; ++i) {
        U16 recLen = readAt<U16>(image, rec);
        U32 end = rec + recLen;
        // Descriptors start after the record's fixed part and its own version string, whose length
        // is a byte inside the fixed part.
        U32 d = rec + PLDM_DEVICE_RECORD_FIXED_BYTES + image[rec + PLDM_RECORD_SET_VERSION_LEN_OFF];
        U8 count = image[rec + PLDM_RECORD_DESCRIPTOR_COUNT_OFF];
        // Each descriptor: type, length, value; stepped by its own length.
        for (U32 k = 0; k < count && d + 4 <= end; ++k) {
            U16 type = readAt<U16>(image, d), dlen = readAt<U16>(image, d + 2);
            if (d + 4 + dlen > end)
                break;
            // A value shorter than two bytes is not read and compares as 0.
            U16 value = dlen >= 2 ? readAt<U16>(image, d + 4) : 0;
            // The vendor id counts only as the first descriptor of a record; the other three ids
            // may stand in any order after it.
            if (k == 0) {
                if (type == PLDM_DESCRIPTOR_PCI_VENDOR_ID && value == ioc.VendorID)
                    vendor = true;
            } else if (type == PLDM_DESCRIPTOR_PCI_DEVICE_ID && value == ioc.DeviceID) {
                device = true;
            } else if (type == PLDM_DESCRIPTOR_PCI_SUBSYSTEM_VENDOR_ID && value == ioc.SubsystemVendorID) {
                subVendor = true;
            } else if (type == PLDM_DESCRIPTOR_PCI_SUBSYSTEM_ID && value == ioc.SubsystemID) {
                subsystem = true;
            }
            d += 4 + dlen;
        }
        if (vendor && device && subVendor && subsystem) {
            debugLog(AK8_LOG_INFO, "%s Valid controller found VID=0x%x DID=0x%x sVID=0x%x sDID=0x%x\n", name,
                     ioc.VendorID, ioc.DeviceID, ioc.SubsystemVendorID, ioc.SubsystemID);
            // The checksum covers everything before its own four bytes, and the components begin
            // right after them. With checksumOffset 300, bytes 0 to 299 are summed and
            // headerLength becomes 304. This is done only after a record has matched, so a package
            // for another controller is reported as an id mismatch whatever its checksum.
            U32 stored = readAt<U32>(image, l.checksumOffset);
            if (!pldmChecksumMatches(image, l.checksumOffset, stored))
                return AK8_STATUS_PLDM_HEADER_CRC;
            *headerLength = l.checksumOffset + 4;
            debugLog(AK8_LOG_INFO, "%s PLDM pkg header length=0x%x\n", name, *headerLength);
            return 0;
        }
        // Moves on by the record's stated length rather than by where the descriptors ended, so
        // unused bytes at the end of a record are stepped over.
        rec = end;
    }
    debugLog(AK8_LOG_ERROR, "%s Valid controller Not found PLDM image can't be downloaded to FW.\n", name);
    return AK8_STATUS_PLDM_PNP;
}

// ---- Component lookup, FMC key basis, PSOC part number ----

U32 getCIOffsetForSignature(const U8* image, U32 length, U32 signature1, U32* offset)
{
    const char* name = "getCIOffsetForSignature";
    if (!image || !length)
        return AK8_STATUS_NULL_ARGUMENT;
    U32 at = 0, remaining = length;
    while (remaining) {
        // This walk does its own bounds checks and does not depend on validateImage having run.
        if (remaining < MPI3_CI_HEADER_BYTES)
            return AK8_STATUS_IMAGE_INVALID;
        MPI3_COMPONENT_IMAGE_HEADER h = headerAt(image + at);
        // The first component of a kind the library knows is the one examined.
        const char* kind = nullptr;
        switch (h.Signature1) {
        case MPI3_CI_SIG_FMC:
            kind = "Sig::FMC";
            break;
        case MPI3_CI_SIG_APP:
            kind = "Sig::FW";
            break;
        case MPI3_CI_SIG_BSP:
            kind = "Sig::BSP";
            break;
        case MPI3_CI_SIG_BIOS:
            kind = "Sig::BIOS";
            break;
        case MPI3_CI_SIG_HIIM:
            kind = "Sig::HIIM";
            break;
        case MPI3_CI_SIG_HIIA:
            kind = "Sig::HIIA";
            break;
        case MPI3_CI_SIG_MANF:
            kind = "Sig::MANIFIST";
            break;
        case MPI3_CI_SIG_OEM:
            kind = "Sig::OEM";
            break;
        case MPI3_CI_SIG_PBLP:
            kind = "Sig::PBLP";
            break;
        // Kinds without a case, such as SPD, GAS and CPLD, leave kind null and are stepped over by
        // their size.
        default:
            break;
        }
        if (kind) {
            debugLog(AK8_LOG_INFO, "%s: %s found offset=0x%x", name, kind, at);
            *offset = at;
            debugLog(AK8_LOG_INFO, "%s: SignatureId = 0x%x nOffset = 0x%x", name, signature1, at);
            return 0;
        }
        // A size of at least one header keeps the walk moving, and the upper bound keeps remaining
        // from wrapping below zero.
        if (h.ImageSize < MPI3_CI_HEADER_BYTES || h.ImageSize > remaining)
            return AK8_STATUS_IMAGE_INVALID;
        at += h.ImageSize;
        remaining -= h.ImageSize;
    }
    debugLog(AK8_LOG_ERROR, "%s: Image Signature not found", name);
    return AK8_STATUS_SIGNATURE_NOT_FOUND;
}

// Weighs the running FMC's device-key basis against that of the package and writes the answer to
// decision. If either basis is non-zero, both must be 1 for AK8_FMC_SEND; bases of 0 and 1, or 1
// and 0, give AK8_FMC_REFUSE. With both at 0 the versions decide. A return of 0 means only that
// the question could be put, not that the download is allowed, so callers must look at decision as
// well.
U32 validateFmcImgForDeviceKeyBasis(U32 ctrlId, const U8* image, U32 length, U8* decision, U64 context)
{
    const char* name = "validateFmcImgForDeviceKeyBasis";
    if (!image || !length)
        return AK8_STATUS_NULL_ARGUMENT;
    MPI3_IOC_FACTS_DATA facts{};
    _AK8_RSP_STATUS_T rsp{};
    U32 r = getIOCFacts(ctrlId, 2, &facts, context, &rsp);
    if (r) {
        debugLog(AK8_LOG_ERROR, "%s: getIOCFacts failed status= 0x%x", name, r);
        return r;
    }
    // This bit is passed on as the upload's message flags, so the header is read from the flash
    // copy the exception bits point to.
    U8 boot = facts.IOCExceptions & MPI3_IOC_EXCEPTION_BOOT_COPY;
    debugLog(AK8_LOG_INFO, "%s: bootStatus 0x%x", name, boot);
    // Zeroed so that bytes the controller does not fill in cannot pass for a signature or flags.
    U8 active[MPI3_CI_HEADER_BYTES] = {};
    MPI3_STATUS_REPLY_DESCRIPTOR reply{};
    U32 com = 0;
    debugLog(AK8_LOG_INFO, "%s: Signature1 0x%x, MsgFlags 0x%x SegmentSize 0x%x", name,
             gComponentImage[AK8_COMP_IMG_FMC], boot, MPI3_CI_HEADER_BYTES);
    r = uploadSegment(ctrlId, gComponentImage[AK8_COMP_IMG_FMC], boot, 0, MPI3_CI_HEADER_BYTES, active, &reply, context,
                      &com);
    if (r) {
        debugLog(AK8_LOG_ERROR, "%s: IOCStatus=0x%x IOCLogInfo=0x%x nRetValue=0x%x", name, reply.IOCStatus,
                 reply.IOCLogInfo, r);
        return r;
    }
    MPI3_COMPONENT_IMAGE_HEADER running = headerAt(active);
    // If what came back is not an FMC header its flags mean nothing here, and the active basis is
    // taken as 0.
    U32 activeBasis = running.Signature1 == MPI3_CI_SIG_FMC
                          ? (running.Flags & MPI3_CI_FLAGS_DEVICE_KEY_BASIS_MASK) >> MPI3_CI_DEVICE_KEY_BASIS_SHIFT
                          : 0;
    debugLog(AK8_LOG_INFO, "%s: nActiveFmcDevKeyBasis = 0x%x", name, activeBasis);
    U32 at = 0;
    r = getCIOffsetForSignature(image, length, MPI3_CI_SIG_FMC, &at);
    if (r) {
        debugLog(AK8_LOG_ERROR, "%s: [getCIOffsetForSignature] failed nRetValue 0x%x", name, r);
        return AK8_STATUS_FMC_NOT_FOUND;
    }
    MPI3_COMPONENT_IMAGE_HEADER fmc = headerAt(image + at);
    // The component found may be of another kind. decision is then left as the caller set it;
    // downloadPackage starts it at AK8_FMC_UNDECIDED, which neither refuses the package nor holds
    // back an FMC component.
    if (fmc.Signature1 != MPI3_CI_SIG_FMC)
        return 0;
    U32 imageBasis = (fmc.Flags & MPI3_CI_FLAGS_DEVICE_KEY_BASIS_MASK) >> MPI3_CI_DEVICE_KEY_BASIS_SHIFT;
    if (activeBasis || imageBasis) {
        if (activeBasis == 1 && imageBasis == 1) {
            *decision = AK8_FMC_SEND;
            debugLog(AK8_LOG_INFO, "%s: FW using DI, isFmcDownloadAllowed = 0x%x", name, *decision);
        } else {
            *decision = AK8_FMC_REFUSE;
            debugLog(AK8_LOG_INFO, "%s: Using CDI->DI or DI->CDI isFmcDownloadAllowed = 0x%x", name, *decision);
        }
        return 0;
    }
    // Joins all six version parts into one text, for example 8.1.0.2.0.17, so a difference in any
    // one part makes the texts differ. Six numbers and five dots fit well inside the 64-byte
    // buffers.
    auto text = [](const MPI3_COMPONENT_IMAGE_VERSION& v, char* out, size_t room) {
        snprintf(out, room, "%d.%d.%d.%d.%d.%d", v.GenMajor, v.GenMinor, v.PhaseMajor, v.PhaseMinor, v.CustomerID,
                 v.BuildNum);
    };
    char a[64], b[64];
    text(running.ComponentImageVersion, a, sizeof a);
    text(fmc.ComponentImageVersion, b, sizeof b);
    *decision = strcmp(a, b) == 0 ? AK8_FMC_SEND : AK8_FMC_SKIP;
    debugLog(AK8_LOG_INFO, "%s: FW using CDI, isFmcDownloadAllowed = 0x%x", name, *decision);
    return 0;
}

// Looks up a key in a block of zero-terminated key=value entries that begins four bytes in and
// ends at an empty entry or at end. The result points into the image itself, so it must not be
// freed and lives only as long as the image. It is known to be terminated before end. Null means
// no block, no such key or an entry without a terminator.
const char* EnvGet(const char* key, const U8* block, const U8* end)
{
    if (!block || block + 4 > end)
        return nullptr;
    size_t keyLen = strlen(key);
    const U8* p = block + 4;
    while (p < end && *p) {
        const U8* nul = static_cast<const U8*>(memchr(p, 0, static_cast<size_t>(end - p)));
        if (!nul)
            return nullptr;  // an entry running past the component
        // The '=' must follow the key at once, so that a longer key with the same beginning is not
        // taken. For key AB the entry AB=7 yields 7, while ABC=7 has C at that place and is passed
        // over.
        size_t len = static_cast<size_t>(nul - p);
        if (len > keyLen && memcmp(p, key, keyLen) == 0 && p[keyLen] == '=')
            return reinterpret_cast<const char*>(p + keyLen + 1);
        p = nul + 1;
    }
    return nullptr;
}

// Reads leading blanks, one optional sign and then digits up to the first other character. Null,
// empty or non-numeric text gives 0, which cannot be told apart from a real 0.
int atoi_ak8(const char* text)
{
    if (!text)
        return 0;
    while (*text == ' ' || *text == '\t')
        ++text;
    int sign = 1;
    if (*text == '-' || *text == '+')
        sign = *text++ == '-' ? -1 : 1;
    // Accumulating in unsigned arithmetic makes an overlong number wrap instead of running into
    // undefined signed overflow. The sign is applied the same way: for -25, v is 25 and the
    // product with 0xFFFFFFFF converts to -25.
    U32 v = 0;
    while (*text >= '0' && *text <= '9')
        v = v * 10u + static_cast<U32>(*text++ - '0');
    return static_cast<int>(static_cast<U32>(sign) * v);
}

// Compares the controller's base part number with BASE_PART_NUMBER in each PBLP component until
// one agrees. Finding no match is not an error: the result is 0 with partMatches untouched, and
// the caller judges it. Both output flags are only ever set to 1, so the caller must clear them
// first. A PBLP component lacking the variable ends the search with AK8_STATUS_PSOC_PART_MISSING.
U32 validatePSOCPartNumber(U32 ctrlId, const U8* image, U32 length, U8* partMatches, U8* noPsoc, U64 context,
                           _AK8_RSP_STATUS_T* cmdRsp)
{
    const char* name = "validatePSOCPartNumber";
    auto* page = static_cast<MPI3_IO_UNIT_PAGE10*>(calloc(1, sizeof(MPI3_IO_UNIT_PAGE10)));
    if (!page) {
        debugLog(AK8_LOG_ERROR, "%s: [pSASIOUnitPage0] memory allocation failed", name);
        return AK8_STATUS_NO_MEMORY;
    }
    _AK8_RSP_STATUS_T local{};
    U32 r = getIOUnitPage10(ctrlId, 0, page, context, cmdRsp ? cmdRsp : &local);
    if (r) {
        debugLog(AK8_LOG_ERROR, "%s: getIOUnitPage10 failed 0x%x", name, r);
        free(page);
        return AK8_STATUS_PSOC_INFO_FAILED;
    }
    // Without a PSOC there is nothing to compare, so the image is not walked at all.
    if (!(page->Flags & MPI3_IO_UNIT10_FLAGS_PSOC_PRESENT)) {
        debugLog(AK8_LOG_INFO, "%s: No PSOC Present 0x%x", name, page->Flags);
        *noPsoc = 1;
        free(page);
        return 0;
    }
    // The extra zero byte terminates the text even when the part number fills its field
    // completely; strchr and the log line depend on it.
    char part[sizeof page->PartNumber + 1] = {};
    memcpy(part, page->PartNumber, sizeof page->PartNumber);
    // The page is released as soon as the text has been copied, so the returns further down have
    // nothing to free.
    free(page);
    const char* dash = strchr(part, '-');
    int base = 0;
    // Only the digits before the first dash count: 123-456-01 gives a base of 123. A part number
    // without a dash leaves the base at 0.
    if (dash) {
        std::string before(part, static_cast<size_t>(dash - part));
        base = atoi_ak8(before.c_str());
    }
    debugLog(AK8_LOG_INFO, "%s: ctrlPartNumStr=%s, pIOUnitPage10->PartNumber=%s", name, part, part);
    U32 at = 0, remaining = length;
    while (remaining) {
        if (remaining < MPI3_CI_HEADER_BYTES)
            return AK8_STATUS_IMAGE_INVALID;
        MPI3_COMPONENT_IMAGE_HEADER h = headerAt(image + at);
        if (h.ImageSize < MPI3_CI_HEADER_BYTES || h.ImageSize > remaining)
            return AK8_STATUS_IMAGE_INVALID;
        if (h.Signature1 == MPI3_CI_SIG_PBLP) {
            const U8* component = image + at;
            // An offset outside the component gives a null block, which EnvGet answers with null,
            // so it ends as a missing part number instead of a read beyond the component.
            const U8* block =
                h.EnvironmentVariableOffset < h.ImageSize ? component + h.EnvironmentVariableOffset : nullptr;
            const char* value = EnvGet("BASE_PART_NUMBER", block, component + h.ImageSize);
            if (!value)
                return AK8_STATUS_PSOC_PART_MISSING;
            debugLog(AK8_LOG_INFO, "%s: Base Part Number=%s", name, value);
            if (atoi_ak8(value) == base) {
                *partMatches = 1;
                break;
            }
        }
        at += h.ImageSize;
        remaining -= h.ImageSize;
    }
    return 0;
}

// Copies text out of a region that need not be terminated. The output is always terminated unless
// room is 0, in which case nothing is written; a null region or an offset at or past the end gives
// an empty text.
void copyRegionText(char* out, U32 room, const U8* region, U32 size, U32 offset)
{
    if (!room)
        return;
    out[0] = 0;
    if (!region || offset >= size)
        return;
    // The limit is the smaller of what is left in the region and the room less one byte for the
    // terminator. With size 10, offset 6 and room 8, four characters at most are taken; with size
    // 100, seven.
    U32 limit = size - offset < room - 1 ? size - offset : room - 1;
    U32 n = 0;
    while (n < limit && region[offset + n])
        ++n;
    memcpy(out, region + offset, n);
    out[n] = 0;
}

// The expander's configuration pages and health logs for the log collection: the page
// walk of the manufacturing region (or, when that is unprogrammed, of the configuration
// carried by a firmware image), each valid page as a hex dump under its name, and the
// health-log region as it stands. The walks trust no length found in flash: a header
// or a page that would reach past its buffer stops the walk as a failure.
#include "data/expander/ExpanderPages.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "data/drive/DriveDataManager.h"
#include "output/DebugFileLogger.h"
#include "wire/Bytes.h"

const __CONST_TO_STRING sExpanderConfigPages[] = {
#define PAGE_NAME(id, text) {id, text},
#include "data/expander/ExpanderConfigPages.def"
#undef PAGE_NAME
    {0, nullptr},
};

namespace {

constexpr U8 kManufacturingRegion = 0xE3, kFallbackImage = 0xE1, kFirmwareRegion = 0x00;
constexpr U32 kRegionHeaderBytes = 8, kPageHeaderBytes = 8, kImageHeaderBytes = 84;
constexpr U32 kNextImageAt = 76, kImageSizeAt = 56, kContentAt = 60;
constexpr U8 kConfigImageType = 1;
constexpr const char* kIterateFailed = "Failed to iterate through the config pages.\n";
constexpr const char* kNoMemory = "Unable to allocate memory for the region buffer.\n";

struct RegionHeader {
    U8 flags, version, type, firstPageOffset;
    U16 size;
    bool valid() const { return (flags & 1) != 0; }
    bool unprogrammed() const { return size == 0xFF || type == 0xFF; }
};

RegionHeader regionHeader(const U8* p)
{
    return {p[0], p[1], p[2], p[3], wireLe16(p + 6)};
}

bool fits(U64 offset, U64 bytes, U64 size)
{
    return offset <= size && bytes <= size - offset;
}

}  // namespace

const char* getConstSting(const __CONST_TO_STRING* Items, U32 Type, const char* PtrUnknown)
{
    for (const __CONST_TO_STRING* i = Items; i->Msg != nullptr; ++i) {
        if (i->Type == Type) {
            return i->Msg;
        }
    }
    return PtrUnknown;
}

void dumpHexMemory(const U8* PtrBuffer, U32 Size, U32 StartAddress, FILE* tfp)
{
    if (PtrBuffer == nullptr || Size == 0) {
        DEBUG_LOG(3, "dumpHexMemory - nothing to dump");
        return;
    }
    if (Size % 4 == 0) {
        fprintf(tfp, "%-8s  %s %s %s %s\n", " ", "       0", "       4", "       8", "       C");
        for (U32 line = 0; line * 16 < Size; ++line) {
            const U32 at = line * 16;
            const U32 bytes = Size - at < 16 ? Size - at : 16;
            fprintf(tfp, "%08x: ", StartAddress + at);
            for (U32 w = 0; w < 4; ++w) {
                if (w * 4 < bytes) {
                    fprintf(tfp, "%08x ", wireLe32(PtrBuffer + at + 4 * w));
                } else {
                    fprintf(tfp, "%8s ", " ");
                }
            }
            fputs("  ", tfp);
            for (U32 i = 0; i < bytes; ++i) {
                if (i == 4 || i == 8 || i == 12) {
                    fputc(' ', tfp);
                }
                const U8 c = PtrBuffer[at + i];
                fputc(c >= 0x20 && c <= 0x7E ? c : '.', tfp);
            }
            fputc('\n', tfp);
        }
        return;
    }
    fprintf(tfp, "\n%-8s  %-2s %-2s %-2s %-2s %-2s %-2s %-2s %-2s \n", " ", "0 ", "1 ", "2 ", "3 ", "4 ", "5 ", "6 ",
            "7 ");
    for (U32 line = 0; line * 8 < Size; ++line) {
        fprintf(tfp, "%08x ", StartAddress + line * 8);
        for (U32 i = line * 8; i < Size && i < line * 8 + 8; ++i) {
            fprintf(tfp, "%02x ", PtrBuffer[i]);
        }
        fputc('\n', tfp);
    }
}

void DriveDataManager::joxPrintPageData(U8 BufferId, const U8* PtrBuffer, FILE* tfp)
{
    const U16 length = wireLe16(PtrBuffer + 4), id = wireLe16(PtrBuffer + 6);
    if (id == 0 || id == 0xFFFF || length == 0 || length == 0xFFFF) {
        return;
    }
    if (const char* name = getConstSting(sExpanderConfigPages, id, nullptr)) {
        fprintf(tfp, "\n\n%s (0x%04X) / Buffer Id 0x%02X\n", name, id, BufferId);
    } else {
        fprintf(tfp, "\n\nPage Id 0x%04X / Buffer Id 0x%02X\n", id, BufferId);
    }
    dumpHexMemory(PtrBuffer + 4, length, 0, tfp);
}

int DriveDataManager::joxProcessIteratebuffer(const U8* PtrBuffer, const U8* ptrHeader, U32 RegionSize, U32 BufferId,
                                              U32 runningOffset, FILE* tfp)
{
    const RegionHeader h = regionHeader(ptrHeader);
    if (!h.valid()) {
        return 0;
    }
    if (RegionSize < h.size) {
        DEBUG_LOG(3, "Invalid region header found. Region size '%d' is not matching with the actual size '%d'",
                  static_cast<int>(RegionSize), static_cast<int>(h.size));
        return -1;
    }
    for (U64 offset = runningOffset; offset < RegionSize;) {
        if (!fits(offset, kPageHeaderBytes, RegionSize)) {
            DEBUG_LOG(3, "DriveDataManager::joxProcessIteratebuffer - a page header at %u reaches past the region",
                      static_cast<unsigned>(offset));
            return -1;
        }
        const U8* page = PtrBuffer + offset;
        const U16 length = wireLe16(page + 4), id = wireLe16(page + 6);
        const bool printed = (page[0] & 1) != 0 && id != 0 && id != 0xFFFF && length != 0 && length != 0xFFFF;
        if (printed && !fits(offset + 4, length, RegionSize)) {
            DEBUG_LOG(3, "DriveDataManager::joxProcessIteratebuffer - page 0x%X at %u reaches past the region",
                      static_cast<unsigned>(id), static_cast<unsigned>(offset));
            return -1;
        }
        if (printed) {
            joxPrintPageData(static_cast<U8>(BufferId), page, tfp);
        }
        offset += static_cast<U64>(length) + 4;
    }
    return 0;
}

int DriveDataManager::joxIteratePagesInBuffer(U16 enclSesPersistentId, U8 BufferId, const U8* PtrBuffer, U32 RegionSize,
                                              U8 gen4, FILE* tfp)
{
    if (PtrBuffer == nullptr || RegionSize < kRegionHeaderBytes) {
        DEBUG_LOG(3, "DriveDataManager::joxIteratePagesInBuffer - no region header in %u bytes",
                  static_cast<unsigned>(RegionSize));
        return -1;
    }
    const RegionHeader h = regionHeader(PtrBuffer);
    if (!h.unprogrammed()) {
        return joxProcessIteratebuffer(PtrBuffer, PtrBuffer, RegionSize, BufferId, h.firstPageOffset, tfp) != 0 ? -1
                                                                                                                : 0;
    }
    U32 size = 0;
    if (getRegionSize(enclSesPersistentId, &size, kFallbackImage, gen4) != 0) {
        DEBUG_LOG(3, "DriveDataManager::joxIteratePagesInBuffer - the size of region 0x%X cannot be read",
                  kFallbackImage);
    }
    std::unique_ptr<U8[]> image(new (std::nothrow) U8[size ? size : 1]());
    if (!image || joxReadRegionToBuffer(enclSesPersistentId, kFallbackImage, image.get(), size) != 0) {
        return -1;
    }
    if (size < kImageHeaderBytes) {
        return -1;
    }
    const U64 position = static_cast<U64>(wireLe32(image.get() + kNextImageAt)) + kImageHeaderBytes;
    if (position + kRegionHeaderBytes > size) {
        return -1;
    }
    const U8* header = image.get() + position;
    int r = joxProcessIteratebuffer(image.get(), header, size, kFallbackImage,
                                    static_cast<U32>(position + kRegionHeaderBytes), tfp) != 0
                ? -1
                : 0;
    if (regionHeader(header).unprogrammed()) {
        r = 2;
    }
    return r;
}

int DriveDataManager::tivreliFwImgGetConcatenatedImageByImageType(U16 enclSesPersistentId, const U8* PtrImage,
                                                                  U32 ImageSize, U8 ImageType, U32* PtrOffset)
{
    (void)enclSesPersistentId;
    if (PtrImage == nullptr) {
        return -1;
    }
    *PtrOffset = 0;
    if (ImageSize < kImageHeaderBytes) {
        return -1;
    }
    U64 offset = wireLe32(PtrImage + kNextImageAt);
    if (offset == 0 || offset == 0xFFFFFFFF) {
        return -1;
    }
    while (fits(offset, kImageHeaderBytes, ImageSize)) {
        const U8* h = PtrImage + offset;
        if ((h[3] == 0xFF || h[3] == 0x7F || h[3] == 0xEA) && h[5] == ImageType) {
            *PtrOffset = static_cast<U32>(offset);
            return 0;
        }
        const U32 next = wireLe32(h + kNextImageAt);
        if (next == 0 || next == 0xFFFFFFFF || next > ImageSize) {
            return -1;
        }
        offset += next;
    }
    return -1;
}

int DriveDataManager::joxPerformConfigurationPageDump(U16 enclSesPersistentId, U8 gen4, FILE* tfp)
{
    U32 size = 0;
    if (getRegionSize(enclSesPersistentId, &size, kFirmwareRegion, gen4) != 0) {
        fprintf(tfp, "Unable to get the region size for region '%x'", 0);
        return -1;
    }
    std::unique_ptr<U8[]> region(new (std::nothrow) U8[size ? size : 1]());
    if (!region) {
        fputs(kNoMemory, tfp);
        return -1;
    }
    if (joxReadRegionToBuffer(enclSesPersistentId, kFirmwareRegion, region.get(), size) != 0) {
        fprintf(tfp, "Region upload failed for the region '%d'\n", 0);
        return -1;
    }
    U32 offset = 0;
    if (tivreliFwImgGetConcatenatedImageByImageType(enclSesPersistentId, region.get(), size, kConfigImageType,
                                                    &offset) != 0) {
        fputs("Firmware does not have the concatenated configuration image.", tfp);
        return -1;
    }
    const U64 content = static_cast<U64>(offset) + wireLe32(region.get() + offset + kContentAt);
    const U32 bytes = wireLe32(region.get() + offset + kImageSizeAt);
    int r = -1;
    if (fits(content, bytes, size)) {
        r = joxIteratePagesInBuffer(enclSesPersistentId, kFirmwareRegion, region.get() + content, bytes, gen4, tfp);
    }
    if (r != 0) {
        fputs(kIterateFailed, tfp);
    }
    return r;
}

int DriveDataManager::processEnclConfigPages(U16 enclSesPersistentId, FILE* tfp, U8 gen4)
{
    DEBUG_LOG(3, "DriveDataManager::processEnclConfigPages Entering");
    U32 size = 0;
    if (getRegionSize(enclSesPersistentId, &size, kManufacturingRegion, gen4) != 0) {
        fputs("Failed to get the region size of the Manufacturing page.\n", tfp);
        return -1;
    }
    if (size == 0 || size % 4 != 0) {
        fprintf(tfp, "Invalid region size '%d' retrieved for the region '%d'\n", static_cast<int>(size),
                kManufacturingRegion);
        return -1;
    }
    std::unique_ptr<U8[]> region(new (std::nothrow) U8[size]());
    if (!region) {
        fputs(kNoMemory, tfp);
        return -1;
    }
    if (joxReadRegionToBuffer(enclSesPersistentId, kManufacturingRegion, region.get(), size) != 0) {
        fprintf(tfp, "Region upload failed for the region '%d'\n", kManufacturingRegion);
        return -1;
    }
    int r = joxIteratePagesInBuffer(enclSesPersistentId, kManufacturingRegion, region.get(), size, gen4, tfp);
    if (r != 0) {
        fputs(kIterateFailed, tfp);
    }
    if (r == 2) {
        r = joxPerformConfigurationPageDump(enclSesPersistentId, gen4, tfp);
    }
    return r;
}

int DriveDataManager::processEnclFirmwareHealthLogs(U16 enclSesPersistentId, FILE* tfp, U8 gen4)
{
    DEBUG_LOG(3, "DriveDataManager::processEnclFirmwareHealthLogs Entering");
    U8* logs = nullptr;
    U32 size = 0;
    if (joxUploadLogsRegion(enclSesPersistentId, 0xEA, &logs, &size, gen4) != 0) {
        fputs("Error reading the health logs of the device.\n", tfp);
        return -1;
    }
    if (size != 0) {
        fwrite(logs, 1, size, tfp);
    }
    fputc('\n', tfp);
    delete[] logs;
    return 0;
}

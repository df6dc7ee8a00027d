// The expander's flash table for the log collection: a Joxen expander's from its flash
// window at 0x10000000, a Tivrel expander's from its boot region, each listed region
// with a note whether it holds data. A table is taken only as far as its region or its
// read holds it.
#include "data/expander/ExpanderFlashTables.h"

#include <cstring>
#include <new>

#include "base/System.h"
#include "data/drive/DriveDataManager.h"
#include "output/DebugFileLogger.h"
#include "wire/Bytes.h"

U8* gptrFirmware = nullptr;

namespace {

constexpr U32 kFlashWindow = 0x10000000;
constexpr U32 kImageHeaderBytes = 84, kFlashTableOffsetAt = 80;
constexpr U32 kSignatures[] = {0xC0EABAA0, 0xC0BAEAA0, 0xC0BAA0EA};
constexpr U32 kTableHeaderBytes = 4, kEntryBytes = 12;
constexpr U8 kBootRegion = 0xE0, kRegionDataBase = 0x80;
constexpr U32 kDataProbeBytes = 64;
constexpr U32 kBootWaitSeconds = 10;
constexpr const char* kNoTivrelTable =
    "Invalid or SBR/Bootloader regions are not available. Unable to get flash table\n";

struct Entry {
    U8 type, flags;
    U32 size, offset;
};

Entry entryAt(const U8* table, U32 i)
{
    const U8* e = table + kTableHeaderBytes + kEntryBytes * i;
    return {e[0], e[1], wireLe32(e + 4), wireLe32(e + 8)};
}

void releaseFirmware()
{
    delete[] gptrFirmware;
    gptrFirmware = nullptr;
}

}  // namespace

const char* joxiGetRegionTypeAsString(U32 Type)
{
    static const char* const kNames[] = {"Bootloader", "Firmware Copy 1", "Firmware Copy 2", "Manufacturing",
                                         "Config 1",   "Config 2",        "Log 1",           "Log 2",
                                         "OEM 1",      "OEM 2",           "Core Dump"};
    return Type < sizeof kNames / sizeof kNames[0] ? kNames[Type] : "Unknown";
}

int DriveDataManager::tivrelSGGetFlashTable(U16 enclSesPersistentId, U8** PtrData, U32* flashTableOffset, U8 gen4)
{
    System::getInstance()->sysSleep(kBootWaitSeconds);
    U32 size = 0;
    if (joxiGetRegion(enclSesPersistentId, kBootRegion, &gptrFirmware, &size, gen4) != 0) {
        DEBUG_LOG(3, "DriveDataManager::tivrelSGGetFlashTable - the boot region cannot be read");
        return -1;
    }
    const U32 offset = size >= kImageHeaderBytes ? wireLe32(gptrFirmware + kFlashTableOffsetAt) : 0xFFFFFFFF;
    // The table's header and every entry it counts must lie in the region.
    const bool fits = offset != 0xFFFFFFFF && offset <= size && size - offset >= kTableHeaderBytes &&
                      size - offset - kTableHeaderBytes >= kEntryBytes * gptrFirmware[offset + 2];
    if (!fits) {
        DEBUG_LOG(3, "DriveDataManager::tivrelSGGetFlashTable - no flash table in the boot region");
        releaseFirmware();
        return -1;
    }
    *flashTableOffset = offset;
    *PtrData = gptrFirmware + offset;
    return 0;
}

int DriveDataManager::tivrelSGRegionHasData(U16 enclSesPersistentId, U32 RegionType, U8 gen4)
{
    U8* region = nullptr;
    U32 size = 0;
    if (joxiGetRegion(enclSesPersistentId, static_cast<U8>(RegionType + kRegionDataBase), &region, &size, gen4) != 0) {
        return -1;
    }
    const bool erased = size >= 4 && region[0] == 0xFF && region[1] == 0xFF && region[2] == 0xFF && region[3] == 0xFF;
    delete[] region;
    return erased ? 3 : 0;
}

int DriveDataManager::tivreliSGPrintFlashTable(U16 enclSesPersistentId, FILE* tfp, U8 gen4)
{
    DEBUG_LOG(3, "DriveDataManager::tivreliSGPrintFlashTable Entering");
    U8* table = nullptr;
    U32 offset = 0;
    if (tivrelSGGetFlashTable(enclSesPersistentId, &table, &offset, gen4) != 0) {
        fputs(kNoTivrelTable, tfp);
        return -1;
    }
    const bool ecc = tivreliPowerOnSenseIsECCEnabled(enclSesPersistentId);
    const U32 count = table[2];
    fputs("Flash Table Information:\n", tfp);
    fprintf(tfp, "Boot flash ECC Enabled : %s\n", ecc ? "Yes" : "No");
    fprintf(tfp, "Flash Table Version : 0x%04X\n", static_cast<unsigned>(wireLe16(table)));
    fprintf(tfp, "Total Flash Entries : %d\n\n", static_cast<int>(count));
    fprintf(tfp, "%-7s %-20s%-5s %-11s %-11s %-7s %-5s %-4s\n", "Index", "Region", "Id", "Offset", "Size", "Data?",
            "Chip", "Sel");
    for (U32 i = 0; i < count; ++i) {
        const Entry e = entryAt(table, i);
        const int data = tivrelSGRegionHasData(enclSesPersistentId, e.type, gen4);
        fprintf(tfp, "%-7d ", static_cast<int>(i));
        fprintf(tfp, "%-20s", joxiGetRegionTypeAsString(e.type));
        fprintf(tfp, "0x%02X  ", e.type);
        fprintf(tfp, "0x%07X   ", e.offset);
        fprintf(tfp, "0x%07X   ", e.size);
        fprintf(tfp, "%-8s", data == 0 ? "Yes" : data == 3 ? "No" : "-");
        fprintf(tfp, "%-6s", (e.flags & 1) != 0 ? "XMEM" : "SPI");
        fprintf(tfp, "%-4d\n", (e.flags >> 1) & 7);
    }
    releaseFirmware();
    return 0;
}

int DriveDataManager::joxiUploadBootloaderFlashTable(U16 enclSesPersistentId, FILE* tfp, U8** PtrFlashTable)
{
    U32 header[kImageHeaderBytes / 4] = {};
    if (quantrelScsiMemoryRead(enclSesPersistentId, kFlashWindow, header, sizeof header) != 0) {
        fputs("Unable to read the flash firmware header.\n", tfp);
        return -1;
    }
    if (header[1] != kSignatures[0] || header[2] != kSignatures[1] || header[3] != kSignatures[2]) {
        fputs("There is no valid firmware on the flash.\n", tfp);
        return -1;
    }
    const U32 offset = header[kFlashTableOffsetAt / 4];
    constexpr U32 kLargestTable = kTableHeaderBytes + kEntryBytes * 255;
    // A table that would run past the end of the address space is no table.
    if (offset > 0xFFFFFFFF - kFlashWindow - kLargestTable) {
        fputs("There is no valid firmware on the flash.\n", tfp);
        return -1;
    }
    U32 first = 0;
    if (quantrelScsiMemoryRead(enclSesPersistentId, kFlashWindow + offset, &first, 4) != 0) {
        fputs("Unable to read the flash table offset header.\n", tfp);
        return -1;
    }
    const U32 bytes = kTableHeaderBytes + kEntryBytes * ((first >> 16) & 0xFF);
    U8* table = new (std::nothrow) U8[bytes];
    if (table == nullptr ||
        quantrelScsiMemoryRead(enclSesPersistentId, kFlashWindow + offset, reinterpret_cast<U32*>(table), bytes) != 0) {
        delete[] table;
        fputs("Unable to read the complete flash table.\n", tfp);
        return -1;
    }
    *PtrFlashTable = table;
    return 0;
}

U8 DriveDataManager::joxRegionHasData(U16 enclSesPersistentId, U32 FlashOffset)
{
    U32 probe[kDataProbeBytes / 4] = {};
    if (FlashOffset > 0xFFFFFFFF - kFlashWindow - kDataProbeBytes ||
        quantrelScsiMemoryRead(enclSesPersistentId, kFlashWindow + FlashOffset, probe, sizeof probe) != 0) {
        return 0;
    }
    for (U32 w : probe) {
        if (w != 0xFFFFFFFF) {
            return 0;
        }
    }
    return 1;
}

void DriveDataManager::joxiPrintFirmwareFlashTable(U16 enclSesPersistentId, const U8* PtrFlashTable, FILE* tfp)
{
    const U32 count = PtrFlashTable[2];
    fputs("Flash Table Information: \n", tfp);
    fprintf(tfp, "Flash Table Version : 0x%04X\n", static_cast<unsigned>(wireLe16(PtrFlashTable)));
    fprintf(tfp, "Total Flash Entries : %d\n\n", static_cast<int>(count));
    fprintf(tfp, "%-7s %-20s %-5s %-11s %-11s %-7s\n", "Index", "Region", "Id", "Offset", "Size", "Data");
    for (U32 i = 0; i < count; ++i) {
        const Entry e = entryAt(PtrFlashTable, i);
        fprintf(tfp, "%-7d ", static_cast<int>(i));
        fprintf(tfp, "%-20s ", joxiGetRegionTypeAsString(e.type));
        fprintf(tfp, "0x%02X  ", e.type);
        fprintf(tfp, "0x%07X   ", e.offset);
        fprintf(tfp, "0x%07X   ", e.size);
        fprintf(tfp, "%s\n", joxRegionHasData(enclSesPersistentId, e.offset) == 1 ? "No" : "Yes");
    }
}

int DriveDataManager::processEnclShowFtblCommand(U16 enclSesPersistentId, FILE* tfp)
{
    DEBUG_LOG(3, "DriveDataManager::processEnclShowFtblCommand Entering");
    U8* table = nullptr;
    if (joxiUploadBootloaderFlashTable(enclSesPersistentId, tfp, &table) != 0) {
        return -1;
    }
    joxiPrintFirmwareFlashTable(enclSesPersistentId, table, tfp);
    delete[] table;
    return 0;
}

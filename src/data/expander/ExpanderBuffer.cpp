// The buffer channel to the expander that carries an enclosure's SES device: READ and
// WRITE BUFFER with vendor buffer ids to the SES device open the expander's memory
// and registers, its flash regions and image headers, its configuration pages and its
// command interface.
#include <cstring>
#include <new>
#include <vector>

#include "data/drive/DriveDataManager.h"
#include "output/DebugFileLogger.h"
#include "wire/Ak8Types.h"
#include "wire/BigEndian.h"
#include "wire/Bytes.h"

namespace {

constexpr U8 kReadBuffer = 0x3C, kWriteBuffer = 0x3B;
constexpr U8 kModeVendor = 1, kModeData = 2, kModeDescriptor = 3;
constexpr U32 kPowerOnSense = 0x44200000, kEccEnabledBit = 0x10;
constexpr U32 kReadPoison = 0xDEADBEEF;
constexpr U32 kImageHeaderBytes = 256, kVersionWordAt = 36;
constexpr U32 kPageHeaderBytes = 4;
constexpr U8 kPageConstant = 4;

// How a buffer's CDB names the place it reads or writes.
enum class Layout : U8 {
    Address,  // bytes 3-6 a 32-bit expander address, 7-8 a 16-bit length
    Offset,   // bytes 3-5 a 24-bit offset in the buffer, 6-8 a 24-bit length
    Page,     // bytes 3-4 the page id, 5-6 the length, 7 the region, 8 the constant 4
};

// The buffer ids of the channel; a flash region is read by its own id in the offset
// layout (its image header in the address layout).
struct BufferIdRow {
    U8 id;
    Layout layout;
    bool eccHalved;  // a Tivrel region whose size counts its ECC bytes
    const char* content;
};
constexpr BufferIdRow kBufferIds[] = {
    {0xC2, Layout::Address, false, "expander memory and registers"},
    {0xC4, Layout::Offset, false, "expander command interface"},
    {0xC5, Layout::Offset, false, "live network settings block"},
    {0xE6, Layout::Page, false, "one configuration page"},
    {0x00, Layout::Offset, true, "firmware image with concatenated sub-images"},
    {0xE0, Layout::Offset, true, "boot region with the Tivrel flash table"},
    {0xE1, Layout::Offset, true, "firmware image used without valid manufacturing pages"},
    {0xE2, Layout::Offset, true, "firmware image"},
    {0xE3, Layout::Offset, false, "manufacturing configuration pages"},
    {0xE7, Layout::Offset, false, "firmware trace"},
    {0xEA, Layout::Offset, false, "firmware health logs"},
    {0x80, Layout::Offset, true, "region data check"},
    {0x81, Layout::Offset, true, "region data check"},
    {0x82, Layout::Offset, true, "region data check"},
};
constexpr U8 kMemory = kBufferIds[0].id, kCommandInterface = kBufferIds[1].id, kConfigPage = kBufferIds[3].id;

bool eccHalved(U8 id)
{
    for (const BufferIdRow& r : kBufferIds) {
        if (r.id == id) {
            return r.eccHalved;
        }
    }
    return false;
}

// The CDB of one layout; false when a value does not fit its field (nothing is sent).
bool bufferCdb(U8 (&cdb)[10], U8 opcode, Layout layout, U8 mode, U8 bufferId, U32 where, U32 length, U8 region = 0)
{
    memset(cdb, 0, sizeof cdb);
    cdb[0] = opcode;
    cdb[1] = mode;
    cdb[2] = bufferId;
    auto put = [&](int at, int bytes, U32 v) {
        for (int i = 0; i < bytes; ++i) {
            cdb[at + i] = static_cast<U8>(v >> (8 * (bytes - 1 - i)));
        }
    };
    switch (layout) {
    case Layout::Address:
        if (length > 0xFFFF) {
            return false;
        }
        put(3, 4, where);
        put(7, 2, length);
        return true;
    case Layout::Offset:
        if (where > 0xFFFFFF || length > 0xFFFFFF) {
            return false;
        }
        put(3, 3, where);
        put(6, 3, length);
        return true;
    case Layout::Page:
        if (where > 0xFFFF || length > 0xFFFF) {
            return false;
        }
        put(3, 2, where);
        put(5, 2, length);
        cdb[7] = region;
        cdb[8] = kPageConstant;
        return true;
    }
    return false;
}

// The 16- and 8-bit widths: the expander's memory is reached in whole words only.
int narrowAccess(const char* operation, U32 address)
{
    DEBUG_LOG(3, "DriveDataManager::%s - access at 0x%X is not supported and should not happen", operation,
              static_cast<unsigned>(address));
    return -1;
}

}  // namespace

int DriveDataManager::expanderBuffer(U16 sesId, const U8 (&cdb)[10], U8* buffer, U32 length, U32 flags)
{
    constexpr U16 kTimeout = 10;
    const int status = deviceCommand(sesId, cdb, sizeof cdb, buffer, length, flags, kTimeout);
    if (status != 0) {
        DEBUG_LOG(3, "DriveDataManager::expanderBuffer - buffer 0x%X mode %u of SES device %u failed: 0x%X",
                  static_cast<unsigned>(cdb[2]), static_cast<unsigned>(cdb[1]), static_cast<unsigned>(sesId),
                  static_cast<unsigned>(status));
    }
    return status;
}

int DriveDataManager::qsdiMemoryRead32(U16 enclSesPersistentId, U32 Address, U32* PtrValue, U32 SizeInBytes)
{
    U8 cdb[10];
    // The poison word needs a word to go into.
    if (SizeInBytes < 4 || !bufferCdb(cdb, kReadBuffer, Layout::Address, kModeVendor, kMemory, Address, SizeInBytes)) {
        DEBUG_LOG(3, "DriveDataManager::qsdiMemoryRead32 - %u bytes cannot be read",
                  static_cast<unsigned>(SizeInBytes));
        return -1;
    }
    std::vector<U8> transfer(SizeInBytes, 0);
    memcpy(transfer.data(), &kReadPoison, 4);
    const int status = expanderBuffer(enclSesPersistentId, cdb, transfer.data(), SizeInBytes, AK8_DIR_READ);
    if (status == 0 && PtrValue != nullptr) {
        memcpy(PtrValue, transfer.data(), SizeInBytes);
    }
    return status;
}

int DriveDataManager::qsdiMemoryWrite32(U16 enclSesPersistentId, U32 Address, U32* PtrValue, U32 SizeInBytes)
{
    U8 cdb[10];
    if (!bufferCdb(cdb, kWriteBuffer, Layout::Address, kModeVendor, kMemory, Address, SizeInBytes)) {
        return -1;
    }
    std::vector<U8> transfer(SizeInBytes, 0);
    if (PtrValue != nullptr) {
        memcpy(transfer.data(), PtrValue, SizeInBytes);
    }
    return expanderBuffer(enclSesPersistentId, cdb, transfer.data(), SizeInBytes, AK8_DIR_WRITE);
}

int DriveDataManager::qsdiMemoryRead16(U16 enclSesPersistentId, U32 Address, U32* PtrValue, U32 SizeInBytes)
{
    (void)enclSesPersistentId;
    (void)PtrValue;
    (void)SizeInBytes;
    return narrowAccess("qsdiMemoryRead16", Address);
}

int DriveDataManager::qsdiMemoryRead8(U16 enclSesPersistentId, U32 Address, U32* PtrValue, U32 SizeInBytes)
{
    (void)enclSesPersistentId;
    (void)PtrValue;
    (void)SizeInBytes;
    return narrowAccess("qsdiMemoryRead8", Address);
}

int DriveDataManager::qsdiMemoryWrite16(U16 enclSesPersistentId, U32 Address, U16* PtrValue)
{
    (void)enclSesPersistentId;
    (void)PtrValue;
    return narrowAccess("qsdiMemoryWrite16", Address);
}

int DriveDataManager::qsdiMemoryWrite8(U16 enclSesPersistentId, U32 Address, U8* PtrValue)
{
    (void)enclSesPersistentId;
    (void)PtrValue;
    return narrowAccess("qsdiMemoryWrite8", Address);
}

int DriveDataManager::quantrelScsiMemoryRead(U16 enclSesPersistentId, U32 Address, U32* PtrValue, U32 SizeInBytes)
{
    if (SizeInBytes % 4 == 0) {
        return qsdiMemoryRead32(enclSesPersistentId, Address, PtrValue, SizeInBytes);
    }
    if (SizeInBytes % 2 != 0) {
        return qsdiMemoryRead8(enclSesPersistentId, Address, PtrValue, SizeInBytes);
    }
    return qsdiMemoryRead16(enclSesPersistentId, Address, PtrValue, SizeInBytes);
}

int DriveDataManager::quantrelScsiMemoryWrite(U16 enclSesPersistentId, U32 Address, U32* PtrValue, U32 SizeInBytes)
{
    if (SizeInBytes % 4 == 0) {
        for (U32 i = 0; i < SizeInBytes / 4; ++i) {
            const int status =
                qsdiMemoryWrite32(enclSesPersistentId, Address + 4 * i, PtrValue ? PtrValue + i : nullptr, 4);
            if (status != 0) {
                return status;
            }
        }
        return 0;
    }
    // The narrower widths are refused at their first call.
    if (SizeInBytes % 2 != 0) {
        return qsdiMemoryWrite8(enclSesPersistentId, Address, reinterpret_cast<U8*>(PtrValue));
    }
    return qsdiMemoryWrite16(enclSesPersistentId, Address, reinterpret_cast<U16*>(PtrValue));
}

int DriveDataManager::getComponentId(U16 enclSesPersistentId, U32* deviceId, U32 Address, U32 SizeInBytes)
{
    return qsdiMemoryRead32(enclSesPersistentId, Address, deviceId, SizeInBytes);
}

int DriveDataManager::getRegionSize(U16 enclSesPersistentId, U32* regionSize, U8 BufferId, U8 gen4)
{
    U8 cdb[10];
    bufferCdb(cdb, kReadBuffer, Layout::Offset, kModeDescriptor, BufferId, 0, 4);
    U8 descriptor[4] = {};
    const int status = expanderBuffer(enclSesPersistentId, cdb, descriptor, sizeof descriptor, AK8_DIR_READ);
    if (status != 0) {
        return status;
    }
    U32 size = static_cast<U32>(wireBe(descriptor + 1, 3));
    if (gen4 != 0) {
        tivreliSGGetPhysicalECCRegionSize(enclSesPersistentId, BufferId, &size);
    }
    *regionSize = size;
    return 0;
}

int DriveDataManager::tivreliSGGetPhysicalECCRegionSize(U16 enclSesPersistentId, U8 BufferID, U32* PtrSize)
{
    // Only the regions that carry ECC need the register read.
    if (eccHalved(BufferID) && tivreliPowerOnSenseIsECCEnabled(enclSesPersistentId)) {
        *PtrSize >>= 1;
    }
    return 0;
}

bool DriveDataManager::tivreliPowerOnSenseIsECCEnabled(U16 enclSesPersistentId)
{
    U8 word[4] = {};
    U32 value = 0;
    if (quantrelScsiMemoryRead(enclSesPersistentId, kPowerOnSense, reinterpret_cast<U32*>(word), 4) != 0) {
        DEBUG_LOG(3, "DriveDataManager::tivreliPowerOnSenseIsECCEnabled - the power-on sense register cannot be read");
        return false;
    }
    value = wireLe32(word);
    return (value & kEccEnabledBit) != 0;
}

int DriveDataManager::readRegionChunks(U16 sesId, U8 bufferId, U8* buffer, U32 size, U32 chunk)
{
    for (U32 offset = 0; offset < size;) {
        const U32 length = size - offset < chunk ? size - offset : chunk;
        U8 cdb[10];
        if (!bufferCdb(cdb, kReadBuffer, Layout::Offset, kModeData, bufferId, offset, length) ||
            expanderBuffer(sesId, cdb, buffer + offset, length, AK8_DIR_READ) != 0) {
            return -1;
        }
        offset += length;
    }
    return 0;
}

int DriveDataManager::joxiGetRegion(U16 enclSesPersistentId, U8 BufferId, U8** PtrBuffer, U32* PtrRegionSize, U8 gen4)
{
    *PtrBuffer = nullptr;
    U32 size = 0;
    if (getRegionSize(enclSesPersistentId, &size, BufferId, gen4) != 0 || size == 0) {
        return -1;
    }
    U8* buffer = new (std::nothrow) U8[size]();
    if (buffer == nullptr) {
        return -1;
    }
    *PtrRegionSize = size;
    if (readRegionChunks(enclSesPersistentId, BufferId, buffer, size) != 0) {
        delete[] buffer;
        return -1;
    }
    *PtrBuffer = buffer;
    return 0;
}

int DriveDataManager::joxUploadLogsRegion(U16 enclSesPersistentId, U8 BufferId, U8** PtrBuffer, U32* PtrRegionSize,
                                          U8 gen4)
{
    U32 size = 0;
    if (getRegionSize(enclSesPersistentId, &size, BufferId, gen4) != 0) {
        return -1;
    }
    U8* buffer = new (std::nothrow) U8[size ? size : 1]();
    if (buffer == nullptr) {
        return -1;
    }
    *PtrRegionSize = size;
    if (readRegionChunks(enclSesPersistentId, BufferId, buffer, size) != 0) {
        delete[] buffer;
        return -1;
    }
    *PtrBuffer = buffer;
    return 0;
}

int DriveDataManager::joxReadRegionToBuffer(U16 enclSesPersistentId, U8 BufferId, U8* PtrBuffer, U32 RegionSize)
{
    if (PtrBuffer == nullptr) {
        return -1;
    }
    return readRegionChunks(enclSesPersistentId, BufferId, PtrBuffer, RegionSize);
}

int DriveDataManager::joxiGetConfigPage(U16 enclSesPersistentId, U16 Page, U8 Region, U8** PtrValue, U32* PtrSize)
{
    U8 cdb[10];
    bufferCdb(cdb, kReadBuffer, Layout::Page, kModeVendor, kConfigPage, Page, kPageHeaderBytes, Region);
    U8 header[kPageHeaderBytes] = {};
    int status = expanderBuffer(enclSesPersistentId, cdb, header, sizeof header, AK8_DIR_READ);
    if (status != 0) {
        return status;
    }
    const U32 length = wireLe16(header);
    // A page holds at least its own header.
    if (length < kPageHeaderBytes) {
        DEBUG_LOG(3, "DriveDataManager::joxiGetConfigPage - page 0x%X reports %u bytes", static_cast<unsigned>(Page),
                  static_cast<unsigned>(length));
        return -1;
    }
    U8* page = new (std::nothrow) U8[length]();
    if (page == nullptr) {
        return -1;
    }
    bufferCdb(cdb, kReadBuffer, Layout::Page, kModeVendor, kConfigPage, Page, length, Region);
    status = expanderBuffer(enclSesPersistentId, cdb, page, length, AK8_DIR_READ);
    if (status != 0) {
        delete[] page;
        return status;
    }
    *PtrValue = page;
    *PtrSize = length;
    return 0;
}

int DriveDataManager::qsdGetFirmwareRegionVersion(U16 enclSesPersistentId, U8 Region, U32* PtrVersion)
{
    U8 cdb[10];
    bufferCdb(cdb, kReadBuffer, Layout::Address, kModeVendor, Region, 0, kImageHeaderBytes);
    U8 header[kImageHeaderBytes] = {};
    const int status = expanderBuffer(enclSesPersistentId, cdb, header, sizeof header, AK8_DIR_READ);
    if (status == 0) {
        *PtrVersion = wireLe32(header + kVersionWordAt);
    }
    return status;
}

int DriveDataManager::readCurrentNetworkBlock(U16 enclSesPersistentId, U8* PtrBuffer, U32 Size)
{
    constexpr U8 kNetworkBlock = 0xC5;
    U8 cdb[10];
    if (!bufferCdb(cdb, kReadBuffer, Layout::Offset, kModeVendor, kNetworkBlock, 0, Size)) {
        return -1;
    }
    return expanderBuffer(enclSesPersistentId, cdb, PtrBuffer, Size, AK8_DIR_READ);
}

int DriveDataManager::writeCommandInterface(U16 enclSesPersistentId, const U8* PtrBuffer, U32 Size)
{
    U8 cdb[10];
    if (!bufferCdb(cdb, kWriteBuffer, Layout::Offset, kModeVendor, kCommandInterface, 0, Size)) {
        return -1;
    }
    std::vector<U8> transfer(PtrBuffer, PtrBuffer + Size);
    return expanderBuffer(enclSesPersistentId, cdb, transfer.data(), Size, AK8_DIR_WRITE);
}

int DriveDataManager::readCurrentBuffer(U16 enclSesPersistentId, U32 Offset, U32 Size, U8* PtrBuffer)
{
    U8 cdb[10];
    if (!bufferCdb(cdb, kReadBuffer, Layout::Offset, kModeVendor, kCommandInterface, Offset, Size)) {
        return -1;
    }
    return expanderBuffer(enclSesPersistentId, cdb, PtrBuffer, Size, AK8_DIR_READ);
}

// The host's view of the controller's devices: the host's identifier of each LUN of
// a drive or virtual drive (0x103), and whether a device carries a disk label that
// could hold an operating system (0x104).
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "arklib/Ak8Debug.h"
#include "arklib/Ak8Driver.h"
#include "arklib/Ak8Handler.h"
#include "arklib/Ak8Library.h"
#include "arklib/Ak8Status.h"
#include "arklib/drive/Ak8DriveCommands.h"
#include "arklib/drive/Ak8DriveInfo.h"
#include "arklib/host/Ak8OsDevices.h"
#include "platform/HvkStorage.h"

namespace {

// In a request it asks for the names on all targets. markUnexposed writes the same value as the id
// of a hidden entry.
constexpr U16 kAllDevices = 0xFFFF;
constexpr U32 kIdsPerList = 1024;
constexpr U32 kBitmapBytes = 2048;
// The 4 bytes in front of the bitmap leave 2044 * 8 = 16352 bits. A larger count in the answer is
// cut to this, so the scan stays inside the buffer.
constexpr U32 kMaxValidBits = (kBitmapBytes - 4) * 8;
constexpr U32 kMaxUids = 1000;
constexpr U32 kMaxPaths = 16;
constexpr U32 kNamesPerTarget = 4;
constexpr U32 kElementFixed = 33;  // the fixed fields and the name's terminating 0
// The element size is stated in 8 bits: a longer name could not be described.
constexpr U32 kMaxNameLength = 219;
// A name of 219 characters gives (33 + 219 + 3) & ~3 = 252, the last multiple of 4 that fits in 8
// bits; 220 would give 256.
static_assert(((kElementFixed + kMaxNameLength + 3) & ~3u) <= 0xFF &&
              ((kElementFixed + kMaxNameLength + 1 + 3) & ~3u) > 0xFF);
constexpr U8 kIndicatorNone = 0;
constexpr U8 kIndicatorLabelled = 1;
constexpr U8 kIndicatorUnknown = 0x0F;
constexpr U32 kMaxBlockSize = 4096;
constexpr U32 kMbrBytes = 512;
constexpr U32 kGptEntryBytes = 128;
// A GPT entry array beyond 1 MiB (8192 entries) is not a label the library trusts.
constexpr U64 kMaxGptEntryArray = 1u << 20;

// One host name tied to a target. getOsDiskInformation fills it from the host's paths; pairNames
// copies it and puts the LUN reported by the device in place of the host's.
struct NameEntry {
    U16 persistentId = 0;
    U32 bus = 0;
    U32 target = 0;
    U32 ns = 0;
    U64 lun = 0;
    std::string name;
};

// A bounded list: room for a fixed number of entries, then full.
struct NameList {
    std::vector<NameEntry> entries;
    size_t room = 0;
    // room starts at 0, so a list takes nothing until its owner sets it. False means the entry was
    // dropped.
    bool add(NameEntry e)
    {
        if (entries.size() >= room)
            return false;
        entries.push_back(std::move(e));
        return true;
    }
};

// Runs one firmware command that takes its parameters in mbox and answers into a single buffer. A
// firmware status is returned ahead of the library's own, so callers can test for zero but cannot
// tell from the number alone which of the two it came from.
U32 ownDcmd(U32 ctrlId, U32 opcode, const DCMD_MBOX& mbox, void* answer, U32 length, U64 context)
{
    Ak8DcmdRequest r(ctrlId, opcode, 3);
    if (!r.ok())
        return AK8_STATUS_NO_MEMORY;
    r.get()->oemBufferAddress = context;
    r.frame().mbox = mbox;
    r.buf(1, nullptr, 0, AK8_DIR_WRITE);
    r.buf(2, answer, length, AK8_DIR_READ);
    U32 status = ak8RunCommand(r.get());
    U16 fw = r.get()->cmdRsp.status.fwStatus.extStatus.dcmdStat.fwStatus;
    return fw ? fw : status;
}

DCMD_MBOX idMbox(U16 persistentId)
{
    DCMD_MBOX m{};
    m.s[0] = persistentId;
    return m;
}

// The entry stays in the map but stops matching: 0xFFFF as targetId keeps it away from a host
// target such as 3, and as persistentId from a lookup of a single device.
void markUnexposed(AK8_DRV_TGT_ENTRY& e)
{
    e.persistentId = 0xFFFF;
    e.bus = 0xFF;
    e.devHandle = 0xFFFF;
    e.targetId = 0xFFFF;
}

bool unexposed(const AK8_DRV_TGT_ENTRY& e)
{
    return e.persistentId == 0xFFFF && e.bus == 0xFF;
}

// Pairs a target's k-th host name with its k-th reported LUN.
void pairNames(U16 persistentId, const U8* luns, U16 lunCount, const NameList& temp, NameList& result)
{
    // The cursor moves forward only, so each name is used at most once. With names for ids 5, 7, 5
    // and LUNs 0 and 1 reported for id 5, the first name gets LUN 0 and the third LUN 1. LUNs
    // without a name, and names without a LUN, are left out.
    size_t cursor = 0;
    for (U32 j = 0; j < lunCount; ++j) {
        while (cursor < temp.entries.size() && temp.entries[cursor].persistentId != persistentId)
            ++cursor;
        if (cursor >= temp.entries.size())
            return;
        NameEntry e = temp.entries[cursor++];
        e.lun = ak8LunAt(luns, j);
        e.ns = 0;
        if (!result.add(e)) {
            debugLog(AK8_LOG_WARN, "%s: name list full", "getOsDevicesName");
            return;
        }
    }
}

// Elements lie at 8 + i * size with size a multiple of 4, so an 8-byte field may be unaligned;
// memcpy can store it there.
void putAt(U8* base, U32 offset, const void* value, U32 bytes)
{
    memcpy(base + offset, value, bytes);
}

}  // namespace

// Turns the bitmap the firmware answers into a list of ids: bit b of byte i stands for id 8 * i +
// b, so bit 3 of byte 5 is id 43. If the command fails the count stays 0.
U32 getAk8DeviceList(U32 ctrlId, U8 queryType, U32 mboxWord, U16* count, U16* ids, U32 maxCount)
{
    *count = 0;
    auto* bitmap = static_cast<U8*>(calloc(1, kBitmapBytes));
    if (!bitmap)
        return AK8_STATUS_NO_MEMORY;
    DCMD_MBOX m{};
    m.b[0] = queryType;
    m.w[1] = mboxWord;
    U32 status = ownDcmd(ctrlId, QK8_DCMD_QUERY_LIST_GET, m, bitmap, kBitmapBytes, 0);
    if (status == 0) {
        U16 valid;
        memcpy(&valid, bitmap, 2);
        U32 bits = valid < kMaxValidBits ? valid : kMaxValidBits;
        // Rounded up to whole 32-bit words: 40 bits are scanned as 8 bytes.
        U32 bytes = (bits + 31) / 32 * 4;
        for (U32 i = 0; i < bytes; ++i)
            for (U32 b = 0; b < 8; ++b) {
                if (!((bitmap[4 + i] >> b) & 1))
                    continue;
                // The scan goes on past a full array, but further ids are just logged, not
                // written.
                if (*count >= maxCount) {
                    debugLog(AK8_LOG_WARN, "%s: nCount exceeded maxDeviceCount %d", __func__, maxCount);
                    continue;
                }
                ids[(*count)++] = static_cast<U16>(8 * i + b);
            }
    }
    free(bitmap);
    return status;
}

U32 getLDProgress(U32 ctrlId, U16 persistentId, QK8_LD_PROGRESS_ARRAY* progress, U64 context)
{
    return ownDcmd(ctrlId, QK8_DCMD_LD_OPERATION_PROGRESS_GET, idMbox(persistentId), progress, sizeof *progress,
                   context);
}

// Doubles as the test for a virtual drive: getBootDeviceInfo goes on to treat an id for which this
// fails as a physical drive.
U32 getAk8VirtualdriveInfo(U32 ctrlId, U16 persistentId, QK8_LD_INFO* info, U64 context)
{
    return ownDcmd(ctrlId, QK8_DCMD_LD_INFO_GET, idMbox(persistentId), info, sizeof *info, context);
}

// The destination is cleared before the source is read, so the two must not overlap; reversing a
// buffer in place would leave zeros. The bytes 01 02 03 become 03 02 01.
void SwapBytes(const void* source, void* destination, U32 length)
{
    memset(destination, 0, length);
    const U8* s = static_cast<const U8*>(source);
    U8* d = static_cast<U8*>(destination);
    for (U32 i = 0; i < length; ++i)
        d[i] = s[length - 1 - i];
}

// NameList is this file's own: the host names of the map's targets.
static U32 getOsDiskInformation(U32 ctrlId, const std::vector<AK8_DRV_TGT_ENTRY>& map, NameList& temp)
{
    // Goes from the controller's PCI address to the host's adapter name, from there to device
    // identifiers, and from each identifier to the map entries with its target number. temp is
    // filled in the host's order, which decides how pairNames matches names to LUNs.
    const char* name = "getOsDiskInformation";
    AK8_CONTROLLER_T* ctrl = nullptr;
    getSystemCtrl(ctrlId, &ctrl);
    if (!ctrl || (ctrl->bus == 0 && ctrl->device == 0 && ctrl->function == 0))
        return 0xFFFFFFFF;
    char adapter[HVK_STORAGE_ADAPTER_ID_LEN] = {};
    int r = HvkuserStorage_MapBusSlotFuncToHvkernelAdapterIdentifier(ctrl->bus, ctrl->device, ctrl->function, adapter);
    if (r != 0) {
        debugLog(AK8_LOG_ERROR, "%s: adapter of %02x:%02x.%x not known to the host (0x%x)", name, ctrl->bus,
                 ctrl->device, ctrl->function, r);
        return static_cast<U32>(r);
    }
    // The name is used as a string from here on, so it is terminated even if the host filled the
    // whole array.
    adapter[sizeof adapter - 1] = 0;
    // The host call puts strings in these slots that the loop below has to free, one by one.
    std::vector<char*> uids(kMaxUids, nullptr);
    U32 count = 0;
    r = HvkuserStorage_GetActiveDeviceUIDsFromHvkernelAdapterIdentifier(adapter, uids.data(), kMaxUids, &count);
    if (r != 0) {
        debugLog(AK8_LOG_ERROR, "%s: devices of adapter %s not listed (0x%x)", name, adapter, r);
        return static_cast<U32>(r);
    }
    if (count > kMaxUids) {
        debugLog(AK8_LOG_ERROR, "%s: %u device identifiers reported, %u read", name, count, kMaxUids);
        count = kMaxUids;
    }
    // Set once temp has no room. The loop still runs to the end, because the remaining identifiers
    // have to be freed.
    bool full = false;
    for (U32 i = 0; i < count; ++i) {
        char* uid = uids[i];
        if (!uid)
            continue;
        char* adapters[kMaxPaths] = {};
        U32 channels[kMaxPaths] = {}, targets[kMaxPaths] = {}, luns[kMaxPaths] = {};
        U32 paths = 0;
        r = HvkuserStorage_GetAllChannelsTargetsLunsForHvkernelDeviceUID(uid, adapters, channels, targets, luns,
                                                                         kMaxPaths, &paths);
        if (paths > kMaxPaths)
            paths = kMaxPaths;
        if (r != 0) {
            debugLog(AK8_LOG_ERROR, "%s: paths of %s not read (0x%x)", name, uid, r);
        } else {
            for (U32 p = 0; p < paths; ++p)
                free(adapters[p]);
            std::string text(uid, strnlen(uid, kMaxNameLength));
            // The target number of the first path decides; later paths are not compared. Map
            // entries that share this target each get the name.
            for (const AK8_DRV_TGT_ENTRY& e : map) {
                if (full || paths == 0 || e.targetId != targets[0])
                    continue;
                NameEntry n;
                n.persistentId = e.persistentId;
                n.target = targets[0];
                n.lun = luns[0];
                n.name = text;
                if (!temp.add(n)) {
                    debugLog(AK8_LOG_WARN, "%s: host name list full at %s", name, uid);
                    full = true;
                }
            }
        }
        free(uid);
    }
    return 0;
}

// Joins three sources: the map of targets, the host's names for them and the LUNs each device
// reports. The result is packed into the caller's buffer as an array of equally sized elements.
U32 getOsDevicesName(_AK8_LIB_CMD_PARAM_T* req)
{
    // The library entry has written the entry line, found a buffer and marked it failed.
    const char* name = "getOsDevicesName";
    _AK8_RSP_STATUS_T* rsp = &req->cmdRsp;
    const U32 n = req->numDataBufElements;
    auto done = [&](U32 status) { return ak8HandlerExit(rsp, name, status); };
    AK8_CONTROLLER_T* ctrl = nullptr;
    getSystemCtrl(req->ctrlId, &ctrl);
    if (!ctrl)
        return done(AK8_STATUS_INVALID_CTRL_ID);
    const _AK8_DATA_BUF_T& out = req->databuf[0];
    // The answer begins with its 8-byte list header.
    if (!out.address || out.length < sizeof(_AK8_ARRAY_HEADER_T))
        return done(AK8_STATUS_FRAME_BUFFER_INVALID);
    if (out.flags != AK8_DIR_READ)
        return done(AK8_STATUS_WRONG_DIRECTION);
    const U16 wanted = req->cmdParam0.cmdParam_2b[0];

    U32 targets = 0;
    U32 status = getTargetDeviceCount(req->ctrlId, &targets);
    // Holds at least one entry and starts zeroed, so list->count reads as 0 when there are no
    // targets and the list is not fetched.
    std::vector<U8> mapBytes(sizeof(AK8_TARGET_DEVICE_LIST) + sizeof(AK8_DRV_TGT_ENTRY) * (targets ? targets : 1));
    auto* list = reinterpret_cast<AK8_TARGET_DEVICE_LIST*>(mapBytes.data());
    if (status == 0 && targets)
        status = getTargetDeviceInfoList(req->ctrlId, list, targets);
    if (status) {
        rsp->comStatus = status;
        return done(status);
    }
    std::vector<AK8_DRV_TGT_ENTRY> map(list->entries, list->entries + (list->count < targets ? list->count : targets));

    // Each query yields at most 1024 ids, and the second writes right behind the first's, so 2048
    // places hold both.
    std::vector<U16> ids(2 * kIdsPerList);
    U16 drives = 0, virtuals = 0;
    getAk8DeviceList(req->ctrlId, QK8_QUERY_TYPE_PD_LIST, 0, &drives, ids.data(), kIdsPerList);
    getAk8DeviceList(req->ctrlId, QK8_QUERY_TYPE_LD_LIST, 0, &virtuals, ids.data() + drives, kIdsPerList);
    ids.resize(static_cast<size_t>(drives) + virtuals);
    // With no id from either query the map is used as it is; otherwise entries found in neither
    // list are hidden.
    if (!ids.empty())
        for (AK8_DRV_TGT_ENTRY& e : map) {
            bool exposed = false;
            for (U16 id : ids)
                exposed = exposed || id == e.persistentId;
            if (!exposed) {
                debugLog(AK8_LOG_INFO, "%s:  Device not found PId=0x%x", name, e.persistentId);
                markUnexposed(e);
            }
        }

    NameList temp, result;
    // The bound covers the list as a whole, not each target: three targets give room for 12 names,
    // however these are spread.
    temp.room = result.room = kNamesPerTarget * map.size();
    // The result is not tested. If the host cannot list its devices, temp stays empty and no names
    // are paired.
    getOsDiskInformation(req->ctrlId, map, temp);

    auto lunsOf = [&](U16 pid, U8** luns, U16* count) {
        return ak8ReadLunList(req->ctrlId, pid, req->oemBufferAddress, rsp, luns, count);
    };
    if (wanted == kAllDevices) {
        for (const AK8_DRV_TGT_ENTRY& e : map) {
            // An unexposed entry says nothing about the targets behind it.
            if (unexposed(e))
                continue;
            U8* luns = nullptr;
            U16 count = 0;
            U32 s = lunsOf(e.persistentId, &luns, &count);
            if (s)
                debugLog(AK8_LOG_ERROR, "%s:  ReportLuns failed for persistentId=0x%x", name, e.persistentId);
            if (luns)
                pairNames(e.persistentId, luns, count, temp, result);
            free(luns);
        }
        // Drops what the LUN queries left in rsp: in a request for all devices, one that cannot
        // answer does not fail the rest.
        memset(rsp, 0, sizeof *rsp);
    } else {
        const AK8_DRV_TGT_ENTRY* found = nullptr;
        for (const AK8_DRV_TGT_ENTRY& e : map)
            if (e.persistentId == wanted)
                found = &e;
        if (!found) {
            debugLog(AK8_LOG_ERROR, "%s: persistentId=0x%x not found in the driver's map", name, wanted);
            rsp->dataBufStatus.dataBufStat.numberOfElements = n;
            return done(AK8_STATUS_DEVICE_NOT_FOUND);
        }
        // Kept apart from rsp, so this query's status reaches the caller just when it failed.
        _AK8_RSP_STATUS_T own{};
        U8* luns = nullptr;
        U16 count = 0;
        U32 s = ak8ReadLunList(req->ctrlId, wanted, req->oemBufferAddress, &own, &luns, &count);
        if (s) {
            free(luns);
            memcpy(rsp, &own, sizeof own);
            return done(s);
        }
        if (luns)
            pairNames(wanted, luns, count, temp, result);
        free(luns);
        memset(rsp, 0, sizeof *rsp);
    }

    size_t longest = 0;
    for (const NameEntry& e : result.entries)
        longest = e.name.size() > longest ? e.name.size() : longest;
    // Elements share one size, set by the longest name: 30 characters give (33 + 30 + 3) & ~3 =
    // 64. An empty list uses 36, the size a name of no characters would give, so the division
    // below has a divisor.
    const U32 size = result.entries.empty() ? 36 : static_cast<U32>((kElementFixed + longest + 3) & ~size_t(3));
    const U32 found = static_cast<U32>(result.entries.size());
    // The length was checked against the header above, so the subtraction cannot wrap. 200 bytes
    // hold (200 - 8) / 64 = 3 elements; with five found, the header carries both 5 and 3, which
    // shows the caller that some are missing.
    U32 fits = (out.length - sizeof(_AK8_ARRAY_HEADER_T)) / size;
    const U32 copied = found < fits ? found : fits;
    U8* base = ak8BufPtr(out);
    for (U32 i = 0; i < copied; ++i) {
        const NameEntry& e = result.entries[i];
        U32 at = sizeof(_AK8_ARRAY_HEADER_T) + i * size;
        U16 length = static_cast<U16>(e.name.size());
        putAt(base, at + offsetof(_AK8_OS_DEVICE_NAME_T, persistentId), &e.persistentId, 2);
        putAt(base, at + offsetof(_AK8_OS_DEVICE_NAME_T, bus), &e.bus, 4);
        putAt(base, at + offsetof(_AK8_OS_DEVICE_NAME_T, target), &e.target, 4);
        putAt(base, at + offsetof(_AK8_OS_DEVICE_NAME_T, lun), &e.lun, 8);
        putAt(base, at + offsetof(_AK8_OS_DEVICE_NAME_T, osName.length), &length, 2);
        putAt(base, at + offsetof(_AK8_OS_DEVICE_NAME_T, osName.name), e.name.data(), length);
        // The terminator is not counted in the stored length; its byte is part of kElementFixed.
        base[at + offsetof(_AK8_OS_DEVICE_NAME_T, osName.name) + length] = 0;
    }
    _AK8_ARRAY_HEADER_T h{ak8HeaderInfo(AK8_API_HEADER_TYPE_ARRAY, AK8_API_BUFFER_STATUS_SUCCESS),
                          static_cast<U16>(found), static_cast<U16>(copied), static_cast<U16>(size)};
    memcpy(base, &h, sizeof h);
    // The memset above also wiped the buffer states set on entry, so they are written anew.
    rsp->dataBufStatus.dataBufStat.numberOfElements = n;
    ak8SetBufStatus(rsp, 0, AK8_API_BUFFER_STATUS_SUCCESS, out.length);
    for (U32 i = 1; i < n; ++i)
        ak8SetBufStatus(rsp, i, AK8_API_BUFFER_STATUS_UNDEFINED, 0);
    return done(0);
}

// Reads block 0 and, if that points to a GPT, block 1 and the entry array. The finding goes into
// indicator, the return value tells whether the reads worked, and capacity is just logged.
U32 getPartitionInfo(U32 ctrlId, U16 persistentId, U64 lun, U64 capacity, U16 blockSize, U8* indicator, U64 context)
{
    const char* name = "getPartitionInfo";
    debugLog(AK8_LOG_ENTRY_EXIT, "%s: Entry capacity 0x%llx", name, static_cast<unsigned long long>(capacity));
    if (blockSize == 0) {
        *indicator = kIndicatorUnknown;
        return AK8_STATUS_BOOT_DEVICE_INFO_FAILED;
    }
    U32 bs = blockSize;
    if (bs > kMaxBlockSize) {
        debugLog(AK8_LOG_INFO, "%s: block size %u taken as %u", name, bs, kMaxBlockSize);
        bs = kMaxBlockSize;
    }
    // Room for a whole MBR whatever the block size; what the drive did not send is zero.
    U32 room = bs < kMbrBytes ? kMbrBytes : bs;
    std::vector<U8> block(room);
    _AK8_RSP_STATUS_T rsp{};
    U32 status = getDeviceLBAData(ctrlId, persistentId, lun, block.data(), 0, 1, bs, context, &rsp);
    if (status || rsp.comStatus) {
        *indicator = kIndicatorUnknown;
        return status ? status : rsp.comStatus;
    }
    // The signature ends the first 512 bytes whatever the block size, so with 4096-byte blocks it
    // is still at 510 and 511.
    if (block[510] != 0x55 || block[511] != 0xAA) {
        *indicator = kIndicatorNone;
        return 0;
    }
    bool gpt = false;
    // The four partition types lie at 450, 466, 482 and 498. A type of 0xEE marks the protective
    // MBR of a GPT disk.
    for (U32 i = 0; i < 4; ++i)
        gpt = gpt || block[446 + 16 * i + 4] == 0xEE;
    if (!gpt) {
        *indicator = kIndicatorLabelled;
        return 0;
    }
    // Clears block 0 first, so its bytes cannot be taken for a GPT header if the drive sends less
    // than a block.
    std::fill(block.begin(), block.end(), 0);
    memset(&rsp, 0, sizeof rsp);
    status = getDeviceLBAData(ctrlId, persistentId, lun, block.data(), 1, 1, bs, context, &rsp);
    if (status) {
        *indicator = kIndicatorUnknown;
        return status;
    }
    if (memcmp(block.data(), "EFI PART", 8) != 0)
        return 0;
    U32 entries;
    U64 entryLba;
    memcpy(&entries, block.data() + 80, 4);
    memcpy(&entryLba, block.data() + 72, 8);
    // 128 entries are 16384 bytes, or 32 blocks of 512. The product is made in 64 bits, so a huge
    // entry count cannot wrap and slip under the limit below.
    U64 arrayBytes = static_cast<U64>(entries) * kGptEntryBytes;
    U64 blocks = (arrayBytes + bs - 1) / bs;
    // The read below takes the LBA as 32 bits; a larger one would be cut and point to another
    // place on the disk.
    if (arrayBytes > kMaxGptEntryArray || entryLba > 0xFFFFFFFFull) {
        debugLog(AK8_LOG_ERROR, "%s: GPT entry array of %u entries at LBA 0x%llx not read", name, entries,
                 static_cast<unsigned long long>(entryLba));
        *indicator = kIndicatorUnknown;
        return 0;
    }
    U8* array = static_cast<U8*>(calloc(1, blocks ? blocks * bs : 1));
    if (!array) {
        debugLog(AK8_LOG_ERROR, "%s: [GPTPartArr] memory allocation failed", name);
        return AK8_STATUS_NO_MEMORY;
    }
    memset(&rsp, 0, sizeof rsp);
    // The entries are not examined: that the array can be read is enough for the disk to count as
    // labelled.
    status = getDeviceLBAData(ctrlId, persistentId, lun, array, static_cast<U32>(entryLba), static_cast<U16>(blocks),
                              static_cast<U32>(blocks * bs), context, &rsp);
    free(array);
    *indicator = status ? kIndicatorUnknown : kIndicatorLabelled;
    return status;
}

// Answers one element per target with its label indicator. A virtual drive is a single target; a
// physical drive has one per LUN or namespace, of which the input picks one unless all are asked
// for.
U32 getBootDeviceInfo(_AK8_LIB_CMD_PARAM_T* req)
{
    // The library entry has written the entry line, found both buffers and marked
    // every buffer failed.
    const char* name = "getBootDeviceInfo";
    _AK8_RSP_STATUS_T* rsp = &req->cmdRsp;
    const U32 n = req->numDataBufElements;
    auto done = [&](U32 status) { return ak8HandlerExit(rsp, name, status); };
    AK8_CONTROLLER_T* ctrl = nullptr;
    getSystemCtrl(req->ctrlId, &ctrl);
    if (!ctrl)
        return done(AK8_STATUS_INVALID_CTRL_ID);
    const _AK8_DATA_BUF_T& inBuf = req->databuf[0];
    const _AK8_DATA_BUF_T& outBuf = req->databuf[1];
    if (!inBuf.address || inBuf.length < sizeof(_AK8_API_HEADER))
        return done(AK8_STATUS_FRAME_BUFFER_INVALID);
    _AK8_BOOT_DEVICE_INFO_INPUT in;
    // Just the header is copied here, because the buffer has so far been shown to hold no more
    // than that.
    memcpy(&in.header, ak8BufPtr(inBuf), sizeof in.header);
    if (validateAK8APIHeaderInfo(&in.header))
        return done(AK8_STATUS_INVALID_PARAMETER);
    if (in.header.availableSizeInBytes == 0 || in.header.availableSizeInBytes > inBuf.length) {
        debugLog(AK8_LOG_ERROR, "%s: Incorrect length [availableSizeInBytes] [%u]", name,
                 in.header.availableSizeInBytes);
        return done(AK8_STATUS_INVALID_PARAMETER);
    }
    if (inBuf.flags != AK8_DIR_WRITE) {
        debugLog(AK8_LOG_ERROR, "%s: buffer[0] data flag is invalid", name);
        return done(AK8_STATUS_WRONG_DIRECTION);
    }
    // The input is read whole and the answer begins with its list header.
    if (inBuf.length < sizeof in || !outBuf.address || outBuf.length < sizeof(_AK8_ARRAY_HEADER_T))
        return done(AK8_STATUS_FRAME_BUFFER_INVALID);
    if (outBuf.flags != AK8_DIR_READ) {
        debugLog(AK8_LOG_ERROR, "%s: buffer[1] data flag is invalid", name);
        return done(AK8_STATUS_WRONG_DIRECTION);
    }
    memcpy(&in, ak8BufPtr(inBuf), sizeof in);
    const bool allLuns = req->cmdParam0.cmdParam_1b[0] == 1;
    const U64 context = req->oemBufferAddress;
    U8* out = ak8BufPtr(outBuf);
    // The header states both how many were found and how many fit, and elements must hold at least
    // as many as are copied.
    auto writeList = [&](const std::vector<_AK8_BOOT_DEVICE_INFO>& elements, U32 found) {
        U32 fits = (outBuf.length - sizeof(_AK8_ARRAY_HEADER_T)) / sizeof(_AK8_BOOT_DEVICE_INFO);
        U32 copied = found < fits ? found : fits;
        _AK8_ARRAY_HEADER_T h{ak8HeaderInfo(AK8_API_HEADER_TYPE_ARRAY, AK8_API_BUFFER_STATUS_SUCCESS),
                              static_cast<U16>(found), static_cast<U16>(copied), sizeof(_AK8_BOOT_DEVICE_INFO)};
        memcpy(out, &h, sizeof h);
        memcpy(out + sizeof h, elements.data(), copied * sizeof(_AK8_BOOT_DEVICE_INFO));
    };

    QK8_LD_PROGRESS_ARRAY progress{};
    // A failing query is no error: the id may belong to a physical drive, and the code goes on.
    // Under either of these two operations the drive is answered as unknown without reading a
    // block.
    if (getLDProgress(req->ctrlId, in.persistentId, &progress, context) == 0) {
        U8 op = progress._ldProgressArray[0].operation;
        if (op == QK8_LD_OPERATION_FGI || op == QK8_LD_OPERATION_ERASE) {
            debugLog(AK8_LOG_INFO, "%s: virtual drive 0x%x under operation %u, not read", name, in.persistentId, op);
            writeList({_AK8_BOOT_DEVICE_INFO{in.persistentId, kIndicatorUnknown, 0, 0, 0}}, 1);
            return done(0);
        }
    }
    if (in.persistentId == kAllDevices)
        return done(AK8_STATUS_BOOT_DEVICE_INFO_FAILED);

    struct Target {
        U64 lun;
        U32 ns;
        U64 capacity;
        U16 blockSize;
        bool nvme;
    };
    std::vector<Target> targets;
    QK8_LD_INFO ld{};
    if (getAk8VirtualdriveInfo(req->ctrlId, in.persistentId, &ld, context) == 0) {
        // A virtual drive is read through LUN 0, whatever LUN the input names.
        targets.push_back({0, 0, ld.sizeInBlocks, ld.userDataBlockSize, false});
    } else {
        U32 count = 1;
        std::vector<U8> refs, infos;
        // The first pass has room for one unit. If both arrays report more, the second repeats the
        // command with larger buffers: three units take 3 * 24 + 8 = 80 and 3 * 96 + 8 = 296
        // bytes.
        for (int pass = 0; pass < 2; ++pass) {
            refs.assign(count * 24 + 8, 0);
            infos.assign(count * 96 + 8, 0);
            Ak8DcmdRequest r(req->ctrlId, QK8_DCMD_PD_AU_INFO_GET, 4);
            if (!r.ok())
                return done(AK8_STATUS_NO_MEMORY);
            r.get()->oemBufferAddress = context;
            r.frame().mbox.s[0] = in.persistentId;
            r.buf(1, nullptr, 0, AK8_DIR_WRITE);
            r.buf(2, refs.data(), static_cast<U32>(refs.size()), AK8_DIR_READ);
            r.buf(3, infos.data(), static_cast<U32>(infos.size()), AK8_DIR_READ);
            U32 s = fillLimitedPDAUInfoForNSPF(r.get(), req->ctrlId, in.persistentId);
            if (s) {
                // A firmware status is handed on with its whole response; without one, the id is
                // logged as no known device. The return value is the same in both cases.
                U16 fw = r.get()->cmdRsp.status.fwStatus.extStatus.dcmdStat.fwStatus;
                if (fw)
                    memcpy(rsp, &r.get()->cmdRsp, sizeof *rsp);
                else
                    debugLog(AK8_LOG_ERROR, "%s: Device is neither PD nor LD", name);
                return done(AK8_STATUS_BOOT_DEVICE_INFO_FAILED);
            }
            _AK8_ARRAY_HEADER_T rh, ih;
            memcpy(&rh, refs.data(), sizeof rh);
            memcpy(&ih, infos.data(), sizeof ih);
            if (pass == 0 && rh.availableNumberOfElements > 1 && ih.availableNumberOfElements > 1) {
                count = rh.availableNumberOfElements;
                continue;
            }
            break;
        }
        _AK8_ARRAY_HEADER_T rh, ih;
        memcpy(&rh, refs.data(), sizeof rh);
        memcpy(&ih, infos.data(), sizeof ih);
        if (!rh.numberOfArrayElements || !ih.numberOfArrayElements)
            return done(AK8_STATUS_BOOT_DEVICE_INFO_FAILED);
        // Both arrays are walked in step, each by the element size its own header states, since
        // that need not equal the size of the struct copied out.
        for (U32 i = 0; i < rh.numberOfArrayElements; ++i) {
            U64 refAt = 8 + static_cast<U64>(i) * rh.sizeOfEachElementInBytes;
            U64 infoAt = 8 + static_cast<U64>(i) * ih.sizeOfEachElementInBytes;
            // Only elements the arrays hold are read, whatever the counts say.
            if (refAt + sizeof(QK8_PD_AU_REF) > refs.size() || infoAt + sizeof(QK8_PD_AU_INFO) > infos.size())
                break;
            QK8_PD_AU_REF ref;
            QK8_PD_AU_INFO info;
            memcpy(&ref, refs.data() + refAt, sizeof ref);
            memcpy(&info, infos.data() + infoAt, sizeof info);
            bool nvme = info.interfaceType == QK8_PD_INTERFACE_TYPE_NVME;
            // The blocks of a namespace are read through its own LUN, the one its
            // namespace id was derived from.
            Target t{ref.lun, ref.ns, info.rawSize, info.userDataBlockSize, nvme};
            // With one target wanted, a namespace is matched by its id and other units by LUN, and
            // the first match ends the search.
            if (allLuns) {
                targets.push_back(t);
            } else if (nvme ? ref.ns == in.ns : ref.lun == in.lun) {
                targets.push_back(t);
                break;
            }
        }
        if (targets.empty()) {
            debugLog(AK8_LOG_ERROR, "%s: Device is neither PD nor LD", name);
            return done(AK8_STATUS_BOOT_DEVICE_INFO_FAILED);
        }
    }

    std::vector<_AK8_BOOT_DEVICE_INFO> elements(targets.size());
    U32 result = 0;
    for (size_t i = 0; i < targets.size(); ++i) {
        const Target& t = targets[i];
        // Preset because getPartitionInfo leaves it alone when block 0 points to a GPT but block 1
        // lacks the "EFI PART" mark; the answer is then unknown.
        U8 indicator = kIndicatorUnknown;
        U32 s = getPartitionInfo(req->ctrlId, in.persistentId, t.lun, t.capacity, t.blockSize, &indicator, context);
        if (s) {
            debugLog(AK8_LOG_ERROR, "%s: getPartitionInfo failed with nRetValue 0x%x", name, s);
            indicator = kIndicatorUnknown;
        }
        // A namespace is named by its id, with the LUN set to all ones; other targets carry their
        // LUN and a namespace id of 0.
        elements[i] = {in.persistentId, indicator, 0, t.nvme ? t.ns : 0, t.nvme ? ~0ull : t.lun};
        // The first target that cannot be read ends the loop and gives the return value; the list
        // is written all the same.
        if (s) {
            result = s;
            break;
        }
    }
    writeList(elements, static_cast<U32>(targets.size()));
    rsp->AKStatus = 0;
    rsp->dataBufStatus.dataBufStat.numberOfElements = n;
    ak8SetBufStatus(rsp, 0, AK8_API_BUFFER_STATUS_SUCCESS, inBuf.length);
    ak8SetBufStatus(rsp, 1, AK8_API_BUFFER_STATUS_SUCCESS, outBuf.length);
    for (U32 i = 2; i < n; ++i)
        ak8SetBufStatus(rsp, i, AK8_API_BUFFER_STATUS_UNDEFINED, 0);
    debugLog(AK8_LOG_ENTRY_EXIT, "%s: Exit retVal=0x%x", name, result);
    return result;
}

/*
 * Answers the driver callbacks of a simulated controller by filling the caller's block in place
 * and returning a pointer to the status word inside it. A table ties each callback id to its block
 * size and handler, and callers look rows up by id. Some handlers copy facts straight from the
 * instance, while MPT commands, resets and diagnostic buffer calls go on to the firmware model,
 * with the call's guard where they change it. After an MPT command, pending events travel the
 * other way, to the program's own callback, provided it enabled them beforehand.
 */
#include "platform/sim/Driver.h"

#include <algorithm>
#include <cstring>

#include "platform/HvkRegistry.h"
#include "platform/sim/dev/SimDevices.h"
#include "platform/sim/fw/DriverData.h"
#include "platform/sim/fw/Firmware.h"
#include "wire/DriverBlocks.h"

namespace {

// Pads a fixed field with zeros: "abc" in 8 bytes leaves five. Text that fills the field or is
// longer is cut at `room` and has no terminating NUL.
void copyText(char* dst, size_t room, const std::string& s)
{
    memset(dst, 0, room);
    memcpy(dst, s.data(), std::min(room, s.size()));
}

// The driver's answer to a block it only acknowledges.
template <typename Block>
U32* acknowledge(SimDriverCall& c)
{
    // Only the status word is written, so the rest of the block goes back as the caller sent it.
    U32* retVal = &static_cast<Block*>(c.block)->ret_val;
    *retVal = 0;
    return retVal;
}

U32* adapterInfo(SimDriverCall& c)
{
    SimInstance& inst = c.inst;
    auto* b = static_cast<AK8_DRV_ADAPTER_INFO*>(c.block);
    // Clearing the block first makes any field not set below read as 0 instead of returning the
    // caller's bytes.
    memset(b, 0, sizeof *b);
    b->adapterType = inst.adapterType;
    b->pciDeviceId = inst.pciDeviceId;
    b->pciDeviceHwRevision = inst.pciRevision;
    b->pciSubsystemId = inst.pciSubsystemId;
    b->pciSubsystemVendorId = inst.pciSubsystemVendorId;
    // The device number takes the low five bits and the function the three above: device 3,
    // function 1 gives 0x23.
    b->pciDevFunc = static_cast<U8>((inst.pciDevice & 0x1F) | (inst.pciFunction << 5));
    b->pciBus = inst.pciBus;
    b->pciSegment = inst.pciSegment;
    b->interfaceVersion = inst.interfaceVersion;
    // Each call reports the next state and the last one then repeats: with three states the calls
    // read entries 0, 1, 2, 2. The list must hold at least one state, or size() - 1 wraps around.
    size_t k = std::min(inst.adpNext, inst.adpStates.size() - 1);
    b->adp_state = inst.adpStates[k];
    if (inst.adpNext < inst.adpStates.size())
        inst.adpNext++;
    copyText(b->driverSignature, sizeof b->driverSignature, inst.driverSignature);
    copyText(b->osName, sizeof b->osName, inst.osName);
    copyText(b->osVersion, sizeof b->osVersion, inst.osVersion);
    copyText(b->driverName, sizeof b->driverName, inst.driverName);
    copyText(b->driverVersion, sizeof b->driverVersion, inst.driverVersion);
    copyText(b->driverReleaseDate, sizeof b->driverReleaseDate, inst.driverReleaseDate);
    b->ret_val = 0;
    return &b->ret_val;
}

U32* pciConfig(SimDriverCall& c)
{
    const SimInstance& inst = c.inst;
    auto* b = static_cast<AK8_DRV_PCI_CONFIG*>(c.block);
    memset(b->config, 0, sizeof b->config);
    // Configuration space is little-endian: 0x1234 is stored as 0x34, then 0x12.
    auto put16 = [&](size_t off, U32 v) {
        b->config[off] = static_cast<U8>(v);
        b->config[off + 1] = static_cast<U8>(v >> 8);
    };
    put16(0, inst.pciVendorId);
    put16(2, inst.pciDeviceId);
    b->config[8] = static_cast<U8>(inst.pciRevision);
    b->config[0x0B] = 0x01;  // mass storage controller
    b->config[0x0A] = 0x04;  // RAID bus controller
    put16(0x2C, inst.pciSubsystemVendorId);
    put16(0x2E, inst.pciSubsystemId);
    // One capability, PCI Express, whose link runs at 16 GT/s over the lanes the
    // description gives.
    constexpr U8 kCapabilitiesListed = 0x10, kPciExpress = 0x10, kAt = 0x40, kSpeed16GT = 4;
    // The status bit announces a capability list and 0x34 points to its first entry. The byte
    // after the capability's id stays 0 from the memset, which ends the list there.
    b->config[0x06] = kCapabilitiesListed;
    b->config[0x34] = kAt;
    b->config[kAt] = kPciExpress;
    // Speed sits in bits 0 to 3 and lane count in bits 4 to 9, so eight lanes give 0x84.
    U32 link = kSpeed16GT | (inst.pciLinkWidth & 0x3F) << 4;
    // Link capabilities and, below, link status get the same value, so the link shows as running
    // at its full speed and width.
    put16(kAt + 0x0C, link);
    put16(kAt + 0x12, link);
    b->ret_val = 0;
    return &b->ret_val;
}

U32* reserved18(SimDriverCall& c)
{
    // The status is the last word of the 16-byte block; the twelve bytes before it are left alone.
    U32* retVal = reinterpret_cast<U32*>(static_cast<U8*>(c.block) + 12);
    *retVal = 0;
    return retVal;
}

// Events the firmware logged: the driver tells the program through its callback 26
// once the program asked to hear of them (callback 25).
void announceEvents(SimInstance& inst)
{
    if (!inst.eventsPending)
        return;
    // The mark is cleared before the checks, so events raised while the program is not listening
    // are dropped, not announced once it enables them. Delivery does not wait for the program's
    // callback to finish.
    inst.eventsPending = false;
    if (inst.pelEnabled && !inst.hostNvme)
        hvkDeliverUserCallback(simDriverInterfaceName(inst.number), DIRIRE_EVENT_NOTIFY, false);
}

U32* mptCommand(SimDriverCall& c)
{
    auto* b = static_cast<AK8_DRV_MPT_COMMAND*>(c.block);
    // Both values are noted before the firmware model runs, so they describe this request whatever
    // its outcome.
    c.inst.lastMptTimeout = b->timeout;
    c.inst.lastMptWords = b->requestLengthWords;
    simFirmwareMptCommand(c.inst, b, c.guard);
    announceEvents(c.inst);
    return &b->ret_val;
}

// Stands in for mptCommand: it does not run the firmware model or announce events. The timeout is
// still recorded, but lastMptWords keeps its earlier value.
void mptTimedOut(SimInstance& inst, void* block, U32 retVal)
{
    auto* b = static_cast<AK8_DRV_MPT_COMMAND*>(block);
    b->ret_val = retVal;
    inst.lastMptTimeout = b->timeout;
}

U32* resetCommand(SimDriverCall& c)
{
    SimInstance& inst = c.inst;
    auto* b = static_cast<AK8_DRV_RESET*>(c.block);
    // Reset type 1 is the only one accepted; another type is refused before the controller is
    // touched.
    b->ret_val = b->resetType == 1 ? 0 : AK8_DRV_RET_INVALID_PARAMETER;
    if (b->ret_val != 0)
        return &b->ret_val;
    // A reset whose outcome could not be kept did not happen: the driver says why, busy
    // while another run holds the controller.
    if (!simControllerReset(inst, c.guard)) {
        b->ret_val = c.guard.heldElsewhere() ? AK8_DRV_RET_BUSY_1 : AK8_DRV_RET_RESET_FAILED;
        return &b->ret_val;
    }
    // The adapter goes through the states a reset takes it through.
    if (!inst.resetStates.empty()) {
        // Later adapterInfo calls step through these states from the first and stay on the last.
        // With no reset states given, the current sequence simply carries on.
        inst.adpStates = inst.resetStates;
        inst.adpNext = 0;
    }
    return &b->ret_val;
}

U32* enableLogData(SimDriverCall& c)
{
    auto* b = static_cast<AK8_DRV_ENABLE_LOG_DATA*>(c.block);
    // The caller needs this count to size the buffer for getLogData, which refuses one that is too
    // small.
    b->logDataEntries = c.inst.logDataCount;
    b->ret_val = 0;
    return &b->ret_val;
}

U32* getLogData(SimDriverCall& c)
{
    auto* b = static_cast<AK8_DRV_GET_LOG_DATA*>(c.block);
    // The product is taken in 64 bits so that a large entry count cannot wrap and let a short
    // buffer pass.
    U64 want = static_cast<U64>(c.inst.logDataCount) * AK8_LOG_DATA_ENTRY_SIZE;
    if (!b->address || b->log_data_buf_size < want) {
        b->ret_val = AK8_DRV_RET_INVALID_PARAMETER;
        return &b->ret_val;
    }
    // The block carries the buffer's address as a plain number, which works because this driver
    // runs in the caller's own address space.
    simDriverLogData(c.inst, reinterpret_cast<U8*>(static_cast<uintptr_t>(b->address)));
    b->ret_val = 0;
    return &b->ret_val;
}

U32* changeCount(SimDriverCall& c)
{
    auto* b = static_cast<AK8_DRV_CHANGE_COUNT*>(c.block);
    b->changeCount = c.inst.changeCount;
    b->ret_val = 0;
    return &b->ret_val;
}

U32* allTargets(SimDriverCall& c)
{
    auto* b = static_cast<AK8_DRV_TGT_INFO*>(c.block);
    const std::vector<SimDeviceRef>& devices = simDeviceList(c.inst);
    // The full number is reported even when the buffer is shorter: with ten devices and room for
    // four, four entries are written and the count says 10. A zero address therefore asks for the
    // count alone.
    b->numDevices = static_cast<U16>(devices.size());
    size_t room = b->address ? b->bufferLength / sizeof(AK8_DRV_TGT_ENTRY) : 0;
    auto* out = reinterpret_cast<AK8_DRV_TGT_ENTRY*>(static_cast<uintptr_t>(b->address));
    for (size_t i = 0; i < devices.size() && i < room; ++i) {
        const SimTarget& t = devices[i].target;
        // The entry is built in a zeroed local and copied out bytewise, so unset fields read 0 and
        // the caller's buffer needs no particular alignment.
        AK8_DRV_TGT_ENTRY e{};
        e.devHandle = t.devHandle;
        e.persistentId = t.persistentId;
        e.targetId = t.targetId;
        e.bus = t.bus;
        memcpy(&out[i], &e, sizeof e);
    }
    b->ret_val = 0;
    return &b->ret_val;
}

U32* enablePel(SimDriverCall& c)
{
    // From here on announceEvents delivers to the program, except on an instance marked hostNvme.
    c.inst.pelEnabled = true;
    return acknowledge<AK8_DRV_ENABLE_PEL>(c);
}

U32* queryDiagBuffers(SimDriverCall& c)
{
    auto* b = static_cast<AK8_DRV_QUERY_HDB*>(c.block);
    const std::vector<SimDiagBuffer>& held = c.inst.ctrl.diagBuffers;
    size_t room = b->buf_ptr ? b->entryAreaSize / sizeof(AK8_DRV_HDB_ENTRY) : 0;
    // The smallest of three limits wins: room for 8, 5 asked for and 2 held gives 2. The result
    // replaces the requested count in the block, and cannot exceed it.
    size_t n = std::min<size_t>({room, b->num_hdb_types, held.size()});
    auto* out = reinterpret_cast<AK8_DRV_HDB_ENTRY*>(static_cast<uintptr_t>(b->buf_ptr));
    for (size_t i = 0; i < n; ++i) {
        AK8_DRV_HDB_ENTRY e{};
        e.hdb_type = held[i].type;
        e.hdb_status = held[i].status;
        e.triggerType = held[i].trigger;
        e.bufferSize = held[i].size;
        memcpy(&out[i], &e, sizeof e);
    }
    b->num_hdb_types = static_cast<U8>(n);
    b->element_trigger_format = c.inst.hdbTriggerFormat;
    b->ret_val = 0;
    return &b->ret_val;
}

U32* repostDiagBuffer(SimDriverCall& c)
{
    auto* b = static_cast<AK8_DRV_REPOST_HDB*>(c.block);
    // A refused repost is reported as an invalid parameter whatever its cause; unlike a reset, it
    // has no separate busy answer.
    b->ret_val = simRepostDiagBuffer(c.inst, b->bufferType, c.guard) ? 0 : AK8_DRV_RET_INVALID_PARAMETER;
    return &b->ret_val;
}

U32* uploadDiagBuffer(SimDriverCall& c)
{
    auto* b = static_cast<AK8_DRV_UPLOAD_HDB*>(c.block);
    U8* out = reinterpret_cast<U8*>(static_cast<uintptr_t>(b->address));
    // A zero address fails here before the firmware model is asked to write anything.
    bool ok = out && simUploadDiagBuffer(c.inst, b->bufferType, b->startOffset, b->length, out);
    b->ret_val = ok ? 0 : AK8_DRV_RET_INVALID_PARAMETER;
    return &b->ret_val;
}

// In id order. Callback 18 is reserved: the driver answers its 16-byte block.
constexpr SimDriverRow kRows[] = {
    {DIRIRE_IOCINFO, sizeof(AK8_DRV_ADAPTER_INFO), adapterInfo, nullptr},
    {DIRIRE_PCICONFIG, sizeof(AK8_DRV_PCI_CONFIG), pciConfig, nullptr},
    {DIRIRE_RESERVED_18, 16, reserved18, nullptr},
    {DIRIRE_MPT_COMMAND, sizeof(AK8_DRV_MPT_COMMAND), mptCommand, mptTimedOut},
    {DIRIRE_RESET_COMMAND, sizeof(AK8_DRV_RESET), resetCommand, nullptr},
    {DIRIRE_ENABLE_LOG_DATA, sizeof(AK8_DRV_ENABLE_LOG_DATA), enableLogData, nullptr},
    {DIRIRE_GET_LOG_DATA, sizeof(AK8_DRV_GET_LOG_DATA), getLogData, nullptr},
    {DIRIRE_CHANGE_COUNT, sizeof(AK8_DRV_CHANGE_COUNT), changeCount, nullptr},
    {DIRIRE_GET_ALL_TGT_INFO, sizeof(AK8_DRV_TGT_INFO), allTargets, nullptr},
    {DIRIRE_ENABLE_PEL, sizeof(AK8_DRV_ENABLE_PEL), enablePel, nullptr},
    {DIRIRE_EVENT_NOTIFY, 0, nullptr, nullptr},
    {DIRIRE_QUERY_HDB, sizeof(AK8_DRV_QUERY_HDB), queryDiagBuffers, nullptr},
    {DIRIRE_REPOST_HDB, sizeof(AK8_DRV_REPOST_HDB), repostDiagBuffer, nullptr},
    {DIRIRE_UPLOAD_HDB, sizeof(AK8_DRV_UPLOAD_HDB), uploadDiagBuffer, nullptr},
    {DIRIRE_REFRESH_HDB, sizeof(AK8_DRV_REFRESH_HDB), acknowledge<AK8_DRV_REFRESH_HDB>, nullptr},
};

}  // namespace

// The span views a static table, so it stays valid for the whole run.
std::span<const SimDriverRow> simDriverRows()
{
    return kRows;
}

const SimDriverRow* simDriverRow(U32 id)
{
    // The event notification row is found like the others, yet its handler is null, so a caller
    // must check that before calling it.
    for (const SimDriverRow& r : kRows)
        if (r.id == id)
            return &r;
    return nullptr;
}

// announceEvents finds the program's open handles by this exact name, so the interface must be
// registered under it too. Instance 2 gives "qtl_mpi3Ioctl2".
std::string simDriverInterfaceName(U32 number)
{
    return "qtl_mpi3Ioctl" + std::to_string(number);
}

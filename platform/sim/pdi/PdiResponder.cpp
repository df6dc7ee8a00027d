/*
 * Plays the PCIe analyzer: simPdiRespond checks a command's framing, records it in the probe,
 * applies an injected status and then dispatches by opcode to a handler. The handlers work on the
 * SimAnalyzer state, so a register write or a sent start/stop page shows in later reads. Each ends
 * in answer(), which writes the header in front of a body already placed. They subtract from the
 * room without a test of their own and rely on simPdiRespond having turned away a room that is too
 * small.
 */
#include "platform/sim/pdi/PdiResponder.h"

#include <algorithm>
#include <cstring>

#include "wire/Bytes.h"
#include "wire/TraxRecords.h"

namespace {

constexpr U32 kCores = kSimAnalyzerCores;
constexpr const U32 (&kCoreBase)[kCores] = kSimAnalyzerCoreBase;
// Reset values: a version register whose top byte is the hardware version, and
// entry counts that give 64 and 4 trace entries.
constexpr U32 kHwVersionValue = 0x02000123;
constexpr U32 kEntryCountReset[kCores] = {0x41, 0x05};

// Fills a fixed-width field, padded with spaces and without a terminating zero; longer text is cut
// at `room`.
void putText(U8* p, U32 off, const char* text, U32 room)
{
    memset(p + off, ' ', room);
    memcpy(p + off, text, std::min<size_t>(room, strlen(text)));
}

std::vector<U8> page0()
{
    std::vector<U8> p(PDI_PAGE0_CORES_OFF + PDI_PAGE0_CORE_BYTES * kCores, 0);
    p[0] = PDI_PAGE_DEVICE;
    wirePut<U16>(p.data(), PDI_PAGE_SIZE_OFF, static_cast<U16>(p.size()));
    wirePut<U16>(p.data(), PDI_PAGE0_CORE_COUNT_OFF, kCores);
    wirePut<U16>(p.data(), PDI_PAGE0_FLAGS6_OFF, 1);
    wirePut<U16>(p.data(), PDI_PAGE0_FLAGS8_OFF, 0);
    wirePut<U32>(p.data(), PDI_PAGE0_WORD16_OFF, 0x00030001);
    wirePut<U32>(p.data(), PDI_PAGE0_WORD20_OFF, 0x20260302);
    p[PDI_PAGE0_BYTE34_OFF] = 0x80;
    putText(p.data(), PDI_PAGE0_MODEL_OFF, "QTX-PA8 rev2", PDI_PAGE0_TEXT_BYTES);
    putText(p.data(), PDI_PAGE0_NAME_OFF, "Trax Lite  PA", PDI_PAGE0_TEXT_BYTES);
    putText(p.data(), PDI_PAGE0_SERIAL_OFF, "TX0042A7 lot9", PDI_PAGE0_TEXT_BYTES);
    const char* names[kCores] = {"PTrace-Up", "PTrace-Down"};
    for (U32 i = 0; i < kCores; ++i) {
        U8* e = p.data() + PDI_PAGE0_CORES_OFF + PDI_PAGE0_CORE_BYTES * i;
        e[0] = static_cast<U8>(0x10 + i);  // hardware revision
        // Each core gets four bits of its own: 0xF0 for core 0, 0xF000 for core 1.
        wirePut<U32>(e, PDI_PAGE0_CORE_PORTS_OFF, 0x0F0u << (8 * i));
        memset(e + PDI_PAGE0_CORE_NAME_OFF, 0, PDI_PAGE0_CORE_BYTES - PDI_PAGE0_CORE_NAME_OFF);
        memcpy(e + PDI_PAGE0_CORE_NAME_OFF, names[i], strlen(names[i]));
    }
    return p;
}

std::vector<U8> page2(const SimAnalyzer& st)
{
    std::vector<U8> p(PDI_PAGE2_ENTRIES_OFF + PDI_PAGE2_ENTRY_BYTES * kCores, 0);
    p[0] = PDI_PAGE_CAPTURE_SUMMARY;
    wirePut<U16>(p.data(), PDI_PAGE_SIZE_OFF, static_cast<U16>(p.size()));
    wirePut<U16>(p.data(), PDI_PAGE2_CORE_COUNT_OFF, kCores);
    for (U32 i = 0; i < kCores; ++i) {
        U8* e = p.data() + PDI_PAGE2_ENTRIES_OFF + PDI_PAGE2_ENTRY_BYTES * i;
        e[0] = static_cast<U8>(i);
        e[1] = (st.runningCores >> i) & 1;
        e[2] = static_cast<U8>(0x10 + i);
        e[3] = static_cast<U8>(0x20 + i);
        // Read through simPdiRegister, so a count the host has written shows here, and the reset
        // value until then.
        wirePut<U32>(e, 4, simPdiRegister(st, kCoreBase[i] + TRAX_REG_ENTRY_COUNT) & TRAX_ENTRY_COUNT_MASK);
    }
    return p;
}

std::vector<U8> page3(const SimAnalyzer& st)
{
    // The page last sent is given back byte for byte; before that, an empty page with only its
    // number and size.
    if (st.startStopPage.size() >= PDI_PAGE3_BYTES)
        return st.startStopPage;
    std::vector<U8> p(PDI_PAGE3_BYTES, 0);
    p[0] = PDI_PAGE_START_STOP;
    wirePut<U16>(p.data(), PDI_PAGE_SIZE_OFF, PDI_PAGE3_BYTES);
    return p;
}

// Writes the response header; returns the response length.
U32 answer(U8* response, U32 status, U32 bodyLength)
{
    PDI_RESPONSE_HEADER h{};
    h.Status = status;
    h.BodyLength = bodyLength;
    memcpy(response, &h, sizeof h);
    return static_cast<U32>(sizeof h) + bodyLength;
}

// Trace bytes: a header and entries that name their core and position.
void traceBytes(U32 core, U8* out, U32 entries)
{
    for (U32 k = 0; k < TRAX_TRACE_HEADER_BYTES; ++k)
        out[k] = static_cast<U8>(0xA0 + core + k);
    for (U32 j = 0; j < entries; ++j) {
        U8* e = out + TRAX_TRACE_HEADER_BYTES + TRAX_TRACE_ENTRY_BYTES * j;
        wirePut<U32>(e, 0, j);
        e[4] = static_cast<U8>(core);
        // Byte k of entry j is j + k cut to 8 bits: byte 5 of entry 3 is 8.
        for (U32 k = 5; k < TRAX_TRACE_ENTRY_BYTES; ++k)
            e[k] = static_cast<U8>(j + k);
    }
}

U32 reservation(SimAnalyzer& st, const PDI_COMMAND_HEADER& h, U8* response, bool& changed)
{
    // An application id of zero means nobody holds the device, which is why reserving with a zero
    // id is refused below.
    const bool held = st.ownerHigh || st.ownerLow;
    const bool mine = held && st.ownerHigh == h.ApplicationIdHigh && st.ownerLow == h.ApplicationIdLow;
    switch (h.Opcode) {
    case PDI_OP_DEVICE_RESERVE_CHECK:
        return answer(response, held && !mine ? U32(SIM_PDI_STATUS_RESERVED) : U32(0), 0);
    case PDI_OP_DEVICE_RESERVE:
        // The holder may reserve again; that succeeds and still counts as a change.
        if (held && !mine)
            return answer(response, SIM_PDI_STATUS_RESERVED, 0);
        if (!h.ApplicationIdHigh && !h.ApplicationIdLow)
            return answer(response, SIM_PDI_STATUS_INVALID_PARAMETER, 0);
        st.ownerHigh = h.ApplicationIdHigh;
        st.ownerLow = h.ApplicationIdLow;
        changed = true;
        return answer(response, 0, 0);
    default:  // release
        // Another application's hold yields only to the forced flag; releasing a free device
        // succeeds without a change.
        if (held && !mine && !(h.Flags & PDI_FLAG_FORCED))
            return answer(response, SIM_PDI_STATUS_RESERVED, 0);
        changed = changed || held;
        st.ownerHigh = st.ownerLow = 0;
        return answer(response, 0, 0);
    }
}

U32 receivePage(SimAnalyzer& st, SimPdiFaults& faults, const U8* req, U8* response, U32 room)
{
    const U8 number = req[PDI_PAGE_NUMBER_OFF];
    std::vector<U8> p;
    if (number == PDI_PAGE_DEVICE)
        p = page0();
    else if (number == PDI_PAGE_CAPTURE_SUMMARY)
        p = page2(st);
    else if (number == PDI_PAGE_START_STOP)
        p = page3(st);
    else
        return answer(response, SIM_PDI_STATUS_INVALID_PARAMETER, 0);
    // An injected size alters only the size field inside the page, while the bytes sent still
    // follow the real size. Each receive uses up one entry: with two sizes listed, the third
    // receive reports the true size again.
    auto sizes = faults.pageSizes.find(number);
    if (sizes != faults.pageSizes.end() && !sizes->second.empty()) {
        wirePut<U16>(p.data(), PDI_PAGE_SIZE_OFF, static_cast<U16>(sizes->second.front()));
        sizes->second.erase(sizes->second.begin());
    }
    // A short transfer length gets the start of the page, not an error.
    U32 n = std::min<U32>(
        {wireGet<U32>(req, PDI_TRANSFER_LENGTH_OFF), static_cast<U32>(p.size()), room - PDI_RESPONSE_BODY_OFF});
    memcpy(response + PDI_RESPONSE_BODY_OFF, p.data(), n);
    return answer(response, 0, n);
}

U32 sendPage(SimAnalyzer& st, const U8* req, U32 length, U8* response, bool& changed)
{
    const U32 n = wireGet<U32>(req, PDI_TRANSFER_LENGTH_OFF);
    // The exact size is tested before it is added to the offset, so a huge transfer length cannot
    // wrap the sum and pass.
    if (req[PDI_PAGE_NUMBER_OFF] != PDI_PAGE_START_STOP || n != PDI_PAGE3_BYTES || length < PDI_PAGE_DATA_OFF + n)
        return answer(response, SIM_PDI_STATUS_INVALID_PARAMETER, 0);
    const U8* page = req + PDI_PAGE_DATA_OFF;
    st.startStopPage.assign(page, page + n);
    // Bits beyond the existing cores are dropped; with two cores the mask is 3.
    const U32 bitmap = wireGet<U32>(page, PDI_PAGE3_BITMAP_OFF) & ((1u << kCores) - 1);
    // Any action but start stops the chosen cores; cores outside the bitmap keep their state.
    if (wireGet<U32>(page, PDI_PAGE3_ACTION_OFF) == TRAX_ACTION_START)
        st.runningCores |= bitmap;
    else
        st.runningCores &= ~bitmap;
    changed = true;
    return answer(response, 0, 0);
}

U32 registerAccess(SimAnalyzer& st, const SimPdiFaults& faults, const U8* req, U32 length, U8* response, bool& changed)
{
    const U64 address = wireGet<U64>(req, PDI_REGISTER_ADDRESS_OFF);
    // The core lookup sees the full 64-bit address; the cut to 32 bits below comes only after it
    // has been accepted.
    if (wireGet<U32>(req, PDI_REGISTER_COUNT_OFF) != 1 || simAnalyzerCoreOf(address) < 0)
        return answer(response, SIM_PDI_STATUS_INVALID_PARAMETER, 0);
    const U32 a = static_cast<U32>(address);
    if (req[0] == PDI_OP_REGISTER_WRITE) {
        if (length < PDI_REGISTER_VALUE_OFF + 4)
            return answer(response, SIM_PDI_STATUS_INVALID_PARAMETER, 0);
        st.registers[a] = wireGet<U32>(req, PDI_REGISTER_VALUE_OFF);
        changed = true;
        return answer(response, 0, 0);
    }
    // Only reads fail by injection; a write to the same address has already been answered above.
    if (faults.failingReads.count(address))
        return answer(response, SIM_PDI_STATUS_DEVICE_ERROR, 0);
    wirePut<U32>(response, PDI_RESPONSE_BODY_OFF, simPdiRegister(st, a));
    return answer(response, 0, 4);
}

U32 readTrace(const SimPdiFaults& faults, const U8* req, U8* response, U32 room)
{
    const int core = simAnalyzerCoreOf(wireGet<U64>(req, PDI_TRACE_ADDRESS_OFF));
    // The address must be the core's base itself, not just any address that belongs to the core.
    if (core < 0 || wireGet<U64>(req, PDI_TRACE_ADDRESS_OFF) != kCoreBase[core])
        return answer(response, SIM_PDI_STATUS_INVALID_PARAMETER, 0);
    // As many whole entries as were asked for and fit behind the trace header.
    U32 asked = wireGet<U32>(req, PDI_TRACE_BYTE_COUNT_OFF) / TRAX_TRACE_ENTRY_BYTES;
    // simPdiRespond has made sure of room for the body offset and the trace header, so this cannot
    // wrap. Asking for less than one entry gives the header alone.
    U32 fit = (room - PDI_RESPONSE_BODY_OFF - TRAX_TRACE_HEADER_BYTES) / TRAX_TRACE_ENTRY_BYTES;
    U32 entries = std::min(asked, fit);
    // A negative value means no cap; 0 answers with the trace header alone.
    if (faults.traceEntries >= 0)
        entries = std::min(entries, static_cast<U32>(faults.traceEntries));
    traceBytes(static_cast<U32>(core), response + PDI_RESPONSE_BODY_OFF, entries);
    return answer(response, 0, TRAX_TRACE_HEADER_BYTES + TRAX_TRACE_ENTRY_BYTES * entries);
}

}  // namespace

U32 simPdiRegister(const SimAnalyzer& st, U32 address)
{
    // A written value wins over any reset value, the hardware version included; an address with
    // neither reads 0.
    auto it = st.registers.find(address);
    U32 v = 0;
    if (it != st.registers.end())
        v = it->second;
    else if (address == TRAX_HW_VERSION_REGISTER)
        v = kHwVersionValue;
    else
        for (U32 i = 0; i < kCores; ++i)
            if (address == kCoreBase[i] + TRAX_REG_ENTRY_COUNT)
                v = kEntryCountReset[i];
    // An enabled core has initialised its trace RAM.
    int core = simAnalyzerCoreOf(address);
    // The done bit is worked out at each read from the enable register and not stored, so it goes
    // away when the enable bit is cleared, unless it was written to the status register itself.
    if (core >= 0 && address == kCoreBase[core] + TRAX_REG_CORE_STATUS &&
        (simPdiRegister(st, kCoreBase[core] + TRAX_REG_CORE_ENABLE) & TRAX_CORE_ENABLE_BIT))
        v |= TRAX_CORE_RAM_INIT_DONE;
    return v;
}

U32 simPdiRespond(SimAnalyzer& st, SimPdiProbe& probe, const U8* req, U32 length, U8* response, U32 room, bool& changed)
{
    room = std::min(room, PDI_RESPONSE_MAX_BYTES);
    // Below this size no response is written at all, and the caller sees length 0.
    if (room < PDI_RESPONSE_BODY_OFF + TRAX_TRACE_HEADER_BYTES)
        return 0;
    memset(response, 0, room);
    if (length < sizeof(PDI_COMMAND_HEADER))
        return answer(response, SIM_PDI_STATUS_INVALID_PARAMETER, 0);
    // Counted before the body length is checked, so a command with a cut-off body still counts,
    // though it leaves lastRequest as it was.
    ++probe.requests[req[0]];
    PDI_COMMAND_HEADER h;
    memcpy(&h, req, sizeof h);
    // Widened to 64 bits so that a BodyLength near 0xFFFFFFFF cannot wrap to a small sum.
    if (length < sizeof h + static_cast<U64>(h.BodyLength))
        return answer(response, SIM_PDI_STATUS_INVALID_PARAMETER, 0);
    length = static_cast<U32>(sizeof h) + h.BodyLength;  // the buffer may hold more than the command
    probe.lastRequest.assign(req, req + length);
    // An injected status answers before any handler runs, so the analyzer's state stays untouched.
    auto injected = probe.faults.statusByOpcode.find(h.Opcode);
    if (injected != probe.faults.statusByOpcode.end())
        return answer(response, injected->second, 0);
    switch (h.Opcode) {
    case PDI_OP_PING:
        return answer(response, 0, 0);
    case PDI_OP_RECEIVE_PAGE:
        return receivePage(st, probe.faults, req, response, room);
    case PDI_OP_SEND_PAGE:
        return sendPage(st, req, length, response, changed);
    case PDI_OP_DEVICE_RESERVE_CHECK:
    case PDI_OP_DEVICE_RESERVE:
    case PDI_OP_DEVICE_RELEASE:
        return reservation(st, h, response, changed);
    case PDI_OP_REGISTER_READ:
    case PDI_OP_REGISTER_WRITE:
        return registerAccess(st, probe.faults, req, length, response, changed);
    case PDI_OP_READ_TRACE_BUFFER:
        return readTrace(probe.faults, req, response, room);
    default:
        return answer(response, SIM_PDI_STATUS_INVALID_OPCODE, 0);
    }
}

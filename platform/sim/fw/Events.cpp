// The simulated firmware's persistent event log (MPI function 9): sequence numbers,
// the log in 128-byte entries with continuations, counts, print strings in 4096-byte
// pages, the clear mark and boot-event acknowledgement; and the events the firmware
// logs for its own changes.
#include "platform/sim/fw/Events.h"

#include <algorithm>
#include <cstring>

#include "platform/sim/fw/Dcmd.h"
#include "platform/sim/fw/MpiRequest.h"
#include "platform/sim/model/Activity.h"
#include "platform/sim/model/Clock.h"
#include "wire/MpiWire.h"
#include "wire/qk8/EventArgs.h"
#include "wire/qk8/LogicalDrive.h"

namespace {

// The firmware's own events.
enum : U16 {
    // Each of these codes has a row in ownPrintStrings; a new one needs a row there too, or the
    // event is logged without a description.
    kEvtConfigCleared = 0x0031,
    kEvtPropertiesChanged = 0x0041,
    kEvtVdStateChange = 0x0052,
    kEvtRebuildAutoStarted = 0x006A,
    kEvtRebuildFailed = 0x006C,
    kEvtDriveStateChange = 0x0072,
};

constexpr U8 kSafeModeExit = 2;
constexpr U8 kAdapterFault = 2;

// Least significant byte first, whatever the host's own order: 0x1234 becomes 34 12 00 00.
std::vector<U8> word(U32 v)
{
    return {static_cast<U8>(v), static_cast<U8>(v >> 8), static_cast<U8>(v >> 16), static_cast<U8>(v >> 24)};
}

// An event's data: its arguments, then its fixed-format strings padded to a word.
std::vector<U8> eventData(const SimEvent& e, U32* argBytes, U32* fixedBytes)
{
    std::vector<U8> data = e.args;
    // Rounds up to a multiple of four. Six argument bytes become eight, and that size is noted
    // before the strings go in, since the entry gives the two parts separately.
    data.resize((data.size() + 3) & ~size_t(3), 0);
    *argBytes = static_cast<U32>(data.size());
    for (const std::string& s : e.fixed) {
        data.insert(data.end(), s.begin(), s.end());
        data.push_back(0);
    }
    // After 8 argument bytes, the strings "Onln" and "Offln" take 5 and 6 bytes with their
    // terminators, 19 in total. Padding brings that to 20, so fixedBytes is 12.
    data.resize((data.size() + 3) & ~size_t(3), 0);
    *fixedBytes = static_cast<U32>(data.size()) - *argBytes;
    return data;
}

U32 newest(const SimEventLog& log)
{
    // An empty log reports the last number given out as newest and the next one as oldest, so
    // newest is one below oldest. With nextSeq at 1 they are 0 and 1.
    return log.events.empty() ? log.nextSeq - 1 : log.events.back().seq;
}

U32 oldest(const SimEventLog& log)
{
    return log.events.empty() ? log.nextSeq : log.events.front().seq;
}

// From start on, counted as distances from the oldest event so that a log wrapping
// past 0xFFFFFFFF reads in order. A clear only moves the clear mark: the events before
// it stay in the log for those who ask from an earlier start.
bool matches(const SimEventLog& log, const SimEvent& e, U32 start, U16 locale, U8 minClass)
{
    // Unsigned differences carry the comparison over the wrap. With oldest 0xFFFFFFFE and newest
    // 1, span is 3; a start of 0xFFFFFFFF lies at 1 and event 0 at 2, so that event is taken
    // although its number is smaller.
    const U32 first = oldest(log), span = newest(log) - first;
    const U32 at = e.seq - first;
    // A start before the oldest event takes them all; one past the newest none.
    if (!simSeqAfter(first, start) && (start - first > span || at < start - first))
        return false;
    // The locale is a bit mask and one common bit is enough; a mask of 0 selects nothing.
    return e.eventClass >= minClass && (e.locale & locale) != 0;
}

void getLog(const SimController& c, const SimMpiRequest& m, MPI3_PEL_REPLY& r)
{
    // Start, locale mask and least class sit at the same places for the count action, so both
    // requests select the same events.
    U32 start = m.field<U32>(12);
    U16 locale = m.field<U16>(16);
    U8 minClass = m.field<U8>(18);
    // Room for the head of the answer. The entry count goes into its first four bytes once it is
    // known; the other four stay zero.
    std::vector<U8> out(8, 0);
    U32 count = 0;
    for (const SimEvent& e : c.events.events) {
        if (!matches(c.events, e, start, locale, minClass))
            continue;
        std::vector<MPI3_PEL_ENTRY> entries = simPelEntries(e);
        // Stopping here, rather than passing on to a shorter event, keeps the answer free of gaps,
        // so the host can ask again from the first event left out.
        if (count + entries.size() > MPI3_PEL_LOG_MAX_ENTRIES)
            break;  // an event is never cut between two answers
        for (const MPI3_PEL_ENTRY& x : entries) {
            const U8* p = reinterpret_cast<const U8*>(&x);
            out.insert(out.end(), p, p + sizeof x);
        }
        count += static_cast<U32>(entries.size());
    }
    // Written last, through a fresh pointer, because the inserts above may have moved the buffer.
    memcpy(out.data(), &count, 4);
    r.TransferLength = m.putData(out.data(), static_cast<U32>(out.size()));
}

void printStrings(const SimController& c, const SimMpiRequest& m, MPI3_PEL_REPLY& r)
{
    // The first code wanted. It is read from the bytes that hold the locale mask in a log request.
    U16 start = m.field<U16>(16);
    std::vector<U8> page(MPI3_PEL_PRINT_STRING_PAGE_BYTES, 0);
    MPI3_PEL_PRINT_STRING_LIST head{};
    size_t at = sizeof head;
    bool full = false;
    for (const SimPrintString& s : simPrintStrings(c)) {
        if (s.code < start)
            continue;
        // The space one string takes: its fixed part, four bytes for each argument map, and the
        // text with its terminator.
        size_t bytes = sizeof(MPI3_PEL_PRINT_STRING) + 4 * s.maps.size() + s.format.size() + 1;
        // Once one string does not fit, the later ones are only counted, even a shorter one that
        // would fit. With 4000 of 4096 bytes used, one of 120 bytes closes the page, and a
        // following one of 40 brings the residue to 160. As codes rise, the host can go on from
        // the first code it did not get.
        if (full || at + bytes > page.size()) {
            full = true;
            head.ResidualBytesRemain += static_cast<U32>(bytes);
            continue;
        }
        MPI3_PEL_PRINT_STRING ps{s.code, static_cast<U16>(s.format.size() + 1), static_cast<U8>(s.maps.size()), {}};
        memcpy(&page[at], &ps, sizeof ps);
        at += sizeof ps;
        for (const SimEventArgMap& map : s.maps) {
            AK8_EVENT_ARG_MAP w{map.type, map.length, map.at};
            memcpy(&page[at], &w, sizeof w);
            at += sizeof w;
        }
        memcpy(&page[at], s.format.c_str(), s.format.size() + 1);
        at += s.format.size() + 1;
        head.NumPrintStrings++;
    }
    // The head goes in last because its counts grow during the loop; the strings were placed
    // behind it from the start. The full page is sent, zeros after the last string included.
    memcpy(page.data(), &head, sizeof head);
    r.TransferLength = m.putData(page.data(), static_cast<U32>(page.size()));
}

// The firmware's print strings of its own events.
const std::vector<SimPrintString>& ownPrintStrings()
{
    // A map gives type, length and place, in the order of the placeholders in the text. For the
    // cleared configuration it covers the four count bytes that simLogConfigCleared writes; in the
    // state changes, places 0 and 1 are the old and new state names among the fixed strings.
    static const std::vector<SimPrintString> own = {
        {kEvtConfigCleared, "Configuration cleared: %u virtual drives deleted", {{1, 4, 0}}},
        {kEvtPropertiesChanged, "Controller properties changed", {}},
        {kEvtVdStateChange, "State change on VD %02x from %s to %s", {{1, 2, 0}, {0, 0, 0}, {0, 0, 1}}},
        {kEvtRebuildAutoStarted, "Rebuild automatically started on PD %02x", {{1, 2, 0}}},
        {kEvtRebuildFailed, "Rebuild failed on PD %02x: its array has lost its data", {{1, 2, 0}}},
        {kEvtDriveStateChange, "State change on PD %02x from %s to %s", {{1, 2, 0}, {0, 0, 0}, {0, 0, 1}}},
    };
    return own;
}

}  // namespace

// The model's strings win: one of the firmware's own is added only if its code is not there yet.
std::vector<SimPrintString> simPrintStrings(const SimController& c)
{
    std::vector<SimPrintString> all = c.events.printStrings;
    for (const SimPrintString& s : ownPrintStrings())
        if (std::none_of(all.begin(), all.end(), [&](const SimPrintString& x) { return x.code == s.code; }))
            all.push_back(s);
    // printStrings relies on this order, both for its starting code and for going on with a
    // further page.
    std::sort(all.begin(), all.end(), [](const SimPrintString& a, const SimPrintString& b) { return a.code < b.code; });
    return all;
}

std::vector<MPI3_PEL_ENTRY> simPelEntries(const SimEvent& e)
{
    U32 argBytes = 0, fixedBytes = 0;
    std::vector<U8> data = eventData(e, &argBytes, &fixedBytes);
    std::vector<MPI3_PEL_ENTRY> out;
    size_t at = 0;
    U8 ext = 0;
    // The number of entries beyond the first. Taking one off before dividing keeps an exact fit
    // from claiming an extra entry: with room for N bytes, 2N bytes give (2N - 1) / N = 1
    // continuation, and 2N + 1 give 2.
    U8 exts =
        static_cast<U8>(data.size() > MPI3_PEL_ENTRY_DATA_BYTES ? (data.size() - 1) / MPI3_PEL_ENTRY_DATA_BYTES : 0);
    // Runs at least once, so an event without any data still gets its entry.
    do {
        MPI3_PEL_ENTRY x{};
        // Events are stamped in seconds and the entry takes milliseconds. The widening comes
        // before the multiplication, which would overflow 32 bits.
        x.TimeStamp = static_cast<U64>(e.time) * 1000;
        x.SequenceNumber = e.seq;
        x.LogCode = static_cast<U16>(e.code);
        x.ArgType = e.argType;
        x.Locale = e.locale;
        x.Class = e.eventClass;
        x.Flags = e.flags;
        x.ExtNum = ext++;
        x.NumExts = exts;
        // Sizes are in words and describe the whole event, so they are the same in each of its
        // entries and not the share this one carries.
        x.ArgDataSize = static_cast<U8>(argBytes / 4);
        x.FixedFormatStringsSize = static_cast<U8>(fixedBytes / 4);
        size_t n = std::min<size_t>(data.size() - at, MPI3_PEL_ENTRY_DATA_BYTES);
        // An empty vector may have a null data pointer, which memcpy must not be given even for
        // zero bytes.
        if (n)
            memcpy(x.PELInfo, data.data() + at, n);
        at += n;
        out.push_back(x);
    } while (at < data.size());
    return out;
}

void simLogEvent(SimInstance& inst, U16 code, U16 locale, U8 eventClass, std::vector<U8> args,
                 std::vector<std::string> fixed)
{
    SimEventLog& log = inst.ctrl.events;
    SimEvent e;
    // Numbers follow the order of logging, and the counter may wrap; matches() allows for that.
    e.seq = log.nextSeq++;
    e.code = code;
    e.locale = locale;
    e.eventClass = eventClass;
    e.time = static_cast<U32>(simNow());
    e.args = std::move(args);
    e.fixed = std::move(fixed);
    // The argument type is not a parameter here. Callers that need one set it on the last event of
    // the log right after this returns, before anything else is logged.
    log.events.push_back(std::move(e));
    inst.eventsPending = true;
}

void simLogPropertiesChanged(SimInstance& inst)
{
    simLogEvent(inst, kEvtPropertiesChanged, AK8_LOCALE_CONTROLER, AK8_CLASS_INFORMATIONAL);
}

namespace {

// The drive, its enclosure and slot as an event names them.
QK8_EVT_ARG_PD pdArg(const SimController& c, U16 drive)
{
    const SimDrive* drv = c.drive(drive);
    QK8_EVT_ARG_PD pd{};
    // A drive the model does not know still gives an argument: sequence 0, enclosure 0xFFFF, slot
    // and address 0.
    pd.ref = simDevRef(drive, drv ? drv->seq : 0);
    pd.encl.enclPersistentId = drv ? drv->enclosure : 0xFFFF;
    // Without a known enclosure the logical id stays zero.
    if (const SimEnclosure* e = drv ? c.enclosure(drv->enclosure) : nullptr) {
        const U64 logical = simExpanderAddress(c, *e);
        memcpy(pd.encl.enclLogicalID, &logical, sizeof logical);
    }
    pd.slotNumber = drv ? drv->slot : 0;
    pd.sasAddr = drv ? drv->sasAddress : 0;
    return pd;
}

}  // namespace

// The drive and both firmware states (argument type PD_STATE); the description names
// the states by their fixed-format strings.
void simLogDriveStateChange(SimInstance& inst, U16 drive, SimPdState from, SimPdState to)
{
    const QK8_EVT_ARG_PD pd = pdArg(inst.ctrl, drive);
    // Sized to end right after currentState, so that padding at the end of the structure is not
    // sent. The bytes start as zero, which covers any gaps.
    std::vector<U8> args(offsetof(QK8_EVT_ARG_PD_STATES, currentState) + 2);
    memcpy(args.data(), &pd, sizeof pd);
    // The firmware's own drive states, numbered in the order of their names (0 Onln,
    // 1 Offln, ... 4 UGood ...): the drive state a drive reports (configured, say) or
    // its unit status (good for a spare as for a free drive) is the same on both sides
    // of many changes.
    const U16 states[2] = {static_cast<U8>(from), static_cast<U8>(to)};
    // Both states go in with one copy, which relies on currentState lying directly behind
    // prevState.
    memcpy(args.data() + offsetof(QK8_EVT_ARG_PD_STATES, prevState), states, sizeof states);
    simLogEvent(inst, kEvtDriveStateChange, AK8_LOCALE_PD, AK8_CLASS_INFORMATIONAL, std::move(args),
                {simPdStateNames()[static_cast<U8>(from)], simPdStateNames()[static_cast<U8>(to)]});
    inst.ctrl.events.events.back().argType = QK8_EVT_ARG_TYPE_PD_STATE;
}

void simLogRebuildAutoStarted(SimInstance& inst, U16 drive)
{
    const QK8_EVT_ARG_PD pd = pdArg(inst.ctrl, drive);
    std::vector<U8> args(sizeof pd);
    memcpy(args.data(), &pd, sizeof pd);
    simLogEvent(inst, kEvtRebuildAutoStarted, AK8_LOCALE_PD, AK8_CLASS_INFORMATIONAL, std::move(args));
    inst.ctrl.events.events.back().argType = QK8_EVT_ARG_TYPE_PD;
}

void simLogRebuildsFailed(SimInstance& inst, const std::vector<U16>& drives)
{
    // One event for each drive, in the order given; an empty list logs nothing.
    for (U16 drive : drives) {
        const QK8_EVT_ARG_PD pd = pdArg(inst.ctrl, drive);
        std::vector<U8> args(sizeof pd);
        memcpy(args.data(), &pd, sizeof pd);
        simLogEvent(inst, kEvtRebuildFailed, AK8_LOCALE_PD, AK8_CLASS_CRITICAL, std::move(args));
        inst.ctrl.events.events.back().argType = QK8_EVT_ARG_TYPE_PD;
    }
}

// A snapshot to take before a change and hand to simLogVdStateChanges afterwards. It holds copies,
// so it outlives changes to the list of virtual drives.
std::vector<std::pair<U16, U8>> simVdStates(const SimController& c)
{
    std::vector<std::pair<U16, U8>> states;
    for (const SimVirtualDrive& vd : c.virtualDrives)
        states.emplace_back(vd.targetId, vd.state);
    return states;
}

// The target id and both states (argument type LD_STATE); the description names the
// states as the VD list does.
void simLogVdStateChange(SimInstance& inst, U16 id, U8 from, U8 to, U64 atMs)
{
    const SimVirtualDrive* vd = inst.ctrl.virtualDrive(id);
    // The argument needs the sequence number of the virtual drive, so one that is already gone is
    // not logged.
    if (!vd)
        return;
    // A state beyond the table of names reads "Unknown" instead of indexing past its end.
    auto name = [](U8 s) { return std::string(s < simLdStateNames().size() ? simLdStateNames()[s] : "Unknown"); };
    QK8_EVT_ARG_LD_STATE a{};
    a.ld.ref = simDevRef(id, vd->seq);
    a.prevState = from;
    a.currentState = to;
    std::vector<U8> args(sizeof a);
    memcpy(args.data(), &a, sizeof a);
    // The class follows the state reached, not the one left: degraded to optimal is informational,
    // optimal to offline critical, and anything in between a warning.
    const U8 eventClass = to == QK8_LD_STATE_OPTIMAL   ? AK8_CLASS_INFORMATIONAL
                          : to == QK8_LD_STATE_OFFLINE ? AK8_CLASS_CRITICAL
                                                       : AK8_CLASS_WARNING;
    simLogEvent(inst, kEvtVdStateChange, AK8_LOCALE_VD, eventClass, std::move(args), {name(from), name(to)});
    SimEvent& e = inst.ctrl.events.events.back();
    e.argType = QK8_EVT_ARG_TYPE_LD_STATE;
    // Replaces the stamp simLogEvent gave, cutting milliseconds to whole seconds: 5500 becomes 5.
    // With 0 the time of logging stays.
    if (atMs)
        e.time = static_cast<U32>(atMs / 1000);
}

void simLogVdStateChanges(SimInstance& inst, const std::vector<std::pair<U16, U8>>& before, U64 atMs)
{
    // Walks the earlier snapshot, so a virtual drive created since gives no event, and neither
    // does one deleted since.
    for (const auto& [id, from] : before)
        if (const SimVirtualDrive* vd = inst.ctrl.virtualDrive(id); vd && vd->state != from)
            simLogVdStateChange(inst, id, from, vd->state, atMs);
}

bool simWorkOnItsOwn(SimInstance& inst)
{
    const SimControllerClock clock(inst.ctrl);
    SimOwnWork work;
    // Called for state changes of both kinds, told apart by x.vd. The states arrive as plain
    // numbers and are turned back into drive states for a drive.
    work.changed = [&inst](const SimOwnStateChange& x) {
        if (x.vd) {
            simLogVdStateChange(inst, x.id, x.from, x.to, x.atMs);
            return;
        }
        simLogDriveStateChange(inst, x.id, static_cast<SimPdState>(x.from), static_cast<SimPdState>(x.to));
        // The drive logger takes no time, so the event just added is stamped afterwards with the
        // moment the change happened, which may lie well before now.
        inst.ctrl.events.events.back().time = static_cast<U32>(x.atMs / 1000);
    };
    work.rebuildFailed = [&inst](U16 drive, U64 atMs) {
        simLogRebuildsFailed(inst, {drive});
        inst.ctrl.events.events.back().time = static_cast<U32>(atMs / 1000);
    };
    // The callbacks above log into this same controller while it is being advanced, so the work
    // must not hold references into the event list across them.
    simAdvance(inst.ctrl, simWorkMs(), &work);
    return work.seen;
}

void simLogConfigCleared(SimInstance& inst, U32 virtualDrives)
{
    // The count is sent as a full word because the print string of this event reads four bytes.
    simLogEvent(inst, kEvtConfigCleared, AK8_LOCALE_CONFIGURATION | AK8_LOCALE_VD, AK8_CLASS_WARNING,
                word(virtualDrives));
}

void simPelRequest(SimInstance& inst, const SimMpiRequest& m, SimChangeGuard& guard)
{
    U8 action = m.field<U8>(10);
    MPI3_PEL_REPLY r{};
    auto fault = inst.pelFaults.find(action);
    if (fault != inst.pelFaults.end()) {
        r.IOCStatus = fault->second.iocStatus;
        r.IOCLogInfo = fault->second.logInfo;
        r.PELogStatus = fault->second.pelStatus;
        // A fault with neither status set does not end the request: it is carried out, and the log
        // info already placed in the reply goes out with the real answer.
        if (r.IOCStatus || r.PELogStatus) {
            // A wait gets no reply even when a fault is set for it, as in the normal case below.
            if (action != MPI3_PEL_ACTION_WAIT)
                m.replyFrame(&r, sizeof r);
            return;
        }
    }
    SimController& c = inst.ctrl;
    switch (action) {
    case MPI3_PEL_ACTION_GET_SEQNUM: {
        // Filled by position, with the newest number ahead of the oldest.
        MPI3_PEL_SEQ s{newest(c.events),     oldest(c.events), c.events.clearedSeq,
                       c.events.shutdownSeq, c.events.bootSeq, c.events.acknowledgedSeq};
        r.TransferLength = m.putData(&s, sizeof s);
        break;
    }
    case MPI3_PEL_ACTION_GET_LOG:
        getLog(c, m, r);
        break;
    case MPI3_PEL_ACTION_GET_COUNT: {
        // Counts events, whereas the log answer counts entries: an event with two continuations is
        // 1 here and 3 there.
        U32 start = m.field<U32>(12), n = 0;
        for (const SimEvent& e : c.events.events)
            n += matches(c.events, e, start, m.field<U16>(16), m.field<U8>(18));
        r.TransferLength = m.putData(&n, sizeof n);
        break;
    }
    case MPI3_PEL_ACTION_GET_PRINT_STRINGS:
        printStrings(c, m, r);
        break;
    case MPI3_PEL_ACTION_MARK_CLEAR:
    case MPI3_PEL_ACTION_ACKNOWLEDGE: {
        // The guard comes before either mark is touched; if it cannot be had, the log stays as it
        // is and the reply says why.
        if (!guard.begin(inst)) {
            r.IOCStatus = simNotBegunIocStatus(guard);
            break;
        }
        SimEventLog& log = inst.ctrl.events;
        if (action == MPI3_PEL_ACTION_MARK_CLEAR) {
            // The clear mark names the first event after the clear.
            log.clearedSeq = log.nextSeq;
        } else {
            log.acknowledgedSeq = m.field<U32>(12);
            // Leaving safe mode faults the controller until the host restarts it.
            if (m.field<U8>(offsetof(MPI3_PEL_REQUEST, MsgFlags)) == kSafeModeExit) {
                // The fault becomes the only adapter state, and the position is set back to the
                // start to go with the new list.
                inst.adpStates = {kAdapterFault};
                inst.adpNext = 0;
            }
        }
        // Both actions are saved as a change; if that fails, the reply carries the error instead
        // of success.
        if (!guard.end(inst, true))
            r.IOCStatus = kSimUnkeptIocStatus;
        break;
    }
    case MPI3_PEL_ACTION_WAIT:
        return;  // answered when an event comes; nothing waits in this host
    // As no wait is kept open, there is nothing to end, and the zeroed reply goes out.
    case MPI3_PEL_ACTION_ABORT:
        break;
    default:
        r.IOCStatus = MPI3_IOCSTATUS_INVALID_FIELD;
        break;
    }
    // The one reply for the actions that leave the switch by break, failed ones included; their
    // results were gathered in r.
    m.replyFrame(&r, sizeof r);
}

#pragma once
// One driver instance of the simulated host and the controller behind it: the
// firmware's model, the faults a description or a test injects, and what tests read
// back. The firmware (fw/) and the devices (dev/) see the host only through these.
#include <array>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/Types.h"
#include "platform/sim/model/CtrlModel.h"
#include "platform/sim/pdi/PdiResponder.h"
#include "wire/DriverBlocks.h"

using SimBytes = std::vector<U8>;

constexpr U32 kSimAnyDevice = 0xFFFFFFFF;

// Injected faults of one callback id. Each invocation takes the next value of a
// sequence; an exhausted sequence means "no fault".
struct SimCallbackFaults {
    std::vector<U32> invokeResults;  // non-zero: the invocation fails, block untouched
    U32 invokeThen = 0;              // every invocation's result once the sequence is used up
    std::vector<U32> retVals;        // the driver's status word written after the answer
    U32 delayMs = 0;                 // slow reply
    // With a delay: the reply runs past the request's timeout; the driver gives up
    // with this status and the firmware's answer never arrives.
    U32 timeoutRetVal = 0;
    size_t invokeNext = 0;
    size_t retNext = 0;
};

// A firmware event the driver announces through the program's callback 26 once a
// callback has been invoked so many times.
struct SimEventFault {
    U32 callback = 0;
    U32 afterCalls = 1;
    SimEvent event;
    bool raised = false;
};

// Byte-level override of a DCMD for tests that must send exact, broken or lying
// records: chosen by opcode and mailbox fields, it answers instead of the model.
struct SimDcmdOverride {
    U32 opcode = 0;
    std::vector<std::pair<std::string, U32>> matches;  // mailbox field ("b0", "s1", "w2") = value
    std::map<U32, SimBytes> buffers;                   // by request buffer index (2 = first read record)
    // request buffer index -> how the record is served: "record" (a header the
    // firmware marks as filled), "array" (counts and whole elements that fit),
    // "bitmap" (as given) or "raw" (as given, even when it lies)
    std::map<U32, std::string> kinds;
    std::map<U32, U32> transfer;  // transfer length reported whatever was moved
    U16 fwStatus = 0;
    U32 fwExt0 = 0;
    U32 fwExt1 = 0;
};

// A configuration page given byte for byte (it answers instead of the model's).
struct SimPage {
    U8 type = 0;
    U8 number = 0;
    U32 address = 0;
    SimBytes data;  // the whole page, header included
};

// Sense data, or an IOC status, a drive answers to so many mirrored I/Os. IOC status
// 0x45 (data underrun) is answered after the drive took the command.
struct SimMirrorFault {
    U16 drive = 0;
    U8 senseKey = 0, asc = 0, ascq = 0;
    U16 iocStatus = 0;
    U32 iocLogInfo = 0;
    U32 times = 1;
    U32 done = 0;
    U32 after = 0;  // mirrored I/Os to the drive that pass first
};
// A DCMD the firmware refuses with this status the first `times` times it is sent.
struct SimDcmdFault {
    U32 opcode = 0;
    U16 fwStatus = 0;
    U32 device = kSimAnyDevice;  // only requests whose mailbox word 0 names this persistent id
    U32 times = 1;
    U32 after = 0;        // requests answered before the refusals start
    bool hasExt = false;  // the fault gives its own extended status
    U32 ext0 = 0;
    U32 ext1 = 0;
    U32 seen = 0;
    U32 done = 0;
};

struct SimTarget {
    U16 devHandle = 0;
    U16 persistentId = 0;
    U32 targetId = 0;
    U8 bus = 0;
};

// Injected answers of one persistent event log action.
struct SimPelFault {
    U16 iocStatus = 0;
    U32 logInfo = 0;
    U16 pelStatus = 0;
};

// A configuration page read the firmware refuses.
struct SimPageFault {
    U8 type = 0;
    U8 number = 0;
    bool anyAddress = true;
    U32 address = 0;
    U16 iocStatus = 0;
    bool empty = false;  // the header is answered, with length 0
};

// What a device answers instead of running one of its commands, injected per device
// (persistent id) and operation code (the CDB's, or the NVMe admin opcode).
struct SimDeviceFault {
    U16 device = 0;
    U8 opcode = 0;
    bool counted = false;  // else it answers every command
    U32 remaining = 0;     // commands a counted fault still answers
    U32 after = 0;         // commands of the code that pass before it answers
    // The page, log or ATA command the fault is kept to (-1: every command of the opcode).
    int page = -1;
    // Nothing: the command succeeds without moving any data. Patch: the device answers,
    // with `patch` written over its data from byte `patchAt`.
    enum Kind : U8 { CheckCondition, Busy, IocStatus, Nothing, Patch } kind = CheckCondition;
    U32 patchAt = 0;
    SimBytes patch;
    U8 key = 0, asc = 0, ascq = 0;
    bool descriptorSense = false;
    U16 iocStatus = 0;
    U32 transferCount = 0;
};

// One command a device received, for tests: the MPI function, the device and the
// command bytes (CDB, SMP frame or NVMe submission entry).
struct SimDeviceCommand {
    U8 function = 0;
    U16 devHandle = 0;
    U16 persistentId = 0;
    U64 lun = 0;
    SimBytes command;
};

struct SimHdbEntry {
    U8 type = 0;
    U8 status = 0;
    U8 triggerType = 0;
    U32 size = 0;
};

// A foreign configuration read's bitmap of drives that cannot be imported: filled, left
// as sent, or filled with a count of more bits than the buffer holds.
enum class SimForeignBitmapFault : U8 { None, Unfilled, Overclaims };

// What a drive does on its own, apart from the firmware: its background self-test,
// taken from the model at first use, which ends when it has had its time or when
// REQUEST SENSE has reported it in progress `pollsLeft` more times, and the tests it
// logged since (newest first), both moved into the model by the request that changed
// them (`testChanged`); SMART reporting switched by MODE SELECT.
struct SimDriveRuntime {
    bool loaded = false;
    U8 testCode = 0;  // 0: none running
    U64 startedAt = 0;
    U32 pollsLeft = 0;
    std::vector<SimHealth::SelfTest> logged;
    bool testChanged = false;
    int smartEnabled = -1;  // -1: as described
};

struct SimInstance {
    U32 number = 0;
    U32 adapterType = 1;
    U32 pciVendorId = 0x1000;
    U32 pciDeviceId = 0;
    U32 pciRevision = 0;
    U32 pciSubsystemId = 0;
    U32 pciSubsystemVendorId = 0;
    U8 pciBus = 0;
    U8 pciDevice = 0;
    U8 pciFunction = 0;
    U32 pciSegment = 0;
    U32 pciLinkWidth = 8;  // lanes of the PCI Express link at most
    U32 interfaceVersion = 0;
    std::vector<U8> adpStates{1};  // each adapter-information read takes the next; the last stays
    size_t adpNext = 0;
    std::vector<U8> resetStates;  // the states a reset moves the adapter through
    std::string driverSignature, osName, osVersion, driverName, driverVersion, driverReleaseDate;
    U16 logDataCount = 0;
    U16 changeCount = 0;
    U8 hdbTriggerFormat = 0;
    std::vector<SimTarget> targets;
    bool targetsGiven = false;  // else the driver lists the model's devices
    std::vector<SimHdbEntry> hdbs;
    std::map<U32, SimCallbackFaults> faults;  // by callback id
    std::vector<SimEventFault> eventFaults;

    // The controller behind the driver: IOC facts by field name (looked up by a name's
    // text, without making a string of it), and its model.
    std::map<std::string, U64, std::less<>> iocFacts;
    SimController ctrl;
    std::vector<SimDcmdOverride> dcmdOverrides;
    std::vector<SimPage> pageOverrides;
    std::map<U8, U16> iocStatusByFunction;  // injected IOC status per MPI function
    // The arrays of an opcode's replies hold this many elements (the last repeated):
    // counts that outgrow a first pass.
    std::map<U32, U32> arrayCountByOpcode;
    U32 snapdumpPieceBytes = 0xFFFFFFFF;  // a dump piece delivers at most this much (0: no data)
    U32 snapdumpPieceExtra = 0;           // and claims this many bytes more than it delivers
    std::map<U8, U32> iocLogInfoByFunction;
    std::map<U8, SimPelFault> pelFaults;  // by PEL action
    std::vector<SimPageFault> pageFaults;
    int refuseDownloadSegment = -1;  // the download request (counted from 0 in a run) refused
    U32 downloadRequests = 0;
    // A component being downloaded: its segments so far.
    std::vector<U8> ciImage;
    U32 ciSignature = 0;
    // Events the firmware logged that the driver has not announced yet.
    bool eventsPending = false;
    std::vector<SimMirrorFault> mirrorFaults;
    std::vector<SimDeviceFault> deviceFaults;
    // Image chunks a device has taken so far in this run, by persistent id.
    std::map<U16, SimBytes> stagedImages;
    // SES devices readied for a firmware download by a prepare request, until its complete.
    std::set<U16> sesDownloadPrepared;
    // Devices a prepare readied in this run, alone or with other drives: their next image
    // chunk is the last, and an image it leaves unfinished is refused.
    std::set<U16> finalChunkNext;
    bool deviceChanged = false;  // a device command changed the model
    // The latest commands, oldest first; the oldest leaves once the log is full.
    std::deque<SimDeviceCommand> deviceLog;
    std::vector<SimDcmdFault> dcmdFaults;
    SimForeignBitmapFault foreignBitmapFault = SimForeignBitmapFault::None;
    std::vector<U16> endlessSelfTests;                    // drives whose self-tests never end
    std::vector<U8> refusedDiagTypes;                     // buffer types whose manage and upload requests are refused
    mutable std::map<U16, SimDriveRuntime> driveRuntime;  // by persistent id
    // Tests that need a device to lie: runs after each device request has been
    // answered, with its MPI function, frame and buffer entries.
    std::function<void(U8 function, const U8* frame, const AK8_DRV_BUF_ENTRY* entries, U32 count)> deviceAnswerHook;
    // ... and a DCMD answer: runs for each read buffer of a DCMD the firmware answered
    // from its model, with the opcode, the mailbox, the buffer's number and its bytes.
    std::function<void(U32 opcode, const U8* mbox, U32 buffer, U8* data, U32 length)> dcmdAnswerHook;
    // ... and every DCMD as it arrives, before any answer: its opcode, mailbox and the
    // records it sends (`sent(k, length)`, k from 1; null for none), so that a test sees
    // requests and device commands in one order.
    using SimSentRecord = std::function<const U8*(U32 k, U32& length)>;
    std::function<void(U32 opcode, const U8* mbox, const SimSentRecord& sent)> dcmdArrivalHook;

    // What the library did, for tests: invocations per callback id and the last
    // MPT command timeout and reset type seen.
    std::map<U32, unsigned> calls;
    std::map<U32, unsigned> dcmdCalls;                             // DCMDs received, by opcode
    std::vector<std::vector<std::vector<U8>>> configAdds;          // the six records of each configuration add
    std::map<U32, std::vector<std::array<U8, 32>>> dcmdMailboxes;  // their mailboxes, in order
    // The records each DCMD of an opcode named here sent, in order (tests name only
    // requests that carry no secret).
    std::set<U32> keepSentRecordsOf;
    std::map<U32, std::vector<std::vector<SimBytes>>> dcmdSentRecords;
    U32 lastMptTimeout = 0;
    U32 lastMptWords = 0;
    bool pelEnabled = false;

    // A controller behind the host NVMe driver: listed by the NVMe driver under its
    // name and signature instead of being a driver instance of its own.
    bool hostNvme = false;
    std::string nvmeName, nvmeSignature;
    U64 nvmeStatus = 1;
    U16 nvmeVendorId = 0x1000;
    U32 nvmeBusy = 0;                    // answers "busy" this many times first
    std::map<U8, U32> nvmeBusyByOpcode;  // ... or this many times for one admin command
    std::map<U8, U32> nvmeAnswerLength;  // element length claimed per type (tests)
    int nvmeAnswerCount = -1;            // element count claimed (tests)
    // Bytes the last MPI request moved into its data-in buffer, where that is less than
    // the buffer (a page header read into a page-sized buffer); -1 for the whole buffer.
    S64 dataInMoved = -1;
    std::map<U16, SimBytes> nvmeAnswers;  // packed answers waiting for their receive
    U16 nvmeNextTag = 1;
    std::vector<std::vector<U8>> nvmeSentRequests;  // the packed requests received (tests)

    SimPdiProbe pdi;  // faults injected into the controller's analyzer, and its requests

    // This run has tried to keep what the controller did of its own accord (once a run:
    // the rest of a run sees the same within its milliseconds).
    bool ownWorkTried = false;
};

// A line of the host's kernel log: when it was logged (seconds since 1970) and its text.
struct SimKernelLogLine {
    U64 wallSeconds = 0;
    std::string text;
};

struct SimHostModel {
    std::vector<SimInstance> instances;
    std::vector<SimKernelLogLine> kernelLog;
};

// Changes the firmware makes go through this: the controller's model is brought up
// to date from the state file under its lock before the change, and written back
// after it, so that runs that overlap never lose each other's changes. A change that
// cannot be kept is refused: begin false (the lock or the state could not be had;
// nothing may change), end false (not saved; the model is as it was before begin).
class SimChangeGuard {
 public:
    virtual ~SimChangeGuard() = default;
    [[nodiscard]] virtual bool begin(SimInstance& inst) = 0;
    virtual bool end(SimInstance& inst, bool changed) = 0;
    // After a begin that failed: another run held the controllers all the time it waited,
    // so the firmware could not take the request now (a later one may succeed).
    virtual bool heldElsewhere() const { return false; }
    // What the controller did of its own accord that a read saw (an operation moved on,
    // a schedule started) is kept, so that a later run on a clock set back holds it:
    // beginKeep brings the model up to date as begin does, but only when the state is free
    // at once; endKeep keeps the work mark, and of a controller the state does not hold
    // yet when its history began: everything else a later run works out from the state,
    // or the description, and that time. Neither says anything when it cannot: the read
    // itself is served either way.
    [[nodiscard]] virtual bool beginKeep(SimInstance&) { return false; }
    virtual void endKeep(SimInstance&) {}
};

#pragma once
// The simulated host: driver instances and, behind each, a controller firmware whose
// records come from a host description. Only platform/ and its tests see this.
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "base/Types.h"
#include "platform/sim/pdi/PdiResponder.h"
#include "wire/Qk8Opcodes.h"

// A record the firmware serves: bytes built from the description, possibly replaced
// by what a command wrote (then persisted in the state file).
using SimBytes = std::vector<U8>;

// Injected faults of one callback id. Each invocation takes the next value of a
// sequence; an exhausted sequence means "no fault".
struct SimCallbackFaults {
    std::vector<U32> invokeResults;  // non-zero: the invocation fails, block untouched
    std::vector<U32> retVals;        // the driver's status word written after the answer
    U32 delayMs = 0;                 // slow reply
    size_t invokeNext = 0;
    size_t retNext = 0;
};

struct SimDcmdRecord {
    std::string key;  // "QK8_DCMD_CTRL_INFO_GET" or "QK8_DCMD_QUERY_LIST_GET b0=23"
    U32 opcode = 0;
    std::vector<std::pair<std::string, U32>> matches;  // mailbox field ("b0", "s1", "w2") = value
    std::map<U32, SimBytes> buffers;                   // by request buffer index (2 = first DCMD read record)
    U16 fwStatus = 0;
    U32 fwExt0 = 0;
    U32 fwExt1 = 0;
    // request buffer index -> (record key, buffer index) that the written data replaces
    std::map<U32, std::pair<std::string, U32>> stores;
    // request buffer index -> how the firmware serves that record: "record" (a header
    // the firmware marks as filled), "array" (counts and whole elements that fit the
    // caller's buffer), "bitmap" (as stored) or "raw" (as stored, even when it lies)
    std::map<U32, std::string> kinds;
    // request buffer index -> transfer length reported whatever was moved (tests)
    std::map<U32, U32> transferOverride;
};

struct SimPage {
    U8 type = 0;
    U8 number = 0;
    U32 address = 0;
    SimBytes data;  // the whole page, header included
};

struct SimFirmware {
    SimBytes iocFacts;  // 112 bytes
    std::vector<SimDcmdRecord> dcmds;
    std::vector<SimPage> pages;
    std::map<U8, U16> iocStatusByFunction;  // injected IOC status per MPI function
    std::map<U8, U32> iocLogInfoByFunction;
};

struct SimTarget {
    U16 devHandle = 0;
    U16 persistentId = 0;
    U32 targetId = 0;
    U8 bus = 0;
};

struct SimHdbEntry {
    U8 type = 0;
    U8 status = 0;
    U8 triggerType = 0;
    U32 size = 0;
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
    U32 interfaceVersion = 0;
    std::vector<U8> adpStates{1};  // each adapter-information read takes the next; the last stays
    size_t adpNext = 0;
    std::string driverSignature, osName, osVersion, driverName, driverVersion, driverReleaseDate;
    U16 logDataCount = 0;
    U16 changeCount = 0;
    U8 hdbTriggerFormat = 0;
    std::vector<SimTarget> targets;
    std::vector<SimHdbEntry> hdbs;
    std::map<U32, SimCallbackFaults> faults;  // by callback id
    SimFirmware fw;
    // What the library did, for tests: invocations per callback id and the last
    // MPT command timeout and reset type seen.
    std::map<U32, unsigned> calls;
    U32 lastMptTimeout = 0;
    U32 lastMptWords = 0;
    bool pelEnabled = false;

    // A controller behind the host NVMe driver: listed by the NVMe driver under its
    // name and signature instead of being a driver instance of its own.
    bool hostNvme = false;
    std::string nvmeName, nvmeSignature;
    U64 nvmeStatus = 1;
    U16 nvmeVendorId = 0x1000;
    U32 nvmeBusy = 0;                     // answers "busy" this many times first
    std::map<U8, U32> nvmeAnswerLength;   // element length claimed per type (tests)
    int nvmeAnswerCount = -1;             // element count claimed (tests)
    std::map<U16, SimBytes> nvmeAnswers;  // packed answers waiting for their receive
    U16 nvmeNextTag = 1;
    std::vector<std::vector<U8>> nvmeSentRequests;  // the packed requests received (tests)

    SimPdiState pdi;  // the controller's PCIe analyzer
};

struct SimHostModel {
    std::vector<SimInstance> instances;
};

// Parses a host description; false with a message ("line N: ...") on a fault.
bool simParseHost(const std::string& text, SimHostModel& model, std::string& error);

// The one simulated host of the process.
class SimHost {
 public:
    static SimHost& instance();

    // Loads from the environment on first use: ZYLCLI2_HOST names the description
    // (unset: the built-in default host), ZYLCLI2_STATE the state file.
    void ensureLoaded();
    // Tests: load a description text (and state path) and register its interfaces.
    bool loadText(const std::string& text, const std::string& statePath, std::string* error = nullptr);
    // Tests: forget everything, unregister the interfaces.
    void reset();

    // The driver of instance `number` answers callback `id` (blocks in place).
    int invoke(U32 number, U32 id, U32 numParms, void** parms);
    // The host NVMe driver: its adapter listing and the admin commands of one adapter.
    int invokeNvmeListing(U32 id, U32 numParms, void** parms);
    int invokeNvme(U32 number, U32 id, U32 numParms, void** parms);

    // Test access to an instance's model (null when absent). Callers hold lock().
    SimInstance* find(U32 number);
    std::recursive_mutex& lock() { return mutex_; }

    // Persists the firmware changes to the state file (temp file + rename).
    void saveState();

 private:
    SimHost() = default;
    void registerInterfaces();
    void applyState();

    std::recursive_mutex mutex_;
    bool loaded_ = false;
    SimHostModel model_;
    std::string statePath_;
};

// Entry used by the management interface before any lookup.
void simHostEnsureLoaded();

// The built-in default host description.
const char* simDefaultHostText();

// Firmware: answers one MPT command of instance `inst` (the 32-byte block).
void simFirmwareMptCommand(SimInstance& inst, void* block, bool& changed);
// Firmware of a controller behind the host NVMe driver: one admin command (the
// 120-byte block of the NVMe driver's callback 17).
void simNvmeAdminCommand(SimInstance& inst, void* block, bool& changed);

#pragma once
// The controller-wide features of a simulated controller: schedules, diagnostics,
// auto-configuration, lock keys, platform security, function settings, snapdumps and
// drive performance monitoring. Keys and pass phrases are held only as salted
// digests.
#include <string>
#include <string_view>
#include <vector>

#include "base/Types.h"

// A salted digest of a secret (hexadecimal); empty: none set.
struct SimSecret {
    std::string salt, digest;
    bool empty() const { return digest.empty(); }
};
SimSecret simSealSecret(const U8* text, size_t length);
bool simSecretMatches(const SimSecret& s, const U8* text, size_t length);
// A 128-bit digest of a text, in hexadecimal, that tells texts apart (not for secrets).
std::string simTextDigest(std::string_view text);

struct SimSchedule {
    bool enabled = true;
    U8 options = 0;    // patrol read: QK8_PR_OPTIONS
    U16 maxCount = 4;  // drives (patrol read) or logical drives (check) at the same time
    U64 nextExec = 0;  // QK8_TIME_STAMP
    U8 unit = 8;       // QK8_EXEC_FREQ_UNIT; a patrol read with unit none and interval 0 is continuous
    U16 interval = 1;
    U8 clearUnit = 8;  // how often the list of objects done is cleared
    U16 clearInterval = 1;
    U8 state = 1;  // QK8_PR_STATE, QK8_CC_SCHEDULE_STATE
    U32 iterations = 0;
    U16 done = 0;
    // When a patrol read cycle under way began (seconds since 1970); 0: none.
    U64 startedAt = 0;
    // A started cycle's objects, taken at its start, the first `done` of them done. A
    // patrol read's drives in the order it reads them, `maxCount` at once (those not done
    // being read or waiting): a drive that joins waits for the next cycle, one that can no
    // longer be read before its read is over leaves the cycle and frees its place. The
    // scheduled check's logical drives: one whose check is stopped, or that is deleted or
    // no longer optimal, leaves it.
    std::vector<U16> cycle;
    // The lists are the schedule's own (`sinceClear`, `beforeClear`), kept since a cycle
    // of its began; false: they stand as described, every object done.
    bool cycleKept = false;
    // The objects done since the last clear, in the order they were done, and those done
    // before it; the lists are cleared every clear period from `clearedAt` (seconds).
    std::vector<U16> sinceClear, beforeClear;
    U64 clearedAt = 0;
    // The scheduled check's logical drives still waiting for one of its `maxCount` places,
    // in order: each starts as a check before it ends, if it still fits then.
    std::vector<U16> waiting;
    std::vector<U16> excluded;  // logical drives left out
    U8 supportedUnits = 14;     // QK8_EXEC_FREQ_UNIT bits offered: hours, days, weeks
    // Fields a set may not change: opMode, options, maxCount, nextExec, execFreq, clearFreq.
    std::vector<std::string> locked;
};

struct SimDiag {
    U16 type = 0;  // QK8_DIAG_TYPE
    U8 status = 0;
    std::string name;
};

struct SimAutoConfig {
    U32 primary = 0, secondary = 0;
    U32 defaultPrimary = 0, defaultSecondary = 0;
    std::vector<U32> supported, supportedSecondary, immediate;
};

struct SimLockKey {
    SimSecret key, passPhrase;
    std::string keyId;  // identifiers are shown to users; they are not secrets of the drive
    U8 binding = 0;     // QK8_CTRL_LOCK_KEY_BINDING
    U8 escrowKeys = 0;
    bool locked = false;                                        // waiting for the pass phrase
    bool held() const { return binding != 0 || !key.empty(); }  // bound to a manager, or a local key
};

// A drive's key: the identifier it was locked with and a digest of the key.
struct SimDriveKey {
    U16 drive = 0;
    std::string keyId;
    SimSecret key;
};

// A certificate slot in use: its chain as imported (empty: one the firmware makes up).
struct SimCertSlot {
    U8 group = 0, slot = 0;
    bool writeOnce = false;  // its chain can be neither replaced nor invalidated
    std::vector<U8> chain;
};

struct SimPlatformSecurity {
    bool present = false;
    U8 slotGroups = 1, slots = 8;
    U32 maxCertChain = 4096;
    std::vector<U8> usedSlots;  // as given: these slots in use in every group (into certSlots)
    std::vector<SimCertSlot> certSlots;
    U8 kekSlots = 4, kekUsed = 1;
    U16 svn = 1, pendingSvn = 0;
    U16 svnMinutes = 0, maxSvnMinutes = 60;  // left to commit the pending number; the most
    U8 sidCredential = 1, sidRequested = 1;
    // A credential other than the current one asked for, taken at the next start.
    bool sidChangePending() const { return present && sidRequested != 0 && sidRequested != sidCredential; }
    U32 debugPorts = 0, debugPortsReported = 0x7FFF;
    U16 debugState = 0, debugMethod = 0;
    U8 protocol = 2;   // QK8_CTRL_PSEC_INFO authenticationAPI
    U8 ekmStatus = 0;  // QK8_SECURITY_EKM_STATUS of the host information
};

// One claim of a debug token as the controller decodes it (security page 12): the
// value's bytes, or a text for a text claim.
struct SimDebugClaim {
    S32 id = 0;
    U8 type = 0, size = 0, section = 2;
    std::vector<U8> data;
    std::string text;
};

// The debug-token pages 10 to 12. Of a token written into page 11 the firmware keeps
// its flags, its length and a salted digest of the token area (the token itself is not
// read back); page 12 lists the claims while a token is written.
struct SimDebugToken {
    bool present = false;
    std::vector<U8> currentNonce, previousNonce, authId;
    U32 tokenArea = 1024;  // bytes of page 11 after its 32-byte head, whole words
    std::vector<SimDebugClaim> claims;
    U8 flags = 0;  // page 11 Flags as last written: 1 a token is in force
    U32 tokenLength = 0;
    SimSecret token;  // of the whole token area as written
};

// Secure boot as IO unit pages 8 and 17 report it. Key digests are made up from the
// slot number; a key instance's key is given.
struct SimKeyInstance {
    U8 algorithm = 0;
    std::vector<U8> key;
};
struct SimSecureBoot {
    bool present = false;
    U8 state = 0, mode = 0, flags = 0;  // SBState, SBMode, Flags
    std::vector<U8> slots;              // a status byte per key slot; 0 free
    U8 keyAlgorithm = 0, digestAlgorithm = 0;
    std::vector<U8> svn{0, 0, 0, 0};  // major, minor, unit, dev
    U16 svnMinutes = 0;
    std::vector<U8> key;                    // the current key
    std::vector<SimKeyInstance> instances;  // page 17
};

struct SimFunctionSettings {
    U8 policy = 0;              // QK8_CTRL_FUNC_AUTO_ASSIGN_POLICY
    U8 modifiablePolicies = 3;  // the policy bits a set may change
    U8 profile = 0;
    U8 requestedProfile = 0;  // the profile a select asked for, current after a reset; 0 none
    std::vector<U8> profiles;
    std::vector<U8> forceProfiles;                 // selectable only with force
    std::vector<std::pair<U8, U16>> ldMap, pdMap;  // function id, target id / drive id
};

struct SimSnapdump {
    U8 id = 0;
    U16 extId = 0;
    U8 trigger = 1;  // QK8_SNAPDUMP_TRIGGER
    U64 time = 0;
    U32 size = 0;  // byte i of the content is (i + id) mod 251
};

struct SimSnapdumps {
    bool supported = false;
    U8 maxPowerCycles = 2;
    U16 capabilities = 0x7F;
    U8 nextId = 1;
    bool prepared = false;  // a prepare step readied the next on-demand dump
    // The enhanced settings: dumps of this fault code take the debug data; 0 none.
    U32 enhancedFaultCode = 0;
    std::vector<U8> enhancedDebugData;
    std::vector<SimSnapdump> stored;
};

// A drive's phase in drive performance monitoring: the order of the status's lists.
enum : U8 { kSimDpmOngoing = 0, kSimDpmCompleted = 1, kSimDpmPending = 2, kSimDpmFailed = 3 };

struct SimDpmDrive {
    U16 drive = 0;
    U8 phase = kSimDpmOngoing;
    U32 longCommands = 0;
    U64 reads = 0, writes = 0;
    bool countsKept = true;  // false: the totals report their command counts as not kept
};

struct SimDpm {
    bool supported = false;
    U8 state = 0;  // QK8_DPM_STATE
    U16 period = 60, raFactor = 8, maxPd = 16, maxConcurrent = 8;
    // Bin boundaries in microseconds, reported in the largest unit that holds each whole.
    std::vector<U32> bins{10,   20,    50,    100,   200,    500,    1000,   2000,
                          5000, 10000, 20000, 50000, 100000, 200000, 500000, 1000000};
    std::vector<SimDpmDrive> drives;
    // When the whole drive list is done on the model clock (milliseconds since 1970): a
    // start sets it after the delay and the duration; 0: active until stopped.
    U64 endsMs = 0;
};

// Vital product data of manufacturing page 1; not given: the firmware's own, the
// serial number the controller's.
struct SimVpd {
    bool given = false, programmed = true;
    std::string productName, partNumber, engineeringChange;
};

// The cache flash: capacities in units of 2^(units - 1) MiB.
struct SimNvCache {
    U64 capacity = 0, badBlocks = 0;
    U8 units = 1, consumed = 0;  // consumed: per cent of the bad blocks allowed
};

struct SimFeatures {
    SimSchedule patrolRead, consistencyCheck;
    std::vector<SimDiag> diagnostics{{1, 0, "DMA"}, {2, 0, "XOR"}, {4, 0, "Memory"}};
    SimAutoConfig autoConfig;
    SimLockKey lockKey;
    std::vector<SimDriveKey> driveKeys;
    SimPlatformSecurity platformSecurity;
    SimSecureBoot secureBoot;
    SimDebugToken debugToken;
    SimFunctionSettings functions;
    SimSnapdumps snapdumps;
    SimDpm dpm;
    SimVpd vpd;
    SimNvCache nvCache;
    U8 requestedPersonality = 0;  // 0: none requested
    U8 personality = 0;           // the one a reset started with; 0: the IOC facts' own
};

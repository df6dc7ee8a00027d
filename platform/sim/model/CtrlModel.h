#pragma once
// The model of one simulated controller: what its firmware knows about itself and
// the objects behind it. Every firmware answer is encoded from this model; every
// change a request makes is made here and persisted. Controller records are held as
// named field values (the names of the wire folder's field tables), objects as
// plain values; nothing here is a stored wire record.
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/Types.h"
#include "platform/sim/model/DriveActivity.h"
#include "platform/sim/model/EnergyPackModel.h"
#include "platform/sim/model/Features.h"
#include "platform/sim/model/PhyModel.h"
#include "wire/TraxRecords.h"
#include "wire/qk8/Common.h"

// Field values of one record, each held with its field of the record's table (found
// once, when the values are read, not on every request that encodes them). They are
// kept in name order, the order they are encoded in, so that a word given beside its
// own flags always lands the same way. An absent field is 0.
class SimFieldValues {
 public:
    struct Value {
        const QK8_FIELD* field;
        U32 value;
        std::string_view name() const { return field->name; }
        bool operator==(const Value& o) const { return field == o.field && value == o.value; }
    };
    using const_iterator = std::vector<Value>::const_iterator;

    // Gives the field (one of its table's, the first of a name the table repeats) this
    // value, replacing the one it had.
    void set(const QK8_FIELD& field, U32 value);
    // The value of the field of that name; 0 when it is not given.
    U32 get(std::string_view name) const;
    bool has(std::string_view name) const { return find(name) != nullptr; }
    void reserve(size_t n) { values_.reserve(n); }
    bool empty() const { return values_.empty(); }
    size_t size() const { return values_.size(); }
    const_iterator begin() const { return values_.begin(); }
    const_iterator end() const { return values_.end(); }
    bool operator==(const SimFieldValues& o) const { return values_ == o.values_; }

 private:
    const Value* find(std::string_view name) const;
    std::vector<Value> values_;
};

enum class SimInterface : U8 { SAS, SATA, NVMe };
constexpr U16 kSimNoEnclosure = 0xFFFF;
// A path through no controller connector.
constexpr U8 kSimNoReceptacle = 255;
// What the first blocks of a medium hold: nothing, an MBR with a partition, a
// protective MBR and a GPT header, or a protective MBR whose GPT header is unsigned.
enum class SimLabel : U8 { None, Mbr, Gpt, GptUnsigned };
enum class SimMedium : U8 { HDD, SSD };

// Drive states as an administrator sees them; each maps to a firmware drive state
// and an allocation-unit status. Cpybck is the drive a copyback copies an array member
// onto: reserved for the array, in no row of it until the copy is done.
enum class SimPdState : U8 { Onln, Offln, Rbld, Failed, UGood, UBad, GHS, DHS, JBOD, Unusable, Cpybck };
// The states' names, in order, as descriptions, state files and the firmware's event
// texts write them.
std::span<const char* const> simPdStateNames();
// Virtual drive states by their firmware number (0 offline to 3 optimal), as the VD
// list, descriptions, state files and event texts write them.
std::span<const char* const> simLdStateNames();

struct SimHealth {
    U32 mediaErrors = 0;
    U32 otherErrors = 0;
    U32 predictiveFailures = 0;
    bool smartAlert = false;
    U32 powerOnHours = 0;
    U8 percentUsed = 0;  // SSD endurance used
    bool smartEnabled = true;
    bool phyCountersReset = false;  // its phy error counters were cleared since: all read 0
    // Self-test log, newest first: the test's code and result, the hours it ran at.
    struct SelfTest {
        U8 code = 1;  // 1 background short, 2 background extended
        U8 result = 0;
        U32 hours = 0;
    };
    std::vector<SelfTest> selfTests;
    // A background self-test under way (1 short, 2 extended; 0: none), started at
    // `testStartedAt` (seconds since 1970; 0: it stands where it is and ends by no time).
    U8 runningTest = 0;
    U64 testStartedAt = 0;
};

struct SimSecurity {
    bool sedCapable = false;
    bool secured = false;
    bool locked = false;
    bool databandUnlocked = false;  // locked, yet its data band is open (needs the key only)
    bool fwManaged = false;         // its key is the controller's own (local key management)
    SimSecret psid;                 // printed on the drive; a reprovision must name it
};

// The FIPS compliance descriptor a self-encrypting drive reports.
struct SimFips {
    char standard = 0;  // '2' or '3' (FIPS 140-2 / 140-3); 0: no descriptor
    char level = '2';
    std::string module, hardware, firmware;
};

struct SimDrive {
    U16 id = 0;  // persistent (device) id
    U16 seq = 1;
    U16 enclosure = 0xFFFF;
    U16 slot = 0;
    SimInterface iface = SimInterface::SAS;
    SimMedium medium = SimMedium::HDD;
    std::string vendor, product, serial, firmware;
    U64 wwn = 0;
    U64 sasAddress = 0;
    U32 blockSize = 512;
    U64 sizeBlocks = 0;
    SimPdState state = SimPdState::UGood;
    U16 stateFlag = 0;  // a condition on the firmware state: 0x0100 depopulated, 0x1000 shielded, ...
    bool foreign = false;
    S16 temperature = 30;
    U8 linkSpeed = 0;  // QK8_PD_SPEED of the link in use
    U8 maxSpeed = 0;   // fastest the drive can do
    U8 width = 1;
    U16 rpm = 0;
    U16 fwChunkKiB = 64;  // the smallest firmware download chunk the drive takes
    U8 powerState = 0;    // QK8_PD_POWER_STATE
    SimHealth health;
    SimSecurity security;
    U8 luns = 1;  // logical units (namespaces of an NVMe drive)
    SimLabel label = SimLabel::None;
    SimDriveActivity activity;
    // A second port reached through a partner enclosure (0xFFFF: a single path).
    U16 altEnclosure = 0xFFFF;
    U64 altSasAddress = 0;
    // The controller connector of that port (none: the partner enclosure's).
    U8 altReceptacle = kSimNoReceptacle;
    SimFips fips;
    // Why an unusable drive failed (QK8 unusable error code) and its recovery code.
    U8 errorCode = 0, recoveryCode = 0;
};

// One type descriptor header of an SES device's Configuration page and its elements
// on the Enclosure Status page: each element's 4 status bytes as one number, byte 0
// the most significant.
struct SimSesType {
    U8 type = 0;
    U8 subenclosure = 0;
    U32 overall = 0;
    std::vector<U32> elements;
};

// What the expander behind an SES device shows through its buffer channel: memory
// words (by address; a word never written reads 0), flash regions and configuration
// pages.
struct SimExpanderRegion {
    U8 id = 0;
    U32 size = 0;
    U32 version = 0;  // the version word of its image header
    // Its bytes from offset 0 (the rest reads 0xFF, erased flash); none: a pattern with
    // the version word.
    std::vector<U8> bytes;
    U32 failAt = 0xFFFFFFFF;  // a data read that covers this offset fails
};
struct SimExpanderPage {
    U16 page = 0;
    U8 region = 0;
    std::vector<U8> data;  // after the 4-byte header
};
// An answer of the expander's command interface to one command: its text pieces (the
// last marked complete unless `complete` is false), after `emptyFirst` empty ones.
struct SimCliAnswer {
    std::string command;
    std::vector<std::string> pieces;
    U8 emptyFirst = 0;
    bool complete = true;
};
struct SimExpander {
    // SMP: the phys whose DISCOVER and REPORT PHY ERROR LOG answer phy vacant, route
    // entries beyond those of its devices, a descriptor count every route list answer
    // claims (0: the true one), and an expander that answers no SMP at all.
    // REPORT MANUFACTURER INFORMATION: the component id (a Joxen SAS3 member by
    // default) and the function result it answers with; the revision it and the
    // device-id register give.
    std::vector<U8> vacantPhys;
    U16 extraRoutes = 0;
    U8 routeCountClaim = 0;
    bool smpSilent = false;
    U16 componentId = 0x231;
    U8 componentRevision = 3;
    U8 manufacturerResult = 0;
    U8 reportGeneralResult = 0;  // the FUNCTION RESULT of REPORT GENERAL (0: it answers)
    bool reportsNoPhys = false;  // REPORT GENERAL says it has no phys
    bool zoned = false;          // REPORT GENERAL's ZONING ENABLED
    U32 secureState = 0;         // what the vendor secure-state function reports: 0 unsecured
    // Where it hangs: behind the expander of enclosure `behind` on that one's phy
    // `behindPhy` (a slot phy with no drive), else on the controller, its four phys
    // spread over `ports` IO unit ports (1, 2 or 4). `sesVirtual`: its SES device is
    // attached as a virtual device.
    U16 behind = kSimNoEnclosure;
    U8 behindPhy = 0;
    U8 ports = 1;
    bool sesVirtual = false;
    std::map<U32, U32> memory;
    std::vector<SimExpanderRegion> regions;  // none: the firmware's own
    std::vector<SimExpanderPage> pages;      // none: the firmware's own
    // Registers: the phys whose control word reads disabled, the zoned phys (zone group
    // 0x10 + phy), memory words whose reads fail, and a route entry whose reads fail
    // `routeFailCount` times before it answers (255: always).
    std::vector<U8> disabledPhys, zonedPhys;
    std::vector<U32> failAddresses;
    U16 routeFailIndex = 0xFFFF;
    U8 routeFailCount = 0;
    mutable U32 routeFailsSeen = 0;  // in this run
    // The route table's index and control registers as written in this run: they only
    // select what the entry registers show, and are not kept.
    std::map<U32, U32> routeSelect;
    std::vector<SimCliAnswer> cli;
    std::vector<U8> flash;   // a Joxen expander's flash from 0x10000000 (the rest reads 0xFF)
    std::string cliCommand;  // the last command written in this run (not kept)
};

struct SimEnclosure {
    U16 id = 0;  // persistent id: the enclosure number of drive and slot records
    U16 seq = 1;
    U16 slots = 0;
    U16 sesId = 0xFFFF;  // persistent id of its SES device
    U64 logicalId = 0;
    U8 type = 2;       // QK8_ENCL_TYPE
    U8 subtype = 1;    // QK8_ENCL_SUBTYPE
    U8 proximity = 1;  // QK8_ENCL_PROXIMITY
    U8 state = 1;      // QK8_ENCL_STATE
    bool fault = false;
    U8 powerSupplies = 0, fans = 0, tempSensors = 0, alarms = 0, sims = 0;
    U8 level = 0;
    U8 receptacle = 0;  // the controller connector it hangs on
    std::string name;
    std::vector<U16> slotsOff;  // slots whose power is switched off: their drives are absent
    std::vector<U16> partners;  // the same enclosure reached over other paths (its other ids)
    std::vector<U8> sesPaths;   // receptacle of each path to its SES device; none: one, at `receptacle`
    bool slotMapIncomplete = false;
    U8 sesInvalidSlots = 0;     // slot descriptors of its additional element status marked invalid
    bool sesSerialPage = true;  // its SES device lists the unit serial number page
    std::string sesVendor, sesProduct, sesRevision, sesSerial;
    std::vector<SimSesType> sesTypes;  // given: its pages' types and elements instead of the counts
    U8 sesSubenclosures = 0;           // secondary subenclosures its Configuration page describes
    U64 sesTimestamp = 0;              // the last SET TIMESTAMP (milliseconds since 1970); 0: none
    std::string sesPendingRevision;    // a downloaded image waiting for activation
    SimExpander expander;
    U16 box = 0xFFFF;  // OEM box number; 0xFFFF: none
};

// A member the array lost: its row keeps its place (where the drive stood), the drive
// is gone.
struct SimLostMember {
    U16 row = 0;
    U16 enclosure = 0xFFFF;
    U16 slot = 0;
};

struct SimArray {
    U16 index = 0;
    U16 seq = 1;
    std::vector<U16> drives;  // the members present, in row order
    U64 extentBlocks = 0;     // blocks it uses on each drive after a resize; 0: all they hold
    std::vector<SimLostMember> lost;
    size_t rows() const { return drives.size() + lost.size(); }
    // The row's drive id, or 0xFFFF for a lost member (then `place` says where it was).
    U16 memberAt(size_t row, const SimLostMember** place = nullptr) const;
};

struct SimOperation {
    U8 kind = 0;       // QK8_LD_OPERATION
    U16 progress = 0;  // 1/65535 units
    U32 elapsedSecs = 0;
    bool suspended = false;
    // The status its progress record answers: 3 with the elapsed time, 1 the progress
    // alone, 0 and 2 neither.
    U8 status = 3;
    // Since when it runs (seconds since 1970): progress grows with the time since, from
    // `progress` at that time, `totalSecs` for the whole (0: a requested one's hundred
    // seconds). One a description gives without it runs from the first run on.
    U64 startedAt = 0;
    U32 totalSecs = 0;
    bool still = false;      // as described: it stands where it is and never ends
    std::vector<U16> added;  // an expansion's drives being added (0xFFFF: one gone missing)
    U64 grownBlocks = 0;     // an expansion's size when it is done (0: as it is); the space is taken at once
    bool deleteVd = false;   // an erase deletes its drive when it is done
};
// Progress of an operation now (1/65535 units); one that reaches the end is done.
U16 simOperationProgress(const SimOperation& op, U64 now);
// The first second at which its progress is through; ~0 for one that stands.
U64 simOperationEndsAt(const SimOperation& op);
U64 simNow();

constexpr U64 kSimStartNotGiven = ~0ull;
// No clock reads later than the last millisecond of the year 9999 (UTC): a time past it
// is none a clock gave.
constexpr U64 kSimLatestMs = 253402300799999;

constexpr U32 kSimIdentityNotGiven = 0xFFFFFFFF;
struct SimVirtualDrive {
    U16 targetId = 0;
    U16 seq = 1;
    U16 array = 0;
    std::vector<U16> spans;  // the arrays after `array` that the drive also lies on (spanned levels)
    U8 raid = 0;
    U32 stripKiB = 256;
    U64 sizeBlocks = 0;  // 0 in a description: the rest of the array
    // First block on each drive of its arrays; kept, so that a deletion before it moves
    // nothing. Not given in a description: right after the drives before it.
    U64 startBlock = kSimStartNotGiven;
    std::string name;
    U8 cachePolicy = 0;  // QK8_LD_CACHE bits
    // The policy it runs with now when that differs (write through while the cache
    // cannot be kept, say); 0xFF: the policy set.
    U8 currentCachePolicy = 0xFF;
    U8 diskCache = 0;  // QK8_PD_WRITE_CACHE
    U8 psPolicy = 2;   // QK8_LD_PS_POLICY: the controller's default
    bool noBgi = false;
    bool unmap = false, wsUnmap = false;
    U8 cacheBypassMode = 0, cacheBypassSize = 0;  // QK8_CACHEBYPASS_MODE, QK8_CACHEBYPASS_IOSIZE
    U8 access = 0;                                // QK8_LD_ACCESS
    U8 state = 3;                                 // QK8_LD_STATE
    bool consistent = true;
    std::vector<SimOperation> operations;
    bool pinnedCache = false;  // cache kept for the drive after it went offline
    U64 badBlocksCorrected = 0, badBlocksUncorrected = 0;
    SimLabel label = SimLabel::None;
    U32 createdAt = 0;  // seconds since 1970 in its vital product data; 0: none kept
    // What names it, once: its NAA name and serial number. A description's default is
    // its target id; a new drive takes the controller's next, never one a drive had.
    U32 identity = kSimIdentityNotGiven;
};
struct SimController;
// The medium of a virtual drive by its first drive: 0 HDD, 1 SSD, 2 NVMe.
size_t simVdMedium(const SimController& c, const SimVirtualDrive& vd);
// The NAA name of a virtual drive (NAA 6, under the controller's SAS address, plus its identity).
U64 simVdNaa(const SimController& c, const SimVirtualDrive& vd);

struct SimHotSpare {
    U16 drive = 0;
    bool dedicated = false;
    bool enclAffinity = false;
    std::vector<U16> arrays;  // the arrays a dedicated spare serves
};

// A configuration found on drives that came from another controller.
struct SimForeignConfig {
    std::vector<U16> drives;
    U16 virtualDrives = 0;
    U8 raid = 1;  // the level of the arrays the drives carry
    // Drives that cannot be imported and why (QK8_FOREIGN_IMPORT_ERROR_CODE).
    std::vector<std::pair<U16, U32>> nonImportable;
};

struct SimEvent {
    U32 seq = 0;
    U32 code = 0;
    U16 locale = 0;  // AK8_EVENT_LOCALE bits
    U8 eventClass = 0;
    U16 argType = 0;  // the firmware's argument format of args
    U8 flags = 0;     // 2: acknowledging it leaves safe mode
    U32 time = 0;
    std::string text;
    std::vector<U8> args;            // argument bytes, a multiple of 4
    std::vector<std::string> fixed;  // fixed-format strings
};

// Where one argument of a print string lies in an event's data.
struct SimEventArgMap {
    U8 type = 0;  // 0 fixed-format string (at = its index), 1 integer, 2 text, 3 bit field
    U8 length = 0;
    U16 at = 0;
};

// How the firmware prints the events of one code.
struct SimPrintString {
    U16 code = 0;
    std::string format;
    std::vector<SimEventArgMap> maps;
};

// Whether sequence number a comes after b, across a wrap past 0xFFFFFFFF.
inline bool simSeqAfter(U32 a, U32 b)
{
    return a != b && a - b < 0x80000000u;
}

struct SimEventLog {
    // The events a controller's event memory holds: past it the oldest go, and the
    // oldest sequence number it reports moves on.
    static constexpr size_t kMemory = 2048;
    void forgetOldest()
    {
        if (events.size() > kMemory)
            events.erase(events.begin(), events.end() - kMemory);
    }

    U32 nextSeq = 1;
    U32 bootSeq = 0;
    U32 clearedSeq = 0;  // the clear mark: events up to it are no longer read
    U32 shutdownSeq = 0;
    U32 acknowledgedSeq = 0;  // the last boot event acknowledged
    std::vector<SimEvent> events;
    std::vector<SimPrintString> printStrings;  // ascending codes
};

// One component in a flash copy, as its header and texts say.
struct SimFlashComponent {
    U32 signature = 0;  // Signature1
    U32 imageSize = 0;
    U32 dataSize = 0;
    U8 genMajor = 0, genMinor = 0, phaseMajor = 0, phaseMinor = 0;
    U16 customer = 0, build = 0;
    std::string version, buildDate, buildTime;
    U32 flags = 1;  // header Flags: flash, compressed, activation, signed NVDATA, key basis
    U32 securityVersion = 0;
    std::string basePartNumber;  // the environment's BASE_PART_NUMBER (PSOC images)
};

// The controller's two flash copies, the copy it booted from, and what a download
// staged for activation.
struct SimFlash {
    U8 bootCopy = 0;
    std::vector<SimFlashComponent> copies[2];  // empty: the firmware's own, made when first read
    std::vector<SimFlashComponent> staged;
    U8 activation = 0;               // 0 nothing pending, 1 staged, 2 offline activation pending, 3 activated
    bool offlineOnly = false;        // staged components are activated only offline
    bool keyUpdatePending = false;   // the replies say a public key waits for a complete reset
    bool activationFailure = false;  // the replies say an activation failed
    bool empty() const
    {
        return copies[0].empty() && copies[1].empty() && staged.empty() && !activation && !offlineOnly &&
               !keyUpdatePending && !activationFailure;
    }
};

// A host diagnostic buffer the driver holds for the controller.
struct SimDiagBuffer {
    U8 type = 0;
    U8 status = 0;  // 1 not allocated, 2 posted, 3 paused, 4 released
    U8 trigger = 0;
    U32 size = 0;  // KiB
};

// What the board and its non-volatile parts say of themselves: the identity of
// manufacturing pages 0 and 2, the NVDATA version and secure-boot mode of IO unit
// pages 0 and 8, the PCI slot of the host information, the NV cache flash and the
// board's profile.
struct SimBoard {
    std::string productName, boardName, boardAssembly, boardRevision, chipName = "QTL Varda", chipRevision;
    U16 mfgYear = 0, reworkYear = 0;
    U8 mfgMonth = 0, mfgDay = 0, reworkMonth = 0, reworkDay = 0;
    bool customSerialGiven = false;  // manufacturing page 2 flags the custom serial number
    std::string customSerial;
    U32 nvdataVersion = 0;
    U8 secureBootMode = 0;
    U16 pciSlot = 0xFFFF;      // 0xFFFF none, 0 embedded
    U8 profileIdentifier = 0;  // manufacturing page 0
};

struct SimReceptacle {
    U8 index = 0;
    std::string name;
    U8 location = 0;
    U8 connectorType = 0;
    U8 connectorId = 0;
    U8 portWidthMapId = 0;
};

// The command timeouts the library asks its controller for (seconds; 0 = the
// library's default for that kind).
struct SimTimeouts {
    U16 function = 0, taskMgmt = 0, scsiIo = 0, smp = 0, mgmt = 0, nvme = 0;
};

struct SimFunction {
    U8 id = 0;
    U16 seq = 1;
    U16 segment = 0;
    U8 bus = 0, device = 0, function = 0;
    U8 type = 1;  // QK8_CTRL_FUNC_TYPE
    bool current = false;
    bool supervisor = true;  // may read what only the supervisor function may
    bool enabled = true;
    bool ioCapable = true;
    bool stateLocked = false;  // its modifiable copy keeps the state as it is
    bool reported = true;      // false: its populated copy marks nothing, not even its id
    U16 firstDevice = 0xFFFF;  // the persistent id the host driver reports first; 0xFFFF none
    std::string name;
};

// A configuration page the controller holds as its bytes (after the 8-byte header,
// which the firmware composes): pages without a model of their own, and every page
// a request wrote.
struct SimConfigPage {
    U8 type = 0;
    U8 number = 0;
    U32 address = 0;
    std::vector<U8> current;
    std::vector<U8> persistent;  // the copy the persistent actions read and write
};

// The controller's embedded PCIe analyzer as its firmware keeps it: the reservation
// owner, the register values written to its PTrace cores (by absolute address) and
// the last start/stop page.
struct SimAnalyzer {
    U32 ownerHigh = 0;  // (0, 0): nobody holds it
    U32 ownerLow = 0;
    U32 runningCores = 0;  // bit per core started by the last start/stop page
    std::vector<U8> startStopPage;
    std::map<U32, U32> registers;
    bool empty() const
    {
        return !ownerHigh && !ownerLow && !runningCores && startStopPage.empty() && registers.empty();
    }
};
// The analyzer's cores, each with a register block of TRAX_PTRACE_BLOCK_BYTES from its base.
constexpr U32 kSimAnalyzerCores = 2;
constexpr U32 kSimAnalyzerCoreBase[kSimAnalyzerCores] = {TRAX_PTRACE_BASE_EVEN, TRAX_PTRACE_BASE_ODD};
// The core whose register block holds `address`, or -1.
int simAnalyzerCoreOf(U64 address);

struct SimController {
    U32 ref = 0x00010000;  // the controller reference: sequence number in the high half
    // The identity the next new virtual drive takes (0 in a description: above every
    // target id and every identity given).
    U32 nextVdIdentity = 0;
    SimFieldValues staticInfo, dynamicInfo, oemInfo, psocInfo;
    bool psoc = false;  // a board microcontroller is present
    // Fields the firmware does not report: zero in the populated copies.
    std::vector<std::string> staticNotReported, dynamicNotReported, psocNotReported;
    std::string serialNumber, packageVersion, oemSerialNumber, psocPartNumber;
    U64 sasAddress = 0;
    U8 phys = 0;  // phy entries of manufacturing page 5
    std::vector<SimReceptacle> receptacles;
    SimBoard board;
    // The controller clock in milliseconds (since 1970 UTC, or since boot up to
    // 946079999999): its reading `clockMs` at the host's time `clockAtMs`, from which
    // it runs with the host's clock (simControllerMs); an update takes a new reading.
    U64 clockMs = 0;
    U64 clockAtMs = 0;
    // The latest work time a kept change saw (simWorkMs); 0: none. Never past
    // kSimLatestMs.
    U64 workMarkMs = 0;
    // The work time up to which the model holds the controller's own work (simAdvance);
    // 0: from the beginning.
    U64 settledMs = 0;
    // The work time its description's operations took their start at (not kept: a state
    // holds them started).
    U64 describedMs = 0;
    std::vector<SimConfigPage> pages;

    SimFieldValues properties, propertyDefaults;
    bool defaultsGiven = false;  // else the defaults are the values first described
    std::vector<std::string> propertiesNotReported, propertiesLocked;
    // Fields of which only these bits may change (the others are locked).
    SimFieldValues propertiesModifiable;
    std::string propertiesName;
    std::string propertiesDefaultName;  // the factory defaults' name: the name first described

    std::vector<U32> compatibilityErrors, compatibilityWarnings;  // bit numbers
    bool timeoutsGiven = false;
    SimTimeouts timeouts;
    std::vector<SimFunction> functions;
    U8 lunLimit = 1;  // LUNs per drive the RAID firmware describes itself

    std::vector<SimEnclosure> enclosures;
    std::vector<SimDrive> drives;
    std::vector<SimArray> arrays;
    std::vector<SimVirtualDrive> virtualDrives;
    std::vector<SimHotSpare> hotSpares;
    // Target ids of virtual drives gone missing whose unwritten cache the controller keeps.
    std::vector<U16> missingPreservedCache;
    std::vector<SimForeignConfig> foreignConfigs;
    SimEventLog events;
    SimFeatures features;
    SimEnergyPack energyPack;
    std::vector<SimSasPhy> sasPhys;
    std::vector<SimPcieLane> pcieLanes;
    std::vector<SimPcieLink> pcieLinks;
    SimAnalyzer analyzer;  // answers only when staticInfo offers PDI passthrough
    SimFlash flash;
    std::vector<SimDiagBuffer> diagBuffers;
    // The terminal log was cleared: it holds only what was logged after (nothing, as the
    // firmware logs nothing while it stands still).
    bool terminalLogCleared = false;
    // The SAS topology: drives on the controller's own phys, or (default) each
    // enclosure behind an expander on a wide port; NVMe drives on PCIe phys, or
    // behind one PCIe switch.
    bool directAttach = false;
    bool pcieSwitch = false;

    const SimDrive* drive(U16 id) const;
    SimDrive* drive(U16 id);
    const SimEnclosure* enclosure(U16 id) const;
    SimEnclosure* enclosure(U16 id);
    // A drive in a slot whose power is off is absent, and so is a drive of an enclosure
    // the controller does not reach.
    bool present(const SimDrive& d) const;
    // The controller reaches an enclosure's expander while a phy of its uplink, or of the
    // uplink of the expander it hangs behind, is not set off (its devices are not there
    // until one comes back); what it holds stays configured.
    bool reached(const SimEnclosure& e) const;
    bool reached(const SimDrive& d) const;
    // Listed: its expander reached, or a drive in it reached over the controller's lanes.
    bool listed(const SimEnclosure& e) const;
    // One enclosure under both ids: the same one, or two of one partner group (one names
    // the other, or a third names both).
    bool sameEnclosure(const SimEnclosure& a, const SimEnclosure& b) const;
    // A controller phy links what it is cabled to unless it is set off.
    bool phyLinks(U8 number) const;
    const SimArray* array(U16 index) const;
    SimArray* array(U16 index);
    const SimVirtualDrive* virtualDrive(U16 targetId) const;
    const SimHotSpare* spareOf(U16 drive) const;
    const SimArray* arrayOf(U16 drive) const;
    SimVirtualDrive* virtualDrive(U16 targetId);
    // A virtual drive, an array or a hot spare: what a personality change would drop.
    bool holdsConfiguration() const { return !arrays.empty() || !virtualDrives.empty() || !hotSpares.empty(); }
    // Drives, SES devices and virtual drives share one space of persistent ids (a
    // virtual drive's is its target id): what holds `id`, as "drive 3", or empty.
    std::string holderOf(U16 id) const;
    // The lowest id no device holds, from `from` on; 0xFFFF when none is left.
    U16 freeDeviceId(U16 from = 0) const;
    // The controller's current sequence number moves on with every change.
    void bumpRef();
};

// An object's sequence number moves on when it changes; 0 is never one (it marks a
// reference to an object that has none).
void simStepSeq(U16& seq);

// Whether the virtual drive has a span on that array.
bool simOnArray(const SimVirtualDrive& vd, U16 array);
// The arrays of a virtual drive in span order.
std::vector<U16> simVdArrays(const SimVirtualDrive& vd);

// Geometry that follows from an array, its level and its strip size.
struct SimGeometry {
    U32 dataDrives = 0;    // drives' worth of user data in one row
    U64 extentBlocks = 0;  // usable blocks per drive of the array
    U32 blockSize = 512;
    U64 stripBlocks = 0;
};
bool simGeometry(const SimController& c, const SimArray& a, U8 raid, U32 stripKiB, SimGeometry& g, std::string& why);
// First block of a virtual drive on each drive of its array, and its blocks per drive.
U64 simVdStartBlock(const SimController& c, const SimVirtualDrive& vd);
U64 simVdBlocksPerDrive(const SimController& c, const SimVirtualDrive& vd);
// The blocks the drive takes, in all and per drive of its array: its own, or those an
// expansion under way grows it to.
U64 simVdHeldBlocks(const SimVirtualDrive& vd);
U64 simVdHeldBlocksPerDrive(const SimController& c, const SimVirtualDrive& vd);
// The free blocks per drive of an array from `from` to the next virtual drive on it
// (or to `extentBlocks`, the array's end); 0 when `from` lies inside a virtual drive.
// `skip` is left out (a drive that is being placed or grown).
U64 simFreeFrom(const SimController& c, U16 array, U64 from, U64 extentBlocks, const SimVirtualDrive* skip = nullptr);
// Where the drives on an array end: the block after the last of them (0: none).
U64 simArrayUsedEnd(const SimController& c, U16 array, const SimVirtualDrive* skip = nullptr);
// The strip-size code of the records: a strip of 2^n blocks of 512 bytes.
U8 simStripCode(U32 stripKiB);

// Blocks of a drive's logical unit that the firmware offers to arrays: its size cut
// to whole MiB.
U64 simCoercedBlocks(U64 unitBlocks, U32 blockSize);
// The blocks a drive offers to arrays: each of its logical units coerced, all of them
// together (the size the drive's AU information adds up to).
U64 simCoercedBlocks(const SimDrive& d);

// The firmware's drive state and allocation-unit status of a drive state.
U16 simPdStateCode(SimPdState s);
U16 simAuStatus(SimPdState s);

// The state a virtual drive's members give it: each span judged by its rows (an
// offline, failed, rebuilding or lost member holds no data) against the level's
// redundancy, the worst span the drive's.
// The one SAS address of the expander an enclosure hangs behind, at which the
// topology and the controller's phys show it, its SMP target answers and its SES device is reached: the
// enclosure's logical id, or one under the controller's address when it has none.
U64 simExpanderAddress(const SimController& c, const SimEnclosure& e);
// The controller phys the expander of an enclosure hangs on: a wide port of four, the
// expanders on the controller taking the controller's phys (at least eight) four by four
// in enclosure order. None for an expander behind another, one beyond the controller's
// phys and a controller whose drives sit on its own phys.
constexpr U8 kSimWidePort = 4;
constexpr U8 kSimMinControllerPhys = 8;
std::vector<U8> simUplinkPhys(const SimController& c, const SimEnclosure& e);
U8 simVdState(const SimController& c, const SimVirtualDrive& vd);
// Every virtual drive in the state its members give it.
void simFollowMembers(SimController& c);
// Whether the array has lost its data: a virtual drive on it is offline for what its
// rows hold (a row being rebuilt holds no data yet).
bool simArrayLost(const SimController& c, const SimArray& a);
// A rebuild into an array that has lost its data has no source left: it fails, and its
// drive stays in its row offline, holding no data. The drives whose rebuild failed.
std::vector<U16> simFailLostRebuilds(SimController& c);
// A drive freed from an array or a spare's duty: unconfigured good, what ran on it for
// the array ended.
void simReleaseDrive(SimController& c, U16 id);
// An array leaves the configuration: its drives are freed, a dedicated spare left with
// no array to serve with them.
void simDropArray(SimController& c, U16 index);
// A logical drive leaves the configuration; an array that carries no other goes with it.
void simRemoveLd(SimController& c, U16 target);
// An offline or failed member marked missing leaves its array: its row is lost at the
// drive's place, waiting for a replacement, and the drive is unconfigured bad. Returns
// its array (null: the drive is in none).
SimArray* simMarkMissing(SimController& c, SimDrive& d);
// Puts the drive into the array's lost row `row` (a row number of the whole array).
void simFillLostRow(SimArray& a, U16 row, U16 drive);

// Checks that the objects agree with each other (a drive in at most one array, slots
// within their enclosure, sizes that follow from the arrays, ...) and fills what a
// description may leave out (a virtual drive's size). False with the key and the
// reason.
bool simValidateController(SimController& c, std::string& why);

// The text of one event, on screen (the paging printer) or appended to a file: a fixed
// header, then the event's arguments as its argument type says. One table of argument
// types serves both; the file differs in two types (24 and 73).
//
// The arguments are read from a zeroed copy of the entry, so a short entry reads as
// zeros, never past its end; counted bytes and text fields stay inside the entry and
// their field. Every printf conversion gets a value of its own type.
#include <algorithm>
#include <cstring>
#include <ctime>
#include <string>

#include "base/FileIO.h"
#include "data/controller/CtrlDataManager.h"
#include "data/controller/CtrlEventTexts.h"
#include "output/messages/CtMessage.h"
#include "output/messages/Resource.h"
#include "wire/Ak8EventRecords.h"
#include "wire/qk8/EventArgs.h"

namespace {

// Size of the zeroed buffer that a renderer reads from. It has to be at least as large as the
// biggest argument struct, which as() checks at compile time; entry data beyond 1024 bytes is
// dropped by copyArgs.
constexpr U32 kArgBytes = 1024;
// Splits the two meanings of an event's timestamp: above it the value is milliseconds since the
// epoch, at or below it milliseconds since the controller booted.
constexpr U64 kBootTimeLimitMs = CtrlDataManager::kFwBootTimeLimitMs;

// Indexed directly by eventClass, so the order is fixed: 0 is Debug and 6 is Fault. render()
// checks the range first and prints "Unknown" from 7 on.
const char* const kClassNames[] = {"Debug", "Progress", "Informational", "Warning", "Critical", "Fatal", "Fault"};

// Prints message rows on screen, or to a file until a write fails.
class EventPrinter {
 public:
    // The handle is borrowed, not closed here, and must outlive the printer. A null handle selects
    // the screen.
    explicit EventPrinter(FileHandle* file) : file_(file) {}
    bool toFile() const { return file_ != nullptr; }
    FileHandle* file() const { return file_; }
    bool failed() const { return failed_; }
    void fail() { failed_ = true; }

    // The argument types are deduced from the call and passed on as they are, so the casts at the
    // call sites decide what the message's conversions receive. Keep them in step with the message
    // text when changing either.
    template <typename... Args>
    void line(U32 id, Args... args)
    {
        // A failed write latches: later lines are skipped, so renderers can print several rows
        // without checking, and the caller asks failed() once at the end. On screen no result is
        // looked at, so line() itself does not set the flag there.
        if (failed_)
            return;
        if (file_ != nullptr) {
            failed_ = FPRINT_MESSAGE(file_, id, args...) != 0;
        } else {
            PRINT_MESSAGE(id, args...);
        }
    }

 private:
    FileHandle* file_;
    bool failed_ = false;
};

// One event's argument data, its bytes past the entry zero.
struct EventArgs {
    U8 bytes[kArgBytes] = {};
    // Counts argument bytes without the entry's header, capped at kArgBytes. Variable-length data
    // must be bounded by this value, because the zero padding behind it looks like real data.
    U32 length = 0;  // bytes the entry holds

    template <typename T>
    const T& as() const
    {
        // With this check, reading a T from the start of the buffer stays inside it, even when the
        // entry is shorter than T; the missing fields then read as zero.
        static_assert(sizeof(T) <= kArgBytes);
        return *reinterpret_cast<const T*>(bytes);
    }
    template <typename T>
    const T& at(U32 offset) const
    {
        // Nothing is checked here, so the caller has to bound the offset first, as rPdSpare does
        // with the number of array entries that fit.
        return *reinterpret_cast<const T*>(bytes + offset);
    }
    // A text field of `width` bytes at `offset`: up to its NUL, its width or the
    // entry's end.
    std::string text(U32 offset, U32 width) const
    {
        // Besides answering for a field the entry does not reach, this keeps the unsigned
        // subtraction below from wrapping. With length 20, offset 16 and width 32, at most 4
        // characters are read.
        if (offset >= length)
            return "";
        const char* s = reinterpret_cast<const char*>(bytes + offset);
        return std::string(s, strnlen(s, std::min(width, length - offset)));
    }
};

// Holds references alone, so it must not outlive the render() call that builds it; the printer,
// the argument copy and the event record all belong to that call or its caller.
struct Rendering {
    CtrlDataManager& ctrl;
    EventPrinter& out;
    const _AK8_EVENT_INFO& info;
    const EventArgs& args;
};

// ---- The detail printers' shared forms ----

int ldTargetId(const QK8_EVT_ARG_LD& ld)
{
    U16 id;
    // The id is the first two bytes of the reference, taken in host byte order; memcpy avoids any
    // demand on the alignment or layout of the reference type.
    memcpy(&id, &ld.ref, sizeof id);
    return id;
}

// Works on any QK8_REF, not just a drive's: rPdMissing also uses it to get the number of an array
// reference.
int pdPersistentId(const QK8_REF& ref)
{
    U16 id;
    memcpy(&id, &ref, sizeof id);
    return id;
}

void ldDetails(EventPrinter& out, const QK8_EVT_ARG_LD& ld)
{
    out.line(MSGID_CP_EVT_DT_EVDATA_VDDETL, ldTargetId(ld));
}

void pdDetails(EventPrinter& out, const QK8_EVT_ARG_PD& pd)
{
    // An address of zero counts as "no address" and selects the message row that has no column for
    // it.
    if (pd.sasAddr != 0) {
        // The text needs a named string, since the row receives just the pointer from c_str(). The
        // same holds for the other strings built before a line() call.
        const std::string address = eventHex(pd.sasAddr);
        out.line(MSGID_CP_EVT_DT_EVDATA_PDDETL_SAS, pdPersistentId(pd.ref), static_cast<int>(pd.encl.enclPersistentId),
                 static_cast<int>(pd.slotNumber), address.c_str());
    } else {
        out.line(MSGID_CP_EVT_DT_EVDATA_PDDETL, pdPersistentId(pd.ref), static_cast<int>(pd.encl.enclPersistentId),
                 static_cast<int>(pd.slotNumber));
    }
}

void pdAuDetails(EventPrinter& out, const QK8_EVT_ARG_PD_AU& au)
{
    // The text is empty when the unit has neither a usable LUN nor a namespace id; the row is
    // printed all the same.
    const std::string unit = eventLunNsidText(au.ref.lun, au.ref.ns);
    out.line(MSGID_CP_EVT_DT_EVDATA_PD_AU_DETL, unit.c_str(), pdPersistentId(au.ref.ref),
             static_cast<int>(au.encl.enclPersistentId), static_cast<int>(au.slotNumber));
}

void enclDetails(EventPrinter& out, const QK8_EVT_ARG_ENCL& encl)
{
    U64 logicalId;
    // The logical id is copied as eight raw bytes in host order. It is then shown in upper case
    // and padded to 16 digits, unlike eventHex, which gives lower case without padding; 2 + 16
    // characters and the NUL fit in the 24 bytes.
    memcpy(&logicalId, encl.enclLogicalID, sizeof logicalId);
    char id[24];
    snprintf(id, sizeof id, "0x%016llX", static_cast<unsigned long long>(logicalId));
    out.line(MSGID_CP_EVT_DT_EVDATA_ENCLDETL, static_cast<int>(encl.enclPersistentId), id);
}

void progress(EventPrinter& out, const QK8_PROGRESS& p)
{
    out.line(MSGID_CP_EVT_DT_EVDATA_PROGRESS, static_cast<int>(p.qkProgress.elapsedSecs),
             eventCompletion(p.qkProgress.progress));
}

// Returns null for a code outside 1 to 5, which operationLine takes as "print no operation row".
const char* ldOperationName(U8 operation)
{
    switch (operation) {
    case 1:
        return "Check Consistency";
    case 2:
        return "Background Initialization";
    case 3:
        return "Foreground Initialization";
    case 4:
        // The product wording needs both the flag and a loaded resource table; without either one
        // the built-in name is used.
        return isOEMkl && gResStr != nullptr ? gResStr->STR_RECON_OBJ : "Online Capacity expansion";
    case 5:
        return "Erase";
    default:
        return nullptr;
    }
}

// Indexed by the operation code, 1 to 9. Slot 0 is null so that code 0 prints no operation row;
// rPdAuProg gives null for codes past the end as well.
const char* const kAuOperationNames[] = {nullptr, "Rebuild",  "PatrolRead",  "Clear",        "Replace Drive",
                                         "Erase", "Sanitize", "Reconfigure", "Depopulation", "Restoration"};

void operationLine(EventPrinter& out, const char* name)
{
    if (name != nullptr)
        out.line(MSGID_CP_EVT_DT_EVDATA_OPERATION_TYPE, name);
}

// An unlisted state gives an empty string rather than null, because the caller passes the result
// straight into a row that is printed in any case.
const char* powerStateName(U16 state)
{
    return state == 0      ? "Device is ready for IO processing"
           : state == 1    ? "Device is not ready for IO processing"
           : state == 0xFF ? "Device is transitioning between power states"
                           : "";
}

// Returns a copy because asctime writes into a static buffer that a later call overwrites. The
// text from asctime ends in a newline, while "Unknown" does not.
std::string timeText(const tm* t)
{
    if (t == nullptr)
        return "Unknown";
    const char* text = asctime(t);
    return text != nullptr ? text : "Unknown";
}

// ---- One renderer per argument type ----

void rNone(const Rendering& r)
{
    r.out.line(MSGID_CP_EVT_DT_EVDATA_NONE);
}

void rGeneric(const Rendering& r)
{
    // Going through U32 keeps at most the low 32 bits before the value is handed over as an int.
    r.out.line(MSGID_CP_EVT_DT_EVDATA_GENERIC,
               static_cast<int>(static_cast<U32>(r.args.as<QK8_EVT_ARG_GENERIC>().number)));
}

void rHexDump(const Rendering& r)
{
    const U16 length = r.args.as<QK8_EVT_ARG_HEX_DUMP>().length;
    // The data starts after the two-byte length field, and the test keeps an entry of two bytes or
    // fewer from wrapping the subtraction. If the field says 40 but the entry holds 12 bytes,
    // inEntry is 10 and 10 bytes are printed.
    const U32 inEntry = r.args.length > 2 ? r.args.length - 2 : 0;
    const U32 n = std::min<U32>(length, inEntry);
    for (U32 i = 0; i < n; ++i)
        r.out.line(MSGID_CP_EVT_DT_EVDATA_HEXDUMP, static_cast<unsigned int>(r.args.bytes[2 + i]));
}

void pciIds(const Rendering& r, const QK8_EVT_PCI& p)
{
    r.out.line(MSGID_CP_EVT_DT_EVDATA_PCI, static_cast<unsigned int>(p.vendorId), static_cast<unsigned int>(p.devId),
               static_cast<unsigned int>(p.subVendorId), static_cast<unsigned int>(p.subDevId));
}

void rCtrlBoot(const Rendering& r)
{
    const auto& a = r.args.as<QK8_EVT_ARG_CTRL_BOOT>();
    pciIds(r, a.pci);
    r.out.line(MSGID_CP_EVT_DT_EVDATA_BOOT, static_cast<int>(a.currentPersonality));
}

void rLd(const Rendering& r)
{
    ldDetails(r.out, r.args.as<QK8_EVT_ARG_LD>());
}

// This type, the correction count and the LBA type share one struct, a volume followed by a 64-bit
// value. What the value means comes from the argument type alone, so the three renderers are not
// interchangeable.
void rLdStrip(const Rendering& r)
{
    const auto& a = r.args.as<QK8_EVT_ARG_LD_U64>();
    ldDetails(r.out, a.ld);
    r.out.line(MSGID_CP_EVT_DT_EVDATA_VD_STRIP, static_cast<unsigned long long>(a.value));
}

void rLdCorrections(const Rendering& r)
{
    const auto& a = r.args.as<QK8_EVT_ARG_LD_U64>();
    ldDetails(r.out, a.ld);
    r.out.line(MSGID_CP_EVT_DT_EVDATA_LD_CC_CORRECTION_COUNT, static_cast<int>(static_cast<U32>(a.value)));
}

void rLdLba(const Rendering& r)
{
    const auto& a = r.args.as<QK8_EVT_ARG_LD_U64>();
    // The LBA row comes before the volume row here, the reverse of the strip and correction
    // renderers.
    r.out.line(MSGID_CP_EVT_DT_EVDATA_LBA, static_cast<unsigned long long>(a.value));
    ldDetails(r.out, a.ld);
}

void rLdLbaPdAuLba(const Rendering& r)
{
    // Both LBAs are printed first, the volume's and then the drive's, followed by the volume and
    // the drive they belong to.
    const auto& a = r.args.as<QK8_EVT_ARG_LD_LBA_PD_AU_LBA>();
    r.out.line(MSGID_CP_EVT_DT_EVDATA_VPD_LBA_0, static_cast<unsigned long long>(a.ldLba));
    r.out.line(MSGID_CP_EVT_DT_EVDATA_VPD_LBA_1, static_cast<unsigned long long>(a.pdLbaStart));
    ldDetails(r.out, a.ld);
    pdAuDetails(r.out, a.pdAu);
}

void rLdProg(const Rendering& r)
{
    const auto& a = r.args.as<QK8_EVT_ARG_LD_PROG>();
    ldDetails(r.out, a.ld);
    operationLine(r.out, ldOperationName(a.operation));
    progress(r.out, a.prog);
}

void rLdOperationDelayed(const Rendering& r)
{
    const auto& a = r.args.as<QK8_EVT_ARG_LD_OPERATION_DELAYED>();
    ldDetails(r.out, a.ld);
    // Operation 4 is the one code whose wording depends on the destination: the file gets "Online
    // Capacity " plus the resource word, while the screen uses ldOperationName. Other codes read
    // the same in both.
    if (r.out.toFile() && a.operation == 4) {
        // The file names the expansion in every wording.
        std::string name = "Online Capacity ";
        name += gResStr != nullptr ? gResStr->STR_RECON_OBJ : "";
        operationLine(r.out, name.c_str());
    } else {
        operationLine(r.out, ldOperationName(a.operation));
    }
    // The field's offset and width are passed instead of its pointer, so that text() can also stop
    // at the end of the entry; the field need not hold a NUL.
    const std::string reason =
        r.args.text(offsetof(QK8_EVT_ARG_LD_OPERATION_DELAYED, strDelayReason), sizeof a.strDelayReason);
    r.out.line(MSGID_CP_EVT_DT_EVDATA_DELAY_REASON, reason.c_str());
}

void rLdProp(const Rendering& r)
{
    const auto& a = r.args.as<QK8_EVT_ARG_LD_PROP>();
    ldDetails(r.out, a.ld);
    // The previous and current settings use the same data row, so the heading printed before each
    // is what tells them apart. The order of these four calls matters.
    r.out.line(MSGID_CP_EVT_DT_EVDATA_VD_PROP_PREV);
    r.out.line(MSGID_CP_EVT_DT_EVDATA_VD_PROP_DATA, static_cast<int>(a.prevProp.cachePolicy),
               static_cast<int>(a.prevProp.diskCachePolicy), static_cast<int>(a.prevProp.noBGI));
    r.out.line(MSGID_CP_EVT_DT_EVDATA_VD_PROP_CURR);
    r.out.line(MSGID_CP_EVT_DT_EVDATA_VD_PROP_DATA, static_cast<int>(a.currentProp.cachePolicy),
               static_cast<int>(a.currentProp.diskCachePolicy), static_cast<int>(a.currentProp.noBGI));
}

void rLdAccessPolicy(const Rendering& r)
{
    const auto& a = r.args.as<QK8_EVT_ARG_LD_ACCESS_POLICY>();
    ldDetails(r.out, a.ld);
    r.out.line(MSGID_CP_EVT_DT_EVDATA_VD_PREV_ACCESS_POLICY, static_cast<int>(a.prevAccessPolicy),
               static_cast<int>(a.prevAccessPolicyStatus));
    r.out.line(MSGID_CP_EVT_DT_EVDATA_VD_CURR_ACCESS_POLICY, static_cast<int>(a.currentAccessPolicy),
               static_cast<int>(a.currentAccessPolicyStatus));
}

void rLdPropName(const Rendering& r)
{
    const auto& a = r.args.as<QK8_EVT_ARG_LD_PROP_NAME>();
    ldDetails(r.out, a.ld);
    // Both names are taken out through text() because a name that fills its field has no NUL to
    // stop at.
    const std::string previous = r.args.text(offsetof(QK8_EVT_ARG_LD_PROP_NAME, prevName), sizeof a.prevName);
    const std::string current = r.args.text(offsetof(QK8_EVT_ARG_LD_PROP_NAME, currentName), sizeof a.currentName);
    r.out.line(MSGID_CP_EVT_DT_EVDATA_VD_PREV_NAME, previous.c_str());
    r.out.line(MSGID_CP_EVT_DT_EVDATA_VD_CURR_NAME, current.c_str());
}

void rLdState(const Rendering& r)
{
    const auto& a = r.args.as<QK8_EVT_ARG_LD_STATE>();
    ldDetails(r.out, a.ld);
    r.out.line(MSGID_CP_EVT_DT_EVDATA_STATE, static_cast<int>(a.prevState), static_cast<int>(a.currentState));
}

void rPd(const Rendering& r)
{
    pdDetails(r.out, r.args.as<QK8_EVT_ARG_PD>());
}

void rPdAu(const Rendering& r)
{
    pdAuDetails(r.out, r.args.as<QK8_EVT_ARG_PD_AU>());
}

void rEncl(const Rendering& r)
{
    const auto& e = r.args.as<QK8_EVT_ARG_ENCL>();
    enclDetails(r.out, e);
    // The lowest three capability bits are shown as separate 0 or 1 values, lowest first:
    // capabilities 5 prints 1, 0, 1.
    r.out.line(MSGID_CP_EVT_DT_EVDATA_ENCL_CAPABILITIES, static_cast<int>(e.enclLevel),
               static_cast<int>(e.capabilities & 1), static_cast<int>((e.capabilities >> 1) & 1),
               static_cast<int>((e.capabilities >> 2) & 1));
}

void rPdPowerState(const Rendering& r)
{
    const auto& a = r.args.as<QK8_EVT_ARG_PD_STATES>();
    pdDetails(r.out, a.pd);
    // A failed change gets the "request" wording, other event codes the plain one. The struct is
    // the one rPdState uses, but the states are shown as names here and as numbers there.
    r.out.line(r.info.eventCode == QK8_EVT_PD_POWER_STATE_CHANGE_FAILED ? MSGID_CP_EVT_DT_EVDATA_PD_POWER_STATE_REQ
                                                                        : MSGID_CP_EVT_DT_EVDATA_PD_POWER_STATE,
               powerStateName(a.prevState), powerStateName(a.currentState));
}

void rPdErr(const Rendering& r)
{
    const auto& a = r.args.as<QK8_EVT_ARG_PD_ERR>();
    pdDetails(r.out, a.pd);
    r.out.line(MSGID_CP_EVT_DT_EVDATA_PD_ERROR, static_cast<int>(a.err));
}

void rPdPathInfo(const Rendering& r)
{
    r.out.line(MSGID_CP_EVT_DT_EVDATA_PATH_INFO, static_cast<int>(r.args.as<QK8_EVT_ARG_PD_PATHINFO>().path));
}

void rPdAuLba(const Rendering& r)
{
    const auto& a = r.args.as<QK8_EVT_ARG_PD_AU_LBA>();
    pdAuDetails(r.out, a.pdAu);
    r.out.line(MSGID_CP_EVT_DT_EVDATA_LBA, static_cast<unsigned long long>(a.lba));
}

void rPdAuProg(const Rendering& r)
{
    const auto& a = r.args.as<QK8_EVT_ARG_PD_AU_PROG>();
    pdAuDetails(r.out, a.pdAu);
    // The range has to be tested before the table is indexed, since the code comes straight from
    // the event data.
    operationLine(r.out, a.auOperation < sizeof kAuOperationNames / sizeof kAuOperationNames[0]
                             ? kAuOperationNames[a.auOperation]
                             : nullptr);
    progress(r.out, a.auProg);
}

void rPdState(const Rendering& r)
{
    const auto& a = r.args.as<QK8_EVT_ARG_PD_STATES>();
    pdDetails(r.out, a.pd);
    r.out.line(MSGID_CP_EVT_DT_EVDATA_STATE, static_cast<int>(a.prevState), static_cast<int>(a.currentState));
}

void rPdAuStatus(const Rendering& r)
{
    const auto& a = r.args.as<QK8_EVT_ARG_PD_AU_STATUS>();
    pdAuDetails(r.out, a.pdAu);
    r.out.line(MSGID_CP_EVT_DT_EVDATA_AU_STATUS, static_cast<int>(a.prevStatus), static_cast<int>(a.currentStatus));
}

void rPci(const Rendering& r)
{
    pciIds(r, r.args.as<QK8_EVT_PCI>());
}

void rRate(const Rendering& r)
{
    const auto& a = r.args.as<QK8_EVT_ARG_RATE>();
    r.out.line(MSGID_CP_EVT_DT_EVDATA_RATE, static_cast<int>(a.prev), static_cast<int>(a.current));
}

void rPdSpare(const Rendering& r)
{
    const auto& a = r.args.as<QK8_EVT_ARG_PD_SPARE>();
    pdDetails(r.out, a.pd);
    // Bit 0 of the first spareType byte marks a dedicated spare and bit 1 affinity; they are
    // independent, so both can be set. Array numbers are listed for dedicated spares only.
    const bool dedicated = (a.spareType[0] & 1) != 0;
    const bool affinity = (a.spareType[0] & 2) != 0;
    std::string arrays;
    if (dedicated) {
        // The array numbers the entry holds.
        constexpr U32 kFirst = offsetof(QK8_EVT_ARG_PD_SPARE, associatedArrays);
        // Counts whole two-byte numbers past the fixed part: 7 bytes left give 3. With arrayCount
        // 4 the loop then prints 3 numbers, so padding zeros do not show up as array 0.
        const U32 inEntry = r.args.length > kFirst ? (r.args.length - kFirst) / 2 : 0;
        const U32 n = std::min<U32>(a.arrayCount, inEntry);
        for (U32 i = 0; i < n; ++i) {
            char number[16];
            // The separator goes in front of the second and later numbers, so arrays 1 and 5 give
            // "1, 5".
            snprintf(number, sizeof number, i == 0 ? "%d" : ", %d", static_cast<int>(r.args.at<U16>(kFirst + 2 * i)));
            arrays += number;
        }
    }
    // Covers a spare that is not dedicated as well as a dedicated one whose entry lists no arrays.
    if (arrays.empty())
        arrays = "None";
    r.out.line(MSGID_CP_EVT_DT_EVDATA_PD_SPARE, dedicated ? "Dedicated" : "", affinity ? "Yes" : "No", arrays.c_str());
    r.out.line(MSGID_COMMON_NEWLINE);
}

void rEnclIndex(const Rendering& r)
{
    const auto& a = r.args.as<QK8_EVT_ARG_ENCL_INDEX>();
    enclDetails(r.out, a.encl);
    r.out.line(MSGID_CP_EVT_DT_EVDATA_ENCL_INDEX, static_cast<int>(a.index));
}

void rPdTemp(const Rendering& r)
{
    const auto& a = r.args.as<QK8_EVT_ARG_PD_TEMP>();
    pdDetails(r.out, a.pd);
    r.out.line(MSGID_CP_EVT_DT_EVDATA_PD_TEMP, static_cast<int>(a.temperature));
}

void rPortPhy(const Rendering& r)
{
    const auto& a = r.args.as<QK8_EVT_ARG_PORT_PHY>();
    r.out.line(MSGID_CP_EVT_DT_EVDATA_PORT_PHY, static_cast<unsigned long>(a.port), static_cast<unsigned long>(a.phy));
}

void rPdMissing(const Rendering& r)
{
    const auto& a = r.args.as<QK8_EVT_ARG_PD_MISSING>();
    pdDetails(r.out, a.pd);
    r.out.line(MSGID_CP_EVT_DT_EVDATA_PD_MISSING, static_cast<unsigned long>(pdPersistentId(a.arrayRef)),
               static_cast<unsigned long>(a.row));
}

// Each line shows its drive's persistent id (the one number a line has room for).
void rPdPd(const Rendering& r)
{
    const auto& a = r.args.as<QK8_EVT_ARG_PD_PD>();
    // The drives are named by persistent id alone, without the enclosure and slot that pdDetails
    // would add.
    r.out.line(MSGID_CP_SNAPSHOT_SOURCE_TARGET_ID, pdPersistentId(a.srcPd.ref));
    r.out.line(MSGID_CP_SNAPSHOT_DEST_TARGET_ID, pdPersistentId(a.destPd.ref));
}

void rPdFru(const Rendering& r)
{
    const auto& a = r.args.as<QK8_EVT_ARG_PD_FRU>();
    pdDetails(r.out, a.pd);
    const std::string fru = r.args.text(offsetof(QK8_EVT_ARG_PD_FRU, FRU), sizeof a.FRU);
    r.out.line(MSGID_CP_EVT_DT_EVDATA_PD_FRU, fru.c_str());
}

void rPdLife(const Rendering& r)
{
    const auto& a = r.args.as<QK8_EVT_ARG_PD_LIFE>();
    pdDetails(r.out, a.pd);
    r.out.line(MSGID_CP_EVT_DT_EVDATA_PD_LIFE, static_cast<int>(a.life));
    r.out.line(MSGID_CP_EVT_DT_EVDATA_PD_WARNING_LEVEL, static_cast<int>(a.warningLevel));
    r.out.line(MSGID_CP_EVT_DT_EVDATA_PD_CRITICAL_LEVEL, static_cast<int>(a.criticalLevel));
}

void rCdbSense(const Rendering& r)
{
    const auto& a = r.args.as<QK8_EVT_ARG_CDB_SENSE>();
    pdDetails(r.out, a.pd);
    // Shows the length the event reports, which can be larger than the number of bytes printed
    // after it.
    r.out.line(MSGID_CP_EVT_DT_EVDATA_CDB, static_cast<int>(a.cdbLength));
    // The CDB bytes the entry holds, at most its field.
    constexpr U32 kCdb = offsetof(QK8_EVT_ARG_CDB_SENSE, cdb);
    const U32 inEntry = r.args.length > kCdb ? r.args.length - kCdb : 0;
    // Three limits apply: the reported length, the bytes left in the entry and the size of the
    // field. With a reported length of 16 and 10 bytes left in the entry, no more than 10 are
    // printed.
    const U32 n = std::min<U32>({a.cdbLength, inEntry, static_cast<U32>(sizeof a.cdb)});
    for (U32 i = 0; i < n; ++i)
        r.out.line(MSGID_COMMON_HEX16, static_cast<unsigned int>(a.cdb[i]));
    // Ends the row of CDB bytes, which are printed one message at a time.
    r.out.line(MSGID_COMMON_NEWLINE);
    char sense[48];
    // Picks three bytes at fixed positions of the sense data. An entry that ends before them reads
    // as zeros and gives "Key/ASC/ASCQ:0x0/0x0/0x0".
    snprintf(sense, sizeof sense, "Key/ASC/ASCQ:0x%x/0x%x/0x%x", static_cast<unsigned int>(a.sense[kQk8EvtSenseKeyAt]),
             static_cast<unsigned int>(a.sense[kQk8EvtSenseAscAt]),
             static_cast<unsigned int>(a.sense[kQk8EvtSenseAscqAt]));
    r.out.line(MSGID_CP_DRIVE_SENSE_KEY_INFO, sense);
}

void rDiagPass(const Rendering& r)
{
    const auto& a = r.args.as<QK8_EVT_ARG_DIAG_PASS>();
    const std::string name = r.args.text(offsetof(QK8_EVT_ARG_DIAG_PASS, testName), sizeof a.testName);
    r.out.line(MSGID_CP_EVT_DT_EVDATA_DIAG_PASS, static_cast<long>(a.passCount), name.c_str());
}

void rDiagFail(const Rendering& r)
{
    const auto& a = r.args.as<QK8_EVT_ARG_DIAG_FAIL>();
    const std::string name = r.args.text(offsetof(QK8_EVT_ARG_DIAG_FAIL, testName), sizeof a.testName);
    r.out.line(MSGID_CP_EVT_DT_EVDATA_DIAG_FAIL, static_cast<long>(a.passCount), static_cast<long>(a.offset),
               static_cast<int>(a.goodData), static_cast<int>(a.badData), name.c_str());
}

void rTime(const Rendering& r)
{
    // One millisecond value feeds two rows: the count itself, then the date it stands for as
    // seconds since the epoch in local time. The division by 1000 drops the fraction, so 1999
    // becomes second 1.
    const U64 ms = r.args.as<QK8_EVT_ARG_TIME>().time;
    r.out.line(MSGID_CP_EVT_DT_EVDATA_TIMEELPS, static_cast<int>(static_cast<U32>(ms)));
    const time_t seconds = static_cast<time_t>(ms / 1000);
    const std::string text = timeText(localtime(&seconds));
    r.out.line(MSGID_CP_EVT_DT_TIME, text.c_str());
}

void rRebuildMode(const Rendering& r)
{
    // The file has no row for this type.
    if (r.out.toFile()) {
        // This is the same row that render() prints for an argument type it has no renderer for.
        r.out.line(MSGID_CP_EVT_DT_NONE);
        return;
    }
    const U8 mode = r.args.as<QK8_EVT_ARG_CTRL_REBUILD_OPERATING_MODE>().updatedRebuildOperatingMode;
    r.out.line(MSGID_CP_EVT_DT_EVDATA_REBUILD_OPERATING_MODE, mode == 1   ? "Rebuild"
                                                              : mode == 2 ? "Host I/O"
                                                                          : "Unknown");
}

void rEnclStateChange(const Rendering& r)
{
    const auto& a = r.args.as<QK8_EVT_ARG_ENCL_STATE_CHANGE>();
    enclDetails(r.out, a.encl);
    r.out.line(MSGID_CP_EVT_DT_EVDATA_STATE, static_cast<int>(a.prevState), static_cast<int>(a.currentState));
}

void rSvnInfo(const Rendering& r)
{
    const auto& a = r.args.as<QK8_EVT_ARG_SVN_INFO>();
    // The event code, not the argument data, decides between the failure and the completion
    // wording; the two version numbers are passed in the same order to both, previous first.
    r.out.line(r.info.eventCode == QK8_EVT_FWUPDATE_EFUSE_SEC_VER_UPDATE_FAILED
                   ? MSGID_CP_EVT_DT_EVDATA_SVNINFO_EFUSE_UPDATE_FAIL
                   : MSGID_CP_EVT_DT_EVDATA_SVNINFO_EFUSE_UPDATE_COMPLETE,
               static_cast<int>(a.prevSVN), static_cast<int>(a.currentSVN));
}

// Ties an argument type to its renderer. The renderer casts the buffer to the struct of that type
// without a further check, so a wrong pairing shows garbage instead of failing.
struct ArgTypeRow {
    U16 type;
    void (*render)(const Rendering&);
};

// A new argument type needs a renderer and a row here; without the row its events print the "none"
// message. Types should be unique, because the search in render() does not stop at a match and the
// last one wins.
const ArgTypeRow kArgTypes[] = {
    {QK8_EVT_ARG_TYPE_NONE, rNone},
    {QK8_EVT_ARG_TYPE_GENERIC, rGeneric},
    {QK8_EVT_ARG_TYPE_HEX_DUMP, rHexDump},
    {QK8_EVT_ARG_TYPE_CTRL_BOOT, rCtrlBoot},
    {QK8_EVT_ARG_TYPE_LD, rLd},
    {QK8_EVT_ARG_TYPE_LD_STRIP, rLdStrip},
    {QK8_EVT_ARG_TYPE_LD_CC_CORRECTION_COUNT, rLdCorrections},
    {QK8_EVT_ARG_TYPE_LD_LBA, rLdLba},
    {QK8_EVT_ARG_TYPE_LD_LBA_PD_AU_LBA, rLdLbaPdAuLba},
    {QK8_EVT_ARG_TYPE_LD_PROG, rLdProg},
    {QK8_EVT_ARG_TYPE_LD_OPERATION_DELAYED, rLdOperationDelayed},
    {QK8_EVT_ARG_TYPE_LD_PROP, rLdProp},
    {QK8_EVT_ARG_TYPE_LD_ACCESS_POLICY, rLdAccessPolicy},
    {QK8_EVT_ARG_TYPE_LD_PROP_NAME, rLdPropName},
    {QK8_EVT_ARG_TYPE_LD_STATE, rLdState},
    {QK8_EVT_ARG_TYPE_PD, rPd},
    {QK8_EVT_ARG_TYPE_PD_AU, rPdAu},
    {QK8_EVT_ARG_TYPE_ENCL, rEncl},
    {QK8_EVT_ARG_TYPE_PD_POWER_STATE, rPdPowerState},
    {QK8_EVT_ARG_TYPE_PD_ERR, rPdErr},
    {QK8_EVT_ARG_TYPE_PD_PATHINFO, rPdPathInfo},
    {QK8_EVT_ARG_TYPE_PD_AU_LBA, rPdAuLba},
    {QK8_EVT_ARG_TYPE_PD_AU_PROG, rPdAuProg},
    {QK8_EVT_ARG_TYPE_PD_STATE, rPdState},
    {QK8_EVT_ARG_TYPE_PD_AU_STATUS, rPdAuStatus},
    {QK8_EVT_ARG_TYPE_PCI, rPci},
    {QK8_EVT_ARG_TYPE_RATE, rRate},
    {QK8_EVT_ARG_TYPE_PD_SPARE, rPdSpare},
    {QK8_EVT_ARG_TYPE_ENCL_INDEX, rEnclIndex},
    {QK8_EVT_ARG_TYPE_PD_TEMP, rPdTemp},
    {QK8_EVT_ARG_TYPE_PORT_PHY, rPortPhy},
    {QK8_EVT_ARG_TYPE_PD_MISSING, rPdMissing},
    {QK8_EVT_ARG_TYPE_PD_PD, rPdPd},
    {QK8_EVT_ARG_TYPE_PD_FRU, rPdFru},
    {QK8_EVT_ARG_TYPE_PD_LIFE, rPdLife},
    {QK8_EVT_ARG_TYPE_CDB_SENSE, rCdbSense},
    {QK8_EVT_ARG_TYPE_DIAG_PASS, rDiagPass},
    {QK8_EVT_ARG_TYPE_DIAG_FAIL, rDiagFail},
    {QK8_EVT_ARG_TYPE_TIME, rTime},
    {QK8_EVT_ARG_TYPE_CTRL_REBUILD_OPERATING_MODE, rRebuildMode},
    {QK8_EVT_ARG_TYPE_ENCL_STATE_CHANGE, rEnclStateChange},
    {QK8_EVT_ARG_TYPE_SVN_INFO, rSvnInfo},
};

// The event's argument data, as much as its entry holds.
void copyArgs(const _AK8_EVT_ARG_DATA* entry, EventArgs& args)
{
    // Without an entry the buffer keeps its zeros and length 0, so a renderer still prints its
    // fixed rows with zero values.
    if (entry == nullptr)
        return;
    // The size in the header counts the header too, so it is taken off first; a size no larger
    // than the header gives length 0 instead of wrapping. The entry must really be as long as it
    // says, since the copy relies on that size.
    const U32 size = entry->header.availableSizeInBytes;
    args.length = size > sizeof(_AK8_API_HEADER) ? std::min<U32>(size - sizeof(_AK8_API_HEADER), kArgBytes) : 0;
    memcpy(args.bytes, entry->args, args.length);
}

// Prints one event from top to bottom: sequence number, time, code with class and locale,
// description, then the rows of the renderer picked by eventArgType. The info record must not be
// null; the description and the argument entry may be. Returns -1 if a file write failed, which
// can leave the earlier rows in the file, and 0 otherwise.
int render(CtrlDataManager& ctrl, const _AK8_EVENT_INFO* info, const _AK8_EVENT_DESCRIPTION* desc,
           const _AK8_EVT_ARG_DATA* detail, FileHandle* file)
{
    EventPrinter out(file);
    out.line(MSGID_CP_EVT_DT_SEQNUM, static_cast<long long>(info->seqNumber));
    // The value is in milliseconds, so a calendar time is divided by 1000 for the seconds that
    // time_t needs. A time counted from boot has no date and is shown as a hex number instead.
    if (info->timeStampUTC > kBootTimeLimitMs) {
        time_t seconds = static_cast<time_t>(info->timeStampUTC / 1000);
        const std::string text = timeText(ctrl.getDstAdjustedLocalTime(&seconds));
        out.line(MSGID_CP_EVT_DT_TIME, text.c_str());
    } else {
        const std::string text = eventHex(info->timeStampUTC);
        out.line(MSGID_CP_EVT_DT_MS_AFTER_BOOT_TIME, text.c_str());
    }
    const char* className =
        info->eventClass < sizeof kClassNames / sizeof kClassNames[0] ? kClassNames[info->eventClass] : "Unknown";
    out.line(MSGID_CP_EVT_DT_PARAM, static_cast<int>(info->eventCode), className, static_cast<int>(info->eventLocale));
    // Stays "Unknown" for a missing description or a length of 0. Otherwise the text ends at its
    // NUL or at the given length, so it need not be terminated.
    std::string description = "Unknown";
    if (desc != nullptr && desc->length != 0)
        description.assign(desc->desc, strnlen(desc->desc, desc->length));
    out.line(MSGID_CP_EVT_DT_DSCRP, description.c_str());
    out.line(MSGID_CP_EVT_DT_EVDATA_HDR);
    EventArgs args;
    copyArgs(detail, args);
    const ArgTypeRow* row = nullptr;
    // Compares the whole table and leaves row null when the type is not listed, which is not
    // treated as an error.
    for (const ArgTypeRow& r : kArgTypes)
        if (r.type == info->eventArgType)
            row = &r;
    if (row != nullptr)
        row->render(Rendering{ctrl, out, *info, args});
    else
        out.line(MSGID_CP_EVT_DT_NONE);
    return out.failed() ? -1 : 0;
}

// Lets the public print methods use the shared detail printers outside a full event: it makes a
// printer for the given file, or for the screen when that is null, runs the callback on it and
// turns a failed write into -1.
template <typename Print>
int detail(FileHandle* file, Print print)
{
    EventPrinter out(file);
    print(out);
    return out.failed() ? -1 : 0;
}

}  // namespace

// Lower-case hex without leading zeros, so 0 gives "0x0". The longest result, 18 characters and
// the NUL, fits the buffer.
std::string eventHex(U64 value)
{
    char text[24];
    snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(value));
    return text;
}

// Gives "lun/namespace", with "-" for the part that is missing, or an empty string when both are.
// A namespace id of 0 means there is none, but a LUN value of 0 is a real LUN: with no namespace
// it gives "0/-".
std::string eventLunNsidText(U64 lun, U32 ns)
{
    // The LUN's first byte is the lowest byte of the value. Its top two bits are the addressing
    // method, and just the first two bytes are looked at.
    const U8 first = static_cast<U8>(lun), second = static_cast<U8>(lun >> 8);
    const U8 method = first >> 6;
    bool haveLun = method == 0 || method == 1;
    // Method 0 keeps the number in the second byte; method 1 adds the low six bits of the first as
    // its high part. So 0x0500 gives 5, and 0x0241, with first byte 0x41 and second 0x02, gives 1
    // * 256 + 2 = 258. For methods 2 and 3 the result is not used.
    const unsigned long long id = method == 0 ? second : ((first & 0x3Fu) << 8) | second;
    char text[48] = "";
    if (haveLun && ns != 0)
        snprintf(text, sizeof text, "%llu/%d", id, static_cast<int>(ns));
    else if (haveLun)
        snprintf(text, sizeof text, "%llu/-", id);
    else if (ns != 0)
        snprintf(text, sizeof text, "-/%d", static_cast<int>(ns));
    return text;
}

int eventCompletion(U16 progress)
{
    // Scales 0 to 65535 onto 0 to 100, rounding down, so 100 appears only at the full 65535: 32767
    // gives 49 and 65534 gives 99. The multiplication comes before the division to keep the
    // precision, and its largest product, 6553500, fits in 32 bits.
    return static_cast<int>(static_cast<U32>(progress) * 100 / 65535);
}

// Prints to the screen and returns 0 whatever happens; the format string entry is not used.
int CtrlDataManager::logEventDetail(_AK8_EVENT_INFO* eventInfo, _AK8_EVENT_DESCRIPTION* eventDesc,
                                    _AK8_EVT_ARG_DATA* eventDetail, _AK8_EVENT_FORMAT_STRING*)
{
    render(*this, eventInfo, eventDesc, eventDetail, nullptr);
    return 0;
}

// Returns -1 once a write to the file has failed, so a caller exporting many events can stop. A
// null filePtr sends the event to the screen, in the screen's wording.
int CtrlDataManager::logEventDetailToFile(_AK8_EVENT_INFO* eventInfo, _AK8_EVENT_DESCRIPTION* eventDesc,
                                          _AK8_EVT_ARG_DATA* eventDetail, _AK8_EVENT_FORMAT_STRING*,
                                          FileHandle* filePtr)
{
    return render(*this, eventInfo, eventDesc, eventDetail, filePtr);
}

// This and the three methods after it print a single detail row to the file, or to the screen for
// a null filePtr. The argument pointer is dereferenced directly and must not be null.
int CtrlDataManager::printLdDetails(QK8_EVT_ARG_LD* evtArgLdPtr, FileHandle* filePtr)
{
    return detail(filePtr, [&](EventPrinter& out) { ldDetails(out, *evtArgLdPtr); });
}

int CtrlDataManager::printPdDetails(QK8_EVT_ARG_PD* evtArgPdPtr, FileHandle* filePtr)
{
    return detail(filePtr, [&](EventPrinter& out) { pdDetails(out, *evtArgPdPtr); });
}

int CtrlDataManager::printPdAUDetails(QK8_EVT_ARG_PD_AU* evtArgPdAuPtr, FileHandle* filePtr)
{
    return detail(filePtr, [&](EventPrinter& out) { pdAuDetails(out, *evtArgPdAuPtr); });
}

int CtrlDataManager::printEnclDetails(QK8_EVT_ARG_ENCL* evtArgEnclPtr, FileHandle* filePtr)
{
    return detail(filePtr, [&](EventPrinter& out) { enclDetails(out, *evtArgEnclPtr); });
}

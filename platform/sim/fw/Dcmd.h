#pragma once
// One DCMD as the simulated firmware serves it, and the opcode -> handler table.
// Each family of requests (controller, query lists, drives, configuration and
// logical drives, enclosures) is one source file that exports its rows; a handler
// reads the request's mailbox and buffers, encodes its answer from the model
// through the wire folder's records, or refuses with a firmware status.
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/sim/instance/SimInstance.h"
#include "wire/DriverBlocks.h"
#include "wire/MpiWire.h"
#include "wire/qk8/Common.h"
#include "wire/qk8/FieldNames.h"

void simMaskCopy(void* record, U32 size, const QK8_FIELD_TABLE& table, const std::vector<std::string>& cleared);

class SimDcmd {
 public:
    SimDcmd(SimInstance& inst, const AK8_RAID_MGMT_REQUEST& req, const AK8_DRV_BUF_ENTRY* entries, U32 count);

    SimInstance& inst;
    SimController& ctrl;
    const AK8_RAID_MGMT_REQUEST& req;
    bool changed = false;  // a changing handler changed the model

    U8 b(U32 k) const { return req.mbox[k]; }
    U16 s(U32 k) const
    {
        U16 v;
        memcpy(&v, req.mbox + 2 * k, 2);
        return v;
    }
    U32 w(U32 k) const
    {
        U32 v;
        memcpy(&v, req.mbox + 4 * k, 4);
        return v;
    }

    // Request buffer k (1 is the one after the frame) when the caller reads it, with
    // its room; null when the caller gave no such buffer.
    U8* readBuffer(U32 k, U32& room) const;
    // Request buffer k when the caller sends it, with its length.
    const U8* sentBuffer(U32 k, U32& length) const;

    // A single record into read buffer k: cut at the buffer, its header marked filled.
    void put(U32 k, void* record, U32 size);
    // A record whose header the handler has filled itself.
    void putRaw(U32 k, const void* record, U32 size);
    template <typename T>
    void put(U32 k, T& record)
    {
        put(k, &record, sizeof record);
    }
    // A populated or modifiable copy of record type T: all ones but the named fields.
    template <typename T>
    void putMask(U32 k, const QK8_FIELD_TABLE& table, const std::vector<std::string>& cleared)
    {
        T copy{};
        simMaskCopy(&copy, sizeof copy, table, cleared);
        put(k, copy);
    }
    // A counted array: the header says how many elements exist; the buffer gets as
    // many whole elements as fit.
    void putArray(U32 k, U32 elementSize, U32 count, const U8* elements);
    template <typename T>
    void putArray(U32 k, const std::vector<T>& elements)
    {
        putArray(k, sizeof(T), static_cast<U32>(elements.size()), reinterpret_cast<const U8*>(elements.data()));
    }
    // A bitmap of `validBits` bits with the listed bits set.
    void putBitmap(U32 k, U32 validBits, const std::vector<U32>& bits);

    // The object a request names by its reference, in the model or in a changed copy
    // of it; null, with the request refused as the firmware refuses it, when there is
    // no such object (device not found; a drive must also be present) or when the
    // reference's sequence number is not the object's (read before the object changed).
    SimDrive* drive(QK8_REF ref) { return drive(ctrl, ref); }
    SimDrive* drive(SimController& in, QK8_REF ref);
    SimEnclosure* enclosure(QK8_REF ref);
    SimArray* array(QK8_REF ref) { return array(ctrl, ref); }
    SimArray* array(SimController& in, QK8_REF ref);
    SimVirtualDrive* virtualDrive(QK8_REF ref) { return virtualDrive(ctrl, ref); }
    SimVirtualDrive* virtualDrive(SimController& in, QK8_REF ref);
    // A present drive by its id alone, for requests that carry no sequence number.
    SimDrive* driveById(U16 id) { return driveById(ctrl, id); }
    SimDrive* driveById(SimController& in, U16 id);

    // The firmware refuses the request; nothing it wrote counts.
    void refuse(U16 status, U32 ext0 = 0, U32 ext1 = 0);
    // Refused: no device (or other object) of that id.
    void refuseNotFound(U16 id);
    bool refused() const { return fwStatus_ != 0; }
    // Done for some of its objects only: what the handler wrote stands.
    void withAlert() { fwStatus_ = QK8_DCMD_STAT_OK_WITH_ALERT; }
    // A success with information: what the handler wrote stands.
    void withInfo(U16 extStatus)
    {
        fwStatus_ = QK8_DCMD_STAT_OK_WITH_INFO;
        ext0_ = extStatus;
    }

    // Writes the transfer lengths and the status into the response.
    void finish(U8* response, U32 responseLength) const;

 private:
    const AK8_DRV_BUF_ENTRY* entries_;
    U32 count_;
    std::vector<U32> moved_;  // by data entry, from the fourth entry on
    U16 fwStatus_ = 0;
    U32 ext0_ = 0, ext1_ = 0;
};

using SimDcmdHandler = void (*)(SimDcmd&);

enum : U8 {
    SIM_DCMD_READS = 0,
    SIM_DCMD_CHANGES = 1,  // goes through the state file's lock; the handler says when it changed the model
};

struct SimDcmdRow {
    U32 opcode;
    SimDcmdHandler handler;
    U8 flags;
};

// The rows of each family.
std::span<const SimDcmdRow> simControllerDcmds();
std::span<const SimDcmdRow> simQueryDcmds();
std::span<const SimDcmdRow> simDriveDcmds();
std::span<const SimDcmdRow> simConfigDcmds();
std::span<const SimDcmdRow> simEnclosureDcmds();
std::span<const SimDcmdRow> simConfigChangeDcmds();

// The first virtual drive on that array (null: none).
const SimVirtualDrive* simFirstVdOn(const SimController& c, U16 array);
// A spare that took an array member's place on its own: the drive it replaced (0xFFFF:
// a row whose drive was gone) and the spare's state before.
struct SimSpareTakeover {
    U16 spare = 0;
    SimPdState spareWas = SimPdState::GHS;
    U16 replaced = 0xFFFF;
};
// With automatic rebuild on, each failed member and each lost row of a redundant array
// that still holds its data is taken by a fitting spare, which is rebuilt into it from
// `nowMs`; the failed member leaves the array unconfigured bad.
std::vector<SimSpareTakeover> simTakeOverSpares(SimController& c, U64 nowMs);
std::span<const SimDcmdRow> simForeignDcmds();
// A foreign drive the controller will not import: refused itself, or of a configuration
// that stays foreign whole.
bool simForeignImportRefused(const SimController& c, U16 drive);
std::span<const SimDcmdRow> simScheduleDcmds();
std::span<const SimDcmdRow> simSecurityDcmds();
std::span<const SimDcmdRow> simFunctionDcmds();
// A reset starts the function profile a select asked for: the functions follow it. True
// when that changed the model.
bool simStartRequestedProfile(SimController& c);
// The function a map gives an object (a drive id of the drive map, a target id of the
// virtual-drive map); 0xFF none.
U8 simMappedFunction(const std::vector<std::pair<U8, U16>>& map, U16 id);
// A drive a function may take: no function's yet, and neither an array's member nor a
// spare, which the configuration holds.
bool simDriveFreeForFunction(const SimController& c, U16 id);
// A reset starts the personality a set asked for, and the SID credential. True when
// that changed the model.
bool simStartRequestedPersonality(SimController& c);
// A configuration made while the controller waits to become an HBA could not be kept
// by it: refused (true) until the reset makes it one.
bool simRefusedForPersonality(SimDcmd& d);
bool simStartRequestedSid(SimController& c);
std::span<const SimDcmdRow> simSnapdumpDcmds();
std::span<const SimDcmdRow> simPerfMonDcmds();
std::span<const SimDcmdRow> simPdiDcmds();
std::span<const SimDcmdRow> simDeviceDcmds();
std::span<const SimDcmdRow> simDriveOpDcmds();
std::span<const SimDcmdRow> simEnergyPackDcmds();
std::span<const SimDcmdRow> simPhyDcmds();

// Every family, in the order the table is searched.
using SimDcmdFamily = std::span<const SimDcmdRow> (*)();
std::span<const SimDcmdFamily> simDcmdFamilies();

// The row of an opcode, or null.
const SimDcmdRow* simFindDcmd(U32 opcode);

// Fills `record` (of `size` bytes) from named field values through a field table.
void simEncodeFields(void* record, const QK8_FIELD_TABLE& table, const SimFieldValues& values);
// The same with a value for each name of `defaults` that `values` does not give, encoded
// in the order of one map holding both (without making that map on every request).
struct SimFieldDefault {
    const char* name;
    U32 value;
};
void simEncodeFields(void* record, const QK8_FIELD_TABLE& table, const SimFieldValues& values,
                     std::span<SimFieldDefault> defaults);
// Secures the drives under the controller's key (its own, or a key manager's binding,
// which it names by its identifier); without one the request is refused with
// QK8_DCMD_STAT_LOCK_KEY_NOT_PRESENT and nothing is secured.
bool simSecureUnderControllerKey(SimDcmd& d, SimController& c, std::span<const U16> drives);
// Secures the members of a virtual drive (`ld`: its target id, 0xFFFF while it is being
// made): refused, naming the first, while one of them is no self-encrypting drive.
bool simSecureVdMembers(SimDcmd& d, SimController& c, U16 ld, std::span<const U16> members);
// A field of the controller's static information as its firmware reports it: the
// description's value, else the default its objects give.
U32 simStaticInfo(const SimInstance& inst, std::string_view name);
// The logical drive ids the controller lists (its list's valid bits): every target id
// of a virtual drive lies below.
U32 simLdIdLimit(const SimInstance& inst);
// The virtual drives the controller can hold at most: the ids below `limit` that no
// drive or SES device holds.
U32 simVdCapacity(const SimController& c, U32 limit);
// Reads every leaf field of a record into named values (fields that hold other
// fields of the table are left out).
SimFieldValues simDecodeFields(const void* record, const QK8_FIELD_TABLE& table);
// A populated or modifiable copy: all ones after the header, the named fields zero.
// (declared above SimDcmd)
// Sets the named field of a record (names of the record's table).
void simSetField(void* record, const QK8_FIELD_TABLE& table, const char* name, U32 value);

// Sets a field of a record named in the call, found when the program is built
// (wire/qk8/FieldNames.h): simSetField<kTable>(&r, "name", value).
template <const QK8_FIELD_TABLE& Table>
void simSetField(void* record, std::type_identity_t<Qk8FieldName<Table>> name, U32 value)
{
    qk8SetField(record, *name.field, value);
}
// A drive, enclosure or logical-drive reference: persistent id and sequence number.
QK8_REF simDevRef(U16 id, U16 seq);
// A reference as the mailbox or a record carries it, in one word.
inline QK8_REF simRef(U32 word)
{
    QK8_REF r;
    r.ref = word;
    return r;
}
// Whether the firmware takes a request to bring the drive's power state to `to`
// (QK8_PD_POWER_STATE) now: present, not in that state already, and in a state that
// lets its power be managed by hand.
bool simPowerStateChangeable(const SimController& c, const SimDrive& d, U8 to);
// A regular record header: type 1, the record's size, filled.
void simRegularHeader(QK8_API_HEADER& h, U32 size);
void simCopyText(U8* dst, size_t room, const std::string& text);

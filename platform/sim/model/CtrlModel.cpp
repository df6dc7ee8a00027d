// Lookups, geometry and the consistency rules of a simulated controller's model.
#include "platform/sim/model/CtrlModel.h"

#include "platform/sim/model/Activity.h"
#include "platform/sim/model/Clock.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <iterator>
#include <set>

#include "wire/Ak8ImageRecords.h"
#include "wire/qk8/Drive.h"
#include "wire/qk8/DriveAu.h"
#include "wire/qk8/LogicalDrive.h"

// Keeps values_ sorted by field name, with one entry per name, which the binary search in find
// relies on. The entry stores the address of `field`, not a copy, so the field description must
// outlive this object.
void SimFieldValues::set(const QK8_FIELD& field, U32 value)
{
    // Values are mostly read in name order: a new last one is appended at once.
    auto at = values_.end();
    // An equal last name also goes to the search (>= rather than >), so setting the same field
    // twice in a row overwrites its value instead of appending a second entry.
    if (!values_.empty() && std::strcmp(values_.back().field->name, field.name) >= 0)
        at = std::lower_bound(values_.begin(), values_.end(), field.name,
                              [](const Value& v, const char* n) { return std::strcmp(v.field->name, n) < 0; });
    if (at != values_.end() && std::strcmp(at->field->name, field.name) == 0)
        at->value = value;
    else
        values_.insert(at, Value{&field, value});
}

// The pointer goes into values_, so a later set that inserts a new name can invalidate it. Null
// when the name was not set.
const SimFieldValues::Value* SimFieldValues::find(std::string_view name) const
{
    auto at = std::lower_bound(values_.begin(), values_.end(), name,
                               [](const Value& v, std::string_view n) { return v.name() < n; });
    return at != values_.end() && at->name() == name ? &*at : nullptr;
}

// A name that was never set reads as 0, the same as one set to 0; use find where the difference
// matters.
U32 SimFieldValues::get(std::string_view name) const
{
    const Value* v = find(name);
    return v ? v->value : 0;
}

namespace {

// Linear search for the first element whose `key` member equals the value. The pointer goes into
// the vector: adding or erasing elements can leave it dangling, so callers must not hold it across
// such a change.
template <typename T, typename Key>
T* findBy(std::vector<T>& v, Key T::*key, Key value)
{
    for (T& x : v)
        if (x.*key == value)
            return &x;
    return nullptr;
}

// Indexed by SimPdState, so the names must stand in the enum's order. The assertion below catches
// a missing or surplus name as long as Cpybck stays the last state, but not two that are swapped.
const char* const kPdStateNames[] = {"Onln", "Offln", "Rbld", "Failed",   "UGood", "UBad",
                                     "GHS",  "DHS",   "JBOD", "Unusable", "Cpybck"};
static_assert(std::size(kPdStateNames) == static_cast<size_t>(SimPdState::Cpybck) + 1);

// The states that simValidateController demands of each drive listed in an array, and refuses for
// a drive in none.
bool isMemberState(SimPdState s)
{
    return s == SimPdState::Onln || s == SimPdState::Offln || s == SimPdState::Rbld || s == SimPdState::Failed;
}

// Builds the place named in a validation message: at("drives", 2) gives "drives[2]".
std::string at(const char* list, size_t i)
{
    return std::string(list) + "[" + std::to_string(i) + "]";
}

// Drives' worth of data in one row of an array of n drives, 0 when the level cannot
// be built on n drives.
U32 dataDrivesOf(U8 raid, size_t n)
{
    // RAID 1 pairs the drives, so 4 give 2 and 3 give 0; RAID 5 gives up one drive and RAID 6 two,
    // so 5 drives give 4 or 3. Levels not listed give 0, which simGeometry turns into an error.
    switch (raid) {
    case 0:
        return static_cast<U32>(n);
    case 1:
        return n >= 2 && n % 2 == 0 ? static_cast<U32>(n / 2) : 0;
    case 5:
        return n >= 3 ? static_cast<U32>(n - 1) : 0;
    case 6:
        return n >= 4 ? static_cast<U32>(n - 2) : 0;
    default:
        return 0;
    }
}

}  // namespace

std::span<const char* const> simPdStateNames()
{
    return kPdStateNames;
}

std::span<const char* const> simLdStateNames()
{
    static const char* const kLdStateNames[] = {"OfLn", "Pdgd", "Dgrd", "Optl"};
    return kLdStateNames;
}

// The const lookups borrow the non-const ones through a const_cast; this holds as long as the
// non-const ones only search and change nothing.
const SimDrive* SimController::drive(U16 id) const
{
    return const_cast<SimController*>(this)->drive(id);
}

SimDrive* SimController::drive(U16 id)
{
    return findBy(drives, &SimDrive::id, id);
}

const SimEnclosure* SimController::enclosure(U16 id) const
{
    return const_cast<SimController*>(this)->enclosure(id);
}

SimEnclosure* SimController::enclosure(U16 id)
{
    return findBy(enclosures, &SimEnclosure::id, id);
}

// Expanders without a logical id, after the controller.
constexpr U64 kExpanderAddressStep = 0x100;

// The fallback is the enclosure's position in the list: the third one gets the controller's
// address + 0x102. `e` must therefore be an element of c.enclosures itself, never a copy, and the
// address shifts when an enclosure before it is removed.
U64 simExpanderAddress(const SimController& c, const SimEnclosure& e)
{
    if (e.logicalId)
        return e.logicalId;
    return c.sasAddress + kExpanderAddressStep + static_cast<U64>(&e - c.enclosures.data());
}

namespace {

// The wide port of controller phys an enclosure's expander is cabled to (its phys are
// group * kSimWidePort on), -1 for none.
int uplinkGroup(const SimController& c, const SimEnclosure& e)
{
    // With direct attachment there is no expander to cable, and an expander behind another one has
    // no controller phys of its own.
    if (c.directAttach || e.expander.behind != kSimNoEnclosure)
        return -1;
    const size_t count = std::max(c.phys, kSimMinControllerPhys);
    // Wide ports are handed out in list order, and only enclosures cabled straight to the
    // controller use one up. If a port were 4 phys wide and the controller had 8, the first two
    // such enclosures would get groups 0 and 1 and the third -1.
    size_t group = 0;
    for (const SimEnclosure& x : c.enclosures) {
        // Stops once the next group no longer fits whole: a port is never made of fewer phys than
        // kSimWidePort.
        if ((group + 1) * kSimWidePort > count)
            break;
        if (x.expander.behind != kSimNoEnclosure)
            continue;
        if (&x == &e)
            return static_cast<int>(group);
        ++group;
    }
    return -1;
}

}  // namespace

// Lists the phys of the group uplinkGroup finds, so group 1 starts at phy kSimWidePort. Empty for
// an enclosure without a port of its own.
std::vector<U8> simUplinkPhys(const SimController& c, const SimEnclosure& e)
{
    std::vector<U8> phys;
    if (const int group = uplinkGroup(c, e); group >= 0)
        for (U8 n = 0; n < kSimWidePort; ++n)
            phys.push_back(static_cast<U8>(group * kSimWidePort + n));
    return phys;
}

// In an enclosure a drive needs both its slot switched on and a path to it. Without a known
// enclosure there is no slot to look up, and the drive counts as present.
bool SimController::present(const SimDrive& d) const
{
    const SimEnclosure* e = enclosure(d.enclosure);
    return !e || (std::find(e->slotsOff.begin(), e->slotsOff.end(), d.slot) == e->slotsOff.end() && reached(d));
}

// Goes one level up at most: an expander behind a second one takes that one's answer, while
// anything deeper, an unknown upstream or an expander behind itself counts as reached. This bound
// also keeps a description whose expanders form a ring from recursing without end.
bool SimController::reached(const SimEnclosure& e) const
{
    if (e.expander.behind != kSimNoEnclosure) {
        const SimEnclosure* up = enclosure(e.expander.behind);
        return !up || up == &e || up->expander.behind != kSimNoEnclosure || reached(*up);
    }
    // Asked for every drive a walk over an expander's phys sees: no list of the phys made.
    const int group = uplinkGroup(*this, e);
    // No group means there is no phy whose state could cut the enclosure off.
    if (group < 0)
        return true;
    // One linking phy keeps the whole wide port up; the enclosure is lost only when every phy of
    // the group is disabled.
    for (U8 n = 0; n < kSimWidePort; ++n)
        if (phyLinks(static_cast<U8>(group * kSimWidePort + n)))
            return true;
    return false;
}

// Two entries are one enclosure when either names the other as partner, or when some third entry
// names both. Longer chains of partners are not followed.
bool SimController::sameEnclosure(const SimEnclosure& a, const SimEnclosure& b) const
{
    auto names = [](const SimEnclosure& x, U16 id) {
        return std::find(x.partners.begin(), x.partners.end(), id) != x.partners.end();
    };
    if (&a == &b || names(a, b.id) || names(b, a.id))
        return true;
    return std::any_of(enclosures.begin(), enclosures.end(),
                       [&](const SimEnclosure& x) { return names(x, a.id) && names(x, b.id); });
}

// A phy with no entry in sasPhys counts as enabled, so a description needs to list only those that
// differ.
bool SimController::phyLinks(U8 number) const
{
    for (const SimSasPhy& p : sasPhys)
        if (p.number == number)
            return !p.disabled;
    return true;
}

// An enclosure whose expander is cut off stays listed while an NVMe drive in it is still reached
// over lanes of its own.
bool SimController::listed(const SimEnclosure& e) const
{
    return reached(e) || std::any_of(drives.begin(), drives.end(), [&](const SimDrive& d) {
               return d.enclosure == e.id && d.iface == SimInterface::NVMe && reached(d);
           });
}

bool SimController::reached(const SimDrive& d) const
{
    // An NVMe drive on lanes of the controller goes with them: reached while one of
    // them is on, whatever becomes of the SAS side.
    if (d.iface == SimInterface::NVMe && d.wwn) {
        // The drive's wwn is matched with the lanes' wwid; a wwn of 0 was kept out above, as it
        // would match each lane whose wwid is 0. The flag tells "has lanes, all disabled" (not
        // reached) from "has no lanes", which falls through to the enclosure's expander.
        bool onLanes = false;
        for (const SimPcieLane& l : pcieLanes)
            if (l.wwid == d.wwn) {
                if (!l.disabled)
                    return true;
                onLanes = true;
            }
        if (onLanes)
            return false;
    }
    // The whole enclosure is behind its expander: NVMe drives in it are known by it too.
    const SimEnclosure* e = enclosure(d.enclosure);
    return !e || reached(*e);
}

const SimArray* SimController::array(U16 index) const
{
    return const_cast<SimController*>(this)->array(index);
}

SimArray* SimController::array(U16 index)
{
    return findBy(arrays, &SimArray::index, index);
}

const SimVirtualDrive* SimController::virtualDrive(U16 targetId) const
{
    return findBy(const_cast<std::vector<SimVirtualDrive>&>(virtualDrives), &SimVirtualDrive::targetId, targetId);
}

SimVirtualDrive* SimController::virtualDrive(U16 targetId)
{
    return findBy(virtualDrives, &SimVirtualDrive::targetId, targetId);
}

// Says in words who holds a device id, for error messages; empty when nobody does. Drives, SES
// devices and virtual drives share one id space, and the first holder in that order is named. A
// sesId of 0xFFFF means the enclosure has no SES device.
std::string SimController::holderOf(U16 id) const
{
    if (const SimDrive* d = drive(id))
        return "drive " + std::to_string(d->id);
    for (const SimEnclosure& e : enclosures)
        if (e.sesId != 0xFFFF && e.sesId == id)
            return "the SES device of enclosure " + std::to_string(e.id);
    if (virtualDrive(id))
        return "virtual drive " + std::to_string(id);
    return {};
}

// The lowest id from `from` up that no drive, SES device or virtual drive holds: with 5 and 6
// taken, asking from 5 gives 7. A result of 0xFFFF means none was free, so callers have to check
// for it.
U16 SimController::freeDeviceId(U16 from) const
{
    std::set<U16> held;
    for (const SimDrive& d : drives)
        held.insert(d.id);
    for (const SimEnclosure& e : enclosures)
        held.insert(e.sesId);
    for (const SimVirtualDrive& vd : virtualDrives)
        held.insert(vd.targetId);
    U32 id = from;
    while (id < 0xFFFF && held.count(static_cast<U16>(id)))
        ++id;
    return static_cast<U16>(id);
}

U64 simNow()
{
    return simWallMs() / 1000;
}

// `now` is in seconds and progress in 1/65535. totalSecs is the time of a whole run, from nothing
// to done: with 200, starting at 0, 50 seconds give 50 * 65535 / 200 = 16383. An operation that is
// suspended, still or without a start keeps its stored progress, as does one whose start lies
// ahead of the clock.
U16 simOperationProgress(const SimOperation& op, U64 now)
{
    if (!op.startedAt || op.suspended || op.still || now <= op.startedAt)
        return op.progress;
    // A requested operation runs through in about a hundred seconds, one described at
    // the rate it came to its progress with.
    const U64 ran = now - op.startedAt;
    U64 p = op.progress + (op.totalSecs ? ran * 65535 / op.totalSecs : ran * 655);
    // Clamped before the cast: at the default rate 101 seconds give 66155, which would wrap to a
    // small number in 16 bits.
    return static_cast<U16>(p > 0xFFFF ? 0xFFFF : p);
}

// Gives the end in seconds on the same scale as startedAt, or all ones when the operation does not
// end by itself. Full progress is tested first, so a finished operation reports its start even
// while suspended. Both rates must stay those of simOperationProgress.
U64 simOperationEndsAt(const SimOperation& op)
{
    if (op.progress >= 0xFFFF)
        return op.startedAt;
    if (!op.startedAt || op.suspended || op.still)
        return ~0ull;
    // The divisions round up, or progress would still be short at the reported end. From 0 at the
    // default rate (65535 + 654) / 655 = 101 seconds, since 100 would reach only 65500.
    const U64 left = 0xFFFFu - op.progress;
    // The inverse of simOperationProgress: the least time whose share covers what is left.
    const U64 secs = op.totalSecs ? (left * op.totalSecs + 65534) / 65535 : (left + 654) / 655;
    return op.startedAt + secs;
}

const SimHotSpare* SimController::spareOf(U16 id) const
{
    return findBy(const_cast<std::vector<SimHotSpare>&>(hotSpares), &SimHotSpare::drive, id);
}

// Finds only drives still listed as members; one whose row was marked missing is no longer found
// here. Null when no array has it.
const SimArray* SimController::arrayOf(U16 id) const
{
    for (const SimArray& a : arrays)
        if (std::find(a.drives.begin(), a.drives.end(), id) != a.drives.end())
            return &a;
    return nullptr;
}

// The sequence sits in the upper 16 bits of ref and the lower 16 stay as they are: 0xFFFF0012
// becomes 0x00010012, as the step passes over 0.
void SimController::bumpRef()
{
    U16 seq = static_cast<U16>(ref >> 16);
    simStepSeq(seq);
    ref = (ref & 0xFFFFu) | (static_cast<U32>(seq) << 16);
}

// Counts from 0xFFFF on to 1, so a stepped sequence is never 0.
void simStepSeq(U16& seq)
{
    seq = static_cast<U16>(seq + 1);
    if (seq == 0)
        seq = 1;
}

// The power of two of the strip in 512-byte blocks: 64 KiB is 128 blocks, code 7. A size that is
// no power of two is rounded down.
U8 simStripCode(U32 stripKiB)
{
    U8 code = 0;
    for (U32 blocks = stripKiB * 2; blocks > 1; blocks >>= 1)
        ++code;
    return code;
}

// `drives` holds only the members still there, in row order, and `lost` names the rows that are
// gone, so a row number is not an index into `drives`. In an array of three rows with drives {10,
// 12} and row 1 lost, row 0 gives 10, row 1 gives 0xFFFF and row 2 gives 12.
U16 SimArray::memberAt(size_t row, const SimLostMember** place) const
{
    size_t present = 0;
    for (size_t r = 0; r < rows(); ++r) {
        const SimLostMember* gone = nullptr;
        for (const SimLostMember& l : lost)
            if (l.row == r)
                gone = &l;
        if (r == row) {
            // Set to null for a row that is filled. For a row beyond the array it is not written
            // at all, so the caller should initialise it.
            if (place)
                *place = gone;
            return gone ? 0xFFFF : (present < drives.size() ? drives[present] : 0xFFFF);
        }
        if (!gone)
            ++present;
    }
    return 0xFFFF;
}

// Turns a member into a lost row and returns its array, or null when the drive is in none. Virtual
// drive states are not worked out again here; simFollowMembers does that.
SimArray* simMarkMissing(SimController& c, SimDrive& d)
{
    for (SimArray& a : c.arrays) {
        for (size_t row = 0; row < a.rows(); ++row) {
            if (a.memberAt(row) != d.id)
                continue;
            // These two steps belong together: until the lost row is recorded, memberAt would
            // count the members behind the gap one row too early. The enclosure and slot keep the
            // place the drive was in.
            a.drives.erase(std::find(a.drives.begin(), a.drives.end(), d.id));
            a.lost.push_back({static_cast<U16>(row), d.enclosure, d.slot});
            d.state = SimPdState::UBad;
            d.activity.missing = false;
            return &a;
        }
    }
    return nullptr;
}

// Puts a drive into a row that is lost; for a row still filled it would push the later members on
// by one. The drive's own state is left to the caller.
void simFillLostRow(SimArray& a, U16 row, U16 drive)
{
    // The place in `drives` is the number of filled rows before this one, counted while both lists
    // are still unchanged. With drives {10, 12} and row 1 lost, drive 15 goes to index 1, giving
    // {10, 15, 12}.
    size_t present = 0;
    for (size_t r = 0; r < row; ++r)
        if (a.memberAt(r) != 0xFFFF)
            ++present;
    a.drives.insert(a.drives.begin() + static_cast<std::ptrdiff_t>(present), drive);
    std::erase_if(a.lost, [&](const SimLostMember& l) { return l.row == row; });
}

bool simOnArray(const SimVirtualDrive& vd, U16 array)
{
    return vd.array == array || std::find(vd.spans.begin(), vd.spans.end(), array) != vd.spans.end();
}

// The first array, then the further spans in their given order. simValidateController compares
// these lists whole, so {1, 2} and {2, 1} count as different spans.
std::vector<U16> simVdArrays(const SimVirtualDrive& vd)
{
    std::vector<U16> all{vd.array};
    all.insert(all.end(), vd.spans.begin(), vd.spans.end());
    return all;
}

// Works out what one array offers a virtual drive of this level and strip. `g` is reset first and
// may be half filled after a failure; `why` is written only then. Only members still listed are
// measured, but lost rows count towards the width.
bool simGeometry(const SimController& c, const SimArray& a, U8 raid, U32 stripKiB, SimGeometry& g, std::string& why)
{
    g = SimGeometry{};
    g.dataDrives = dataDrivesOf(raid, a.rows());
    if (!g.dataDrives) {
        why = "RAID " + std::to_string(raid) + " cannot be built on " + std::to_string(a.rows()) + " drives";
        return false;
    }
    U64 smallest = ~0ull;
    for (size_t i = 0; i < a.drives.size(); ++i) {
        const SimDrive* d = c.drive(a.drives[i]);
        if (!d) {
            why = "no drive " + std::to_string(a.drives[i]);
            return false;
        }
        if (i == 0)
            g.blockSize = d->blockSize;
        else if (d->blockSize != g.blockSize) {
            why = "drives of one array with different block sizes";
            return false;
        }
        // Each member gives only as much as the smallest one has.
        smallest = std::min(smallest, simCoercedBlocks(*d));
    }
    // In the drives' own blocks: 64 KiB is 128 blocks of 512 bytes, or 16 of 4096.
    g.stripBlocks = static_cast<U64>(stripKiB) * 1024 / g.blockSize;
    if (!g.stripBlocks) {
        why = "strip smaller than a block";
        return false;
    }
    // Rounded down to whole strips. The array's own limit can only make this smaller, and 0 means
    // it has none: a limit of 100000 blocks with strips of 128 leaves 781 * 128 = 99968.
    g.extentBlocks = smallest / g.stripBlocks * g.stripBlocks;
    if (a.extentBlocks && a.extentBlocks < g.extentBlocks)
        g.extentBlocks = a.extentBlocks / g.stripBlocks * g.stripBlocks;
    return true;
}

// 2 for NVMe whatever its medium, 1 for other SSDs, 0 for the rest. Only the first remaining
// member of the first array is asked; with no such drive the answer is 0.
size_t simVdMedium(const SimController& c, const SimVirtualDrive& vd)
{
    const SimArray* a = c.array(vd.array);
    const SimDrive* d = a && !a->drives.empty() ? c.drive(a->drives[0]) : nullptr;
    return !d ? 0 : d->iface == SimInterface::NVMe ? 2 : d->medium == SimMedium::SSD ? 1 : 0;
}

// An identifier whose top digit is 6, followed by the low bits of the controller's address moved
// up one byte, plus the drive's identity. Address 0x5000000000001234 with identity 3 gives
// 0x6000000000123403. The last mask keeps a carry out of the top digit.
U64 simVdNaa(const SimController& c, const SimVirtualDrive& vd)
{
    return (6ull << 60) | ((((c.sasAddress << 8) & 0x0FFFFFFFFFFFFF00ull) + vd.identity) & 0x0FFFFFFFFFFFFFFFull);
}

namespace {
// Spreads a virtual drive's blocks over the data drives of all its spans: 6000 blocks of RAID 5 on
// two spans of four drives take 6000 / (3 * 2) = 1000 on each. 0 when the array is gone or its
// geometry cannot be worked out.
U64 blocksPerDrive(const SimController& c, const SimVirtualDrive& vd, U64 blocks)
{
    const SimArray* a = c.array(vd.array);
    SimGeometry g;
    std::string why;
    if (!a || !simGeometry(c, *a, vd.raid, vd.stripKiB, g, why))
        return 0;
    return blocks / (static_cast<U64>(g.dataDrives) * (1 + vd.spans.size()));
}
}  // namespace

U64 simVdBlocksPerDrive(const SimController& c, const SimVirtualDrive& vd)
{
    return blocksPerDrive(c, vd, vd.sizeBlocks);
}

U64 simVdHeldBlocks(const SimVirtualDrive& vd)
{
    // An expansion under way already holds the space it grows into; the drive keeps its size until it ends.
    U64 blocks = vd.sizeBlocks;
    // The larger size is taken, so an expansion whose grown size is not known (0) does not shrink
    // what the drive holds.
    for (const SimOperation& op : vd.operations)
        if (op.kind == QK8_LD_OPERATION_OCE)
            blocks = std::max(blocks, op.grownBlocks);
    return blocks;
}

U64 simVdHeldBlocksPerDrive(const SimController& c, const SimVirtualDrive& vd)
{
    return blocksPerDrive(c, vd, simVdHeldBlocks(vd));
}

U64 simVdStartBlock(const SimController& c, const SimVirtualDrive& vd)
{
    return vd.startBlock != kSimStartNotGiven ? vd.startBlock : simArrayUsedEnd(c, vd.array, &vd);
}

// The end of the last virtual drive on the array, in blocks of each member; gaps before it are not
// seen. Drives without a start yet are passed over, as they have no place. `skip` is compared by
// address, so it must point into c.virtualDrives.
U64 simArrayUsedEnd(const SimController& c, U16 array, const SimVirtualDrive* skip)
{
    U64 end = 0;
    for (const SimVirtualDrive& o : c.virtualDrives)
        if (&o != skip && o.startBlock != kSimStartNotGiven && simOnArray(o, array))
            end = std::max(end, o.startBlock + simVdHeldBlocksPerDrive(c, o));
    return end;
}

// The length of the free run that begins at `from`, up to the next virtual drive or the end of the
// array; 0 when `from` lies within a drive or past the end. On 1000 blocks with drives at 0 to 300
// and 600 to 800, asking from 300 gives 300, from 100 gives 0 and from 800 gives 200.
U64 simFreeFrom(const SimController& c, U16 array, U64 from, U64 extentBlocks, const SimVirtualDrive* skip)
{
    U64 next = extentBlocks;
    for (const SimVirtualDrive& o : c.virtualDrives) {
        if (&o == skip || o.startBlock == kSimStartNotGiven || !simOnArray(o, array))
            continue;
        U64 end = o.startBlock + simVdHeldBlocksPerDrive(c, o);
        if (from >= o.startBlock && from < end)
            return 0;
        if (o.startBlock >= from)
            next = std::min(next, o.startBlock);
    }
    return next > from ? next - from : 0;
}

// Rounds down to whole MiB: with 512-byte blocks that is 2048 at a time, so 1000000 becomes
// 999424. A block size of 0, or one above a MiB, leaves the size as it is instead of dividing by
// zero.
U64 simCoercedBlocks(U64 unitBlocks, U32 blockSize)
{
    U64 mib = blockSize ? (1u << 20) / blockSize : 0;
    return mib ? unitBlocks / mib * mib : unitBlocks;
}

U64 simCoercedBlocks(const SimDrive& d)
{
    // Each unit is rounded by itself, then they are added up: 6200 blocks of 512 bytes in two
    // units give 2 * 2048 = 4096, where rounding the whole would give 6144.
    U32 units = d.luns ? d.luns : 1;
    return units * simCoercedBlocks(d.sizeBlocks / units, d.blockSize);
}

// Coarser than the model's states: UGood and UBad share one code, and so do both kinds of spare.
// simAuStatus is what tells a bad drive from a good one. Without a default label, compilers can
// warn about a state added to the enum but not here.
U16 simPdStateCode(SimPdState s)
{
    switch (s) {
    case SimPdState::Onln:
    case SimPdState::Offln:
    case SimPdState::Rbld:
    case SimPdState::Failed:
    case SimPdState::Cpybck:
        return QK8_PD_STATE_RAID_CONFIGURED;
    case SimPdState::GHS:
    case SimPdState::DHS:
        return QK8_PD_STATE_RAID_HOT_SPARE;
    case SimPdState::JBOD:
        return QK8_PD_STATE_HOST;
    case SimPdState::Unusable:
        return QK8_PD_STATE_UNUSABLE;
    case SimPdState::UGood:
    case SimPdState::UBad:
        return QK8_PD_STATE_UNCONFIGURED;
    }
    return QK8_PD_STATE_UNKNOWN;
}

U16 simAuStatus(SimPdState s)
{
    switch (s) {
    case SimPdState::Onln:
        return QK8_PD_AU_STATUS_RAID_ONLINE;
    case SimPdState::Offln:
        return QK8_PD_AU_STATUS_RAID_OFFLINE;
    case SimPdState::Rbld:
        return QK8_PD_AU_STATUS_RAID_REBUILD;
    case SimPdState::Failed:
        return QK8_PD_AU_STATUS_RAID_FAILED;
    case SimPdState::Cpybck:
        return QK8_PD_AU_STATUS_RAID_COPYBACK;
    case SimPdState::UBad:
        return QK8_PD_AU_STATUS_BAD;
    case SimPdState::Unusable:
        return QK8_PD_AU_STATUS_UNUSABLE;
    // Spares, JBOD and unconfigured good drives all land here, so a new state counts as good
    // unless it gets a case of its own.
    default:
        return QK8_PD_AU_STATUS_GOOD;
    }
}

namespace {

// Severity of a virtual drive state: degraded is worse than partially degraded.
int severity(U8 state)
{
    switch (state) {
    case QK8_LD_STATE_OFFLINE:
        return 3;
    case QK8_LD_STATE_DEGRADED:
        return 2;
    case QK8_LD_STATE_PARTIALLY_DEGRADED:
        return 1;
    default:
        return 0;
    }
}

// The state one array gives a drive of this level. Lost rows and members that are not online or
// cannot be reached all count as missing, a rebuilding one too, as its data is not complete. RAID
// 6 with one lost row and one rebuilding member has 2 missing and is degraded.
U8 spanState(const SimController& c, const SimArray& a, U8 raid)
{
    size_t rows = a.rows(), missing = a.lost.size();
    for (U16 id : a.drives) {
        const SimDrive* d = c.drive(id);
        if (!d || d->state != SimPdState::Onln || !c.reached(*d))
            ++missing;
    }
    if (!missing)
        return QK8_LD_STATE_OPTIMAL;
    switch (raid) {
    case 1:
        return missing < rows ? QK8_LD_STATE_DEGRADED : QK8_LD_STATE_OFFLINE;
    case 5:
        return missing == 1 ? QK8_LD_STATE_DEGRADED : QK8_LD_STATE_OFFLINE;
    case 6:
        return missing == 1   ? QK8_LD_STATE_PARTIALLY_DEGRADED
               : missing == 2 ? QK8_LD_STATE_DEGRADED
                              : QK8_LD_STATE_OFFLINE;
    // RAID 0 has nothing to make up for a missing drive, so the first one takes it offline.
    default:
        return QK8_LD_STATE_OFFLINE;
    }
}

}  // namespace

// Worked out afresh from the members, without looking at the stored vd.state. The worst span
// decides, since the data runs over all of them; an array that does not exist counts as offline.
U8 simVdState(const SimController& c, const SimVirtualDrive& vd)
{
    U8 worst = QK8_LD_STATE_OPTIMAL;
    for (U16 index : simVdArrays(vd)) {
        const SimArray* a = c.array(index);
        U8 s = a ? spanState(c, *a, vd.raid) : static_cast<U8>(QK8_LD_STATE_OFFLINE);
        if (severity(s) > severity(worst))
            worst = s;
    }
    return worst;
}

// Brings the stored states in line with the drives, and has to run after a change to a drive's
// state, its array or its path. simAdvance calls it after each act, before it compares states to
// report changes.
void simFollowMembers(SimController& c)
{
    for (SimVirtualDrive& vd : c.virtualDrives) {
        vd.state = simVdState(c, vd);
        // A check compares every member's data: it ends when a member no longer has it.
        if (vd.state != QK8_LD_STATE_OPTIMAL)
            std::erase_if(vd.operations, [](const SimOperation& op) { return op.kind == QK8_LD_OPERATION_CC; });
    }
}

// Judges this array alone, by the level of the virtual drives on it; the state of their other
// spans plays no part. An array that carries no virtual drive is never lost.
bool simArrayLost(const SimController& c, const SimArray& a)
{
    return std::any_of(c.virtualDrives.begin(), c.virtualDrives.end(), [&](const SimVirtualDrive& vd) {
        return simOnArray(vd, a.index) && spanState(c, a, vd.raid) == QK8_LD_STATE_OFFLINE;
    });
}

// Ends the rebuilds that have no data left to rebuild from, and returns their drives. simAdvance
// recognises a failed rebuild by just this step from Rbld to Offln, so other code should not make
// it for another reason. Neither state counts as online, so the change does not alter which arrays
// are lost.
std::vector<U16> simFailLostRebuilds(SimController& c)
{
    std::vector<U16> failed;
    for (const SimArray& a : c.arrays) {
        if (!simArrayLost(c, a))
            continue;
        for (U16 id : a.drives) {
            SimDrive* d = c.drive(id);
            if (!d || d->state != SimPdState::Rbld)
                continue;
            d->state = SimPdState::Offln;
            // Only a rebuild is cleared; another kind of operation recorded on the drive stays.
            if (d->activity.op.kind == QK8_PD_AU_OPERATION_REBUILD)
                d->activity.op = SimDriveOp{};
            simStepSeq(d->seq);
            failed.push_back(id);
        }
    }
    return failed;
}

// Checks a described model and completes it on the way: whether a spare is dedicated, and the
// start and size of virtual drives given without them. It stops at the first breach, with its
// place and reason in `why`; what was filled in before stays. The order counts, since later checks
// use the sets and values of earlier ones.
bool simValidateController(SimController& c, std::string& why)
{
    auto fail = [&](const std::string& where, const std::string& reason) {
        why = where + ": " + reason;
        return false;
    };
    // deviceIds collects SES devices and drives together, and the virtual drives' target ids are
    // held against it further down.
    std::set<U16> encls, deviceIds;
    for (size_t i = 0; i < c.enclosures.size(); ++i) {
        const SimEnclosure& e = c.enclosures[i];
        if (!encls.insert(e.id).second)
            return fail(at("enclosures", i) + ".id", "enclosure " + std::to_string(e.id) + " given twice");
        if (e.sesId != 0xFFFF && !deviceIds.insert(e.sesId).second)
            return fail(at("enclosures", i) + ".sesId", "device id " + std::to_string(e.sesId) + " given twice");
    }
    std::set<std::pair<U16, U16>> slots;
    for (size_t i = 0; i < c.drives.size(); ++i) {
        const SimDrive& d = c.drives[i];
        if (!deviceIds.insert(d.id).second)
            return fail(at("drives", i) + ".id", "device id " + std::to_string(d.id) + " given twice");
        // 0xFFFF stands for a drive in no enclosure, which has no slot to check.
        if (d.enclosure != 0xFFFF) {
            const SimEnclosure* e = c.enclosure(d.enclosure);
            if (!e)
                return fail(at("drives", i) + ".enclosure", "no enclosure " + std::to_string(d.enclosure));
            if (d.slot >= e->slots)
                return fail(at("drives", i) + ".slot", "slot " + std::to_string(d.slot) + " beyond enclosure " +
                                                           std::to_string(e->id) + " of " + std::to_string(e->slots) +
                                                           " slots");
            if (!slots.insert({d.enclosure, d.slot}).second)
                return fail(at("drives", i) + ".slot", "slot " + std::to_string(d.slot) + " of enclosure " +
                                                           std::to_string(d.enclosure) + " holds two drives");
        }
        if (d.sizeBlocks == 0)
            return fail(at("drives", i) + ".sizeBlocks", "a drive needs a size");
        // A drive of this controller's own secured under its key names the key it holds.
        if (d.security.secured && d.security.fwManaged && !d.foreign && !c.features.lockKey.held())
            return fail(at("drives", i) + ".security.fwManaged",
                        "secured under the controller's key, which holds none");
    }
    // A pending security version is the running image's (when it is described), not
    // committed yet.
    const std::vector<SimFlashComponent>& runningCopy = c.flash.copies[c.flash.bootCopy & 1];
    const auto app = std::find_if(runningCopy.begin(), runningCopy.end(),
                                  [](const SimFlashComponent& f) { return f.signature == MPI3_CI_SIG_APP; });
    if (const SimPlatformSecurity& p = c.features.platformSecurity;
        p.present && p.pendingSvn && app != runningCopy.end()) {
        // The security version is the top byte of the component's version: 0x05000000 gives 5. A
        // pending 5 over a committed 4 passes, over a committed 5 it fails. When the running copy
        // lists no such image there is nothing to compare with.
        const U32 running = app->securityVersion;
        if (p.pendingSvn != running >> 24 || p.pendingSvn <= p.svn)
            return fail("features.platformSecurity.pendingSvn", "not the running image's security version " +
                                                                    std::to_string(running >> 24) +
                                                                    " above the committed " + std::to_string(p.svn));
    }
    std::set<U16> indexes, members;
    for (size_t i = 0; i < c.arrays.size(); ++i) {
        const SimArray& a = c.arrays[i];
        if (!indexes.insert(a.index).second)
            return fail(at("arrays", i) + ".index", "array " + std::to_string(a.index) + " given twice");
        if (a.drives.empty())
            return fail(at("arrays", i) + ".drives", "an array needs drives");
        std::set<U16> lostRows;
        // Each lost row must lie within the array and be named once, or memberAt would assign
        // drives to the wrong rows.
        for (const SimLostMember& l : a.lost)
            if (l.row >= a.rows() || !lostRows.insert(l.row).second)
                return fail(at("arrays", i) + ".lost", "row " + std::to_string(l.row) + " is not a free row");
        for (U16 id : a.drives) {
            const SimDrive* d = c.drive(id);
            if (!d)
                return fail(at("arrays", i) + ".drives", "no drive " + std::to_string(id));
            if (!members.insert(id).second)
                return fail(at("arrays", i) + ".drives", "drive " + std::to_string(id) + " is in two arrays");
            if (!isMemberState(d->state))
                return fail(at("arrays", i) + ".drives",
                            "drive " + std::to_string(id) + " is in an array but not in an array member's state");
        }
    }
    // The reverse of the check above, possible only now that `members` holds the drives of all
    // arrays.
    for (size_t i = 0; i < c.drives.size(); ++i)
        if (isMemberState(c.drives[i].state) && !members.count(c.drives[i].id))
            return fail(at("drives", i) + ".state", "an array member's state for a drive in no array");
    std::set<U16> spares;
    for (size_t i = 0; i < c.hotSpares.size(); ++i) {
        SimHotSpare& s = c.hotSpares[i];
        const SimDrive* d = c.drive(s.drive);
        if (!d)
            return fail(at("hotSpares", i) + ".drive", "no drive " + std::to_string(s.drive));
        if (!spares.insert(s.drive).second)
            return fail(at("hotSpares", i) + ".drive", "drive " + std::to_string(s.drive) + " is a spare twice");
        if (members.count(s.drive))
            return fail(at("hotSpares", i) + ".drive", "drive " + std::to_string(s.drive) + " is in an array");
        // Derived from the list of arrays, whatever was given, and needed before the state check
        // below, which picks DHS or GHS by it.
        s.dedicated = !s.arrays.empty();
        for (U16 a : s.arrays)
            if (!c.array(a))
                return fail(at("hotSpares", i) + ".arrays", "no array " + std::to_string(a));
        if (d->state != (s.dedicated ? SimPdState::DHS : SimPdState::GHS))
            return fail(at("hotSpares", i) + ".drive",
                        "drive " + std::to_string(s.drive) + " is not in the state " + (s.dedicated ? "DHS" : "GHS"));
    }
    for (size_t i = 0; i < c.drives.size(); ++i)
        if ((c.drives[i].state == SimPdState::GHS || c.drives[i].state == SimPdState::DHS) &&
            !spares.count(c.drives[i].id))
            return fail(at("drives", i) + ".state", "a spare's state for a drive that is no spare");
    std::set<U16> targets;
    for (size_t i = 0; i < c.virtualDrives.size(); ++i) {
        SimVirtualDrive& vd = c.virtualDrives[i];
        std::string where = at("virtualDrives", i);
        if (!targets.insert(vd.targetId).second)
            return fail(where + ".targetId", "target id " + std::to_string(vd.targetId) + " given twice");
        // Passthrough finds a device by its persistent id alone.
        if (deviceIds.count(vd.targetId))
            return fail(where + ".targetId",
                        "device id " + std::to_string(vd.targetId) + " is held by " + c.holderOf(vd.targetId));
        const SimArray* a = c.array(vd.array);
        if (!a)
            return fail(where + ".array", "no array " + std::to_string(vd.array));
        // A power of two from 8 to 1024. The mask clears the lowest set bit, so anything left over
        // shows a second one: 96 & 95 is 64, and 96 is refused.
        if (vd.stripKiB < 8 || vd.stripKiB > 1024 || (vd.stripKiB & (vd.stripKiB - 1)))
            return fail(where + ".stripKiB", "not a strip size");
        // A spanned drive has its arrays to itself, all of one row width.
        for (U16 s : vd.spans) {
            const SimArray* other = c.array(s);
            if (!other || s == vd.array)
                return fail(where + ".spans", "no array " + std::to_string(s) + " for a further span");
            // Equal width lets the first array's count of data drives stand for every span in the
            // sums below.
            if (other->rows() != a->rows())
                return fail(where + ".spans", "array " + std::to_string(s) + " has another number of drives");
        }
        // Spanned drives share their arrays only with drives on the very same spans.
        for (const SimVirtualDrive& o : c.virtualDrives) {
            if (&o == &vd)
                continue;
            for (U16 x : simVdArrays(vd))
                if (simOnArray(o, x) && (!vd.spans.empty() || !o.spans.empty()) && simVdArrays(o) != simVdArrays(vd))
                    return fail(where + ".spans", "array " + std::to_string(x) + " carries another virtual drive");
        }
        for (const SimVirtualDrive& o : c.virtualDrives) {
            // Stops at the drive itself, so each pair is compared once and the message names the
            // later of the two.
            if (&o == &vd)
                break;
            for (U16 x : simVdArrays(vd))
                if (simOnArray(o, x) && (o.raid != vd.raid || o.spans.size() != vd.spans.size()))
                    return fail(where, "another level than the virtual drive before it on array " + std::to_string(x));
        }
        SimGeometry g;
        std::string reason;
        if (!simGeometry(c, *a, vd.raid, vd.stripKiB, g, reason))
            return fail(where + ".raid", reason);
        U64 spans = 1 + vd.spans.size();
        for (U16 s : vd.spans) {
            SimGeometry other;
            if (!simGeometry(c, *c.array(s), vd.raid, vd.stripKiB, other, reason))
                return fail(where + ".spans", reason);
            // The drive takes the same range on each span, so the smallest one limits it.
            g.extentBlocks = std::min(g.extentBlocks, other.extentBlocks);
        }
        // Blocks of data in one full row across all spans: RAID 5 on four drives with strips of
        // 128 blocks has 3 * 128 = 384.
        U64 row = static_cast<U64>(g.dataDrives) * g.stripBlocks * spans;
        // A drive described without its start follows the drives before it.
        if (vd.startBlock == kSimStartNotGiven)
            vd.startBlock = simArrayUsedEnd(c, vd.array, &vd);
        // Also keeps the subtraction in the size check below from wrapping round.
        if (vd.startBlock >= g.extentBlocks)
            return fail(where + ".startBlock", "beyond the end of array " + std::to_string(vd.array));
        // A size of 0 asks for all the room up to the next drive, in whole strips: 1000 free
        // blocks with strips of 128 and three data drives on one span give 7 * 128 * 3 = 2688. It
        // is still 0 when nothing is free at the start, which the next check reports.
        if (vd.sizeBlocks == 0)
            vd.sizeBlocks = simFreeFrom(c, vd.array, vd.startBlock, g.extentBlocks, &vd) / g.stripBlocks *
                            g.stripBlocks * g.dataDrives * spans;
        if (vd.sizeBlocks == 0)
            return fail(where + ".sizeBlocks", "no room left on array " + std::to_string(vd.array));
        // Drives being added make the rows longer: the size they grow into fills them.
        if (simVdHeldBlocks(vd) % row)
            return fail(where + ".sizeBlocks", "not a whole number of rows of " + std::to_string(row) + " blocks");
        const U64 perDrive = simVdHeldBlocksPerDrive(c, vd);
        if (perDrive > g.extentBlocks - vd.startBlock)
            return fail(where + ".sizeBlocks", "larger than its array");
        // Comparing on the first array is enough, since drives that share an array were shown
        // above to lie on the very same spans. Drives without a start yet are passed over and
        // compared when their own turn has placed them.
        for (const SimVirtualDrive& o : c.virtualDrives) {
            if (&o == &vd || o.startBlock == kSimStartNotGiven || !simOnArray(o, vd.array))
                continue;
            U64 start = o.startBlock, end = start + simVdHeldBlocksPerDrive(c, o);
            // Both ranges leave out their end, so a drive may begin on the very block where
            // another stops.
            if (vd.startBlock < end && start < vd.startBlock + perDrive)
                return fail(where + ".startBlock", "overlaps virtual drive " + std::to_string(o.targetId));
        }
        for (const SimOperation& op : vd.operations)
            if (op.kind == QK8_LD_OPERATION_NONE || op.kind > QK8_LD_OPERATION_ERASE)
                return fail(where + ".operations", "unknown operation");
    }
    for (size_t i = 0; i < c.foreignConfigs.size(); ++i)
        for (U16 id : c.foreignConfigs[i].drives) {
            const SimDrive* d = c.drive(id);
            if (!d || !d->foreign)
                return fail(at("foreignConfigs", i) + ".drives",
                            "drive " + std::to_string(id) + " is no foreign drive");
        }
    return true;
}

// The core whose trace block holds the address, counted from 0, or -1 when it lies in none. The
// first byte after a block no longer belongs to it.
int simAnalyzerCoreOf(U64 address)
{
    for (U32 i = 0; i < kSimAnalyzerCores; ++i)
        if (address >= kSimAnalyzerCoreBase[i] && address < kSimAnalyzerCoreBase[i] + TRAX_PTRACE_BLOCK_BYTES)
            return static_cast<int>(i);
    return -1;
}

// Makes the drive unconfigured and ends its operation, which also frees the target of a copy. It
// does not take the drive off an array's or the spares' list; callers do that. An unknown id
// changes nothing.
void simReleaseDrive(SimController& c, U16 id)
{
    if (SimDrive* drv = c.drive(id)) {
        drv->state = SimPdState::UGood;
        simEndOp(c, *drv);
    }
}

// Frees the members, then the spares that served only this array, and erases the array last,
// because `a` points into c.arrays until then. Virtual drives on it are not touched, so they must
// be gone already, as simRemoveLd sees to.
void simDropArray(SimController& c, U16 index)
{
    const SimArray* a = c.array(index);
    if (!a)
        return;
    for (U16 id : a->drives)
        simReleaseDrive(c, id);
    // Global spares have no arrays listed and pass through unchanged; the `dedicated` test below
    // keeps them from being taken for spares that lost their last array.
    for (SimHotSpare& s : c.hotSpares)
        s.arrays.erase(std::remove(s.arrays.begin(), s.arrays.end(), index), s.arrays.end());
    // A spare left with no array to serve is no spare any more.
    for (auto it = c.hotSpares.begin(); it != c.hotSpares.end();)
        if (it->dedicated && it->arrays.empty()) {
            // Released before the erase, which makes the iterator's entry invalid.
            simReleaseDrive(c, it->drive);
            it = c.hotSpares.erase(it);
        } else {
            ++it;
        }
    c.arrays.erase(
        std::remove_if(c.arrays.begin(), c.arrays.end(), [&](const SimArray& x) { return x.index == index; }),
        c.arrays.end());
}

// Deletes a virtual drive, and with it each of its arrays that carries no other one, so that the
// members become free. An unknown target id changes nothing.
void simRemoveLd(SimController& c, U16 target)
{
    const SimVirtualDrive* vd = c.virtualDrive(target);
    if (!vd)
        return;
    // Copied first: once the drive is erased below, `vd` no longer points to it.
    std::vector<U16> arrays = simVdArrays(*vd);
    // Its map goes with it: a later drive of the same target id is no function's.
    std::erase_if(c.features.functions.ldMap, [&](const auto& m) { return m.second == target; });
    c.virtualDrives.erase(std::remove_if(c.virtualDrives.begin(), c.virtualDrives.end(),
                                         [&](const SimVirtualDrive& x) { return x.targetId == target; }),
                          c.virtualDrives.end());
    for (U16 array : arrays)
        if (std::none_of(c.virtualDrives.begin(), c.virtualDrives.end(),
                         [&](const SimVirtualDrive& x) { return simOnArray(x, array); }))
            simDropArray(c, array);
}

// Spares that take a failed or missing array member's place on their own, while the
// controller's automatic rebuild is on.
#include <algorithm>
#include <tuple>

#include "platform/sim/fw/Dcmd.h"
#include "platform/sim/model/Activity.h"
#include "wire/qk8/DriveAu.h"
#include "wire/qk8/FieldNames.h"
#include "wire/qk8/Properties.h"
#include "wire/qk8/Security.h"

namespace {

// Found when the program is built, so a misspelt name is no silent 0.
constexpr const QK8_FIELD& kAutoRebuild =
    qk8TableField(kQk8CtrlPropertiesFieldTable, "OnOffProperties.flags.enableAutoRebuild");

constexpr U16 kNoDrive = 0xFFFF;

// How many rows an array of that level can be without and still hold its data.
size_t rowsItCanLose(U8 raid, size_t rows)
{
    switch (raid) {
    case 1:
        return rows ? rows - 1 : 0;
    case 5:
        return 1;
    case 6:
        return 2;
    default:
        return 0;
    }
}

// The rows whose data is not there now: lost, or their drive not online (a rebuild
// under way included) or not reached.
size_t rowsWithoutData(const SimController& c, const SimArray& a)
{
    size_t n = a.lost.size();
    for (U16 id : a.drives)
        if (const SimDrive* d = c.drive(id); !d || d->state != SimPdState::Onln || !c.reached(*d))
            ++n;
    return n;
}

// Whether the spare may take the place of a member like `like` in the array: one that
// serves it (global, or dedicated to it), ready and idle, of the member's interface,
// medium and block size and at least its size; a secured member only a self-encrypting
// spare the controller's key can secure.
bool fits(const SimController& c, const SimHotSpare& s, const SimDrive& spare, const SimArray& a, const SimDrive& like)
{
    if (s.dedicated && std::find(s.arrays.begin(), s.arrays.end(), a.index) == s.arrays.end())
        return false;
    if (spare.state != (s.dedicated ? SimPdState::DHS : SimPdState::GHS) || spare.foreign || spare.security.locked ||
        spare.activity.op.running() || !c.present(spare) || !c.reached(spare))
        return false;
    if (spare.iface != like.iface || spare.medium != like.medium || spare.blockSize != like.blockSize ||
        spare.sizeBlocks < like.sizeBlocks)
        return false;
    return !like.security.secured || (spare.security.sedCapable && c.features.lockKey.held());
}

// The spare that takes the row: a dedicated one before a global one; one bound to the
// row's enclosure first and one bound to another last; then the smallest (the larger
// stay for larger members), then the lowest device id.
std::vector<SimHotSpare>::iterator chooseSpare(SimController& c, const SimArray& a, const SimDrive& like, U16 enclosure)
{
    auto rank = [&](const SimHotSpare& s) {
        const SimDrive& d = *c.drive(s.drive);
        const int affinity = !s.enclAffinity ? 1 : d.enclosure == enclosure ? 0 : 2;
        return std::tuple(!s.dedicated, affinity, d.sizeBlocks, d.id);
    };
    auto best = c.hotSpares.end();
    for (auto s = c.hotSpares.begin(); s != c.hotSpares.end(); ++s) {
        const SimDrive* d = c.drive(s->drive);
        if (d && fits(c, *s, *d, a, like) && (best == c.hotSpares.end() || rank(*s) < rank(*best)))
            best = s;
    }
    return best;
}

}  // namespace

std::vector<SimSpareTakeover> simTakeOverSpares(SimController& c, U64 nowMs)
{
    std::vector<SimSpareTakeover> out;
    if (!c.properties.get(kAutoRebuild.name) || c.hotSpares.empty())
        return out;
    for (SimArray& a : c.arrays) {
        const SimVirtualDrive* vd = simFirstVdOn(c, a.index);
        if (!vd || vd->raid == 0)
            continue;
        for (size_t row = 0; row < a.rows(); ++row) {
            // An array that has lost its data is not rebuilt.
            if (rowsWithoutData(c, a) > rowsItCanLose(vd->raid, a.rows()))
                break;
            const SimLostMember* gone = nullptr;
            const U16 id = a.memberAt(row, &gone);
            SimDrive* member = id == kNoDrive ? nullptr : c.drive(id);
            if (!gone && (!member || member->state != SimPdState::Failed))
                continue;
            // A lost row is measured by the members still there.
            const SimDrive* like = member;
            for (size_t k = 0; !like && k < a.drives.size(); ++k)
                like = c.drive(a.drives[k]);
            if (!like)
                continue;
            const auto s = chooseSpare(c, a, *like, gone ? gone->enclosure : member->enclosure);
            if (s == c.hotSpares.end())
                continue;
            SimDrive& spare = *c.drive(s->drive);
            out.push_back({spare.id, spare.state, id});
            if (like->security.secured) {
                spare.security.secured = true;
                spare.security.fwManaged = c.features.lockKey.binding != QK8_CTRL_LOCK_KEY_BINDING_EKMS;
            }
            if (member) {
                *std::find(a.drives.begin(), a.drives.end(), id) = spare.id;
                member->state = SimPdState::UBad;
                simEndOp(c, *member);
                simStepSeq(member->seq);
            } else
                simFillLostRow(a, static_cast<U16>(row), spare.id);
            c.hotSpares.erase(s);
            simStartOp(spare, QK8_PD_AU_OPERATION_REBUILD, simOpSeconds(QK8_PD_AU_OPERATION_REBUILD), nowMs);
            spare.state = SimPdState::Rbld;
            simStepSeq(spare.seq);
            simStepSeq(a.seq);
        }
    }
    return out;
}

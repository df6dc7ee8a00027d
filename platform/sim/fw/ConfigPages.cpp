// Configuration page requests of the simulated firmware: the header, the current,
// default and persistent copies, and writes of the current and persistent copies.
// A page given byte for byte answers first; then the pages the controller holds as
// their bytes; then the pages encoded from the model. A write keeps the page in the
// model (the state file keeps it); its header stays the firmware's.
#include <algorithm>
#include <cstring>

#include "platform/sim/fw/MpiRequest.h"
#include "platform/sim/fw/Pages.h"
#include "platform/sim/fw/PhyPages.h"
#include "wire/Address.h"
#include "wire/MpiWire.h"

namespace {

constexpr U32 kHeaderBytes = sizeof(AK8_CONFIG_PAGE_HEADER);

SimConfigPage* heldPage(SimController& c, U8 type, U8 number, U32 address)
{
    for (SimConfigPage& p : c.pages)
        if (p.type == type && p.number == number && p.address == address)
            return &p;
    return nullptr;
}

bool persistentAction(U8 action)
{
    return action == MPI3_CONFIG_ACTION_READ_PERSISTENT || action == MPI3_CONFIG_ACTION_WRITE_PERSISTENT;
}

// The whole page as the action sees it, header first.
SimBytes pageOf(const SimConfigPage& p, U8 action)
{
    const std::vector<U8>& data = persistentAction(action) ? p.persistent : p.current;
    SimBytes page(kHeaderBytes + data.size(), 0);
    if (!data.empty())
        memcpy(page.data() + kHeaderBytes, data.data(), data.size());
    simPageHeader(page, p.type, p.number);
    return page;
}

void read(SimInstance& inst, const SimMpiRequest& req, const MPI3_CONFIG_REQUEST& r, const SimBytes& page)
{
    bool header = r.Action == MPI3_CONFIG_ACTION_PAGE_HEADER;
    // A page is read at the length its header gave.
    if (!header && r.PageLength != page.size() / 4) {
        req.reply(MPI3_IOCSTATUS_INVALID_FIELD);
        return;
    }
    if (const AK8_BUF_ENTRY* d = req.firstOfType(AK8_BUF_TYPE_DATA_IN)) {
        size_t n = std::min<size_t>(d->length, header ? kHeaderBytes : page.size());
        memcpy(at<U8>(d->address), page.data(), n);
        inst.dataInMoved = static_cast<S64>(n);
    }
    req.reply(MPI3_IOCSTATUS_SUCCESS);
}

// The data after the header of a write that fits the page; null otherwise.
const U8* written(const SimMpiRequest& req, const MPI3_CONFIG_REQUEST& r, size_t pageBytes)
{
    const AK8_BUF_ENTRY* d = req.firstOfType(AK8_BUF_TYPE_DATA_OUT);
    if (!d || r.PageLength != pageBytes / 4 || d->length < pageBytes)
        return nullptr;
    return at<U8>(d->address) + kHeaderBytes;
}

void write(SimInstance& inst, const SimMpiRequest& req, const MPI3_CONFIG_REQUEST& r, SimChangeGuard& guard)
{
    // The model is brought up to date first: the page may have been written by another run.
    if (!guard.begin(inst)) {
        req.reply(simNotBegunIocStatus(guard));
        return;
    }
    SimController& c = inst.ctrl;
    SimConfigPage* held = heldPage(c, r.PageType, r.PageNumber, r.PageAddress);
    SimConfigPage fresh;
    if (!held) {
        SimBytes encoded;
        if (!simModelPage(inst, r.PageType, r.PageNumber, r.PageAddress, encoded)) {
            guard.end(inst, false);
            req.reply(MPI3_IOCSTATUS_CONFIG_INVALID_PAGE);
            return;
        }
        fresh.type = r.PageType;
        fresh.number = r.PageNumber;
        fresh.address = r.PageAddress;
        fresh.current.assign(encoded.begin() + kHeaderBytes, encoded.end());
        fresh.persistent = fresh.current;
        held = &fresh;
    }
    std::vector<U8>& target = persistentAction(r.Action) ? held->persistent : held->current;
    const U8* data = written(req, r, kHeaderBytes + target.size());
    if (!data) {
        guard.end(inst, false);
        req.reply(MPI3_IOCSTATUS_INVALID_FIELD);
        return;
    }
    memcpy(target.data(), data, target.size());
    if (held == &fresh)
        c.pages.push_back(fresh);
    req.reply(guard.end(inst, true) ? U16{MPI3_IOCSTATUS_SUCCESS} : kSimUnkeptIocStatus);
}

// IO unit page 1's phy flags go to the phys and lanes they describe.
void writePhySettings(SimInstance& inst, const SimMpiRequest& req, const MPI3_CONFIG_REQUEST& r, SimChangeGuard& guard)
{
    if (!guard.begin(inst)) {
        req.reply(simNotBegunIocStatus(guard));
        return;
    }
    SimBytes page;
    if (!simPhyPage(inst, r.PageType, r.PageNumber, r.PageAddress, false, page)) {
        guard.end(inst, false);
        req.reply(MPI3_IOCSTATUS_CONFIG_INVALID_PAGE);
        return;
    }
    const U8* data = written(req, r, page.size());
    if (!data) {
        guard.end(inst, false);
        req.reply(MPI3_IOCSTATUS_INVALID_FIELD);
        return;
    }
    memcpy(page.data() + kHeaderBytes, data, page.size() - kHeaderBytes);
    simPhySettingsWritten(inst, r.PageType, page);
    req.reply(guard.end(inst, true) ? U16{MPI3_IOCSTATUS_SUCCESS} : kSimUnkeptIocStatus);
}

// The debug token page: what the firmware keeps of a token (not its bytes).
void writeTokenPage(SimInstance& inst, const SimMpiRequest& req, const MPI3_CONFIG_REQUEST& r, SimChangeGuard& guard)
{
    if (!guard.begin(inst)) {
        req.reply(simNotBegunIocStatus(guard));
        return;
    }
    const AK8_BUF_ENTRY* d = req.firstOfType(AK8_BUF_TYPE_DATA_OUT);
    const size_t bytes = static_cast<size_t>(r.PageLength) * 4;
    if (!d || bytes < kHeaderBytes || d->length < bytes || !simTokenPageWritten(inst, at<U8>(d->address), bytes)) {
        guard.end(inst, false);
        req.reply(MPI3_IOCSTATUS_INVALID_FIELD);
        return;
    }
    req.reply(guard.end(inst, true) ? U16{MPI3_IOCSTATUS_SUCCESS} : kSimUnkeptIocStatus);
}

}  // namespace

void simConfigPage(SimInstance& inst, const SimMpiRequest& req, SimChangeGuard& guard)
{
    MPI3_CONFIG_REQUEST r{};
    memcpy(&r, req.frame, std::min<size_t>(req.frameBytes, sizeof r));
    inst.dataInMoved = 0;  // a refused request moves nothing; a read says what it moved
    SimPage* given = nullptr;
    for (SimPage& p : inst.pageOverrides)
        if (p.type == r.PageType && p.number == r.PageNumber && p.address == r.PageAddress)
            given = &p;
    for (const SimPageFault& f : inst.pageFaults)
        if (f.type == r.PageType && f.number == r.PageNumber && (f.anyAddress || f.address == r.PageAddress)) {
            if (f.empty) {
                SimBytes none(kHeaderBytes, 0);
                simPageHeader(none, r.PageType, r.PageNumber);
                none[offsetof(AK8_CONFIG_PAGE_HEADER, pageLength)] = 0;
                if (r.Action == MPI3_CONFIG_ACTION_PAGE_HEADER)
                    read(inst, req, r, none);
                else
                    req.reply(MPI3_IOCSTATUS_INVALID_FIELD);
                return;
            }
            req.reply(f.iocStatus);
            return;
        }
    switch (r.Action) {
    case MPI3_CONFIG_ACTION_PAGE_HEADER:
    case MPI3_CONFIG_ACTION_READ_DEFAULT:
    case MPI3_CONFIG_ACTION_READ_CURRENT:
    case MPI3_CONFIG_ACTION_READ_PERSISTENT: {
        SimBytes page;
        if (given)
            page = given->data;
        else if (const SimConfigPage* held = heldPage(inst.ctrl, r.PageType, r.PageNumber, r.PageAddress))
            page = pageOf(*held, r.Action);
        else if (simPhyPage(inst, r.PageType, r.PageNumber, r.PageAddress, persistentAction(r.Action), page)) {
        } else if (!simModelPage(inst, r.PageType, r.PageNumber, r.PageAddress, page)) {
            req.reply(MPI3_IOCSTATUS_CONFIG_INVALID_PAGE);
            return;
        }
        read(inst, req, r, page);
        return;
    }
    case MPI3_CONFIG_ACTION_WRITE_CURRENT:
    case MPI3_CONFIG_ACTION_WRITE_PERSISTENT:
        if (given) {
            // A page given byte for byte takes the write for this run only.
            const U8* data = written(req, r, given->data.size());
            if (!data) {
                req.reply(MPI3_IOCSTATUS_INVALID_FIELD);
                return;
            }
            memcpy(given->data.data() + kHeaderBytes, data, given->data.size() - kHeaderBytes);
            req.reply(MPI3_IOCSTATUS_SUCCESS);
            return;
        }
        if (r.PageType == MPI3_CONFIG_PAGETYPE_SECURITY && r.PageNumber == 11 && r.PageAddress == 0 &&
            inst.ctrl.features.debugToken.present) {
            writeTokenPage(inst, req, r, guard);
            return;
        }
        if (r.Action == MPI3_CONFIG_ACTION_WRITE_CURRENT &&
            simPhySettingsPage(r.PageType, r.PageNumber, r.PageAddress)) {
            writePhySettings(inst, req, r, guard);
            return;
        }
        write(inst, req, r, guard);
        return;
    default:
        req.reply(MPI3_IOCSTATUS_CONFIG_INVALID_ACTION);
        return;
    }
}

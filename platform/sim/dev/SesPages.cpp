// The diagnostic pages an enclosure's SES device answers to RECEIVE DIAGNOSTIC
// RESULTS, made from the enclosure's elements: the supported pages, the configuration
// (its type descriptors as described, else one per kind of element it holds), the
// enclosure status of those elements in the configuration's order, and the
// additional element status of its device slots.
#include <algorithm>
#include <cstring>

#include "platform/sim/dev/SimDevices.h"
#include "wire/BigEndian.h"
#include "wire/ScsiCommands.h"

namespace {

constexpr U8 kPageSupported = 0x00, kPageConfiguration = 0x01, kPageEnclosureStatus = 0x02,
             kPageAdditionalStatus = 0x0A;
constexpr U8 kElementArraySlot = 23, kElementPowerSupply = 2, kElementCooling = 3, kElementTemperature = 4,
             kElementAlarm = 6, kElementSesElectronics = 7;
constexpr U8 kProtocolSas = 6;

void text(SimBytes& b, size_t at, size_t room, const std::string& s)
{
    U8* field = b.data() + at;
    memset(field, ' ', room);
    memcpy(field, s.data(), std::min(room, s.size()));
}

// The element types of its pages: as described, else one per kind of element it
// holds, every element OK (a fan at its middle speed, a sensor at 25 degrees).
std::vector<SimSesType> typesOf(const SimEnclosure& e)
{
    if (!e.sesTypes.empty())
        return e.sesTypes;
    const struct {
        U8 type;
        U16 count;
        U32 element;
    } kinds[] = {{kElementArraySlot, std::min<U16>(e.slots, 255), 0x01000000},
                 {kElementPowerSupply, e.powerSupplies, 0x01000000},
                 {kElementCooling, e.fans, 0x01000004},
                 {kElementTemperature, e.tempSensors, 0x01002D00},
                 {kElementAlarm, e.alarms, 0x01000000},
                 {kElementSesElectronics, e.sims, 0x01000000}};
    std::vector<SimSesType> out;
    for (const auto& k : kinds)
        if (k.count != 0) {
            SimSesType t;
            t.type = k.type;
            t.overall = 0x01000000;
            t.elements.assign(k.count, k.element);
            out.push_back(t);
        }
    return out;
}

SimBytes configuration(const SimEnclosure& e)
{
    const std::vector<SimSesType> types = typesOf(e);
    // Header, then the primary and each secondary enclosure descriptor (4 + 36 bytes),
    // then the type headers; each descriptor counts the headers of its subenclosure.
    SimBytes b(8, 0);
    b[0] = kPageConfiguration;
    b[1] = e.sesSubenclosures;
    for (U8 sub = 0; sub <= e.sesSubenclosures; ++sub) {
        const size_t at = b.size();
        b.resize(at + 40, 0);
        b[at] = 0x11;
        b[at + 1] = sub;
        b[at + 2] = static_cast<U8>(
            std::count_if(types.begin(), types.end(), [&](const SimSesType& t) { return t.subenclosure == sub; }));
        b[at + 3] = 36;
        for (int i = 0; i < 8; ++i)
            b[at + 4 + i] = static_cast<U8>((e.logicalId + sub) >> (56 - 8 * i));
        text(b, at + 12, 8, e.sesVendor.empty() ? "QUANTREL" : e.sesVendor);
        text(b, at + 20, 16, e.sesProduct.empty() ? "SES Processor" : e.sesProduct);
        text(b, at + 36, 4, e.sesRevision.empty() ? "1.00" : e.sesRevision);
    }
    for (const SimSesType& t : types)
        b.insert(b.end(), {t.type, static_cast<U8>(t.elements.size()), t.subenclosure, 0});
    wirePutBe16(b.data() + 2, b.size() - 4);
    return b;
}

// The Enclosure Status page: per type header its overall element, then its elements.
SimBytes enclosureStatus(const SimEnclosure& e)
{
    SimBytes b(8, 0);
    b[0] = kPageEnclosureStatus;
    auto put = [&](U32 v) { b.insert(b.end(), {U8(v >> 24), U8(v >> 16), U8(v >> 8), U8(v)}); };
    for (const SimSesType& t : typesOf(e)) {
        put(t.overall);
        for (U32 v : t.elements)
            put(v);
    }
    wirePutBe16(b.data() + 2, b.size() - 4);
    return b;
}

// One SAS descriptor per slot, EIP set; the last `sesInvalidSlots` marked invalid.
SimBytes additionalStatus(const SimEnclosure& e)
{
    SimBytes b(8, 0);
    b[0] = kPageAdditionalStatus;
    const U16 slots = std::min<U16>(e.slots, 255);
    for (U16 s = 0; s < slots; ++s) {
        const bool invalid = s + e.sesInvalidSlots >= slots;
        SimBytes d(2 + 2 + 8, 0);
        d[0] = static_cast<U8>((invalid ? 0x80 : 0) | 0x10 | kProtocolSas);
        d[1] = static_cast<U8>(d.size() - 2);
        d[3] = static_cast<U8>(s);  // element index
        d[4] = 1;                   // one phy descriptor; the next byte's type bits 7-6: device slot
        b.insert(b.end(), d.begin(), d.end());
    }
    wirePutBe16(b.data() + 2, b.size() - 4);
    return b;
}

}  // namespace

SimScsiResult simReceiveDiagnostic(const SimDeviceRef& dev, const U8* cdb)
{
    SimScsiResult r;
    if (dev.kind != SimDeviceRef::Ses || dev.enclosure == nullptr || !(cdb[1] & 0x01)) {
        r.status = 0x02;
        r.sense = simSense(SCSI_SENSE_ILLEGAL_REQUEST, SCSI_ASC_INVALID_FIELD_IN_CDB, 0, false);
        return r;
    }
    const SimEnclosure& e = *dev.enclosure;
    switch (cdb[2]) {
    case kPageSupported:
        r.data = {kPageSupported,       0, 0, 4, kPageSupported, kPageConfiguration, kPageEnclosureStatus,
                  kPageAdditionalStatus};
        break;
    case kPageEnclosureStatus:
        r.data = enclosureStatus(e);
        break;
    case kPageConfiguration:
        r.data = configuration(e);
        break;
    case kPageAdditionalStatus:
        r.data = additionalStatus(e);
        break;
    default:
        r.status = 0x02;
        r.sense = simSense(SCSI_SENSE_ILLEGAL_REQUEST, SCSI_ASC_INVALID_FIELD_IN_CDB, 0, false);
        return r;
    }
    const size_t allocation = wireBe16(cdb + 3);
    if (r.data.size() > allocation)
        r.data.resize(allocation);
    return r;
}

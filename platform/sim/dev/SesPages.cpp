// The diagnostic pages an enclosure's SES device answers to RECEIVE DIAGNOSTIC
// RESULTS, made from the enclosure's elements: the supported pages, the configuration
// (one type descriptor per kind of element it holds) and the additional element
// status of its device slots.
#include <algorithm>
#include <cstring>

#include "platform/sim/dev/SimDevices.h"
#include "wire/ScsiCommands.h"

namespace {

constexpr U8 kPageSupported = 0x00, kPageConfiguration = 0x01, kPageAdditionalStatus = 0x0A;
constexpr U8 kElementArraySlot = 23, kElementPowerSupply = 2, kElementCooling = 3, kElementTemperature = 4,
             kElementAlarm = 6, kElementSesElectronics = 7;
constexpr U8 kProtocolSas = 6;

void be16(U8* p, size_t v)
{
    p[0] = static_cast<U8>(v >> 8);
    p[1] = static_cast<U8>(v);
}

void text(SimBytes& b, size_t at, size_t room, const std::string& s)
{
    U8* field = b.data() + at;
    memset(field, ' ', room);
    memcpy(field, s.data(), std::min(room, s.size()));
}

SimBytes configuration(const SimEnclosure& e)
{
    const std::pair<U8, U8> types[] = {{kElementArraySlot, static_cast<U8>(std::min<U16>(e.slots, 255))},
                                       {kElementPowerSupply, e.powerSupplies},
                                       {kElementCooling, e.fans},
                                       {kElementTemperature, e.tempSensors},
                                       {kElementAlarm, e.alarms},
                                       {kElementSesElectronics, e.sims}};
    std::vector<std::pair<U8, U8>> held;
    for (const auto& t : types)
        if (t.second != 0)
            held.push_back(t);
    // Header, the one enclosure descriptor (4 + 36 bytes), its type headers.
    SimBytes b(8 + 40, 0);
    b[0] = kPageConfiguration;
    b[1] = 0;  // no secondary subenclosures
    b[8] = 0x11;
    b[10] = static_cast<U8>(held.size());
    b[11] = 36;
    for (int i = 0; i < 8; ++i)
        b[12 + i] = static_cast<U8>(e.logicalId >> (56 - 8 * i));
    text(b, 20, 8, e.sesVendor.empty() ? "QUANTREL" : e.sesVendor);
    text(b, 28, 16, e.sesProduct.empty() ? "SES Processor" : e.sesProduct);
    text(b, 44, 4, e.sesRevision.empty() ? "1.00" : e.sesRevision);
    for (const auto& t : held)
        b.insert(b.end(), {t.first, t.second, 0, 0});
    be16(b.data() + 2, b.size() - 4);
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
    be16(b.data() + 2, b.size() - 4);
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
        r.data = {kPageSupported, 0, 0, 3, kPageSupported, kPageConfiguration, kPageAdditionalStatus};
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
    const size_t allocation = (static_cast<size_t>(cdb[3]) << 8) | cdb[4];
    if (r.data.size() > allocation)
        r.data.resize(allocation);
    return r;
}

/*
 * Puts two configuration pages and two MPI handlers into a fake driver, then answers uploads from
 * the copies map and logs downloads in segments. The handlers capture this, so the object has to
 * stay alive and in place for as long as the driver can call them. A download does not change
 * copies, so uploading what was downloaded needs a flash() call first. Statuses, copies and the
 * reply template are read when a request arrives, so a test may change them after install().
 */
#pragma once
// A controller's flash and download path played by the fake driver: the IOC page 0
// and IO unit page 10 the checks read, the IOC facts, CI uploads from two flash
// copies and CI downloads recorded segment by segment.
#include <map>
#include <string>
#include <vector>

#include "arklib/Ak8FakeDriver.h"
#include "platform/sim/fw/SimImages.h"
#include "wire/Ak8ImageRecords.h"

namespace ak8test {

struct FakeSegment {
    U8 action, msgFlags;
    U32 signature1, total, offset, size;
    std::vector<U8> data;
};

class FakeFlash {
 public:
    std::map<std::pair<U32, U8>, std::vector<U8>> copies;  // (Signature1, copy) -> component
    std::vector<FakeSegment> segments;
    std::vector<FakeMpi> uploads;
    U16 downloadIocStatus = 0;
    // Compared with the number of segments recorded before the request: 0 refuses the first, 2 the
    // third, and -1 matches none. Clearing segments restarts the count.
    int refuseSegment = -1;  // index of the download request refused
    MPI3_CI_DOWNLOAD_REPLY downloadReply{};

    void install(FakeDriver& drv, U16 deviceId = 0x7E51, bool psoc = false, const char* partNumber = "")
    {
        MPI3_IOC_PAGE0 ioc{};
        ioc.VendorID = 0x1000;
        ioc.DeviceID = deviceId;
        ioc.SubsystemVendorID = 0x1000;
        ioc.SubsystemID = 0x7E54;
        std::vector<U8> p0(sizeof ioc);
        memcpy(p0.data(), &ioc, sizeof ioc);
        drv.page(0x02, 0, 0, p0);
        MPI3_IO_UNIT_PAGE10 p10{};
        p10.Flags = psoc ? 1 : 0;
        strncpy(p10.PartNumber, partNumber, sizeof p10.PartNumber);
        std::vector<U8> b10(sizeof p10);
        memcpy(b10.data(), &p10, sizeof p10);
        drv.page(0x00, 10, 0, b10);
        drv.mpi[MPI3_FUNCTION_CI_UPLOAD] = [this](FakeMpi& m) { upload(m); };
        drv.mpi[MPI3_FUNCTION_CI_DOWNLOAD] = [this](FakeMpi& m) { download(m); };
    }
    // Both copies hold the component.
    void flash(const std::vector<U8>& component)
    {
        U32 sig = simComponentHeader(component.data()).Signature1;
        copies[{sig, 0}] = component;
        copies[{sig, 1}] = component;
    }

 private:
    void upload(FakeMpi& m)
    {
        uploads.push_back(m);
        U32 sig = m.field<U32>(12), offset = m.field<U32>(20), size = m.field<U32>(24);
        // Only bit 0 of the flags byte picks the copy; the other bits are ignored.
        U8 copy = m.field<U8>(7) & 1;
        auto it = copies.find({sig, copy});
        if (it == copies.end()) {
            m.statusReply(MPI3_IOCSTATUS_INVALID_FIELD);
            return;
        }
        const std::vector<U8>& c = it->second;
        // An offset at or past the end sends no data but still succeeds. A request that crosses
        // the end gets what is left: 4096 bytes at offset 1000 of a 1500-byte component give 500.
        if (offset < c.size()) {
            size_t n = std::min<size_t>(size, c.size() - offset);
            std::vector<U8> part(c.begin() + offset, c.begin() + offset + n);
            m.dataIn(part.data(), part.size());
        }
        m.statusReply(0);
    }
    void download(FakeMpi& m)
    {
        FakeSegment s{m.field<U8>(10),  m.field<U8>(7),   m.field<U32>(12), m.field<U32>(16),
                      m.field<U32>(20), m.field<U32>(24), m.dataOut()};
        // Works on a copy of the template, whose own IOCStatus is always replaced below.
        MPI3_CI_DOWNLOAD_REPLY r = downloadReply;
        r.IOCStatus =
            static_cast<int>(segments.size()) == refuseSegment ? U16{MPI3_IOCSTATUS_INVALID_FIELD} : downloadIocStatus;
        // Recorded after the comparison and even when refused, so segments holds every attempt.
        segments.push_back(s);
        m.fullReply(&r, sizeof r);
    }
};

}  // namespace ak8test

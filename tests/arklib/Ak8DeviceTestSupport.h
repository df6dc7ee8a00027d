#pragma once
// Fixture pieces of the tests of the library's device commands: one controller of a
// small simulated host (an HBA or a RAID controller with an enclosure of drives), the
// commands its devices received, and request blocks for DCMDs and passthrough.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "arklib/Ak8TestSupport.h"
#include "wire/Ak8Passthru.h"
#include "wire/Ak8Requests.h"
#include "wire/MpiDevice.h"
#include "wire/Qk8Opcodes.h"
#include "wire/Qk8Records.h"
#include "wire/ScsiCommands.h"

namespace ak8test {

// A drive of enclosure 248 in slot `slot`, persistent id `slot`, in JBOD use unless
// `more` gives its state; `more` adds keys.
inline std::string driveJson(U32 slot, const std::string& iface, const std::string& medium,
                             const std::string& more = "")
{
    const bool stateGiven = more.find("\"state\"") != std::string::npos;
    return R"({"id": )" + std::to_string(slot) + R"(, "enclosure": 248, "slot": )" + std::to_string(slot) +
           R"(, "interface": ")" + iface + R"(", "medium": ")" + medium + R"(", "sizeBlocks": 1000000, )" +
           (stateGiven ? "" : R"("state": "JBOD", )") + R"("temperature": 33)" + (more.empty() ? "" : ", " + more) +
           "}";
}

// Controller 0 of a host: an HBA or a RAID controller (IOC facts personality), the
// enclosure 248 with 8 slots and its SES device 8, the drives given; `controller`
// and `instance` add keys to the model and to the instance.
inline std::string hostJson(bool raid, const std::vector<std::string>& drives, const std::string& controller = "",
                            const std::string& instance = "")
{
    std::string list;
    for (const std::string& d : drives)
        list += (list.empty() ? "" : ", ") + d;
    return R"({"format": "zylcli2-host", "version": 1, "instances": [{"instance": 0,
        "adapter": {"pciBus": "0x5e"}, "iocFacts": {"Flags": )" +
           std::string(raid ? "2" : "0") + R"(},
        "controller": {"serialNumber": "SV00TEST1", "sasAddress": "0x52E5A1B000000020",
          "enclosures": [{"id": 248, "slots": 8, "sesId": 8, "logicalId": "0x52E5A1B000000248", "type": "SAS"}],
          "drives": [)" +
           list + "]" + (controller.empty() ? "" : ", " + controller) + "}" +
           (instance.empty() ? "" : ", " + instance) + "}]}";
}

// A DCMD request: the frame, then `buffers - 1` buffers.
struct Dcmd {
    _AK8_DCMD_PASSTHRU_T frame{};
    Request req;
    Dcmd(U32 opcode, U32 buffers) : req(AK8_PASSTHRU_CMD_TYPE, AK8_DCMD_PASSTHRU, buffers)
    {
        frame.header.info = ak8HeaderInfo(AK8_API_HEADER_TYPE_REGULAR, 0);
        frame.header.availableSizeInBytes = sizeof frame;
        frame.opCode = opcode;
        req.buf(0, &frame, sizeof frame, AK8_DIR_WRITE);
        req.buf(1, nullptr, 0, AK8_DIR_WRITE);
    }
    U32 run() { return req.run(); }
    const _AK8_RSP_STATUS_T& rsp() { return req->cmdRsp; }
    U8 bufferStatus(U32 i) { return req->cmdRsp.dataBufStatus.dataBufStat.dataBuffer[i].info & 7; }
    U32 bufferLength(U32 i) { return req->cmdRsp.dataBufStatus.dataBufStat.dataBuffer[i].bufferLength; }
    U16 fwStatus() { return rsp().status.fwStatus.extStatus.dcmdStat.fwStatus; }
    U32 fwExt0() { return rsp().status.fwStatus.extStatus.dcmdStat.fwExtStatus[0]; }
};

// Drive information of one drive: the records in buffers 2, 4, 7 and 8.
struct PdInfo : Dcmd {
    QK8_PD_STATIC_INFO st{}, popStatic{};
    QK8_PD_DYNAMIC_INFO dyn{}, popDynamic{};
    explicit PdInfo(U16 id, U8 reducedType = 0) : Dcmd(QK8_DCMD_PD_INFO_GET, 10)
    {
        frame.mbox.s[0] = id;
        frame.mbox.b[2] = reducedType;
        for (U32 i = 2; i < 10; ++i)
            req.buf(i, nullptr, 0, AK8_DIR_READ);
        req.buf(2, &st, sizeof st, AK8_DIR_READ);
        req.buf(4, &dyn, sizeof dyn, AK8_DIR_READ);
        req.buf(7, &popStatic, sizeof popStatic, AK8_DIR_READ);
        req.buf(8, &popDynamic, sizeof popDynamic, AK8_DIR_READ);
    }
};

// Drive AU information with room for `units` AUs and generic data elements of
// `elementSize` bytes (0: no number array, so no generic data).
struct AuInfo : Dcmd {
    std::vector<U8> refs, info, pop, numbers, inquiry, identify, vpd;
    AuInfo(U16 id, U32 units, U32 elementSize = 0, U8 reducedType = 0) : Dcmd(QK8_DCMD_PD_AU_INFO_GET, 10)
    {
        frame.mbox.s[0] = id;
        frame.mbox.b[2] = reducedType;
        for (U32 i = 2; i < 10; ++i)
            req.buf(i, nullptr, 0, AK8_DIR_READ);
        refs.assign(8 + 16 * units, 0);
        info.assign(8 + 88 * units, 0);
        pop.assign(8 + 88 * units, 0);
        req.buf(2, refs.data(), static_cast<U32>(refs.size()), AK8_DIR_READ);
        req.buf(3, info.data(), static_cast<U32>(info.size()), AK8_DIR_READ);
        req.buf(8, pop.data(), static_cast<U32>(pop.size()), AK8_DIR_READ);
        if (elementSize) {
            numbers.assign(8 + 12, 0);
            QK8_ARRAY_HEADER h{ak8HeaderInfo(AK8_API_HEADER_TYPE_ARRAY, 0), 3, 3, 4};
            memcpy(numbers.data(), &h, sizeof h);
            for (U32 k = 0; k < 3; ++k)
                memcpy(numbers.data() + 8 + 4 * k, &elementSize, 4);
            req.buf(4, numbers.data(), static_cast<U32>(numbers.size()), AK8_DIR_READ);
            for (std::vector<U8>* g : {&inquiry, &identify, &vpd})
                g->assign(8 + elementSize * units, 0);
            req.buf(5, inquiry.data(), static_cast<U32>(inquiry.size()), AK8_DIR_READ);
            req.buf(6, identify.data(), static_cast<U32>(identify.size()), AK8_DIR_READ);
            req.buf(7, vpd.data(), static_cast<U32>(vpd.size()), AK8_DIR_READ);
        }
    }
    static QK8_ARRAY_HEADER header(const std::vector<U8>& a)
    {
        QK8_ARRAY_HEADER h;
        memcpy(&h, a.data(), sizeof h);
        return h;
    }
    QK8_PD_AU_REF ref(U32 i) const
    {
        QK8_PD_AU_REF r;
        memcpy(&r, refs.data() + 8 + 16 * i, sizeof r);
        return r;
    }
    QK8_PD_AU_INFO au(U32 i) const
    {
        QK8_PD_AU_INFO r;
        memcpy(&r, info.data() + 8 + 88 * i, sizeof r);
        return r;
    }
    QK8_PD_AU_INFO populated(U32 i) const
    {
        QK8_PD_AU_INFO r;
        memcpy(&r, pop.data() + 8 + 88 * i, sizeof r);
        return r;
    }
};

// Rewrites the data a device answers to one operation code; `patch` gets the CDB,
// the data and its length.
inline void patchAnswer(SimInstance& inst, U8 opcode, std::function<void(const U8* cdb, U8* data, U32 length)> patch)
{
    inst.deviceAnswerHook = [opcode, patch](U8 function, const U8* frame, const AK8_DRV_BUF_ENTRY* e, U32 n) {
        const U8* cdb = frame + offsetof(MPI3_SCSI_IO_REQUEST, CDB);
        if (function != MPI3_FUNCTION_SCSI_IO || cdb[0] != opcode)
            return;
        for (U32 i = 0; i < n; ++i)
            if (e[i].entry.type == AK8_BUF_TYPE_DATA_IN)
                patch(cdb, reinterpret_cast<U8*>(static_cast<uintptr_t>(e[i].entry.address)), e[i].entry.length);
    };
}

// Controller-0 tests on a small simulated host.
class DeviceTest : public LibraryTest {
 protected:
    void load(const std::string& json)
    {
        loadHost(json);
        bringUp({0});
        // Discovery would have read the PCI location; the host's storage view keys on it.
        ctrl(0)->bus = 0x5e;
        ctrl(0)->device = 0;
        ctrl(0)->function = 0;
    }
    SimInstance& sim()
    {
        std::lock_guard<std::recursive_mutex> g(SimHost::instance().lock());
        return *SimHost::instance().find(0);
    }
    void clearLog() { sim().deviceLog.clear(); }
    // The SCSI commands devices received, optionally only those of one operation code.
    std::vector<SimDeviceCommand> scsi(int opcode = -1)
    {
        std::vector<SimDeviceCommand> out;
        for (const SimDeviceCommand& c : sim().deviceLog)
            if (c.function == MPI3_FUNCTION_SCSI_IO && (opcode < 0 || c.command[0] == opcode))
                out.push_back(c);
        return out;
    }
};

}  // namespace ak8test

/*
 * Carries PDI commands over the RAID management interface: a request with the passthrough opcode
 * is checked, its wrapped command goes to simPdiRespond, and the answer returns behind an API
 * header. Once the opcode matches, the result is true and a refusal shows only in fwStatus, which
 * the finish lambda writes together with the transfer lengths.
 */
#include "platform/sim/pdi/PdiDcmd.h"

#include <algorithm>
#include <cstring>

#include "wire/Address.h"
#include "wire/Qk8Opcodes.h"
#include "wire/Qk8Records.h"
#include "wire/TraxRecords.h"

namespace {

// Entries 0-2 are the request, response and reply; entry 2 + k is request buffer k.
constexpr U32 kWrappedEntry = 4;
constexpr U32 kAnswerEntry = 5;

bool offersPdi(const SimInstance& inst)
{
    for (const SimDcmdRecord& r : inst.fw.dcmds) {
        // A record with match conditions is passed over; the first unconditional one decides
        // alone, even when its buffer is missing or too short.
        if (r.opcode != QK8_DCMD_CTRL_INFO_GET || !r.matches.empty())
            continue;
        auto it = r.buffers.find(2);
        const QK8_FIELD* f = qk8FindField(kQk8CtrlStaticInfoFieldTable, "adapterOperations.supportPDIPassthru");
        return it != r.buffers.end() && f && it->second.size() > f->offset && qk8GetField(it->second.data(), *f);
    }
    return false;
}

}  // namespace

bool simPdiManagementRequest(SimInstance& inst, const AK8_RAID_MGMT_REQUEST& req, const AK8_DRV_BUF_ENTRY* entries,
                             U32 count, U8* response, U32 responseLength, bool& changed)
{
    if (req.opCode != QK8_DCMD_PDI_PASSTHRU)
        return false;
    auto* rsp = reinterpret_cast<AK8_RAID_MGMT_RESPONSE*>(response);
    const U32 room = (responseLength - offsetof(AK8_RAID_MGMT_RESPONSE, transferLength)) / 4;
    // One length per entry from entry 3 on, so 6 entries give 3 lengths; entries 4 and 5 land in
    // slots 1 and 2, and a refusal reports zeros.
    std::vector<U32> transfer(count > 3 ? count - 3 : 0, 0);
    auto finish = [&](U16 fwStatus) {
        U32 n = std::min<U32>(static_cast<U32>(transfer.size()), room);
        memcpy(response + offsetof(AK8_RAID_MGMT_RESPONSE, transferLength), transfer.data(), 4 * n);
        rsp->numTransferLengths = static_cast<U8>(n);
        rsp->fwStatus = fwStatus;
        return true;
    };
    if (!offersPdi(inst))
        return finish(QK8_DCMD_STAT_CMD_UNSUPPORTED_FOR_CTRL);
    const AK8_BUF_ENTRY* in = count > kWrappedEntry ? &entries[kWrappedEntry].entry : nullptr;
    const AK8_BUF_ENTRY* out = count > kAnswerEntry ? &entries[kAnswerEntry].entry : nullptr;
    constexpr U32 kHeader = sizeof(QK8_API_HEADER);
    if (!in || in->type != AK8_BUF_TYPE_DATA_OUT || !in->address || in->length < kHeader + sizeof(PDI_COMMAND_HEADER) ||
        !out || out->type != AK8_BUF_TYPE_DATA_IN || !out->address || out->length < kHeader)
        return finish(QK8_DCMD_STAT_INVALID_PARAMETER);
    U8* answer = at<U8>(out->address);
    U32 length = simPdiRespond(inst.pdi, at<U8>(in->address) + kHeader, in->length - kHeader, answer + kHeader,
                               out->length - kHeader, changed);
    // The answer body is already in place behind the header, which is filled last because it needs
    // the length.
    QK8_API_HEADER h{};
    h.info = ak8HeaderInfo(AK8_API_HEADER_TYPE_REGULAR, AK8_API_BUFFER_STATUS_SUCCESS);
    h.availableSizeInBytes = length;
    memcpy(answer, &h, sizeof h);
    transfer[kWrappedEntry - 3] = in->length;
    transfer[kAnswerEntry - 3] = kHeader + length;
    return finish(inst.pdi.faults.dcmdFwStatus);
}

// The PCIe analyzer's PDI passthrough: the PDI command wrapped in request buffer 2
// goes to the controller's analyzer, its answer comes back wrapped in buffer 3. A
// controller whose static information does not offer PDI passthrough refuses it.
#include <algorithm>
#include <vector>

#include "platform/sim/fw/Dcmd.h"
#include "platform/sim/pdi/PdiResponder.h"
#include "wire/Qk8Opcodes.h"
#include "wire/TraxRecords.h"
#include "wire/qk8/Common.h"

namespace {

constexpr U32 kWrapped = 2;
constexpr U32 kAnswer = 3;
constexpr U32 kHeader = sizeof(QK8_API_HEADER);

void pdiPassthru(SimDcmd& d)
{
    if (!d.ctrl.staticInfo.get("adapterOperations.supportPDIPassthru")) {
        d.refuse(QK8_DCMD_STAT_CMD_UNSUPPORTED_FOR_CTRL);
        return;
    }
    U32 length = 0, room = 0;
    const U8* wrapped = d.sentBuffer(kWrapped, length);
    if (!wrapped || length < kHeader + sizeof(PDI_COMMAND_HEADER) || !d.readBuffer(kAnswer, room) || room < kHeader) {
        d.refuse(QK8_DCMD_STAT_INVALID_PARAMETER);
        return;
    }
    std::vector<U8> answer(kHeader + PDI_RESPONSE_MAX_BYTES, 0);
    U32 n = simPdiRespond(d.ctrl.analyzer, d.inst.pdi, wrapped + kHeader, length - kHeader, answer.data() + kHeader,
                          std::min(room - kHeader, PDI_RESPONSE_MAX_BYTES), d.changed);
    QK8_API_HEADER h{};
    h.info = ak8HeaderInfo(AK8_API_HEADER_TYPE_REGULAR, AK8_API_BUFFER_STATUS_SUCCESS);
    h.availableSizeInBytes = n;
    memcpy(answer.data(), &h, sizeof h);
    // An injected firmware status still carries the analyzer's answer.
    if (d.inst.pdi.faults.dcmdFwStatus)
        d.refuse(d.inst.pdi.faults.dcmdFwStatus);
    d.putRaw(kAnswer, answer.data(), kHeader + n);
}

const SimDcmdRow kRows[] = {
    {QK8_DCMD_PDI_PASSTHRU, pdiPassthru, SIM_DCMD_CHANGES},
};

}  // namespace

std::span<const SimDcmdRow> simPdiDcmds()
{
    return kRows;
}

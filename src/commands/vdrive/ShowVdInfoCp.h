#pragma once
// "/cx/vx show": one list row per virtual drive, their detailed sections ("all"), or
// the progress of one kind of operation on each ("init", "cc", "bgi", "oce", "erase").
#include <string>

#include "base/Types.h"
#include "commands/configuration/ConfigCp.h"
#include "grammar/TokenNumbers.h"
#include "output/json/Elements.h"
#include "wire/qk8/LogicalDrive.h"

class ShowVdInfoCp : public ConfigCpOf<ShowVdInfoCp> {
 public:
    static constexpr const char* kCpName = "ShowVdInfoCp";
    static constexpr U16 kCpId = TOKEN_CPID_SHOW_VD_INFO;
    static constexpr U8 kCpTypes = cptype::kRaid;

    int process(CpController* cpController, ParsedObject* parsed) override;
    void crtDtldStatus(U16 ldNumber, int retCode, std::string opStat, json::Object& objStat, std::string errType);
    // The progress row of one virtual drive for the operation `vdOp` (0 init, 1 cc,
    // 2 bgi, 4 oce, 5 erase).
    void showVdOpProgress(U16 ldNumber, QK8_LD_PROGRESS progress, U8 vdOp, json::Object& objVd);
    ~ShowVdInfoCp() override {}
};

// The time left of an operation `progress` / 65535 done after `elapsedSecs`; "-" when
// nothing is done yet or the estimate passes what 32 signed bits hold.
std::string vdEstimatedTimeLeft(U16 progress, U32 elapsedSecs);

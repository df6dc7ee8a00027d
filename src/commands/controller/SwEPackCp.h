#pragma once
// "/cx/ep show [all]": the energy pack's status, with "all" also its properties and
// its vital product data.
#include "base/Types.h"
#include "frontend/dispatch/CpOf.h"
#include "grammar/TokenNumbers.h"

class CtrlDataManager;

// The checks both energy-pack commands begin with: a pack supported and present. False,
// with the output written and *status its result, when the command ends there; a
// missing pack ends it with absentStatus.
bool ePackReady(CLIHelper& out, CtrlDataManager& ctrl, int absentStatus, int* status);

class SwEPackCp : public CpOf<SwEPackCp> {
 public:
    static constexpr const char* kCpName = "SwEPackCp";
    static constexpr U16 kCpId = TOKEN_CPID_CTRL_EPACKINFO;
    static constexpr U8 kCpTypes = cptype::kRaid | cptype::kHba;

    int process(CpController* cpController, ParsedObject* parsed) override;
    ~SwEPackCp() override {}
};

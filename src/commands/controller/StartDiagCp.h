#pragma once
// "/cx start diag [duration=N]": the controller's self test for N seconds (1 to 120,
// 20 by default), one row per test the firmware names or one summary row.
#include "base/Types.h"
#include "frontend/dispatch/CpOf.h"
#include "grammar/TokenNumbers.h"

class StartDiagCp : public CpOf<StartDiagCp> {
 public:
    static constexpr const char* kCpName = "StartDiagCp";
    static constexpr U16 kCpId = TOKEN_CPID_CTRL_START_DIAG;
    static constexpr U8 kCpTypes = cptype::kRaid | cptype::kHba;

    int process(CpController* cpController, ParsedObject* parsed) override;
    ~StartDiagCp() override {}
};

#pragma once
// The drive state command: online, offline, failed, missing, good, bad, uconf, jbod,
// security and the SMART state of the drives named by the object path.
#include "base/Types.h"
#include "frontend/dispatch/CpOf.h"
#include "grammar/TokenNumbers.h"

class SetDrvStateCp : public CpOf<SetDrvStateCp> {
 public:
    static constexpr const char* kCpName = "SetDrvStateCp";
    static constexpr U16 kCpId = TOKEN_CPID_SET_DRV_STATE;
    static constexpr U8 kCpTypes = cptype::kRaid | cptype::kHba;

    int process(CpController* cpController, ParsedObject* parsed) override;
    ~SetDrvStateCp() override {}
};

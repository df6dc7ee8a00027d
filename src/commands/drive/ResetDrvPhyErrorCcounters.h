#pragma once
// The drive phy error counter reset: clears the phy error counters of each SAS or
// SATA drive of the object path, one row per drive.
#include "base/Types.h"
#include "frontend/dispatch/CpOf.h"
#include "grammar/TokenNumbers.h"

class ResetDrvPhyErrorCcounters : public CpOf<ResetDrvPhyErrorCcounters> {
 public:
    static constexpr const char* kCpName = "ResetDrvPhyErrorCcounters";
    static constexpr U16 kCpId = TOKEN_CPID_CTRL_RESET_PHY_ERROR;
    static constexpr U8 kCpTypes = cptype::kRaid | cptype::kHba;

    int process(CpController* cpController, ParsedObject* parsed) override;
    ~ResetDrvPhyErrorCcounters() override {}
};

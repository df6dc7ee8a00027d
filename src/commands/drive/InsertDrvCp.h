#pragma once
// Puts the drive named by the object path into a row of a drive group's array whose
// drive the firmware has marked missing.
#include "base/Types.h"
#include "frontend/dispatch/CpOf.h"
#include "grammar/TokenNumbers.h"

class InsertDrvCp : public CpOf<InsertDrvCp> {
 public:
    static constexpr const char* kCpName = "InsertDrvCp";
    static constexpr U16 kCpId = TOKEN_CPID_REPLACE_MISSING_DRV;
    static constexpr U8 kCpTypes = cptype::kRaid;

    int process(CpController* cpController, ParsedObject* parsed) override;
    ~InsertDrvCp() override {}
};

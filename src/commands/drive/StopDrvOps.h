#pragma once
// Stopping an operation on the drives named by the object path: rebuild, clear, locate,
// SMART self-test, replace drive (copyback) and secure erase.
#include "base/Types.h"
#include "frontend/dispatch/CpOf.h"
#include "grammar/TokenNumbers.h"

class StopDrvOps : public CpOf<StopDrvOps> {
 public:
    static constexpr const char* kCpName = "StopDrvOps";
    static constexpr U16 kCpId = TOKEN_CPID_STOP_DRV_OPERATION;
    static constexpr U8 kCpTypes = cptype::kRaid | cptype::kHba;

    int process(CpController* cpController, ParsedObject* parsed) override;
    ~StopDrvOps() override {}
};

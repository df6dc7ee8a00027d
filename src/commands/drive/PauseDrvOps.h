#pragma once
// Suspends the background operation (rebuild, copyback, or the one running) of the
// drives named by the object path.
#include "base/Types.h"
#include "frontend/dispatch/CpOf.h"
#include "grammar/TokenNumbers.h"

class PauseDrvOps : public CpOf<PauseDrvOps> {
 public:
    static constexpr const char* kCpName = "PauseDrvOps";
    static constexpr U16 kCpId = TOKEN_CPID_PAUSE_DRV_OPERATION;
    static constexpr U8 kCpTypes = cptype::kRaid;

    int process(CpController* cpController, ParsedObject* parsed) override;
    ~PauseDrvOps() override {}
};

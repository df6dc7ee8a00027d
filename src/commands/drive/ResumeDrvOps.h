#pragma once
// Resumes the background operation (rebuild, copyback, or the one running) of the
// drives named by the object path.
#include "base/Types.h"
#include "frontend/dispatch/CpOf.h"
#include "grammar/TokenNumbers.h"

class ResumeDrvOps : public CpOf<ResumeDrvOps> {
 public:
    static constexpr const char* kCpName = "ResumeDrvOps";
    static constexpr U16 kCpId = TOKEN_CPID_RESUME_DRV_OPERATION;
    static constexpr U8 kCpTypes = cptype::kRaid;

    int process(CpController* cpController, ParsedObject* parsed) override;
    ~ResumeDrvOps() override {}
};

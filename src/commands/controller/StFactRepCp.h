#pragma once
// "/cx set factory repurpose": the controller back to its factory state.
#include "base/Types.h"
#include "frontend/dispatch/CpOf.h"
#include "grammar/TokenNumbers.h"

class StFactRepCp : public CpOf<StFactRepCp> {
 public:
    static constexpr const char* kCpName = "StFactRepCp";
    static constexpr U16 kCpId = TOKEN_CPID_FACTORY_REPURPOSE;
    static constexpr U8 kCpTypes = cptype::kRaid | cptype::kHba;

    int process(CpController* cpController, ParsedObject* parsed) override;
    ~StFactRepCp() override {}
};

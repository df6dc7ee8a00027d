#pragma once
// "/cx set factory defaults [reset profile]": the controller's settings (and, asked
// for, its function profile) back to the factory defaults.
#include "base/Types.h"
#include "frontend/dispatch/CpOf.h"
#include "grammar/TokenNumbers.h"

class StFactCp : public CpOf<StFactCp> {
 public:
    static constexpr const char* kCpName = "StFactCp";
    static constexpr U16 kCpId = TOKEN_CPID_FACTORY_DEFAULTS;
    static constexpr U8 kCpTypes = cptype::kRaid | cptype::kHba;

    int process(CpController* cpController, ParsedObject* parsed) override;
    ~StFactCp() override {}
};

#pragma once
// The drive spin-up command: spins up the drives of a "drives=" list in one request
// and reports which spun up and which did not.
#include <string>

#include "base/Types.h"
#include "frontend/dispatch/CpOf.h"
#include "grammar/TokenNumbers.h"

namespace json {
class Object;
}

class DrvPowerStateCp : public CpOf<DrvPowerStateCp> {
 public:
    static constexpr const char* kCpName = "DrvPowerStateCp";
    static constexpr U16 kCpId = TOKEN_CPID_DRV_SPINUP;
    static constexpr U8 kCpTypes = cptype::kRaid | cptype::kHba;

    int process(CpController* cpController, ParsedObject* parsed) override;
    ~DrvPowerStateCp() override {}

    static void formStat(const std::string& key, const std::string& msg, json::Object& objStat);
};

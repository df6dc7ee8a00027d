#pragma once
// "/cx show pr" and "/cx set pr ...": the patrol-read schedule, on the schedule commands'
// one implementation (ScheduleCp).
#include "commands/controller/ScheduleCp.h"
#include "grammar/TokenNumbers.h"

class SwStPRCp : public ScheduleCpOf<SwStPRCp> {
 public:
    static constexpr const char* kCpName = "SwStPRCp";
    static constexpr U16 kCpId = TOKEN_CPID_CTRL_PR_PROP;
    static constexpr U8 kCpTypes = cptype::kRaid | cptype::kHba;
    static const ScheduleTwin& twin();
    ~SwStPRCp() override {}
};

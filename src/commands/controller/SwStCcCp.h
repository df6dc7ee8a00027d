#pragma once
// "/cx show cc" and "/cx set cc ...": the consistency-check schedule, the patrol-read
// schedule's twin (ScheduleCp).
#include "commands/controller/ScheduleCp.h"
#include "grammar/TokenNumbers.h"

class SwStCcCp : public ScheduleCpOf<SwStCcCp> {
 public:
    static constexpr const char* kCpName = "SwStCcCp";
    static constexpr U16 kCpId = TOKEN_CPID_CTRL_CC_PROP;
    static constexpr U8 kCpTypes = cptype::kRaid | cptype::kHba;
    static const ScheduleTwin& twin();
    ~SwStCcCp() override {}
};

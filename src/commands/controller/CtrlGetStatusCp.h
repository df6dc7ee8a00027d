#pragma once
// "/cx get activation status": the activation state the controller reports, the
// versions it runs now and a legend.
#include <string>

#include "base/Types.h"
#include "frontend/dispatch/CpOf.h"
#include "grammar/TokenNumbers.h"

class CtrlGetStatusCp : public CpOf<CtrlGetStatusCp> {
 public:
    static constexpr const char* kCpName = "CtrlGetStatusCp";
    static constexpr U16 kCpId = TOKEN_CPID_CTRL_GET_STATUS;
    static constexpr U8 kCpTypes = cptype::kRaid | cptype::kHba;

    int process(CpController* cpController, ParsedObject* parsed) override;
    ~CtrlGetStatusCp() override {}

    static std::string getLegends();
};

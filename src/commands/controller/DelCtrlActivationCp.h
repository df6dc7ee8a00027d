#pragma once
// "/cx delete activation offline": cancels a pending offline activation.
#include "base/Types.h"
#include "frontend/dispatch/CpOf.h"
#include "grammar/TokenNumbers.h"

class DelCtrlActivationCp : public CpOf<DelCtrlActivationCp> {
 public:
    static constexpr const char* kCpName = "DelCtrlActivationCp";
    static constexpr U16 kCpId = TOKEN_CPID_CTRL_DELETE_OFFLINE_ACTIVATION;
    static constexpr U8 kCpTypes = cptype::kRaid | cptype::kHba;

    int process(CpController* cpController, ParsedObject* parsed) override;
    ~DelCtrlActivationCp() override {}
};

#pragma once
// "/cx reset": an online reset of the controller, refused when its properties forbid
// online resets or do not report whether they do.
#include "base/Types.h"
#include "frontend/dispatch/CpOf.h"
#include "grammar/TokenNumbers.h"

class CtrlRestartCp : public CpOf<CtrlRestartCp> {
 public:
    static constexpr const char* kCpName = "CtrlRestartCp";
    static constexpr U16 kCpId = TOKEN_CPID_CTRL_RESTART;
    static constexpr U8 kCpTypes = cptype::kRaid | cptype::kHba;

    int process(CpController* cpController, ParsedObject* parsed) override;
    ~CtrlRestartCp() override {}
};

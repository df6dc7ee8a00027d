#pragma once
// The functions of a multi-function controller ("/cx/pfx show [all|map]", "set
// state=|name=|iocapable=|firstDeviceId=", "add|remove map drives=|vd="), and the
// controller-wide function profile, key-encryption-key and debug state forms.
#include "base/Types.h"
#include "frontend/dispatch/CpOf.h"
#include "grammar/TokenNumbers.h"

class CtrlFunc : public CpOf<CtrlFunc> {
 public:
    static constexpr const char* kCpName = "CtrlFunc";
    static constexpr U16 kCpId = TOKEN_CPID_CTRL_FUNC;
    static constexpr U8 kCpTypes = cptype::kRaid | cptype::kHba;

    int process(CpController* cpController, ParsedObject* parsed) override;
    ~CtrlFunc() override {}
};

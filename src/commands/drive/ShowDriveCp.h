#pragma once
// The drive show command: one list row per drive named by the object path, or every
// drive's detail ("show all").
#include "base/Types.h"
#include "frontend/dispatch/CpOf.h"
#include "grammar/TokenNumbers.h"

class ShowDriveCp : public CpOf<ShowDriveCp> {
 public:
    static constexpr const char* kCpName = "ShowDriveCp";
    static constexpr U16 kCpId = TOKEN_CPID_SHOW_DRIVE_INFO;
    static constexpr U8 kCpTypes = cptype::kRaid | cptype::kHba;

    int process(CpController* cpController, ParsedObject* parsed) override;
    ~ShowDriveCp() override {}
};

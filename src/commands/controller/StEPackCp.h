#pragma once
// "/cx/ep start learn" and "/cx/ep set autolearnmode=<val>": a learn cycle now, or
// the battery's automatic learn mode, written back once at the end.
#include "base/Types.h"
#include "frontend/dispatch/CpOf.h"
#include "grammar/TokenNumbers.h"

class StEPackCp : public CpOf<StEPackCp> {
 public:
    static constexpr const char* kCpName = "StEPackCp";
    static constexpr U16 kCpId = TOKEN_CPID_CTRL_EPACK_SET;
    static constexpr U8 kCpTypes = cptype::kRaid | cptype::kHba;

    int process(CpController* cpController, ParsedObject* parsed) override;
    ~StEPackCp() override {}
};

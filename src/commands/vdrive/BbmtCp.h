#pragma once
// "/cx/vx show bbmt" and "/cx/vx delete bbmt": the bad-block tables of virtual drives,
// shown as their counts of corrected and uncorrected entries, or cleared.
#include "base/Types.h"
#include "commands/configuration/ConfigCp.h"
#include "grammar/TokenNumbers.h"

class BbmtCp : public ConfigCpOf<BbmtCp> {
 public:
    static constexpr const char* kCpName = "BbmtCp";
    static constexpr U16 kCpId = TOKEN_CPID_BBMT;
    static constexpr U8 kCpTypes = cptype::kRaid;

    int process(CpController* cpController, ParsedObject* parsed) override;
    ~BbmtCp() override {}
};

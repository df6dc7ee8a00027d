#pragma once
// "/cx show sidownership" and "/cx set sidownership=MSID|FW": the SID credential the
// controller uses on self-encrypting drives, shown or requested.
#include "base/Types.h"
#include "frontend/dispatch/CpOf.h"
#include "grammar/TokenNumbers.h"

class SidCredMgmtCp : public CpOf<SidCredMgmtCp> {
 public:
    static constexpr const char* kCpName = "SidCredMgmtCp";
    static constexpr U16 kCpId = TOKEN_CPID_CTRL_SIDCREDMGMT;
    static constexpr U8 kCpTypes = cptype::kRaid | cptype::kHba;

    int process(CpController* cpController, ParsedObject* parsed) override;
    ~SidCredMgmtCp() override {}
};

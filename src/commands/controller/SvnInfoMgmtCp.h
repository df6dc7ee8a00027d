#pragma once
// "/cx show svninfo" and "/cx commit svn": the controller's security version number,
// shown, or its pending number committed into the one-time-programmable store.
#include "base/Types.h"
#include "frontend/dispatch/CpOf.h"
#include "grammar/TokenNumbers.h"

class SvnInfoMgmtCp : public CpOf<SvnInfoMgmtCp> {
 public:
    static constexpr const char* kCpName = "SvnInfoMgmtCp";
    static constexpr U16 kCpId = TOKEN_CPID_CTRL_SVNINFOMGMT;
    static constexpr U8 kCpTypes = cptype::kRaid | cptype::kHba;

    int process(CpController* cpController, ParsedObject* parsed) override;
    ~SvnInfoMgmtCp() override {}
};

#pragma once
// "/cx show termlog file=path" and "/cx delete termlog": the firmware's terminal log
// saved to a file (added at its end) or cleared.
#include <string>

#include "base/Types.h"
#include "frontend/dispatch/CpOf.h"
#include "grammar/TokenNumbers.h"

class GetTermlogCp : public CpOf<GetTermlogCp> {
 public:
    static constexpr const char* kCpName = "GetTermlogCp";
    static constexpr U16 kCpId = TOKEN_CPID_GET_TERMLOG;
    static constexpr U8 kCpTypes = cptype::kRaid | cptype::kHba;

    int process(CpController* cpController, ParsedObject* parsed) override;
    ~GetTermlogCp() override {}

 private:
    // The failure's own text, else the description of its status, else `fallback`.
    int failed(int status, std::string errMsg, const char* fallback);

    U8 diagType = 255;
    U8 diagAction = 255;
    std::string fileName;
};

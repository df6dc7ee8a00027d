#pragma once
// "/cx compare factory defaults": every reported controller property beside its
// factory default.
#include <string>

#include "base/Types.h"
#include "frontend/dispatch/CpOf.h"
#include "grammar/TokenNumbers.h"
#include "output/json/Elements.h"

class CmpCtPrCp : public CpOf<CmpCtPrCp> {
 public:
    static constexpr const char* kCpName = "CmpCtPrCp";
    static constexpr U16 kCpId = TOKEN_CPID_CTRL_COMPARE;
    static constexpr U8 kCpTypes = cptype::kRaid | cptype::kHba;

    int process(CpController* cpController, ParsedObject* parsed) override;
    // The failure row {"Ctrl_Oper", "Status", "ErrType", "ErrCd", "ErrMsg"}; nothing
    // for status 0.
    void formOpStat(int status, std::string operation, std::string text, std::string errType, json::Object& row);
    ~CmpCtPrCp() override {}
};

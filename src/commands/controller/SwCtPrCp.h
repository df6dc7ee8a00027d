#pragma once
// The controller show command: the plain summary of one controller, or one row per
// property keyword under "Controller Properties".
#include <string>

#include "base/Types.h"
#include "frontend/dispatch/CpOf.h"
#include "grammar/TokenNumbers.h"
#include "output/json/Elements.h"

class SwCtPrCp : public CpOf<SwCtPrCp> {
 public:
    static constexpr const char* kCpName = "SwCtPrCp";
    static constexpr U16 kCpId = TOKEN_CPID_CTRL_INFO;
    static constexpr U8 kCpTypes = cptype::kRaid | cptype::kHba;

    int process(CpController* cpController, ParsedObject* parsed) override;
    ~SwCtPrCp() override {}

    void crtDtldStatus(int status, std::string message, json::Object& row, std::string errType);
    void formOpStat(int status, std::string key, std::string text, json::Object& row, std::string errType);
    void formOpValueStat(std::string key, long value, json::Object& row);
};

#pragma once
// "/cx show autoconfig" and "/cx set autoconfig factory|primary|secondary|immediate
// option=<word> [drives=...] [noautoassign]": what the controller makes of
// unconfigured drives, and a one-time auto-configuration of chosen drives.
#include <string>

#include "base/Types.h"
#include "frontend/dispatch/CpOf.h"
#include "grammar/TokenNumbers.h"
#include "output/json/Elements.h"

class AutoCfgCp : public CpOf<AutoCfgCp> {
 public:
    static constexpr const char* kCpName = "AutoCfgCp";
    static constexpr U16 kCpId = TOKEN_CPID_CTRL_AUTOCFG;
    static constexpr U8 kCpTypes = cptype::kRaid | cptype::kHba;

    int process(CpController* cpController, ParsedObject* parsed) override;
    // Every set form; writes the command's output itself.
    int setAutoConfigInfo(CpController* cpController, ParsedObject* parsed);
    // {"Operation": key, "Result": msg} and {"Operation": key, "Value": msg}.
    static void formStat(std::string key, std::string msg, json::Object& row);
    static void formImmStat(std::string key, std::string msg, json::Object& row);
    static std::string getLegends();
    ~AutoCfgCp() override {}
};

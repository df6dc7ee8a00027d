#pragma once
// "/cx show autoassign" and "/cx set autoassign factory|option=<policy>|immediate
// option=<policy> drives=...|vd=...": the policy by which the controller assigns new
// pass-through drives and virtual drives to its functions, and its one-time use.
#include <string>

#include "base/Types.h"
#include "frontend/dispatch/CpOf.h"
#include "grammar/TokenNumbers.h"
#include "output/json/Elements.h"

class AutoAssignCp : public CpOf<AutoAssignCp> {
 public:
    static constexpr const char* kCpName = "AutoAssignCp";
    static constexpr U16 kCpId = TOKEN_CPID_CTRL_AUTOASSIGN;
    static constexpr U8 kCpTypes = cptype::kRaid | cptype::kHba;

    int process(CpController* cpController, ParsedObject* parsed) override;
    // Every set form; writes the command's output itself.
    int setAutoAssignInfo(CpController* cpController, ParsedObject* parsed);
    static void formStat(std::string key, std::string msg, json::Object& row);
    static void formImmStat(std::string key, std::string msg, json::Object& row);
    ~AutoAssignCp() override {}
};

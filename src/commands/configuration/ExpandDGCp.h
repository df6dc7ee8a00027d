#pragma once
// "/cx/dx expand" (x a number, list or range, or "dall"): each named drive group's
// first present array grown to its smallest drive's size, which leaves the gain as
// free space of the group.
#include <string>

#include "base/Types.h"
#include "commands/configuration/ConfigCp.h"
#include "grammar/TokenNumbers.h"
#include "output/json/Elements.h"

class ExpandDGCp : public ConfigCpOf<ExpandDGCp> {
 public:
    static constexpr const char* kCpName = "ExpandDGCp";
    static constexpr U16 kCpId = TOKEN_CPID_EXPAND_DG;
    static constexpr U8 kCpTypes = cptype::kRaid;

    int process(CpController* cpController, ParsedObject* parsed) override;
    void crtDtldStatus(U16 dgNumber, int retVal, std::string opStat, json::Object& objStat, std::string errType);
    // Records the result with the group-expansion texts; no path of the command ends
    // through it (each prints its own result).
    int returnStatus(int retCode, std::string opStat);
    ~ExpandDGCp() override {}
};

#pragma once
// "/cx/dx set security=on": secures each drive group named through its first virtual
// drive; security is never turned off.
#include <string>

#include "base/Types.h"
#include "commands/configuration/ConfigCp.h"
#include "grammar/TokenNumbers.h"
#include "output/json/Elements.h"

class SetDgCp : public ConfigCpOf<SetDgCp> {
 public:
    static constexpr const char* kCpName = "SetDgCp";
    static constexpr U16 kCpId = TOKEN_CPID_SET_DG_PROPERTY;
    static constexpr U8 kCpTypes = cptype::kRaid;

    int process(CpController* cpController, ParsedObject* parsed) override;
    void crtDtldStatus(U16 dgNumber, std::string DgProp, std::string DgPropVal, int retVal, std::string opStat,
                       json::Object& objStat, std::string errType);
    int returnStatus(int retCode, std::string opStat);
    ~SetDgCp() override {}
};

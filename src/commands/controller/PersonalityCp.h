#pragma once
// "/cx show personality" and "/cx set personality id=<value> [force]": the
// controller's personalities, and the request for another one.
#include "base/Types.h"
#include "frontend/dispatch/CpOf.h"
#include "grammar/TokenNumbers.h"

class PersonalityCp : public CpOf<PersonalityCp> {
 public:
    static constexpr const char* kCpName = "PersonalityCp";
    static constexpr U16 kCpId = TOKEN_CPID_CTRL_PERSONALITY;
    static constexpr U8 kCpTypes = cptype::kRaid | cptype::kHba;

    int process(CpController* cpController, ParsedObject* parsed) override;
    // The set form; writes the command's output itself.
    int setPersonalityInfo(CpController* cpController, ParsedObject* parsed);
    ~PersonalityCp() override {}
};

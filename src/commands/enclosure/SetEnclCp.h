#pragma once
// The enclosure clock command: sets the clock of the enclosures of the object path to
// the host's time, one row per enclosure.
#include "base/Types.h"
#include "frontend/dispatch/CpOf.h"
#include "grammar/TokenNumbers.h"

class SetEnclCp : public CpOf<SetEnclCp> {
 public:
    static constexpr const char* kCpName = "SetEnclCp";
    static constexpr U16 kCpId = TOKEN_CPID_SET_ENCL_INFO;
    static constexpr U8 kCpTypes = cptype::kRaid | cptype::kHba;

    int process(CpController* cpController, ParsedObject* parsed) override;
    ~SetEnclCp() override {}
};

#pragma once
// The drive slot power command: switches the power of the enclosure slots of a
// "drives=" list on, off, or off and on again, one row per slot.
#include <string>

#include "base/Types.h"
#include "frontend/dispatch/CpOf.h"
#include "grammar/TokenNumbers.h"

namespace json {
class Object;
}

class DrvDfcState : public CpOf<DrvDfcState> {
 public:
    static constexpr const char* kCpName = "DrvDfcState";
    static constexpr U16 kCpId = TOKEN_CPID_DRIVE_DFCSTATE;
    static constexpr U8 kCpTypes = cptype::kRaid | cptype::kHba;

    int process(CpController* cpController, ParsedObject* parsed) override;
    ~DrvDfcState() override {}

    static void formStat(const std::string& drv, const std::string& operation, int retCode, const std::string& msg,
                         const std::string& errType, json::Object& objResp);
    static std::string getPdLegends();
};

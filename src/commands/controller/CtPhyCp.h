#pragma once
// "/cx/px show [all]", "set state=|saslinkspeed=|pcielinkspeed=" and "reset
// phyerrorcounters", each with an optional "phytype=": the SAS phys and PCIe lanes of a
// controller. The steps are one table (CtPhyCp.cpp); the data manager does the work.
#include <string>

#include "base/Types.h"
#include "frontend/dispatch/CpOf.h"
#include "grammar/TokenNumbers.h"

class CtrlDataManager;

class CtPhyCp : public CpOf<CtPhyCp> {
 public:
    static constexpr const char* kCpName = "CtPhyCp";
    static constexpr U16 kCpId = TOKEN_CPID_CTRL_PHYINFO;
    static constexpr U8 kCpTypes = cptype::kRaid | cptype::kHba;

    int process(CpController* cpController, ParsedObject* parsed) override;
    ~CtPhyCp() override {}

    // One verb each. They fill the output without writing it, except for a phy type
    // they do not know; the show also serves the log collection without process
    // (then no counters are read).
    int handleShowCommand(CpController* cpController, ParsedObject* parsed);
    int handleSetCommand(CpController* cpController, ParsedObject* parsed);
    int handleResetCommand(CpController* cpController, ParsedObject* parsed);

    static std::string getLegends();

    // One row of the step table (public for the tests of its order and labels).
    struct Step;

 private:
    bool pTknAll = false;
    bool partialErr = false;
};

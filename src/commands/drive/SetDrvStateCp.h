#pragma once
// The drive state command: online, offline, failed, missing, good, bad, uconf, jbod,
// security and the SMART state of the drives named by the object path.
#include "base/ArrayList.h"
#include "base/Types.h"
#include "frontend/dispatch/CommandProcessor.h"
#include "grammar/TokenNumbers.h"
#include "output/CLIHelper.h"

class SetDrvStateCp : public CommandProcessor, public CLIHelper {
 public:
    static constexpr const char* kCpName = "SetDrvStateCp";
    static constexpr U16 kCpId = TOKEN_CPID_SET_DRV_STATE;
    static constexpr U8 kCpTypes = cptype::kRaid | cptype::kHba;

    int process(CpController* cpController, ParsedObject* parsed) override;
    ~SetDrvStateCp() override {}

    static SetDrvStateCp* create(unsigned short controllerType);
    static ArrayList<unsigned short>* getSupportedTokenId();
};

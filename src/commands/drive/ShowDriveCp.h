#pragma once
// The drive show command: one list row per drive named by the object path, or every
// drive's detail ("show all").
#include "base/ArrayList.h"
#include "base/Types.h"
#include "frontend/dispatch/CommandProcessor.h"
#include "grammar/TokenNumbers.h"
#include "output/CLIHelper.h"

class ShowDriveCp : public CommandProcessor, public CLIHelper {
 public:
    static constexpr const char* kCpName = "ShowDriveCp";
    static constexpr U16 kCpId = TOKEN_CPID_SHOW_DRIVE_INFO;
    static constexpr U8 kCpTypes = cptype::kRaid | cptype::kHba;

    int process(CpController* cpController, ParsedObject* parsed) override;
    ~ShowDriveCp() override {}

    static ShowDriveCp* create(unsigned short controllerType);
    static ArrayList<unsigned short>* getSupportedTokenId();
};

#pragma once
// "/cx/dx show [all]": the topology of the chosen drive groups and every global hot
// spare; with "all" also their virtual drives, drives, LU/NS rows and free space.
#include <string>

#include "base/Types.h"
#include "commands/configuration/ConfigCp.h"
#include "grammar/TokenNumbers.h"
#include "output/json/Elements.h"

class CpShowDgrp : public ConfigCpOf<CpShowDgrp> {
 public:
    static constexpr const char* kCpName = "CpShowDgrp";
    static constexpr U16 kCpId = TOKEN_CPID_SHOW_DG;
    static constexpr U8 kCpTypes = cptype::kRaid;

    int process(CpController* cpController, ParsedObject* parsed) override;
    int returnStatus(int retCode, std::string opStat);
    void crtDtldStatus(U16 dgNumber, std::string DgProp, int retVal, std::string opStat, json::Object& objStat,
                       std::string errType);
    ~CpShowDgrp() override {}
};

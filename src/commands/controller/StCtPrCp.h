#pragma once
// The controller property command: `/cx set <property>=<value> ...`, one row per
// property and every accepted change sent back to the controller in one request.
#include <string>

#include "base/Types.h"
#include "frontend/dispatch/CpOf.h"
#include "grammar/TokenNumbers.h"
#include "output/json/Elements.h"

class StCtPrCp : public CpOf<StCtPrCp> {
 public:
    static constexpr const char* kCpName = "StCtPrCp";
    static constexpr U16 kCpId = TOKEN_CPID_SET_CTRL_PROPS;
    static constexpr U8 kCpTypes = cptype::kRaid | cptype::kHba;

    int process(CpController* cpController, ParsedObject* parsed) override;
    ~StCtPrCp() override {}

    // {"Ctrl_Prop", "Value"} for status 0, else the failure keys with the whole
    // status as "ErrCd" ("-" for an empty type or message).
    void formOpStat(int retCode, std::string key, std::string msg, json::Object& objStat, std::string errType);
    void formOpValueStat(std::string key, int value, json::Object& objStat);
    void insertTokenAndValueToArrayObj(json::Array& array, std::string token, std::string value);

    // The power-saving request of the command's options, applied by the data manager,
    // which adds its own rows.
    int handleSetPSCommand(CpController* cpController, ParsedObject* parsed, json::Array& arrSuccess,
                           json::Array& arrErr);
    // One drive kind of the spin-down mask: its direct bit, its other bit, or both,
    // set or cleared in *setValue, one "ON"/"OFF" row per bit.
    void setAndClearPDSpindownProperties(bool typeDirect, U16 typeDirectOffset, bool typeNonDirect,
                                         U16 typeNonDirectOffset, U16* setValue, json::Array& arrSuccess,
                                         std::string directString, std::string nonDirectString, bool setFlag);
};

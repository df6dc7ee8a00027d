#pragma once
// The show-all command: every section of one controller in one result, then its
// foreign configuration, drive groups, virtual drives, drives, progress, enclosures,
// energy pack and functions. The detailed controller log runs it as its first step.
#include <string>

#include "base/Types.h"
#include "frontend/dispatch/CpOf.h"
#include "grammar/TokenNumbers.h"
#include "output/json/Elements.h"

class SwCtAlCp : public CpOf<SwCtAlCp> {
 public:
    static constexpr const char* kCpName = "SwCtAlCp";
    static constexpr U16 kCpId = TOKEN_CPID_CTRL_SWALL;
    static constexpr U8 kCpTypes = cptype::kRaid | cptype::kHba;

    ~SwCtAlCp() override {}

    // Writes the result itself. Returns -1 (the failure document) without the
    // controller's data managers, 1 when a step failed, else the low byte of the last
    // step's status.
    int process(CpController* cpControllerPtr, ParsedObject* parsedObjectPtr) override;

    // The detailed status row (a failed row's "ErrCd" is the status's low byte).
    void crtDtldStatus(int retCode, std::string opStat, json::Object& objStat, std::string errType);

    // Some step of the current run failed.
    static bool partialErr;

 private:
    json::Object objResp;
    json::Array arrErr;
};

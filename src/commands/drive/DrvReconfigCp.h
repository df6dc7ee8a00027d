#pragma once
// NVMe drives reformatted to another block size and protection type, and what they
// support shown.
#include "base/Types.h"
#include "frontend/dispatch/CpOf.h"
#include "grammar/TokenNumbers.h"

class DrvReconfigCp : public CpOf<DrvReconfigCp> {
 public:
    static constexpr const char* kCpName = "DrvReconfigCp";
    static constexpr U16 kCpId = TOKEN_CPID_DRIVE_RECONFIG;
    static constexpr U8 kCpTypes = cptype::kRaid | cptype::kHba;

    int process(CpController* cpController, ParsedObject* parsed) override;
    ~DrvReconfigCp() override {}
};

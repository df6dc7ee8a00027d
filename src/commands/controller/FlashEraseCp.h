#pragma once
// "/cx start nvcacheerase" and "/cx set nvcacherekey": the cache flash erased (its
// capacity figures shown), or the key of the cache offload's encryption changed.
#include "base/Types.h"
#include "frontend/dispatch/CpOf.h"
#include "grammar/TokenNumbers.h"

class FlashEraseCp : public CpOf<FlashEraseCp> {
 public:
    static constexpr const char* kCpName = "FlashEraseCp";
    static constexpr U16 kCpId = TOKEN_CPID_CTRL_FLASHERASE;
    static constexpr U8 kCpTypes = cptype::kRaid | cptype::kHba;

    int process(CpController* cpController, ParsedObject* parsed) override;
    ~FlashEraseCp() override {}
};

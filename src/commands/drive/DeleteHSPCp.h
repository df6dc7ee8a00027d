#pragma once
// Ends the hot-spare use of the drives named by the object path.
#include "base/Types.h"
#include "frontend/dispatch/CpOf.h"
#include "grammar/TokenNumbers.h"

class DeleteHSPCp : public CpOf<DeleteHSPCp> {
 public:
    static constexpr const char* kCpName = "DeleteHSPCp";
    static constexpr U16 kCpId = TOKEN_CPID_DELETE_HSP_DRIVE;
    static constexpr U8 kCpTypes = cptype::kRaid;

    int process(CpController* cpController, ParsedObject* parsed) override;
    ~DeleteHSPCp() override {}
};

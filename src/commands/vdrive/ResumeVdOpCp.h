#pragma once
// "/cx/vx resume cc|bgi|init|current": resumes a suspended operation of each virtual drive named.
#include "base/Types.h"
#include "commands/vdrive/VdOperationCp.h"
#include "grammar/TokenNumbers.h"

class ResumeVdOpCp : public VdOperationCpOf<ResumeVdOpCp> {
 public:
    static constexpr const char* kCpName = "ResumeVdOpCp";
    static constexpr U16 kCpId = TOKEN_CPID_RESUME_VD_OPERATION;
    static constexpr U8 kCpTypes = cptype::kRaid;

    static const VdOperationCommand& command();
    ~ResumeVdOpCp() override {}
};

// Virtual drives by ascending display id.
int vdSortFuncResm(VirtualDisk** first, VirtualDisk** second);

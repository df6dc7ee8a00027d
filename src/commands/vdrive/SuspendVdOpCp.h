#pragma once
// "/cx/vx suspend cc|bgi|init|current": suspends an operation running on each virtual drive named.
#include "base/Types.h"
#include "commands/vdrive/VdOperationCp.h"
#include "grammar/TokenNumbers.h"

class SuspendVdOpCp : public VdOperationCpOf<SuspendVdOpCp> {
 public:
    static constexpr const char* kCpName = "SuspendVdOpCp";
    static constexpr U16 kCpId = TOKEN_CPID_SUSPEND_VD_OPERATION;
    static constexpr U8 kCpTypes = cptype::kRaid;

    static const VdOperationCommand& command();
    ~SuspendVdOpCp() override {}
};

// Virtual drives by ascending display id.
int vdSortFuncSusp(VirtualDisk** first, VirtualDisk** second);

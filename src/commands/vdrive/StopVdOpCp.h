#pragma once
// "/cx/vx stop init|cc|bgi|erase|locate": aborts an operation running on each virtual drive named.
#include "base/Types.h"
#include "commands/vdrive/VdOperationCp.h"
#include "grammar/TokenNumbers.h"

class StopVdOpCp : public VdOperationCpOf<StopVdOpCp> {
 public:
    static constexpr const char* kCpName = "StopVdOpCp";
    static constexpr U16 kCpId = TOKEN_CPID_STOP_VD_OPERATION;
    static constexpr U8 kCpTypes = cptype::kRaid;

    static const VdOperationCommand& command();
    ~StopVdOpCp() override {}
};

// Virtual drives by ascending display id.
int vdSortFuncStop(VirtualDisk** first, VirtualDisk** second);

#pragma once
// The one design of the commands that stop, suspend and resume operations running on
// virtual drives: the drives of the object path, one request per drive, one row each,
// one status and message for the command. What differs between the three is data.
#include <span>

#include "base/Types.h"
#include "commands/configuration/ConfigCp.h"

class CLIHelper;
class VirtualDisk;

// One operation of a command: its option, the word of the command and of its rows, the
// request, and the messages of a refused request and of the command's success.
struct VdOperation {
    U16 token;
    const char* word;
    const char* rowWord;
    int (VirtualDisk::*request)();
    int failure;
    int success;
};

struct VdOperationCommand {
    std::span<const VdOperation> operations;
    int generic;  // the success message without an operation option
    // The controller must support suspending and resuming background operations;
    // the message when it does not.
    bool needsSuspendResume;
    int unsupported;
    // The status of a command with a failed drive: -1, or the last failed request's
    // status (1 when every failure was the command's own).
    bool failureIsMinusOne;
    int (*sort)(VirtualDisk** first, VirtualDisk** second);
};

int runVdOperationCommand(CLIHelper& out, const VdOperationCommand& command, CpController* cpController,
                          ParsedObject* parsed);

template <class Self>
class VdOperationCpOf : public ConfigCpOf<Self> {
 public:
    int process(CpController* cpController, ParsedObject* parsed) override
    {
        return runVdOperationCommand(*this, Self::command(), cpController, parsed);
    }
};

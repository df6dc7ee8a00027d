#pragma once
// One run of a command processor in process, as the command-side controller runs it: a
// discovered controller, the parsed command with its options in order and the
// `CpController` that carries both, the status being what the processor's `process`
// returns. The options live as long as the run.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/CtrlTestSupport.h"
#include "frontend/dispatch/CpController.h"
#include "grammar/CmdObject.h"
#include "grammar/KeyValue.h"

namespace cptest {

// An option of the command: its token and its text.
using Option = std::pair<int, std::string>;

// The parsed command: its verb token (none unless given) and its options in order.
struct Command {
    U16 verb = ParsedObject::NO_TOKEN;
    std::vector<Option> options;
};

class ProcessorRun {
 public:
    // On the controller of library id `libraryId` in personality `mode` (2: RAID).
    explicit ProcessorRun(const Command& command, U32 libraryId = 0, U8 mode = 2)
        : controller_(std::make_unique<ctrltest::TestController>(libraryId, mode)),
          cp_(controller_->get(), parse(command))
    {
    }
    // With no controller at all, as when none could be had.
    struct NoController {};
    ProcessorRun(const Command& command, NoController) : cp_(nullptr, parse(command)) {}
    ~ProcessorRun() { delete cp_.releaseParsedObject(); }
    ProcessorRun(const ProcessorRun&) = delete;
    ProcessorRun& operator=(const ProcessorRun&) = delete;

    Controller* controller() { return controller_ ? controller_->get() : nullptr; }
    CpController& cp() { return cp_; }
    ParsedObject* parsed() { return cp_.getParsedObject(); }
    template <class Processor>
    int process(Processor& processor)
    {
        return processor.process(&cp_, parsed());
    }

 private:
    CmdObject* parse(const Command& command)
    {
        auto* cmd = new CmdObject();
        cmd->setTokenId(command.verb);
        for (const Option& o : command.options) {
            values_.push_back(std::make_unique<KeyValue>(static_cast<U16>(o.first), o.second));
            cmd->getAttributeList()->add(values_.back().get());
        }
        return cmd;
    }

    std::vector<std::unique_ptr<KeyValue>> values_;  // made before the command that holds them
    std::unique_ptr<ctrltest::TestController> controller_;
    CpController cp_;
};

// One run of `processor` over `command` on a RAID controller (library id 0): its status.
template <class Processor>
int runProcessor(Processor& processor, const Command& command)
{
    ProcessorRun run(command);
    return run.process(processor);
}

}  // namespace cptest

#pragma once
// SEAM: the foreign-configuration command processor comes with later work. Until then
// this stand-in has only what the controller show commands call of it, with the same
// signatures, and answers -1 with nothing added: a failure the callers report with
// their foreign-configuration failure text, never a claim that there is no foreign
// configuration. Dropped when the processor lands.
class Controller;
class KeyValueAdapter;

class ForeignCp {
 public:
    // A processor for controller types 17 and 18, else null; the caller deletes it.
    static ForeignCp* create(unsigned short controllerType);
    // `show`: called from inside another command's show; -1 until the processor lands.
    int process_show(Controller* controller, KeyValueAdapter& options, bool show);
};

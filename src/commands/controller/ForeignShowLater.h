#pragma once
// SEAM: the foreign-configuration command processor comes with later work. Until then
// this stand-in has only what the controller show commands call of it, with the same
// signatures, and answers like a controller without a foreign configuration: status 0
// and nothing added. Dropped when the processor lands.
class Controller;
class KeyValueAdapter;

class ForeignCp {
 public:
    // A processor for controller types 17 and 18, else null; the caller deletes it.
    static ForeignCp* create(unsigned short controllerType);
    // `show`: called from inside another command's show.
    int process_show(Controller* controller, KeyValueAdapter& options, bool show);
};

#pragma once
// The foreign-configuration command processor, as far as the controller show commands
// call it: the foreign view inside another command's result.
#include "base/Types.h"

class Controller;
class KeyValueAdapter;

class ForeignCp {
 public:
    // A processor for controller types 17 and 18, else null; the caller owns it.
    static ForeignCp* create(unsigned short controllerType);

    // Adds the foreign-configuration view to the shared response object ("all" among
    // the options: the detailed view). `show`: called from a controller show command,
    // where a failed read or scan answers 0.
    int process_show(Controller* controller, KeyValueAdapter& options, bool show);
};

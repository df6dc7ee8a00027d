// The built-in default host: the bundled sample host description.
#include "platform/sim/SimHost.h"

const char* simDefaultHostText()
{
    static const char* text =
#include "DefaultHost.inc"
        ;
    return text;
}

// The virtual-drive operations whose firmware side comes with later work: each answers
// its failure value until it is built.
#include "data/volume/VdDataQki.h"

// The stubs take the operations' parameters without using them.
#pragma GCC diagnostic ignored "-Wunused-parameter"

#define VD_OP(R, name, params, args)
#define VD_LATER(R, name, params, args, fail) \
    R VdDataQki::name params                  \
    {                                         \
        return fail;                          \
    }
#include "data/config/VdDataOps.def"
#undef VD_OP
#undef VD_LATER

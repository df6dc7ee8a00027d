// The drive operations whose firmware side comes with later work: each answers its
// failure value until it is built.
#include "data/drive/PdDataQki.h"

// The stubs take the operations' parameters without using them.
#pragma GCC diagnostic ignored "-Wunused-parameter"

#define PD_OP(R, name, params, args)
#define PD_LATER(R, name, params, args, fail) \
    R PdDataQki::name params                  \
    {                                         \
        return fail;                          \
    }
#define PD_OP_AS(R, name, elementName, params, args)
#define PD_LATER_AS(R, name, elementName, params, args, fail) \
    R PdDataQki::name params                                  \
    {                                                         \
        return fail;                                          \
    }
#include "data/config/PdDataOps.def"
#undef PD_OP
#undef PD_LATER
#undef PD_LATER_AS
#undef PD_OP_AS

#pragma once
// The firmware records' fields named in the code, found when the program is built
// (the lookup lives with the field tables in the wire folder).
#include "wire/qk8/FieldNames.h"

#pragma once
// The texts of the controller's security reports that are made from firmware codes.
#include <string>

#include "base/Types.h"

namespace ctrlsecurity {

// Secure boot state and mode of IO unit page 8, and a key slot's status byte.
std::string secureBootStateText(U8 state);
std::string secureBootModeText(U8 mode);
const char* keySlotStatusText(U8 status);

// The debug authorization methods, joined by ", "; "Unknown" for none.
std::string debugMethodText(U16 methods);

}  // namespace ctrlsecurity

#pragma once
// The configuration pages a controller holds, in the model's JSON form.
#include "platform/sim/model/JsonIo.h"

// Reads the list under "pages" (absent: none).
bool simPagesFromJson(const SimJsonIn& controller, SimController& c);
SimJson simPagesToJson(const SimController& c);

#pragma once
// Configuration pages encoded from the controller's model.
#include "platform/sim/instance/SimInstance.h"

// The page of that type, number and address, header included; false when the
// controller has no such page.
bool simModelPage(const SimInstance& inst, U8 type, U8 number, U32 address, SimBytes& page);
// The debug-token pages (security pages 10 to 12) of a controller that has them.
bool simSecurityPage(const SimInstance& inst, U8 number, SimBytes& page);
// A token page written whole (header first): kept in the model; false when it is not
// the controller's token page.
bool simTokenPageWritten(SimInstance& inst, const U8* page, size_t bytes);
// Fills a page header: type, number and length in words.
void simPageHeader(SimBytes& page, U8 type, U8 number);

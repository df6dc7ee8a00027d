#pragma once
// The configuration pages a controller holds, in the model's JSON form.
#include "platform/sim/model/KeyTable.h"

const SimKeyTable<SimConfigPage>& simPageKeys();
// Reads the list under "pages" (absent: none), each page through its table, no page
// given twice.
bool simPagesFromJson(const SimJsonIn& controller, SimController& c);
// The table of a page, for the test that walks every table.
void simPageKeyTables(std::vector<SimKeyTableView>& out);

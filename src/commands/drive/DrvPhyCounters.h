#pragma once
// What a drive's phy counters mean: the SAS protocol-specific port log page (one row
// per phy) and the SATA phy event counters log (named counters, the others as
// details). Both walks stop at the bytes that arrived.
#include "base/Types.h"
#include "output/json/Elements.h"

// The name of a SATA phy event counter id (its low 12 bits), or null.
const char* find_phy_desc(U16 id);

// Appends to `rows` one copy of `row` per phy descriptor, `row` extended in place with
// the port and the phy's counters. False, with nothing appended, when the first byte
// is not the page code 18h.
bool sasPhyCounterRows(const U8* page, U32 length, json::Object& row, json::Array& rows);

// The counters of a SATA phy event counters log of `length` bytes (512 read).
json::Object sataPhyCounters(const U8* log, U32 length);

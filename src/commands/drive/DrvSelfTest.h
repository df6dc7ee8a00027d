#pragma once
// What a drive's own pages say about its SMART self-test: whether SMART reporting is
// off, and how long the drive says an extended or short test takes.
#include "base/Types.h"

// MODE SENSE(6) of the informational exceptions page (header, one block descriptor,
// then the page): DEXCPT set means SMART reporting is off.
bool sasSmartDisabled(const U8* modeSense);

// MODE SENSE(6) of the control page: the extended self-test completion time in whole
// minutes, 0 when the page is too short to hold it.
U32 sasExtendedSelfTestMinutes(const U8* modeSense);

// SMART READ DATA: the polling time of the short or extended self-test in minutes; an
// extended time of FFh defers to the 16-bit word behind it when that holds a value.
U32 sataSelfTestPollMinutes(const U8* smartData, bool shortTest);

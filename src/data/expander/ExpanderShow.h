#pragma once
// The expander show report's model table and text helpers.
#include "base/Types.h"

struct EXPANDER_DEVICE_ROW {
    U32 ComponentId;
    U32 RevisionId;
    const char* PtrPromptString;
};
// One row per supported chip and revision, ended by a row without text.
extern const EXPANDER_DEVICE_ROW sExpanderDeviceTable[];

// The model text of the first row of the id and revision, or null.
const char* expanderModelText(U32 componentId, U32 revision);
// Leading and trailing white space removed in place; null is left alone.
void osiStringTrim(char* PtrString);

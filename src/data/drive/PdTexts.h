#pragma once
// The texts of drive tables as data: firmware drive states with their conditions,
// allocation-unit states, LUN and namespace addresses, the columns of the drive row
// and the legends printed under drive tables.
#include <string>

#include "base/Types.h"

namespace pdtext {

// What a state text depends on besides the state word.
struct StateContext {
    bool supported = true;     // the drive's status.isSupported
    bool globalSpare = false;  // DDF isGlobalSpare
    bool spare = false;        // DDF isSpare
    bool quor = false;         // the Quor edition's "NonRAID" wording
};
// The text of a firmware state word; `isHostDrive` is true for the host-exposed
// states (bases 4 and 5) with or without a condition.
std::string driveState(U16 state, const StateContext& c, bool* isHostDrive);

// The text of an allocation unit's status.
std::string lunStatus(U16 status);

// The LUN of an AU's eight-byte address (peripheral or flat addressing); false for
// the methods that carry none.
bool decodeLun(const U8 lun[8], U64* out);
// "LUN/NSID" text; an unknown LUN or a namespace of 0 shows as "-".
std::string lunNsid(bool hasLun, U64 lun, U32 ns);
// KiB of `size` blocks of `blockSize` bytes as the drive tables count them; 0 when
// either is 0.
U64 sizeKiB(U64 size, U16 blockSize);

const char* interfaceText(U8 interfaceType);  // 1 SAS, 2 SATA, 3 NVMe
const char* mediaText(U8 mediaType);
const char* sedTypeText(U8 sedType);
const char* powerStateText(U8 powerState);

// The legend under drive tables: by the controller's OEM id (3 the Kle wording) and
// the Quor edition.
std::string legend(U8 ctrlOem, bool quor);

}  // namespace pdtext

#pragma once
// Drive lists of the command families (`drives=e:s,...`, `hotspare=...`): the items
// add enclosure/slot pairs and keep a drive count and a current enclosure across the
// items of one command. Each function returns null when the item passes, else the
// error text for nperror.

namespace drivelist {

// Enclosure value of "no enclosure named yet" (also what `d` stands for).
inline constexpr long long kNoEnclosure = 65535;

// Start of a parse: the command's options are counted afresh.
void startCommand();
// Start of a command that counts its drives (add vd): count 0.
void resetCount();
// Start of one list after its "=": count 0 and no current enclosure.
void startList();

// e:s
const char* enclSlot(const char* encl, const char* slot);
// e:a-b
const char* enclRange(const char* encl, const char* range);
// s, using the current enclosure
const char* slot(const char* slot);
// a-b, using the current enclosure
const char* range(const char* range);

// Drive groups of `add hotspare dgs=`: a range whose values are each checked
// (above 65534 fails) before they are added as TOKEN_ARRAYS.
const char* hotSpareGroupRange(const char* range);

// The drive count as decimal text (the tostr buffer).
char* countText();

// Clears the state as at program start; for tests only.
void resetForTest();

}  // namespace drivelist

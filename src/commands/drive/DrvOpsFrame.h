#pragma once
// What the drive operation commands share: the refresh of the drives, the selection of
// the object path's drives with its ending, the text that names a drive in its row, and
// the rows of one drive. The processors differ only in what they do per drive.
#include <cstddef>
#include <optional>
#include <string>

#include "base/ArrayList.h"
#include "base/Types.h"
#include "frontend/dispatch/CpOf.h"

class PhysicalDevice;

namespace drvops {

// A catalogue text with the wording in force.
std::string message(int id);

// A drive as its row names it: "enclosure:slot" and the persistent id.
struct DriveName {
    char text[64] = {};
    U16 pid = 0xFFFF;
};

// False when the enclosure id, slot or persistent id cannot be read: the drive is then
// skipped without a row.
bool name(PhysicalDevice* pd, DriveName& out);

// The same for a processor that does not look at the reads: a value that cannot be
// read stays 0xFFFF.
void nameUnchecked(PhysicalDevice* pd, DriveName& out);

// A row of a property (no drive) for a failed status, with the text and error type of
// the last response; `fallback` (a message id, 0 for none) stands in for an empty text
// with error type "CLI".
void propertyRow(CLIHelper& out, int status, const std::string& prop, int fallback);

// Refreshes the drives of the configuration model (or everything with `all`); on a
// failure writes the ending (the property row and "Failed to retrieve configuration.")
// and answers its status.
std::optional<int> refresh(CLIHelper& out, const CpStart& s, const std::string& prop, bool all);

// How a processor takes an empty or failed selection.
struct SelectionEnd {
    std::string prop = "PhysicalDrive";  // the property row's name
    int fallback = 0;                    // the property row's text when the response has none
    bool showRows = true;                // the selection's rows stay in the failure
};

// Selects the object path's drives into `list` (no configuration update). None, or a
// failed selection: the ending "No <drive> found." is written and its status answered.
// Otherwise the selection's rows (drives named but not there) join the detailed status
// and `named` tells whether there were any.
std::optional<int> select(CLIHelper& out, const CpStart& s, ArrayList<PhysicalDevice*>& list, bool& named,
                          const SelectionEnd& end = {});

// The common frame of the drive operation commands: the drives refreshed (with
// `refreshFirst`), then selected with the "PhysicalDrive" ending; `overall` starts 255
// when drives were named but not found, else 0.
std::optional<int> frame(CLIHelper& out, const CpStart& s, ArrayList<PhysicalDevice*>& list, int& overall,
                         bool refreshFirst);

// The row of a drive operation's status: the last response's failure text and error
// type, `overall` taking the status; or the success row.
void resultRow(CLIHelper& out, const DriveName& d, int status, int& overall);

// A failure the processor finds itself on one drive: "CLI", -1, and `overall` 255.
void refusalRow(CLIHelper& out, const DriveName& d, const std::string& text, int& overall);

// The first row of an operation table whose option word the command carries, or null.
template <class Row, size_t N>
const Row* firstPresent(const Row (&rows)[N], const KeyValueAdapter& options)
{
    for (const Row& r : rows) {
        if (options(r.token)) {
            return &r;
        }
    }
    return nullptr;
}

// A capability check that must succeed and answer true.
template <class Manager, class Check>
bool supported(Manager* m, Check check)
{
    bool yes = false;
    return (m->*check)(&yes) == 0 && yes;
}

}  // namespace drvops

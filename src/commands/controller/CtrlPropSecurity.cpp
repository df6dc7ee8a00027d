// Property cases of security, spin-down, device reporting and default policies with
// steps of their own.
#include "commands/controller/CtrlPropSecurity.h"

#include <cstdio>
#include <iterator>
#include <utility>

#include "commands/controller/CtrlPropCommon.h"
#include "commands/controller/SwCtPrCp.h"
#include "output/DebugFileLogger.h"
#include "output/messages/CliStatus.h"
#include "output/rows/RowValues.h"

namespace {

// The attachments of the spin-down mask in the order they are shown (not bit order).
struct Attachment {
    // The same bit selects the attachment in both masks: whether it is reported, and whether it
    // spins down.
    U16 bit;
    const char* key;
    bool hdd;  // shown by the HDD spin-down case as well
};
// Row order follows this table, so moving an entry changes the output. The four entries marked
// true make up the mask 0x03C0, and the whole table covers 0x03FF.
constexpr Attachment kAttachments[] = {
    {0x0040, "Spindown direct attached SAS HDD at shutdown", true},
    {0x0080, "Spindown expander attached SAS HDD at shutdown", true},
    {0x0001, "Spindown direct attached SAS SSD at shutdown", false},
    {0x0002, "Spindown expander attached SAS SSD at shutdown", false},
    {0x0100, "Spindown direct attached SATA HDD at shutdown", true},
    {0x0200, "Spindown expander attached SATA HDD at shutdown", true},
    {0x0004, "Spindown direct attached SATA SSD at shutdown", false},
    {0x0008, "Spindown expander attached SATA SSD at shutdown", false},
    {0x0010, "Spindown direct attached NVME SSD at shutdown", false},
    {0x0020, "Spindown switch attached NVME SSD at shutdown", false},
};

// One row per reported attachment ("ON"/"OFF"); bits outside the table are ignored.
void attachmentRows(CtrlPropWalk& walk, U16 value, U16 populated, bool hddOnly)
{
    for (const Attachment& a : kAttachments) {
        // With populated 0x00C0 and value 0x0040, the direct SAS HDD row is "ON", the expander SAS
        // HDD row is "OFF" and no other row appears. A value bit without its populated bit is not
        // shown.
        if ((populated & a.bit) != 0 && (a.hdd || !hddOnly)) {
            walk.text(a.key, (value & a.bit) != 0 ? "ON" : "OFF");
        }
    }
}

std::string retentionText(U8 seconds)
{
    char text[96];
    // The two ends of the U8 range have a meaning of their own and must be tested before the plain
    // seconds. 30 gives "30 (EID retention upon a MPI soft reset for 30 seconds)".
    if (seconds == 0) {
        snprintf(text, sizeof text, "%d (No EID Retention across MPI soft reset)", seconds);
    } else if (seconds == 255) {
        snprintf(text, sizeof text, "%d (Always retain EID across MPI soft reset)", seconds);
    } else {
        snprintf(text, sizeof text, "%d (EID retention upon a MPI soft reset for %d seconds)", seconds, seconds);
    }
    return text;
}

using SupportCheck = bool (CtrlDataManager::*)();
using DefaultsGetter = int (CtrlDataManager::*)(bool&, json::Object&);

// A controller without virtual drives or without the media type ends the command.
void ldDefaults(CtrlPropWalk& walk, const CtrlPropCase& row, SupportCheck supports, DefaultsGetter get)
{
    json::Object section;
    // The limit read last in this command stays; a failed read keeps it.
    walk.ctrl.getMaxAllowedVd(&walk.maxVd);
    // maxVd starts at 0, so a first read that leaves it untouched ends the command too. With a
    // limit of 0 the media check is not called. The test comes before the defaults are read, so an
    // unsupported media type adds neither a row nor a section.
    if (walk.maxVd == 0 || !(walk.ctrl.*supports)()) {
        walk.end(CLI_UNSUPPORTED_CMD);
        return;
    }
    bool isPopulated = false;
    const int status = (walk.ctrl.*get)(isPopulated, section);
    if (status != 0) {
        walk.failure(status, row.key);
    } else if (isPopulated) {
        // The defaults are a nested object, so they go under the case's key in the processor's
        // output and not into walk.ok as a row.
        walk.cp.objObj[row.key] = std::move(section);
    } else {
        walk.unavailable(row.key);
    }
}

// Indexed by the mode the firmware reports: 0 is "None", 2 is "Filtered".
constexpr const char* kHddSpindownModes[] = {"None", "All", "Filtered"};

}  // namespace

void ctrlPropDeviceReportingOrder(CtrlPropWalk& walk, const std::string& key, U8 value)
{
    char text[96];
    // Every non-zero value counts as "prior to", not just 1. Both formats take exactly one "%s",
    // which the JBOD word fills.
    snprintf(text, sizeof text,
             value == 0 ? "Logical drives are reported after %s devices"
                        : "Logical drives are reported prior to %s devices.",
             rows::words()->STR_JBOD_OBJ);
    walk.text(key, text);
}

void ctrlPropFirstDeviceId(CtrlPropWalk& walk, const std::string& key, U16 value)
{
    // The marker gives a string "Value", other numbers a numeric one. 0 is an ordinary number here
    // and is shown as 0.
    if (value == 0xFFFF) {
        walk.text(key, "None");
    } else {
        walk.number(key, value);
    }
}

void ctrlPropSecureBootDetails(CtrlPropWalk& walk, const CtrlPropCase& row)
{
    json::Object section;
    // The getter has no populated flag, so there are two outcomes: a failure row or the section.
    const int status = walk.ctrl.getSecureBootDetails(section, true);
    if (status != 0) {
        walk.failure(status, row.key);
    } else {
        // Placed as it comes, also when empty.
        walk.cp.objObj[row.key] = std::move(section);
    }
}

void ctrlPropSpinDownAtShutdown(CtrlPropWalk& walk, const CtrlPropCase& row)
{
    DEBUG_LOG(3, "SwCtPrCp::process - PD Spin down at shutdown");
    U16 value = 0, populated = 0, modifiable = 0;
    // Here populated is a mask with one bit for each attachment, not a single flag, which is why
    // ctrlPropRow does not fit.
    const int status = walk.ctrl.getEnableSpinDownConfiguredAtShutdown(&value, &populated, &modifiable);
    if (status != 0) {
        walk.failure(status, row.key);
    } else if (populated == 0) {
        walk.unavailable(row.key);
    } else {
        attachmentRows(walk, value, populated, false);
    }
}

void ctrlPropEidRetention(CtrlPropWalk& walk, const CtrlPropCase& row)
{
    DEBUG_LOG(3, "SwCtPrCp::process, showing  EID Retention");
    U8 i2c = 0, pcie = 0, i2cModifiable = 0, pcieModifiable = 0, i2cPopulated = 0, pciePopulated = 0;
    // The order is both values, both modifiable flags, then both populated flags, unlike the
    // common getters, where populated comes before modifiable. All six are U8 pointers, so the
    // compiler would accept a swapped pair.
    const int status =
        walk.ctrl.getEIDRetentionInSec(&i2c, &pcie, &i2cModifiable, &pcieModifiable, &i2cPopulated, &pciePopulated);
    if (status != 0) {
        walk.failure(status, row.key);
        return;
    }
    // The Unavailable row needs both transports missing. If just one is missing, it is left out
    // without a row and the other is shown.
    if (i2cPopulated == 0 && pciePopulated == 0) {
        walk.unavailable(row.key);
        return;
    }
    if (i2cPopulated != 0) {
        walk.text("I2c Transport", retentionText(i2c));
    }
    if (pciePopulated != 0) {
        walk.text("PCIe Transport", retentionText(pcie));
    }
}

void ctrlPropHddDefaults(CtrlPropWalk& walk, const CtrlPropCase& row)
{
    // The support check and the getter must name the same media type; a mixed pair would compile
    // and show defaults behind the wrong check.
    ldDefaults(walk, row, &CtrlDataManager::isCtrlSupportsHDD, &CtrlDataManager::getLdDefaultHDD);
}

void ctrlPropSsdDefaults(CtrlPropWalk& walk, const CtrlPropCase& row)
{
    ldDefaults(walk, row, &CtrlDataManager::isCtrlSupportsSSD, &CtrlDataManager::getLdDefaultSSD);
}

void ctrlPropNvmeDefaults(CtrlPropWalk& walk, const CtrlPropCase& row)
{
    ldDefaults(walk, row, &CtrlDataManager::isCtrlSupportsNVMe, &CtrlDataManager::getLdDefaultNVMe);
}

void ctrlPropHddSpindown(CtrlPropWalk& walk, const CtrlPropCase& row)
{
    // The resolved key serves the failure, Unavailable and mode rows alike.
    const std::string key = ctrlPropKey(row);
    U8 mode = 0;
    bool isPopulated = false;
    bool isModifiable = false;
    // Written out instead of calling ctrlPropRow, which returns nothing: the attachment rows may
    // follow only when the mode was read and is populated.
    const int status = walk.ctrl.getHddSpindown(&mode, &isPopulated, &isModifiable);
    if (status != 0) {
        walk.failure(status, key);
        return;
    }
    if (!isPopulated) {
        walk.unavailable(key);
        return;
    }
    // The bound follows the table, so mode 3 and above show "-" and still count as success.
    walk.text(key, mode < std::size(kHddSpindownModes) ? kHddSpindownModes[mode] : "-");
    // The HDD attachments follow whatever the mode; a failed read of them adds nothing.
    U16 value = 0, populated = 0, modifiable = 0;
    // The mode row is already in walk.ok, so this return leaves it standing and does not set
    // walk.failed.
    if (walk.ctrl.getEnableSpinDownConfiguredAtShutdown(&value, &populated, &modifiable) != 0) {
        return;
    }
    // True limits the rows to the HDD entries. An empty populated mask adds nothing here, where
    // ctrlPropSpinDownAtShutdown would show an Unavailable row.
    attachmentRows(walk, value, populated, true);
}

#pragma once
// The firmware's event log: events it logs for its own changes, the 128-byte entries
// an event takes in the persistent event log, and the print strings it serves.
#include <string>
#include <utility>
#include <vector>

#include "platform/sim/instance/SimInstance.h"
#include "wire/Ak8EventRecords.h"

// Logs an event: numbered and time-stamped in the controller's log, announced by the
// driver (callback 26) once the request that caused it has been answered.
void simLogEvent(SimInstance& inst, U16 code, U16 locale, U8 eventClass, std::vector<U8> args = {},
                 std::vector<std::string> fixed = {});
// The events of the firmware's own changes.
void simLogPropertiesChanged(SimInstance& inst);
void simLogDriveStateChange(SimInstance& inst, U16 drive, SimPdState from, SimPdState to);
// A spare's rebuild into an array, started by the firmware on its own.
void simLogRebuildAutoStarted(SimInstance& inst, U16 drive);
// Rebuilds that failed, their array having lost its data.
void simLogRebuildsFailed(SimInstance& inst, const std::vector<U16>& drives);
// The state of every VD, by target id; and an event for each of them whose state is
// another now, stamped `atMs` (ms since 1970; 0: now).
std::vector<std::pair<U16, U8>> simVdStates(const SimController& c);
void simLogVdStateChanges(SimInstance& inst, const std::vector<std::pair<U16, U8>>& before, U64 atMs = 0);
void simLogVdStateChange(SimInstance& inst, U16 id, U8 from, U8 to, U64 atMs = 0);
// Brings the controller's own work up to its work time, logging each state change it
// made as of when it made it; true when time changed what a view shows since the work
// mark.
bool simWorkOnItsOwn(SimInstance& inst);
void simLogConfigCleared(SimInstance& inst, U32 virtualDrives);

// The entries of one event: the first with ExtNum 0, then its continuations.
std::vector<MPI3_PEL_ENTRY> simPelEntries(const SimEvent& e);
// The controller's print strings: its own for the events it logs, then the model's.
std::vector<SimPrintString> simPrintStrings(const SimController& c);

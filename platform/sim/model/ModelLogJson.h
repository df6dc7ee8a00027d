#pragma once
// The JSON form of the model's event log (with its print strings), flash copies and
// diagnostic buffers: each object's keys one table (KeyTable.h), which the
// controller's table names.
#include <string>

#include "platform/sim/model/KeyTable.h"

const SimKeyTable<SimEventLog>& simEventLogKeys();
const SimKeyTable<SimFlash>& simFlashKeys();
const SimKeyTable<SimDiagBuffer>& simDiagBufferKeys();
// The tables of the objects above and of theirs, for the test that walks every table.
void simLogKeyTables(std::vector<SimKeyTableView>& out);

// Component kinds by their names ("APP", "FMC", ... "PBLP"); 0 for another text.
U32 simComponentSignature(const std::string& name);
std::string simComponentKind(U32 signature);

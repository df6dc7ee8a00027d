#pragma once
// The JSON form of the model's event log (with its print strings), flash copies and
// diagnostic buffers; the controller's JSON reader and writer call these.
#include "platform/sim/model/JsonIo.h"

bool simEventsFromJson(const SimJsonIn& in, SimEventLog& log);
SimJson simEventsToJson(const SimEventLog& log);
bool simFlashFromJson(const SimJsonIn& in, SimFlash& flash);
SimJson simFlashToJson(const SimFlash& flash);
bool simDiagBuffersFromJson(const SimJsonIn& in, std::vector<SimDiagBuffer>& buffers);
SimJson simDiagBuffersToJson(const std::vector<SimDiagBuffer>& buffers);

// Component kinds by their names ("APP", "FMC", ... "PBLP"); 0 for another text.
U32 simComponentSignature(const std::string& name);
std::string simComponentKind(U32 signature);

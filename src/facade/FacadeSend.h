#pragma once
// Where the facade's request blocks go. The front end's controller explorer binds
// its processLibCommand here once it exists; until then (and in a program without
// the front end) the library entry itself is called. Tests bind a fake library.
#include "base/Types.h"
#include "wire/Ak8Types.h"

using FacadeLibCommandFn = U32 (*)(_AK8_LIB_CMD_PARAM_T* block);
using FacadeSleepFn = void (*)(U32 seconds);

// Binds the function that runs one request block; null restores the default
// (ProcessLibCommand8).
void setFacadeLibCommand(FacadeLibCommandFn fn);
FacadeLibCommandFn facadeLibCommand();

// Test support only: replaces the pause between SCSI re-sends (null: System::sysSleep).
void setFacadeSleepForTest(FacadeSleepFn fn);
FacadeSleepFn facadeSleep();

#pragma once
// The process-wide wording flags the data managers' texts follow: the Kle wording and
// the Quor edition, both set by main before any command runs.
#include "output/DebugFileLogger.h"
#include "output/messages/Resource.h"

#pragma once
// A JSON reader that builds the simulated host's document: every run of
// the program reads its host description first, so this is on the start-up path and
// several times cheaper than the general library's lexer.
#include <cstddef>
#include <string>

#include "platform/sim/model/JsonIo.h"

// Parses `text` into `out`. A fault is given as "line L, column C: reason" (the column
// just past the character that broke the text), or as too deep a nesting.
bool simParseJsonText(std::string text, SimDoc& out, std::string& why, size_t maxDepth);

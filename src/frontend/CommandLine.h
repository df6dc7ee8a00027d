#pragma once
#include <string>
#include <vector>

// Help-request details found while normalising the line; read by the help command.
extern bool _gnpcliHelp;
extern int helpCtrlID;
extern char _strSASaddr[50];
extern bool token_C_All;

namespace cmdline {

// The arguments after the program name joined with one blank after each, "-?" read as
// "??". Also tells whether the line is a help request (a help word after the first
// argument and no "legacy").
std::string joinArguments(int argc, char** argv, bool* helpRequest);

// Slash spacing and, in help mode, the rewriting of object words into their generic
// forms. Sets the help-request globals as a side effect.
std::string normalise(const std::string& input, bool helpMode);

// The line with the value of every secret-bearing option replaced by asterisks, for
// anything that reaches a log.
std::string maskSecrets(const std::string& line);

}  // namespace cmdline

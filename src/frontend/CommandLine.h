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

// The arguments with the value of every secret-carrying keyword masked, however it is
// spelled: from the keyword to the end of the argument that holds its value, so that a
// value with blanks is masked whole, and the next arguments when the value follows there
// or when a quote opened before it closes there (the grammar joins what the shell split).
std::vector<std::string> maskArguments(const std::vector<std::string>& args);

// The command line as the log shows it: the arguments after the program name masked,
// joined and spaced like the command line itself.
std::string loggedCommandLine(int argc, char** argv);

// The process exit status of a command status. Only the low byte of an exit status
// reaches the caller, so a failure whose low byte is 0 exits 255 rather than 0; -1
// exits 1 except in the NPCLI form.
int exitStatus(int status, bool npcli);

}  // namespace cmdline

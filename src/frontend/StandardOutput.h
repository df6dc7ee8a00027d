#pragma once
// The run's document reaches standard output whole, or the run says it did not.
#include <string>

namespace stdoutput {

// First thing of a run: a standard stream closed at start is held by /dev/null, so that
// no file the run opens (its log, its state) takes the stream's number and receives what
// is meant for the stream. A standard output found closed counts as lost.
void holdStandardStreams();

// After the document: flushes standard output; when what the run wrote there did not
// all reach it, says so on standard error, naming the reason when it is known and the
// command's own exit status (what the command changed stays changed), and answers 255,
// a failure of the run, in place of an exit status of 0. `program` names the program.
int finishStandardOutput(int exitStatus, const std::string& program);

}  // namespace stdoutput

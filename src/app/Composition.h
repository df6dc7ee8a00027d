#pragma once
// The composition root: the one place where the layers are wired together.

// Binds every seam and hook of the program: the command manager's dispatch, the
// processor registry, the facade's door to the library, the output core's hooks and
// the controller data readers the dispatch uses. Called once before the first
// command; tests that run the whole stack call it too.
void composeProgram();

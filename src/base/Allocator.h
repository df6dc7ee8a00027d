#pragma once
#include <cstddef>

extern "C" unsigned char __do_out_of_memory_print__;

// The allocation routines behind the global operator new and delete.
void* __donew__(std::size_t size);
void __dodelete__(void* mem);

// Run once after the out-of-memory message, before the exit: closes what the run has
// opened on standard output. Null: nothing to close. The closer may allocate a little;
// if that fails too the process ends at once.
void setOutOfMemoryCloser(void (*closer)());

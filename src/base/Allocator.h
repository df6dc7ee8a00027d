#pragma once
#include <cstddef>

extern "C" unsigned char __do_out_of_memory_print__;

// The allocation routines behind the global operator new and delete.
void* __donew__(std::size_t size);
void __dodelete__(void* mem);

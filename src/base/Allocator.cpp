// The program's global allocator: running out of memory ends the run with one fixed
// message instead of an exception, so no caller needs an out-of-memory path.
#include <cstdio>
#include <cstdlib>
#include <new>
#include <unistd.h>

extern "C" {
// Set from program start; the message is printed only while it is set.
unsigned char __do_out_of_memory_print__ = 1;
}

void* __donew__(std::size_t size)
{
    // malloc(0) may legally return null; ask for one byte so that null means failure.
    void* p = std::malloc(size == 0 ? 1 : size);
    if (p == nullptr) {
        if (__do_out_of_memory_print__) {
            static const char msg[] = "Not enough memory to continue.\n\n";
            std::fflush(stdout);
            // write(2) allocates nothing, unlike stdio on a fresh stream.
            ssize_t ignored = ::write(STDOUT_FILENO, msg, sizeof msg - 1);
            (void)ignored;
            std::_Exit(1);
        }
        std::_Exit(1);
    }
    return p;
}

void __dodelete__(void* mem)
{
    if (mem != nullptr) {
        std::free(mem);
    }
}

void* operator new(std::size_t size) { return __donew__(size); }
void* operator new[](std::size_t size) { return __donew__(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return __donew__(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return __donew__(size); }
void operator delete(void* mem) noexcept { __dodelete__(mem); }
void operator delete[](void* mem) noexcept { __dodelete__(mem); }
void operator delete(void* mem, std::size_t) noexcept { __dodelete__(mem); }
void operator delete[](void* mem, std::size_t) noexcept { __dodelete__(mem); }
void operator delete(void* mem, const std::nothrow_t&) noexcept { __dodelete__(mem); }
void operator delete[](void* mem, const std::nothrow_t&) noexcept { __dodelete__(mem); }

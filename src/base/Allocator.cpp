// The program's global allocator: running out of memory ends the run with one fixed
// message instead of an exception, so no caller needs an out-of-memory path.
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <new>

extern "C" {
// Set from program start; the message is printed only while it is set.
unsigned char __do_out_of_memory_print__ = 1;
}

namespace {
void (*gOutOfMemoryCloser)() = nullptr;
bool gOutOfMemory = false;
}  // namespace

void setOutOfMemoryCloser(void (*closer)())
{
    gOutOfMemoryCloser = closer;
}

void* __donew__(std::size_t size)
{
    // malloc(0) may legally return null; ask for one byte so that null means failure.
    void* p = std::malloc(size == 0 ? 1 : size);
    if (p == nullptr) {
        // A closer that itself runs out of memory ends here, without a second message.
        if (gOutOfMemory)
            std::_Exit(1);
        gOutOfMemory = true;
        if (__do_out_of_memory_print__) {
            static const char msg[] = "Not enough memory to continue.\n\n";
            std::fflush(stdout);
            // write(2) allocates nothing, unlike stdio on a fresh stream.
            ssize_t ignored = ::write(STDOUT_FILENO, msg, sizeof msg - 1);
            (void)ignored;
            // What the run opened on standard output is closed, so the document stays whole.
            if (void (*closer)() = gOutOfMemoryCloser) {
                gOutOfMemoryCloser = nullptr;
                closer();
            }
            std::fflush(stdout);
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

void* operator new(std::size_t size)
{
    return __donew__(size);
}
void* operator new[](std::size_t size)
{
    return __donew__(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return __donew__(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return __donew__(size);
}
void operator delete(void* mem) noexcept
{
    __dodelete__(mem);
}
void operator delete[](void* mem) noexcept
{
    __dodelete__(mem);
}
void operator delete(void* mem, std::size_t) noexcept
{
    __dodelete__(mem);
}
void operator delete[](void* mem, std::size_t) noexcept
{
    __dodelete__(mem);
}
void operator delete(void* mem, const std::nothrow_t&) noexcept
{
    __dodelete__(mem);
}
void operator delete[](void* mem, const std::nothrow_t&) noexcept
{
    __dodelete__(mem);
}

// Over-aligned forms: the same exit on exhaustion instead of an exception.
static void* alignedNew(std::size_t size, std::align_val_t align)
{
    std::size_t a = static_cast<std::size_t>(align);
    std::size_t rounded = (size == 0 ? a : (size + a - 1) / a * a);
    void* p = std::aligned_alloc(a, rounded);
    if (p == nullptr) {
        return __donew__(static_cast<std::size_t>(-1));  // takes the out-of-memory exit
    }
    return p;
}

void* operator new(std::size_t size, std::align_val_t align)
{
    return alignedNew(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align)
{
    return alignedNew(size, align);
}
void operator delete(void* mem, std::align_val_t) noexcept
{
    __dodelete__(mem);
}
void operator delete[](void* mem, std::align_val_t) noexcept
{
    __dodelete__(mem);
}
void operator delete(void* mem, std::size_t, std::align_val_t) noexcept
{
    __dodelete__(mem);
}
void operator delete[](void* mem, std::size_t, std::align_val_t) noexcept
{
    __dodelete__(mem);
}

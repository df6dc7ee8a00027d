#pragma once
// Zeroed scratch memory of one request: on the stack up to N bytes, calloc'd beyond.
// Most requests need a few hundred bytes for their frames and lists; a heap block
// each would cost more than the request's own work. A sanitizer build poisons the
// unused stack room behind the bytes asked for, so that an access past them is
// caught as it would be behind a heap block.
#include <cstddef>
#include <cstdlib>
#include <cstring>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

template <std::size_t N>
class Ak8LocalBuffer {
 public:
    explicit Ak8LocalBuffer(std::size_t bytes) : bytes_(bytes)
    {
        if (bytes <= N) {
            p_ = local_;
            memset(local_, 0, bytes);
            poison(local_ + bytes, sizeof local_ - bytes);
        } else {
            p_ = static_cast<unsigned char*>(calloc(1, bytes));
        }
    }
    ~Ak8LocalBuffer()
    {
        if (p_ == local_)
            unpoison(local_ + bytes_, sizeof local_ - bytes_);
        else
            free(p_);
    }
    Ak8LocalBuffer(const Ak8LocalBuffer&) = delete;
    Ak8LocalBuffer& operator=(const Ak8LocalBuffer&) = delete;

    // False when the heap had no room.
    bool ok() const { return p_ != nullptr; }
    template <typename T = unsigned char>
    T* as() const
    {
        return reinterpret_cast<T*>(p_);
    }

 private:
#if defined(__SANITIZE_ADDRESS__)
    static void poison(const unsigned char* p, std::size_t n)
    {
        ASAN_POISON_MEMORY_REGION(p, n);
    }
    static void unpoison(const unsigned char* p, std::size_t n)
    {
        ASAN_UNPOISON_MEMORY_REGION(p, n);
    }
#else
    static void poison(const unsigned char*, std::size_t) {}
    static void unpoison(const unsigned char*, std::size_t) {}
#endif
    // Room past the N bytes: an access just past the bytes asked for always meets
    // poisoned bytes, whole sanitizer granules of them.
    alignas(16) unsigned char local_[N + 16];
    std::size_t bytes_;
    unsigned char* p_ = nullptr;
};

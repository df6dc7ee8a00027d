#include "platform/sim/model/JsonDoc.h"

#include <algorithm>

void* SimDoc::allocate(size_t bytes)
{
    bytes = (bytes + 7) & ~size_t{7};
    if (bytes > left_) {
        // A described host takes about as many bytes of values as of text: the first
        // block is sized for that, and later ones double.
        lastBlock_ = lastBlock_ ? 2 * lastBlock_ : text_.size() + text_.size() / 4 + 1024;
        size_t size = std::max(bytes, lastBlock_);
        blocks_.emplace_back(new char[size]);
        free_ = blocks_.back().get();
        left_ = size;
    }
    void* p = free_;
    free_ += bytes;
    left_ -= bytes;
    return p;
}

void SimDoc::clear()
{
    text_.clear();
    blocks_.clear();
    free_ = nullptr;
    left_ = 0;
    lastBlock_ = 0;
    root_ = SimNode();
}

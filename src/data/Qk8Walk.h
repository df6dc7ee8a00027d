#pragma once
// Walks a counted firmware array: the elements that arrived (the smaller of the
// header's available and filled counts), stepping by the header's element size, and
// none at all when that size is smaller than the element read or the array is absent.
#include <cstddef>
#include <type_traits>

#include "base/Types.h"
#include "wire/Ak8Types.h"

template <class Element>
class Qk8Walk {
 public:
    template <class ArrayRecord>
    explicit Qk8Walk(ArrayRecord* array, size_t elementBytes = sizeof(Element))
    {
        if (array == nullptr) {
            return;
        }
        const QK8_ARRAY_HEADER& h = *reinterpret_cast<const QK8_ARRAY_HEADER*>(array);
        if (h.sizeOfEachElementInBytes < elementBytes || h.sizeOfEachElementInBytes == 0) {
            return;
        }
        base_ = reinterpret_cast<U8*>(const_cast<std::remove_const_t<ArrayRecord>*>(array)) + sizeof(QK8_ARRAY_HEADER);
        stride_ = h.sizeOfEachElementInBytes;
        count_ = h.availableNumberOfElements < h.numberOfArrayElements ? h.availableNumberOfElements
                                                                       : h.numberOfArrayElements;
    }
    U16 count() const { return count_; }
    U16 stride() const { return stride_; }
    Element* at(U16 i) const { return reinterpret_cast<Element*>(base_ + static_cast<size_t>(i) * stride_); }

 private:
    U8* base_ = nullptr;
    U16 stride_ = 0;
    U16 count_ = 0;
};

#pragma once
// The program's growable array: a fixed growth step of 4 slots, 16-bit count and
// capacity. The list owns its slots and the values in them, never what pointer
// elements point to: whoever fills a pointer list deletes the pointees itself.
#include <algorithm>
#include <utility>

#include "base/Types.h"

template <class T>
class List {
 public:
    enum { DEFAULT_LIST_SIZE = 4 };

    // Negative when the first element orders before the second, 0 when alike.
    typedef int (*LstSortFuncPtr)(T*, T*);

    virtual ~List() {}
    virtual T get(U16 i) const = 0;
    virtual void add(T value) = 0;
    virtual void sort(LstSortFuncPtr func) = 0;
    virtual void remove(U16 i) = 0;

    U16 getCount() const { return count_; }
    U16 size() const { return count_; }

 protected:
    explicit List(U16 capacity = 0) : count_(0), size_(capacity) {}
    void setSize(U16 capacity) { size_ = capacity; }

    U16 count_;
    U16 size_;
};

template <class T>
class ArrayList : public List<T> {
 public:
    typedef typename List<T>::LstSortFuncPtr LstSortFuncPtr;

    explicit ArrayList(U16 capacity = List<T>::DEFAULT_LIST_SIZE)
        : List<T>(capacity), listPtr_(capacity != 0 ? new T[capacity] : nullptr)
    {
    }

    ~ArrayList() override { delete[] listPtr_; }

    // Held by pointer or embedded; a copy would share (and free twice) the slots.
    ArrayList(const ArrayList&) = delete;
    ArrayList& operator=(const ArrayList&) = delete;

    // No bound check: callers keep i below getCount().
    T get(U16 i) const override { return listPtr_[i]; }
    T operator[](U16 i) const { return get(i); }
    T operator()(U32 i) const { return get(static_cast<U16>(i)); }

    void add(T value) override
    {
        if (this->count_ >= this->size_) {
            U32 grown = static_cast<U32>(this->size_) + GROWTH_STEP;
            if (grown > MAX_CAPACITY) {
                grown = MAX_CAPACITY;
            }
            if (grown <= this->count_) {
                // 65,535 elements is the most a 16-bit count can describe; the
                // value is dropped rather than stored outside the array.
                return;
            }
            T* fresh = new T[grown];
            for (U16 i = 0; i < this->count_; ++i) {
                fresh[i] = std::move(listPtr_[i]);
            }
            delete[] listPtr_;
            listPtr_ = fresh;
            this->setSize(static_cast<U16>(grown));
        }
        listPtr_[this->count_] = std::move(value);
        ++this->count_;
    }

    void remove(U16 i) override
    {
        if (i >= this->count_) {
            return;
        }
        for (U16 j = i; j + 1 < this->count_; ++j) {
            listPtr_[j] = std::move(listPtr_[j + 1]);
        }
        --this->count_;
        // Release what the vacated slot still holds (a string's text, say).
        listPtr_[this->count_] = T();
    }

    void sort(LstSortFuncPtr func) override
    {
        if (this->count_ < 2) {
            return;
        }
        // A merge sort never steps outside the range, even with a comparison
        // that is not a strict order.
        std::stable_sort(listPtr_, listPtr_ + this->count_,
                         [func](const T& a, const T& b) { return func(const_cast<T*>(&a), const_cast<T*>(&b)) < 0; });
    }

 private:
    enum : U32 { GROWTH_STEP = 4, MAX_CAPACITY = 0xFFFF };

    T* listPtr_;
};

// Deletes what every element of a pointer list points to. The list keeps its (now
// dangling) elements: it is itself dropped or emptied next.
template <class T>
void deleteElements(const List<T*>& list)
{
    for (U16 i = 0; i < list.getCount(); ++i) {
        delete list.get(i);
    }
}

// Deletes what every element points to, then the list; null does nothing.
template <class T>
void deleteWithElements(List<T*>* list)
{
    if (list != nullptr) {
        deleteElements(*list);
        delete list;
    }
}

// A cursor over any List<T>; it owns nothing.
template <class T>
class ArrayListIterator {
 public:
    ArrayListIterator(List<T>* listPtr, U16 startIndex) : listPtr_(listPtr), currentIndex_(startIndex) {}
    virtual ~ArrayListIterator() {}

    void first() { currentIndex_ = 0; }
    void next() { ++currentIndex_; }
    bool isDone() const { return listPtr_ == nullptr || currentIndex_ >= listPtr_->getCount(); }
    // Only while isDone() is false.
    T getCurrentItem() const { return listPtr_->get(currentIndex_); }

 private:
    List<T>* listPtr_;
    U16 currentIndex_;
};

#pragma once
// The program's doubly linked list between two sentinel nodes. Elements are held by
// value; for pointer elements the list owns the pointers only, never the pointees.
#include "base/Types.h"

namespace UTILS {

template <class T>
class List;
template <class T>
class ListItr;

template <class T>
class ListNode {
 public:
    ListNode* next;
    ListNode* prev;
    T element;

 private:
    friend class List<T>;

    // Only the list makes and frees nodes.
    explicit ListNode(const T& value, ListNode* n = nullptr, ListNode* p = nullptr) : next(n), prev(p), element(value)
    {
    }
};

// A position in a list: zeroth is the head sentinel, past the end the tail sentinel.
// It owns nothing and stays valid only while its node is in the list.
template <class T>
class ListItr {
 public:
    ListItr() : current(nullptr) {}
    explicit ListItr(ListNode<T>* node) : current(node) {}

    bool isPastEnd() const { return current == nullptr || current->next == nullptr; }

    void advance()
    {
        if (!isPastEnd()) {
            current = current->next;
        }
    }
    ListItr& operator++()
    {
        advance();
        return *this;
    }
    ListItr operator++(int)
    {
        ListItr before = *this;
        advance();
        return before;
    }
    // Stops on the head sentinel, which has no predecessor.
    ListItr& operator--()
    {
        if (current != nullptr && current->prev != nullptr) {
            current = current->prev;
        }
        return *this;
    }
    ListItr operator--(int)
    {
        ListItr before = *this;
        --*this;
        return before;
    }
    ListItr& operator+=(U32 steps)
    {
        for (U32 i = 0; i < steps && !isPastEnd(); ++i) {
            current = current->next;
        }
        return *this;
    }

    // Past the end: a shared default value that belongs to no list.
    T& retrieve() const
    {
        if (isPastEnd()) {
            return sharedDefault();
        }
        return current->element;
    }
    T& operator*() const { return retrieve(); }
    T* operator->() const { return isPastEnd() ? nullptr : &current->element; }

    bool operator==(const ListItr& other) const { return current == other.current; }
    bool operator!=(const ListItr& other) const { return current != other.current; }

 private:
    friend class List<T>;

    static T& sharedDefault()
    {
        static T value{};
        return value;
    }

    ListNode<T>* current;
};

template <class T>
class List {
 public:
    List() : objfound(false), count(0), head(new ListNode<T>(T())), tail(new ListNode<T>(T()))
    {
        head->next = tail;
        tail->prev = head;
    }

    List(const List& other) : List() { *this = other; }

    ~List()
    {
        makeEmpty();
        delete head;
        delete tail;
    }

    List& operator=(const List& other)
    {
        if (this != &other) {
            makeEmpty();
            for (ListNode<T>* n = other.head->next; n != other.tail; n = n->next) {
                push_back(n->element);
            }
        }
        return *this;
    }

    bool isEmpty() const { return head->next == tail; }
    bool empty() const { return isEmpty(); }
    U32 size() const { return count; }
    U32 getCount() const { return count; }

    ListItr<T> zeroth() const { return ListItr<T>(head); }
    ListItr<T> first() const { return ListItr<T>(head->next); }
    ListItr<T> begin() const { return first(); }
    ListItr<T> end() const { return ListItr<T>(tail); }

    void push_back(const T& x) { linkAfter(tail->prev, x); }
    void add(const T& x) { push_back(x); }
    void push_front(const T& x) { linkAfter(head, x); }

    // The copy goes directly after p (at the tail: last). The result is the first
    // element equal to x, which is the new one only when none before it is equal.
    ListItr<T> insert(const T& x, ListItr<T> p)
    {
        ListNode<T>* at = p.current;
        if (at == nullptr || at == tail) {
            push_back(x);
        } else {
            linkAfter(at, x);
        }
        return find(x);
    }
    ListItr<T> insert(ListItr<T> p, const T& x) { return insert(x, p); }

    // An empty list yields a default value and stays unchanged.
    T pop_front()
    {
        if (isEmpty()) {
            return T();
        }
        ListNode<T>* n = head->next;
        T value = n->element;
        unlink(n);
        return value;
    }

    ListItr<T> find(const T& x)
    {
        for (ListNode<T>* n = head->next; n != tail; n = n->next) {
            if (n->element == x) {
                objfound = true;
                return ListItr<T>(n);
            }
        }
        objfound = false;
        return end();
    }

    // The position before the first equal element (zeroth when it is the first).
    ListItr<T> findPrevious(const T& x)
    {
        objfound = false;
        for (ListNode<T>* n = head; n->next != tail; n = n->next) {
            if (n->next->element == x) {
                objfound = true;
                return ListItr<T>(n);
            }
        }
        return end();
    }

    // Removes the first element equal to x only.
    void remove_obj(const T& x)
    {
        ListItr<T> before = findPrevious(x);
        if (objfound) {
            unlink(before.current->next);
        }
    }

    // Removes the element at p and returns the position after it; a sentinel
    // position removes nothing.
    ListItr<T> erase(ListItr<T> p)
    {
        ListNode<T>* n = p.current;
        if (n == nullptr || n == head || n == tail) {
            return p;
        }
        ListNode<T>* after = n->next;
        unlink(n);
        return ListItr<T>(after);
    }

    void makeEmpty()
    {
        // The first node directly: a search could miss an element whose own
        // equality does not hold for itself.
        while (!isEmpty()) {
            unlink(head->next);
        }
    }
    void clear() { makeEmpty(); }

    // Appends default values until there are n + 1 elements; never shrinks.
    void resize(U32 n)
    {
        while (count <= n && count != 0xFFFFFFFFu) {
            push_back(T());
        }
    }

    // Index i at or past the end first extends the list so that i is the last element.
    T& operator[](U32 i)
    {
        if (i >= count) {
            resize(i);
        }
        ListItr<T> p = zeroth();
        p += i;
        p.advance();
        return *p;
    }
    T& get(U32 i) { return (*this)[i]; }

    // Past the end: the shared default value.
    const T& operator[](U32 i) const
    {
        ListItr<T> p = zeroth();
        p += i;
        p.advance();
        return *p;
    }
    const T& get(U32 i) const { return (*this)[i]; }

    // Any two lists compare equal; the elements are not looked at.
    bool operator==(const List&) const { return true; }

    bool objfound;
    U32 count;
    ListNode<T>* head;
    ListNode<T>* tail;

 private:
    void linkAfter(ListNode<T>* at, const T& x)
    {
        ListNode<T>* n = new ListNode<T>(x, at->next, at);
        at->next->prev = n;
        at->next = n;
        ++count;
    }

    void unlink(ListNode<T>* n)
    {
        n->prev->next = n->next;
        n->next->prev = n->prev;
        delete n;
        --count;
    }
};

}  // namespace UTILS

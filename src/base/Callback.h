#pragma once
// Callback functors: small fixed-size values holding a routine and a typed call
// routine (the thunk). A functor is typed only by its argument and result types, so
// functors for different classes' routines fit in one registry table; they are
// copied as plain data and own nothing.
#include <cstddef>
#include <cstring>

class CBFunctorBase {
 public:
    typedef void (*PFunc)();
    enum { MEM_FUNC_SIZE = 16 };

    // A null pointer to it selects the empty functor's constructor.
    class DummyInit {};

    PFunc getFunc() const { return func; }
    void* getCallee() const { return callee; }
    const void* getMemFunc() const { return memFunc; }

 protected:
    // Constant: tables of empty functors need no code and no page of memory before use.
    constexpr CBFunctorBase() : callee(nullptr), memFunc{} {}

    // The whole 16-byte area is always defined (zero beyond what is stored), so
    // that functors compare byte for byte.
    CBFunctorBase(const void* c, PFunc f, const void* mf, std::size_t mfSize) : callee(const_cast<void*>(c))
    {
        std::memset(memFunc, 0, sizeof memFunc);
        if (callee != nullptr) {
            if (mf != nullptr) {
                std::memcpy(memFunc, mf, mfSize < sizeof memFunc ? mfSize : sizeof memFunc);
            }
        } else {
            func = f;
        }
    }

 private:
    void* callee;
    union {
        PFunc func;
        char memFunc[MEM_FUNC_SIZE];
    };
};

static_assert(sizeof(CBFunctorBase::PFunc) <= CBFunctorBase::MEM_FUNC_SIZE, "a function pointer fits the area");
static_assert(sizeof(CBFunctorBase) == sizeof(void*) + CBFunctorBase::MEM_FUNC_SIZE, "callee, then the 16-byte area");

bool operator==(const CBFunctorBase& lhs, const CBFunctorBase& rhs);
bool operator!=(const CBFunctorBase& lhs, const CBFunctorBase& rhs);
bool operator<(const CBFunctorBase& lhs, const CBFunctorBase& rhs);

template <class P1, class RT>
class CBFunctor1wRet : public CBFunctorBase {
 public:
    typedef RT (*Thunk)(const CBFunctorBase&, P1);

    // The empty functor (made with a null pointer, or as a table's blank slot).
    constexpr CBFunctor1wRet(DummyInit* = nullptr) : thunk(nullptr) {}

    // An empty functor yields a default result instead of jumping through null.
    RT operator()(P1 p1) const { return thunk != nullptr ? thunk(*this, p1) : RT(); }

 protected:
    CBFunctor1wRet(Thunk t, const void* c, PFunc f, const void* mf, std::size_t mfSize)
        : CBFunctorBase(c, f, mf, mfSize), thunk(t)
    {
    }

 private:
    Thunk thunk;
};

template <class P1, class P2, class RT>
class CBFunctor2wRet : public CBFunctorBase {
 public:
    typedef RT (*Thunk)(const CBFunctorBase&, P1, P2);

    constexpr CBFunctor2wRet(DummyInit* = nullptr) : thunk(nullptr) {}

    RT operator()(P1 p1, P2 p2) const { return thunk != nullptr ? thunk(*this, p1, p2) : RT(); }

 protected:
    CBFunctor2wRet(Thunk t, const void* c, PFunc f, const void* mf, std::size_t mfSize)
        : CBFunctorBase(c, f, mf, mfSize), thunk(t)
    {
    }

 private:
    Thunk thunk;
};

// Wraps a plain function whose result converts to RT and whose parameter accepts P1.
template <class P1, class RT, class Func>
class CBFunctionTranslator1wRet : public CBFunctor1wRet<P1, RT> {
 public:
    CBFunctionTranslator1wRet(Func f)
        : CBFunctor1wRet<P1, RT>(thunk, nullptr, reinterpret_cast<CBFunctorBase::PFunc>(f), nullptr, 0)
    {
    }

    static RT thunk(const CBFunctorBase& ftor, P1 p1) { return (reinterpret_cast<Func>(ftor.getFunc()))(p1); }
};

template <class P1, class P2, class RT, class Func>
class CBFunctionTranslator2wRet : public CBFunctor2wRet<P1, P2, RT> {
 public:
    CBFunctionTranslator2wRet(Func f)
        : CBFunctor2wRet<P1, P2, RT>(thunk, nullptr, reinterpret_cast<CBFunctorBase::PFunc>(f), nullptr, 0)
    {
    }

    static RT thunk(const CBFunctorBase& ftor, P1 p1, P2 p2)
    {
        return (reinterpret_cast<Func>(ftor.getFunc()))(p1, p2);
    }
};

// Wraps an object and one of its member functions; the member-function pointer's
// bytes travel in the base's 16-byte area.
template <class P1, class P2, class RT, class Callee, class MemFunc>
class CBMemberTranslator2wRet : public CBFunctor2wRet<P1, P2, RT> {
    static_assert(sizeof(MemFunc) <= CBFunctorBase::MEM_FUNC_SIZE, "a member-function pointer fits the area");

 public:
    CBMemberTranslator2wRet(Callee& c, const MemFunc& m)
        : CBFunctor2wRet<P1, P2, RT>(thunk, &c, nullptr, &m, sizeof(MemFunc))
    {
    }

    static RT thunk(const CBFunctorBase& ftor, P1 p1, P2 p2)
    {
        Callee* callee = static_cast<Callee*>(ftor.getCallee());
        MemFunc memFunc;
        std::memcpy(&memFunc, ftor.getMemFunc(), sizeof memFunc);
        return (callee->*memFunc)(p1, p2);
    }
};

// The first argument is a null pointer whose type selects the functor to build.
template <class P1, class RT, class TRT, class TP1>
inline CBFunctionTranslator1wRet<P1, RT, TRT (*)(TP1)> makeFunctor(CBFunctor1wRet<P1, RT>*, TRT (*f)(TP1))
{
    return CBFunctionTranslator1wRet<P1, RT, TRT (*)(TP1)>(f);
}

template <class P1, class P2, class RT, class TRT, class TP1, class TP2>
inline CBFunctionTranslator2wRet<P1, P2, RT, TRT (*)(TP1, TP2)> makeFunctor(CBFunctor2wRet<P1, P2, RT>*,
                                                                            TRT (*f)(TP1, TP2))
{
    return CBFunctionTranslator2wRet<P1, P2, RT, TRT (*)(TP1, TP2)>(f);
}

template <class P1, class P2, class RT, class Callee, class TRT, class CallType, class TP1, class TP2>
inline CBMemberTranslator2wRet<P1, P2, RT, Callee, TRT (CallType::*)(TP1, TP2)> makeFunctor(
    CBFunctor2wRet<P1, P2, RT>*, Callee& c, TRT (CallType::*const& f)(TP1, TP2))
{
    return CBMemberTranslator2wRet<P1, P2, RT, Callee, TRT (CallType::*)(TP1, TP2)>(c, f);
}

// Comparison of callback functors. Registries tell an empty slot by comparing it
// with a freshly made empty functor.
#include "base/Callback.h"

#include <cstdint>
#include <cstring>

namespace {

std::uintptr_t funcAddress(const CBFunctorBase& f)
{
    return reinterpret_cast<std::uintptr_t>(f.getFunc());
}

std::uintptr_t calleeAddress(const CBFunctorBase& f)
{
    return reinterpret_cast<std::uintptr_t>(f.getCallee());
}

int compareMemFunc(const CBFunctorBase& lhs, const CBFunctorBase& rhs)
{
    return std::memcmp(lhs.getMemFunc(), rhs.getMemFunc(), CBFunctorBase::MEM_FUNC_SIZE);
}

}  // namespace

bool operator==(const CBFunctorBase& lhs, const CBFunctorBase& rhs)
{
    if (lhs.getCallee() == nullptr) {
        return rhs.getCallee() == nullptr && lhs.getFunc() == rhs.getFunc();
    }
    return lhs.getCallee() == rhs.getCallee() && compareMemFunc(lhs, rhs) == 0;
}

bool operator!=(const CBFunctorBase& lhs, const CBFunctorBase& rhs)
{
    return !(lhs == rhs);
}

// Plain-function functors first, by function address; member functors by callee
// address, then by the bytes of the member-function pointer.
bool operator<(const CBFunctorBase& lhs, const CBFunctorBase& rhs)
{
    const bool lhsMember = lhs.getCallee() != nullptr;
    const bool rhsMember = rhs.getCallee() != nullptr;
    if (lhsMember != rhsMember) {
        return !lhsMember;
    }
    if (!lhsMember) {
        return funcAddress(lhs) < funcAddress(rhs);
    }
    if (lhs.getCallee() != rhs.getCallee()) {
        return calleeAddress(lhs) < calleeAddress(rhs);
    }
    return compareMemFunc(lhs, rhs) < 0;
}

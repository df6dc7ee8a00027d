#pragma once
// Records the facade handed over, released together on every way out of a scope.
#include <cstddef>

#include "facade/ArkLIBFacade.h"

template <size_t N>
struct Qk8Release {
    void* records[N];
    ~Qk8Release()
    {
        for (void* r : records)
            qk8FreeRecord(r);
    }
};
template <class... R>
Qk8Release(R*...) -> Qk8Release<sizeof...(R)>;

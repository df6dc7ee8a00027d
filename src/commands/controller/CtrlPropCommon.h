#pragma once
// The definition of the common property pattern; included by the files of the cases.
#include <string>

#include "commands/controller/CtrlPropWalk.h"
#include "data/controller/CtrlDataManager.h"

template <typename T, CtrlPropGetter<T> Get, void (*Render)(CtrlPropWalk&, const std::string& key, T value)>
void ctrlPropCommon(CtrlPropWalk& walk, const CtrlPropCase& row)
{
    T value{};
    bool isPopulated = false;
    bool isModifiable = false;
    const int status = (walk.ctrl.*Get)(&value, &isPopulated, &isModifiable);
    if (static_cast<U8>(status) != 0) {
        walk.failure(status, row.key);
    } else if (isPopulated) {
        Render(walk, row.key, value);
    } else {
        walk.unavailable(row.key);
    }
}

#pragma once
// The definition of the common property pattern and its usual renderings; included by
// the files of the cases.
#include <iterator>
#include <string>

#include "commands/controller/CtrlPropWalk.h"
#include "data/controller/CtrlDataManager.h"

// The common pattern under a key of the case's own (a case that shows several rows).
template <typename T, CtrlPropGetter<T> Get, void (*Render)(CtrlPropWalk&, const std::string& key, T value)>
void ctrlPropRow(CtrlPropWalk& walk, const std::string& key)
{
    T value{};
    bool isPopulated = false;
    bool isModifiable = false;
    const int status = (walk.ctrl.*Get)(&value, &isPopulated, &isModifiable);
    if (status != 0) {
        walk.failure(status, key);
    } else if (isPopulated) {
        Render(walk, key, value);
    } else {
        walk.unavailable(key);
    }
}

template <typename T, CtrlPropGetter<T> Get, void (*Render)(CtrlPropWalk&, const std::string& key, T value)>
void ctrlPropCommon(CtrlPropWalk& walk, const CtrlPropCase& row)
{
    ctrlPropRow<T, Get, Render>(walk, ctrlPropKey(row));
}

// Renderings: a numeric "Value", or "On"/"Off" by the rule in the name.
template <typename T>
void ctrlPropNumber(CtrlPropWalk& walk, const std::string& key, T value)
{
    walk.number(key, static_cast<long>(value));
}

template <typename T>
void ctrlPropOnWhenOne(CtrlPropWalk& walk, const std::string& key, T value)
{
    walk.text(key, value == 1 ? "On" : "Off");
}

template <typename T>
void ctrlPropOnWhenSet(CtrlPropWalk& walk, const std::string& key, T value)
{
    walk.text(key, value != 0 ? "On" : "Off");
}

// For fields that say a feature is disabled.
template <typename T>
void ctrlPropOnWhenClear(CtrlPropWalk& walk, const std::string& key, T value)
{
    walk.text(key, value == 0 ? "On" : "Off");
}

// `One` for the value 1, `Other` for any other value.
template <typename T, const char* One, const char* Other>
void ctrlPropOneOr(CtrlPropWalk& walk, const std::string& key, T value)
{
    walk.text(key, value == 1 ? One : Other);
}

// The name of a code in `Names` (a null entry names nothing), else `Fallback`.
template <typename T, const auto& Names, const char* Fallback>
void ctrlPropNamed(CtrlPropWalk& walk, const std::string& key, T value)
{
    const bool named = static_cast<size_t>(value) < std::size(Names) && Names[value] != nullptr;
    walk.text(key, named ? Names[value] : Fallback);
}

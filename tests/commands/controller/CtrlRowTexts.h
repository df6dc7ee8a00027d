#pragma once
// The rows of the controller property commands, run in process, as texts that compare
// whole: each row as its members in order, "key=text" or "key=#number", joined by "|".
#include <string>
#include <vector>

#include "data/ShowTestSupport.h"
#include "output/json/Elements.h"

namespace ctrlrowtext {

using Rows = std::vector<std::string>;

inline std::string rowText(const json::Object& row)
{
    std::string out;
    for (json::Object::const_iterator it = row.Begin(); it != row.End(); ++it) {
        showtest::Peek p;
        it->element.Accept(p);
        // Both writers print a negative code as 255.
        const long number = p.number < 0 ? 255 : p.number;
        out += (out.empty() ? "" : "|") + it->name + "=" + (p.isNumber ? "#" + std::to_string(number) : p.text);
    }
    return out;
}

inline Rows rowsOf(const json::Array& a)
{
    Rows out;
    for (json::Array::const_iterator e = a.Begin(); e != a.End(); ++e)
        out.push_back(rowText(*e));
    return out;
}

}  // namespace ctrlrowtext

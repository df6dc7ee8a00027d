#pragma once
// The values that recur in the rows of every family.
#include <string>

#include "output/json/Elements.h"
#include "output/messages/Resource.h"

namespace rows {

// The wording in force: the run's catalogue, or the default one before a run set it.
inline Resource* words()
{
    return gResStr != nullptr ? gResStr : Resource::getInstance();
}

// A text that may be missing reads "-".
inline json::String textOrDash(const std::string& text)
{
    return json::String(text.empty() ? std::string("-") : text);
}

inline json::String dash()
{
    return json::String("-");
}

// Result codes print in hexadecimal in text tables.
inline json::Number errorNumber(long code)
{
    return json::Number(code, json::Number::HexDump);
}

// The result columns that end a detailed-status row: the code is shown only when it failed.
inline void resultColumns(json::Object& row, long code, const std::string& errType, const std::string& message)
{
    row["Status"] = json::String(code != 0 ? "Failed" : "Success");
    row["ErrType"] = textOrDash(errType);
    if (code != 0) {
        row["ErrCd"] = errorNumber(code);
    } else {
        row["ErrCd"] = dash();
    }
    row["ErrMsg"] = json::String(message);
}

// The result columns of a virtual-drive row: a success shows neither type, code nor text.
inline void vdResultColumns(json::Object& row, long code, const std::string& errType, const std::string& message)
{
    row["Status"] = json::String(code != 0 ? "Failed" : "Success");
    if (code != 0) {
        row["ErrType"] = textOrDash(errType);
        row["ErrCd"] = errorNumber(code);
        row["ErrMsg"] = json::String(message);
    } else {
        row["ErrType"] = dash();
        row["ErrCd"] = dash();
        row["ErrMsg"] = dash();
    }
}

inline json::String yesNo(bool flag)
{
    return json::String(flag ? "Yes" : "No");
}

// 255 in a one-byte phy, port or link number stands for all of them.
inline json::UnknownElement numberOrAll(unsigned int value)
{
    if (value == 255) {
        return json::String("PALL");
    }
    return json::Number(static_cast<long>(value));
}

}  // namespace rows

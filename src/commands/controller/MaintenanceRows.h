#pragma once
// The status row of the maintenance commands: the operation under the command's own
// key, then "Status" (or "Result"), and only for a failure its type, code and message.
#include <string>

#include "output/json/Elements.h"
#include "output/rows/RowValues.h"

namespace maintenance {

struct RowKeys {
    const char* name;    // "Operation", "Ctrl_Oper", "Method", "Prop"
    const char* result;  // "Status" or "Result"
    bool dashEmptyMessage;
};

inline json::Object statusRow(const RowKeys& keys, const std::string& name, int status, const std::string& errType,
                              const std::string& message)
{
    json::Object row;
    row[keys.name] = json::String(name);
    row[keys.result] = json::String(status != 0 ? "Failed" : "Success");
    if (status != 0) {
        row["ErrType"] = rows::textOrDash(errType);
        row["ErrCd"] = rows::errorNumber(status);
        row["ErrMsg"] = keys.dashEmptyMessage ? rows::textOrDash(message) : json::String(message);
    }
    return row;
}

}  // namespace maintenance

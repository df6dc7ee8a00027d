#pragma once
// The rows of the controller property commands as texts that compare whole: each row
// as its members in order, "key=text" or "key=#number", joined by "|".
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "e2e/E2eTexts.h"

namespace proprows {

using Json = nlohmann::ordered_json;
using Rows = std::vector<std::string>;

inline std::string rowText(const Json& row)
{
    std::string out;
    for (const auto& [key, value] : row.items()) {
        out += (out.empty() ? "" : "|") + key + "=" +
               (value.is_number() ? "#" + std::to_string(value.get<long>()) : value.get<std::string>());
    }
    return out;
}

// The rows of the array `key` of `parent`; none when it is absent.
inline Rows rowsAt(const Json& parent, const char* key)
{
    Rows out;
    if (parent.contains(key)) {
        for (const Json& row : parent.at(key)) {
            out.push_back(rowText(row));
        }
    }
    return out;
}

inline std::string ok(const std::string& key, const std::string& value)
{
    return "Ctrl_Prop=" + key + "|Value=" + value;
}
inline std::string num(const std::string& key, long value)
{
    return "Ctrl_Prop=" + key + "|Value=#" + std::to_string(value);
}
inline std::string prop(const std::string& key, const std::string& value)
{
    return "Prop=" + key + "|Description=" + value;
}
inline std::string failed(const std::string& key, const std::string& type, long code, const std::string& message)
{
    return "Ctrl_Prop=" + key + "|Status=Failed|ErrType=" + type + "|ErrCd=#" + std::to_string(code) +
           "|ErrMsg=" + message;
}

// The text form of a command: its status, and the label of every row of the JSON
// form somewhere in it.
inline void expectTextForm(const RunResult& text, int exitStatus, const std::vector<const Rows*>& rowLists)
{
    EXPECT_EQ(text.status, exitStatus);
    EXPECT_NE(text.out.find(exitStatus == 0 ? "Status = Success" : "Status = Failure"), std::string::npos);
    for (const Rows* rows : rowLists) {
        for (const std::string& row : *rows) {
            const std::string key = row.substr(row.find('=') + 1, row.find('|') - row.find('=') - 1);
            EXPECT_NE(text.out.find(key), std::string::npos) << key << "\n" << text.out;
        }
    }
}

// The bundled host with each `from` replaced by its `to`, once.
inline std::string hostWith(std::vector<std::pair<std::string, std::string>> edits)
{
    std::string host = defaultHost();
    for (const auto& [from, to] : edits) {
        size_t at = host.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) {
            host.replace(at, from.size(), to);
        }
    }
    return host;
}

}  // namespace proprows

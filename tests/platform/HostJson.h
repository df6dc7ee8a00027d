#pragma once
// Host descriptions for tests: the frame of a description around its driver
// instances, and one instance from its number and the rest of its keys.
#include <string>

inline std::string simHost(const std::string& instances = "")
{
    return R"({"format": "zylcli2-host", "version": 1, "instances": [)" + instances + "]}";
}

inline std::string simInstance(unsigned number, const std::string& keys = "")
{
    return "{\"instance\": " + std::to_string(number) + (keys.empty() ? "" : ", " + keys) + "}";
}

// A host of one instance.
inline std::string simHostOf(unsigned number, const std::string& keys = "")
{
    return simHost(simInstance(number, keys));
}

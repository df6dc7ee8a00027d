// Every include line of the project's sources under one folder, as each file names it;
// the layer order and the inner orders read the tree through this one walk.
#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <set>
#include <string>

namespace layout {

struct IncludeLine {
    std::string file;  // path from the repository root
    std::string name;  // as the include names it
    bool angle;        // named in angle brackets
};

inline bool scannedFile(const std::filesystem::path& p)
{
    static const std::set<std::string> kinds = {".h", ".hpp", ".c", ".cc", ".cpp", ".y", ".l", ".def", ".inc", ".in"};
    return kinds.count(p.extension().string()) != 0;
}

inline void forEachInclude(const std::filesystem::path& root, const std::string& top,
                           const std::function<void(const IncludeLine&)>& visit)
{
    static const std::regex kQuoted(R"re(^\s*#\s*include\s*"([^"]*)")re");
    static const std::regex kAngle(R"re(^\s*#\s*include\s*<([^>]*)>)re");
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root / top)) {
        if (!entry.is_regular_file() || !scannedFile(entry.path())) {
            continue;
        }
        const std::string file = std::filesystem::relative(entry.path(), root).generic_string();
        std::ifstream in(entry.path());
        std::string line;
        std::smatch m;
        while (std::getline(in, line)) {
            if (line.find("include") == std::string::npos) {
                continue;
            }
            if (std::regex_search(line, m, kQuoted)) {
                visit({file, m[1], false});
            } else if (std::regex_search(line, m, kAngle)) {
                visit({file, m[1], true});
            }
        }
    }
}

}  // namespace layout

#pragma once
// A folder of its own under the system's temporary folder, removed with everything in
// it when the object goes: where tests keep logs, state and configuration files.
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

class ScratchFolder {
 public:
    explicit ScratchFolder(const std::string& purpose = "e2e")
    {
        std::error_code ec;
        std::string base = std::filesystem::temp_directory_path(ec).string();
        std::string pattern = (ec ? std::string("/tmp") : base) + "/zylcli2-" + purpose + "-XXXXXX";
        if (::mkdtemp(pattern.data()) != nullptr) {
            path_ = pattern;
        }
    }
    ~ScratchFolder()
    {
        if (!path_.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(path_, ec);
        }
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // Empty when the folder could not be made.
    const std::string& path() const { return path_; }

    void write(const std::string& name, const std::string& text, mode_t mode = 0600) const
    {
        std::string file = path_ + "/" + name;
        std::ofstream(file) << text;
        ::chmod(file.c_str(), mode);
    }
    std::string read(const std::string& name) const
    {
        std::ifstream in(path_ + "/" + name);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Every file of the folder, concatenated.
    std::string readAll() const
    {
        std::string all;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(path_)) {
            if (entry.is_regular_file()) {
                all += read(std::filesystem::relative(entry.path(), path_).string());
            }
        }
        return all;
    }

 private:
    std::string path_;
};

// scripts/run.sh keeps one state per host file: the state's name is made from the host
// file's path, and two paths never make one name.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

namespace {

std::string statePath(const std::string& host)
{
    const std::string command = "bash '" ZYL_SOURCE_DIR "/scripts/state-path.sh' /src '" + host + "' 2>&1";
    std::string out;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char buf[512];
        for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) {
            out.append(buf, n);
        }
        ::pclose(p);
    }
    return out;
}

TEST(RunStateTest, EachHostFileHasAStateOfItsOwn)
{
    const struct {
        const char* host;
        const char* state;
    } named[] = {
        {"/src/platform/hosts/default.json", "/src/build/release/sample-host.state"},
        {"/src/platform/hosts/loose-drive.json", "/src/build/release/states/platform_hosts_loose-drive.json.state"},
        {"/elsewhere/h.json", "/src/build/release/states/_elsewhere_h.json.state"},
    };
    for (const auto& c : named) {
        EXPECT_EQ(statePath(c.host), std::string(c.state) + "\n") << c.host;
    }
    // Paths that a plain "/" to "_" would give one name.
    const char* hosts[] = {"/src/x/y.json",  "/src/x_y.json",  "/src/x%5Fy.json", "/src/x%2Fy.json", "/src/x/_y.json",
                           "/src/x_/y.json", "/src/x__y.json", "/x_y.json",       "/src/x%y.json",   "/src/x%25y.json"};
    std::set<std::string> states;
    for (const char* host : hosts) {
        EXPECT_TRUE(states.insert(statePath(host)).second) << host << " shares " << statePath(host);
    }
}

}  // namespace

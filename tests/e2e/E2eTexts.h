#pragma once
// Sample hosts and the texts the program prints, shared by the end-to-end tests.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/RunProgram.h"
#include "frontend/CliVersion.h"
#include "platform/HostJson.h"

inline std::string readSource(const std::string& relative)
{
    std::ifstream in(std::string(ZYL_SOURCE_DIR) + "/" + relative);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A sample host of platform/hosts by its name.
inline std::string sampleHost(const std::string& name)
{
    return readSource("platform/hosts/" + name + ".json");
}

// A sample host with `from` replaced by `to` (once).
inline std::string sampleHostWith(const std::string& name, const std::string& from, const std::string& to)
{
    std::string host = sampleHost(name);
    size_t at = host.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? host : host.replace(at, from.size(), to);
}

// The default site's RAID controller holding no configuration (no virtual drive, array
// or spare; its configured drives unconfigured), with `more` edited into its instance 0.
inline std::string unconfiguredDefault(const std::function<void(nlohmann::ordered_json&)>& more = {})
{
    nlohmann::ordered_json host = nlohmann::ordered_json::parse(sampleHost("default"));
    nlohmann::ordered_json& i = host["instances"][0];
    nlohmann::ordered_json& c = i["controller"];
    for (const char* key : {"arrays", "virtualDrives", "hotSpares"})
        c.erase(key);
    for (nlohmann::ordered_json& drive : c["drives"]) {
        const std::string state = drive.value("state", "");
        if (state != "UGood" && state != "JBOD")
            drive["state"] = "UGood";
        drive.erase("activity");
    }
    if (more)
        more(i);
    return host.dump(1);
}

// The exit statuses of the plain controller show and of the show all on the bundled host.
constexpr int kPlainShowExit = 0;
constexpr int kShowAllExit = 0;

// The bundled sample host.
inline std::string defaultHost()
{
    return sampleHost("default");
}

// The bundled host with `from` replaced by `to` (once).
inline std::string defaultHostWith(const std::string& from, const std::string& to)
{
    std::string host = defaultHost();
    size_t at = host.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? host : host.replace(at, from.size(), to);
}

// One controller whose adapter reports the given driver adapter state.
inline std::string singleAdapterHost(int adpState)
{
    return simHostOf(0, R"("adapter": {"pciDeviceId": "0x7E51", "states": [)" + std::to_string(adpState) +
                            R"(]}, "iocFacts": {"IOCRequestFrameSize": 32, "ReplyFrameSize": 32, "Flags": 2})");
}

// The operating-system text depends on the machine; everything else is compared as is.
inline std::string withoutOs(const std::string& out)
{
    static const std::regex text("Operating system = [^\n]*");
    static const std::regex json("&quot;Operating system&quot; : &quot;[^&]*&quot;");
    return std::regex_replace(std::regex_replace(out, text, "Operating system = OS"), json,
                              "&quot;Operating system&quot; : &quot;OS&quot;");
}

inline const char kEnd[] = "</string></list></output>";
inline const char kUnsupported[] = "Un-supported command.";

// One text "Command Status" (controller null: none), with the blank line after it.
inline std::string statusBlock(const char* controller, const char* status, const char* description)
{
    std::string s = "CLI Version = " + cliversion::versionText(true) + "\nOperating system = OS\n";
    if (controller != nullptr) {
        s += std::string("Controller = ") + controller + "\n";
    }
    return s + "Status = " + status + "\nDescription = " + description + "\n\n";
}

// One JSON "Command Status" document as the envelope carries it (quotes escaped).
inline std::string jsonStatus(const char* controller, const char* status, const char* description)
{
    std::string s = std::string("{\n\t&quot;Command Status&quot; : {\n") + "\t\t&quot;CLI Version&quot; : &quot;" +
                    cliversion::versionText(true) + "&quot;,\n" +
                    "\t\t&quot;Operating system&quot; : &quot;OS&quot;,\n";
    if (controller != nullptr) {
        s += std::string("\t\t&quot;Controller&quot; : &quot;") + controller + "&quot;,\n";
    }
    return s + "\t\t&quot;Status&quot; : &quot;" + status + "&quot;,\n\t\t&quot;Description&quot; : &quot;" +
           description + "&quot;\n\t}\n}";
}

// An expected output of an inline table, @VERSION@ standing for the version text.
inline std::string withVersion(std::string expected)
{
    const std::string mark = "@VERSION@";
    for (size_t at = expected.find(mark); at != std::string::npos; at = expected.find(mark, at)) {
        expected.replace(at, mark.size(), cliversion::versionText(true));
    }
    return expected;
}

// An output with the host's clock of the controller's basic block as @SYSTIME@ (it
// must be a whole time), in the text and the JSON form.
inline std::string withSystemTime(const std::string& out)
{
    static const std::regex time(R"((System Time\(LocalTime yyyy/mm/dd hh:mm:sec\)(?: = |&quot; : &quot;)))"
                                 R"(\d{4}/\d\d/\d\d \d\d:\d\d:\d\d)");
    return std::regex_replace(out, time, "$1@SYSTIME@");
}

// The number of times `marker` occurs in `text` (the requests a run's log names).
inline int linesWith(const std::string& text, const std::string& marker)
{
    int n = 0;
    for (size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + marker.size())) {
        ++n;
    }
    return n;
}

// The version command's banner as the build prints it (the Kle mode is always on).
inline const std::string kBanner = cliversion::banner(cliversion::kProgramName, cliversion::versionText(true));

// Runs the program with "nolog" on a sample host (empty: the built-in one) in the scratch
// folder; the operating-system text of the output is replaced (withoutOs).
inline RunResult runOnHost(const ScratchFolder& dir, const std::string& host, std::vector<std::string> args,
                           std::vector<std::string> env = {})
{
    if (!host.empty()) {
        dir.write("test.host", host);
        env.push_back("ZYLCLI2_HOST=" + dir.path() + "/test.host");
    }
    args.push_back("nolog");
    RunResult r = runProgram(dir, args, env);
    r.out = withoutOs(r.out);
    return r;
}

// Moves every operation and learn cycle a request started (runs over the scratch
// folder's state) to a start long past, so that the next run finds it done; a learn
// cycle to 2026/07/14 00:00:00 UTC, so that its end is a calendar time. The state's
// history begins then too, so that what follows an end (a patrol read's next reads) is
// done as well.
inline void ageOperations(const ScratchFolder& dir)
{
    const std::string state = dir.read("host.state");
    const std::regex operation(R"("startedAt": [1-9][0-9]{6,})"), learn(R"("learnStartedMs": [1-9][0-9]{6,})");
    ASSERT_TRUE(std::regex_search(state, operation) || std::regex_search(state, learn));
    const std::regex read(R"(("kind": "PatrolRead"[^}]*"runningMs": )[1-9][0-9]{6,}(,\s*"startedMs": )[1-9][0-9]{6,})");
    const std::regex settled(R"("settled": [1-9][0-9]{6,})");
    std::string aged = std::regex_replace(state, operation, R"("startedAt": 1000)");
    aged = std::regex_replace(aged, learn, R"("learnStartedMs": 1783987200000)");
    aged = std::regex_replace(aged, read, "$011000000$021000000");
    dir.write("host.state", std::regex_replace(aged, settled, R"("settled": 1000000)"));
}

// The JSON text of a run: the envelope's content with its escapes undone.
inline std::string documentText(const std::string& out)
{
    std::string body = out.substr(std::string(envelopeOpening()).size());
    body = body.substr(0, body.rfind(kEnd));
    std::string text;
    static const std::pair<const char*, char> escapes[] = {
        {"&quot;", '"'}, {"&apos;", '\''}, {"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}};
    for (std::size_t i = 0; i < body.size();) {
        bool replaced = false;
        for (const auto& e : escapes) {
            std::size_t n = std::strlen(e.first);
            if (body.compare(i, n, e.first) == 0) {
                text += e.second;
                i += n;
                replaced = true;
                break;
            }
        }
        if (!replaced) {
            text += body[i++];
        }
    }
    return text;
}

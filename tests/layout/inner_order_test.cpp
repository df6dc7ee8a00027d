// The order inside a layer: the kinds of the data layer and the library's host driver
// layer include one way, lowest first.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A layer's inner order: its sub-folders lowest first; "" stands for the files at the
// layer's top, `rest` for every sub-folder not named.
struct InnerOrder {
    std::string layer;               // "data" for src/data/
    std::vector<std::string> kinds;  // lowest first
    std::string rest;                // the kind of an unnamed sub-folder ("" when none may exist)
};

const InnerOrder kData = {"data", {"", "controller", "config", "volume", "drive", "enclosure"}, ""};
// The library's host driver layer stands on its core (its top files and every other
// folder).
const InnerOrder kArklib = {"arklib", {"core", "host"}, "core"};

// Upward includes that stand today: the data managers still call each other both ways,
// and the library's core still reaches the host layer's mutexes and driver calls. Each entry must still occur, so that
// it leaves this list once mended; nothing may join it.
const std::set<std::pair<std::string, std::string>> kStandingUpward = {
    {"src/data/controller/CtrlAutoConfig.cpp", "data/config/ConfigDataManager.h"},
    {"src/data/controller/CtrlAutoConfig.cpp", "data/config/PhysicalDevice.h"},
    {"src/data/controller/CtrlAutoConfig.cpp", "data/config/VirtualDisk.h"},
    {"src/data/controller/CtrlCapabilities.cpp", "data/config/ConfigDataManager.h"},
    {"src/data/controller/CtrlLdDefaults.cpp", "data/config/ConfigDataManager.h"},
    {"src/data/controller/CtrlShowStatus.cpp", "data/config/ConfigDataManager.h"},
    {"src/data/controller/CtrlShowStatus.cpp", "data/config/PhysicalDevice.h"},
    {"src/data/controller/CtrlShowStatus.cpp", "data/config/VirtualDisk.h"},
    {"src/data/controller/CtrlShowStatus.cpp", "data/drive/DriveDataManager.h"},
    {"src/data/controller/CtrlShowStatus.cpp", "data/volume/VolumeDataManager.h"},
    {"src/data/config/ConfigCommit.cpp", "data/volume/VolumeDataManager.h"},
    {"src/data/config/ConfigDataManager.cpp", "data/drive/DriveDataManager.h"},
    {"src/data/config/ConfigDataManager.cpp", "data/drive/PdDataQki.h"},
    {"src/data/config/ConfigDataManager.cpp", "data/volume/VdDataQki.h"},
    {"src/data/config/ConfigForeign.cpp", "data/drive/PdDataQki.h"},
    {"src/data/config/ConfigQueries.cpp", "data/drive/DriveDataManager.h"},
    {"src/data/config/ConfigQueries.cpp", "data/volume/VolumeDataManager.h"},
    {"src/data/config/DiskGroupTopology.cpp", "data/drive/PdDataQki.h"},
    {"src/data/config/PhysicalDevice.h", "data/drive/PdData.h"},
    {"src/data/config/PhysicalDevice.h", "data/drive/PdDataOps.def"},
    {"src/data/config/UnConfiguredVd.cpp", "data/drive/DriveDataManager.h"},
    {"src/data/config/VirtualDisk.h", "data/volume/VdData.h"},
    {"src/data/config/VirtualDisk.h", "data/volume/VdDataOps.def"},
    {"src/data/drive/DriveDataManager.h", "data/enclosure/EnclosureInfo.h"},
    {"src/arklib/Ak8Debug.h", "arklib/host/Ak8Os.h"},
    {"src/arklib/Ak8Pdi.cpp", "arklib/host/Ak8Os.h"},
    {"src/arklib/Ak8System.cpp", "arklib/host/Ak8Driver.h"},
    {"src/arklib/Ak8System.h", "arklib/host/Ak8Os.h"},
    {"src/arklib/Ak8Transport.h", "arklib/host/Ak8Driver.h"},
    {"src/arklib/diag/Ak8DiagBuffers.cpp", "arklib/host/Ak8Driver.h"},
    {"src/arklib/events/Ak8Aen.cpp", "arklib/host/Ak8Driver.h"},
    {"src/arklib/images/Ak8ComponentInfo.cpp", "arklib/host/Ak8Driver.h"},
};

// The rank of the kind that `path` ("src/<layer>/...") belongs to, -1 outside the layer
// or in a sub-folder the order does not know.
int rankIn(const InnerOrder& order, const std::string& path)
{
    const std::string prefix = "src/" + order.layer + "/";
    if (path.rfind(prefix, 0) != 0) {
        return -1;
    }
    std::string rest = path.substr(prefix.size());
    std::string kind = rest.find('/') == std::string::npos ? "" : rest.substr(0, rest.find('/'));
    for (size_t i = 0; i < order.kinds.size(); ++i) {
        if (order.kinds[i] == kind) {
            return static_cast<int>(i);
        }
    }
    if (!order.rest.empty() && kind != order.rest) {
        return rankIn(order, prefix + order.rest + "/x");
    }
    return -1;
}

std::string kindName(const InnerOrder& order, const std::string& path)
{
    int rank = rankIn(order, path);
    if (rank < 0) {
        return "?";
    }
    return order.kinds[rank].empty() ? "src/" + order.layer + "/" : order.kinds[rank];
}

// The finding for one include (a path from the source root) of `file` (a path from the
// repository root), or "".
std::string checkInner(const InnerOrder& order, const std::string& file, const std::string& include)
{
    if (rankIn(order, file) < 0 && file.rfind("src/" + order.layer + "/", 0) == 0) {
        return file + ": in a folder of " + order.layer + " that its order does not name";
    }
    const int from = rankIn(order, file);
    const int to = rankIn(order, "src/" + include);
    if (from < 0 || to < 0 || to <= from) {
        return "";
    }
    return file + ": include \"" + include + "\" goes up the order of " + order.layer + ": " + kindName(order, file) +
           " may not include " + kindName(order, "src/" + include);
}

std::string orderText(const InnerOrder& order)
{
    std::string text;
    for (const std::string& kind : order.kinds) {
        text += (text.empty() ? "" : " < ") + (kind.empty() ? order.layer : kind);
    }
    return text;
}

const std::regex kInclude(R"re(^\s*#\s*include\s*["<]([^">]*)[">])re");

struct Edge {
    std::string file;
    std::string include;
};

std::vector<Edge> includesOf(const std::string& layer)
{
    std::vector<Edge> edges;
    const fs::path root = ZYL_SOURCE_DIR;
    for (const auto& entry : fs::recursive_directory_iterator(root / "src" / layer)) {
        if (!entry.is_regular_file()) {
            continue;
        }
        std::string file = fs::relative(entry.path(), root).generic_string();
        std::ifstream in(entry.path());
        std::string line;
        std::smatch m;
        while (std::getline(in, line)) {
            if (line.find("include") != std::string::npos && std::regex_search(line, m, kInclude)) {
                edges.push_back({file, m[1]});
            }
        }
    }
    return edges;
}

TEST(InnerOrderTest, DataKindsAndLibraryHostLayerIncludeOneWay)
{
    std::set<std::pair<std::string, std::string>> standing;
    for (const InnerOrder* order : {&kData, &kArklib}) {
        std::vector<Edge> edges = includesOf(order->layer);
        ASSERT_GT(edges.size(), 50U) << "the scan read too little of src/" << order->layer;
        for (const Edge& e : edges) {
            std::string finding = checkInner(*order, e.file, e.include);
            if (finding.empty()) {
                continue;
            }
            if (kStandingUpward.count({e.file, e.include}) != 0) {
                standing.insert({e.file, e.include});
                continue;
            }
            ADD_FAILURE() << finding;
        }
    }
    for (const auto& entry : kStandingUpward) {
        EXPECT_EQ(standing.count(entry), 1U)
            << entry.first << ": include \"" << entry.second << "\" is mended: take it off the list";
    }
}

TEST(InnerOrderTest, ArchitectureDocumentStatesTheOrders)
{
    std::ifstream in(fs::path(ZYL_SOURCE_DIR) / "docs" / "architecture.md");
    std::stringstream text;
    text << in.rdbuf();
    for (const std::string& order : {orderText(kData), orderText(kArklib)}) {
        EXPECT_NE(text.str().find(order), std::string::npos) << "docs/architecture.md does not state: " << order;
    }
}

TEST(InnerOrderTest, CheckerFindsAnUpwardInclude)
{
    struct Case {
        const InnerOrder* order;
        const char* file;
        const char* include;
        const char* finding;  // a piece of the message, "" when allowed
    } cases[] = {
        {&kData, "src/data/drive/PdRows.cpp", "data/config/Array.h", ""},
        {&kData, "src/data/drive/PdRows.cpp", "data/drive/PdTexts.h", ""},
        {&kData, "src/data/enclosure/EnclosureShow.cpp", "data/drive/DriveDataManager.h", ""},
        {&kData, "src/data/volume/VdRows.cpp", "data/Qk8Walk.h", ""},
        {&kData, "src/data/Qk8Walk.h", "wire/Qk8Records.h", ""},
        {&kData, "src/data/volume/VdRows.cpp", "data/drive/PdTexts.h", "volume may not include drive"},
        {&kData, "src/data/controller/CtrlVpd.cpp", "data/volume/VdTexts.h", "controller may not include volume"},
        {&kData, "src/data/PdOutputTexts.cpp", "data/volume/VdTexts.h", "src/data/ may not include volume"},
        {&kData, "src/data/drive/PdRows.cpp", "data/enclosure/EnclosureInfo.h", "drive may not include enclosure"},
        {&kData, "src/data/cache/Cache.cpp", "data/Qk8Walk.h", "that its order does not name"},
        {&kArklib, "src/arklib/host/Ak8Driver.cpp", "arklib/Ak8Debug.h", ""},
        {&kArklib, "src/arklib/host/Ak8OsDevices.cpp", "arklib/drive/Ak8DriveInfo.h", ""},
        {&kArklib, "src/arklib/host/Ak8Driver.cpp", "arklib/host/Ak8Os.h", ""},
        {&kArklib, "src/arklib/events/Ak8Aen.cpp", "arklib/Ak8Debug.h", ""},
        {&kArklib, "src/arklib/Ak8Entry.cpp", "arklib/host/Ak8Driver.h", "core may not include host"},
        {&kArklib, "src/arklib/drive/Ak8Drive.cpp", "arklib/host/Ak8Nvme.h", "core may not include host"},
    };
    for (const Case& c : cases) {
        std::string finding = checkInner(*c.order, c.file, c.include);
        SCOPED_TRACE(std::string(c.file) + " -> " + c.include + ": " + finding);
        if (*c.finding == '\0') {
            EXPECT_EQ(finding, "");
        } else {
            EXPECT_NE(finding.find(c.finding), std::string::npos);
            EXPECT_EQ(finding.rfind(c.file, 0), 0U);
        }
    }
}

}  // namespace

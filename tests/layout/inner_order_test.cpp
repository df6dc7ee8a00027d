// The order inside a layer: the kinds of the data layer, the library's host driver
// layer and the simulated host's folders include one way, lowest first.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "layout/IncludeScan.h"

namespace fs = std::filesystem;

namespace {

// A folder's inner order: its sub-folders lowest first; "" stands for the files at the
// folder's top, "a/b" for two folders of one rank, `rest` for every sub-folder not named.
struct InnerOrder {
    std::string root;                // "src/data/": the folder, from the repository root
    std::string includeBase;         // what makes an include's name a path from the repository root
    std::string top;                 // the files at the top, as the order's text names them
    std::vector<std::string> kinds;  // lowest first
    std::string rest;                // the kind of an unnamed sub-folder ("" when none may exist)
};

const InnerOrder kData = {
    "src/data/", "src/", "data", {"", "controller", "config", "volume", "drive", "enclosure", "expander"}, ""};
// The library's host driver layer stands on its core (its top files and every other
// folder).
const InnerOrder kArklib = {"src/arklib/", "src/", "arklib", {"core", "host"}, "core"};
// The simulated host (its top files) stands on the firmware and the devices, which see
// only an instance's types, which hold the analyzer's probe and the model.
const InnerOrder kSim = {"platform/sim/", "", "host", {"model", "pdi", "instance", "fw/dev", ""}, ""};
// The host management interface and storage query (the top files) know no host: the
// simulated one registers itself with them.
const InnerOrder kPlatform = {"platform/", "", "interface", {"", "sim"}, ""};

bool rankHolds(const std::string& rank, const std::string& kind)
{
    std::stringstream folders(rank);
    std::string folder;
    while (std::getline(folders, folder, '/')) {
        if (folder == kind) {
            return true;
        }
    }
    return rank.empty() && kind.empty();
}

// The rank of the kind that `path` (from the repository root) belongs to, -1 outside the
// folder or in a sub-folder the order does not know.
int rankIn(const InnerOrder& order, const std::string& path)
{
    const std::string& prefix = order.root;
    if (path.rfind(prefix, 0) != 0) {
        return -1;
    }
    std::string rest = path.substr(prefix.size());
    std::string kind = rest.find('/') == std::string::npos ? "" : rest.substr(0, rest.find('/'));
    for (size_t i = 0; i < order.kinds.size(); ++i) {
        if (rankHolds(order.kinds[i], kind)) {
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
    return order.kinds[rank].empty() ? order.root : order.kinds[rank];
}

// The finding for one include (as the file names it) of `file` (a path from the
// repository root), or "".
std::string checkInner(const InnerOrder& order, const std::string& file, const std::string& include)
{
    if (rankIn(order, file) < 0 && file.rfind(order.root, 0) == 0) {
        return file + ": in a folder of " + order.root + " that its order does not name";
    }
    const std::string target = order.includeBase + include;
    if (rankIn(order, target) < 0 && target.rfind(order.root, 0) == 0) {
        return file + ": include \"" + include + "\" names a folder of " + order.root + " that its order does not name";
    }
    const int from = rankIn(order, file);
    const int to = rankIn(order, target);
    if (from < 0 || to < 0 || to <= from) {
        return "";
    }
    return file + ": include \"" + include + "\" goes up the order of " + order.root + ": " + kindName(order, file) +
           " may not include " + kindName(order, target);
}

std::string orderText(const InnerOrder& order)
{
    std::string text;
    for (const std::string& kind : order.kinds) {
        text += (text.empty() ? "" : " < ") + (kind.empty() ? order.top : kind);
    }
    return text;
}

struct Edge {
    std::string file;
    std::string include;
};

std::vector<Edge> includesOf(const InnerOrder& order)
{
    std::vector<Edge> edges;
    layout::forEachInclude(ZYL_SOURCE_DIR, order.root, [&](const layout::IncludeLine& l) {
        edges.push_back({l.file, l.name});
    });
    return edges;
}

TEST(InnerOrderTest, DataKindsLibraryHostLayerAndSimulatedHostIncludeOneWay)
{
    for (const InnerOrder* order : {&kData, &kArklib, &kSim, &kPlatform}) {
        std::vector<Edge> edges = includesOf(*order);
        ASSERT_GT(edges.size(), 50U) << "the scan read too little of " << order->root;
        for (const Edge& e : edges) {
            std::string finding = checkInner(*order, e.file, e.include);
            if (!finding.empty()) {
                ADD_FAILURE() << finding;
            }
        }
    }
}

TEST(InnerOrderTest, ArchitectureDocumentStatesTheOrders)
{
    std::ifstream in(fs::path(ZYL_SOURCE_DIR) / "docs" / "architecture.md");
    std::stringstream text;
    text << in.rdbuf();
    for (const std::string& order : {orderText(kData), orderText(kArklib), orderText(kSim), orderText(kPlatform)}) {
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
        {&kPlatform, "platform/sim/SimHost.cpp", "platform/HvkRegistry.h", ""},
        {&kPlatform, "platform/HvkMgmt.cpp", "platform/sim/SimHost.h", "platform/ may not include sim"},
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
        {&kArklib, "src/arklib/host/Ak8Driver.cpp", "arklib/host/Ak8OsDevices.h", ""},
        {&kArklib, "src/arklib/host/Ak8Os.cpp", "arklib/Ak8Os.h", ""},
        {&kArklib, "src/arklib/events/Ak8Aen.cpp", "arklib/Ak8Debug.h", ""},
        {&kArklib, "src/arklib/Ak8Entry.cpp", "arklib/host/Ak8OsDevices.h", "core may not include host"},
        {&kArklib, "src/arklib/drive/Ak8Drive.cpp", "arklib/host/Ak8Nvme.h", "core may not include host"},
        {&kSim, "platform/sim/pdi/PdiResponder.h", "platform/sim/model/CtrlModel.h", ""},
        {&kSim, "platform/sim/instance/SimInstance.h", "platform/sim/pdi/PdiResponder.h", ""},
        {&kSim, "platform/sim/fw/Dcmd.cpp", "platform/sim/dev/SimDevices.h", ""},
        {&kSim, "platform/sim/dev/DeviceMap.cpp", "platform/sim/fw/Pages.h", ""},
        {&kSim, "platform/sim/SimHost.cpp", "platform/sim/fw/Firmware.h", ""},
        {&kSim, "platform/sim/dev/DeviceMap.cpp", "platform/HvkStorageRegistry.h", ""},
        {&kSim, "platform/sim/dev/DeviceMap.cpp", "wire/MpiDevice.h", ""},
        {&kSim, "platform/sim/model/CtrlModel.cpp", "platform/sim/pdi/PdiResponder.h", "model may not include pdi"},
        {&kSim, "platform/sim/pdi/PdiResponder.cpp", "platform/sim/instance/SimInstance.h",
         "pdi may not include instance"},
        {&kSim, "platform/sim/instance/SimInstance.h", "platform/sim/dev/SimDevices.h",
         "instance may not include fw/dev"},
        {&kSim, "platform/sim/fw/Dcmd.h", "platform/sim/SimHost.h", "fw/dev may not include platform/sim/"},
        {&kSim, "platform/sim/extra/New.cpp", "platform/sim/model/CtrlModel.h", "that its order does not name"},
        {&kSim, "platform/sim/fw/Dcmd.cpp", "platform/sim/extra/New.h", "that its order does not name"},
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

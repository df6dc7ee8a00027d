#pragma once
// Running the expander reports in process against the sample host of expanders: the
// manager of controller 0 with its topology formed, a report's whole file as text, the
// golden file of a report, and the host with changes to one expander.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/System.h"
#include "data/CtrlTestSupport.h"
#include "data/drive/DriveDataManager.h"
#include "facade/SimFacade.h"
#include "support/WatchedSleep.h"

namespace expandertest {

// The sample host's enclosures and their SES devices.
constexpr U16 kSas3 = 30, kSas3Ses = 130;
constexpr U16 kSas3_5 = 31, kSas3_5Ses = 131;
constexpr U16 kTivrel = 32, kTivrelSes = 132;
constexpr U16 kUnknown = 33, kUnknownSes = 133;

// The sample host with `members` added to the expander object of enclosure `enclosure`.
inline std::string expandersWith(U16 enclosure, const std::string& members)
{
    std::string host = sampleHost("expanders.json");
    if (members.empty()) {
        return host;
    }
    const std::string id = "{\"id\": " + std::to_string(enclosure) + ",";
    const size_t at = host.find("\"expander\": {", host.find(id));
    host.insert(at + 13, members + ", ");
    return host;
}

inline std::string golden(const std::string& name)
{
    std::ifstream in(std::string(ZYL_SOURCE_DIR) + "/tests/data/expander/expected/" + name);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A report's text against its golden file; under ZYL_UPDATE_EXPECTED=1 the file is
// rewritten instead (every diff then to be read against what the report must write).
inline void expectGolden(const std::string& text, const std::string& name)
{
    const char* update = std::getenv("ZYL_UPDATE_EXPECTED");
    if (update != nullptr && std::string(update) == "1") {
        const std::string path = std::string(ZYL_SOURCE_DIR) + "/tests/data/expander/expected/" + name;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << text;
        return;
    }
    EXPECT_EQ(text, golden(name)) << name;
}

// The whole file `write` writes, and its result in *status.
template <typename F>
std::string fileText(F write, int* status)
{
    FILE* f = std::tmpfile();
    *status = write(f);
    std::string out;
    std::rewind(f);
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
        out.append(buf, n);
    }
    std::fclose(f);
    return out;
}

// The first ten CDB bytes of every command the devices got, in order.
inline std::vector<SimBytes> deviceCdbs()
{
    std::vector<SimBytes> out;
    for (const SimDeviceCommand& c : SimHost::instance().find(0)->deviceLog) {
        out.emplace_back(c.command.begin(), c.command.begin() + std::min<size_t>(10, c.command.size()));
    }
    return out;
}

class ExpanderReportTest : public SimFacadeTest {
 protected:
    void start(const std::string& host)
    {
        startHost(host);
        manager_ = DriveDataManager::getInstance(controller_.get());
        ASSERT_EQ(manager_->formExpanderTopology(), 0);
        SimHost::instance().find(0)->deviceLog.clear();
    }
    void TearDown() override
    {
        DriveDataManager::resetForTest();
        SimFacadeTest::TearDown();
    }
    template <typename F>
    std::string report(F write, int* status)
    {
        return fileText(write, status);
    }
    ctrltest::TestController controller_;
    DriveDataManager* manager_ = nullptr;
};

// The same with its waits watched, not slept.
class ExpanderSleepTest : public ExpanderReportTest {
 protected:
    void SetUp() override
    {
        ExpanderReportTest::SetUp();
        System::setInstanceForTest(&system_);
    }
    void TearDown() override
    {
        System::setInstanceForTest(nullptr);
        ExpanderReportTest::TearDown();
    }
    WatchedSleep system_;
};

}  // namespace expandertest

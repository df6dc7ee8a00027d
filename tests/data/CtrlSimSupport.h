#pragma once
// The controller data manager through the real facade and library to the simulated
// host: a library started over a host description and a state file, as a run of the
// program would, and the requests the simulated firmware counted.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "arklib/Ak8TestSupport.h"
#include "data/CtrlTestSupport.h"
#include "facade/FacadeSend.h"
#include "platform/HostJson.h"

namespace ctrltest {

class CtrlSimTest : public ak8test::LibraryTest {
 protected:
    static constexpr const char* kHostMs = "1784110830500";

    void SetUp() override
    {
        LibraryTest::SetUp();
        setFacadeLibCommand(nullptr);
        ResponseHandler::resetForTest();
        CtrlDataManager::resetForTest();
        char tmpl[] = "/tmp/ctrlsim.XXXXXX";
        dir_ = mkdtemp(tmpl);
        state_ = dir_ + "/host.state";
        // The host's time stands, so that the controllers' clocks read the same each time.
        setenv("ZYLCLI2_SIM_NOW", kHostMs, 1);
    }
    void TearDown() override
    {
        unsetenv("ZYLCLI2_SIM_NOW");
        CtrlDataManager::resetForTest();
        CLIHelper::resetForTest();
        LibraryTest::TearDown();
        ResponseHandler::resetForTest();
        std::remove(state_.c_str());
        std::remove((state_ + ".lock").c_str());
        std::remove(dir_.c_str());
    }
    // A library started over the host and the state file, as a new run would.
    void start(const std::string& host, std::vector<U32> instances = {0})
    {
        CtrlDataManager::resetForTest();
        ak8ResetForTest();
        SimHost::instance().reset();
        std::string error;
        ASSERT_TRUE(SimHost::instance().loadText(host, state_, &error)) << error;
        bringUp(instances);
    }
    // The same over a state file that no earlier run wrote.
    void startClean(const std::string& host, std::vector<U32> instances = {0})
    {
        std::remove(state_.c_str());
        start(host, instances);
    }
    unsigned dcmds(U32 instance, U32 opcode)
    {
        std::lock_guard<std::recursive_mutex> g(SimHost::instance().lock());
        return SimHost::instance().find(instance)->dcmdCalls[opcode];
    }
    CtrlDataManager* managerOf(TestController& c) { return CtrlDataManager::getInstance(c.get()); }

    std::string dir_, state_;
};

}  // namespace ctrltest

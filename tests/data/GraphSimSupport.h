#pragma once
// The configuration graph of a simulated RAID controller read as a command reads it,
// for tests of the rows and queries built on it: the managers reset around each
// test, a virtual drive by target id, and an object as a writer prints it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/config/ConfigDataManager.h"
#include "data/config/VirtualDisk.h"
#include "data/controller/CtrlDataManager.h"
#include "data/drive/DriveDataManager.h"
#include "data/volume/VolumeDataManager.h"
#include "facade/SimFacade.h"
#include "model/Controller.h"
#include "output/OutputCapture.h"

// A controller in the RAID personality of library id 0.
struct GraphRaidController {
    std::unique_ptr<TriModeCtrlId> id{new TriModeCtrlId(0, 0, 0, 0, 2, 1, 0, "SN", 0, 0, 0, 0, 0, "")};
    std::unique_ptr<TriModeController> controller{new TriModeController(id.get())};
    Controller* get() { return controller.get(); }
};

class GraphSimTest : public SimFacadeTest {
 protected:
    void SetUp() override
    {
        SimFacadeTest::SetUp();
        reset();
        json::Writer::resetForTest();
        json::Writer::setScreenForTest(screen.stream());
    }
    void TearDown() override
    {
        reset();
        json::Writer::resetForTest();
        SimFacadeTest::TearDown();
    }
    void reset()
    {
        ConfigDataManager::freeList();
        ConfigDataManager::resetForTest();
        VolumeDataManager::resetForTest();
        DriveDataManager::resetForTest();
        CtrlDataManager::resetForTest();
    }
    // A library started over the host and its graph read, as a new command would.
    ConfigDataManager* read(const std::string& host)
    {
        reset();
        startHost(host);
        m = ConfigDataManager::getInstance(ctrl.get());
        EXPECT_EQ(m->updateConfig(ctrl.get(), false, false, true, false, false), 0);
        return m;
    }
    VirtualDisk* vd(U16 target)
    {
        for (U16 i = 0; m && m->getVdList() && i < m->getVdList()->getCount(); ++i) {
            auto* id = dynamic_cast<VdIdQki*>(m->getVdList()->get(i)->getId());
            if (id && id->getTargetId() == target)
                return m->getVdList()->get(i);
        }
        return nullptr;
    }
    // The object as a writer prints it.
    std::string printed(const json::Object& o, json::WriterFactory::WriterType type)
    {
        json::WriterFactory::setWriterType(type);
        size_t before = screen.text().size();
        json::Writer::Write(o);
        return screen.text().substr(before);
    }
    GraphRaidController ctrl;
    ConfigDataManager* m = nullptr;
    ScreenCapture screen;
};

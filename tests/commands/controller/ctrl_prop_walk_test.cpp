// Property cases over a stand-in library, for failures the simulated host cannot
// give: a library status with high bits set, and a controller information read that
// fails after discovery.
#include <gtest/gtest.h>

#include <memory>

#include "commands/controller/CtrlPropWalk.h"
#include "commands/controller/SwCtPrCp.h"
#include "data/CtrlTestSupport.h"
#include "data/ShowTestSupport.h"
#include "data/drive/DriveDataManager.h"
#include "data/volume/VolumeDataManager.h"
#include "grammar/KeyValue.h"
#include "grammar/TokenNumbers.h"

namespace {

using namespace ctrltest;
using showtest::numberAt;
using showtest::textAt;

class CtrlPropWalkTest : public CtrlTest {
 protected:
    void TearDown() override
    {
        walk_.reset();
        DriveDataManager::resetForTest();
        VolumeDataManager::resetForTest();
        CtrlTest::TearDown();
    }

    // The case of one property word, run on a fresh walk.
    const CtrlPropWalk& run(U16 token)
    {
        Controller* c = ctrl.get();
        walk_.reset(new CtrlPropWalk{cp_, c, *manager(), *DriveDataManager::getInstance(c),
                                     *VolumeDataManager::getInstance(c), *ConfigDataManager::getInstance(c), options_});
        const CtrlPropCase* found = findCtrlPropCase(token);
        EXPECT_NE(found, nullptr);
        if (found != nullptr)
            found->run(*walk_, *found);
        return *walk_;
    }

    static const json::Object& row(const json::Array& rows, size_t i)
    {
        return static_cast<const json::Object&>(rows[i]);
    }

 private:
    SwCtPrCp cp_;
    KeyValuePairList list_;
    KeyValueAdapter options_{list_};
    std::unique_ptr<CtrlPropWalk> walk_;
};

TEST_F(CtrlPropWalkTest, LibraryStatusFailsAndShowsItsLowByte)
{
    fw.failures[QK8_DCMD_CTRL_PROPERTIES_GET] = 1;  // the library's 0x10000001
    const CtrlPropWalk& w = run(TOKEN_REBUILDRATE);
    EXPECT_TRUE(w.failed);
    EXPECT_TRUE(w.ok.Empty());
    ASSERT_EQ(w.err.Size(), 1u);
    EXPECT_EQ(textAt(row(w.err, 0), "Ctrl_Prop"), "Rebuild Rate(%)");
    EXPECT_EQ(textAt(row(w.err, 0), "Status"), "Failed");
    EXPECT_EQ(numberAt(row(w.err, 0), "ErrCd"), 1);
}

// A controller information read that fails is reported as that failure, never as a
// missing degraded-media capability, and nothing more is asked.
TEST_F(CtrlPropWalkTest, FailedInformationReadIsNoMissingCapability)
{
    fw.failures[QK8_DCMD_CTRL_INFO_GET] = 1;
    const CtrlPropWalk& w = run(TOKEN_PDFAILEVENT_OPT);
    EXPECT_TRUE(w.failed);
    EXPECT_TRUE(w.ok.Empty());
    ASSERT_EQ(w.err.Size(), 1u);
    EXPECT_EQ(textAt(row(w.err, 0), "Ctrl_Prop"), "Drive Failure Event Options");
    EXPECT_EQ(numberAt(row(w.err, 0), "ErrCd"), 1);
    EXPECT_NE(textAt(row(w.err, 0), "ErrMsg"), "Degraded Media not supported.");
    EXPECT_EQ(propertyRequests(), 0u);
}

}  // namespace

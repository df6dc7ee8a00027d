// Drive operations against the default host, each followed by a second library session
// over the same state file: what the first one changed is what the second one reads.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/config/Array.h"
#include "data/config/ConfigDataManager.h"
#include "data/controller/CtrlDataManager.h"
#include "data/drive/DriveDataManager.h"
#include "data/drive/PdDataQki.h"
#include "facade/SimFacade.h"
#include "model/Controller.h"

namespace {

// The controller is built from the raw pointer of id, so id must stay declared first: members are
// initialised in declaration order and destroyed in reverse, which keeps the id alive for as long
// as the controller.
struct RaidController {
    std::unique_ptr<TriModeCtrlId> id{new TriModeCtrlId(0, 0, 0, 0, 2, 1, 0, "SN", 0, 0, 0, 0, 0, "")};
    std::unique_ptr<TriModeController> controller{new TriModeController(id.get())};
    Controller* get() { return controller.get(); }
};

class PdOperationsSimTest : public SimFacadeTest {
 protected:
    void TearDown() override
    {
        reset();
        SimFacadeTest::TearDown();
    }
    void reset()
    {
        DriveDataManager::resetForTest();
        ConfigDataManager::resetForTest();
        CtrlDataManager::resetForTest();
    }
    // A library session over the default host and the state file.
    ConfigDataManager* session()
    {
        // The managers are reset before the host starts again, so a second call cannot answer from
        // what the first session held in memory and has to read the state file.
        reset();
        startHost(sampleHost("default.json"));
        SimInstance& inst = *SimHost::instance().find(0);
        // The controller takes the PCI address of simulated instance 0, so that the library object
        // and the simulated controller agree on bus, device and function.
        ctrl(0)->bus = static_cast<U8>(inst.pciBus);
        ctrl(0)->device = inst.pciDevice;
        ctrl(0)->function = inst.pciFunction;
        ConfigDataManager* m = ConfigDataManager::getInstance(controller_.get());
        // EXPECT is used because gtest's ASSERT macros only work in functions returning void. A
        // failed updateConfig is recorded but the manager is still returned; callers assert only
        // that the pointer is not null.
        EXPECT_NE(m, nullptr);
        if (m)
            EXPECT_EQ(m->updateConfig(controller_.get(), false, false, true, false, false), 0);
        return m;
    }

 public:
    // These helpers are public because the case lambdas sit in a class derived from this fixture
    // and reach it through a base reference, which protected access would not allow. A new object
    // per call carries no records over from an earlier one.
    std::unique_ptr<PdDataQki> drive(U16 pid)
    {
        return std::make_unique<PdDataQki>(controller_.get(), new PdIdQki(252, pid, pid, 252));
    }
    const SimDrive& model(U16 pid) { return *SimHost::instance().find(0)->ctrl.drive(pid); }
    // Returns a pointer into the simulated controller's own list, or null when the drive is no
    // spare, so look it up again after a session() call.
    const SimHotSpare* spareOf(U16 pid)
    {
        for (const SimHotSpare& s : SimHost::instance().find(0)->ctrl.hotSpares)
            if (s.drive == pid)
                return &s;
        return nullptr;
    }
    RaidController controller_;
};

TEST_F(PdOperationsSimTest, ChangesAreSeenByASecondSession)
{
    // run acts in the first session and returns a library status, 0 for success; seen checks in
    // the second session and returns void so that it can use ASSERT macros.
    struct Case {
        const char* name;
        U16 pid;
        std::function<int(PdOperationsSimTest&, PdDataQki&)> run;
        std::function<void(PdOperationsSimTest&, PdDataQki&)> seen;
    };
    const Case cases[] = {
        {"state set to JBOD", 6,
         [](PdOperationsSimTest&, PdDataQki& d) { return d.setState(QK8_PD_STATE_HOST, QK8_PD_AU_STATUS_GOOD, 0, 0); },
         [](PdOperationsSimTest&, PdDataQki& d) {
             U16 state = 0;
             ASSERT_EQ(d.getFwState(&state), 0);
             EXPECT_EQ(state & 0xFF, QK8_PD_STATE_HOST);
         }},
        {"locate until stopped", 6, [](PdOperationsSimTest&, PdDataQki& d) { return d.startLocate(0); },
         [](PdOperationsSimTest& t, PdDataQki&) { EXPECT_EQ(t.model(6).activity.locateUntilMs, ~0ull); }},
        {"global hot spare", 6, [](PdOperationsSimTest&, PdDataQki& d) { return d.makeSpare(nullptr, true); },
         [](PdOperationsSimTest& t, PdDataQki& d) {
             // The spare flag is every spare's; the global flag tells the kinds apart.
             EXPECT_TRUE(d.isGlobalHSP());
             EXPECT_TRUE(d.isDedicatedHSP());
             ASSERT_NE(t.spareOf(6), nullptr);
             EXPECT_TRUE(t.spareOf(6)->enclAffinity);
         }},
        {"secure erase", 8,
         [](PdOperationsSimTest&, PdDataQki& d) {
             QK8_SECURE_ERASE_INFO_ARRAY* methods = nullptr;
             int status = d.getDriveSecureEraseInfo(&methods);
             // An empty method list with status 0 is turned into -1, so the case fails instead of
             // passing without having started an erase.
             if (status != 0 || !methods || methods->arrayHeader.availableNumberOfElements == 0) {
                 qk8FreeRecord(methods);
                 return status ? status : -1;
             }
             // The first method is copied out by value because the list it lives in is freed
             // before the erase starts.
             QK8_SECURE_ERASE_INFO first = methods->_secureEraseInfoArray[0];
             qk8FreeRecord(methods);
             QK8_SECURE_ERASE_INFO* p = &first;
             return d.startSecureErase(&p);
         },
         [](PdOperationsSimTest&, PdDataQki& d) {
             QK8_PD_AU_PROGRESS_ARRAY* progress = nullptr;
             ASSERT_EQ(d.getProgress(&progress), 0);
             ASSERT_NE(progress, nullptr);
             ASSERT_GT(progress->arrayHeader.availableNumberOfElements, 0);
             U8 op = progress->_pdAuProgressArray[0].auOperation;
             // Either operation is accepted, as the case takes whichever method is listed first.
             // The cast prints a number, where a U8 would print as a character.
             EXPECT_TRUE(op == QK8_PD_AU_OPERATION_ERASE || op == QK8_PD_AU_OPERATION_SANITIZE) << int(op);
             qk8FreeRecord(progress);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts without a state file. Otherwise the hot spare case would find drive 6
        // already changed to JBOD by the first case. A missing file is no error here.
        std::remove(state_.c_str());
        ASSERT_NE(session(), nullptr);
        ASSERT_EQ(c.run(*this, *drive(c.pid)), 0);
        ASSERT_NE(session(), nullptr);
        c.seen(*this, *drive(c.pid));
    }
}

// A dedicated spare names each array it serves, in list order, with the array's
// reference and sequence number.
TEST_F(PdOperationsSimTest, DedicatedSpareServesTheArraysOfItsList)
{
    ConfigDataManager* m = session();
    ASSERT_NE(m, nullptr);
    ReArrayList* all = m->getArrayList();
    ASSERT_NE(all, nullptr);
    ArrayList<Array*> arrays;
    std::vector<U16> refs;
    // Collects arrays 1 and 4 in the order the list gives them and stops at two. refs keeps the
    // same order, which the later comparison with the spare's own array list relies on.
    for (U16 i = 0; i < all->getCount() && arrays.getCount() < 2; ++i) {
        U16 ref = 0;
        if (all->get(i) && all->get(i)->getArrRef(&ref) == 0 && (ref == 1 || ref == 4)) {
            arrays.add(all->get(i));
            refs.push_back(ref);
        }
    }
    ASSERT_EQ(refs.size(), 2u);
    ASSERT_EQ(drive(6)->makeSpare(&arrays, false), 0);
    ASSERT_NE(spareOf(6), nullptr);
    EXPECT_TRUE(spareOf(6)->dedicated);
    EXPECT_FALSE(spareOf(6)->enclAffinity);
    EXPECT_EQ(spareOf(6)->arrays, refs);

    // After this call the pointers in arrays belong to the previous session, so only fresh drive
    // objects are used below. Unlike a global spare, this one must answer true to the dedicated
    // query alone.
    ASSERT_NE(session(), nullptr);
    EXPECT_TRUE(drive(6)->isDedicatedHSP());
    EXPECT_FALSE(drive(6)->isGlobalHSP());
}

}  // namespace

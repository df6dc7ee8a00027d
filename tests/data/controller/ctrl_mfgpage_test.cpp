// The controller data manager's registry and its configuration-page reads, against a
// stand-in library that answers the header request and the page request in turn.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include "data/CtrlTestSupport.h"
#include "facade/ArkLIBFacadePassthru.h"
#include "output/DebugFileLogger.h"
#include "wire/Ak8Requests.h"

namespace {

using namespace facadetest;

using ctrltest::TestController;

// The registry is static and outlives a test, while the controllers it refers to are locals of the
// test body. Clearing it on both sides keeps a manager of a destroyed controller from being found
// by a later test.
class CtrlDataManagerTest : public FacadeTest {
 protected:
    void SetUp() override
    {
        FacadeTest::SetUp();
        CtrlDataManager::resetForTest();
    }
    void TearDown() override
    {
        CtrlDataManager::resetForTest();
        FacadeTest::TearDown();
    }
};

constexpr U32 kFail = 0x10000001;

// What the header request (send 0) and the page request (send 1) get back.
struct PageAnswer {
    // Lengths are counted in words of 4 bytes: 6 words are a page of 24 bytes. The statuses are
    // those of the library, with 0 for success.
    U32 headerStatus;
    U16 headerWords;
    U32 readStatus;
    U16 pageClaimsWords = 0;  // what the page's own header says, when not headerWords
};

// The send index n decides the role of a request: 0 is the header request, any later one the page
// request. Tests that send more than once clear gSent in between, so that the count starts at 0
// again.
void answerPage(const PageAnswer& a, U8 number, U8 type)
{
    gAnswer = [a, number, type](_AK8_LIB_CMD_PARAM_T* b, size_t n) {
        U32 status = n == 0 ? a.headerStatus : a.readStatus;
        // A failed answer sets the status and leaves the buffers untouched, so any length or page
        // a test sees after it does not come from the firmware.
        if (status != 0) {
            b->cmdRsp.AKStatus = status;
            return;
        }
        U8* page = bufferOf(b, 1);
        U32 room = b->databuf[1].length;
        AK8_CONFIG_PAGE_HEADER h{};
        h.pageNumber = number;
        h.pageType = type;
        // Only the page request can carry the differing claim. With {0, 6, 0, 40} the header
        // request says 6 words and the page itself says 40.
        h.pageLength = n == 1 && a.pageClaimsWords ? a.pageClaimsWords : a.headerWords;
        memcpy(page, &h, std::min<U32>(room, sizeof h));
        // The page data: its byte offsets, so that a short or shifted copy shows.
        for (U32 i = sizeof h; n == 1 && i < room; ++i)
            page[i] = static_cast<U8>(i);
        markAllFilled(b);
    };
}

// The status the facade itself reports for a library answer.
int facadeStatusFor(U32 akStatus)
{
    // Runs one request through the facade to learn which code it makes of a library status, so the
    // tests need not repeat that mapping.
    gAnswer = [akStatus](_AK8_LIB_CMD_PARAM_T* b, size_t) { b->cmdRsp.AKStatus = akStatus; };
    _AK8_CONFIG_PAGE_INFO info{};
    U8 page[16] = {};
    int code = ArkLIBFacadePassthru::getInstance()->issueMPIConfigPagePassthru(
        0, &info, reinterpret_cast<_AK8_CONFIG_PAGE*>(page), sizeof page, AK8_DIR_READ);
    // Both must be undone: a leftover entry would shift the send indexes, and the manager's header
    // request would no longer be gSent[0].
    gSent.clear();
    gAnswer = nullptr;
    return code;
}

_AK8_CONFIG_PAGE_INFO infoOf(const Sent& s)
{
    _AK8_CONFIG_PAGE_INFO info{};
    memcpy(&info, s.buffers.at(0).bytes.data(), sizeof info);
    return info;
}

// One run of getManufacturingPage. Status and page are expected separately, because a page of
// length zero succeeds without giving a page.
struct MfgPageCase {
    const char* name;
    PageAnswer answer;
    bool expectFailure;  // the status is the facade's failure code for kFail
    bool expectPage;
    size_t expectedSends;
};

// googletest finds this by its name and prints the case name in failure messages instead of the
// raw bytes of the struct.
void PrintTo(const MfgPageCase& c, std::ostream* os)
{
    *os << c.name;
}

class MfgPageRun : public CtrlDataManagerTest, public ::testing::WithParamInterface<MfgPageCase> {};

TEST_P(MfgPageRun, StatusPageAndRequests)
{
    const MfgPageCase& c = GetParam();
    // Has to come before answerPage, as it clears gAnswer on its way out.
    int failure = facadeStatusFor(kFail);
    // Were the facade's code 0, the failing cases below could not be told from success.
    ASSERT_NE(failure, 0);
    TestController ctrl(3);
    CtrlDataManager* m = CtrlDataManager::getInstance(ctrl.get());
    ASSERT_NE(m, nullptr);
    answerPage(c.answer, 5, 1);

    U8* page = nullptr;
    // The arguments are page number, read action, page type, result pointer and page address. The
    // action 2 shows up only in the second request; the header request uses action 0.
    int status = m->getManufacturingPage(5, 2, 1, &page, 0x20);

    EXPECT_EQ(status, c.expectFailure ? failure : 0);
    ASSERT_EQ(gSent.size(), c.expectedSends);
    // The header request: configuration-page passthrough, request record written,
    // ten bytes read back for the header.
    const Sent& header = gSent[0];
    EXPECT_EQ(header.ctrlId, 3u);
    EXPECT_EQ(header.cmdType, AK8_PASSTHRU_CMD_TYPE);
    EXPECT_EQ(header.cmd, AK8_MPI_CONFIG_PAGE_PASSTHRU);
    ASSERT_EQ(header.buffers.size(), 2u);
    EXPECT_EQ(header.buffers[0].desc.length, 24u);
    EXPECT_EQ(header.buffers[0].desc.flags, static_cast<U32>(AK8_DIR_WRITE));
    EXPECT_EQ(header.buffers[1].desc.length, 10u);
    EXPECT_EQ(header.buffers[1].desc.flags, static_cast<U32>(AK8_DIR_READ));
    _AK8_CONFIG_PAGE_INFO hi = infoOf(header);
    EXPECT_EQ(ak8HeaderType(hi.header.info), AK8_API_HEADER_TYPE_REGULAR);
    EXPECT_EQ(hi.header.availableSizeInBytes, 24u);
    EXPECT_EQ(hi.action, 0);
    EXPECT_EQ(hi.pageNumber, 5);
    EXPECT_EQ(hi.pageType, 1);
    EXPECT_EQ(hi.pageAddress, 0x20u);
    // The length is not known yet; asking for it is the purpose of this request.
    EXPECT_EQ(hi.pageLength, 0);

    if (c.expectedSends > 1) {
        const Sent& read = gSent[1];
        // The length from the header answer sizes the second request: 6 words give 24 bytes, 200
        // words give 800.
        U32 bytes = static_cast<U32>(c.answer.headerWords) * 4;
        ASSERT_EQ(read.buffers.size(), 2u);
        EXPECT_EQ(read.buffers[1].desc.length, bytes);
        EXPECT_EQ(read.buffers[1].desc.flags, static_cast<U32>(AK8_DIR_READ));
        _AK8_CONFIG_PAGE_INFO ri = infoOf(read);
        EXPECT_EQ(ri.action, 2);
        EXPECT_EQ(ri.pageNumber, 5);
        EXPECT_EQ(ri.pageType, 1);
        EXPECT_EQ(ri.pageAddress, 0x20u);
        EXPECT_EQ(ri.pageLength, c.answer.headerWords);
    }

    // Covers the failures and the zero length alike. In the latter the status is 0 and the pointer
    // still null, so a caller has to test the pointer as well.
    if (!c.expectPage) {
        EXPECT_EQ(page, nullptr);
        return;
    }
    ASSERT_NE(page, nullptr);
    AK8_CONFIG_PAGE_HEADER h;
    memcpy(&h, page, sizeof h);
    EXPECT_EQ(h.pageNumber, 5);
    EXPECT_EQ(h.pageType, 1);
    // For the page claiming 40 words this must read 6: the length in the returned header is cut to
    // what was allocated, so code that walks the page by it stays inside the buffer.
    EXPECT_EQ(h.pageLength, c.answer.headerWords);
    // The whole buffer is the page: the last byte is the firmware's (ASan guards the end).
    U32 bytes = static_cast<U32>(c.answer.headerWords) * 4;
    // The fill is the low byte of the offset. For 200 words the last offset is 799, which leaves
    // 31.
    EXPECT_EQ(page[bytes - 1], static_cast<U8>(bytes - 1));
    // The page belongs to the caller, who releases it with qk8FreeRecord.
    qk8FreeRecord(page);
}

INSTANTIATE_TEST_SUITE_P(Pages, MfgPageRun,
                         ::testing::Values(MfgPageCase{"PageOfSixWords", {0, 6, 0}, false, true, 2},
                                           MfgPageCase{"PageOfTwoHundredWords", {0, 200, 0}, false, true, 2},
                                           MfgPageCase{"HeaderReadFails", {kFail, 6, 0}, true, false, 1},
                                           MfgPageCase{"HeaderReportsLengthZero", {0, 0, 0}, false, false, 1},
                                           MfgPageCase{"PageReadFails", {0, 6, kFail}, true, false, 2},
                                           // A page whose own header claims more than was read is cut to the buffer.
                                           MfgPageCase{"PageClaimsMoreThanItsBuffer", {0, 6, 0, 40}, false, true, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// The 77 shows that the length is written in both outcomes: 9 from the answer, and 0 when the
// request fails.
TEST_F(CtrlDataManagerTest, HeaderLengthIsZeroWhenTheRequestFails)
{
    TestController ctrl(0);
    CtrlDataManager* m = CtrlDataManager::getInstance(ctrl.get());
    for (const PageAnswer& a : {PageAnswer{0, 9, 0}, PageAnswer{kFail, 9, 0}}) {
        gSent.clear();
        answerPage(a, 0, 2);
        U16 length = 77;
        int status = m->getMfgPageHeaderLength(0, 2, &length, 0);
        EXPECT_EQ(status != 0, a.headerStatus != 0);
        EXPECT_EQ(length, a.headerStatus != 0 ? 0 : 9);
    }
}

TEST_F(CtrlDataManagerTest, FailedPageReadLeavesTheCallersPointer)
{
    TestController ctrl(0);
    CtrlDataManager* m = CtrlDataManager::getInstance(ctrl.get());
    // Both statuses fail, so the read fails whichever position its request has. The caller's
    // pointer must then still point to its own byte and not to a freed buffer or null.
    answerPage({kFail, 6, kFail}, 1, 1);
    U8 mine = 0;
    U8* page = &mine;
    EXPECT_NE(m->readMfgConfigPageData(1, 2, 1, 6, &page, 0), 0);
    EXPECT_EQ(page, &mine);
}

TEST_F(CtrlDataManagerTest, RegistryHoldsOneManagerPerController)
{
    std::vector<std::unique_ptr<TestController>> ctrls;
    // The <= makes one controller more than the registry holds. Ids start at 100 so that a manager
    // returning its slot index instead of the controller's id is noticed.
    for (U32 i = 0; i <= CtrlDataManager::kMaxManagers; ++i)
        ctrls.emplace_back(new TestController(i + 100));
    std::vector<CtrlDataManager*> managers;
    for (U32 i = 0; i < CtrlDataManager::kMaxManagers; ++i) {
        CtrlDataManager* m = CtrlDataManager::getInstance(ctrls[i]->get());
        ASSERT_NE(m, nullptr) << i;
        EXPECT_EQ(m->getController(), ctrls[i]->get());
        EXPECT_EQ(m->getTriModeCtrlId(), static_cast<int>(i + 100));
        managers.push_back(m);
    }
    // Full: a further controller gets none, and the trace log says why; the registered
    // ones still resolve to their own managers.
    DebugFileLogger::resetForTest();
    // The logger is reset first, so that this path is in place before the refused call writes its
    // line.
    DebugFileLogger::setInstallConfPathForTest("no-such-folder/zylcli2conf.ini");
    EXPECT_EQ(CtrlDataManager::getInstance(ctrls.back()->get()), nullptr);
    DebugFileLogger::destroyInstance();  // the held lines reach the file
    DebugFileLogger::resetForTest();
    std::ifstream log("zylcli2.log");  // in the test program's scratch folder
    std::stringstream logText;
    logText << log.rdbuf();
    // The text holds the number 64, so a change of kMaxManagers has to be followed here.
    EXPECT_NE(logText.str().find(": CtrlDataManager::getInstance - registry full (64 managers), no manager for the "
                                 "controller\n"),
              std::string::npos)
        << logText.str();
    // The lookup comes before the check for a full registry: controllers already registered get
    // the same pointers as before the refusal.
    for (U32 i = 0; i < CtrlDataManager::kMaxManagers; ++i)
        EXPECT_EQ(CtrlDataManager::getInstance(ctrls[i]->get()), managers[i]) << i;
    EXPECT_EQ(CtrlDataManager::getInstance(nullptr), nullptr);
}

// Two managers are alive at once with ids 4 and 9, so an id shared between them, or taken from the
// one created last, would show in the requests.
TEST_F(CtrlDataManagerTest, RequestsCarryTheManagersControllerId)
{
    TestController a(4), b(9);
    answerPage({0, 6, 0}, 5, 1);
    for (TestController* c : {&a, &b}) {
        gSent.clear();
        U16 length = 0;
        CtrlDataManager::getInstance(c->get())->getMfgPageHeaderLength(5, 1, &length, 0);
        ASSERT_EQ(gSent.size(), 1u);
        EXPECT_EQ(gSent[0].ctrlId, c->id->getCtrlId());
    }
}

}  // namespace

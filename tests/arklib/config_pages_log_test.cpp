// What the configuration-page readers leave in the library debug log: the page's fields
// as name and value lines (the readers dump no page; the transport below dumps frames),
// and the lines of a refusal.
#include "arklib/Ak8TestSupport.h"
#include "arklib/Ak8Transport.h"
#include "platform/HostJson.h"
#include "wire/Ak8Requests.h"

using namespace ak8test;

namespace {

// A controller whose configuration pages are given byte by byte.
const std::string kPages = simHostOf(
    0, std::string(R"("overrides": {"pages": [)") +
           // SAS expander page 0 of handle 0x11: port, address, handle, phys.
           R"({"type": "0x21", "number": 0, "address": "0x20000011", "size": 64,
        "u8@8": 3, "u64@16": "0x52E5A00000000001", "u16@28": "0x11", "u8@36": 12},)" +
           // IO unit page 10 with a part number.
           R"({"type": "0x00", "number": 10, "address": 0, "size": 36, "u8@8": "0x80", "str@20": "PSOC-1234"},)" +
           // Device page 0 of handle 0x12, a PCIe device on port 5.
           R"({"type": "0x12", "number": 0, "address": "0x20000012", "size": 64,
        "u16@8": "0x12", "u16@24": 7, "u8@32": 1, "u8@44": 5, "u16@46": 1},)" +
           // Manufacturing page 1: its vital product data starts with a large resource tag.
           R"({"type": "0x01", "number": 1, "address": 0, "size": 528, "u8@16": "0x82"},)" +
           // Manufacturing page 0 with a board tracer number holding a control byte.
           R"({"type": "0x01", "number": 0, "address": 0, "size": 448, "str@112": "TR0001", "u8@114": "0x07"}]})");

class PageLogTest : public LibraryTest {
 protected:
    virtual std::string hostText() const { return kPages; }
    void SetUp() override
    {
        LibraryTest::SetUp();
        writeFile("arklib8conf.ini", "DEBUGLEVEL=2\n");
        loadHost(hostText());
        U8 list[256] = {};
        Request req(0, AK8_INIT_LIB, 2);
        req->cmdParam0.cmdParam_1b[0] = 1;
        req->cmdParam0.cmdParam_1b[1] = 1;
        req.buf(1, list, sizeof list, AK8_DIR_READ);
        ASSERT_EQ(req.run(), 0u);
    }
    // The log written since the last call.
    std::string newLog()
    {
        std::string all = readFile(gAK8Debug.debugFileName);
        std::string fresh = all.substr(seen_ < all.size() ? seen_ : all.size());
        seen_ = all.size();
        return fresh;
    }
    static bool has(const std::string& log, const std::string& text) { return log.find(text) != std::string::npos; }

    ScratchDir dir_;
    size_t seen_ = 0;
};

TEST_F(PageLogTest, PagesAreLoggedByNameAndValueNotDumped)
{
    newLog();
    _AK8_RSP_STATUS_T rsp{};
    U8 expander[64] = {};
    ASSERT_EQ(getSASExpanderPage0(0, expander, 0x11, 1, 0, &rsp), 0u);
    std::string log = newLog();
    for (const char* line :
         {"*  SAS Expander Page 0 Settings - MPI Adapter 0x0", "IOUnitPort = 0x3", "SASAddress = 0x52e5a00000000001",
          "DevHandle = 0x11", "NumPhys = 0xc", "IOC status = 0x0", "getSASExpanderPage0: Exit retVal=0x0"}) {
        EXPECT_TRUE(has(log, line)) << line << " in\n" << log;
    }
    EXPECT_FALSE(has(log, "getSASExpanderPage0 : Length")) << log;  // the reader dumps nothing

    U8 device[64] = {};
    MPI3_STATUS_REPLY_DESCRIPTOR reply{};
    ASSERT_EQ(getDevicePage0(0, device, 0x12, 2, &reply, 0, &rsp), 0u);
    log = newLog();
    // A PCIe device: its PCIe fields, none of the SAS/SATA ones.
    for (const char* line : {"PersistentID = 0x7", "DeviceForm = 0x1", "DeviceSpecific.PcieFormat.PortNum = 0x5",
                             "DeviceSpecific.PcieFormat.DeviceInfo = 0x1", "getDevicePage0: Exit\n"}) {
        EXPECT_TRUE(has(log, line)) << line << " in\n" << log;
    }
    EXPECT_FALSE(has(log, "SasSataFormat")) << log;
    EXPECT_FALSE(has(log, "getDevicePage0 : Length")) << log;

    // Firmware text reaches the log printable only.
    U8 man0[448] = {};
    ASSERT_EQ(getManPage0(0, 0, man0, 0, &rsp), 0u);
    log = newLog();
    EXPECT_TRUE(has(log, "BoardTracerNumber = TR.001\n")) << log;
}

TEST_F(PageLogTest, IOUnitPage10IsLoggedByItsIocStatusAlone)
{
    newLog();
    _AK8_RSP_STATUS_T rsp{};
    U8 page[36] = {};
    ASSERT_EQ(getIOUnitPage10(0, 0, page, 0, &rsp), 0u);
    std::string log = newLog();
    size_t title = log.find("*  IO Unit Page 10 Settings - MPI Adapter 0x0");
    ASSERT_NE(title, std::string::npos) << log;
    size_t banner = log.find("**********", title);
    size_t status = log.find("IOC status = 0x0", title);
    ASSERT_NE(status, std::string::npos) << log;
    // Between the closing banner and the IOC status line there is nothing.
    EXPECT_EQ(log.find('\n', log.find('\n', banner) + 1), log.find('\n', status)) << log;
    EXPECT_FALSE(has(log, "PartNumber")) << log;
    EXPECT_FALSE(has(log, "getIOUnitPage10 : Length")) << log;
    EXPECT_TRUE(has(log, "getIOUnitPage10: Exit\n")) << log;
}

TEST_F(PageLogTest, ManufacturingPage1DumpsOnlyItsVitalProductData)
{
    newLog();
    _AK8_RSP_STATUS_T rsp{};
    U8 page[528] = {};
    ASSERT_EQ(getManPage1(0, 0, page, 0, &rsp), 0u);
    std::string log = newLog();
    EXPECT_TRUE(has(log, "pageNumber = 0x1")) << log;
    EXPECT_TRUE(has(log, " : VPD : Length: 0x")) << log;
    EXPECT_TRUE(has(log, "\n0000 : 82 ")) << log;  // the dump starts at the first VPD byte
}

TEST_F(PageLogTest, RefusedExpanderPage0LogsItsIocStatusAndLogInfo)
{
    newLog();
    _AK8_RSP_STATUS_T rsp{};
    U8 page[64] = {};
    ASSERT_EQ(getSASExpanderPage0(0, page, 0x99, 1, 0, &rsp), AK8_STATUS_FW_IOC_CONFIG_PAGE);
    std::string log = newLog();
    EXPECT_TRUE(has(log, "getSASExpanderPage0: failed, pStatusReplyDescriptor->IOCStatus=0x22 \n")) << log;
    EXPECT_TRUE(has(log, "getSASExpanderPage0: failed, pStatusReplyDescriptor->IOCLogInfo=0x0 \n")) << log;
    EXPECT_TRUE(has(log, "getSASExpanderPage0: Exit retVal=0x40000001")) << log;
    EXPECT_FALSE(has(log, "IOCStatus=0x22 retVal")) << log;  // not the one-line form
}

// Every configuration request (MPI function 16) of this controller is refused "invalid page".
class RefusedPagesLogTest : public PageLogTest {
 protected:
    std::string hostText() const override { return simHostOf(0, R"("faults": {"iocStatus": {"16": "0x22"}})"); }
};

TEST_F(RefusedPagesLogTest, OtherCheckingReadersKeepTheirOneLine)
{
    newLog();
    _AK8_RSP_STATUS_T rsp{};
    U8 page[64] = {};
    ASSERT_EQ(getIOCPage0(0, 0, page, 0, &rsp), AK8_STATUS_FW_IOC_CONFIG_PAGE);
    std::string log = newLog();
    EXPECT_TRUE(has(log, "getIOCPage0: failed, pStatusReplyDescriptor->IOCStatus=0x22 retVal=0x40000001")) << log;
    EXPECT_TRUE(has(log, "getIOCPage0: Exit\n")) << log;
}

}  // namespace

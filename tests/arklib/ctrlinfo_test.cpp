// The library's controller information answer against the simulated host: the
// serial number the firmware leaves unpopulated is completed from the manufacturing
// pages (vital product data of page 1, else page 0's board tracer number).
#include "arklib/Ak8DeviceTestSupport.h"

using namespace ak8test;

namespace {

// Writes each byte as two hex digits and a blank, the form pages() puts into the "hex@16" text.
std::string hex(const std::vector<U8>& bytes)
{
    std::string s;
    char b[4];
    for (U8 v : bytes) {
        snprintf(b, sizeof b, "%02x ", v);
        s += b;
    }
    return s;
}

// Vital product data: an identifier string of 16 bytes, then read-only resources of
// the keywords given (name, value), then the end tag.
std::vector<U8> vpd(const std::vector<std::pair<std::string, std::string>>& keywords)
{
    // The tag 0x82 is followed by a two-byte length, low byte first: 0x10, 0x00 announces the 16
    // letters pushed next.
    std::vector<U8> v = {0x82, 0x10, 0x00};
    for (int i = 0; i < 16; ++i)
        v.push_back('A' + i);
    std::vector<U8> ro;
    for (const auto& [k, value] : keywords) {
        ro.insert(ro.end(), k.begin(), k.end());
        // A keyword's length is a single byte, so a value must stay below 256 characters to be
        // described correctly.
        ro.push_back(static_cast<U8>(value.size()));
        ro.insert(ro.end(), value.begin(), value.end());
    }
    v.push_back(0x90);
    // The resource length is also stored low byte first. For {"SN", "SHORT"} the block is 2 + 1 +
    // 5 = 8 bytes, so the header reads 90 08 00.
    v.push_back(static_cast<U8>(ro.size()));
    v.push_back(static_cast<U8>(ro.size() >> 8));
    v.insert(v.end(), ro.begin(), ro.end());
    v.push_back(0x78);
    return v;
}

// Builds the overrides for manufacturing pages 1 and 0. Both pages are always present; an empty
// argument only leaves out the page's content, which is how a case gets a page that can be read
// but holds no serial number.
std::string pages(const std::vector<U8>& page1Vpd, const std::string& tracer = "")
{
    std::string p = R"({"type": 1, "number": 1, "size": 528)" +
                    (page1Vpd.empty() ? std::string() : R"(, "hex@16": ")" + hex(page1Vpd) + "\"") + "}";
    p += R"(, {"type": 1, "number": 0, "size": 448)" +
         (tracer.empty() ? std::string() : R"(, "str@112": ")" + tracer + "\"") + "}";
    return R"("overrides": {"pages": [)" + p + "]}";
}

// The request points into this object's own members, so the object has to stay in place until
// run() has returned and the answer has been checked.
struct CtrlInfo : Dcmd {
    QK8_CTRL_STATIC_INFO st{}, popStatic{};
    QK8_CTRL_DYNAMIC_INFO dyn{}, popDynamic{};
    QK8_CTRL_OEM_INFO oem{};
    U8 receptacles[64] = {};
    explicit CtrlInfo(bool withMask = true) : Dcmd(QK8_DCMD_CTRL_INFO_GET, 10)
    {
        // Buffers 2 to 9 are first set to no data, so those not filled in below, including buffer
        // 6 when withMask is false, stay empty.
        for (U32 i = 2; i < 10; ++i)
            req.buf(i, nullptr, 0, AK8_DIR_READ);
        req.buf(2, &st, sizeof st, AK8_DIR_READ);
        req.buf(3, &dyn, sizeof dyn, AK8_DIR_READ);
        req.buf(4, receptacles, sizeof receptacles, AK8_DIR_READ);
        req.buf(5, &oem, sizeof oem, AK8_DIR_READ);
        if (withMask)
            req.buf(6, &popStatic, sizeof popStatic, AK8_DIR_READ);
        req.buf(7, &popDynamic, sizeof popDynamic, AK8_DIR_READ);
    }
    // A serial number that fills the whole field has no terminating zero, so the length is bounded
    // by the field size.
    std::string serial() const
    {
        return std::string(reinterpret_cast<const char*>(st.serialNumber),
                           strnlen(reinterpret_cast<const char*>(st.serialNumber), sizeof st.serialNumber));
    }
    // The field counts as populated only if all its mask bytes are 0xFF. Without the mask buffer
    // popStatic keeps its zeros and the result is false.
    bool maskSet() const
    {
        for (U8 b : popStatic.serialNumber)
            if (b != 0xFF)
                return false;
        return true;
    }
};

struct SerialCase {
    const char* what;
    bool raid;
    std::string overrides;
    bool withMask;
    std::string serial;
    bool populated;
};

TEST_F(DeviceTest, ControllerSerialNumber)
{
    const std::string s40(40, 'X');
    // In the last case the page's 7 characters "PAGE1SN" replace the start of the firmware's
    // "SV00TEST1", and the remaining "T1" stays, giving "PAGE1SNT1".
    const SerialCase cases[] = {
        {"the firmware reports it: no page read", true, pages(vpd({{"SN", "PAGE1SN"}})), true, "SV00TEST1", true},
        {"an HBA's serial number from its VPD", false, "", true, "SV00TEST1", true},
        {"SN after PN", false, pages(vpd({{"PN", "0123456789"}, {"SN", "SNTWELVE0012"}})), true, "SNTWELVE0012", true},
        {"S2 before SN wins", false, pages(vpd({{"S2", "SECOND"}, {"SN", "FIRST"}})), true, "SECOND", true},
        {"a long serial number is cut to the field", false, pages(vpd({{"SN", s40}})), true, std::string(32, 'X'),
         true},
        {"empty page 1: the board tracer number", false, pages({}, "TRACER42"), true, "TRACER42", true},
        {"neither page: the firmware's value", false, pages({}), true, "", false},
        {"a keyword of length 0 marks the field", false, pages(vpd({{"SN", ""}})), true, "", true},
        {"without the mask the search runs every time", true, pages(vpd({{"SN", "PAGE1SN"}})), false, "PAGE1SNT1",
         false},
    };
    // The host description differs per case, so the fixture is torn down and set up again at the
    // end of each pass before the next load().
    for (const SerialCase& c : cases) {
        load(hostJson(c.raid, {driveJson(0, "SAS", "HDD")}, "", c.overrides));
        CtrlInfo info(c.withMask);
        ASSERT_EQ(info.run(), 0u) << c.what;
        EXPECT_EQ(info.serial(), c.serial) << c.what;
        EXPECT_EQ(info.maskSet(), c.populated) << c.what;
        EXPECT_EQ(info.bufferStatus(0), AK8_API_BUFFER_STATUS_SUCCESS) << c.what;
        TearDown();
        SetUp();
    }
}

TEST_F(DeviceTest, SerialNumberKeepsWhatFollowsTheKeyword)
{
    // The firmware's serial number is longer than the keyword's; the rest stays.
    load(hostJson(true, {driveJson(0, "SAS", "HDD")}, "", pages(vpd({{"SN", "SHORT"}}))));
    CtrlInfo info(false);  // without the mask: searched
    ASSERT_EQ(info.run(), 0u);
    // "SHORT" covers the five characters "SV00T"; "EST1" is left from the firmware's value.
    EXPECT_EQ(info.serial(), "SHORTEST1");
}

TEST_F(DeviceTest, RefusedControllerInformationIsNotCompleted)
{
    std::string override =
        R"("overrides": {"dcmd": [{"opcode": "0x01010000", "fwStatus": 3}], "pages": [{"type": 1, "number": 1, "size": 528}]})";
    load(hostJson(false, {driveJson(0, "SAS", "HDD")}, "", override));
    // The count is taken after load(), so commands sent while the host was being set up do not
    // enter the difference checked below.
    unsigned before = calls(0, DIRIRE_MPT_COMMAND);
    CtrlInfo info;
    // The call itself succeeds; the firmware's refusal shows only in the extended status and the
    // firmware status.
    EXPECT_EQ(info.run(), 0u);
    EXPECT_EQ(info.rsp().AKExtStat, AK8_STAT_EXT_DCMD);
    EXPECT_EQ(info.fwStatus(), 3);
    EXPECT_EQ(calls(0, DIRIRE_MPT_COMMAND) - before, 1u) << "no manufacturing page read";
}

TEST_F(DeviceTest, ControllerInformationNeedsTwoBuffers)
{
    load(hostJson(false, {driveJson(0, "SAS", "HDD")}));
    CtrlInfo one;
    // The constructor asks for ten buffers; lowering the count afterwards leaves the rest of the
    // request as in the other tests, so the count alone causes the refusal.
    one.req->numDataBufElements = 1;
    EXPECT_EQ(one.run(), AK8_STATUS_WRONG_BUFFER_COUNT);
}

}  // namespace

// The enclosure element status decoded from small SES page fixtures a device answers:
// element offsets from the Configuration page's type headers, the texts and values of
// the status sections, elements that cannot be located (the first failure in decode
// order fails the enclosure), counts beyond the record, offsets beyond the page read,
// and the SET TIMESTAMP command with its parameter data.
#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "data/CtrlTestSupport.h"
#include "data/drive/DriveDataManager.h"
#include "data/enclosure/EnclosureInfo.h"
#include "wire/Ak8Passthru.h"
#include "wire/Ak8Requests.h"

namespace ctrltest {
namespace {

using Bytes = std::vector<U8>;

// One type header of a fixture: type, subenclosure, its elements' status bytes.
struct Type {
    U8 type;
    U8 sub;
    std::vector<U32> elements;
};

std::map<U8, Bytes> gPages;
std::vector<std::pair<Bytes, Bytes>> gWrites;  // CDB and data of each write

void answer(_AK8_LIB_CMD_PARAM_T* b, size_t)
{
    markAllFilled(b);
    if (b->cmd != AK8_SCSI_PASSTHRU || b->numDataBufElements < 2) {
        return;
    }
    _AK8_SCSI_PASSTHRU_T req;
    memcpy(&req, bufferOf(b, 0), sizeof req);
    if (req.cdb[0] == 0xA4) {
        gWrites.push_back(
            {Bytes(req.cdb, req.cdb + req.cdbLength), Bytes(bufferOf(b, 1), bufferOf(b, 1) + b->databuf[1].length)});
        return;
    }
    auto page = gPages.find(req.cdb[2]);
    if (req.cdb[0] != 0x1C || page == gPages.end()) {
        b->cmdRsp.AKStatus = 0x10000001;
        return;
    }
    memcpy(bufferOf(b, 1), page->second.data(), std::min<size_t>(page->second.size(), b->databuf[1].length));
}

// The Configuration and Enclosure Status pages of the types given; the primary
// descriptor counts `walked` headers (all when 0).
void pages(const std::vector<Type>& types, U8 walked = 0)
{
    Bytes config(8 + 40, 0), status(8, 0);
    config[0] = 0x01;
    config[10] = walked ? walked : static_cast<U8>(types.size());
    config[11] = 36;
    status[0] = 0x02;
    for (const Type& t : types) {
        config.insert(config.end(), {t.type, static_cast<U8>(t.elements.size()), t.sub, 0});
        status.insert(status.end(), 4, 0);  // the overall element
        for (U32 v : t.elements)
            status.insert(status.end(), {U8(v >> 24), U8(v >> 16), U8(v >> 8), U8(v)});
    }
    config[2] = static_cast<U8>((config.size() - 4) >> 8);
    config[3] = static_cast<U8>(config.size() - 4);
    gPages[1] = config;
    gPages[2] = status;
}

class SesStatusTest : public FacadeTest {
 protected:
    void SetUp() override
    {
        FacadeTest::SetUp();
        gPages.clear();
        gWrites.clear();
        gAnswer = answer;
        manager_ = DriveDataManager::getInstance(controller_.get());
        record_.assign(kEnclStatusRecordBytes, 0);
    }
    void TearDown() override
    {
        DriveDataManager::resetForTest();
        FacadeTest::TearDown();
    }
    _ENCL_STATUS_EX_T* record() { return reinterpret_cast<_ENCL_STATUS_EX_T*>(record_.data()); }
    int status(json::Object& out)
    {
        record_.assign(kEnclStatusRecordBytes, 0);
        return manager_->getEnclStatus(7, record(), out);
    }
    // Member `key` of element n of section `section`.
    static const json::UnknownElement* at(json::Object& o, const char* section, size_t n, const char* key)
    {
        if (o.Find(section) == o.End())
            return nullptr;
        json::Array& a = o[section];
        if (n >= a.Size())
            return nullptr;
        json::Object& e = a[n];
        auto it = e.Find(key);
        return it == e.End() ? nullptr : &it->element;
    }
    static std::string text(json::Object& o, const char* section, size_t n, const char* key)
    {
        const json::UnknownElement* v = at(o, section, n, key);
        return v ? static_cast<const json::String&>(*v).Value() : "<none>";
    }
    // A member that must be a signed number, as both writers print it.
    static std::string printed(json::Object& o, const char* section, size_t n, const char* key)
    {
        const json::UnknownElement* v = at(o, section, n, key);
        if (v == nullptr)
            return "<none>";
        const auto& real = static_cast<const json::RealNumber&>(*v);
        return (real.getFlags() & json::RealNumber::Signed) != 0 ? json::formatRealNumber(real) : "<unsigned>";
    }
    static long number(json::Object& o, const char* section, size_t n, const char* key)
    {
        const json::UnknownElement* v = at(o, section, n, key);
        return v ? static_cast<const json::Number&>(*v).Value() : -999;
    }
    TestController controller_{0};
    DriveDataManager* manager_ = nullptr;
    std::vector<U8> record_;
};

TEST_F(SesStatusTest, ElementOffsetsFollowTheTypeHeaders)
{
    pages({{1, 0, {0, 0, 0}}, {2, 0, {0, 0}}, {0x80, 0, {0}}, {4, 0, {0, 0}}, {4, 0, {0}}, {3, 1, {0}}, {6, 0, {0}}},
          6);
    _ENCL_CONFIG_T config;
    ASSERT_EQ(manager_->issueEnclConfig(7, &config, false), 0u);
    struct Case {
        U8 type, n;
        U16 offset;
    } cases[] = {
        {1, 0, 12},              // 8 + the overall element
        {1, 2, 20}, {2, 1, 32},  // past 3 devices and 2 overall elements
        {4, 0, 48},              // past the vendor type too
        {4, 1, 52},              // the earlier of two headers of one type
        {4, 2, 60},              // the later one's, past its own overall element
        {4, 3, 0},               // beyond both
        {3, 0, 0},               // a secondary subenclosure's header
        {6, 0, 0},               // beyond the headers the primary descriptor counts
        {5, 0, 0},               // no such type
    };
    for (const Case& c : cases)
        EXPECT_EQ(manager_->SESEnclGetElemOffset(&config, c.type, c.n), c.offset) << int(c.type) << "/" << int(c.n);
    config.configPageBuffer[0] = 0x02;  // not a Configuration page
    EXPECT_EQ(manager_->SESEnclGetElemOffset(&config, 1, 0), 0);
}

TEST_F(SesStatusTest, SectionsShowEachElementsStatusAndReadings)
{
    pages({{18, 0, {0x01000000 | 0xFF9C, 0x010004B0, 0x010A0000}},
           {2, 0, {0x01000000, 0x0200020A}},
           {3, 0, {0x01000004, 0x01000002}},
           {4, 0, {0x01000000, 0x01002D00}},
           {14, 0, {0x0C000000}},
           {5, 0, {0x00000000}},
           {6, 0, {0x05000000}},
           {7, 0, {0x08000000}},
           {8, 0, {0x09000000}},
           {25, 0, {0x01000000}},
           {1, 0, {0x01000000}}});
    json::Object o;
    ASSERT_EQ(status(o), 0);
    EXPECT_EQ(text(o, "Voltage Sensor Info", 0, "Voltage (mV)"), "-1000");
    EXPECT_EQ(text(o, "Voltage Sensor Info", 1, "Voltage (mV)"), "12000");
    EXPECT_EQ(text(o, "Voltage Sensor Info", 0, "State"), "<none>");
    EXPECT_EQ(text(o, "Voltage Sensor Info", 2, "State"), "Warn Over");  // bits 1 and 3: warn over is tested later
    EXPECT_EQ(text(o, "Power Supply Info", 0, "State"), "<none>");
    EXPECT_EQ(text(o, "Power Supply Info", 1, "State"), "DC Over Current");  // byte 2 is tested last
    EXPECT_EQ(text(o, "Power Supply Info", 1, "Status"), "Critical");
    EXPECT_EQ(text(o, "Fan Info", 0, "Fan Speed"), "Medium Speed");
    EXPECT_EQ(text(o, "Fan Info", 1, "Fan Speed"), "<none>");
    // Signed numbers: a Number below zero would print as 255.
    EXPECT_EQ(printed(o, "Temperature Sensor Info", 0, "Temperature(C)"), "-20");
    EXPECT_EQ(printed(o, "Temperature Sensor Info", 1, "Temperature(C)"), "25");
    EXPECT_EQ(text(o, "Chassis Info", 0, "Status"), "Unknown");  // code 12
    EXPECT_EQ(text(o, "Door Lock Info", 0, "Status"), "Unsupported");
    EXPECT_EQ(text(o, "Alarm Info", 0, "Status"), "Missing");
    EXPECT_EQ(number(o, "Alarm Info", 0, "Alarm "), 0);
    EXPECT_EQ(text(o, "SES Controller Electronics Info", 0, "Status"), "No access allowed");
    EXPECT_EQ(text(o, "SCC Controller Electronics Info", 0, "Status"), "Unknown");
    // The sections in their order; SAS connectors and devices are decoded or counted only.
    std::vector<std::string> keys;
    for (auto it = o.Begin(); it != o.End(); ++it)
        keys.push_back(it->name);
    EXPECT_EQ(keys, (std::vector<std::string>{"Voltage Sensor Info", "Power Supply Info", "Fan Info",
                                              "Temperature Sensor Info", "Chassis Info", "Door Lock Info", "Alarm Info",
                                              "SES Controller Electronics Info", "SCC Controller Electronics Info"}));
    EXPECT_EQ(record()->size, 28u + 8 * 16);
    EXPECT_EQ(record()->sasConnectorCount, 1);
}

TEST_F(SesStatusTest, EveryHeaderOfATypeAddsItsElements)
{
    pages({{4, 0, {0x01002D00, 0x01002E00}}, {2, 0, {0x01000000}}, {4, 0, {0x02003000, 0x03003100, 0x01003200}}});
    json::Object o;
    ASSERT_EQ(status(o), 0);
    EXPECT_EQ(record()->tempSensorCount, 5);
    const char* const temperatures[] = {"25", "26", "28", "29", "30"};
    const char* const states[] = {"OK", "OK", "Critical", "Non Critical", "OK"};
    for (size_t n = 0; n < 5; ++n) {
        EXPECT_EQ(printed(o, "Temperature Sensor Info", n, "Temperature(C)"), temperatures[n]) << n;
        EXPECT_EQ(text(o, "Temperature Sensor Info", n, "Status"), states[n]) << n;
    }
    EXPECT_EQ(static_cast<json::Array&>(o["Power Supply Info"]).Size(), 1u);

    // Counts that add up beyond what a count holds stop at 255.
    pages({{4, 0, std::vector<U32>(200, 0x01002D00)}, {4, 0, std::vector<U32>(100, 0x01002D00)}});
    o.Clear();
    ASSERT_EQ(status(o), 0);
    EXPECT_EQ(record()->tempSensorCount, 255);
    EXPECT_EQ(text(o, "Temperature Sensor Info", 254, "Status"), "OK");
}

TEST_F(SesStatusTest, ElementStatusTexts)
{
    const char* const texts[] = {"Unsupported",       "OK",      "Critical", "Non Critical",
                                 "Unrecoverable",     "Missing", "Unknown",  "Not Available",
                                 "No access allowed", "Unknown", "Unknown",  "Unknown",
                                 "Unknown",           "Unknown", "Unknown",  "Unknown"};
    for (int code = 0; code < 16; ++code) {
        json::Object o;
        manager_->populateEnclElementStatus(code, o);
        EXPECT_EQ(static_cast<const json::String&>(o["Status"]).Value(), texts[code]) << code;
    }
}

TEST_F(SesStatusTest, FirstElementThatCannotBeLocatedFailsTheEnclosure)
{
    struct Case {
        const char* name;
        std::vector<Type> types;
        U8 walked;
        std::string error;
    } cases[] = {
        {"power supply and cooling of a secondary subenclosure",
         {{3, 1, {0}}, {2, 1, {0, 0}}, {4, 0, {0}}},
         0,
         "FillEnclStatus: SESEnclGetElemOffset returned 0 for PowerSupply 0."},
        {"cooling before a temperature sensor",
         {{4, 1, {0}}, {3, 1, {0}}},
         0,
         "FillEnclStatus: SESEnclGetElemOffset returned 0 for Cooling fans 0."},
        {"enclosure before door lock",
         {{5, 1, {0}}, {14, 1, {0}}},
         0,
         "FillEnclStatus: SESEnclGetElemOffset returned 0 for Enclosure element 0."},
        {"door lock",
         {{5, 1, {0}}, {6, 1, {0}}},
         0,
         "FillEnclStatus: SESEnclGetElemOffset returned 0 for Door Status 0!!!"},
        // Types that end silently leave the enclosure's other sections shown.
        {"voltage and alarm end silently", {{18, 1, {0}}, {6, 1, {0}}, {2, 0, {0x01000000}}}, 0, ""},
    };
    for (const Case& c : cases) {
        pages(c.types, c.walked);
        json::Object o;
        const int result = status(o);
        EXPECT_EQ(manager_->enclStatusError(), c.error) << c.name;
        if (c.error.empty()) {
            EXPECT_EQ(result, 0) << c.name;
            EXPECT_EQ(text(o, "Power Supply Info", 0, "Status"), "OK") << c.name;
        } else {
            EXPECT_EQ(result, -1) << c.name;
            EXPECT_TRUE(o.Empty()) << c.name;
        }
    }
}

TEST_F(SesStatusTest, RecordAndPageBoundTheDecode)
{
    // 4 headers of 255 elements: 1020 entries, beyond the record's 1007.
    std::vector<Type> types;
    for (U8 t : {2, 3, 4, 6})
        types.push_back({t, 0, std::vector<U32>(255, 0x01000000)});
    pages(types);
    json::Object o;
    ASSERT_EQ(status(o), 0);
    EXPECT_EQ(record()->size, 28u + 8 * 1020);
    json::Array& alarms = o["Alarm Info"];
    EXPECT_EQ(alarms.Size(), 1007u - 3 * 255);  // what fits
    EXPECT_EQ(text(o, "Fan Info", 254, "Status"), "OK");

    // An element whose offset lies beyond the page buffer is not found.
    types = {{1, 0, std::vector<U32>(255, 0)}};
    for (int i = 0; i < 8; ++i)
        types.push_back({1, 0, std::vector<U32>(255, 0)});
    types.push_back({2, 0, {0x01000000}});
    pages(types);
    gPages[2].resize(8192);
    o.Clear();
    EXPECT_EQ(status(o), -1);
    EXPECT_EQ(manager_->enclStatusError(), "FillEnclStatus: SESEnclGetElemOffset returned 0 for PowerSupply 0.");
}

TEST_F(SesStatusTest, FailedStatusReadReturnsItsCodeWithTheCountsSet)
{
    pages({{2, 0, {0x01000000, 0x01000000}}});
    gPages.erase(2);
    json::Object o;
    EXPECT_EQ(status(o), 0x10000001);
    EXPECT_TRUE(o.Empty());
    EXPECT_EQ(record()->powerSupplyCount, 2);
    gPages.clear();
    EXPECT_EQ(status(o), 0x10000001);  // the configuration cannot be read
}

TEST_F(SesStatusTest, SetTimestampCarriesMillisecondsSinceTheEpoch)
{
    const U64 before = static_cast<U64>(std::time(nullptr)) * 1000;
    ASSERT_EQ(manager_->setEnclosureTime(9), 0);
    const U64 after = static_cast<U64>(std::time(nullptr)) * 1000;
    ASSERT_EQ(gWrites.size(), 1u);
    EXPECT_EQ(gWrites[0].first, (Bytes{0xA4, 0x0F, 0, 0, 0, 0, 0, 0, 0, 12, 0, 0}));
    const Bytes& data = gWrites[0].second;
    ASSERT_EQ(data.size(), 12u);
    U64 ms = 0;
    for (int i = 4; i < 10; ++i)
        ms = ms << 8 | data[i];
    EXPECT_GE(ms, before);
    EXPECT_LE(ms, after);
    EXPECT_EQ(ms % 1000, 0u);
    EXPECT_EQ(Bytes(data.begin(), data.begin() + 4), Bytes(4, 0));
    EXPECT_EQ(Bytes(data.begin() + 10, data.end()), Bytes(2, 0));
    _AK8_SCSI_PASSTHRU_T req;
    memcpy(&req, gSent[0].buffers[0].bytes.data(), sizeof req);
    EXPECT_EQ(req.persistentId, 9);
    EXPECT_EQ(req.timeout, 0);
    EXPECT_EQ(gSent[0].buffers[1].desc.flags, static_cast<U32>(AK8_DIR_WRITE));
}

}  // namespace
}  // namespace ctrltest

// The detailed drive output against the drives of the default host, one per
// interface, in both writers: the members and their names, the detailed keys in their
// fixed order, both ports of the dual-ported SAS drive, the wear of a solid-state
// drive, the FIPS descriptor of the self-encrypting NVMe drive and the raw bytes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/config/ConfigDataManager.h"
#include "data/controller/CtrlDataManager.h"
#include "data/drive/DriveDataManager.h"
#include "data/drive/PdDataQki.h"
#include "data/drive/PdOutputTexts.h"
#include "facade/SimFacade.h"
#include "model/Controller.h"
#include "output/json/Writer.h"

namespace {

struct RaidController {
    std::unique_ptr<TriModeCtrlId> id{new TriModeCtrlId(0, 0, 0, 0, 2, 1, 0, "SN", 0, 0, 0, 0, 0, "")};
    std::unique_ptr<TriModeController> controller{new TriModeController(id.get())};
    Controller* get() { return controller.get(); }
};

std::vector<std::string> keysOf(json::Object& o)
{
    std::vector<std::string> keys;
    for (json::Object::iterator it = o.Begin(); it != o.End(); ++it)
        keys.push_back(it->name);
    return keys;
}

// The keys of `all` that `keys` holds, in the order of `all`.
std::vector<std::string> inOrder(const std::vector<std::string>& keys, std::initializer_list<const char*> all)
{
    std::vector<std::string> out;
    for (const char* k : all)
        if (std::find(keys.begin(), keys.end(), k) != keys.end())
            out.push_back(k);
    return out;
}

std::vector<std::string> firstGroup(const std::vector<std::string>& keys)
{
    std::vector<std::string> out;
    for (const std::string& k : keys)
        if (std::find(std::begin(kPdDetailFirstGroupKeys), std::end(kPdDetailFirstGroupKeys), k) !=
            std::end(kPdDetailFirstGroupKeys))
            out.push_back(k);
    return out;
}

class PdDetailTest : public SimFacadeTest {
 protected:
    void SetUp() override
    {
        SimFacadeTest::SetUp();
        CtrlDataManager::resetForTest();
        ConfigDataManager::resetForTest();
        DriveDataManager::resetForTest();
        startHost(sampleHost("default.json"));
        SimInstance& inst = *SimHost::instance().find(0);
        ctrl(0)->bus = static_cast<U8>(inst.pciBus);
        ctrl(0)->device = inst.pciDevice;
        ctrl(0)->function = inst.pciFunction;
    }
    void TearDown() override
    {
        json::WriterFactory::setWriterType(json::WriterFactory::LegacyWriter);
        DriveDataManager::resetForTest();
        ConfigDataManager::resetForTest();
        CtrlDataManager::resetForTest();
        SimFacadeTest::TearDown();
    }
    json::Object detail(U16 pid, U16 slot, json::WriterFactory::WriterType writer)
    {
        json::WriterFactory::setWriterType(writer);
        PdDataQki d(controller_.get(), new PdIdQki(252, slot, pid, 252));
        json::Object out;
        char ctrlText[] = "c0";
        EXPECT_EQ(d.PdInfoDetail(out, ctrlText, false), 0);
        return out;
    }
    RaidController controller_;
};

TEST_F(PdDetailTest, MembersAreNamedByTheWriter)
{
    json::Object j = detail(11, 10, json::WriterFactory::JSONWriter);
    EXPECT_EQ(inOrder(keysOf(j), {"Drive Information", "Legacy Message", "Drive Detailed Information"}),
              (std::vector<std::string>{"Drive Information", "Legacy Message", "Drive Detailed Information"}));
    json::Object t = detail(11, 10, json::WriterFactory::LegacyWriter);
    std::vector<std::string> keys = keysOf(t);
    EXPECT_EQ(keys.front(), "Drive /c0/e252/s10");
    EXPECT_EQ(keys.back(), "Drive /c0/e252/s10 - Detailed Information");
}

TEST_F(PdDetailTest, DualPortedSasDriveShowsBothPathsAndItsWear)
{
    json::Object j = detail(11, 10, json::WriterFactory::JSONWriter);
    json::Object& prop = j["Drive Detailed Information"];
    std::vector<std::string> keys = keysOf(prop);
    EXPECT_EQ(firstGroup(keys),
              (std::vector<std::string>{"Temperature(C)", "Serial Number", "Vendor", "Model", "WWN",
                                        "Firmware Revision Level", "Firmware Release Number", "Logical Sector Size",
                                        "Physical Sector Size", "Raw size", "Coerced size", "Capable Speed",
                                        "Capable Link Width", "Negotiated Link Width"}));
    EXPECT_EQ(json::TrivialType_T<std::string>(prop["Serial Number"]).Value(), "HY31C0077");
    EXPECT_EQ(json::TrivialType_T<std::string>(prop["Firmware Release Number"]).Value(), "3.02    ");
    EXPECT_EQ(json::TrivialType_T<long>(prop["Estimated Life Remaining in Percent"]).Value(), 88);
    // (410 x 100 / 12 - 410) / 24 days
    EXPECT_EQ(json::TrivialType_T<long>(prop["Estimated Life Remaining in Days"]).Value(), 125);
    EXPECT_EQ(json::TrivialType_T<long>(prop["Device port count"]).Value(), 2);
    json::Array& paths = prop["Path Information"];
    ASSERT_EQ(paths.Size(), 2u);
    json::Object& primary = paths[0];
    json::Object& other = paths[1];
    EXPECT_EQ(json::TrivialType_T<std::string>(primary["SASAddress"]).Value(), "0x5000c500a1b2c3b1");
    EXPECT_EQ(json::TrivialType_T<long>(primary["DevicePID"]).Value(), 11);
    EXPECT_EQ(json::TrivialType_T<std::string>(primary["Path"]).Value(), "Primary");
    EXPECT_EQ(json::TrivialType_T<std::string>(other["SASAddress"]).Value(), "0x5000c500a1b2c3b2");
    EXPECT_EQ(json::TrivialType_T<std::string>(other["DevicePID"]).Value(), "-");
    EXPECT_EQ(json::TrivialType_T<std::string>(other["Path"]).Value(), "Non-Primary");
    // The standard INQUIRY bytes of a SAS drive: a disk, SPC-4, response format 2.
    std::string inquiry = json::TrivialType_T<std::string>(prop["Inquiry Data"]).Value();
    EXPECT_EQ(inquiry.substr(0, 12), "00 00 06 12 ");
    EXPECT_EQ(inquiry.size() % 3, 0u);
}

TEST_F(PdDetailTest, NvmeDriveShowsItsComplianceDescriptorAndIdentifyBytes)
{
    json::Object j = detail(8, 8, json::WriterFactory::JSONWriter);
    json::Object& prop = j["Drive Detailed Information"];
    std::vector<std::string> keys = keysOf(prop);
    EXPECT_EQ(json::TrivialType_T<std::string>(prop["Serial Number"]).Value(), "HYN0K1180           ");
    json::Object& fips = prop["Security Compliance Information"];
    std::vector<std::string> fipsKeys(std::begin(kPdComplianceKeys), std::end(kPdComplianceKeys));
    EXPECT_EQ(keysOf(fips), fipsKeys);
    EXPECT_EQ(json::TrivialType_T<std::string>(fips["Compliance Related Standard"]).Value(), "FIPS 140-3");
    EXPECT_EQ(json::TrivialType_T<std::string>(fips["Compliance Overall Security level"]).Value(), "2");
    EXPECT_EQ(json::TrivialType_T<std::string>(fips["Compliance Descriptor Module Name"]).Value(),
              "Halcyon HN3840 Cryptographic Module");
    // 128 identify bytes, three characters each.
    EXPECT_EQ(json::TrivialType_T<std::string>(prop["Inquiry Data"]).Value().size(), 384u);
    // The third group follows the second.
    auto at = [&](const char* k) { return std::find(keys.begin(), keys.end(), k) - keys.begin(); };
    EXPECT_LT(at("Device port count"), at("Path Information"));
    EXPECT_LT(at("Path Information"), at("Security Compliance Information"));
    EXPECT_LT(at("Security Compliance Information"), at("Inquiry Data"));
}

TEST_F(PdDetailTest, SataDriveTakesItsModelFromTheIdentifyData)
{
    json::Object j = detail(6, 6, json::WriterFactory::JSONWriter);
    json::Object& prop = j["Drive Detailed Information"];
    std::vector<std::string> keys = keysOf(prop);
    EXPECT_NE(std::find(keys.begin(), keys.end(), "Model"), keys.end());
    EXPECT_NE(std::find(keys.begin(), keys.end(), "Hard Disk Drive RPM"), keys.end());
    EXPECT_EQ(std::find(keys.begin(), keys.end(), "Estimated Life Remaining in Percent"), keys.end());
}

}  // namespace

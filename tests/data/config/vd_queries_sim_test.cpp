// Questions about the configuration of the default host's RAID controller over the
// simulated firmware: the drive-group filters of an object path, whether a virtual
// drive can be made, a virtual drive the list does not hold, the bad-block rows,
// the NAA name of a short VPD payload, and virtual drives whose own read fails or
// does not fit its first buffers.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/GraphSimSupport.h"
#include "data/config/ConfigDataManager.h"
#include "data/config/DiskGroup.h"
#include "data/config/PhysicalDevice.h"
#include "data/config/VirtualDisk.h"
#include "data/controller/CtrlDataManager.h"
#include "data/drive/DriveDataManager.h"
#include "data/volume/VolumeDataManager.h"
#include "facade/SimFacade.h"
#include "grammar/KeyValue.h"
#include "grammar/TokenNumbers.h"
#include "model/Controller.h"
#include "output/OutputCapture.h"
#include "wire/Qk8Opcodes.h"

namespace {

// The default host with `from` replaced by `to` (once).
std::string defaultHostWith(const std::string& from = "", const std::string& to = "")
{
    std::string host = sampleHost("default.json");
    if (!from.empty()) {
        size_t at = host.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos)
            host.replace(at, from.size(), to);
    }
    return host;
}

// The /dN values of an object path.
struct DgPath {
    explicit DgPath(std::initializer_list<const char*> values)
    {
        for (const char* v : values)
            list.add(new KeyValue(TOKEN_OBJ_DG, v));
    }
    ~DgPath()
    {
        for (KeyValue* kv : list)
            delete kv;
    }
    KeyValuePairList list;
    KeyValueAdapter kv{list};
};

class VdQueriesSimTest : public GraphSimTest {
 protected:
    ConfigDataManager* read(const std::string& host = defaultHostWith()) { return GraphSimTest::read(host); }
    VolumeDataManager* volumes() { return VolumeDataManager::getInstance(ctrl.get()); }
    std::string printed(const json::Object& o) { return GraphSimTest::printed(o, json::WriterFactory::LegacyWriter); }
};

// Drive groups of the default host: 0 the RAID 1 (drives 17, 18; VD 0), 1 the RAID 5
// (drives 2, 19, 4; VDs 1 and 5), 2 the RAID 10 (drives 13-16; VD 3).
TEST_F(VdQueriesSimTest, DriveGroupFiltersOfAnObjectPath)
{
    read();
    ASSERT_EQ(m->getDgList()->getCount(), 3);
    struct Case {
        std::initializer_list<const char*> path;
        std::vector<U16> dgs, vds, pds;  // what the path selects
    };
    const std::vector<U16> allVds = {0, 1, 3, 5}, drives = {17, 2, 20, 6, 12, 13, 16};
    const Case cases[] = {
        {{"1"}, {1}, {1, 5}, {2}},
        {{"0", "2"}, {0, 2}, {0, 3}, {17, 13, 16}},
        {{"dall"}, {0}, {0, 1, 3, 5}, {17, 2, 13, 16}},  // "DALL" reads as the number 0
        {{"DALL"}, {0}, {0, 1, 3, 5}, {17, 2, 13, 16}},
        {{"7"}, {}, {}, {}},
        {{"2", "7"}, {2}, {3}, {13, 16}},
    };
    for (const Case& c : cases) {
        DgPath p(c.path);
        std::string what = *c.path.begin();
        for (U32 dg = 0; dg < 4; ++dg)
            EXPECT_EQ(m->isDgInGivenDgList(dg, p.kv), std::count(c.dgs.begin(), c.dgs.end(), dg) == 1)
                << what << " DG " << dg;
        for (U16 t : allVds)
            EXPECT_EQ(m->isVdInGivenDgList(vd(t), p.kv), std::count(c.vds.begin(), c.vds.end(), t) == 1)
                << what << " VD " << t;
        // The spares and the unconfigured drive belong to no drive group.
        for (U16 id : drives)
            EXPECT_EQ(m->isPdInGivenDgList(m->getPd(id, 0xFFFF, 0xFFFF), p.kv),
                      std::count(c.pds.begin(), c.pds.end(), id) == 1)
                << what << " drive " << id;
    }
    DgPath none({});
    EXPECT_FALSE(m->isVdInGivenDgList(vd(0), none.kv));
    EXPECT_FALSE(m->isPdInGivenDgList(nullptr, none.kv));
}

TEST_F(VdQueriesSimTest, RoomForANewVirtualDrive)
{
    struct Case {
        const char* what;
        std::string host;
        int status;
        bool allowed;
    };
    std::string full = defaultHostWith();
    // Every unconfigured good drive of the default host made a JBOD drive.
    for (size_t at = full.find("\"UGood\""); at != std::string::npos; at = full.find("\"UGood\"", at))
        full.replace(at, 7, "\"JBOD\"");
    const Case cases[] = {
        {"unconfigured drives", defaultHostWith(), 0, true},
        {"as many virtual drives as the controller allows",
         defaultHostWith("\"supportedFWConfig.maxLDs\": 64", "\"supportedFWConfig.maxLDs\": 4"), 15, false},
        {"no drive left to configure", full, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        read(c.host);
        bool allowed = !c.allowed, secure = true;
        EXPECT_EQ(m->configAllowed(&allowed, &secure), c.status);
        EXPECT_EQ(allowed, c.allowed);
        EXPECT_FALSE(secure);
    }
    // On a drive group: the RAID 1 fills its array, the RAID 5s leave room.
    read();
    bool allowed = true;
    EXPECT_EQ(m->configAllowedOnDg(m->getDgList()->get(0), &allowed), 8230);
    EXPECT_FALSE(allowed);
    EXPECT_EQ(m->configAllowedOnDg(m->getDgList()->get(1), &allowed), 0);
    EXPECT_TRUE(allowed);
    EXPECT_EQ(m->configAllowedOnDg(nullptr, &allowed), -1);
    EXPECT_FALSE(allowed);

    // A member in state 20 (no state of the current firmware) blocks its drive group.
    SimHost::instance().find(0)->dcmdAnswerHook = [](U32 opcode, const U8* mbox, U32 buffer, U8* data, U32 length) {
        const U16 state = 20;
        if (opcode == QK8_DCMD_PD_INFO_GET && mbox[0] == 19 && buffer == 4 && length >= 26)
            memcpy(data + 24, &state, 2);
    };
    reset();
    m = ConfigDataManager::getInstance(ctrl.get());
    ASSERT_EQ(m->updateConfig(ctrl.get(), false, false, true, false, false), 0);
    allowed = true;
    EXPECT_EQ(m->configAllowedOnDg(m->getDgList()->get(1), &allowed), -1);
    EXPECT_TRUE(allowed) << "left as it was";
    allowed = false;
    EXPECT_EQ(m->configAllowedOnDg(m->getDgList()->get(2), &allowed), 8230);
}

// A virtual drive the list does not hold (made since the list was read) is read by
// itself; an id the controller does not report is refused.
TEST_F(VdQueriesSimTest, VirtualDriveMissingFromTheList)
{
    read();
    VdList* list = m->getVdList();
    U16 at = 0;
    while (at < list->getCount() && vd(5) != list->get(at))
        ++at;
    ASSERT_LT(at, list->getCount());
    VirtualDisk* listed = list->get(at);
    list->remove(at);

    VirtualDisk* found = nullptr;
    auto* id = new VdIdQki(0, 5, 0xFFFF);
    ASSERT_EQ(volumes()->getVd(id, &found), 0);
    ASSERT_NE(found, nullptr);
    std::unique_ptr<VirtualDisk> own(found);
    EXPECT_NE(found, listed);
    EXPECT_NE(id->getSeqNumber(), 0xFFFF) << "the sequence number the firmware reports";
    json::Object row;
    ASSERT_EQ(found->getVdInfo(row), 0);
    EXPECT_EQ(printed(row),
              "DG/VD = 1/5\nTYPE = RAID5\nState = Optl\nAccess = RW\nCurrentCache = NR,WT\nDefaultCache = NR,WT\n"
              "Size = 488.281 GiB\nName = scratch\n");
    list->add(listed);

    // Listed: the list's own object.
    VdIdQki inList(0, 1, 0xFFFF);
    ASSERT_EQ(volumes()->getVd(&inList, &found), 0);
    EXPECT_EQ(found, vd(1));
    for (U16 target : {2, 0xFFFF}) {
        VdIdQki unknown(0, target, 0xFFFF);
        found = nullptr;
        EXPECT_EQ(volumes()->getVd(&unknown, &found), -1) << target;
        EXPECT_EQ(found, nullptr) << target;
    }
}

TEST_F(VdQueriesSimTest, BadBlockRows)
{
    // The log of all drives holds the drives with entries: here all four.
    std::string host =
        defaultHostWith(R"("targetId": 5,)", R"("targetId": 5, "badBlocksCorrected": 7, "badBlocksUncorrected": 2,)");
    for (const char* target : {R"("targetId": 0,)", R"("targetId": 1,)", R"("targetId": 3,)"}) {
        const size_t at = host.find(target, host.find(R"("virtualDrives")"));
        ASSERT_NE(at, std::string::npos) << target;
        host.insert(at + std::string(target).size(), R"( "badBlocksUncorrected": 1,)");
    }
    read(host);
    json::Array one;
    ASSERT_EQ(volumes()->getLdBBMLog(5, &one), 0);
    json::Object o;
    o["Rows"] = one;
    EXPECT_EQ(printed(o),
              "\nRows :\n====\n\n-------------------------------------------------\n"
              "VD Name    Corrected entries Uncorrected entries \n"
              "-------------------------------------------------\n"
              " 5 scratch                 7                   2 \n"
              "-------------------------------------------------\n\n");
    // The unnamed RAID 10 is "N/A".
    json::Array all;
    ASSERT_EQ(volumes()->getLdBBMLogAll(&all), 0);
    ASSERT_EQ(all.Size(), 4u);
    json::Object& unnamed = all[3];
    EXPECT_EQ(json::TrivialType_T<long>(unnamed["VD"]).Value(), 3);
    EXPECT_EQ(json::TrivialType_T<std::string>(unnamed["Name"]).Value(), "N/A");
    json::Object& last = all[2];
    EXPECT_EQ(json::TrivialType_T<long>(last["VD"]).Value(), 5);
    EXPECT_EQ(json::TrivialType_T<long>(last["Corrected entries"]).Value(), 7);
    // The firmware refuses a target it does not know: its status, and no row.
    json::Array none;
    EXPECT_NE(volumes()->getLdBBMLog(2, &none), 0);
    EXPECT_EQ(none.Size(), 0u);
    // A target the list does not hold (read since) gets no row.
    VdList* list = m->getVdList();
    VirtualDisk* five = vd(5);
    U16 at = 0;
    while (list->get(at) != five)
        ++at;
    list->remove(at);
    EXPECT_EQ(volumes()->getLdBBMLog(5, &none), 0);
    EXPECT_EQ(none.Size(), 0u);
    list->add(five);
}

// The NAA name leads the VPD payload of the virtual drive's own read: a payload of
// fewer than 16 bytes has none.
TEST_F(VdQueriesSimTest, NaaNameOfTheVpdPayload)
{
    struct Case {
        U32 payload;
        bool shown;
    };
    for (const Case& c : {Case{32, true}, Case{16, true}, Case{15, false}, Case{0, false}}) {
        SCOPED_TRACE(c.payload);
        read();
        SimHost::instance().find(0)->dcmdAnswerHook = [&](U32 opcode, const U8* mbox, U32 buffer, U8* data,
                                                          U32 length) {
            if (opcode == QK8_DCMD_LD_INFO_GET && mbox[0] == 1 && buffer == 7 && length >= 8)
                memcpy(data + 4, &c.payload, 4);
        };
        char c0[] = "c0";
        json::WriterFactory::setWriterType(json::WriterFactory::JSONWriter);
        json::Object detail;
        ASSERT_EQ(vd(1)->getVdDetldInfo(detail, c0, false), 0);
        json::Object& props = detail["VD Properties"];
        EXPECT_EQ(props.Find("SCSI NAA Id") != props.End(), c.shown);
        if (c.shown) {
            EXPECT_EQ(json::TrivialType_T<std::string>(props["SCSI NAA Id"]).Value(),
                      "65a1b000000010010000000000000001");
        }
        SimHost::instance().find(0)->dcmdAnswerHook = nullptr;
    }
}

// The virtual drive's own read is refused once: the detail stops after its row, the
// parameters are gone until a read succeeds, and the next detail is whole again.
TEST_F(VdQueriesSimTest, RefusedReadOfTheVirtualDrive)
{
    read(withFaults(sampleHost("default.json"), R"("dcmd": [{"opcode": "0x03020000", "fwStatus": 3, "times": 1}])"));
    char c0[] = "c0";
    json::WriterFactory::setWriterType(json::WriterFactory::JSONWriter);
    json::Object refused;
    EXPECT_NE(vd(1)->getVdDetldInfo(refused, c0, false), 0);
    EXPECT_NE(refused.Find("VD Info"), refused.End());
    EXPECT_EQ(refused.Find("PDs"), refused.End());
    EXPECT_EQ(refused.Find("VD Properties"), refused.End());
    U8 level = 0, state = 0;
    EXPECT_EQ(vd(1)->getPrl(&level), -1);
    EXPECT_EQ(vd(1)->getState(&state), -1);
    json::Object row;
    ASSERT_EQ(vd(1)->getVdInfo(row), 0);
    EXPECT_EQ(printed(row),
              "DG/VD = 1/1\nTYPE = -\nState = -\nAccess = -\nCurrentCache = -\nDefaultCache = R,WB\n"
              "Size = -\nName = data\n");
    json::Array luns;
    EXPECT_EQ(vd(1)->getVDLunInfo(luns), 0);

    json::WriterFactory::setWriterType(json::WriterFactory::JSONWriter);
    json::Object whole;
    ASSERT_EQ(vd(1)->getVdDetldInfo(whole, c0, false), 0);
    EXPECT_NE(whole.Find("PDs"), whole.End());
    EXPECT_NE(whole.Find("VD Properties"), whole.End());
    ASSERT_EQ(vd(1)->getPrl(&level), 0);
    EXPECT_EQ(level, 5);
}

// An expansion of the RAID 1 that adds drive 6 and a drive gone missing since.
TEST_F(VdQueriesSimTest, DrivesOfAnOngoingExpansion)
{
    read(defaultHostWith(R"("name": "system",)", R"("name": "system",
            "operations": [{"kind": "OCE", "percent": 10, "added": [6, 65535]}],)"));
    json::WriterFactory::setWriterType(json::WriterFactory::LegacyWriter);
    json::Object text;
    ASSERT_EQ(volumes()->displayOCEInformation(0, text), 0);
    // The missing drive's row has the multipath and multiport keys of its own: they get
    // columns of their own, "-" in the drive row, and no value stands under another's
    // header.
    EXPECT_EQ(printed(text),
              "\nOngoing OCE Drives for VD 0 :\n===========================\n\n"
              "--------------------------------------------------------------------------------------------------------"
              "------------\n"
              "EID:Slt PID State Status DG      Size Intf Med SED_Type SeSz Model       Sp Multipath Multiport LU/NS "
              "Count Alt-EID \n"
              "--------------------------------------------------------------------------------------------------------"
              "------------\n"
              "252:6     6 UConf Good   -  3.638 TiB SATA HDD -        512B OR4000SA7K2 U  -         -                "
              "   1 -       \n"
              "-         - Msng  -      -          - -    -   -        -    -           -  -         -                "
              "   - -       \n"
              "--------------------------------------------------------------------------------------------------------"
              "------------\n\n");
    json::WriterFactory::setWriterType(json::WriterFactory::JSONWriter);
    json::Object js;
    ASSERT_EQ(volumes()->displayOCEInformation(0, js), 0);
    ASSERT_NE(js.Find("Ongoing OCE PDs"), js.End());
    json::Array& rows = js["Ongoing OCE PDs"];
    ASSERT_EQ(rows.Size(), 2u);
    json::Object& added = rows[0];
    json::Object& missing = rows[1];
    EXPECT_EQ(json::TrivialType_T<std::string>(added["EID:Slt"]).Value(), "252:6");
    EXPECT_EQ(json::TrivialType_T<std::string>(missing["State"]).Value(), "Msng");
    std::vector<std::string> keys;
    for (json::Object::iterator it = missing.Begin(); it != missing.End(); ++it)
        keys.push_back(it->name);
    EXPECT_EQ(keys, (std::vector<std::string>{"EID:Slt", "PID", "State", "Status", "DG", "Size", "Intf", "Med",
                                              "SED_Type", "SeSz", "Model", "Sp", "Multipath", "Multiport"}));
    // No expansion adding drives: nothing; a target the firmware does not know: its status.
    json::Object none;
    EXPECT_EQ(volumes()->displayOCEInformation(1, none), 0);
    EXPECT_TRUE(none.Empty());
    EXPECT_NE(volumes()->displayOCEInformation(2, none), 0);
    EXPECT_TRUE(none.Empty());
}

// The RAID 5's three drives of 16 LUNs each: the virtual drive's allocation-unit map
// (48 entries) does not fit its first 1024 bytes; every LUN still has its row.
TEST_F(VdQueriesSimTest, LunRowsBeyondTheFirstRead)
{
    std::string host = defaultHostWith(R"("lunLimit": 2,)", R"("lunLimit": 16,)");
    for (const char* wwn : {"0x52E5A0A1B2C30020", "0x52E5A0A1B2C30030", "0x52E5A0A1B2C30040"}) {
        const std::string at = std::string(R"("wwn": ")") + wwn + R"(",)";
        ASSERT_NE(host.find(at), std::string::npos) << wwn;
        host.replace(host.find(at), at.size(), at + R"( "luns": 16,)");
    }
    read(host);
    json::Array luns;
    ASSERT_EQ(vd(1)->getVDLunInfo(luns), 0);
    ASSERT_EQ(luns.Size(), 48u);
    std::vector<std::string> last;
    for (size_t i = 45; i < 48; ++i) {
        json::Object& r = luns[i];
        json::UnknownElement::const_toStringVisitor cell;
        static_cast<const json::UnknownElement&>(r["PID"]).Accept(cell);
        last.push_back(cell.str);
    }
    EXPECT_EQ(last, (std::vector<std::string>{"4", "4", "4"}));
}

}  // namespace

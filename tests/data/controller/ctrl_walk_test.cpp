// Rules that need records the simulated firmware never sends: schedules whose
// bitmaps are empty, defaults beyond the controller's limits, a start time the
// firmware does not report, connector arrays that claim more than they hold and
// boot-device lists in every order.
#include <vector>

#include "data/CtrlTestSupport.h"
#include "wire/Ak8Requests.h"
#include "wire/qk8/AutoConfig.h"
#include "wire/qk8/Schedule.h"

namespace ctrltest {
namespace {

// Record k of a DCMD's buffers (2 is the first after the frame).
template <typename T>
void answerRecord(_AK8_LIB_CMD_PARAM_T* b, U32 k, const T& record)
{
    memcpy(bufferOf(b, k), &record, std::min<size_t>(sizeof record, b->databuf[k].length));
}

class WalkTest : public CtrlTest {
 protected:
    // Patrol-read records: values, populated, modifiable, defaults; bitmaps with no
    // valid bit unless `excludedBits` says otherwise.
    QK8_PR_PROPERTIES values{}, populated{}, modifiable{}, defaults{};
    QK8_CC_SCHEDULE_PROPERTIES ccValues{}, ccPopulated{}, ccModifiable{};
    U16 excludedBits = 0;
    std::vector<std::vector<U8>> sentMaps;

    void SetUp() override
    {
        CtrlTest::SetUp();
        memset(&populated, 0xFF, sizeof populated);
        memset(&modifiable, 0xFF, sizeof modifiable);
        fw.custom = [this](_AK8_LIB_CMD_PARAM_T* b, U32 key) {
            switch (key) {
            case QK8_DCMD_PR_PROP_GET: {
                answerRecord(b, 2, values);
                if (b->databuf[3].length >= 4)
                    memcpy(bufferOf(b, 3), &excludedBits, 2);
                answerRecord(b, 6, populated);
                answerRecord(b, 7, modifiable);
                answerRecord(b, 8, defaults);
                return true;
            }
            case QK8_DCMD_SCHED_CC_PROP_GET:
                answerRecord(b, 2, ccValues);
                answerRecord(b, 6, ccPopulated);
                answerRecord(b, 7, ccModifiable);
                return true;
            case QK8_DCMD_PR_PROP_SET:
                sentMaps.emplace_back(bufferOf(b, 3), bufferOf(b, 3) + b->databuf[3].length);
                return true;
            default:
                return false;
            }
        };
    }
};

TEST_F(WalkTest, EmptyBitmapsStandForEmptyLists)
{
    values.opMode = 1;
    ArrayList<unsigned short> none, one;
    one.add(0);
    ASSERT_EQ(manager()->getPRSchedExcludedLdList(&none), 0);
    EXPECT_EQ(none.getCount(), 0);
    // No logical drive has a bit: nothing can be excluded, and nothing is changed.
    EXPECT_EQ(manager()->setPRSchedExcludedLdList(&one), -1);
    EXPECT_EQ(manager()->setPrProperties(), 0);
    EXPECT_TRUE(sentMaps.empty());
    // An empty list may always be given; the map then goes as its 8 bytes.
    ASSERT_EQ(manager()->setPRSchedIncludedLdList(&none), 0);
    ASSERT_EQ(manager()->setPrProperties(), 0);
    ASSERT_EQ(sentMaps.size(), 1u);
    EXPECT_EQ(sentMaps[0].size(), 8u);
    EXPECT_EQ(fw.requests[QK8_DCMD_PR_PROP_GET], 1u);  // one pass: no map has bits
}

TEST_F(WalkTest, FactoryDefaultOfTheDrivesReadAtOnce)
{
    constexpr Place kMaxDrives = bytesAt(220, 2);
    struct Case {
        U16 factory, controllerMax, expected;
    } cases[] = {{0, 240, 240}, {300, 240, 240}, {300, 0, 300}, {8, 240, 8}};
    for (const Case& c : cases) {
        CtrlDataManager::resetForTest();
        put(fw.staticInfo, kMaxDrives, c.controllerMax);
        defaults.maxPD = c.factory;
        values.maxPD = 4;
        ASSERT_EQ(manager()->setPRFactoryDefaults(), 0);
        U16 maxPd = 0;
        U8 p = 0, m = 0;
        ASSERT_EQ(manager()->getPrMaxPD(&maxPd, &p, &m), 0);
        EXPECT_EQ(maxPd, c.expected) << c.factory << " " << c.controllerMax;
    }
}

TEST_F(WalkTest, UnreportedStartTimeOfTheCheckWritesNoText)
{
    ccValues.nextExec = 5000;
    memset(&ccPopulated, 0xFF, sizeof ccPopulated);
    ccPopulated.nextExec = 0;
    ccModifiable.nextExec = 1;
    char text[32] = "kept";
    U8 isPopulated = 9, isModifiable = 9;
    bool afterBoot = false;
    ASSERT_EQ(manager()->getCcSchedStartTime(text, &isPopulated, &isModifiable, &afterBoot), 0);
    EXPECT_STREQ(text, "kept");
    EXPECT_EQ(isPopulated, 0);
    EXPECT_EQ(isModifiable, 1);
    // Patrol read writes its text whatever the populated copy says.
    values.nextExec = 5000;
    populated.nextExec = 0;
    ASSERT_EQ(manager()->getPatrolReadSchedStartTime(text, &isPopulated, &isModifiable, &afterBoot), 0);
    EXPECT_STREQ(text, "0x1388");
    EXPECT_TRUE(afterBoot);
}

TEST_F(WalkTest, SsdOptionOnlyWhileSsdPatrolReadIsOn)
{
    constexpr Place kSsdPatrolRead = flagAt(13, 2);
    put(fw.values, kSsdPatrolRead, 0);
    EXPECT_EQ(manager()->setSSDPrStatus(1), -1);
    bool populated = false, modifiable = false;
    U8 state = 9;
    ASSERT_EQ(manager()->getSSDPatrolReadState(&state, &populated, &modifiable), 0);
    EXPECT_EQ(state, 0);
    U8 on = 1;
    ASSERT_EQ(manager()->setSSDPatrolReadState(&on), 0);  // a change not yet written counts
    EXPECT_EQ(manager()->setSSDPrStatus(1), 0);
    U8 options = 0, p = 0, m = 0;
    ASSERT_EQ(manager()->getSSDPrStatus(&options, &p, &m), 0);
    EXPECT_EQ(options, QK8_PR_OPTIONS_INCLUDE_SSD);
}

// Connectors: an array that says it has more elements than it holds is read only as
// far as it holds them; of two with one index the last wins.
TEST_F(WalkTest, ConnectorWalkStaysInsideItsArray)
{
    fw.custom = [this](_AK8_LIB_CMD_PARAM_T* b, U32 key) {
        if (key != QK8_DCMD_CTRL_INFO_GET || b->numDataBufElements <= 4)
            return false;
        answerDcmd(fw, b, key);  // the records themselves as usual, then the connectors
        U8* a = bufferOf(b, 4);
        memset(a, 0, b->databuf[4].length);
        QK8_ARRAY_HEADER h{};
        h.info = ak8HeaderInfo(AK8_API_HEADER_TYPE_ARRAY, AK8_API_BUFFER_STATUS_SUCCESS);
        h.availableNumberOfElements = 4;
        h.numberOfArrayElements = 2;
        h.sizeOfEachElementInBytes = 24;
        memcpy(a, &h, sizeof h);
        const U8 elements[][4] = {{1, 'A', 0, 3}, {1, 'B', 1, 4}, {2, 'C', 2, 5}, {3, 'D', 3, 6}};
        for (int i = 0; i < 4; ++i) {
            U8* e = a + 8 + 24 * i;
            e[0] = elements[i][0];
            e[1] = elements[i][1];
            e[17] = elements[i][2];
            e[19] = elements[i][3];
        }
        return true;
    };
    struct Case {
        U8 index;
        bool found;
        const char* name;
        U8 connectorId;
    } cases[] = {{1, true, "B", 4}, {2, false, "", 0}, {3, false, "", 0}};
    for (const Case& c : cases) {
        CtrlDataManager::resetForTest();
        bool found = false;
        char name[17] = {};
        U8 location = 0, type = 0, id = 0;
        ASSERT_EQ(manager()->getReceptacleInfo(c.index, &found, name, &location, &type, &id), 0);
        EXPECT_EQ(found, c.found) << int(c.index);
        EXPECT_STREQ(name, c.name) << int(c.index);
        EXPECT_EQ(id, c.connectorId) << int(c.index);
    }
}

// Boot-device lists in every order, and lists whose elements cannot be read: a stride
// too small for an element, and more placed than the firmware holds (the facade refuses
// the reply); both count as unanswered.
TEST_F(WalkTest, BootDeviceListsInEveryOrder)
{
    struct Case {
        std::vector<U8> indicators;
        bool fail;
        bool answer;
        U8 exposed;
        U16 stride = 16;
        int available = -1;  // the header's count of what the firmware holds; -1: as placed
    };
    const Case* current = nullptr;
    fw.custom = [&](_AK8_LIB_CMD_PARAM_T* b, U32 key) {
        if (key != AK8_GET_BOOT_DEVICE_INFO)
            return false;
        if (current->fail) {
            b->cmdRsp.AKStatus = kFail;
            return true;
        }
        U8* list = bufferOf(b, 1);
        const U16 placed = static_cast<U16>(current->indicators.size());
        const U16 held = current->available < 0 ? placed : static_cast<U16>(current->available);
        _AK8_ARRAY_HEADER_T h{ak8HeaderInfo(AK8_API_HEADER_TYPE_ARRAY, AK8_API_BUFFER_STATUS_SUCCESS), held, placed,
                              current->stride};
        memcpy(list, &h, sizeof h);
        for (size_t i = 0; i < current->indicators.size(); ++i)
            list[8 + current->stride * i + 2] = current->indicators[i];
        return true;
    };
    const Case cases[] = {
        {{15, 1}, false, true, 1},          {{15}, false, true, 2},    {{}, false, false, 0},
        {{0, 15, 0}, false, true, 2},       {{1, 15}, false, true, 1}, {{}, true, true, 2},
        {{1, 15}, false, true, 2, 4},        // elements of 4 bytes: none can be read whole
        {{0, 0, 1}, false, true, 2, 16, 1},  // three placed of one held: refused, so unanswered
    };
    for (const Case& c : cases) {
        current = &c;
        U8 exposed = 9;
        EXPECT_EQ(manager()->isOSDriveOrLD(3, &exposed, 3), c.answer) << c.indicators.size() << c.fail << c.stride;
        EXPECT_EQ(exposed, c.exposed) << c.indicators.size() << c.fail << c.stride;
    }
}

// The auto-configuration support lists hold only the whole elements that arrived.
TEST_F(WalkTest, AutoConfigSupportListsStayInsideTheirArrays)
{
    struct Case {
        U16 stride;
        U16 available, placed;
        const char* primary;  // empty: no row
    };
    const Case* current = nullptr;
    fw.custom = [&](_AK8_LIB_CMD_PARAM_T* b, U32 key) {
        if (key != QK8_DCMD_AUTO_CFG_GET)
            return false;
        QK8_AUTOCFG_PROPERTIES none{};
        answerRecord(b, 2, none);
        for (U32 k : {5u, 6u}) {
            U8* a = bufferOf(b, k);
            memset(a, 0, b->databuf[k].length);
            QK8_ARRAY_HEADER h{ak8HeaderInfo(AK8_API_HEADER_TYPE_ARRAY, AK8_API_BUFFER_STATUS_SUCCESS), 0, 0, 8};
            if (k == 5) {
                h = {h.info, current->available, current->placed, current->stride};
                // Three options one after another; only the placed ones may be listed.
                const U32 options[] = {QK8_AUTOCFG_HOSTPD, QK8_AUTOCFG_SINGLE_PD_R0,
                                       QK8_AUTOCFG_RAID_UNCONFIGURED_GOOD};
                for (U32 i = 0; i < 3; ++i)
                    memcpy(a + 8 + 8 * i + 4, &options[i], 4);
            }
            memcpy(a, &h, sizeof h);
        }
        return true;
    };
    const Case cases[] = {
        {8, 2, 2, "JBOD, R0"},
        {8, 3, 1, "JBOD"},  // the firmware holds three, one arrived
        {4, 2, 2, ""},      // elements of 4 bytes: none can be read whole
    };
    for (const Case& c : cases) {
        current = &c;
        CtrlDataManager::resetForTest();
        CLIHelper::resetForTest();
        ASSERT_EQ(manager()->getAutoConfigInfo(), 0) << c.stride << c.available;
        std::string listed;
        auto section = manager()->objObj.Find("Auto-config Information");
        if (section != manager()->objObj.End()) {
            const json::Array& rows = section->element;
            for (json::Array::const_iterator e = rows.Begin(); e != rows.End(); ++e) {
                const json::Object& row = *e;
                if (json::TrivialType_T<std::string>(row["Auto-config property"]).Value() ==
                    "Supported Primary Auto-configure behavior")
                    listed = json::TrivialType_T<std::string>(row["Value"]).Value();
            }
        }
        EXPECT_EQ(listed, c.primary) << c.stride << " " << c.available;
    }
}

}  // namespace
}  // namespace ctrltest

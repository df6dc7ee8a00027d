#include <gtest/gtest.h>

#include "commands/help/HelpCp.h"
#include "commands/system/AppVersionCp.h"
#include "frontend/dispatch/CommandProcessor.h"
#include "frontend/dispatch_fixture.h"

namespace dispatchtest {
namespace {

// A processor that accepts the types of the row it was registered for.
class ProbeCp : public CommandProcessor {
 public:
    explicit ProbeCp(int tag) : tag(tag) {}
    int process(CpController*, ParsedObject*) override { return tag; }
    int tag;
};

int gCreateCalls = 0;
CommandProcessor* raidOnly(unsigned short type)
{
    ++gCreateCalls;
    return type == 17 ? new ProbeCp(17) : nullptr;
}
CommandProcessor* anyType(unsigned short)
{
    return new ProbeCp(99);
}

CpCreateMethod creator(CommandProcessor* (*fn)(unsigned short))
{
    return makeFunctor(static_cast<CpCreateMethod*>(nullptr), fn);
}

// The processor made for an id on a command-side controller of a type, or null.
CommandProcessor* make(U16 id, U16 type)
{
    CmdObject cmd;
    cmd.setCmdProcessorID(id);
    CpController none(nullptr, nullptr);
    TriModeCtrlId identity(0, 0, 0, 0, 2, 1, 0, "", 0, 0, 0, 0, 0, "");
    identity.setControllerType(static_cast<U8>(type));
    TriModeController::controllerType_ = type;
    TriModeController controller(&identity);
    CpController* cp =
        type == 0 ? new CpController(nullptr, &cmd) : CpControllerFactory::getInstance()->create(&controller, &cmd);
    EXPECT_NE(cp, nullptr) << type;
    if (cp == nullptr) {
        return nullptr;
    }
    CommandProcessor* p = CpFactory::getInstance()->create(cp, &cmd);
    cp->releaseParsedObject();
    delete cp;
    return p;
}

// Checks the processor made for an id and type: the tag of its creator, or none (-1).
void expectMade(U16 id, U16 type, int tag)
{
    SCOPED_TRACE(testing::Message() << id << "/" << type);
    CommandProcessor* p = make(id, type);
    if (tag < 0) {
        EXPECT_EQ(p, nullptr);
    } else {
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(static_cast<ProbeCp*>(p)->tag, tag);
    }
    delete p;
}

using RegistryTest = DispatchTest;

TEST_F(RegistryTest, FactoryAsksCreatorsInOrderWithTheControllerType)
{
    CpFactory* f = CpFactory::getInstance();
    f->registerCreateMethod(40, creator(raidOnly));
    f->registerCreateMethod(40, creator(anyType));
    struct Row {
        U16 id;
        U16 type;
        int tag;  // -1: no processor
    } rows[] = {
        {40, 17, 17},
        {40, 18, 99},
        {40, 0, 99},   // first non-null answer wins
        {41, 17, -1},  // nothing registered
    };
    for (const Row& r : rows) {
        expectMade(r.id, r.type, r.tag);
    }
}

// The creators of all ids share one list: each id must still see only its own, in
// its own order, and a full id must not stop another from registering.
TEST_F(RegistryTest, InterleavedIdsKeepTheirOwnCreatorsAndLimits)
{
    CpFactory* f = CpFactory::getInstance();
    f->registerCreateMethod(42, creator(raidOnly));
    f->registerCreateMethod(43, creator(anyType));
    for (int i = 0; i < 20; ++i) {
        f->registerCreateMethod(44, creator(raidOnly));
    }
    f->registerCreateMethod(42, creator(anyType));
    f->registerCreateMethod(45, creator(raidOnly));
    EXPECT_FALSE(f->isRegistered(45));
    struct Row {
        U16 id;
        U16 type;
        int tag;  // -1: no processor
        int calls;
    } rows[] = {
        {42, 17, 17, 1}, {42, 18, 99, 1}, {43, 17, 99, 0}, {44, 18, -1, 20}, {45, 17, 17, 1}, {45, 18, -1, 1},
    };
    for (const Row& r : rows) {
        gCreateCalls = 0;
        expectMade(r.id, r.type, r.tag);
        EXPECT_EQ(gCreateCalls, r.calls) << r.id << "/" << r.type;
    }
}

TEST_F(RegistryTest, OutOfRangeIdsAndTheTwentyFirstCreatorAreDropped)
{
    CpFactory* f = CpFactory::getInstance();
    f->registerCreateMethod(255, creator(anyType));
    f->registerCreateMethod(900, creator(anyType));
    EXPECT_TRUE(f->isRegistered(255));
    for (int i = 0; i < 20; ++i) {
        f->registerCreateMethod(44, creator(raidOnly));
    }
    f->registerCreateMethod(44, creator(anyType));  // 21st: ignored
    gCreateCalls = 0;
    EXPECT_EQ(make(44, 18), nullptr);
    EXPECT_EQ(gCreateCalls, 20);
}

TEST_F(RegistryTest, RegistrationRunsOncePerProcess)
{
    EXPECT_TRUE(CpFactory::getInstance()->isRegistered(TOKEN_CPID_APP_VERSION));
    initCmdSubPro();
    initCmdSubPro();
    EXPECT_FALSE(CpFactory::getInstance()->isRegistered(TOKEN_CPID_APP_VERSION));
    for (U16 type : {U16(0), U16(17), U16(18)}) {
        CommandProcessor* p = make(TOKEN_CPID_APP_VERSION, type);
        EXPECT_NE(dynamic_cast<AppVersionCp*>(p), nullptr) << type;
        delete p;
        p = make(TOKEN_CPID_HELP, type);
        EXPECT_NE(dynamic_cast<HelpCp*>(p), nullptr) << type;
        delete p;
    }
    // Ids without a processor in this build, and ids the grammar makes but nothing serves.
    for (U16 id : {U16(53), U16(56), U16(TOKEN_CPID_SYSTEM_GET)}) {
        EXPECT_EQ(make(id, 17), nullptr) << id;
    }
}

TEST(AtohTest, HexTextToNumber)
{
    struct Row {
        const char* text;
        U64 value;
    } rows[] = {
        {"  0x1F", 31},
        {"ff zz", 255},
        {"0X", 0},
        {"1g", 1},
        {"", 0},
        {"0X52E5A1B0000000A0", 0x52E5A1B0000000A0ULL},
        {"123456789abcdef01", 0x23456789abcdef01ULL},  // 17 digits keep the low 64 bits
        {"\t1", 0},                                    // only blanks are skipped
    };
    for (const Row& r : rows) {
        EXPECT_EQ(atoh(r.text), r.value) << '"' << r.text << '"';
    }
}

TEST(AcceptedTypesTest, ClassListIsFilledFromItsTypeSetOnce)
{
    struct Row {
        U8 types;
        std::vector<U16> list;      // what the class's list holds afterwards
        std::vector<U16> accepted;  // of 0, 1, 17, 18, 31
    } rows[] = {
        {cptype::kRaid | cptype::kHba, {17, 18}, {17, 18}},
        {cptype::kRaid, {17}, {17}},
        {cptype::kNoController, {0}, {0}},
        {cptype::kAny, {}, {0, 1, 17, 18, 31}},  // no list is kept
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(int(r.types));
        ArrayList<unsigned short> list(4);
        std::vector<U16> accepted;
        for (U16 type : {0, 1, 17, 18, 31}) {
            EXPECT_EQ(cpAcceptsControllerType(list, r.types, type), cptype::accepts(r.types, type)) << type;
            if (cptype::accepts(r.types, type)) {
                accepted.push_back(type);
            }
        }
        EXPECT_EQ(accepted, r.accepted);
        std::vector<U16> held;
        for (U16 i = 0; i < list.getCount(); ++i) {
            held.push_back(list.get(i));
        }
        EXPECT_EQ(held, r.list);
    }
}

TEST_F(RegistryTest, CommandSideControllerFollowsTheIdentityType)
{
    struct Row {
        U8 identityType;
        int cpType;  // -1: no command-side class
    } rows[] = {{17, 17}, {18, 18}, {0, -1}, {5, -1}};
    CmdObject* cmd = new CmdObject();
    for (const Row& r : rows) {
        TriModeCtrlId identity(0, 0, 0, 0, 2, 1, 0, "", 0, 0, 0, 0, 0, "");
        identity.setControllerType(r.identityType);
        TriModeController::controllerType_ = r.identityType;
        TriModeController controller(&identity);
        CpController* cp = CpControllerFactory::getInstance()->create(&controller, cmd);
        if (r.cpType < 0) {
            EXPECT_EQ(cp, nullptr) << int(r.identityType);
            continue;
        }
        ASSERT_NE(cp, nullptr);
        EXPECT_EQ(cp->getCpControllerType(), r.cpType);
        EXPECT_EQ(cp->getController(), &controller);
        cp->releaseParsedObject();
        delete cp;
    }
    delete cmd;
}

TEST_F(RegistryTest, ProcessorFailureBecomesTheStatusDocument)
{
    initCmdSubPro();
    CpFactory::getInstance()->registerCreateMethod(40, creator(raidOnly));
    TriModeCtrlId identity(0, 0, 0, 0, 2, 1, 0, "", 0, 0, 0, 0, 0, "");
    identity.setDisplayId(3);
    identity.setControllerType(18);
    TriModeController::controllerType_ = 18;
    TriModeController controller(&identity);
    auto* cmd = new CmdObject();
    cmd->setCmdProcessorID(40);
    CpController* hba = CpControllerFactory::getInstance()->create(&controller, cmd);
    EXPECT_EQ(hba->process(), -1);  // the RAID-only processor refuses an HBA
    delete hba;
    EXPECT_EQ(values("Description"), std::vector<std::string>{"Un-supported command."});
    EXPECT_EQ(values("Controller"), std::vector<std::string>{"3"});

    identity.setControllerType(17);
    auto* cmd2 = new CmdObject();
    cmd2->setCmdProcessorID(40);
    CpController* raid = CpControllerFactory::getInstance()->create(&controller, cmd2);
    EXPECT_EQ(raid->process(), 17);
    delete raid;
    EXPECT_EQ(values("Status"), (std::vector<std::string>{"Failure", "Failure"}));
}

}  // namespace
}  // namespace dispatchtest

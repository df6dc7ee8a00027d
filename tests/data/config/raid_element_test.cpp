// The element factory, its registration and the id objects of the configuration graph.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>

#include "data/config/Array.h"
#include "data/config/ConfigDataManager.h"
#include "data/config/DiskGroup.h"
#include "data/config/PhysicalDevice.h"
#include "data/config/Span.h"
#include "data/config/Spare.h"
#include "data/config/VirtualDisk.h"
#include "data/drive/PdDataQki.h"
#include "data/volume/VdDataQki.h"

namespace {

// Checks the element factory and the data, id and link objects around it, with a null controller
// in every call. The fixture runs the manager's initialization before the first test, since the
// factory cases rely on the creators being registered by then. The tests all use the one factory
// that getInstance() returns, so a creator registered in one test must not take a type code
// another expects to be free: 7 stays unregistered, 9 and 16 are used for the added creators.
class RaidElementTest : public ::testing::Test {
 protected:
    void SetUp() override { initOnce(); }
    static void initOnce()
    {
        // gtest builds a new fixture object for each test, so the flag is a function static rather
        // than a member; it keeps initManager() from running again.
        static bool done = false;
        if (!done) {
            initManager();
            done = true;
        }
    }
    RaidElementFactory* factory() { return RaidElementFactory::getInstance(); }
};

TEST_F(RaidElementTest, FactoryMakesEachTypeFromTheRightData)
{
    struct Case {
        const char* what;
        U8 type;
        // A function rather than a ready object, so that each case allocates its data only when
        // its turn comes and nothing is left over from other cases.
        std::function<RaidElementData*()> data;
        bool made;
    } cases[] = {
        {"drive from drive data", RE_TYPE_PD, [] { return new PdDataQki(nullptr, new PdIdQki(1, 2, 3, 1)); }, true},
        {"drive from spare data", RE_TYPE_PD, [] { return new SpareDataQki(nullptr, nullptr); }, false},
        {"virtual drive from virtual drive data", RE_TYPE_VD,
         [] { return new VdDataQki(nullptr, new VdIdQki(0, 1, 1)); }, true},
        {"virtual drive from spare data", RE_TYPE_VD, [] { return new SpareDataQki(nullptr, nullptr); }, false},
        {"array from array data", RE_TYPE_ARRAY, [] { return new ArrayDataQki(nullptr, new ArrayIdQki(0)); }, true},
        {"array from spare data", RE_TYPE_ARRAY, [] { return new SpareDataQki(nullptr, nullptr); }, false},
        {"spare from spare data", RE_TYPE_SPARE, [] { return new SpareDataQki(nullptr, nullptr); }, true},
        {"spare from span data", RE_TYPE_SPARE, [] { return new SpanDataQki(nullptr, nullptr); }, false},
        {"span from span data", RE_TYPE_SPAN, [] { return new SpanDataQki(nullptr, nullptr); }, true},
        {"span from spare data", RE_TYPE_SPAN, [] { return new SpareDataQki(nullptr, nullptr); }, false},
        {"unregistered type", 7, [] { return new SpanDataQki(nullptr, nullptr); }, false},
        {"type beyond the table", 200, [] { return new SpanDataQki(nullptr, nullptr); }, false},
    };
    for (const Case& c : cases) {
        RaidElementData* data = c.data();
        std::unique_ptr<RaidElement> element(factory()->create(c.type, data, nullptr));
        // EXPECT and not ASSERT: a wrong result must still reach the delete below and the
        // remaining cases.
        EXPECT_EQ(element != nullptr, c.made) << c.what;
        if (!element)
            delete data;  // a refused data object stays with the caller
    }
    // A drive group needs no data at all; null data makes no other element.
    std::unique_ptr<RaidElement> group(factory()->create(RE_TYPE_DG, nullptr, nullptr));
    EXPECT_NE(group, nullptr);
    for (U8 type : {RE_TYPE_PD, RE_TYPE_VD, RE_TYPE_ARRAY, RE_TYPE_SPARE, RE_TYPE_SPAN})
        EXPECT_EQ(factory()->create(type, nullptr, nullptr), nullptr) << int(type);
}

// The creators are plain functions without state of their own, so they count in globals. Nothing
// resets these, and the exact counts below depend on no other test using the two creators.
int gFirstCalls = 0, gSecondCalls = 0;
// Returns null without touching the data, which leaves the same pointer usable for the next
// creator.
RaidElement* refuses(RaidElementData*, Controller*)
{
    ++gFirstCalls;
    return nullptr;
}
RaidElement* makesSpan(RaidElementData* d, Controller* c)
{
    ++gSecondCalls;
    return Span::create(d, c);
}

TEST_F(RaidElementTest, LaterCreatorsRunOnlyWhenEarlierOnesRefuse)
{
    // Stays null in all three calls, so only its type can tell makeFunctor which kind of functor
    // to build.
    ReCreateMethod* select = nullptr;
    factory()->registerCreateMethod(9, makeFunctor(select, &refuses));
    factory()->registerCreateMethod(9, makeFunctor(select, &makesSpan));
    factory()->registerCreateMethod(16, makeFunctor(select, &makesSpan));  // ignored
    std::unique_ptr<RaidElement> span(factory()->create(9, new SpanDataQki(nullptr, nullptr), nullptr));
    EXPECT_NE(span, nullptr);
    EXPECT_EQ(gFirstCalls, 1);
    EXPECT_EQ(gSecondCalls, 1);
    auto* data = new SpanDataQki(nullptr, nullptr);
    // Code 16 yields nothing although makesSpan was registered for it; gSecondCalls staying at 1
    // shows the creator was not even tried.
    EXPECT_EQ(factory()->create(16, data, nullptr), nullptr);
    delete data;
    EXPECT_EQ(gSecondCalls, 1);
}

TEST_F(RaidElementTest, VirtualDriveIdsAreTheirTargetIds)
{
    VdIdQki id(5, 17, 3);
    EXPECT_EQ(id.getDisplayId(), 17);
    EXPECT_EQ(id.getTargetId(), 17);
    id.setTargetId(300);
    EXPECT_EQ(id.getTargetId(), 300);
    // The display id keeps only the low eight bits, 300 - 256 = 44, while the target id keeps the
    // full value.
    EXPECT_EQ(id.getDisplayId(), 44);
    // Differs from id in the first and third constructor arguments and shares only the target id.
    VdIdQki same(0, 300, 9);
    EXPECT_TRUE(id == same);  // the sequence number is not compared
    VdIdQki other(0, 301, 3);
    EXPECT_FALSE(id == other);
}

TEST_F(RaidElementTest, SpareLinksAndTheirMisses)
{
    std::unique_ptr<Spare> spare(static_cast<Spare*>(Spare::create(new SpareDataQki(nullptr, nullptr), nullptr)));
    PhysicalDevice* pd = nullptr;
    ReArrayList* arrays = nullptr;
    EXPECT_EQ(spare->getPd(&pd), -1);
    EXPECT_EQ(spare->getArrayList(&arrays), -1);  // a global spare
    bool affinity = false;
    EXPECT_EQ(spare->isEnclAffinity(&affinity), -1);  // no record
    std::unique_ptr<Array> array(
        static_cast<Array*>(ArrayHmg::create(new ArrayDataQki(nullptr, new ArrayIdQki(2)), nullptr)));
    spare->assignArray(array.get());
    spare->assignArray(array.get());
    ASSERT_EQ(spare->getArrayList(&arrays), 0);
    // The same array was assigned twice and counts twice: the list does not drop duplicates.
    EXPECT_EQ(arrays->getCount(), 2);
    Span span(new SpanDataQki(nullptr, nullptr), nullptr);
    Array* none = nullptr;
    EXPECT_EQ(span.getArray(&none), -1);
    // An array without drives answers -1; one with an empty list is missing.
    bool missing = false;
    EXPECT_EQ(array->isArrMissing(&missing), -1);
}

TEST_F(RaidElementTest, TrimmingKeepsTheWordsOnly)
{
    struct Case {
        const char* in;
        const char* trimmed;
    } cases[] = {{"  word  ", "word"}, {"    ", ""}, {"", ""}, {"a", "a"}, {" two words\t\n", "two words"}};
    for (const Case& c : cases) {
        // trim() takes writable text, so each literal is copied first. The longest input needs 13
        // bytes with its terminator.
        char text[32];
        std::strcpy(text, c.in);
        EXPECT_STREQ(PdDataQki::trim(text), c.trimmed) << '"' << c.in << '"';
    }
    EXPECT_EQ(PdDataQki::trim(nullptr), nullptr);
}

TEST_F(RaidElementTest, PlannedVirtualDriveHoldsItsOwnRecords)
{
    VdDataQki data(nullptr, new VdIdQki(0, 1, 1), 1, 7, 0, 5, 0, 0);
    U8 prl = 0, strip = 0;
    EXPECT_EQ(data.getPrl(&prl), 0);
    EXPECT_EQ(data.getStripeSize(&strip), 0);
    EXPECT_EQ(prl, 1);
    EXPECT_EQ(strip, 7);
    // Starts at 9 so that the expected 0 can only come from the call having written it.
    U64 blocks = 9;
    EXPECT_EQ(data.getNumOfBlocks(&blocks, 3), 0);
    EXPECT_EQ(blocks, 0u);
    U16 blockSize = 0;
    EXPECT_EQ(data.getBlockSizeOfVd(&blockSize), 0);
    EXPECT_EQ(blockSize, 4096);  // no info record
    SpanList* spans = nullptr;
    EXPECT_EQ(data.getSpanList(&spans), -1);
}

}  // namespace

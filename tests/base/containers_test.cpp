// Array list and linked list: growth, ownership, removal, sorting, cursors, the
// linked list's extending index, searches, copies and positions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/ArrayList.h"
#include "base/UtilsList.h"

namespace {

// Reads the capacity, which the list keeps to itself.
template <class T>
class ProbeList : public ArrayList<T> {
 public:
    explicit ProbeList(U16 capacity) : ArrayList<T>(capacity) {}
    U16 capacity() const { return this->size_; }
};

template <class T>
std::vector<T> contents(const List<T>& list)
{
    std::vector<T> out;
    for (U16 i = 0; i < list.getCount(); ++i) {
        out.push_back(list.get(i));
    }
    return out;
}

// Counts live instances, so a test sees whether a container destroyed them.
struct Tracked {
    static int live;
    int key;
    explicit Tracked(int k = 0) : key(k) { ++live; }
    Tracked(const Tracked& o) : key(o.key) { ++live; }
    Tracked& operator=(const Tracked&) = default;
    ~Tracked() { --live; }
    bool operator==(const Tracked& o) const { return key == o.key; }
};
int Tracked::live = 0;

class TrackedTest : public ::testing::Test {
 protected:
    void SetUp() override { Tracked::live = 0; }
};

int compareU16(U16* a, U16* b)
{
    return static_cast<int>(*a) - static_cast<int>(*b);
}

int compareTrackedPtr(Tracked** a, Tracked** b)
{
    return (*a)->key - (*b)->key;
}

int compareString(std::string* a, std::string* b)
{
    return a->compare(*b);
}

// ---- ArrayList ----

struct GrowthCase {
    U16 initial;
    int adds;
    U16 capacity;
};

TEST(ArrayListTest, GrowsByFourSlotsAndKeepsOrder)
{
    const GrowthCase cases[] = {
        {0, 0, 0},  {0, 1, 4}, {0, 4, 4}, {0, 5, 8}, {4, 4, 4},    {4, 5, 8},
        {4, 9, 12}, {1, 2, 5}, {2, 3, 6}, {5, 6, 9}, {32, 33, 36},
    };
    for (const GrowthCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "initial " << c.initial << ", adds " << c.adds);
        ProbeList<std::string> list(c.initial);
        std::vector<std::string> expected;
        for (int i = 0; i < c.adds; ++i) {
            expected.push_back("item" + std::to_string(i));
            list.add(expected.back());
        }
        EXPECT_EQ(list.capacity(), c.capacity);
        EXPECT_EQ(list.getCount(), c.adds);
        EXPECT_EQ(list.size(), c.adds);
        EXPECT_EQ(contents(list), expected);
    }
}

TEST(ArrayListTest, FreshSlotsOfAStringListHoldEmptyStrings)
{
    ArrayList<std::string> list(4);
    list.add("x");
    list.remove(0);
    // The vacated slot is reset, so a read of it (inside the capacity) is empty.
    EXPECT_EQ(list.get(0), "");
}

TEST(ArrayListTest, FullSixteenBitListDropsFurtherValuesInsteadOfOverrunning)
{
    ProbeList<U8> list(65530);
    for (U32 i = 0; i < 65530; ++i) {
        list.add(static_cast<U8>(i));
    }
    // 65530 + 4 fits; the next step would pass 65535 and stops there.
    list.add(1);
    EXPECT_EQ(list.capacity(), 65534);
    for (int i = 0; i < 4; ++i) {
        list.add(static_cast<U8>(200 + i));
    }
    // The step is cut to the 16-bit limit.
    EXPECT_EQ(list.capacity(), 65535);
    EXPECT_EQ(list.getCount(), 65535);
    EXPECT_EQ(list.get(65534), 203);
    list.add(99);
    list.add(98);
    EXPECT_EQ(list.getCount(), 65535);
    EXPECT_EQ(list.capacity(), 65535);
    EXPECT_EQ(list.get(65534), 203);
    EXPECT_EQ(list.get(65529), static_cast<U8>(65529));
}

struct RemoveCase {
    U16 index;
    std::vector<std::string> expected;
};

TEST(ArrayListTest, RemoveShiftsTheTailAndIgnoresIndexesPastTheCount)
{
    const RemoveCase cases[] = {
        {0, {"b", "c"}},      {1, {"a", "c"}},      {2, {"a", "b"}},
        {3, {"a", "b", "c"}}, {4, {"a", "b", "c"}}, {65535, {"a", "b", "c"}},
    };
    for (const RemoveCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "remove " << c.index);
        ProbeList<std::string> list(4);
        list.add("a");
        list.add("b");
        list.add("c");
        list.remove(c.index);
        EXPECT_EQ(contents(list), c.expected);
        EXPECT_EQ(list.capacity(), 4) << "an array list never shrinks";
    }
}

TEST(ArrayListTest, RemoveUntilEmptyThenRefill)
{
    ArrayList<U16> list(2);
    for (U16 v : {1, 2, 3}) {
        list.add(v);
    }
    list.remove(2);
    list.remove(0);
    list.remove(0);
    EXPECT_EQ(list.getCount(), 0);
    list.remove(0);
    EXPECT_EQ(list.getCount(), 0);
    list.add(7);
    EXPECT_EQ(contents(list), std::vector<U16>{7});
}

struct SortCase {
    std::vector<U16> input;
    std::vector<U16> expected;
};

TEST(ArrayListTest, SortAscendsByTheComparison)
{
    const SortCase cases[] = {
        {{}, {}},
        {{7}, {7}},
        {{3, 1, 2}, {1, 2, 3}},
        {{5, 5, 1}, {1, 5, 5}},
        {{9, 8, 7, 6, 5, 4, 3, 2, 1}, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {{65535, 0, 40000, 1}, {0, 1, 40000, 65535}},
    };
    for (const SortCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "size " << c.input.size());
        ArrayList<U16> list(4);
        for (U16 v : c.input) {
            list.add(v);
        }
        list.sort(compareU16);
        EXPECT_EQ(contents(list), c.expected);
    }
}

TEST(ArrayListTest, SortOfStringsOrdersByContent)
{
    ArrayList<std::string> list(1);
    for (const char* s : {"pear", "apple", "fig", "banana", "cherry"}) {
        list.add(s);
    }
    list.sort(compareString);
    EXPECT_EQ(contents(list), (std::vector<std::string>{"apple", "banana", "cherry", "fig", "pear"}));
}

TEST_F(TrackedTest, SortedPointerListAscendsAndLeavesPointeesAlone)
{
    Tracked a(30), b(10), c(20);
    ArrayList<Tracked*> list(4);
    list.add(&a);
    list.add(&b);
    list.add(&c);
    list.sort(compareTrackedPtr);
    EXPECT_EQ(contents(list), (std::vector<Tracked*>{&b, &c, &a}));
    EXPECT_EQ(a.key, 30);
    EXPECT_EQ(Tracked::live, 3);
}

TEST_F(TrackedTest, PointerListNeverDeletesItsPointees)
{
    std::vector<Tracked*> owned;
    {
        ArrayList<Tracked*> list(0);
        for (int i = 0; i < 9; ++i) {
            owned.push_back(new Tracked(i));
            list.add(owned.back());
        }
        list.remove(0);
        list.remove(3);
        EXPECT_EQ(Tracked::live, 9) << "remove must not delete the object";
    }
    EXPECT_EQ(Tracked::live, 9) << "the destructor must not delete the objects";
    for (size_t i = 0; i < owned.size(); ++i) {
        EXPECT_EQ(owned[i]->key, static_cast<int>(i));
        delete owned[i];
    }
    EXPECT_EQ(Tracked::live, 0);
}

TEST_F(TrackedTest, ValueListDestroysEveryValueItHolds)
{
    {
        ArrayList<Tracked> list(1);
        for (int i = 0; i < 6; ++i) {
            list.add(Tracked(i));
        }
        list.remove(2);
        EXPECT_EQ(list.get(2).key, 3);
        EXPECT_GT(Tracked::live, 0);
    }
    EXPECT_EQ(Tracked::live, 0);
}

// A list that reports its own end, so a test sees that the helper deleted it too.
struct EndingList : ArrayList<Tracked*> {
    bool* ended;
    explicit EndingList(bool* e) : ArrayList<Tracked*>(0), ended(e) {}
    ~EndingList() override { *ended = true; }
};

TEST_F(TrackedTest, DeleteHelpersFreeEveryPointeeAndOnlyTheListTheyAreGiven)
{
    for (int count : {0, 1, 5, 17}) {
        SCOPED_TRACE(count);
        bool ended = false;
        auto* list = new EndingList(&ended);
        for (int i = 0; i < count; ++i) {
            list->add(new Tracked(i));
        }
        deleteElements(*list);
        EXPECT_EQ(Tracked::live, 0);
        EXPECT_FALSE(ended) << "deleteElements leaves the list itself";
        EXPECT_EQ(list->getCount(), count);
        for (int i = 0; i < count; ++i) {
            list->remove(0);
            list->add(new Tracked(i));
        }
        deleteWithElements<Tracked>(list);
        EXPECT_EQ(Tracked::live, 0);
        EXPECT_TRUE(ended);
    }
    deleteWithElements(static_cast<ArrayList<Tracked*>*>(nullptr));
}

TEST(ArrayListTest, GetReturnsACopy)
{
    ArrayList<std::string> list(4);
    list.add("keep");
    std::string copy = list.get(0);
    copy += "changed";
    EXPECT_EQ(list.get(0), "keep");
}

TEST(ArrayListTest, IndexOperatorsReadTheSameElements)
{
    ArrayList<U32> list(4);
    for (U32 v : {10u, 11u, 12u}) {
        list.add(v);
    }
    EXPECT_EQ(list[1], 11u);
    // operator() keeps the low 16 bits of the index.
    EXPECT_EQ(list(2u), 12u);
    EXPECT_EQ(list(0x10001u), 11u);
    EXPECT_EQ(list(0xFFFF0000u), 10u);
}

TEST(ArrayListTest, WorksThroughTheAbstractBase)
{
    ArrayList<U16>* concrete = new ArrayList<U16>(4);
    List<U16>* base = concrete;
    base->add(4);
    base->add(2);
    base->sort(compareU16);
    base->remove(5);
    EXPECT_EQ(base->getCount(), 2);
    EXPECT_EQ(base->get(0), 2);
    delete base;
}

struct IteratorCase {
    std::vector<std::string> items;
    U16 start;
    bool callFirst;
    std::vector<std::string> expected;
};

TEST(ArrayListIteratorTest, WalksFromItsPosition)
{
    const IteratorCase cases[] = {
        {{}, 0, true, {}},
        {{"a"}, 0, true, {"a"}},
        {{"a", "b"}, 0, true, {"a", "b"}},
        {{"a", "b", "c"}, 1, false, {"b", "c"}},
        {{"a", "b", "c"}, 2, true, {"a", "b", "c"}},
        {{"a", "b"}, 5, false, {}},
    };
    for (const IteratorCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "items " << c.items.size() << ", start " << c.start);
        ArrayList<std::string> list(4);
        for (const std::string& s : c.items) {
            list.add(s);
        }
        ArrayListIterator<std::string> it(&list, c.start);
        if (c.callFirst) {
            it.first();
        }
        std::vector<std::string> seen;
        for (; !it.isDone(); it.next()) {
            seen.push_back(it.getCurrentItem());
        }
        EXPECT_EQ(seen, c.expected);
    }
}

TEST_F(TrackedTest, OwnerDeletesTokensThroughTheCursorThenTheList)
{
    ArrayList<Tracked*>* tokens = new ArrayList<Tracked*>(4);
    for (int i = 0; i < 6; ++i) {
        tokens->add(new Tracked(i));
    }
    ArrayListIterator<Tracked*> it(tokens, 0);
    for (it.first(); !it.isDone(); it.next()) {
        delete it.getCurrentItem();
    }
    delete tokens;
    EXPECT_EQ(Tracked::live, 0);
}

// ---- UTILS::List ----

// Walks both directions and checks that the links, sentinels and count agree.
template <class T>
::testing::AssertionResult wellLinked(const UTILS::List<T>& list)
{
    if (list.head == nullptr || list.tail == nullptr) {
        return ::testing::AssertionFailure() << "missing sentinel";
    }
    if (list.head->prev != nullptr || list.tail->next != nullptr) {
        return ::testing::AssertionFailure() << "sentinel links outward";
    }
    U32 forward = 0;
    for (UTILS::ListNode<T>* n = list.head; n->next != nullptr; n = n->next) {
        if (n->next->prev != n) {
            return ::testing::AssertionFailure() << "back link broken after node " << forward;
        }
        ++forward;
    }
    U32 backward = 0;
    for (UTILS::ListNode<T>* n = list.tail; n->prev != nullptr; n = n->prev) {
        ++backward;
    }
    if (forward != list.count + 1 || backward != list.count + 1) {
        return ::testing::AssertionFailure()
               << "count " << list.count << " but " << forward << " forward, " << backward << " backward links";
    }
    if (list.isEmpty() != (list.count == 0)) {
        return ::testing::AssertionFailure() << "isEmpty disagrees with count";
    }
    return ::testing::AssertionSuccess();
}

template <class T>
std::vector<T> items(const UTILS::List<T>& list)
{
    std::vector<T> out;
    for (UTILS::ListItr<T> p = list.begin(); p != list.end(); ++p) {
        out.push_back(*p);
    }
    return out;
}

template <class T>
void fill(UTILS::List<T>& list, const std::vector<T>& values)
{
    for (const T& v : values) {
        list.push_back(v);
    }
}

typedef std::vector<U32> Nums;

TEST(UtilsListTest, NewListIsEmptyWithDefaultSentinels)
{
    UTILS::List<std::string> list;
    EXPECT_TRUE(wellLinked(list));
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(list.size(), 0u);
    EXPECT_FALSE(list.objfound);
    EXPECT_TRUE(list.begin() == list.end());
    EXPECT_EQ(list.head->element, "");
    EXPECT_EQ(list.tail->element, "");
}

TEST(UtilsListTest, PushBackAndFrontKeepOrder)
{
    UTILS::List<U32> list;
    list.push_back(2);
    list.add(3);
    list.push_front(1);
    EXPECT_EQ(items(list), (Nums{1, 2, 3}));
    EXPECT_EQ(list.getCount(), 3u);
    EXPECT_TRUE(wellLinked(list));
}

struct IndexCase {
    Nums initial;
    U32 index;
    U32 result;
    Nums after;
};

TEST(UtilsListTest, IndexExtendsTheListSoTheIndexExists)
{
    const IndexCase cases[] = {
        {{}, 0, 0, {0}},
        {{7}, 3, 0, {7, 0, 0, 0}},
        {{7, 8}, 2, 0, {7, 8, 0}},
        {{7, 8, 9}, 0, 7, {7, 8, 9}},
        {{7, 8, 9}, 1, 8, {7, 8, 9}},
        {{7, 8, 9}, 2, 9, {7, 8, 9}},
    };
    for (const IndexCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "size " << c.initial.size() << ", index " << c.index);
        UTILS::List<U32> list;
        fill(list, c.initial);
        EXPECT_EQ(list[c.index], c.result);
        EXPECT_EQ(items(list), c.after);
        EXPECT_TRUE(wellLinked(list));
    }
}

TEST(UtilsListTest, IndexReturnsAWritableElement)
{
    UTILS::List<std::string> list;
    list[2] = "third";
    list.get(0) = "first";
    EXPECT_EQ(items(list), (std::vector<std::string>{"first", "", "third"}));
    // The sentinels keep their default values.
    EXPECT_EQ(list.head->element, "");
    EXPECT_EQ(list.tail->element, "");
}

TEST(UtilsListTest, ConstIndexPastTheEndYieldsDefaultWithoutGrowing)
{
    UTILS::List<std::string> list;
    list.push_back("a");
    const UTILS::List<std::string>& view = list;
    EXPECT_EQ(view[0], "a");
    EXPECT_EQ(view[1], "");
    EXPECT_EQ(view.get(40), "");
    EXPECT_EQ(list.size(), 1u);
}

struct ResizeCase {
    Nums initial;
    U32 n;
    Nums after;
};

TEST(UtilsListTest, ResizeAppendsUpToNPlusOneAndNeverShrinks)
{
    const ResizeCase cases[] = {
        {{}, 0, {0}},        {{}, 2, {0, 0, 0}},     {{4, 5}, 0, {4, 5}},
        {{4, 5}, 1, {4, 5}}, {{4, 5}, 2, {4, 5, 0}}, {{4}, 4, {4, 0, 0, 0, 0}},
    };
    for (const ResizeCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "size " << c.initial.size() << ", resize " << c.n);
        UTILS::List<U32> list;
        fill(list, c.initial);
        list.resize(c.n);
        EXPECT_EQ(items(list), c.after);
        EXPECT_TRUE(wellLinked(list));
    }
}

struct RemoveObjCase {
    Nums initial;
    U32 value;
    Nums after;
    bool found;
};

TEST(UtilsListTest, RemoveObjRemovesOnlyTheFirstEqualElement)
{
    const RemoveObjCase cases[] = {
        {{1, 2, 1, 3}, 1, {2, 1, 3}, true},
        {{1, 2, 3}, 3, {1, 2}, true},
        {{1, 2, 3}, 2, {1, 3}, true},
        {{1, 2}, 5, {1, 2}, false},
        // The sentinels hold 0 too; they never match.
        {{1, 2}, 0, {1, 2}, false},
        {{}, 0, {}, false},
        {{1, 0, 2}, 0, {1, 2}, true},
        {{4}, 4, {}, true},
    };
    for (const RemoveObjCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "size " << c.initial.size() << ", remove " << c.value);
        UTILS::List<U32> list;
        fill(list, c.initial);
        list.remove_obj(c.value);
        EXPECT_EQ(items(list), c.after);
        EXPECT_EQ(list.objfound, c.found);
        EXPECT_TRUE(wellLinked(list));
    }
}

TEST(UtilsListTest, RemoveObjOfDefaultValuesChangesNothing)
{
    int a = 1, b = 2;
    UTILS::List<int*> pointers;
    pointers.push_back(&a);
    pointers.push_back(&b);
    pointers.remove_obj(nullptr);
    EXPECT_EQ(items(pointers), (std::vector<int*>{&a, &b}));

    UTILS::List<std::string> texts;
    texts.push_back("x");
    texts.remove_obj("");
    EXPECT_EQ(items(texts), std::vector<std::string>{"x"});
    EXPECT_TRUE(wellLinked(texts));
}

TEST(UtilsListTest, PointerElementsMatchByIdentity)
{
    std::string first = "same", second = "same";
    UTILS::List<std::string*> list;
    list.push_back(&first);
    list.push_back(&second);
    list.remove_obj(&second);
    EXPECT_EQ(items(list), std::vector<std::string*>{&first});
}

enum Where { AT_ZEROTH, AT_FIRST, AT_END };

struct InsertCase {
    Nums initial;
    Where where;
    U32 value;
    Nums after;
    U32 foundIndex;
};

TEST(UtilsListTest, InsertPlacesAfterThePositionAndReturnsTheFirstEqual)
{
    const InsertCase cases[] = {
        {{1, 2}, AT_ZEROTH, 9, {9, 1, 2}, 0}, {{1, 2}, AT_END, 9, {1, 2, 9}, 2}, {{1, 2}, AT_FIRST, 9, {1, 9, 2}, 1},
        {{}, AT_ZEROTH, 9, {9}, 0},           {{}, AT_END, 9, {9}, 0},           {{5, 1}, AT_END, 5, {5, 1, 5}, 0},
    };
    for (const InsertCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "size " << c.initial.size() << ", where " << c.where);
        for (bool valueFirst : {true, false}) {
            UTILS::List<U32> list;
            fill(list, c.initial);
            UTILS::ListItr<U32> p = c.where == AT_ZEROTH  ? list.zeroth()
                                    : c.where == AT_FIRST ? list.first()
                                                          : list.end();
            UTILS::ListItr<U32> r = valueFirst ? list.insert(c.value, p) : list.insert(p, c.value);
            EXPECT_EQ(items(list), c.after);
            UTILS::ListItr<U32> expected = list.zeroth();
            expected += c.foundIndex + 1;
            EXPECT_TRUE(r == expected);
            EXPECT_EQ(*r, c.value);
            EXPECT_TRUE(wellLinked(list));
        }
    }
}

TEST(UtilsListTest, FindAndFindPreviousReportThroughObjfound)
{
    UTILS::List<U32> list;
    fill(list, Nums{4, 5, 6});

    UTILS::ListItr<U32> hit = list.find(5);
    EXPECT_TRUE(list.objfound);
    EXPECT_EQ(*hit, 5u);

    EXPECT_TRUE(list.find(7) == list.end());
    EXPECT_FALSE(list.objfound);

    EXPECT_TRUE(list.find(0) == list.end()) << "a sentinel's default value is not an element";
    EXPECT_FALSE(list.objfound);

    EXPECT_TRUE(list.findPrevious(4) == list.zeroth());
    EXPECT_TRUE(list.objfound);
    UTILS::ListItr<U32> before6 = list.findPrevious(6);
    EXPECT_EQ(*before6, 5u);

    EXPECT_TRUE(list.findPrevious(9) == list.end());
    EXPECT_FALSE(list.objfound);
}

TEST(UtilsListTest, CopyHoldsTheSameValuesInOrderAndIsIndependent)
{
    UTILS::List<std::string> source;
    fill(source, std::vector<std::string>{"a", "b", "c"});
    UTILS::List<std::string> copy(source);
    EXPECT_EQ(items(copy), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_TRUE(wellLinked(copy));
    copy[0] = "changed";
    copy.push_back("d");
    EXPECT_EQ(items(source), (std::vector<std::string>{"a", "b", "c"}));

    UTILS::List<std::string> target;
    fill(target, std::vector<std::string>{"x", "y", "z", "w"});
    target = source;
    EXPECT_EQ(items(target), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_TRUE(wellLinked(target));

    UTILS::List<std::string> empty;
    target = empty;
    EXPECT_TRUE(target.empty());
    EXPECT_TRUE(wellLinked(target));
}

TEST(UtilsListTest, SelfAssignmentLeavesTheListUnchanged)
{
    UTILS::List<std::string> list;
    fill(list, std::vector<std::string>{"a", "b", "c"});
    UTILS::List<std::string>& alias = list;
    UTILS::List<std::string>& result = (list = alias);
    EXPECT_EQ(&result, &list);
    EXPECT_EQ(items(list), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_TRUE(wellLinked(list));
}

TEST(UtilsListTest, PositionStopsPastTheEnd)
{
    UTILS::List<std::string> list;
    fill(list, std::vector<std::string>{"a", "b"});
    UTILS::ListItr<std::string> p = list.zeroth();
    EXPECT_FALSE(p.isPastEnd());
    p += 1;
    EXPECT_EQ(*p, "a");
    EXPECT_EQ(p->size(), 1u);
    p += 10;
    EXPECT_TRUE(p == list.end());
    EXPECT_TRUE(p.isPastEnd());
    EXPECT_EQ(p.retrieve(), "");
    EXPECT_EQ(p.operator->(), nullptr);
    ++p;
    p.advance();
    EXPECT_TRUE(p == list.end()) << "a step past the end stays there";
    // The default value past the end is not the tail sentinel's own value.
    EXPECT_NE(&p.retrieve(), &list.tail->element);
}

TEST(UtilsListTest, PositionStepsBackToZerothAndStays)
{
    UTILS::List<U32> list;
    fill(list, Nums{1, 2});
    UTILS::ListItr<U32> p = list.end();
    --p;
    EXPECT_EQ(*p, 2u);
    p--;
    EXPECT_EQ(*p, 1u);
    --p;
    EXPECT_TRUE(p == list.zeroth());
    --p;
    EXPECT_TRUE(p == list.zeroth());
    UTILS::ListItr<U32> q = p++;
    EXPECT_TRUE(q == list.zeroth());
    EXPECT_TRUE(p == list.first());
}

TEST(UtilsListTest, WritingThroughAPositionChangesTheElement)
{
    UTILS::List<U32> list;
    fill(list, Nums{1, 2});
    *list.begin() = 10;
    list.find(2).retrieve() = 20;
    EXPECT_EQ(items(list), (Nums{10, 20}));
}

TEST(UtilsListTest, PopFrontReturnsTheFirstElement)
{
    UTILS::List<std::string> list;
    fill(list, std::vector<std::string>{"a", "b"});
    EXPECT_EQ(list.pop_front(), "a");
    EXPECT_EQ(items(list), std::vector<std::string>{"b"});
    EXPECT_EQ(list.getCount(), 1u);
    EXPECT_EQ(list.pop_front(), "b");
    EXPECT_TRUE(list.empty());
    // On an empty list: a default value and no change.
    EXPECT_EQ(list.pop_front(), "");
    EXPECT_EQ(list.getCount(), 0u);
    EXPECT_TRUE(wellLinked(list));
}

TEST(UtilsListTest, EraseRemovesThePositionAndReturnsTheNext)
{
    UTILS::List<U32> list;
    fill(list, Nums{1, 2, 3});
    UTILS::ListItr<U32> next = list.erase(list.find(2));
    EXPECT_EQ(*next, 3u);
    EXPECT_EQ(items(list), (Nums{1, 3}));
    EXPECT_TRUE(list.erase(list.end()) == list.end());
    EXPECT_TRUE(list.erase(list.zeroth()) == list.zeroth());
    EXPECT_EQ(items(list), (Nums{1, 3}));
    EXPECT_TRUE(list.erase(list.find(3)) == list.end());
    EXPECT_EQ(items(list), Nums{1});
    EXPECT_TRUE(wellLinked(list));
}

TEST(UtilsListTest, AnyTwoListsCompareEqual)
{
    UTILS::List<U32> a, b;
    fill(a, Nums{1, 2, 3});
    fill(b, Nums{9});
    EXPECT_TRUE(a == b);
}

// An element whose equality never holds, not even for itself.
struct NeverEqual {
    int v = 0;
    bool operator==(const NeverEqual&) const { return false; }
};

TEST(UtilsListTest, ClearEmptiesEvenWhenElementsNeverCompareEqual)
{
    UTILS::List<NeverEqual> list;
    for (int i = 0; i < 3; ++i) {
        list.push_back(NeverEqual{i});
    }
    list.clear();
    EXPECT_TRUE(list.empty());
    EXPECT_TRUE(wellLinked(list));
    list.push_back(NeverEqual{5});
    list.makeEmpty();
    EXPECT_EQ(list.size(), 0u);
}

TEST_F(TrackedTest, LinkedPointerListNeverDeletesItsPointees)
{
    Tracked a(1), b(2), c(3);
    {
        UTILS::List<Tracked*> list;
        list.push_back(&a);
        list.push_back(&b);
        list.push_back(&c);
        UTILS::List<Tracked*> copy(list);
        EXPECT_EQ(items(copy), (std::vector<Tracked*>{&a, &b, &c})) << "a copy shares the pointers";
        list.remove_obj(&b);
        list.pop_front();
        copy.clear();
    }
    EXPECT_EQ(Tracked::live, 3);
    EXPECT_EQ(b.key, 2);
}

TEST_F(TrackedTest, LinkedValueListDestroysItsValuesAndSentinels)
{
    {
        UTILS::List<Tracked> list;
        for (int i = 0; i < 4; ++i) {
            list.push_back(Tracked(i));
        }
        list.remove_obj(Tracked(2));
        UTILS::List<Tracked> copy(list);
        copy[6].key = 60;
        EXPECT_EQ(copy.size(), 7u);
    }
    EXPECT_EQ(Tracked::live, 0);
}

}  // namespace

// Callback functors: calls through plain and member functors, result and argument
// conversion, copies, and the comparisons registries use to tell empty slots.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "base/ArrayList.h"
#include "base/Callback.h"

namespace {

// Exercises functors that wrap a plain function or an object with a member function behind one
// call signature. Small routines with distinguishable results are wrapped by makeFunctor, then
// called, copied, compared and stored in tables. Creator covers pointer results that need
// converting to a base, and Binary covers two-argument calls. The helpers fromFunction, fromMember
// and empty build the Binary values that the tests compare. Member functors refer to the caller's
// object, so that object must outlive them.
struct Product {
    virtual ~Product() {}
    int id = 0;
};
struct Marker {
    virtual ~Marker() {}
    int mark = 0;
};
// Product is the second base, so converting to it moves the address.
struct Widget : Marker, Product {};

// Shared by makeWidget and makeFromWide, which overwrite its id and return its address. A test
// must therefore read the id before the next creation.
Widget gWidget;

// The argument type comes first and the result type last, so a Creator is called with an unsigned
// short and returns a Product pointer.
typedef CBFunctor1wRet<unsigned short, Product*> Creator;
typedef CBFunctor2wRet<int, int, int> Binary;

Product* makeNothing(unsigned short)
{
    return nullptr;
}

// Returns the derived pointer, so wrapping it in a Creator requires an address adjustment on the
// way out.
Widget* makeWidget(unsigned short type)
{
    gWidget.id = type;
    return &gWidget;
}

// Takes a wider argument than the functor passes.
Product* makeFromWide(unsigned int type)
{
    // The added 1000 makes the result exceed what an unsigned short can hold when the largest
    // argument is passed.
    gWidget.id = static_cast<int>(type) + 1000;
    return &gWidget;
}

int add(int a, int b)
{
    return a + b;
}

int subtract(int a, int b)
{
    return a - b;
}

// Returns a narrower type than the functor's result.
short multiply(int a, int b)
{
    return static_cast<short>(a * b);
}

class Accumulator {
 public:
    explicit Accumulator(int base) : base_(base) {}
    int plus(int a, int b) { return base_ + a + b; }
    int minus(int a, int b) { return base_ - a - b; }
    // Tells the two arguments apart.
    int digits(int a, int b) { return base_ * 100 + a * 10 + b; }
    // Virtual, so a call through a pointer to this member must still reach an override in the
    // object's real class.
    virtual int scaled(int a, int b) { return base_ * (a + b); }
    virtual ~Accumulator() {}

 private:
    int base_;
};

class DoubleAccumulator : public Accumulator {
 public:
    explicit DoubleAccumulator(int base) : Accumulator(base) {}
    int scaled(int a, int b) override { return 2 * Accumulator::scaled(a, b); }
};

// The first argument is a null pointer that carries nothing but the wanted functor type.
Binary fromFunction(int (*f)(int, int))
{
    return makeFunctor(static_cast<Binary*>(nullptr), f);
}

Binary fromMember(Accumulator& obj, int (Accumulator::*m)(int, int))
{
    return makeFunctor(static_cast<Binary*>(nullptr), obj, m);
}

Binary empty()
{
    return Binary(static_cast<CBFunctorBase::DummyInit*>(nullptr));
}

// Tables and lists copy functors by value, and trivially copyable means that a bytewise copy is a
// full copy.
static_assert(std::is_trivially_copyable_v<Creator>, "functors are copied as plain data");
static_assert(std::is_trivially_copyable_v<Binary>, "functors are copied as plain data");
static_assert(sizeof(Creator) == sizeof(CBFunctorBase) + sizeof(Creator::Thunk),
              "one layout per signature: callee, area, thunk");
// Equal size is what allows a translator to be assigned to its base functor type: slicing then
// drops no data.
static_assert(sizeof(CBFunctionTranslator1wRet<unsigned short, Product*, Widget* (*)(unsigned short)>) ==
                  sizeof(Creator),
              "a translator adds no fields");
static_assert(sizeof(CBMemberTranslator2wRet<int, int, int, Accumulator, int (Accumulator::*)(int, int)>) ==
                  sizeof(Binary),
              "a translator adds no fields");

struct CallCase {
    const char* name;
    Binary functor;
    int a;
    int b;
    int expected;
};

// Expected values separate the routines and the argument order: digits on a base of 10 with 1 and
// 2 gives 10 * 100 + 10 + 2 = 1012, where swapped arguments would give 1021. The derived object
// gives 2 * 3 * (1 + 2) = 18, which shows virtual dispatch.
TEST(CallbackTest, CallsReachTheWrappedRoutine)
{
    Accumulator ten(10), hundred(100);
    DoubleAccumulator derived(3);
    const CallCase cases[] = {
        {"add", fromFunction(add), 2, 3, 5},
        {"subtract", fromFunction(subtract), 2, 3, -1},
        {"narrower result", makeFunctor(static_cast<Binary*>(nullptr), multiply), 6, 7, 42},
        {"member on ten", fromMember(ten, &Accumulator::plus), 1, 2, 13},
        {"member on hundred", fromMember(hundred, &Accumulator::plus), 1, 2, 103},
        {"other member", fromMember(hundred, &Accumulator::minus), 1, 2, 97},
        {"member, argument order", fromMember(ten, &Accumulator::digits), 1, 2, 1012},
        {"virtual member", fromMember(ten, &Accumulator::scaled), 1, 2, 30},
        {"virtual member, derived object", fromMember(derived, &Accumulator::scaled), 1, 2, 18},
    };
    for (const CallCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.functor(c.a, c.b), c.expected);
        Binary copy = c.functor;
        EXPECT_EQ(copy(c.a, c.b), c.expected) << "a copy calls the same routine";
    }
}

TEST(CallbackTest, MemberFunctorSeesTheObjectAsItIsAtCallTime)
{
    Accumulator acc(1);
    Binary f = fromMember(acc, &Accumulator::plus);
    EXPECT_EQ(f(0, 0), 1);
    // Assigns into the same object, so its address stays valid. The functor then gives 50, which
    // shows that it refers to the object and holds no copy.
    acc = Accumulator(50);
    EXPECT_EQ(f(0, 0), 50);
}

TEST(CallbackTest, DerivedResultArrivesAsTheBasePointerToTheSameObject)
{
    Creator create = makeFunctor(static_cast<Creator*>(nullptr), makeWidget);
    Product* p = create(17);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p, static_cast<Product*>(&gWidget));
    // Compared as void pointers to see the raw addresses. Comparing the typed pointers would
    // convert the Widget pointer first and hide the offset.
    EXPECT_NE(static_cast<void*>(p), static_cast<void*>(&gWidget)) << "the base sits at an offset";
    EXPECT_EQ(p->id, 17);
    EXPECT_EQ(dynamic_cast<Widget*>(p), &gWidget);
}

TEST(CallbackTest, ArgumentConvertsToTheRoutinesParameter)
{
    Creator create = makeFunctor(static_cast<Creator*>(nullptr), makeFromWide);
    // 66535 does not fit in 16 bits, so this result shows that the value was widened before the
    // addition.
    EXPECT_EQ(create(65535)->id, 65535 + 1000);
}

TEST(CallbackTest, NullResultIsReturnedUnchanged)
{
    Creator create = makeFunctor(static_cast<Creator*>(nullptr), makeNothing);
    EXPECT_EQ(create(4), nullptr);
}

// Calling an empty functor is defined here: it returns a null pointer or zero and does not jump
// through a null address.
TEST(CallbackTest, EmptyFunctorCallYieldsADefaultResult)
{
    Creator none(nullptr);
    EXPECT_EQ(none(4), nullptr);
    EXPECT_EQ(empty()(1, 2), 0);
}

// The stored bytes must be zero as well as the pointers, since a functor's area takes part in
// comparisons.
TEST(CallbackTest, EmptyFunctorHoldsNothing)
{
    Binary none = empty();
    EXPECT_EQ(none.getCallee(), nullptr);
    EXPECT_EQ(none.getFunc(), nullptr);
    const unsigned char zeros[CBFunctorBase::MEM_FUNC_SIZE] = {};
    EXPECT_EQ(std::memcmp(none.getMemFunc(), zeros, sizeof zeros), 0);
}

struct EqualityCase {
    const char* name;
    Binary lhs;
    Binary rhs;
    bool equal;
};

// Two functors are equal when both the object and the routine match; changing either one makes
// them differ. Both operators are checked so that they stay exact opposites.
TEST(CallbackTest, EqualityTellsEmptySlotsAndDistinctRoutines)
{
    Accumulator one(1), two(2);
    const EqualityCase cases[] = {
        {"empty, empty", empty(), empty(), true},
        {"function, empty", fromFunction(add), empty(), false},
        {"empty, function", empty(), fromFunction(add), false},
        {"same function", fromFunction(add), fromFunction(add), true},
        {"different functions", fromFunction(add), fromFunction(subtract), false},
        {"same object and member", fromMember(one, &Accumulator::plus), fromMember(one, &Accumulator::plus), true},
        {"same virtual member", fromMember(one, &Accumulator::scaled), fromMember(one, &Accumulator::scaled), true},
        {"other object", fromMember(one, &Accumulator::plus), fromMember(two, &Accumulator::plus), false},
        {"other member", fromMember(one, &Accumulator::plus), fromMember(one, &Accumulator::minus), false},
        {"member, empty", fromMember(one, &Accumulator::plus), empty(), false},
        {"empty, member", empty(), fromMember(one, &Accumulator::plus), false},
        {"member, function", fromMember(one, &Accumulator::plus), fromFunction(add), false},
        {"function, member", fromFunction(add), fromMember(one, &Accumulator::plus), false},
    };
    for (const EqualityCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.lhs == c.rhs, c.equal);
        EXPECT_EQ(c.lhs != c.rhs, !c.equal);
    }
}

TEST(CallbackTest, TranslatorStoredAsItsBaseTypeStillMatchesAndCalls)
{
    Creator stored(nullptr);
    CBFunctionTranslator1wRet<unsigned short, Product*, Widget* (*)(unsigned short)> translator(makeWidget);
    // Slices the translator down to a Creator. The copy must still compare equal to it and convert
    // the Widget result correctly when called.
    stored = translator;
    EXPECT_TRUE(stored == translator);
    EXPECT_TRUE(stored != Creator(nullptr));
    EXPECT_EQ(stored(3), static_cast<Product*>(&gWidget));
}

// Sets the area from raw bytes, as a functor holding a shorter member pointer would.
class RawFunctor : public CBFunctorBase {
 public:
    RawFunctor(const void* callee, const void* bytes, std::size_t size) : CBFunctorBase(callee, nullptr, bytes, size) {}
};

TEST(CallbackTest, AreaBeyondAShortMemberPointerIsZeroed)
{
    int object = 0;
    // The two arrays agree in the first four bytes and differ from index 4 on. With size 4 the
    // functors must be equal because the rest is zeroed; with size 5 the differing byte counts and
    // they must not be.
    const unsigned char left[16] = {1, 2, 3, 4, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA};
    const unsigned char right[16] = {1,    2,    3,    4,    0x55, 0x55, 0x55, 0x55,
                                     0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55};
    RawFunctor a(&object, left, 4), b(&object, right, 4);
    EXPECT_TRUE(a == b);
    const unsigned char expected[16] = {1, 2, 3, 4};
    EXPECT_EQ(std::memcmp(a.getMemFunc(), expected, sizeof expected), 0);

    RawFunctor c(&object, left, 5), d(&object, right, 5);
    EXPECT_TRUE(c != d);
}

// The order itself depends on addresses, so no fixed sequence is expected. What is required is
// that plain and empty functors come before member functors and that two functors are related in
// exactly one way.
TEST(CallbackTest, OrderingIsStrictAndPutsPlainFunctionsFirst)
{
    Accumulator one(1), two(2);
    const std::vector<Binary> plain = {empty(), fromFunction(add), fromFunction(subtract)};
    const std::vector<Binary> members = {fromMember(one, &Accumulator::plus), fromMember(one, &Accumulator::minus),
                                         fromMember(two, &Accumulator::plus)};
    for (const Binary& p : plain) {
        for (const Binary& m : members) {
            EXPECT_TRUE(p < m);
            EXPECT_FALSE(m < p);
        }
    }
    std::vector<Binary> all = plain;
    all.insert(all.end(), members.begin(), members.end());
    for (size_t i = 0; i < all.size(); ++i) {
        for (size_t j = 0; j < all.size(); ++j) {
            SCOPED_TRACE(::testing::Message() << i << " vs " << j);
            // Adds three truth values. A sum of 0 would mean an unordered pair and 2 a
            // contradiction; on the diagonal, equality must be the one that holds.
            const int relations = (all[i] < all[j]) + (all[j] < all[i]) + (all[i] == all[j]);
            EXPECT_EQ(relations, 1) << "exactly one of less, greater, equal";
        }
    }
    EXPECT_FALSE(fromFunction(add) < fromFunction(add));
}

TEST(CallbackTest, RegistryTableTellsFilledSlotsFromEmptyOnes)
{
    // A table built with every slot empty, filled at registration, read by comparing
    // each slot with an empty functor before calling it.
    Binary table[4] = {};
    table[1] = fromFunction(add);
    Accumulator acc(5);
    table[3] = fromMember(acc, &Accumulator::plus);
    const Binary none = empty();
    std::vector<int> results;
    for (const Binary& slot : table) {
        // The comparison is what separates an empty slot from a routine that returns zero, as a
        // call on an empty slot would give 0 too. The filled slots give 1 + 1 = 2 and 5 + 1 + 1 =
        // 7.
        results.push_back(slot == none ? -1 : slot(1, 1));
    }
    EXPECT_EQ(results, (std::vector<int>{-1, 2, -1, 7}));
}

TEST(CallbackTest, FunctorsSurviveBeingCopiedByAGrowingArrayList)
{
    Accumulator acc(100);
    // Constructed with 1 and then given five functors of both kinds, so the entries must keep
    // their order and still work after the list has grown.
    ArrayList<Binary> creators(1);
    creators.add(fromFunction(add));
    creators.add(fromMember(acc, &Accumulator::minus));
    creators.add(fromFunction(subtract));
    creators.add(fromMember(acc, &Accumulator::plus));
    creators.add(makeFunctor(static_cast<Binary*>(nullptr), multiply));
    // Results for the arguments 4 and 3 in order of insertion: 4 + 3, 100 - 4 - 3, 4 - 3, 100 + 4
    // + 3 and 4 * 3.
    const int expected[] = {7, 93, 1, 107, 12};
    ASSERT_EQ(creators.getCount(), 5);
    for (U16 i = 0; i < creators.getCount(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(creators.get(i)(4, 3), expected[i]);
    }
    EXPECT_TRUE(creators.get(1) == fromMember(acc, &Accumulator::minus));
}

}  // namespace

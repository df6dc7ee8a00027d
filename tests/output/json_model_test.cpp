// The JSON value model: member order, the "Legacy Message" exception, views that convert,
// deep copies and moves, the equality the storage lists rely on, and the cell texts of tables.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "output/json/Elements.h"

using namespace json;

namespace {

// Checks how the JSON value model behaves by building values, reading them back through
// conversions, and comparing member order, texts and sizes. The two helpers serve many of the
// tests: one lists member names in stored order, the other reads a string member through const
// access. Const matters throughout: a mutable index or conversion may add a member or replace a
// value, while a const one reports a mismatch on standard output and leaves the value alone. That
// is why tests cast to const before reading and capture standard output around lookups that should
// fail. Each test builds its own values, so none depends on another having run.
std::vector<std::string> names(const Object& object)
{
    std::vector<std::string> out;
    for (Object::const_iterator it = object.Begin(); it != object.End(); ++it) {
        out.push_back(it->name);
    }
    return out;
}

// Because the parameter is const, the read-only index and conversion are chosen, so reading here
// cannot add the member or change its kind. The text is returned by value and does not depend on
// the object's lifetime.
std::string stringAt(const Object& object, const std::string& name)
{
    const UnknownElement& element = object[name];
    const String& s = element;
    return s.Value();
}

}  // namespace

TEST(JsonObject, MembersKeepTheOrderOfFirstAssignment)
{
    Object object;
    object["b"] = String("1");
    object["a"] = String("2");
    object["c"] = Number(3);
    // Assigning to a name already present replaces its value in place. "b" stays first instead of
    // moving behind "c", and the size stays 3.
    object["b"] = String("again");
    EXPECT_EQ((std::vector<std::string>{"b", "a", "c"}), names(object));
    EXPECT_EQ("again", stringAt(object, "b"));
    EXPECT_EQ(3u, object.Size());
}

TEST(JsonObject, LegacyMessageMayRepeat)
{
    Object object;
    object["Legacy Message"] = String("first");
    object["x"] = Number(1);
    // For this name the mutable index appends a new member even though one exists, so the list
    // becomes three long. With any ordinary name, this line would have overwritten the first
    // value.
    object["Legacy Message"] = String("second");
    ASSERT_EQ((std::vector<std::string>{"Legacy Message", "x", "Legacy Message"}), names(object));
    // A lookup by name yields one element, so the repeats are told apart by position: the first is
    // at the start, and two steps lead past "x" to the second.
    Object::const_iterator it = object.Begin();
    EXPECT_EQ("first", static_cast<const String&>(it->element).Value());
    ++it;
    ++it;
    EXPECT_EQ("second", static_cast<const String&>(it->element).Value());

    // Even unassigned (Null) repeats are separate members.
    Object nulls;
    // The bare index expression already appends a Null member. The next line appends another one
    // and fills that, giving size 2 with the text in the second place.
    nulls["Legacy Message"];
    nulls["Legacy Message"] = String("set");
    ASSERT_EQ(2u, nulls.Size());
    EXPECT_EQ("set", static_cast<const String&>((++nulls.Begin())->element).Value());
}

TEST(JsonObject, InsertOfAnExistingNameComplainsAndKeepsTheFirstValue)
{
    Object object;
    object.Insert(Object::Member("k", String("old")));
    // The complaint goes to standard output during the call, so capturing has to start before the
    // insert.
    testing::internal::CaptureStdout();
    // Unlike assignment through the index, Insert refuses an existing name. It returns the
    // position of the member already there, whose value remains "old".
    Object::iterator it = object.Insert(Object::Member("k", String("new")));
    EXPECT_EQ("\nObject member already exists\n", testing::internal::GetCapturedStdout());
    EXPECT_EQ("k", it->name);
    EXPECT_EQ(1u, object.Size());
    EXPECT_EQ("old", stringAt(object, "k"));
}

TEST(JsonObject, InsertAfterAPositionAndErase)
{
    Object object;
    object["a"] = Number(1);
    object["c"] = Number(3);
    // The second argument is the position to insert after, not before as in the standard
    // containers. Passing the position of "a" gives a, b, c; inserting before it would give b, a,
    // c.
    Object::iterator it = object.Insert(Object::Member("b", Number(2)), object.Begin());
    EXPECT_EQ("b", it->name);
    EXPECT_EQ((std::vector<std::string>{"a", "b", "c"}), names(object));
    // Erase hands back the position following the removed member, here "c", so a loop can go on
    // from it.
    Object::iterator next = object.Erase(object.Find("b"));
    EXPECT_EQ("c", next->name);
    EXPECT_EQ((std::vector<std::string>{"a", "c"}), names(object));
    EXPECT_TRUE(object.Find("zz") == object.End());
}

TEST(JsonObject, AppendingAnObjectToItselfDuplicatesOnlyLegacyMessages)
{
    Object object;
    object["a"] = Number(1);
    object["Legacy Message"] = String("m");
    testing::internal::CaptureStdout();
    // Source and target are one object, so the append has to stop at the members present at the
    // start. "a" is refused with a single message and "Legacy Message" is repeated once, so two
    // members become three. Visiting newly added members too would keep adding repeats.
    object += object;
    EXPECT_EQ("\nObject member already exists\n", testing::internal::GetCapturedStdout());
    EXPECT_EQ((std::vector<std::string>{"a", "Legacy Message", "Legacy Message"}), names(object));
}

TEST(JsonObject, ReadOnlyLookupOfAMissingName)
{
    Object object;
    object["a"] = String("x");
    object["b"] = String("last");
    const Object& view = object;
    testing::internal::CaptureStdout();
    // A read-only lookup cannot create the member, so it reports the miss and falls back to the
    // last one, "b", whose text is "last". The size check below confirms nothing was added.
    EXPECT_EQ("last", stringAt(view, "missing"));
    EXPECT_EQ("\nObject member not found\n", testing::internal::GetCapturedStdout());
    EXPECT_EQ(2u, object.Size());
}

TEST(JsonArray, MutableIndexGrowsWithNulls)
{
    Array array;
    array.Insert(Number(1));
    array.Insert(Number(2));
    // Writing index 5 of a two-element array fills indexes 2 to 4 with Null and creates the sixth
    // element.
    array[5] = String("six");
    ASSERT_EQ(6u, array.Size());
    for (unsigned long i = 2; i < 5; ++i) {
        EXPECT_TRUE(array[i] == UnknownElement(Null())) << i;
    }
    EXPECT_EQ("six", static_cast<const String&>(array[5]).Value());

    Array resized;
    // The argument is the highest index that must exist, not a count: Resize(3) provides indexes 0
    // to 3, which is four elements. The smaller call afterwards does not shrink the array.
    resized.Resize(3);
    EXPECT_EQ(4u, resized.Size());
    resized.Resize(1);
    EXPECT_EQ(4u, resized.Size());
}

TEST(JsonArray, ReadOnlyIndexPastTheEnd)
{
    Array array;
    array.Insert(Number(7));
    array.Insert(Number(8));
    // The const view is needed because the same index on the mutable array would grow it instead
    // of reporting.
    const Array& view = array;
    testing::internal::CaptureStdout();
    // Index 9 is past the end, so the last element, 8, is returned after the message. The empty
    // array below has no last element and yields a Null.
    const Number& n = view[9];
    EXPECT_EQ("\nArray out of bounds\n", testing::internal::GetCapturedStdout());
    EXPECT_EQ(8, n.Value());

    const Array empty;
    testing::internal::CaptureStdout();
    EXPECT_TRUE(empty[0] == UnknownElement(Null()));
    EXPECT_EQ("\nArray out of bounds\n", testing::internal::GetCapturedStdout());
}

TEST(JsonElement, MutableViewReplacesAnotherKind)
{
    UnknownElement element = String("text");
    // A mutable conversion to another kind discards the old value: the text is gone and the
    // element now holds an empty object.
    Object& object = element;
    EXPECT_TRUE(object.Empty());
    element["k"] = Number(1);
    const Object& after = element;
    EXPECT_EQ(1u, after.Size());

    UnknownElement number = Number(4);
    // When the kind already matches, the same conversion leaves the value as it is, so 4 is still
    // there.
    Number& same = number;
    EXPECT_EQ(4, same.Value());
}

TEST(JsonElement, ConstViewOfAnotherKindComplainsAndChangesNothing)
{
    const UnknownElement element = Number(9);
    testing::internal::CaptureStdout();
    // A const element cannot be replaced, so the mismatch is reported and the reference refers to
    // an empty string value. The element itself must still equal 9 afterwards.
    const String& s = element;
    EXPECT_EQ("\nBad Cast\n", testing::internal::GetCapturedStdout());
    EXPECT_TRUE(s.Value().empty());
    EXPECT_TRUE(element == UnknownElement(Number(9)));
}

TEST(JsonElement, CopiesAreDeepAndSelfAssignmentIsSafe)
{
    Object original;
    // Chained mutable lookups build the path as they go: "inner" is created first, and indexing it
    // makes it an object that can take "leaf".
    original["inner"]["leaf"] = String("v");
    Object copy = original;
    // If the copy shared its subtree with the original, this write would show up in the original,
    // where the next line still expects "v".
    copy["inner"]["leaf"] = String("changed");
    EXPECT_EQ("v", static_cast<const String&>(static_cast<const Object&>(original)["inner"]["leaf"]).Value());

    UnknownElement element = original;
    // Self-assignment must not release the value before it has been copied, or the subtree read
    // below would be lost.
    element = element;
    EXPECT_EQ("v", static_cast<const String&>(static_cast<const UnknownElement&>(element)["inner"]["leaf"]).Value());

    // A value assigned from inside its own subtree.
    element = static_cast<const UnknownElement&>(element)["inner"];
    // The element has become what was stored under "inner", so "leaf" now sits directly below it.
    // The source was part of the tree being replaced, so it has to be secured before that tree
    // goes.
    EXPECT_EQ("v", static_cast<const String&>(static_cast<const UnknownElement&>(element)["leaf"]).Value());
}

// Two objects, or two arrays, count as equal even with different contents, while scalars are
// compared by value and different kinds are unequal. A comparison with == therefore proves nothing
// about the contents of a container, and other tests check names, sizes or texts instead.
TEST(JsonElement, EqualityAsTheStorageListsUseIt)
{
    Object withA;
    withA["a"] = Number(1);
    Object withB;
    withB["b"] = String("x");
    Array oneElement;
    oneElement.Insert(Number(1));

    struct Case {
        const char* what;
        UnknownElement left;
        UnknownElement right;
        bool equal;
    };
    const Case cases[] = {
        {"objects with different members", withA, withB, true},
        {"arrays with different elements", oneElement, Array(), true},
        {"number flags are not compared", Number(5, Number::HexDump), Number(5), true},
        {"numbers by value", Number(5), Number(6), false},
        {"number never equals real number", Number(5), RealNumber(5), false},
        {"strings by value", String("a"), String("a"), true},
        {"different strings", String("a"), String("b"), false},
        {"booleans", Boolean(true), Boolean(true), true},
        {"nulls", Null(), Null(), true},
        {"null and object", Null(), Object(), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.equal, c.left == c.right) << c.what;
        // Inequality is checked on the same pairs so that the two operators cannot drift apart.
        EXPECT_EQ(!c.equal, c.left != c.right) << c.what;
    }
}

// A negative Number shows as 255, or 0xFF with the hex flag, while signedNumber keeps the sign.
// RealNumber covers the unsigned range beyond LONG_MAX: 1ULL << 63 prints as 9223372036854775808,
// one more than the largest Number in the table.
TEST(JsonElement, CellTexts)
{
    struct Case {
        UnknownElement value;
        const char* text;
        ElementType type;
    };
    const Case cases[] = {
        {Array(), "<Array>", TYPE_NONNUMBER},
        {Object(), "<Object>", TYPE_NONNUMBER},
        {Number(-3), "255", TYPE_NUMBER},
        {Number(-3, Number::HexDump), "0xFF", TYPE_NUMBER},
        {Number(26, Number::HexDump), "0x1A", TYPE_NUMBER},
        {Number(26), "26", TYPE_NUMBER},
        {Number(LONG_MAX), "9223372036854775807", TYPE_NUMBER},
        {RealNumber(5, RealNumber::NoDecimal), "5", TYPE_NUMBER},
        {RealNumber(ULLONG_MAX, RealNumber::NoDecimal), "18446744073709551615", TYPE_NUMBER},
        {RealNumber(1ULL << 63, RealNumber::NoDecimal), "9223372036854775808", TYPE_NUMBER},
        {signedNumber(-20), "-20", TYPE_NUMBER},
        {signedNumber(LLONG_MIN), "-9223372036854775808", TYPE_NUMBER},
        {String("Onln"), "Onln", TYPE_NONNUMBER},
        {Boolean(true), "true", TYPE_NONNUMBER},
        {Boolean(false), "false", TYPE_NONNUMBER},
        {Null(), "<Null>", TYPE_NONNUMBER},
    };
    for (const Case& c : cases) {
        UnknownElement::const_toStringVisitor constVisitor;
        c.value.Accept(constVisitor);
        EXPECT_EQ(c.text, constVisitor.str);
        EXPECT_EQ(c.type, constVisitor.type) << c.text;

        // The table entry is const, so the mutable visitor needs a copy to work on. Both visitors
        // must produce the same text and type.
        UnknownElement copy = c.value;
        UnknownElement::toStringVisitor visitor;
        copy.Accept(visitor);
        EXPECT_EQ(c.text, visitor.str);
        EXPECT_EQ(c.type, visitor.type) << c.text;
    }
}

TEST(JsonElement, MovesGiveTheTreesAndPositionsOfCopies)
{
    // Each step inserts a copy into one tree and moves a twin into the other: the trees
    // and the returned positions (the first equal member or element) must agree.
    const char* const texts[] = {"a", "b", "a", "c", "b"};
    Array copied, moved;
    Object copiedObject, movedObject;
    for (const char* text : texts) {
        Array::iterator c = copied.Insert(String(text));
        UnknownElement twin = String(text);
        Array::iterator m = moved.Insert(std::move(twin));
        EXPECT_TRUE(twin == UnknownElement(Null())) << text;
        EXPECT_EQ(static_cast<const String&>(*c).Value(), static_cast<const String&>(*m).Value()) << text;

        // The repeatable name lets all five texts go in; an ordinary name would be refused from
        // the second round on.
        Object::Member member("Legacy Message", String(text));
        // The copying insert has to come first, because the move on the next line takes the
        // member's contents.
        Object::iterator co = copiedObject.Insert(member);
        Object::iterator mo = movedObject.Insert(std::move(member));
        EXPECT_EQ(static_cast<const String&>(co->element).Value(), static_cast<const String&>(mo->element).Value());
    }
    ASSERT_EQ(copied.Size(), moved.Size());
    for (unsigned long i = 0; i < copied.Size(); ++i) {
        EXPECT_TRUE(copied[i] == moved[i]) << i;
    }
    EXPECT_EQ(names(copiedObject), names(movedObject));

    // The position returned is the first equal one, not the new one.
    Array::iterator again = moved.Insert(UnknownElement(String("a")));
    // "a" is already stored at indexes 0 and 2, so adding it once more returns index 0.
    EXPECT_TRUE(again == moved.Begin());
}

TEST(JsonElement, MovedFromValuesAreEmptyAndMovesFromOwnSubtreeAreSafe)
{
    Object original;
    original["inner"]["leaf"] = String("v");
    original["n"] = Number(2);

    UnknownElement element = std::move(original);
    // The source of the move stays a valid, empty object, while both members are found in the
    // target.
    EXPECT_TRUE(original.Empty());
    const Object& held = element;
    EXPECT_EQ(2u, held.Size());

    // A value moved in from inside its own subtree.
    element = std::move(static_cast<UnknownElement&>(element["inner"]));
    EXPECT_EQ("v", static_cast<const String&>(static_cast<const UnknownElement&>(element)["leaf"]).Value());

    Object outer;
    outer["child"]["x"] = Number(1);
    // The new value lives inside the object it replaces, so it must be taken out before the old
    // members are destroyed. Only the child's member "x" remains.
    outer = std::move(static_cast<Object&>(outer["child"]));
    EXPECT_EQ((std::vector<std::string>{"x"}), names(outer));

    Array rows;
    rows.Insert(Number(1));
    Array taken(std::move(rows));
    EXPECT_TRUE(rows.Empty());
    EXPECT_EQ(1u, taken.Size());
    // An array that was moved from must still accept new elements.
    rows.Insert(Number(5));
    EXPECT_EQ(1u, rows.Size());
}

TEST(JsonElement, NullValuesShareNothingThatChanges)
{
    // Every Null looks alike; turning one into another kind leaves the others Null.
    Array array;
    array.Resize(2);
    array[0]["k"] = Number(1);
    // The copy is taken while index 2 is still Null, and the next line turns that element into a
    // string. The copy must not follow the change.
    UnknownElement copy = array[2];
    array[2] = String("s");
    EXPECT_TRUE(array[1] == UnknownElement(Null()));
    EXPECT_TRUE(copy == UnknownElement(Null()));
    EXPECT_TRUE(UnknownElement() == UnknownElement(Null()));
    EXPECT_EQ(1u, static_cast<const Object&>(array[0]).Size());
}

TEST(JsonObject, SwapExchangesMembers)
{
    Object a, b;
    a["x"] = Number(1);
    a["y"] = Number(2);
    b["z"] = String("3");
    a.swap(b);
    EXPECT_EQ((std::vector<std::string>{"z"}), names(a));
    EXPECT_EQ((std::vector<std::string>{"x", "y"}), names(b));
    // Writing after the swap shows that the exchanged object still works: x and y from the other
    // side plus w make three.
    b["w"] = Number(4);
    EXPECT_EQ(3u, b.Size());

    Array first, second;
    first.Insert(Number(1));
    first.swap(second);
    EXPECT_TRUE(first.Empty());
    EXPECT_EQ(1u, second.Size());
}

TEST(JsonElement, PrintedNumbersAreThoseOfTheFormatter)
{
    // The digits are made without printf: they must match its "%ld", "0x%X" and "%llu".
    const long numbers[] = {0,        1,          9,           10,           99,       255, 4095,
                            0xABCDEF, 0xFFFFFFFF, 0x100000000, 0x1234567890, LONG_MAX, -1,  LONG_MIN};
    for (long n : numbers) {
        // Negative input is shown as 255 in both forms, so the expected text is built from 255: -1
        // and LONG_MIN both give "255" and "0xFF".
        long shown = n < 0 ? 255 : n;
        char plain[64], hex[64];
        std::snprintf(plain, sizeof plain, "%ld", shown);
        // The hex form shows the low 32 bits only: 0x1234567890 becomes "0x34567890" and
        // 0x100000000 becomes "0x0".
        std::snprintf(hex, sizeof hex, "0x%X", static_cast<unsigned int>(shown));
        EXPECT_EQ(plain, formatNumber(Number(n), false)) << n;
        // Hex output needs both the flag on the number and the true argument; the other three
        // combinations print decimal.
        EXPECT_EQ(plain, formatNumber(Number(n, Number::HexDump), false)) << n;
        EXPECT_EQ(plain, formatNumber(Number(n), true)) << n;
        EXPECT_EQ(hex, formatNumber(Number(n, Number::HexDump), true)) << n;
    }
    unsigned long long reals[] = {0, 7, 1000000000000ULL, 1ULL << 63, ULLONG_MAX};
    for (unsigned long long r : reals) {
        char text[64];
        std::snprintf(text, sizeof text, "%llu", r);
        EXPECT_EQ(text, formatRealNumber(RealNumber(r))) << r;
    }
}

TEST(JsonElement, ScalarsKeepValueAndFlagsThroughMovesCopiesAndGrowth)
{
    // Members and elements are moved when their parent grows, with a moved array, and
    // when a value is taken from its own subtree: each keeps its value and flags.
    struct Case {
        const char* what;
        UnknownElement value;
        const char* cell;
    };
    const Case cases[] = {
        {"short string", String("Onln"), "Onln"},
        {"string longer than the short-string buffer", String("a text of more than fifteen bytes"),
         "a text of more than fifteen bytes"},
        {"hex number", Number(26, Number::HexDump), "0x1A"},
        {"real number", RealNumber(1ULL << 63), "9223372036854775808"},
        {"boolean", Boolean(true), "true"},
    };
    auto cellOf = [](const UnknownElement& element) {
        UnknownElement::const_toStringVisitor visitor;
        element.Accept(visitor);
        return visitor.str;
    };
    for (const Case& c : cases) {
        Array array;
        array.Insert(c.value);
        Object object;
        object["first"] = c.value;
        // Forty further entries make both containers grow while the tested value sits in first
        // place, so it is carried along whenever storage is enlarged.
        for (int i = 0; i < 40; ++i) {
            array.Insert(Number(i));
            object["m" + std::to_string(i)] = String("filler");
        }
        // The cell text is compared rather than the element, because equality ignores number
        // flags: a lost hex flag would show here as "26" instead of "0x1A".
        EXPECT_EQ(c.cell, cellOf(array[0])) << c.what;
        EXPECT_EQ(c.cell, cellOf(object["first"])) << c.what;

        Array moved(std::move(array));
        Array copied = moved;
        EXPECT_EQ(c.cell, cellOf(moved[0])) << c.what;
        EXPECT_EQ(c.cell, cellOf(copied[0])) << c.what;

        UnknownElement holder = object;
        // The holder ends up as the scalar itself after its value is moved out of its own object.
        // The lines below repeat this with a copy instead of a move.
        holder = std::move(static_cast<UnknownElement&>(holder["first"]));
        EXPECT_EQ(c.cell, cellOf(holder)) << c.what;
        UnknownElement again = object;
        again = static_cast<const UnknownElement&>(again)["first"];
        EXPECT_EQ(c.cell, cellOf(again)) << c.what;
        EXPECT_TRUE(again == c.value) << c.what;
    }
}

// The JSON value model: member order, the "Legacy Message" exception, views that convert,
// deep copies, the equality the storage lists rely on, and the cell texts of tables.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "output/json/Elements.h"

using namespace json;

namespace {

std::vector<std::string> names(const Object& object)
{
    std::vector<std::string> out;
    for (Object::const_iterator it = object.Begin(); it != object.End(); ++it) {
        out.push_back(it->name);
    }
    return out;
}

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
    object["Legacy Message"] = String("second");
    ASSERT_EQ((std::vector<std::string>{"Legacy Message", "x", "Legacy Message"}), names(object));
    Object::const_iterator it = object.Begin();
    EXPECT_EQ("first", static_cast<const String&>(it->element).Value());
    ++it;
    ++it;
    EXPECT_EQ("second", static_cast<const String&>(it->element).Value());

    // Even unassigned (Null) repeats are separate members.
    Object nulls;
    nulls["Legacy Message"];
    nulls["Legacy Message"] = String("set");
    ASSERT_EQ(2u, nulls.Size());
    EXPECT_EQ("set", static_cast<const String&>((++nulls.Begin())->element).Value());
}

TEST(JsonObject, InsertOfAnExistingNameComplainsAndKeepsTheFirstValue)
{
    Object object;
    object.Insert(Object::Member("k", String("old")));
    testing::internal::CaptureStdout();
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
    Object::iterator it = object.Insert(Object::Member("b", Number(2)), object.Begin());
    EXPECT_EQ("b", it->name);
    EXPECT_EQ((std::vector<std::string>{"a", "b", "c"}), names(object));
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
    EXPECT_EQ("last", stringAt(view, "missing"));
    EXPECT_EQ("\nObject member not found\n", testing::internal::GetCapturedStdout());
    EXPECT_EQ(2u, object.Size());
}

TEST(JsonArray, MutableIndexGrowsWithNulls)
{
    Array array;
    array.Insert(Number(1));
    array.Insert(Number(2));
    array[5] = String("six");
    ASSERT_EQ(6u, array.Size());
    for (unsigned long i = 2; i < 5; ++i) {
        EXPECT_TRUE(array[i] == UnknownElement(Null())) << i;
    }
    EXPECT_EQ("six", static_cast<const String&>(array[5]).Value());

    Array resized;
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
    const Array& view = array;
    testing::internal::CaptureStdout();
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
    Object& object = element;
    EXPECT_TRUE(object.Empty());
    element["k"] = Number(1);
    const Object& after = element;
    EXPECT_EQ(1u, after.Size());

    UnknownElement number = Number(4);
    Number& same = number;
    EXPECT_EQ(4, same.Value());
}

TEST(JsonElement, ConstViewOfAnotherKindComplainsAndChangesNothing)
{
    const UnknownElement element = Number(9);
    testing::internal::CaptureStdout();
    const String& s = element;
    EXPECT_EQ("\nBad Cast\n", testing::internal::GetCapturedStdout());
    EXPECT_TRUE(s.Value().empty());
    EXPECT_TRUE(element == UnknownElement(Number(9)));
}

TEST(JsonElement, CopiesAreDeepAndSelfAssignmentIsSafe)
{
    Object original;
    original["inner"]["leaf"] = String("v");
    Object copy = original;
    copy["inner"]["leaf"] = String("changed");
    EXPECT_EQ("v", static_cast<const String&>(static_cast<const Object&>(original)["inner"]["leaf"]).Value());

    UnknownElement element = original;
    element = element;
    EXPECT_EQ("v", static_cast<const String&>(static_cast<const UnknownElement&>(element)["inner"]["leaf"]).Value());

    // A value assigned from inside its own subtree.
    element = static_cast<const UnknownElement&>(element)["inner"];
    EXPECT_EQ("v", static_cast<const String&>(static_cast<const UnknownElement&>(element)["leaf"]).Value());
}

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
        EXPECT_EQ(!c.equal, c.left != c.right) << c.what;
    }
}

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

        UnknownElement copy = c.value;
        UnknownElement::toStringVisitor visitor;
        copy.Accept(visitor);
        EXPECT_EQ(c.text, visitor.str);
        EXPECT_EQ(c.type, visitor.type) << c.text;
    }
}

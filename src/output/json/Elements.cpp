#include "output/json/Elements.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <utility>

namespace json {

namespace {

// The model's own complaints go straight to standard output, outside the writers.
void complain(const char* text)
{
    std::fputs(text, stdout);
    std::fputs("\n", stdout);
}

const char kLegacyMessage[] = "Legacy Message";

}  // namespace

// ---- implementation objects -------------------------------------------------------

class UnknownElement::Imp {
 public:
    virtual ~Imp() {}
    virtual Imp* Clone() const = 0;
    virtual bool Compare(const Imp& imp) const = 0;
    virtual void Accept(ConstVisitor& visitor) const = 0;
    virtual void Accept(Visitor& visitor) = 0;
};

class UnknownElement::CastVisitor : public Visitor {
 public:
    void Visit(Array&) override {}
    void Visit(Object&) override {}
    void Visit(Number&) override {}
    void Visit(RealNumber&) override {}
    void Visit(String&) override {}
    void Visit(Boolean&) override {}
    void Visit(Null&) override {}
};

class UnknownElement::ConstCastVisitor : public ConstVisitor {
 public:
    void Visit(const Array&) override {}
    void Visit(const Object&) override {}
    void Visit(const Number&) override {}
    void Visit(const RealNumber&) override {}
    void Visit(const String&) override {}
    void Visit(const Boolean&) override {}
    void Visit(const Null&) override {}
};

template <typename ElementTypeT>
class UnknownElement::CastVisitor_T : public CastVisitor {
 public:
    using CastVisitor::Visit;
    void Visit(ElementTypeT& element) override { m_pElement = &element; }
    ElementTypeT* m_pElement = nullptr;
};

template <typename ElementTypeT>
class UnknownElement::ConstCastVisitor_T : public ConstCastVisitor {
 public:
    using ConstCastVisitor::Visit;
    void Visit(const ElementTypeT& element) override { m_pElement = &element; }
    const ElementTypeT* m_pElement = nullptr;
};

template <typename ElementTypeT>
class UnknownElement::Imp_T : public UnknownElement::Imp {
 public:
    explicit Imp_T(const ElementTypeT& element) : m_Element(element) {}
    explicit Imp_T(ElementTypeT&& element) : m_Element(std::move(element)) {}

    Imp* Clone() const override { return new Imp_T<ElementTypeT>(*this); }

    bool Compare(const Imp& imp) const override
    {
        ConstCastVisitor_T<ElementTypeT> castVisitor;
        imp.Accept(castVisitor);
        return castVisitor.m_pElement != nullptr && m_Element == *castVisitor.m_pElement;
    }

    void Accept(ConstVisitor& visitor) const override { visitor.Visit(m_Element); }
    void Accept(Visitor& visitor) override { visitor.Visit(m_Element); }

 private:
    ElementTypeT m_Element;
};

// ---- UnknownElement ---------------------------------------------------------------

namespace {

UnknownElement::Imp* sharedNull();

}  // namespace

// Declared before the first Null value is made, so that its copies share it too.
template <>
UnknownElement::Imp* UnknownElement::Imp_T<Null>::Clone() const
{
    return sharedNull();
}

namespace {

// Null holds nothing: every Null value shares one implementation object, so that the
// many Null members and moved-from values cost no allocation. It is never freed.
UnknownElement::Imp* sharedNull()
{
    static UnknownElement::Imp* const null = new UnknownElement::Imp_T<Null>(Null());
    return null;
}

void release(UnknownElement::Imp* imp)
{
    if (imp != sharedNull()) {
        delete imp;
    }
}

}  // namespace

UnknownElement::UnknownElement() : m_pImp(sharedNull()) {}
UnknownElement::UnknownElement(const UnknownElement& unknown) : m_pImp(unknown.m_pImp->Clone()) {}
UnknownElement::UnknownElement(UnknownElement&& unknown) noexcept : m_pImp(unknown.m_pImp)
{
    unknown.m_pImp = sharedNull();
}
UnknownElement::UnknownElement(const Object& object) : m_pImp(new Imp_T<Object>(object)) {}
UnknownElement::UnknownElement(Object&& object) : m_pImp(new Imp_T<Object>(std::move(object))) {}
UnknownElement::UnknownElement(const Array& array) : m_pImp(new Imp_T<Array>(array)) {}
UnknownElement::UnknownElement(Array&& array) : m_pImp(new Imp_T<Array>(std::move(array))) {}
UnknownElement::UnknownElement(const Number& number) : m_pImp(new Imp_T<Number>(number)) {}
UnknownElement::UnknownElement(const RealNumber& number) : m_pImp(new Imp_T<RealNumber>(number)) {}
UnknownElement::UnknownElement(const Boolean& boolean) : m_pImp(new Imp_T<Boolean>(boolean)) {}
UnknownElement::UnknownElement(const String& string) : m_pImp(new Imp_T<String>(string)) {}
UnknownElement::UnknownElement(String&& string) : m_pImp(new Imp_T<String>(std::move(string))) {}
UnknownElement::UnknownElement(const Null&) : m_pImp(sharedNull()) {}

UnknownElement::~UnknownElement()
{
    release(m_pImp);
}

UnknownElement& UnknownElement::operator=(const UnknownElement& unknown)
{
    // Clone first: the source may live inside the subtree that is about to go.
    Imp* clone = unknown.m_pImp->Clone();
    release(m_pImp);
    m_pImp = clone;
    return *this;
}

UnknownElement& UnknownElement::operator=(UnknownElement&& unknown) noexcept
{
    // Taken over first, for the same reason: the source may live in the old subtree.
    Imp* taken = unknown.m_pImp;
    unknown.m_pImp = sharedNull();
    release(m_pImp);
    m_pImp = taken;
    return *this;
}

template <typename ElementTypeT>
ElementTypeT& UnknownElement::ConvertTo()
{
    CastVisitor_T<ElementTypeT> castVisitor;
    Accept(castVisitor);
    if (castVisitor.m_pElement == nullptr) {
        *this = ElementTypeT();
        Accept(castVisitor);
    }
    return *castVisitor.m_pElement;
}

template <typename ElementTypeT>
const ElementTypeT& UnknownElement::CastTo() const
{
    ConstCastVisitor_T<ElementTypeT> castVisitor;
    Accept(castVisitor);
    if (castVisitor.m_pElement == nullptr) {
        complain("\nBad Cast");
        // Nobody views a value as a kind it does not have; hand out a fresh value.
        static const ElementTypeT fallback{};
        return fallback;
    }
    return *castVisitor.m_pElement;
}

UnknownElement::operator const Object&() const
{
    return CastTo<Object>();
}
UnknownElement::operator const Array&() const
{
    return CastTo<Array>();
}
UnknownElement::operator const Number&() const
{
    return CastTo<Number>();
}
UnknownElement::operator const RealNumber&() const
{
    return CastTo<RealNumber>();
}
UnknownElement::operator const Boolean&() const
{
    return CastTo<Boolean>();
}
UnknownElement::operator const String&() const
{
    return CastTo<String>();
}
UnknownElement::operator const Null&() const
{
    return CastTo<Null>();
}

UnknownElement::operator Object&()
{
    return ConvertTo<Object>();
}
UnknownElement::operator Array&()
{
    return ConvertTo<Array>();
}
UnknownElement::operator Number&()
{
    return ConvertTo<Number>();
}
UnknownElement::operator RealNumber&()
{
    return ConvertTo<RealNumber>();
}
UnknownElement::operator Boolean&()
{
    return ConvertTo<Boolean>();
}
UnknownElement::operator String&()
{
    return ConvertTo<String>();
}
UnknownElement::operator Null&()
{
    return ConvertTo<Null>();
}

UnknownElement& UnknownElement::operator[](std::string_view key)
{
    Object& object = ConvertTo<Object>();
    return object[key];
}

const UnknownElement& UnknownElement::operator[](std::string_view key) const
{
    const Object& object = CastTo<Object>();
    return object[key];
}

UnknownElement& UnknownElement::operator[](unsigned long index)
{
    Array& array = ConvertTo<Array>();
    return array[index];
}

const UnknownElement& UnknownElement::operator[](unsigned long index) const
{
    const Array& array = CastTo<Array>();
    return array[index];
}

void UnknownElement::Accept(ConstVisitor& visitor) const
{
    const Imp* imp = m_pImp;
    imp->Accept(visitor);
}

void UnknownElement::Accept(Visitor& visitor)
{
    m_pImp->Accept(visitor);
}

bool UnknownElement::operator==(const UnknownElement& element) const
{
    return m_pImp->Compare(*element.m_pImp);
}

// ---- Object -----------------------------------------------------------------------

Object::Member::Member(const std::string& nameIn, const UnknownElement& elementIn) : name(nameIn), element(elementIn) {}
Object::Member::Member(const std::string& nameIn, UnknownElement&& elementIn)
    : name(nameIn), element(std::move(elementIn))
{
}

bool Object::Member::operator==(const Member& member) const
{
    return name == member.name && element == member.element;
}

Object::Object() {}
Object::Object(const Object& object) : m_Members(object.m_Members) {}
Object::Object(Object&& object)
{
    swap(object);
}
Object& Object::operator=(const Object& object)
{
    if (this != &object) {
        // Copied first: the source may be a member of this object.
        Members copy(object.m_Members);
        m_Members.swap(copy);
    }
    return *this;
}
Object& Object::operator=(Object&& object)
{
    if (this != &object) {
        // Emptied first: the source may be a member of this object.
        Object taken(std::move(object));
        swap(taken);
    }
    return *this;
}
Object::~Object() {}

void Object::swap(Object& object)
{
    m_Members.swap(object.m_Members);
}

Object::iterator Object::Find(std::string_view name)
{
    iterator it = m_Members.begin();
    for (; it != m_Members.end(); ++it) {
        if (it->name == name) {
            break;
        }
    }
    return it;
}

Object::const_iterator Object::Find(std::string_view name) const
{
    const_iterator it = m_Members.begin();
    for (; it != m_Members.end(); ++it) {
        if (it->name == name) {
            break;
        }
    }
    return it;
}

namespace {

// The first of the members or elements equal to the given one; the end when none is.
template <typename Items, typename Item>
typename Items::iterator firstEqual(Items& items, const Item& item)
{
    typename Items::iterator it = items.begin();
    while (it != items.end() && !(*it == item)) {
        ++it;
    }
    return it;
}

// Room for a few at the first addition: most objects and arrays hold a handful.
template <typename Items>
void makeRoom(Items& items)
{
    if (items.capacity() == 0) {
        items.reserve(4);
    }
}

}  // namespace

Object::iterator Object::Insert(const Member& member)
{
    return Insert(Member(member));
}

Object::iterator Object::Insert(Member&& member)
{
    bool legacy = member.name == kLegacyMessage;
    if (!legacy) {
        iterator it = Find(member.name);
        if (it != End()) {
            complain("\nObject member already exists");
            return it;
        }
    }
    makeRoom(m_Members);
    m_Members.push_back(std::move(member));
    // The result is the first member equal to the added one, as with a copy; only a
    // "Legacy Message" can have one before it, every other name is held once.
    return legacy ? firstEqual(m_Members, m_Members.back()) : m_Members.end() - 1;
}

Object::iterator Object::Insert(const Member& member, iterator itWhere)
{
    // "Legacy Message" may occur any number of times.
    if (member.name != kLegacyMessage) {
        iterator it = Find(member.name);
        if (it != End()) {
            complain("\nObject member already exists");
            return it;
        }
    }
    // Directly after the position (at the end: last).
    Member copy(member);
    iterator at = itWhere == End() ? End() : itWhere + 1;
    m_Members.insert(at, std::move(copy));
    return firstEqual(m_Members, member);
}

Object::iterator Object::Erase(iterator itWhere)
{
    if (itWhere == End()) {
        return itWhere;
    }
    return m_Members.erase(itWhere);
}

Object& Object::operator+=(const Object& object)
{
    // A copy first: adding an object to itself must not walk what it appends.
    Members members(object.m_Members);
    for (iterator it = members.begin(); it != members.end(); ++it) {
        Insert(*it);
    }
    return *this;
}

UnknownElement& Object::operator[](std::string_view name)
{
    if (name != kLegacyMessage) {
        iterator it = Find(name);
        if (it != End()) {
            return it->element;
        }
    }
    // Appended directly: "Legacy Message" members are never looked up, each is new.
    makeRoom(m_Members);
    m_Members.emplace_back();
    Member& added = m_Members.back();
    added.name.assign(name.data(), name.size());
    return added.element;
}

const UnknownElement& Object::operator[](std::string_view name) const
{
    const_iterator it = Find(name);
    if (it == End()) {
        complain("\nObject member not found");
        if (m_Members.empty()) {
            static const UnknownElement nullElement;
            return nullElement;
        }
        return m_Members.back().element;
    }
    return it->element;
}

void Object::Clear()
{
    // Emptied first: a value of a member may be the object that clears this one.
    Members gone;
    gone.swap(m_Members);
}

bool Object::operator==(const Object&) const
{
    return true;
}

// ---- Array ------------------------------------------------------------------------

Array::Array() {}
Array::Array(const Array& array) : m_Elements(array.m_Elements) {}
Array::Array(Array&& array)
{
    swap(array);
}
Array& Array::operator=(const Array& array)
{
    if (this != &array) {
        // Copied first: the source may be an element of this array.
        Elements copy(array.m_Elements);
        m_Elements.swap(copy);
    }
    return *this;
}
Array& Array::operator=(Array&& array)
{
    if (this != &array) {
        // Emptied first: the source may be an element of this array.
        Array taken(std::move(array));
        swap(taken);
    }
    return *this;
}
Array::~Array() {}

void Array::swap(Array& array)
{
    m_Elements.swap(array.m_Elements);
}

Array::iterator Array::Insert(const UnknownElement& element)
{
    return Insert(UnknownElement(element));
}

Array::iterator Array::Insert(UnknownElement&& element)
{
    // As with a copy: appended, and the result is the first element equal to it.
    makeRoom(m_Elements);
    m_Elements.push_back(std::move(element));
    return firstEqual(m_Elements, m_Elements.back());
}

Array::iterator Array::Insert(const UnknownElement& element, iterator itWhere)
{
    UnknownElement copy(element);
    iterator at = itWhere == End() ? End() : itWhere + 1;
    m_Elements.insert(at, std::move(copy));
    return firstEqual(m_Elements, element);
}

Array::iterator Array::Erase(iterator itWhere)
{
    if (itWhere == End()) {
        return itWhere;
    }
    return m_Elements.erase(itWhere);
}

void Array::Resize(unsigned long n)
{
    if (n >= m_Elements.size()) {
        m_Elements.resize(n + 1);
    }
}

UnknownElement& Array::operator[](unsigned long index)
{
    if (index >= m_Elements.size()) {
        Resize(index);
    }
    return m_Elements[index];
}

const UnknownElement& Array::operator[](unsigned long index) const
{
    if (index >= m_Elements.size()) {
        complain("\nArray out of bounds");
        if (m_Elements.empty()) {
            static const UnknownElement nullElement;
            return nullElement;
        }
        return m_Elements.back();
    }
    return m_Elements[index];
}

void Array::Clear()
{
    Elements gone;
    gone.swap(m_Elements);
}

bool Array::operator==(const Array&) const
{
    return true;
}

// ---- printed forms and cell texts -------------------------------------------------

// Plain digits without the formatter: every number cell of every table comes here.
std::string formatNumber(const Number& number, bool withHex)
{
    long value = number.Value();
    if (value < 0) {
        value = 255;
    }
    char buf[32];
    if (withHex && (number.getFlags() & Number::HexDump) != 0) {
        char* end = std::to_chars(buf + 2, buf + sizeof(buf), static_cast<unsigned int>(value), 16).ptr;
        std::transform(buf + 2, end, buf + 2, [](char c) { return c >= 'a' ? static_cast<char>(c - 'a' + 'A') : c; });
        buf[0] = '0';
        buf[1] = 'x';
        return std::string(buf, end);
    }
    return std::string(buf, std::to_chars(buf, buf + sizeof(buf), value).ptr);
}

std::string formatRealNumber(const RealNumber& number)
{
    char buf[32];
    if ((number.getFlags() & RealNumber::Signed) != 0) {
        const auto value = static_cast<long long>(number.Value());
        return std::string(buf, std::to_chars(buf, buf + sizeof(buf), value).ptr);
    }
    return std::string(buf, std::to_chars(buf, buf + sizeof(buf), number.Value()).ptr);
}

void CellText::set(std::string_view text, ElementType kind)
{
    str = text;
    type = kind;
}
void CellText::own(std::string&& text)
{
    m_text = std::move(text);
    set(m_text, TYPE_NUMBER);
}
void CellText::Visit(const Array&)
{
    set("<Array>", TYPE_NONNUMBER);
}
void CellText::Visit(const Object&)
{
    set("<Object>", TYPE_NONNUMBER);
}
void CellText::Visit(const Number& number)
{
    own(formatNumber(number, true));
}
void CellText::Visit(const RealNumber& number)
{
    own(formatRealNumber(number));
}
void CellText::Visit(const String& string)
{
    set(string.Value(), TYPE_NONNUMBER);
}
void CellText::Visit(const Boolean& boolean)
{
    set(boolean.Value() ? "true" : "false", TYPE_NONNUMBER);
}
void CellText::Visit(const Null&)
{
    set("<Null>", TYPE_NONNUMBER);
}

namespace {

// The cell of a value, held as a text of the visitor's own.
template <typename VisitorT, typename ValueT>
void setCell(VisitorT& v, const ValueT& value)
{
    CellText cell;
    cell.Visit(value);
    v.str.assign(cell.str);
    v.type = cell.type;
}

}  // namespace

void UnknownElement::toStringVisitor::Visit(Array& array)
{
    setCell(*this, array);
}
void UnknownElement::toStringVisitor::Visit(Object& object)
{
    setCell(*this, object);
}
void UnknownElement::toStringVisitor::Visit(Number& number)
{
    setCell(*this, number);
}
void UnknownElement::toStringVisitor::Visit(RealNumber& number)
{
    setCell(*this, number);
}
void UnknownElement::toStringVisitor::Visit(String& string)
{
    setCell(*this, string);
}
void UnknownElement::toStringVisitor::Visit(Boolean& boolean)
{
    setCell(*this, boolean);
}
void UnknownElement::toStringVisitor::Visit(Null& null)
{
    setCell(*this, null);
}

void UnknownElement::const_toStringVisitor::Visit(const Array& array)
{
    setCell(*this, array);
}
void UnknownElement::const_toStringVisitor::Visit(const Object& object)
{
    setCell(*this, object);
}
void UnknownElement::const_toStringVisitor::Visit(const Number& number)
{
    setCell(*this, number);
}
void UnknownElement::const_toStringVisitor::Visit(const RealNumber& number)
{
    setCell(*this, number);
}
void UnknownElement::const_toStringVisitor::Visit(const String& string)
{
    setCell(*this, string);
}
void UnknownElement::const_toStringVisitor::Visit(const Boolean& boolean)
{
    setCell(*this, boolean);
}
void UnknownElement::const_toStringVisitor::Visit(const Null& null)
{
    setCell(*this, null);
}

}  // namespace json

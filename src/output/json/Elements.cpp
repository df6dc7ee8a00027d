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

// The contents of two lists change places; the sentinels go with them.
template <typename T>
void swapLists(UTILS::List<T>& a, UTILS::List<T>& b)
{
    std::swap(a.head, b.head);
    std::swap(a.tail, b.tail);
    std::swap(a.count, b.count);
    std::swap(a.objfound, b.objfound);
}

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
// many members and list sentinels that are Null cost no allocation. It is never freed.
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

UnknownElement& UnknownElement::operator[](const std::string& key)
{
    Object& object = ConvertTo<Object>();
    return object[key];
}

const UnknownElement& UnknownElement::operator[](const std::string& key) const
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
    m_Members = object.m_Members;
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
    swapLists(m_Members, object.m_Members);
}

// Compared in place: a Finder would copy the name for every look-up.
Object::iterator Object::Find(const std::string& name)
{
    iterator it = m_Members.begin();
    for (; it != m_Members.end(); ++it) {
        if (it->name == name) {
            break;
        }
    }
    return it;
}

Object::const_iterator Object::Find(const std::string& name) const
{
    const_iterator it = m_Members.begin();
    for (; it != m_Members.end(); ++it) {
        if (it->name == name) {
            break;
        }
    }
    return it;
}

Object::iterator Object::Insert(const Member& member)
{
    return Insert(Member(member));
}

Object::iterator Object::Insert(Member&& member)
{
    if (member.name != kLegacyMessage) {
        iterator it = Find(member.name);
        if (it != End()) {
            complain("\nObject member already exists");
            return it;
        }
    }
    // Linked as a fresh member and filled by a move; the result is the first member
    // equal to it, as with a copied one.
    m_Members.push_back(Member());
    Member& added = m_Members.tail->prev->element;
    added = std::move(member);
    return m_Members.find(added);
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
    return m_Members.insert(member, itWhere);
}

Object::iterator Object::Erase(iterator itWhere)
{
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

UnknownElement& Object::operator[](const std::string& name)
{
    iterator it = End();
    if (name != kLegacyMessage) {
        it = Find(name);
    }
    if (it == End()) {
        // Appended directly: the insert-and-find path could locate an earlier
        // "Legacy Message" member with an equal (Null) value instead of the new one.
        m_Members.push_back(Member());
        it = iterator(m_Members.tail->prev);
        it->name = name;
    }
    return it->element;
}

const UnknownElement& Object::operator[](const std::string& name) const
{
    const_iterator it = Find(name);
    if (it == End()) {
        complain("\nObject member not found");
        if (m_Members.empty()) {
            static const UnknownElement nullElement;
            return nullElement;
        }
        return m_Members.tail->prev->element.element;
    }
    return it->element;
}

void Object::Clear()
{
    m_Members.clear();
}

bool Object::operator==(const Object& object) const
{
    return m_Members == object.m_Members;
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
    m_Elements = array.m_Elements;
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
    swapLists(m_Elements, array.m_Elements);
}

Array::iterator Array::Insert(const UnknownElement& element)
{
    return Insert(UnknownElement(element));
}

Array::iterator Array::Insert(UnknownElement&& element)
{
    // As with a copy: appended, and the result is the first element equal to it.
    m_Elements.push_back(UnknownElement());
    UnknownElement& added = m_Elements.tail->prev->element;
    added = std::move(element);
    return m_Elements.find(added);
}

Array::iterator Array::Insert(const UnknownElement& element, iterator itWhere)
{
    return m_Elements.insert(element, itWhere);
}

Array::iterator Array::Erase(iterator itWhere)
{
    return m_Elements.erase(itWhere);
}

void Array::Resize(unsigned long n)
{
    if (n >= m_Elements.size()) {
        m_Elements.resize(static_cast<U32>(n));
    }
}

UnknownElement& Array::operator[](unsigned long index)
{
    return m_Elements[static_cast<U32>(index)];
}

const UnknownElement& Array::operator[](unsigned long index) const
{
    if (index >= m_Elements.size()) {
        complain("\nArray out of bounds");
        if (m_Elements.empty()) {
            static const UnknownElement nullElement;
            return nullElement;
        }
        return m_Elements.tail->prev->element;
    }
    return m_Elements[static_cast<U32>(index)];
}

void Array::Clear()
{
    m_Elements.clear();
}

bool Array::operator==(const Array& array) const
{
    return m_Elements == array.m_Elements;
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
    return std::string(buf, std::to_chars(buf, buf + sizeof(buf), number.Value()).ptr);
}

namespace {

template <typename VisitorT>
void setCell(VisitorT& v, const std::string& str, ElementType type)
{
    v.str = str;
    v.type = type;
}

}  // namespace

void UnknownElement::toStringVisitor::Visit(Array&)
{
    setCell(*this, "<Array>", TYPE_NONNUMBER);
}
void UnknownElement::toStringVisitor::Visit(Object&)
{
    setCell(*this, "<Object>", TYPE_NONNUMBER);
}
void UnknownElement::toStringVisitor::Visit(Number& number)
{
    setCell(*this, formatNumber(number, true), TYPE_NUMBER);
}
void UnknownElement::toStringVisitor::Visit(RealNumber& number)
{
    setCell(*this, formatRealNumber(number), TYPE_NUMBER);
}
void UnknownElement::toStringVisitor::Visit(String& string)
{
    setCell(*this, string.Value(), TYPE_NONNUMBER);
}
void UnknownElement::toStringVisitor::Visit(Boolean& boolean)
{
    setCell(*this, boolean.Value() ? "true" : "false", TYPE_NONNUMBER);
}
void UnknownElement::toStringVisitor::Visit(Null&)
{
    setCell(*this, "<Null>", TYPE_NONNUMBER);
}

void UnknownElement::const_toStringVisitor::Visit(const Array&)
{
    setCell(*this, "<Array>", TYPE_NONNUMBER);
}
void UnknownElement::const_toStringVisitor::Visit(const Object&)
{
    setCell(*this, "<Object>", TYPE_NONNUMBER);
}
void UnknownElement::const_toStringVisitor::Visit(const Number& number)
{
    setCell(*this, formatNumber(number, true), TYPE_NUMBER);
}
void UnknownElement::const_toStringVisitor::Visit(const RealNumber& number)
{
    setCell(*this, formatRealNumber(number), TYPE_NUMBER);
}
void UnknownElement::const_toStringVisitor::Visit(const String& string)
{
    setCell(*this, string.Value(), TYPE_NONNUMBER);
}
void UnknownElement::const_toStringVisitor::Visit(const Boolean& boolean)
{
    setCell(*this, boolean.Value() ? "true" : "false", TYPE_NONNUMBER);
}
void UnknownElement::const_toStringVisitor::Visit(const Null&)
{
    setCell(*this, "<Null>", TYPE_NONNUMBER);
}

}  // namespace json

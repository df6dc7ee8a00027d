#pragma once
// The JSON value model of every result: ordered objects, arrays, scalars that carry
// display flags, and Null, held through one type-erased value with deep-copy semantics.
// Moves hand a value over without copying it; a moved-from value is Null.
// There is no parser: trees are built in code and printed by the writers.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace json {

class Visitor;
class ConstVisitor;
class Object;
class Array;
class Null;
template <typename DataTypeT>
class TrivialType_T;

typedef TrivialType_T<long> Number;
// An unsigned 64-bit integer (sizes, addresses), not a floating value.
typedef TrivialType_T<unsigned long long> RealNumber;
typedef TrivialType_T<std::string> String;
typedef TrivialType_T<bool> Boolean;

// Alignment class of a value in text tables: left (non-number) or right (number).
enum _ElementType { TYPE_DEFAULT = 0, TYPE_NONNUMBER = 1, TYPE_NUMBER = 2 };
typedef _ElementType ElementType;

class UnknownElement {
 public:
    UnknownElement();
    UnknownElement(const UnknownElement& unknown);
    UnknownElement(UnknownElement&& unknown) noexcept;
    UnknownElement(const Object& object);
    UnknownElement(Object&& object);
    UnknownElement(const Array& array);
    UnknownElement(Array&& array);
    UnknownElement(const Number& number);
    UnknownElement(const RealNumber& number);
    UnknownElement(const Boolean& boolean);
    UnknownElement(const String& string);
    UnknownElement(String&& string);
    UnknownElement(const Null& null);
    ~UnknownElement();

    UnknownElement& operator=(const UnknownElement& unknown);
    UnknownElement& operator=(UnknownElement&& unknown) noexcept;

    // Const views: a value of another kind prints "Bad Cast" and stays as it is.
    operator const Object&() const;
    operator const Array&() const;
    operator const Number&() const;
    operator const RealNumber&() const;
    operator const Boolean&() const;
    operator const String&() const;
    operator const Null&() const;

    // Mutable views: a value of another kind is replaced by a fresh value of the kind.
    operator Object&();
    operator Array&();
    operator Number&();
    operator RealNumber&();
    operator Boolean&();
    operator String&();
    operator Null&();

    UnknownElement& operator[](std::string_view key);
    const UnknownElement& operator[](std::string_view key) const;
    UnknownElement& operator[](unsigned long index);
    const UnknownElement& operator[](unsigned long index) const;

    void Accept(ConstVisitor& visitor) const;
    void Accept(Visitor& visitor);

    bool operator==(const UnknownElement& element) const;
    bool operator!=(const UnknownElement& element) const { return !(*this == element); }

    class Imp;
    template <typename ElementTypeT>
    class Imp_T;
    class CastVisitor;
    class ConstCastVisitor;
    template <typename ElementTypeT>
    class CastVisitor_T;
    template <typename ElementTypeT>
    class ConstCastVisitor_T;
    class toStringVisitor;
    class const_toStringVisitor;

 private:
    template <typename ElementTypeT>
    ElementTypeT& ConvertTo();
    template <typename ElementTypeT>
    const ElementTypeT& CastTo() const;

    Imp* m_pImp;
};

class Object {
 public:
    struct Member {
        Member(const std::string& nameIn = std::string(), const UnknownElement& elementIn = UnknownElement());
        Member(const std::string& nameIn, UnknownElement&& elementIn);
        Member(const Member& other) = default;
        Member(Member&& other) = default;
        Member& operator=(const Member& other) = default;
        Member& operator=(Member&& other) = default;

        bool operator==(const Member& member) const;
        bool operator!=(const Member& member) const { return !(*this == member); }

        std::string name;
        UnknownElement element;
    };

    // Held in one block: a member is found by a short scan, and a reference to a value
    // stays valid only until the next member is added (the values' own contents stay put).
    typedef std::vector<Member> Members;
    typedef Members::iterator iterator;
    typedef Members::const_iterator const_iterator;

    Object();
    Object(const Object& object);
    Object(Object&& object);
    Object& operator=(const Object& object);
    Object& operator=(Object&& object);
    ~Object();

    // Exchanges the members of two objects without copying them.
    void swap(Object& object);

    iterator Begin() { return m_Members.begin(); }
    iterator End() { return m_Members.end(); }
    const_iterator Begin() const { return m_Members.begin(); }
    const_iterator End() const { return m_Members.end(); }

    unsigned long Size() const { return m_Members.size(); }
    bool Empty() const { return m_Members.empty(); }

    iterator Find(std::string_view name);
    const_iterator Find(std::string_view name) const;

    iterator Insert(const Member& member);
    iterator Insert(Member&& member);
    iterator Insert(const Member& member, iterator itWhere);
    iterator Erase(iterator itWhere);

    Object& operator+=(const Object& object);

    UnknownElement& operator[](std::string_view name);
    const UnknownElement& operator[](std::string_view name) const;

    void Clear();

    // Any two objects compare equal: the storage lists look only at the kind.
    bool operator==(const Object& object) const;

 private:
    Members m_Members;
};

class Array {
 public:
    // Held in one block, as the members of an object.
    typedef std::vector<UnknownElement> Elements;
    typedef Elements::iterator iterator;
    typedef Elements::const_iterator const_iterator;

    Array();
    Array(const Array& array);
    Array(Array&& array);
    Array& operator=(const Array& array);
    Array& operator=(Array&& array);
    ~Array();

    // Exchanges the elements of two arrays without copying them.
    void swap(Array& array);

    iterator Begin() { return m_Elements.begin(); }
    iterator End() { return m_Elements.end(); }
    const_iterator Begin() const { return m_Elements.begin(); }
    const_iterator End() const { return m_Elements.end(); }

    iterator Insert(const UnknownElement& element);
    iterator Insert(UnknownElement&& element);
    iterator Insert(const UnknownElement& element, iterator itWhere);
    iterator Erase(iterator itWhere);

    // At least n: grows to n + 1 elements; a smaller n changes nothing.
    void Resize(unsigned long n);

    unsigned long Size() const { return m_Elements.size(); }
    bool Empty() const { return m_Elements.empty(); }

    UnknownElement& operator[](unsigned long index);
    const UnknownElement& operator[](unsigned long index) const;

    void Clear();

    // Any two arrays compare equal, as with objects.
    bool operator==(const Array& array) const;

 private:
    Elements m_Elements;
};

template <typename DataTypeT>
class TrivialType_T {
 public:
    // Signed: a RealNumber whose bits are a signed value (a temperature below zero).
    enum TypeFlags { TypeDefault = 0, HexDump = 1, NoDecimal = 2, Signed = 4 };

    TrivialType_T(const DataTypeT& t = DataTypeT(), TypeFlags flag = TypeDefault) : m_tValue(t), flags(flag) {}
    TrivialType_T(DataTypeT&& t, TypeFlags flag = TypeDefault) : m_tValue(std::move(t)), flags(flag) {}
    TrivialType_T(const TrivialType_T& other) = default;
    TrivialType_T(TrivialType_T&& other) = default;
    TrivialType_T& operator=(const TrivialType_T& other) = default;
    TrivialType_T& operator=(TrivialType_T&& other) = default;

    operator DataTypeT&() { return Value(); }
    operator const DataTypeT&() const { return Value(); }

    DataTypeT& Value() { return m_tValue; }
    const DataTypeT& Value() const { return m_tValue; }

    TypeFlags getFlags() const { return flags; }

    // Flags only change how a value prints; equality looks at the value alone.
    bool operator==(const TrivialType_T& trivial) const { return m_tValue == trivial.m_tValue; }

 private:
    DataTypeT m_tValue;
    TypeFlags flags;
};

class Null {
 public:
    bool operator==(const Null&) const { return true; }
};

class Visitor {
 public:
    virtual ~Visitor() {}
    virtual void Visit(Array& array) = 0;
    virtual void Visit(Object& object) = 0;
    virtual void Visit(Number& number) = 0;
    virtual void Visit(RealNumber& number) = 0;
    virtual void Visit(String& string) = 0;
    virtual void Visit(Boolean& boolean) = 0;
    virtual void Visit(Null& null) = 0;
};

class ConstVisitor {
 public:
    virtual ~ConstVisitor() {}
    virtual void Visit(const Array& array) = 0;
    virtual void Visit(const Object& object) = 0;
    virtual void Visit(const Number& number) = 0;
    virtual void Visit(const RealNumber& number) = 0;
    virtual void Visit(const String& string) = 0;
    virtual void Visit(const Boolean& boolean) = 0;
    virtual void Visit(const Null& null) = 0;
};

// What a value shows in one cell of a text table, and its alignment: a string value's
// text is viewed where it is, a number's made and held here (so a CellText is not copied).
class CellText : public ConstVisitor {
 public:
    CellText() = default;
    explicit CellText(const UnknownElement& element) { element.Accept(*this); }
    CellText(const CellText&) = delete;
    CellText& operator=(const CellText&) = delete;

    void Visit(const Array& array) override;
    void Visit(const Object& object) override;
    void Visit(const Number& number) override;
    void Visit(const RealNumber& number) override;
    void Visit(const String& string) override;
    void Visit(const Boolean& boolean) override;
    void Visit(const Null& null) override;

    std::string_view str;
    ElementType type = TYPE_DEFAULT;

 private:
    void set(std::string_view text, ElementType kind);
    void own(std::string&& text);

    std::string m_text;
};

// Cell texts of the text tables: what a value shows in one cell, and its alignment.
class UnknownElement::toStringVisitor : public Visitor {
 public:
    void Visit(Array& array) override;
    void Visit(Object& object) override;
    void Visit(Number& number) override;
    void Visit(RealNumber& number) override;
    void Visit(String& string) override;
    void Visit(Boolean& boolean) override;
    void Visit(Null& null) override;

    std::string str;
    ElementType type = TYPE_DEFAULT;
};

class UnknownElement::const_toStringVisitor : public ConstVisitor {
 public:
    void Visit(const Array& array) override;
    void Visit(const Object& object) override;
    void Visit(const Number& number) override;
    void Visit(const RealNumber& number) override;
    void Visit(const String& string) override;
    void Visit(const Boolean& boolean) override;
    void Visit(const Null& null) override;

    std::string str;
    ElementType type = TYPE_DEFAULT;
};

// The printed form of scalars shared by the cell texts and both writers.
// A negative Number shows as 255 everywhere; withHex honours its HexDump flag ("0x%X").
std::string formatNumber(const Number& number, bool withHex);
// Unsigned, so that sizes and addresses of 2^63 and above do not show negative; signed
// only when made by signedNumber.
std::string formatRealNumber(const RealNumber& number);

// A signed 64-bit JSON number: a negative value prints as itself, where a Number's
// prints as 255.
inline RealNumber signedNumber(long long value)
{
    return RealNumber(static_cast<unsigned long long>(value), RealNumber::Signed);
}

}  // namespace json

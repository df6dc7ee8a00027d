#include "grammar/KeyValue.h"

#include <cctype>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

namespace {

// The leading decimal number of `text` as sign and magnitude; the magnitude stops at
// the largest U64 so that no length of digits overflows.
struct Leading {
    bool negative = false;
    U64 magnitude = 0;
};

Leading readLeading(const std::string& text)
{
    Leading r;
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        r.negative = text[i] == '-';
        ++i;
    }
    constexpr U64 kMax = std::numeric_limits<U64>::max();
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        U64 digit = static_cast<U64>(text[i] - '0');
        if (r.magnitude > (kMax - digit) / 10) {
            r.magnitude = kMax;  // held at the top: beyond every target's range
            continue;
        }
        r.magnitude = r.magnitude * 10 + digit;
    }
    return r;
}

// The signed value, held within [-(maxPositive + 1), maxPositive].
S64 clampSigned(const Leading& r, U64 maxPositive)
{
    if (r.negative) {
        U64 maxNegative = maxPositive + 1;
        U64 m = r.magnitude > maxNegative ? maxNegative : r.magnitude;
        return m == 0 ? 0 : -static_cast<S64>(m - 1) - 1;
    }
    return static_cast<S64>(r.magnitude > maxPositive ? maxPositive : r.magnitude);
}

std::vector<std::unique_ptr<KeyValue>>& runOptions()
{
    static std::vector<std::unique_ptr<KeyValue>> options;
    return options;
}

}  // namespace

KeyValue* newRunOption(U16 key, const std::string& value)
{
    runOptions().push_back(std::make_unique<KeyValue>(key, value));
    return runOptions().back().get();
}

void releaseRunOptions()
{
    runOptions().clear();
}

U32 KeyValue::getIntValue() const
{
    Leading r = readLeading(m_Value);
    if (r.negative) {
        // A negative number is its 32-bit two's complement (-1 is 4294967295).
        return static_cast<U32>(static_cast<S32>(clampSigned(r, INT32_MAX)));
    }
    return r.magnitude > UINT32_MAX ? UINT32_MAX : static_cast<U32>(r.magnitude);
}

KeyValue::operator int() const
{
    return static_cast<int>(clampSigned(readLeading(m_Value), INT32_MAX));
}

KeyValue::operator U64() const
{
    Leading r = readLeading(m_Value);
    if (r.negative)
        return static_cast<U64>(clampSigned(r, INT64_MAX));
    return r.magnitude;
}

int KeyValueAdapter::count() const
{
    return static_cast<int>(list_.getCount());
}

void KeyValueAdapter::index() const
{
    if (indexed_ && byPosition_.size() == list_.getCount())
        return;
    byPosition_.clear();
    byKey_.clear();
    byPosition_.reserve(list_.getCount());
    for (auto it = list_.first(); !it.isPastEnd(); ++it) {
        KeyValue* kv = *it;
        byPosition_.push_back(kv);
        if (kv != nullptr)
            byKey_[kv->getKey()].push_back(kv);
    }
    indexed_ = true;
}

int KeyValueAdapter::count(int token) const
{
    // A key is an unsigned 16-bit number: a token outside that range matches nothing.
    if (token < 0 || token > 0xFFFF)
        return 0;
    // One count over a fresh view (the grammar's checks) walks the list rather than
    // building an index it would use once.
    if (!indexed_ || byPosition_.size() != list_.getCount()) {
        int n = 0;
        for (auto it = list_.first(); !it.isPastEnd(); ++it) {
            KeyValue* kv = *it;
            if (kv != nullptr && kv->getKey() == token)
                ++n;
        }
        return n;
    }
    auto found = byKey_.find(static_cast<U16>(token));
    return found == byKey_.end() ? 0 : static_cast<int>(found->second.size());
}

KeyValue* KeyValueAdapter::get(int token, int index) const
{
    if (token < 0 || token > 0xFFFF || index < 0)
        return nullptr;
    this->index();
    auto found = byKey_.find(static_cast<U16>(token));
    if (found == byKey_.end() || static_cast<std::size_t>(index) >= found->second.size())
        return nullptr;
    return found->second[static_cast<std::size_t>(index)];
}

KeyValue* KeyValueAdapter::get(int i) const
{
    if (i < 0 || static_cast<U32>(i) >= list_.getCount())
        return nullptr;
    index();
    return byPosition_[static_cast<std::size_t>(i)];
}

#include <cstdio>

#include "output/json/Writer.h"

namespace json {

namespace {

const char* const kSkippedMembers[] = {"Legacy Message", "Begin Table", "End Table"};

bool skippedInJson(const std::string& name)
{
    for (const char* skipped : kSkippedMembers) {
        if (name == skipped) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::string JWriter::escapeString(const std::string& text)
{
    std::string out;
    out.reserve(text.size() + 2);
    // Runs that need no escape are copied whole.
    std::size_t run = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const char* form = nullptr;
        char buf[8];
        switch (c) {
        case '"':
            form = "\\\"";
            break;
        case '\\':
            form = "\\\\";
            break;
        case '\b':
            form = "\\b";
            break;
        case '\t':
            form = "\\t";
            break;
        case '\n':
            form = "\\n";
            break;
        case '\f':
            form = "\\f";
            break;
        case '\r':
            form = "\\r";
            break;
        default:
            if (c < 0x20) {
                // A raw control byte makes the document invalid JSON.
                std::snprintf(buf, sizeof(buf), "\\u%04x", c);
                form = buf;
            }
            break;
        }
        if (form != nullptr) {
            out.append(text, run, i - run);
            out += form;
            run = i + 1;
        }
    }
    out.append(text, run, std::string::npos);
    return out;
}

namespace {

// The text of the document being written, cached whole once its outermost value is
// done: the same bytes as piece by piece, without a cache step per piece.
std::string gText;

// As puts would: a text ends at its first NUL byte.
void emit(const char* text)
{
    gText += text;
}

void emit(const std::string& text)
{
    gText += text.c_str();
}

// At the outermost depth the value is done: its text goes to the cache.
void done(int depth)
{
    if (depth == 0 && !gText.empty()) {
        Writer::puts(gText.c_str());
        gText.clear();
    }
}

}  // namespace

void JWriter::indent()
{
    for (int i = 0; i < m_nTabDepth; ++i) {
        emit("\t");
    }
}

void JWriter::Write_i(const Object& object)
{
    if (object.Empty()) {
        emit("{}");
        done(m_nTabDepth);
        return;
    }
    emit("{\n");
    ++m_nTabDepth;
    bool written = false;
    for (Object::const_iterator it = object.Begin(); it != object.End(); ++it) {
        if (skippedInJson(it->name)) {
            continue;
        }
        if (written) {
            emit(",\n");
        }
        indent();
        // A trailing '&' is not shown; the escape leaves it as it is.
        std::string name = escapeString(it->name);
        if (!name.empty() && name.back() == '&') {
            name.pop_back();
        }
        emit("\"");
        emit(name);
        emit("\" : ");
        Write_i(it->element);
        written = true;
    }
    if (written) {
        emit("\n");
    }
    --m_nTabDepth;
    indent();
    emit("}");
    done(m_nTabDepth);
}

void JWriter::Write_i(const Array& array)
{
    if (array.Empty()) {
        emit("[]");
        done(m_nTabDepth);
        return;
    }
    emit("[\n");
    ++m_nTabDepth;
    Array::const_iterator it = array.Begin();
    while (it != array.End()) {
        indent();
        Write_i(*it);
        ++it;
        if (it != array.End()) {
            emit(",");
        }
        emit("\n");
    }
    --m_nTabDepth;
    indent();
    emit("]");
    done(m_nTabDepth);
}

void JWriter::Write_i(const String& string)
{
    emit("\"");
    emit(escapeString(string.Value()));
    emit("\"");
    done(m_nTabDepth);
}

void JWriter::Write_i(const Number& number)
{
    emit(formatNumber(number, false));
    done(m_nTabDepth);
}

void JWriter::Write_i(const RealNumber& number)
{
    emit(formatRealNumber(number));
    done(m_nTabDepth);
}

void JWriter::Write_i(const Boolean& boolean)
{
    emit(boolean.Value() ? "true" : "false");
    done(m_nTabDepth);
}

void JWriter::Write_i(const Null&)
{
    emit("null");
    done(m_nTabDepth);
}

void JWriter::Write_i(const UnknownElement& unknown)
{
    unknown.Accept(*this);
}

}  // namespace json

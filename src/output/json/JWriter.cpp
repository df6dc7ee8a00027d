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
    for (unsigned char c : text) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            if (c < 0x20) {
                // A raw control byte makes the document invalid JSON.
                char buf[8];
                std::snprintf(buf, sizeof(buf), "\\u%04x", c);
                out += buf;
            } else {
                out += static_cast<char>(c);
            }
            break;
        }
    }
    return out;
}

void JWriter::indent()
{
    for (int i = 0; i < m_nTabDepth; ++i) {
        puts("\t");
    }
}

void JWriter::Write_i(const Object& object)
{
    if (object.Empty()) {
        puts("{}");
        return;
    }
    puts("{\n");
    ++m_nTabDepth;
    bool written = false;
    for (Object::const_iterator it = object.Begin(); it != object.End(); ++it) {
        if (skippedInJson(it->name)) {
            continue;
        }
        if (written) {
            puts(",\n");
        }
        indent();
        std::string name = it->name;
        if (!name.empty() && name.back() == '&') {
            name.pop_back();
        }
        puts("\"");
        puts(escapeString(name).c_str());
        puts("\" : ");
        Write_i(it->element);
        written = true;
    }
    if (written) {
        puts("\n");
    }
    --m_nTabDepth;
    indent();
    puts("}");
}

void JWriter::Write_i(const Array& array)
{
    if (array.Empty()) {
        puts("[]");
        return;
    }
    puts("[\n");
    ++m_nTabDepth;
    Array::const_iterator it = array.Begin();
    while (it != array.End()) {
        indent();
        Write_i(*it);
        ++it;
        if (it != array.End()) {
            puts(",");
        }
        puts("\n");
    }
    --m_nTabDepth;
    indent();
    puts("]");
}

void JWriter::Write_i(const String& string)
{
    puts("\"");
    puts(escapeString(string.Value()).c_str());
    puts("\"");
}

void JWriter::Write_i(const Number& number)
{
    puts(formatNumber(number, false).c_str());
}

void JWriter::Write_i(const RealNumber& number)
{
    puts(formatRealNumber(number).c_str());
}

void JWriter::Write_i(const Boolean& boolean)
{
    puts(boolean.Value() ? "true" : "false");
}

void JWriter::Write_i(const Null&)
{
    puts("null");
}

void JWriter::Write_i(const UnknownElement& unknown)
{
    unknown.Accept(*this);
}

}  // namespace json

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
        // A trailing '&' is not shown; the escape leaves it as it is.
        std::string name = escapeString(it->name);
        if (!name.empty() && name.back() == '&') {
            name.pop_back();
        }
        puts("\"");
        puts(name.c_str());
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

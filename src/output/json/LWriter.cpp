#include "output/json/LWriter.h"

#include <cstdio>
#include <utility>

namespace json {

namespace {

const char kLegacyMessage[] = "Legacy Message";

UnknownElement::const_toStringVisitor cellOf(const UnknownElement& element)
{
    UnknownElement::const_toStringVisitor visitor;
    element.Accept(visitor);
    return visitor;
}

bool isNested(const UnknownElement::const_toStringVisitor& cell)
{
    return cell.str == "<Array>" || cell.str == "<Object>";
}

std::string label(const std::string& name, unsigned int n)
{
    char buf[64];
    std::snprintf(buf, sizeof(buf), " %u>", n);
    return "<" + name + buf;
}

bool endsWithAmp(const std::string& name)
{
    return !name.empty() && name.back() == '&';
}

}  // namespace

LWriter::LWriter() : PrintArray(0) {}

void LWriter::printRule()
{
    for (UTILS::ListItr<unsigned int> width = column_width.begin(); width != column_width.end(); ++width) {
        putchar('-', static_cast<int>(*width) + ColumnGap);
    }
    puts("\n");
}

void LWriter::printRow(UTILS::List<std::string>& cells, bool blankAmpNames)
{
    // Every column has a cell and a kind; missing ones are added empty.
    if (!column_width.empty()) {
        cells.resize(column_width.size() - 1);
        column_type.resize(column_width.size() - 1);
    }
    UTILS::ListItr<std::string> at = cells.begin();
    UTILS::ListItr<_ElementType> kind = column_type.begin();
    for (UTILS::ListItr<unsigned int> width = column_width.begin(); width != column_width.end();
         ++width, ++at, ++kind) {
        const std::string& cell = *at;
        // A label wider than the width allows (1000 rows and more) gets no fill.
        int fill = static_cast<int>(*width) - static_cast<int>(cell.size());
        bool right = *kind == TYPE_NUMBER;
        if (right) {
            putchar(' ', fill);
        }
        if (blankAmpNames && endsWithAmp(cell)) {
            putchar(' ', static_cast<int>(cell.size()));
        } else {
            puts(cell.c_str());
        }
        if (!right) {
            putchar(' ', fill);
        }
        putchar(' ', ColumnGap);
    }
    puts("\n");
}

void LWriter::getcolumn_name(const Object& row, UTILS::List<std::string>& names, UTILS::List<unsigned int>& widths,
                             UTILS::List<_ElementType>& kinds)
{
    for (Object::const_iterator it = row.Begin(); it != row.End(); ++it) {
        if (it->name == kLegacyMessage) {
            continue;
        }
        names.push_back(it->name);
        widths.push_back(static_cast<unsigned int>(it->name.size()));
        column_index.push_back(0);
        if (it->name == "SIZE" || it->name == "Size" || it->name == "size") {
            kinds.push_back(TYPE_NUMBER);
        } else {
            kinds.push_back(cellOf(it->element).type);
        }
    }
}

void LWriter::getcolumn_width(const Object& row, UTILS::List<unsigned int>& widths)
{
    UTILS::ListItr<unsigned int> width = widths.begin();
    for (Object::const_iterator it = row.Begin(); it != row.End() && width != widths.end(); ++it) {
        if (it->name == kLegacyMessage) {
            continue;
        }
        UnknownElement::const_toStringVisitor cell = cellOf(it->element);
        std::size_t size = isNested(cell) ? label(it->name, 999).size() : cell.str.size();
        if (size > *width) {
            *width = static_cast<unsigned int>(size);
        }
        ++width;
    }
}

void LWriter::getcolumn_elements(const Object& row, UTILS::List<std::string>& cells,
                                 UTILS::List<const UnknownElement*>& nested, UTILS::List<std::string>& labels)
{
    // A row counter for every cell.
    if (!cells.empty()) {
        column_index.resize(cells.size() - 1);
    }
    UTILS::ListItr<std::string> at = cells.begin();
    UTILS::ListItr<unsigned int> index = column_index.begin();
    for (Object::const_iterator it = row.Begin(); it != row.End() && at != cells.end(); ++it) {
        if (it->name == kLegacyMessage) {
            continue;
        }
        UnknownElement::const_toStringVisitor cell = cellOf(it->element);
        if (isNested(cell)) {
            std::string text = label(it->name, *index);
            nested.push_back(&it->element);
            labels.push_back(text);
            *at = text;
        } else {
            *at = std::move(cell.str);
        }
        *index = *index + 1;
        ++at;
        ++index;
    }
}

void LWriter::Write_i(const Object& object)
{
    if (object.Empty()) {
        return;
    }
    bool tableMode = false;
    UTILS::List<std::string> cells;
    for (Object::const_iterator it = object.Begin(); it != object.End(); ++it) {
        const std::string& name = it->name;
        if (name == "Begin Table") {
            tableMode = true;
            column_names.clear();
            column_width.clear();
            column_type.clear();
            cells.clear();
            continue;
        }
        if (name == "End Table") {
            tableMode = false;
            printRow(column_names, true);
            printRule();
            printRow(cells, false);
            continue;
        }
        if (name == "Object Information") {
            continue;
        }
        UnknownElement::const_toStringVisitor cell = cellOf(it->element);
        if (tableMode) {
            column_names.push_back(name);
            unsigned int width = static_cast<unsigned int>(name.size());
            if (cell.str.size() > width) {
                width = static_cast<unsigned int>(cell.str.size());
            }
            column_width.push_back(width);
            cells.push_back(cell.str);
            column_type.push_back(cell.type);
            continue;
        }
        if (name != kLegacyMessage && name != "Command Status" && name != "Response Data") {
            if (isNested(cell)) {
                printf("\n%s%s", name.c_str(), " :\n");
                putchar('=', static_cast<int>(name.size()));
                puts("\n");
            } else {
                std::string shown = name;
                if (endsWithAmp(shown)) {
                    shown.pop_back();
                }
                puts(shown.c_str());
                puts(" = ");
            }
        }
        Write_i(it->element);
        puts("\n");
    }
}

void LWriter::Write_i(const Array& array)
{
    if (PrintArray || array.Empty()) {
        return;
    }
    PrintArray = 1;
    puts("\n");
    const UnknownElement& first = *array.Begin();
    if (cellOf(first).str != "<Object>") {
        PrintArray = 0;
        return;
    }
    column_type.clear();
    column_names.clear();
    column_width.clear();
    column_index.clear();
    getcolumn_name(static_cast<const Object&>(first), column_names, column_width, column_type);
    for (Array::const_iterator it = array.Begin(); it != array.End(); ++it) {
        if (cellOf(*it).str == "<Object>") {
            getcolumn_width(static_cast<const Object&>(*it), column_width);
        }
    }
    printRule();
    printRow(column_names, true);
    printRule();

    // The nested values stay in the document, which outlives this call.
    UTILS::List<const UnknownElement*> nested;
    UTILS::List<std::string> labels;
    for (Array::const_iterator it = array.Begin(); it != array.End(); ++it) {
        if (cellOf(*it).str != "<Object>") {
            continue;
        }
        getcolumn_elements(static_cast<const Object&>(*it), column_names, nested, labels);
        printRow(column_names, false);
    }
    printRule();
    PrintArray = 0;

    while (!nested.empty()) {
        const UnknownElement* value = nested.pop_front();
        std::string text = labels.pop_front();
        printf("\n%s:\n", text.c_str());
        putchar('=', static_cast<int>(text.size()));
        puts("\n");
        Write_i(*value);
    }
}

void LWriter::Write_i(const String& string)
{
    if ((string.getFlags() & String::HexDump) == 0) {
        puts(string.Value().c_str());
        return;
    }
    const std::string& bytes = string.Value();
    puts("\n");
    for (std::size_t at = 0; at < bytes.size(); at += 48) {
        puts(bytes.substr(at, 48).c_str());
        if (at + 48 <= bytes.size()) {
            puts("\n");
        }
    }
}

void LWriter::Write_i(const Number& number)
{
    puts(formatNumber(number, true).c_str());
}

void LWriter::Write_i(const RealNumber& number)
{
    puts(formatRealNumber(number).c_str());
}

void LWriter::Write_i(const Boolean& boolean)
{
    puts(boolean.Value() ? "true" : "false");
}

void LWriter::Write_i(const Null&)
{
    puts("null");
}

void LWriter::Write_i(const UnknownElement& unknown)
{
    unknown.Accept(*this);
}

}  // namespace json

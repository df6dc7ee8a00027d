#include "output/json/LWriter.h"

#include <cstdio>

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
    for (U32 i = 0; i < column_width.size(); ++i) {
        putchar('-', static_cast<int>(column_width[i]) + ColumnGap);
    }
    puts("\n");
}

void LWriter::printRow(UTILS::List<std::string>& cells, bool blankAmpNames)
{
    for (U32 i = 0; i < column_width.size(); ++i) {
        const std::string& cell = cells[i];
        // A label wider than the width allows (1000 rows and more) gets no fill.
        int fill = static_cast<int>(column_width[i]) - static_cast<int>(cell.size());
        bool right = column_type[i] == TYPE_NUMBER;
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
    U32 i = 0;
    for (Object::const_iterator it = row.Begin(); it != row.End() && i < widths.size(); ++it) {
        if (it->name == kLegacyMessage) {
            continue;
        }
        UnknownElement::const_toStringVisitor cell = cellOf(it->element);
        std::string text = isNested(cell) ? label(it->name, 999) : cell.str;
        if (text.size() > widths[i]) {
            widths[i] = static_cast<unsigned int>(text.size());
        }
        ++i;
    }
}

void LWriter::getcolumn_elements(const Object& row, UTILS::List<std::string>& cells,
                                 UTILS::List<UnknownElement>& nested, UTILS::List<std::string>& labels)
{
    U32 i = 0;
    for (Object::const_iterator it = row.Begin(); it != row.End() && i < cells.size(); ++it) {
        if (it->name == kLegacyMessage) {
            continue;
        }
        UnknownElement::const_toStringVisitor cell = cellOf(it->element);
        if (isNested(cell)) {
            std::string text = label(it->name, column_index[i]);
            nested.push_back(it->element);
            labels.push_back(text);
            cells[i] = text;
        } else {
            cells[i] = cell.str;
        }
        column_index[i] = column_index[i] + 1;
        ++i;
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

    UTILS::List<UnknownElement> nested;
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
        UnknownElement value = nested.pop_front();
        std::string text = labels.pop_front();
        printf("\n%s:\n", text.c_str());
        putchar('=', static_cast<int>(text.size()));
        puts("\n");
        Write_i(value);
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

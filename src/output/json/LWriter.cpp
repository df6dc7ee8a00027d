#include "output/json/LWriter.h"

#include <cstdio>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

namespace json {

namespace {

const char kLegacyMessage[] = "Legacy Message";
// The cell of a column that a row has no member for.
const char kMissingCell[] = "-";

bool isNested(std::string_view cell)
{
    return cell == "<Array>" || cell == "<Object>";
}

bool isObjectRow(const UnknownElement& element)
{
    return CellText(element).str == "<Object>";
}

std::string label(const std::string& name, unsigned int n)
{
    char buf[64];
    std::snprintf(buf, sizeof(buf), " %u>", n);
    return "<" + name + buf;
}

// The width a nested value's label takes at most: "<name 999>".
std::size_t widestLabel(const std::string& name)
{
    return name.size() + 6;
}

bool endsWithAmp(const std::string& name)
{
    return !name.empty() && name.back() == '&';
}

// What puts prints of a text: up to its first NUL byte.
std::string_view printed(const std::string& text)
{
    return std::string_view(text.c_str());
}

void appendRun(std::string& line, char c, int n)
{
    if (n > 0) {
        line.append(static_cast<std::size_t>(n), c);
    }
}

// A list of the table grows to at least n entries and never shrinks.
template <typename T>
void growTo(std::vector<T>& list, std::size_t n)
{
    if (list.size() < n) {
        list.resize(n);
    }
}

}  // namespace

LWriter::LWriter() : PrintArray(0) {}

// Each line of a table goes to the cache whole: the same bytes as cell by cell.
void LWriter::printRule()
{
    m_line.clear();
    for (unsigned int width : column_width) {
        appendRun(m_line, '-', static_cast<int>(width) + ColumnGap);
    }
    m_line += '\n';
    cacheText(m_line.data(), m_line.size());
}

void LWriter::printRow(std::vector<std::string>& cells, bool blankAmpNames)
{
    // Every column has a cell and a kind; missing ones are added empty.
    growTo(cells, column_width.size());
    growTo(column_type, column_width.size());
    m_line.clear();
    for (std::size_t i = 0; i < column_width.size(); ++i) {
        const std::string& cell = cells[i];
        // A label wider than the width allows (1000 rows and more) gets no fill.
        int fill = static_cast<int>(column_width[i]) - static_cast<int>(cell.size());
        bool right = column_type[i] == TYPE_NUMBER;
        if (right) {
            appendRun(m_line, ' ', fill);
        }
        if (blankAmpNames && endsWithAmp(cell)) {
            appendRun(m_line, ' ', static_cast<int>(cell.size()));
        } else {
            m_line += printed(cell);
        }
        if (!right) {
            appendRun(m_line, ' ', fill);
        }
        appendRun(m_line, ' ', ColumnGap);
    }
    m_line += '\n';
    cacheText(m_line.data(), m_line.size());
}

std::size_t LWriter::columnOf(const std::string& name, std::size_t expected)
{
    // Rows mostly share their layout: the member in the expected place is found
    // without a look-up.
    if (expected < column_names.size() && column_names[expected] == name) {
        return expected;
    }
    auto found = m_columnOf.find(name);
    return found != m_columnOf.end() ? found->second : kNoColumn;
}

void LWriter::getcolumn_name(const Object& row)
{
    std::size_t at = 0;
    for (Object::const_iterator it = row.Begin(); it != row.End(); ++it) {
        if (it->name == kLegacyMessage) {
            continue;
        }
        std::size_t column = columnOf(it->name, at);
        if (column == kNoColumn) {
            // A member no row before had: its column follows that of the member before
            // it in this row, so the row's own order holds.
            column = at;
            auto where = static_cast<std::ptrdiff_t>(column);
            column_names.insert(column_names.begin() + where, it->name);
            column_width.insert(column_width.begin() + where, static_cast<unsigned int>(it->name.size()));
            column_index.insert(column_index.begin() + where, 0);
            _ElementType type = CellText(it->element).type;
            if (it->name == "SIZE" || it->name == "Size" || it->name == "size") {
                type = TYPE_NUMBER;
            }
            column_type.insert(column_type.begin() + where, type);
            if (column + 1 < column_names.size()) {
                for (std::size_t i = column + 1; i < column_names.size(); ++i) {
                    m_columnOf[column_names[i]] = i;
                }
            }
            m_columnOf[it->name] = column;
        }
        at = column + 1;
    }
}

void LWriter::getcolumn_width(const Object& row)
{
    std::size_t at = 0;
    std::size_t reached = 0;
    for (Object::const_iterator it = row.Begin(); it != row.End(); ++it) {
        if (it->name == kLegacyMessage) {
            continue;
        }
        std::size_t column = columnOf(it->name, at);
        CellText cell(it->element);
        std::size_t size = isNested(cell.str) ? widestLabel(it->name) : cell.str.size();
        if (size > column_width[column]) {
            column_width[column] = static_cast<unsigned int>(size);
        }
        at = column + 1;
        ++reached;
    }
    if (reached < column_width.size()) {
        // A column the row lacks shows the missing mark.
        for (unsigned int& width : column_width) {
            if (width < std::strlen(kMissingCell)) {
                width = static_cast<unsigned int>(std::strlen(kMissingCell));
            }
        }
    }
}

void LWriter::getcolumn_elements(const Object& row, std::vector<const UnknownElement*>& nested,
                                 std::vector<std::string>& labels)
{
    m_cells.assign(column_names.size(), kMissingCell);
    std::size_t at = 0;
    for (Object::const_iterator it = row.Begin(); it != row.End(); ++it) {
        if (it->name == kLegacyMessage) {
            continue;
        }
        std::size_t column = columnOf(it->name, at);
        CellText cell(it->element);
        if (isNested(cell.str)) {
            std::string text = label(it->name, column_index[column]);
            nested.push_back(&it->element);
            labels.push_back(text);
            m_cells[column] = text;
        } else {
            m_cells[column].assign(cell.str);
        }
        at = column + 1;
    }
    // The label of a nested value counts the object rows before it.
    for (unsigned int& index : column_index) {
        ++index;
    }
}

void LWriter::Write_i(const Object& object)
{
    if (object.Empty()) {
        return;
    }
    bool tableMode = false;
    std::vector<std::string> cells;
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
        CellText cell(it->element);
        if (tableMode) {
            column_names.push_back(name);
            unsigned int width = static_cast<unsigned int>(name.size());
            if (cell.str.size() > width) {
                width = static_cast<unsigned int>(cell.str.size());
            }
            column_width.push_back(width);
            cells.push_back(std::string(cell.str));
            column_type.push_back(cell.type);
            continue;
        }
        if (name != kLegacyMessage && name != "Command Status" && name != "Response Data") {
            if (isNested(cell.str)) {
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
    if (!isObjectRow(first)) {
        PrintArray = 0;
        return;
    }
    column_type.clear();
    column_names.clear();
    column_width.clear();
    column_index.clear();
    m_columnOf.clear();
    // The columns are the members of every row, each in the place its first row gives it.
    for (Array::const_iterator it = array.Begin(); it != array.End(); ++it) {
        if (isObjectRow(*it)) {
            getcolumn_name(static_cast<const Object&>(*it));
        }
    }
    for (Array::const_iterator it = array.Begin(); it != array.End(); ++it) {
        if (isObjectRow(*it)) {
            getcolumn_width(static_cast<const Object&>(*it));
        }
    }
    printRule();
    printRow(column_names, true);
    printRule();

    // The nested values stay in the document, which outlives this call.
    std::vector<const UnknownElement*> nested;
    std::vector<std::string> labels;
    for (Array::const_iterator it = array.Begin(); it != array.End(); ++it) {
        if (!isObjectRow(*it)) {
            continue;
        }
        getcolumn_elements(static_cast<const Object&>(*it), nested, labels);
        printRow(m_cells, false);
    }
    printRule();
    PrintArray = 0;

    for (std::size_t i = 0; i < nested.size(); ++i) {
        const std::string& text = labels[i];
        printf("\n%s:\n", text.c_str());
        putchar('=', static_cast<int>(text.size()));
        puts("\n");
        Write_i(*nested[i]);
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

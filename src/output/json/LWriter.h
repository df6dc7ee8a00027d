#pragma once
// The text writer: name = value pages, underlined headings for nested values, and
// arrays of objects as column tables.
#include <string>
#include <unordered_map>
#include <vector>

#include "output/json/Writer.h"

namespace json {

class LWriter : public VisitingWriter {
 public:
    LWriter();
    ~LWriter() override {}

    void Write_i(const Object& object) override;
    void Write_i(const Array& array) override;
    void Write_i(const String& string) override;
    void Write_i(const Number& number) override;
    void Write_i(const RealNumber& number) override;
    void Write_i(const Boolean& boolean) override;
    void Write_i(const Null& null) override;
    void Write_i(const UnknownElement& unknown) override;

    U8 PrintArray;
    const int ColumnGap = 1;

 private:
    // The three passes of a table: the columns of one row (those not met before are
    // added), widths from every row, and the cells (plus nested values and their
    // labels) of one row, by column name.
    void getcolumn_name(const Object& row);
    void getcolumn_width(const Object& row);
    void getcolumn_elements(const Object& row, std::vector<const UnknownElement*>& nested,
                            std::vector<std::string>& labels);

    static constexpr std::size_t kNoColumn = static_cast<std::size_t>(-1);
    // The column of a member name, tried first at the expected place; kNoColumn when
    // no row before had it.
    std::size_t columnOf(const std::string& name, std::size_t expected);

    void printRule();
    // One line of cells; blankAmpNames blanks names ending in '&' (the header line).
    void printRow(std::vector<std::string>& cells, bool blankAmpNames);

    // The table being written: a row's cells stand under the column of their member's
    // name, and a column the row has no member for shows "-".
    std::vector<unsigned int> column_width;
    std::vector<std::string> column_names;
    std::vector<unsigned int> column_index;
    std::vector<_ElementType> column_type;
    std::unordered_map<std::string, std::size_t> m_columnOf;
    std::vector<std::string> m_cells;
    // The line being put together, kept for the next one.
    std::string m_line;
};

}  // namespace json

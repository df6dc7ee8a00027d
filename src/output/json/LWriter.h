#pragma once
// The text writer: name = value pages, underlined headings for nested values, and
// arrays of objects as column tables.
#include <string>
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
    // The three passes of a table: columns from the first row, widths from every row,
    // and the cells (plus nested values and their labels) of one row.
    void getcolumn_name(const Object& row);
    void getcolumn_width(const Object& row);
    void getcolumn_elements(const Object& row, std::vector<const UnknownElement*>& nested,
                            std::vector<std::string>& labels);

    void printRule();
    // One line of cells; blankAmpNames blanks names ending in '&' (the header line).
    void printRow(std::vector<std::string>& cells, bool blankAmpNames);

    // The table being written. The cells of a row are written over the column names,
    // so a short row shows what the row before it left in its last columns.
    std::vector<unsigned int> column_width;
    std::vector<std::string> column_names;
    std::vector<unsigned int> column_index;
    std::vector<_ElementType> column_type;
    // The line being put together, kept for the next one.
    std::string m_line;
};

}  // namespace json

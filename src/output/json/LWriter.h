#pragma once
// The text writer: name = value pages, underlined headings for nested values, and
// arrays of objects as column tables.
#include <string>

#include "base/UtilsList.h"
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

    // The three passes of a table: columns from the first row, widths from every row,
    // and the cells (plus nested values and their labels) of one row.
    void getcolumn_name(const Object& row, UTILS::List<std::string>& names, UTILS::List<unsigned int>& widths,
                        UTILS::List<_ElementType>& kinds);
    void getcolumn_width(const Object& row, UTILS::List<unsigned int>& widths);
    void getcolumn_elements(const Object& row, UTILS::List<std::string>& cells,
                            UTILS::List<const UnknownElement*>& nested, UTILS::List<std::string>& labels);

    U8 PrintArray;
    UTILS::List<unsigned int> column_width;
    UTILS::List<std::string> column_names;
    UTILS::List<unsigned int> column_index;
    UTILS::List<_ElementType> column_type;
    const int ColumnGap = 1;

 private:
    void printRule();
    // One line of cells; blankAmpNames blanks names ending in '&' (the header line).
    void printRow(UTILS::List<std::string>& cells, bool blankAmpNames);
};

}  // namespace json

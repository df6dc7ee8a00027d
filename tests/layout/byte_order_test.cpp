// Fields of either byte order are read and written only through src/wire (BigEndian.h
// and Bytes.h) or, below the wire formats, base/ByteOrder.h that they stand on: a helper
// of their own in another file is the drift those headers end.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A function defined at the start of a line whose name says big-endian (be16, putBe32,
// ak8Be16, readBE, rd32, ...), or a body line that assembles a value from the bytes of
// one array, the lower index shifted further up, whatever the array is called.
const std::regex kHelperName(
    R"re(^(?:inline\s+|static\s+|constexpr\s+)*(?:U8|U16|U32|U64|void|int|unsigned|std::uint\d+_t|uint\d+_t)\s+((?:put|get|read|write|ak8)?(?:be|Be|BE)(?:16|32|64)?|(?:rd|wr)(?:16|32|64))\s*\()re");
// The same for little-endian: a function or a lambda named le16, putLe32, littleEndian64,
// u16At, ...
const std::regex kLittleHelperName(
    R"re(^(?:inline\s+|static\s+|constexpr\s+)*(?:U8|U16|U32|U64|void|int|unsigned|std::uint\d+_t|uint\d+_t)\s+((?:put|get|read|write|ak8)?(?:le|Le|LE)(?:16|32|64)?|littleEndian\w*|[uU](?:16|32|64)At)\s*\(|\bauto\s+((?:le|Le|LE)(?:16|32|64)?|littleEndian\w*|[uU](?:16|32|64)At)\s*=\s*\[)re");
// One step of a loop that builds a value a byte at a time, in either order:
// "v = v << 8 | p[i]", "id = (id << 8) | d[i]", "r.x = r.x << 8 | b[k + i]", "v <<= 8".
const std::regex kByteLoop(
    R"re(\b([A-Za-z_][\w.]*(?:->\w+)*)\s*=\s*\(?\s*\1\s*<<\s*8\s*\)?\s*\||\b[A-Za-z_][\w.]*\s*<<=\s*8\b)re");
// One byte of an array term of an expression: its array, its index and the bits it is
// shifted up by ("x[i + 1] << 8", "static_cast<U32>(cdb[3]) << 24", "p[4]").
const std::regex kByteTerm(R"re(\b(\w+)\s*\[([^\[\]]+)\]\s*\)*\s*(?:<<\s*(\d+))?)re");

struct IndexAt {
    std::string base;  // what the index adds its constant to ("" for a constant index)
    long offset = 0;
};

// "i + 4 * k + 3" as base "i + 4 * k" and offset 3; "7" as base "" and offset 7.
IndexAt indexAt(std::string index)
{
    index.erase(std::remove(index.begin(), index.end(), ' '), index.end());
    const size_t plus = index.find_last_of('+');
    const std::string last = plus == std::string::npos ? index : index.substr(plus + 1);
    if (last.empty() || last.find_first_not_of("0123456789") != std::string::npos) {
        return {index, 0};
    }
    return {plus == std::string::npos ? "" : index.substr(0, plus), std::stol(last)};
}

enum class Order { None, Big, Little };

// Whether a line assembles a value from bytes of one array, shifted up by whole bytes,
// whatever the array is called: the lower index further up (big-endian) or the higher
// one (little-endian).
Order assembledOrder(const std::string& line)
{
    if (line.find("<<") == std::string::npos) {
        return Order::None;  // no shift: most lines, and the regex is the slow part
    }
    struct Term {
        std::string array;
        IndexAt at;
        int shift;
    };
    std::vector<Term> terms;
    for (auto it = std::sregex_iterator(line.begin(), line.end(), kByteTerm); it != std::sregex_iterator(); ++it) {
        const std::smatch& m = *it;
        terms.push_back({m[1].str(), indexAt(m[2].str()), m[3].matched ? std::stoi(m[3].str()) : 0});
    }
    for (const Term& high : terms) {
        for (const Term& low : terms) {
            if (high.array == low.array && high.at.base == low.at.base && high.shift > low.shift &&
                high.shift % 8 == 0 && low.shift % 8 == 0 && high.at.offset != low.at.offset) {
                return high.at.offset < low.at.offset ? Order::Big : Order::Little;
            }
        }
    }
    return Order::None;
}

// Whether a line could define a function (it starts at the margin and opens a
// parenthesis) or a lambda: the helper regexes are slow in the sanitized build, and most
// lines of the tree are neither.
bool mayDefineHelper(const std::string& line)
{
    const bool atMargin = !line.empty() && line[0] != ' ' && line[0] != '\t';
    return (atMargin && line.find('(') != std::string::npos) ||
           (line.find("auto") != std::string::npos && line.find('[') != std::string::npos);
}

// The finding for one line of `file`, or "".
std::string findingOf(const std::string& file, int lineNo, const std::string& line)
{
    std::smatch m;
    const bool helperShaped = mayDefineHelper(line);
    if (helperShaped && std::regex_search(line, m, kHelperName)) {
        return file + ":" + std::to_string(lineNo) + ": big-endian helper " + m[1].str() +
               " outside src/wire/BigEndian.h";
    }
    if (helperShaped && std::regex_search(line, m, kLittleHelperName)) {
        return file + ":" + std::to_string(lineNo) + ": little-endian helper " + (m[1].matched ? m[1] : m[2]).str() +
               " outside src/wire/Bytes.h";
    }
    const Order order = assembledOrder(line);
    if (order == Order::Big) {
        return file + ":" + std::to_string(lineNo) +
               ": big-endian value assembled by hand (bytes of one array, the lower index shifted further "
               "up); read it with wireBe16/wireBe32/wireBe64 (wireBe for another width) of src/wire/BigEndian.h";
    }
    if (order == Order::Little) {
        return file + ":" + std::to_string(lineNo) +
               ": little-endian value assembled by hand (bytes of one array, the higher index shifted further "
               "up); read it with wireLe16/wireLe32/wireLe64 (wireLe for another width) of src/wire/Bytes.h";
    }
    if (line.find("<<") != std::string::npos && std::regex_search(line, kByteLoop)) {
        return file + ":" + std::to_string(lineNo) +
               ": value built a byte at a time in a loop; read it with wireBe/wireLe (or their 16/32/64-bit "
               "forms) of src/wire";
    }
    return "";
}

// The definitions: the one implementation of either order, below every layer that reads
// fields, and the wire formats' names for it.
bool exempt(const std::string& file)
{
    return file == "src/base/ByteOrder.h" || file == "src/wire/BigEndian.h" || file == "src/wire/Bytes.h";
}

}  // namespace

TEST(ByteOrderTest, ByteOrderHelpersLiveOnlyInTheWireFolder)
{
    int scanned = 0;
    for (const char* top : {"src", "platform"}) {
        for (const auto& entry : fs::recursive_directory_iterator(fs::path(ZYL_SOURCE_DIR) / top)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) {
                continue;
            }
            const std::string file = fs::relative(entry.path(), ZYL_SOURCE_DIR).generic_string();
            if (exempt(file)) {
                continue;
            }
            ++scanned;
            std::ifstream in(entry.path());
            std::string line;
            for (int n = 1; std::getline(in, line); ++n) {
                std::string finding = findingOf(file, n, line);
                if (!finding.empty()) {
                    ADD_FAILURE() << finding;
                }
            }
        }
    }
    EXPECT_GT(scanned, 300) << "the scan read too little of the tree";
}

TEST(ByteOrderTest, CheckerFindsAHelperOfItsOwn)
{
    struct Case {
        const char* line;
        bool found;
    } cases[] = {
        {"U16 be16(const U8* p)", true},
        {"void be(U8* p, U64 v, int bytes)", true},
        {"inline U32 ak8Be32(const U8* p)", true},
        {"void putBe16(U8* p, U16 v)", true},
        {"U32 rd32(const U8* p)", true},
        {"U64 readBE(const unsigned char* b, int n)", true},
        {"    return static_cast<U16>((p[0] << 8) | p[1]);", true},
        {"    return static_cast<U32>(p[0]) << 24 | static_cast<U32>(p[1]) << 16;", true},
        {"    U16 v = wireBe16(page + 2);", false},
        // The shape, whatever the array is called, at any offset and over two lines.
        {"    U32 allocation = (cdb[3] << 8) | cdb[4];", true},
        {"    const U16 asked = static_cast<U16>(request[8] << 8 | request[9]);", true},
        {"    U32 size = static_cast<U32>(d[1]) << 16 | static_cast<U32>(d[2]) << 8 | d[3];", true},
        {"    x = static_cast<U32>(modeSense[kAt] << 8 | modeSense[kAt + 1]);", true},
        {"    w[i] = static_cast<U32>(m[block + 4 * i]) << 24 | static_cast<U32>(m[block + 4 * i + 1]) << 16 |", true},
        // Little-endian helpers and reads of their own, by name or by shape.
        {"U32 le32(const U8* p)", true},
        {"U16 le16(const U8* p)", true},
        {"unsigned le(const U8* p, int bytes)", true},
        {"U64 littleEndian64(const U8* bytes)", true},
        {"U64 littleEndian(const U8* bytes, size_t count)", true},
        {"U16 u16At(const U8* area, U32 at)", true},
        {"void putLe32(U8* p, U32 v)", true},
        {"    auto le16 = [&](U32 at) { return static_cast<U32>(vpd[at] | (vpd[at + 1] << 8)); };", true},
        {"    return static_cast<U16>(area[at] | (area[at + 1] << 8));", true},
        {"    const U32 le = static_cast<U32>(r[7]) << 24 | r[6] << 16 | r[5] << 8 | r[4];", true},
        {"    return static_cast<U32>(b[0]) | static_cast<U32>(b[1]) << 8 | static_cast<U32>(b[2]) << 16 |", true},
        {"    U32 v = wireLe32(page + 4);", false},
        // A value built a byte at a time, whichever way the loop runs.
        {"        v = (v << 8) | p[i];", true},
        {"        v = v << 8 | bytes[i];", true},
        {"        id = (id << 8) | d.i3cProvisionedID[i];", true},
        {"        r.enclLogID = r.enclLogID << 8 | response[kReportGeneralLogicalId + i];", true},
        {"        routed = routed << 8 | d[i];", true},
        {"        value <<= 8;", true},
        // Bytes of different arrays, other shifts and plain names are not it.
        {"    U32 v = a[0] << 8 | b[1];", false},
        {"    const U8 packed = static_cast<U8>(nibble[0] << 4 | nibble[1]);", false},
        {"    out[0] = static_cast<U8>(v >> 8);", false},
        {"    mask = mask << 1 | bit[i];", false},
        {"    w = v << 8 | low;", false},
        {"void describe(std::string& text)", false},
        {"U32 numberAt(SimDcmd& d, U32 index)", false},
        {"U32 length(const U8* p)", false},
        {"bool leaves(const U8* p)", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(!findingOf("f.cpp", 1, c.line).empty(), c.found) << c.line;
    }
}

// Big-endian fields are read and written only through src/wire/BigEndian.h: a helper
// of their own in another file is the drift that header is there to end.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A function defined at the start of a line whose name says big-endian (be16, putBe32,
// ak8Be16, readBE, rd32, ...), or a body line that assembles a value from p[0] upwards.
const std::regex kHelperName(
    R"re(^(?:inline\s+|static\s+|constexpr\s+)*(?:U8|U16|U32|U64|void|int|unsigned|std::uint\d+_t|uint\d+_t)\s+((?:put|get|read|write|ak8)?(?:be|Be|BE)(?:16|32|64)?|(?:rd|wr)(?:16|32|64))\s*\()re");
const std::regex kAssembly(R"re(p\[0\]\)?\s*<<\s*(?:8|24)\)?\s*\|)re");

// The finding for one line of `file`, or "".
std::string findingOf(const std::string& file, int lineNo, const std::string& line)
{
    std::smatch m;
    if (std::regex_search(line, m, kHelperName)) {
        return file + ":" + std::to_string(lineNo) + ": big-endian helper " + m[1].str() +
               " outside src/wire/BigEndian.h";
    }
    if (std::regex_search(line, kAssembly)) {
        return file + ":" + std::to_string(lineNo) + ": big-endian value assembled by hand";
    }
    return "";
}

// The base layer sits below the wire formats: its string helpers keep their own swap.
bool exempt(const std::string& file)
{
    return file.rfind("src/wire/", 0) == 0 || file == "src/base/StringUtils.cpp" || file == "src/base/StringUtils.h";
}

}  // namespace

TEST(ByteOrderTest, BigEndianHelpersLiveOnlyInTheWireFolder)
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
        {"void describe(std::string& text)", false},
        {"U32 numberAt(SimDcmd& d, U32 index)", false},
        {"void le32(U8* p, U32 v)", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(!findingOf("f.cpp", 1, c.line).empty(), c.found) << c.line;
    }
}

// Replays the committed fuzz corpus (seeds and every input that once failed) through
// the lexer and both grammars under the test build's sanitizers.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "fuzz/ParserFuzzInput.h"
#include "grammar/parser_fixture.h"

namespace {

using parsertest::ParserTest;

TEST_F(ParserTest, FuzzCorpusReplaysCleanly)
{
    const std::filesystem::path dir = std::filesystem::path(ZYL_SOURCE_DIR) / "tests/grammar/corpus";
    ASSERT_TRUE(std::filesystem::is_directory(dir)) << dir;
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (!entry.is_regular_file())
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_TRUE(parserfuzz::runInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()))
            << entry.path();
        ++files;
    }
    EXPECT_GT(files, 0) << "empty corpus";
}

}  // namespace

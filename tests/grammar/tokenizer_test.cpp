// The tokenizer's fallback to the general help when a line cannot be parsed, and its
// ownership of the token list.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "grammar/CmdObject.h"
#include "grammar/TokenNumbers.h"
#include "grammar/Tokenizer.h"

namespace {

// A stand-in grammar: refuses the lines it is told to refuse, records every call.
struct FakeGrammar {
    static std::vector<std::string> lines;
    static std::vector<std::string> refuse;
    static TokenList* parse(char* buffer, CmdObject* cmd, char** errorString)
    {
        lines.push_back(buffer);
        for (const std::string& r : refuse) {
            if (r == buffer) {
                std::string msg = "refused: " + r;
                *errorString = new char[msg.size() + 1];
                std::memcpy(*errorString, msg.c_str(), msg.size() + 1);
                return nullptr;
            }
        }
        cmd->setNPCLI(1);
        auto* list = new TokenList(4);
        list->add(new Token(TOKEN_HELP_HELP, new TokenValueStr("pleh")));
        list->add(new Token(TOKEN_NUMBER, new TokenValueInt(7)));
        return list;
    }
};
std::vector<std::string> FakeGrammar::lines;
std::vector<std::string> FakeGrammar::refuse;

class TokenizerTest : public ::testing::Test {
 protected:
    void SetUp() override
    {
        FakeGrammar::lines.clear();
        FakeGrammar::refuse.clear();
        Tokenizer::setEntryForTest(&FakeGrammar::parse);
    }
    void TearDown() override
    {
        Tokenizer::setEntryForTest(nullptr);
        delete[] error;
    }
    CmdObject cmd;
    char* error = nullptr;
};

TEST_F(TokenizerTest, ParsedLineKeepsNoErrorAndNoFallback)
{
    Tokenizer t;
    TokenList* list = t.tokenize(" / c0 show ", &cmd, &error);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getCount(), 2);
    EXPECT_EQ(error, nullptr);
    EXPECT_FALSE(t.isDummyParse());
    EXPECT_EQ(FakeGrammar::lines, (std::vector<std::string>{" / c0 show "}));
    EXPECT_TRUE(cmd.isNPCLI());
}

TEST_F(TokenizerTest, RefusedLineFallsBackToGeneralHelp)
{
    FakeGrammar::refuse = {" / c0 bogus "};
    Tokenizer t;
    TokenList* list = t.tokenize(" / c0 bogus ", &cmd, &error);
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(t.isDummyParse());
    ASSERT_NE(error, nullptr);
    EXPECT_STREQ(error, "refused:  / c0 bogus ");
    EXPECT_EQ(FakeGrammar::lines, (std::vector<std::string>{" / c0 bogus ", "pleh ? "}));
}

TEST_F(TokenizerTest, FailingFallbackKeepsTheFirstMessage)
{
    FakeGrammar::refuse = {"bad", "pleh ? "};
    Tokenizer t;
    EXPECT_EQ(t.tokenize("bad", &cmd, &error), nullptr);
    ASSERT_NE(error, nullptr);
    EXPECT_STREQ(error, "refused: bad");
}

TEST_F(TokenizerTest, LineIsHandedOverWhole)
{
    // Embedded blanks, quotes and a long line reach the grammar unchanged.
    std::string line = " / c0 set name=\"a b\" " + std::string(100000, 'x');
    Tokenizer t;
    t.tokenize(line, &cmd, &error);
    ASSERT_EQ(FakeGrammar::lines.size(), 1u);
    EXPECT_EQ(FakeGrammar::lines[0], line);
}

TEST_F(TokenizerTest, SecondTokenizeReplacesTheList)
{
    // Both lists are freed (the leak check of the test run sees to the first).
    Tokenizer t;
    TokenList* first = t.tokenize("a", &cmd, &error);
    TokenList* second = t.tokenize("b", &cmd, &error);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getCount(), 2);
}

}  // namespace

#pragma once
// Actions of the scanner's rules, kept out of the generated code. Each takes the
// matched text and the current start state, may change the state, stores the
// token's value in *yylval and returns the token to hand to the parser, or 0 when
// the rule returns nothing and scanning goes on.
#include <cstddef>
#include <memory>
#include <vector>

// Start states; the scanner declares its conditions in this order.
enum LexStartState { LEX_FIRST_WORD = 0, LEX_WORDS = 1, LEX_FREE_TEXT = 2 };

// Per-scanner storage of the texts handed to the parser.
struct LexExtra {
    std::vector<std::unique_ptr<char[]>> texts;
    char* keep(const char* text, std::size_t len);
};

enum class LexRule {
    FirstWord,
    Symbols,
    DashComma,
    DoubleDash,
    Word,
    Range,
    NegativeNumber,
    DecimalNumber,
    Number,
    QuestionMark,
    Colon,
    Equal,
    ChannelTargetList,
    NumberList,
    QuotedText,
    Comma,
    Slash,
    FreeText,
};

int lexAction(LexRule rule, LexExtra* extra, const char* text, std::size_t len, char** yylval, int* state);

// A newline in the word state: back to the first word of a line.
void lexNewline(int* state);

// A character no rule reads is echoed into the output document, escaped like every
// other text there, so that a stray control byte cannot break the document.
void lexEcho(const char* text, std::size_t len);

#include "grammar/LexerInterface.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "grammar/LexerActions.h"

int command_context = 0;
int special_handling_flag = 0;
int names_after_equal = 0;
int after_equal_string = 0;
char* parser_input_buffer = nullptr;
char* parser_input_buffer_curr_pos = nullptr;
TokenList* gLexTokenListPtr = nullptr;

// The generated scanner (lexer.l).
int zyllex_init_extra(LexExtra* extra, void** scanner);
int zyllex_destroy(void* scanner);
LexExtra* zylget_extra(void* scanner);
int zylScan(char** yylval, void* scanner);

void initializeLex(char* buffer)
{
    // Each line is scanned on its own: what an earlier line left behind (its context,
    // a value word still waiting for "=") must not change how this one reads.
    command_context = 0;
    special_handling_flag = 0;
    names_after_equal = 0;
    after_equal_string = 0;
    parser_input_buffer = buffer;
    parser_input_buffer_curr_pos = buffer;
    // Every token takes at least one character of the line: sized for them at once, a
    // long line's list does not grow four slots at a time through every token.
    std::size_t room = buffer != nullptr ? std::strlen(buffer) : 0;
    gLexTokenListPtr = new TokenList(static_cast<U16>(std::clamp<std::size_t>(room, 4, 0xFFFF)));
}

int parser_input(char* buffer, int maxsize)
{
    if (parser_input_buffer_curr_pos == nullptr || buffer == nullptr || maxsize <= 0)
        return 0;
    std::size_t left = std::strlen(parser_input_buffer_curr_pos);
    std::size_t count = left < static_cast<std::size_t>(maxsize) ? left : static_cast<std::size_t>(maxsize);
    std::memcpy(buffer, parser_input_buffer_curr_pos, count);
    parser_input_buffer_curr_pos += count;
    return static_cast<int>(count);
}

char* rtrim(char* str)
{
    if (str == nullptr)
        return str;
    std::size_t len = std::strlen(str);
    while (len > 0 && std::isspace(static_cast<unsigned char>(str[len - 1])))
        --len;
    str[len] = '\0';
    return str;
}

char* ltrim(char* str)
{
    if (str == nullptr)
        return str;
    std::size_t skip = 0;
    while (str[skip] != '\0' && std::isspace(static_cast<unsigned char>(str[skip])))
        ++skip;
    if (skip > 0)
        std::memmove(str, str + skip, std::strlen(str + skip) + 1);
    return str;
}

void handle_unknown_token(char*) {}

int yylex_init(void** scanner)
{
    if (scanner == nullptr)
        return 1;
    LexExtra* extra = new LexExtra;
    int rc = zyllex_init_extra(extra, scanner);
    if (rc != 0)
        delete extra;
    return rc;
}

int yylex(char** yylval, void* scanner)
{
    return zylScan(yylval, scanner);
}

int yylex_destroy(void* scanner)
{
    if (scanner == nullptr)
        return 0;
    LexExtra* extra = zylget_extra(scanner);
    int rc = zyllex_destroy(scanner);
    delete extra;
    return rc;
}

void resetLexerStateForTest()
{
    command_context = 0;
    special_handling_flag = 0;
    names_after_equal = 0;
    after_equal_string = 0;
    parser_input_buffer = nullptr;
    parser_input_buffer_curr_pos = nullptr;
    destroyTokenList(gLexTokenListPtr);
    gLexTokenListPtr = nullptr;
}

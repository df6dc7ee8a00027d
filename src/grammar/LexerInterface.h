#pragma once
// The lexer as the parser and the command manager see it: its input, its
// process-wide state and the reentrant scanner calls.
#include "grammar/Token.h"

// Process-wide lexer state (the start state belongs to the scanner instance).
extern int command_context;        // lookup context: 0 until the first word is found
extern int special_handling_flag;  // 1: the next free text is checked against a few words
extern int names_after_equal;      // 1: a value word waits for its ":" or "="
extern int after_equal_string;     // 1: that ":" or "=" switched to free text
extern char* parser_input_buffer;
extern char* parser_input_buffer_curr_pos;
extern TokenList* gLexTokenListPtr;  // token list of the current parse

// Makes `buffer` the line to read and a new, empty token list the current one, and
// starts the lookup context and the free-text flags afresh. The lexer never writes
// into `buffer`; it must outlive the parse.
void initializeLex(char* buffer);

// The scanner's only input: copies up to `maxsize` characters of what is left of the
// line into `buffer` and returns their count; 0 is the end of the input.
int parser_input(char* buffer, int maxsize);

// Remove trailing / leading white space in place; both return `str`.
char* rtrim(char* str);
char* ltrim(char* str);

// Called with every word that is no reserve word.
void handle_unknown_token(char* ptoken);

// Reentrant scanner. A new scanner starts with the first word of a line. yylex
// returns the next token number (0 at the end of the input) and stores the token's
// text in *yylval; the texts stay valid until yylex_destroy of that scanner.
int yylex_init(void** scanner);
int yylex(char** yylval, void* scanner);
int yylex_destroy(void* scanner);

// Tests only: back to the state at program start (the current token list, if any,
// is destroyed).
void resetLexerStateForTest();

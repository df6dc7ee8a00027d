#pragma once
// Token numbers of the command language. The rows live in tokens.def; this header
// only turns them into constants so that nothing else writes a number down again.
//
// The grammar's generated header declares its own terminal enumerators named
// TOKEN_*; a translation unit that includes both must rename one side (for
// instance the grammar can use api.token.prefix) or include only one of them.

enum TokenNumber : int {
#define TOK(number, name) TOKEN_##name = number,
#include "grammar/tokens.def"
#undef TOK
};

// Highest token number in use; numbers above it are no token.
constexpr int TOKEN_NUMBER_MAX = 944;

// The printed name of a token ("TOKEN_OBJ_CONTROLLER"), or nullptr for a number
// that names no token (out of range or one of the unused numbers).
const char* tokenName(int token);

#pragma once
// The reserve-word table of the command language and its lookup.
#include <cstddef>

#include "base/Types.h"

// Context of a row that matches in any lookup context / new context "no change".
constexpr U16 RW_CONTEXT_ANY = 0xFFFF;
// New context that switches the lexer to free text for the next value.
constexpr U16 RW_CONTEXT_FREE_TEXT = 2;

struct reserve_word_list_tag {
    U16 command_context;       // 0: first word of a line only; RW_CONTEXT_ANY: everywhere
    const char* reserve_word;  // compared without regard to letter case
    U16 id;                    // token number
    U16 new_command_context;   // RW_CONTEXT_ANY: no change
};

extern const reserve_word_list_tag reserve_word_list_npcli[];
extern const std::size_t reserve_word_list_npcli_count;

// Looks `reserve_word` up in context `command_context`: the first row that fits
// gives the token and the new context. `*ptoken_id` gets TOKEN_UNKNOWN when no row
// fits; `ptoken_id_text`, when given, receives the empty text;
// `*pnew_command_context` is written only when a row is found. Returns the token.
int validate_reserve_word(int command_context, const char* reserve_word, int* ptoken_id, char* ptoken_id_text,
                          int* pnew_command_context);

/*
 * Builds the reserve-word table from the rows of reserve_words.def and looks words up in it by a
 * linear scan. The context passed in narrows the rows that can match, and a hit yields the token
 * and the row's new context.
 */
#include "grammar/ReserveWords.h"

#include <strings.h>

#include <cctype>

#include "grammar/TokenNumbers.h"

namespace {
constexpr U16 FIRST = 0;
constexpr U16 ANY = RW_CONTEXT_ANY;
constexpr U16 NONE = RW_CONTEXT_ANY;
constexpr U16 FREE = RW_CONTEXT_FREE_TEXT;
}  // namespace

const reserve_word_list_tag reserve_word_list_npcli[] = {
#define RW(context, word, token, newContext) {context, word, TOKEN_##token, newContext},
#include "grammar/reserve_words.def"
#undef RW
};

const std::size_t reserve_word_list_npcli_count = sizeof(reserve_word_list_npcli) / sizeof(reserve_word_list_npcli[0]);

// Adding or dropping a row stops the build until this count follows.
static_assert(sizeof(reserve_word_list_npcli) / sizeof(reserve_word_list_npcli[0]) == 740);

int validate_reserve_word(int command_context, const char* reserve_word, int* ptoken_id, char* ptoken_id_text,
                          int* pnew_command_context)
{
    int token = TOKEN_UNKNOWN;
    if (ptoken_id_text != nullptr)
        ptoken_id_text[0] = '\0';
    if (reserve_word != nullptr) {
        // Every word of a command line is looked up in the whole list: rows whose first
        // letter differs (folded as strcasecmp folds it) are passed without the call.
        const int first = std::tolower(static_cast<unsigned char>(reserve_word[0]));
        // The first fitting row wins, so table order decides when a context row and an ANY row
        // hold the same word.
        for (std::size_t i = 0; i < reserve_word_list_npcli_count; ++i) {
            const reserve_word_list_tag& row = reserve_word_list_npcli[i];
            if (row.command_context != command_context && row.command_context != ANY)
                continue;
            if (std::tolower(static_cast<unsigned char>(row.reserve_word[0])) != first ||
                strcasecmp(row.reserve_word, reserve_word) != 0)
                continue;
            token = row.id;
            // Handed on raw: RW_CONTEXT_ANY arrives as 65535, which the caller must take as no
            // change.
            if (pnew_command_context != nullptr)
                *pnew_command_context = row.new_command_context;
            break;
        }
    }
    if (ptoken_id != nullptr)
        *ptoken_id = token;
    return token;
}

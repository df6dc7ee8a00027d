/*
 * Turns the text matched by a scanner rule into a token number for the parser and, unless the text
 * is refused, an entry in the token list. lexAction trims the text, lets the rule's branch choose
 * the token and the next start state, and leaves a copy of the value in the scanner's LexExtra.
 * Words depend on what came before: the first word sets command_context, in which later words are
 * looked up, and three flags carry "a value comes next" from one call to another. Those globals
 * and the list are shared with initializeLex, which must run before a line is scanned.
 */
#include "grammar/LexerActions.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "grammar/LexerInterface.h"
#include "grammar/ReserveWords.h"
#include "grammar/TokenNumbers.h"
#include "output/json/Writer.h"

// The returned pointer stays valid until the LexExtra is deleted: when `texts` grows it moves the
// owning pointers, not the character arrays.
char* LexExtra::keep(const char* text, std::size_t len)
{
    std::unique_ptr<char[]> copy(new char[len + 1]);
    std::memcpy(copy.get(), text, len);
    copy[len] = '\0';
    texts.push_back(std::move(copy));
    return texts.back().get();
}

namespace {

// Numbers from this value on cannot be a token number value and are refused.
constexpr long kNumberLimit = 2147483647L;

bool isOneOf(int token, std::initializer_list<int> tokens)
{
    for (int t : tokens)
        if (t == token)
            return true;
    return false;
}

// Words after which a value follows: with the special flag set they switch to free
// text at once, otherwise at their ":" or "=".
bool isValueWord(int token)
{
    // Every word of isFirstWordValueToken is also here; a few, such as TOKEN_NAME and
    // TOKEN_FILEPATH, are only here, so as first words they do not set the special flag.
    return isOneOf(token, {TOKEN_KEY,          TOKEN_NAME,           TOKEN_TRANSPORT,
                           TOKEN_FILEPATH,     TOKEN_CACHEBYPASS,    TOKEN_FAULT_CODE,
                           TOKEN_DEBUG_FILE,   TOKEN_PHY_TYPE,       TOKEN_DISCOVERY_MODE,
                           TOKEN_INSTANCEID,   TOKEN_OFFSET,         TOKEN_SET_LOG_FILE_NAME,
                           TOKEN_KEYID,        TOKEN_OLDSECURITYKEY, TOKEN_PASSPHRASE,
                           TOKEN_SECURITYKEY,  TOKEN_LEVEL,          TOKEN_FIRMWARE,
                           TOKEN_VER,          TOKEN_UNLOCKKEY,      TOKEN_SUBJECT,
                           TOKEN_SLAVEADDRESS, TOKEN_CONNECTOR_NAME, TOKEN_FILEPATHONE,
                           TOKEN_FILEPATHTWO,  TOKEN_PSID,           TOKEN_FOLDER,
                           TOKEN_MASTER,       TOKEN_EVENTVALUE,     TOKEN_IOCLOGINFO,
                           TOKEN_IOCSTATUS,    TOKEN_SENSEKEY,       TOKEN_ASC,
                           TOKEN_ASCQ,         TOKEN_SOURCE_PATH});
}

// First words whose value follows as the next word.
bool isFirstWordValueToken(int token)
{
    return isOneOf(token, {TOKEN_OFFSET,
                           TOKEN_SET_LOG_FILE_NAME,
                           TOKEN_OLDSECURITYKEY,
                           TOKEN_PASSPHRASE,
                           TOKEN_LEVEL,
                           TOKEN_FIRMWARE,
                           TOKEN_VER,
                           TOKEN_UNLOCKKEY,
                           TOKEN_CACHEBYPASS,
                           TOKEN_SLAVEADDRESS,
                           TOKEN_CONNECTOR_NAME,
                           TOKEN_FILEPATHONE,
                           TOKEN_FILEPATHTWO,
                           TOKEN_SUBJECT,
                           TOKEN_FAULT_CODE,
                           TOKEN_DEBUG_FILE,
                           TOKEN_FOLDER,
                           TOKEN_MASTER,
                           TOKEN_EVENTVALUE,
                           TOKEN_IOCLOGINFO,
                           TOKEN_IOCSTATUS,
                           TOKEN_SENSEKEY,
                           TOKEN_ASC,
                           TOKEN_ASCQ,
                           TOKEN_DISCOVERY_MODE,
                           TOKEN_INSTANCEID});
}

// The matched text without surrounding white space.
std::string trimmed(const char* text, std::size_t len)
{
    // rtrim and ltrim edit the characters in place and cannot change the string's size, so it is
    // set again after each. "  ab " becomes "  ab" (size 4), then "ab" (size 2).
    std::string s(text, len);
    rtrim(s.data());
    s.resize(std::strlen(s.c_str()));
    ltrim(s.data());
    s.resize(std::strlen(s.c_str()));
    return s;
}

// The list counts in 16 bits and drops what it cannot hold: a token it did not take
// is freed here, not lost.
void record(Token* token)
{
    U16 before = gLexTokenListPtr->getCount();
    gLexTokenListPtr->add(token);
    if (gLexTokenListPtr->getCount() == before)
        delete token;
}

void appendToken(int token, const std::string& text)
{
    // Without a list the token is still returned to the parser; it just leaves no entry.
    if (gLexTokenListPtr == nullptr)
        return;
    record(new Token(static_cast<U16>(token), new TokenValueStr(text)));
}

void appendNumber(long value)
{
    if (gLexTokenListPtr == nullptr)
        return;
    // The cast keeps the value because lexAction refuses numbers from kNumberLimit on before it
    // calls this.
    record(new Token(static_cast<U16>(TOKEN_NUMBER), new TokenValueInt(static_cast<int>(value))));
}

// After ":" or "=": a waiting value word switches to free text.
void equalSignCheck(int* state)
{
    if (names_after_equal == 1) {
        after_equal_string = 1;
        *state = LEX_FREE_TEXT;
    }
    // Cleared whether or not it was set, so one value word causes at most one switch to free text.
    names_after_equal = 0;
}

int lookUp(const std::string& word, int* newContext)
{
    // Both results are preset, so a lookup that writes nothing reads as an unknown word with no
    // context of its own.
    int token = TOKEN_UNKNOWN;
    *newContext = RW_CONTEXT_ANY;
    validate_reserve_word(command_context, word.c_str(), &token, nullptr, newContext);
    return token;
}

// A word that is no reserve word: handed to the unknown-word hook, no list entry.
int unknownWord(const std::string& t)
{
    std::string copy = t;
    handle_unknown_token(copy.data());
    return TOKEN_UNKNOWN;
}

// An unknown word leaves the state and command_context untouched, so the word after it is again
// read as a first word.
int firstWord(const std::string& t, int* state)
{
    int newContext = RW_CONTEXT_ANY;
    int token = lookUp(t, &newContext);
    if (token == TOKEN_UNKNOWN)
        return unknownWord(t);
    appendToken(token, t);
    command_context = newContext;
    if (token == TOKEN_LEGACY || token == TOKEN_OBJ_SAS) {
        special_handling_flag = 1;
        *state = LEX_FREE_TEXT;
    } else {
        // The flag outlives this call: the state becomes LEX_WORDS, and a value word read next
        // sees the flag in word() and goes to free text without waiting for ":" or "=".
        if (isFirstWordValueToken(token))
            special_handling_flag = 1;
        *state = LEX_WORDS;
    }
    return token;
}

// Unlike firstWord, this never changes command_context: a context that comes with the word goes
// into the start state instead, and lookups stay in the context of the line's first word.
int word(const std::string& t, int* state)
{
    int newContext = RW_CONTEXT_ANY;
    int token = lookUp(t, &newContext);
    if (token == TOKEN_UNKNOWN)
        return unknownWord(t);
    appendToken(token, t);
    if (token == TOKEN_LEGACY || token == TOKEN_OBJ_SAS) {
        special_handling_flag = 1;
        *state = LEX_FREE_TEXT;
        if (newContext != RW_CONTEXT_ANY)
            *state = newContext;
    } else if (isOneOf(token, {TOKEN_ENDOFFSET, TOKEN_SNAPSHOT_NAME, TOKEN_VIEW_NAME})) {
        *state = LEX_FREE_TEXT;
    } else if (isValueWord(token)) {
        if (special_handling_flag == 1)
            *state = LEX_FREE_TEXT;
        // The mark stays through any words that follow, until equalSignCheck meets the next ":" or
        // "=".
        names_after_equal = 1;
    } else if (newContext != RW_CONTEXT_ANY) {
        *state = newContext;
    }
    return token;
}

// Free text normally lasts for one match and then returns to LEX_WORDS. The text is a plain
// constant unless the special flag is set; only then may it count as a reserve word, so "help"
// after a TOKEN_LEGACY word can become TOKEN_HELP but is otherwise just a value.
int freeText(const std::string& t, int* state)
{
    int token = TOKEN_ALPHANUM_CONSTANT;
    *state = LEX_WORDS;
    if (special_handling_flag == 1) {
        // Used up before the lookup, so the flag affects a single free text.
        special_handling_flag = 0;
        int newContext = RW_CONTEXT_ANY;
        int found = lookUp(t, &newContext);
        if (isOneOf(found, {TOKEN_HELP, TOKEN_HELP_SHT, TOKEN_Q_MARK, TOKEN_KEYID})) {
            token = found;
        } else if (isOneOf(found, {TOKEN_SILENT, TOKEN_NOLOG, TOKEN_JSON})) {
            // Directly after a value word's "=", a word such as the one for TOKEN_JSON is that
            // option's value; with no such sign before it, it keeps its own meaning.
            token = after_equal_string == 0 ? found : TOKEN_ALPHANUM_CONSTANT;
        } else if (found == TOKEN_APP_LOG_FILE_NAME) {
            // The state stays in free text for the file name that follows. The flag is already
            // cleared, so that name is taken as it stands, even if it spells a reserve word.
            token = found;
            *state = LEX_FREE_TEXT;
        }
        after_equal_string = 0;
    }
    appendToken(token, t);
    return token;
}

// Reads a run of digits, saturating at the limit so that no length can overflow.
long numberValue(const std::string& digits)
{
    long value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            break;
        value = value * 10 + (c - '0');
        if (value >= kNumberLimit)
            return kNumberLimit;
    }
    return value;
}

}  // namespace

// Resets only the context and the state; the special flag and the two equal-sign marks keep their
// values until initializeLex clears them for the next buffer.
void lexNewline(int* state)
{
    command_context = 0;
    *state = LEX_FIRST_WORD;
}

// `extra` may be null only when `yylval` is null or the rule yields no value. A refused text
// returns TOKEN_UNKNOWN and gets no list entry.
int lexAction(LexRule rule, LexExtra* extra, const char* text, std::size_t len, char** yylval, int* state)
{
    std::string t = trimmed(text, len);
    int token = 0;
    bool hasValue = true;
    switch (rule) {
    case LexRule::FirstWord:
        token = firstWord(t, state);
        break;
    case LexRule::Word:
        token = word(t, state);
        break;
    case LexRule::FreeText:
        token = freeText(t, state);
        break;
    case LexRule::Symbols:
        token = TOKEN_UNKNOWN;
        break;
    // These differ from Symbols only in the value: the parser gets a null pointer here, but the
    // matched text there.
    case LexRule::DashComma:
    case LexRule::DoubleDash:
        token = TOKEN_UNKNOWN;
        hasValue = false;
        break;
    case LexRule::Range:
        token = TOKEN_RANGE_OF_NUMBERS;
        appendToken(token, t);
        break;
    case LexRule::NegativeNumber:
        token = TOKEN_NEGATIVE_NUMBER;
        appendToken(token, t);
        break;
    case LexRule::DecimalNumber:
        token = TOKEN_DEC_NUMBER;
        appendToken(token, t);
        break;
    case LexRule::Number: {
        long value = numberValue(t);
        // 2147483646 is the largest number accepted; 2147483647 equals the limit and is refused
        // with a null value.
        if (value >= kNumberLimit) {
            token = TOKEN_UNKNOWN;
            hasValue = false;
        } else {
            token = TOKEN_NUMBER;
            appendNumber(value);
        }
        break;
    }
    case LexRule::QuestionMark:
        token = TOKEN_Q_MARK;
        appendToken(token, t);
        break;
    case LexRule::Colon:
        token = TOKEN_COLON;
        equalSignCheck(state);
        appendToken(token, t);
        break;
    case LexRule::Equal:
        token = TOKEN_EQUAL;
        equalSignCheck(state);
        appendToken(token, t);
        break;
    case LexRule::ChannelTargetList:
    // Both list rules must match an opening and a closing character, since two are taken off the
    // length. The inside is trimmed again, so blanks next to the brackets are lost.
    case LexRule::NumberList:
        // The value is what stands between the brackets.
        t = trimmed(t.data() + 1, t.size() - 2);
        token = rule == LexRule::NumberList ? TOKEN_ENCDEVID_LIST : TOKEN_CHANNEL_TARGET_LIST;
        appendToken(token, t);
        break;
    case LexRule::QuotedText:
        // Trimming ran while the quotes were still there, so blanks inside them survive. No
        // reserve word is looked up, which keeps a quoted "help" a plain constant.
        t = t.substr(1, t.size() - 2);
        token = TOKEN_ALPHANUM_CONSTANT;
        *state = LEX_WORDS;
        appendToken(token, t);
        break;
    case LexRule::Comma:
        token = TOKEN_COMMA;
        appendToken(token, t);
        break;
    case LexRule::Slash:
        token = TOKEN_SLASH;
        appendToken(token, t);
        break;
    }
    // `t` ends with this call, so the parser is given a copy owned by `extra`. For a number this
    // is the text as typed: "007" reaches the parser as "007", while the list holds 7.
    if (yylval != nullptr)
        *yylval = hasValue ? extra->keep(t.data(), t.size()) : nullptr;
    return token;
}

// The text is taken by its length, so `text` needs no terminating null.
void lexEcho(const char* text, std::size_t len)
{
    std::FILE* out = json::Writer::screen();
    std::fputs(json::Writer::xml_encode(std::string(text, len)).c_str(), out);
}

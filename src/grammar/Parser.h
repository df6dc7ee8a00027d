#pragma once
// Entry of the command grammar and the helpers its rule actions share.
//
// One parse runs at a time: the parse context below is process-wide. `tokenizer`
// runs the lexer and the generated parser over one normalised command line and fills
// the given CmdObject; the grammar's rules live in grammar.y and families/*.y.
#include <string>

#include "base/Types.h"
#include "grammar/Token.h"

class CmdObject;
class KeyValue;
namespace UTILS {
template <typename T>
class List;
}

// ---- entry ---------------------------------------------------------------------

// Parses `buffer` into `cmdObjPtr`. Returns the lexer's token list (owned by the
// caller) on success; on failure returns null and hands the message, allocated with
// new[], to `*errorString` (left untouched on success).
TokenList* tokenizer(char* buffer, CmdObject* cmdObjPtr, char** errorString);

// The generated parser: 0 accepted, 1 rejected, 2 out of stack ("memory exhausted").
int npparse(void* scanner);

// Records `errorString` as the parse's message; a later call replaces it.
void nperror(void* scanner, const char* errorString);

// Same as `tokenizer`, with the parser function given: tests run a grammar that has
// extra probe commands through the very same entry.
using ParseFunction = int (*)(void* scanner);
TokenList* tokenizeWith(ParseFunction parse, char* buffer, CmdObject* cmdObjPtr, char** errorString);

// ---- parse context -------------------------------------------------------------

extern CmdObject* cmdObjectP;
extern UTILS::List<KeyValue*>* g_yacc_attributeListPtr;
// Message of the failed parse (new[]), null when none; `tokenizer` hands it over.
extern char* yyerror_string;
// The Quor edition is active; the entry point sets it before parsing (defined by
// the output layer).
extern bool isOEMQuor;

// ---- values --------------------------------------------------------------------

// Decimal text of `val` in a buffer of the function's own; each call replaces it.
char* tostr(int val);
// Decimal text of `val` written into `buff` (at least 12 characters); returns `buff`.
char* tostr(int val, char* buff);

// Number of 512-byte blocks of `size` (digits, optionally "." and 1 to 3 digits) in
// the unit of token `unit`, as decimal text in a buffer of the function's own. Returns
// null when the count does not fit a signed 64-bit number: such a size is refused,
// never wrapped (the caller reports PARSE_ERR_SIZE).
char* sizeConvert(char* size, int unit);

// ---- error texts ---------------------------------------------------------------

inline constexpr const char* PARSE_ERR_SYNTAX = "syntax error";
inline constexpr const char* PARSE_ERR_NO_MEMORY = "memory exhausted";
inline constexpr const char* PARSE_ERR_OPTION = "Invalid command option ";
inline constexpr const char* PARSE_ERR_OBJECT = "Invalid object range or count ";
inline constexpr const char* PARSE_ERR_OBJECT_RANGE = "Invalid object range or count";
inline constexpr const char* PARSE_ERR_SAS = "Invalid sasaddress";
inline constexpr const char* PARSE_ERR_DRIVES = "Invalid Syntax";
inline constexpr const char* PARSE_ERR_DRIVE_RANGE = "syntax error, unexpected TOKEN_NEGATIVE_NUMBER ";
inline constexpr const char* PARSE_ERR_EXCL_VD = "Invalid excluded VD number";
inline constexpr const char* PARSE_ERR_EXCL_VD_RANGE = "Invalid excluded VD range";
inline constexpr const char* PARSE_ERR_INCL_VD = "Invalid included VD number";
inline constexpr const char* PARSE_ERR_INCL_VD_RANGE = "Invalid included VD range";
inline constexpr const char* PARSE_ERR_TYPE = "Invalid type";
// A size whose block count would not fit 64 bits.
inline constexpr const char* PARSE_ERR_SIZE = "Invalid size";

// ---- controller addressing -----------------------------------------------------

// The value the object keys hold for "all objects of this kind".
inline constexpr const char* OBJ_ALL_TEXT = "577";

// True when the command addresses every controller: its first controller option
// (452) or first SAS option (761) is exactly the text "577", which only /call and
// /sasall store. A typed number never is: /c252 stores "252".
bool parsedAllControllers(CmdObject* cmd);

// Display ids with a fixed meaning in a parsed command (252 all controllers, 254 by
// SAS address, 255 none). A typed controller number equal to one of them names a
// controller that cannot exist, and must be reported as not found rather than be
// turned into that display id.
bool isReservedDisplayId(unsigned number);

// ---- helpers of the rule actions -----------------------------------------------
// Each check returns null when the value passes, else the error text for nperror.
namespace parser {

// CliYaccInit: fetch the option list of the command and mark it object-path.
void init();
// Appends key = value to the command's options (the value is copied).
void add(U16 key, const char* value);
// Number of options with `key`.
int count(U16 key);
// Leading decimal number of `text` (atoi, as the processors read it).
long long number(const char* text);
// True when some option with `key` holds a number above `limit`.
bool anyAbove(U16 key, long long limit);

// Adds one option per value of a range token "a-b[-...]" (ends swapped when b < a).
// After each value: fails with `errText` when the value is above `maxValue`.
const char* addRange(U16 key, const char* text, long long maxValue, const char* errText);
// Slot ranges: fail at a value of 65535 or more, or past 65535 slot options in all.
const char* addSlotRange(const char* text);
// "/sas" list: one 761 option per valid comma-separated address.
const char* addSasAddresses(const char* text);
// name=<text>: one 295 option per non-empty comma-separated piece.
void addNames(const char* text);
// Edition pair: null when the word `isJbodWord` names is allowed in this edition.
const char* editionCheck(bool isJbodWord);

}  // namespace parser

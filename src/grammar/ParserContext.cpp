// Parse entry, error recording and the option helpers that the rule actions call.
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

#include "grammar/CmdObject.h"
#include "grammar/KeyValue.h"
#include "grammar/LexerInterface.h"
#include "grammar/Parser.h"
#include "grammar/TokenNumbers.h"
#include "grammar/families/DriveLists.h"

CmdObject* cmdObjectP = nullptr;
UTILS::List<KeyValue*>* g_yacc_attributeListPtr = nullptr;
char* yyerror_string = nullptr;
bool _gbIsNPCli = false;
// isOEMQuor belongs to the output layer (DebugFileLogger.cpp), which reads it too.

namespace {

char* copyText(const char* text)
{
    const std::size_t len = std::strlen(text);
    char* copy = new char[len + 1];
    std::memcpy(copy, text, len + 1);
    return copy;
}

// A range element: the leading digits of a dash-separated part. More digits than a
// 32-bit number holds saturate, which every bound then refuses.
long long rangePart(const char* text, const char** end)
{
    long long value = 0;
    while (std::isdigit(static_cast<unsigned char>(*text))) {
        if (value < 0x7FFFFFFF)
            value = value * 10 + (*text - '0');
        if (value > 0x7FFFFFFF)
            value = 0x7FFFFFFF;
        ++text;
    }
    *end = text;
    return value;
}

// Start and end of a range token "a-b[-c...]": only the first two parts count, and
// the lower one comes first.
void rangeBounds(const char* text, long long* lo, long long* hi)
{
    const char* p = text;
    long long a = rangePart(p, &p);
    long long b = a;
    if (*p == '-')
        b = rangePart(p + 1, &p);
    if (b < a)
        std::swap(a, b);
    *lo = a;
    *hi = b;
}

bool isSasAddress(const std::string& piece)
{
    if (piece.size() != 18 || piece[0] != '0' || (piece[1] != 'x' && piece[1] != 'X'))
        return false;
    for (std::size_t i = 2; i < piece.size(); ++i) {
        if (!std::isxdigit(static_cast<unsigned char>(piece[i])))
            return false;
    }
    return true;
}

// Calls `each` with every non-empty piece of `text` between commas, in order; stops
// and returns the first non-null result.
template <typename F>
const char* forEachPiece(const char* text, F each)
{
    std::string piece;
    for (const char* p = text;; ++p) {
        if (*p == ',' || *p == '\0') {
            if (!piece.empty()) {
                if (const char* err = each(piece))
                    return err;
                piece.clear();
            }
            if (*p == '\0')
                return nullptr;
        } else {
            piece += *p;
        }
    }
}

}  // namespace

void nperror(void*, const char* errorString)
{
    char* copy = copyText(errorString != nullptr ? errorString : "");
    delete[] yyerror_string;
    yyerror_string = copy;
}

TokenList* tokenizeWith(ParseFunction parse, char* buffer, CmdObject* cmdObjPtr, char** errorString)
{
    cmdObjectP = cmdObjPtr;
    _gbIsNPCli = true;
    initializeLex(buffer);
    void* scanner = nullptr;
    int result = 1;
    if (yylex_init(&scanner) == 0) {
        result = parse(scanner);
    } else {
        nperror(nullptr, PARSE_ERR_NO_MEMORY);
    }
    if (result != 0) {
        if (errorString != nullptr) {
            *errorString = yyerror_string;
        } else {
            delete[] yyerror_string;
        }
        yyerror_string = nullptr;
        if (gLexTokenListPtr != nullptr)
            destroyTokenList(gLexTokenListPtr);
        gLexTokenListPtr = nullptr;
    }
    yylex_destroy(scanner);
    TokenList* list = gLexTokenListPtr;
    // The list now belongs to the caller; the lexer must not add to it again.
    gLexTokenListPtr = nullptr;
    return list;
}

TokenList* tokenizer(char* buffer, CmdObject* cmdObjPtr, char** errorString)
{
    return tokenizeWith(&npparse, buffer, cmdObjPtr, errorString);
}

bool parsedAllControllers(CmdObject* cmd)
{
    if (cmd == nullptr || cmd->getAttributeList() == nullptr)
        return false;
    KeyValueAdapter options(*cmd->getAttributeList());
    for (int key : {TOKEN_OBJ_SAS, TOKEN_OBJ_CONTROLLER}) {
        if (KeyValue* first = options.get(key, 0)) {
            return first->getValue() == OBJ_ALL_TEXT;
        }
    }
    return false;
}

bool isReservedDisplayId(unsigned number)
{
    return number == 252 || number == 254 || number == 255;
}

namespace parser {

void init()
{
    drivelist::startCommand();
    g_yacc_attributeListPtr = cmdObjectP->getAttributeList();
    cmdObjectP->setNPCLI(1);
}

void add(U16 key, const char* value)
{
    g_yacc_attributeListPtr->add(newRunOption(key, std::string(value != nullptr ? value : "")));
}

int count(U16 key)
{
    return KeyValueAdapter(*g_yacc_attributeListPtr).count(key);
}

long long number(const char* text)
{
    return text != nullptr ? std::atoll(text) : 0;
}

bool anyAbove(U16 key, long long limit)
{
    // Walked, not indexed: indexing a linked list is linear per element.
    for (KeyValue* kv : *g_yacc_attributeListPtr) {
        if (kv != nullptr && kv->getKey() == key && number(kv->getValue().c_str()) > limit) {
            return true;
        }
    }
    return false;
}

const char* addRange(U16 key, const char* text, long long maxValue, const char* errText)
{
    long long lo = 0;
    long long hi = 0;
    rangeBounds(text, &lo, &hi);
    char buff[32];
    for (long long v = lo; v <= hi; ++v) {
        add(key, tostr(static_cast<int>(v), buff));
        if (v > maxValue)
            return errText;
    }
    return nullptr;
}

const char* addSlotRange(const char* text)
{
    long long lo = 0;
    long long hi = 0;
    rangeBounds(text, &lo, &hi);
    // Counted once and then kept up to date: a range may add 65535 slots.
    long long slots = count(TOKEN_OBJ_SLOT);
    char buff[32];
    for (long long v = lo; v <= hi; ++v) {
        add(TOKEN_OBJ_SLOT, tostr(static_cast<int>(v), buff));
        ++slots;
        if (v >= 65535 || slots > 65535)
            return PARSE_ERR_OBJECT_RANGE;
    }
    return nullptr;
}

const char* addSasAddresses(const char* text)
{
    return forEachPiece(text, [](const std::string& piece) -> const char* {
        if (!isSasAddress(piece))
            return PARSE_ERR_SAS;
        add(TOKEN_OBJ_SAS, piece.c_str());
        return nullptr;
    });
}

void addNames(const char* text)
{
    forEachPiece(text, [](const std::string& piece) -> const char* {
        add(TOKEN_NAME, piece.c_str());
        return nullptr;
    });
}

const char* editionCheck(bool isJbodWord)
{
    return isJbodWord == isOEMQuor ? PARSE_ERR_OPTION : nullptr;
}

}  // namespace parser

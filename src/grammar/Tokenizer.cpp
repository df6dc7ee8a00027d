#include "grammar/Tokenizer.h"

#include <vector>

#ifdef ZYL_HAVE_GRAMMAR
#include "grammar/Parser.h"
#endif

namespace {

// The line parsed when the command line cannot be: the general help.
const char kHelpLine[] = "pleh ? ";

#ifdef ZYL_HAVE_GRAMMAR
Tokenizer::Entry defaultEntry()
{
    return &tokenizer;
}
#else
// Built without a grammar: nothing parses, and there is no message to give.
TokenList* noGrammar(char*, CmdObject*, char**)
{
    return nullptr;
}
Tokenizer::Entry defaultEntry()
{
    return &noGrammar;
}
#endif

Tokenizer::Entry g_testEntry = nullptr;

TokenList* parseLine(const std::string& line, CmdObject* cmdObjPtr, char** errorString)
{
    // The lexer reads the line in place until the parse ends; give it its own copy.
    std::vector<char> buffer(line.begin(), line.end());
    buffer.push_back('\0');
    Tokenizer::Entry entry = g_testEntry != nullptr ? g_testEntry : defaultEntry();
    return entry(buffer.data(), cmdObjPtr, errorString);
}

}  // namespace

void Tokenizer::setEntryForTest(Entry entry)
{
    g_testEntry = entry;
}

Tokenizer::~Tokenizer()
{
    destroyTokenList(tokenListPtr_);
}

TokenList* Tokenizer::tokenize(const std::string& cliOptions, CmdObject* cmdObjPtr, char** error_string)
{
    destroyTokenList(tokenListPtr_);
    tokenListPtr_ = parseLine(cliOptions, cmdObjPtr, error_string);
    if (tokenListPtr_ == nullptr) {
        dummyParse = true;
        // The help line always parses; should it fail, the first message is the one to
        // report, so a second one is dropped rather than written over it.
        char* secondError = nullptr;
        tokenListPtr_ = parseLine(kHelpLine, cmdObjPtr, &secondError);
        if (error_string != nullptr && *error_string == nullptr) {
            *error_string = secondError;
        } else {
            delete[] secondError;
        }
    }
    return tokenListPtr_;
}

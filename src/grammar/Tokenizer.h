#pragma once
// The command manager's handle on one parse: runs the grammar over a command line
// and owns the resulting token list.
#include <string>

#include "grammar/Token.h"

class CmdObject;

class Tokenizer {
 public:
    // The grammar's entry: parses `buffer` into `cmdObjPtr`; the token list on
    // success, null and a message (new[]) in `*errorString` on failure.
    using Entry = TokenList* (*)(char* buffer, CmdObject* cmdObjPtr, char** errorString);

    Tokenizer() : dummyParse(false), tokenListPtr_(nullptr) {}
    virtual ~Tokenizer();
    Tokenizer(const Tokenizer&) = delete;
    Tokenizer& operator=(const Tokenizer&) = delete;

    // Parses `cliOptions` into `cmdObjPtr`. When the line cannot be parsed the general
    // help request is parsed into the same object instead; `*error_string` then holds
    // the first parse's message and isDummyParse() is true.
    TokenList* tokenize(const std::string& cliOptions, CmdObject* cmdObjPtr, char** error_string);

    bool isDummyParse() const { return dummyParse; }

    // Tests only: parse with `entry` instead of the grammar (null: the grammar again).
    static void setEntryForTest(Entry entry);

 private:
    bool dummyParse;
    TokenList* tokenListPtr_;
};

#pragma once
// The lexer's record of one command line: each recognised word with its token number
// and value, kept for the command manager's global options.
#include <string>

#include "base/ArrayList.h"
#include "base/Types.h"

class TokenValue {
 public:
    virtual void dummy() {}
    virtual std::string toString() = 0;
    virtual ~TokenValue() = 0;
};

class TokenValueInt : public TokenValue {
 public:
    explicit TokenValueInt(int value) : value_(value) {}
    int getValue() const { return value_; }
    std::string toString() override;

 private:
    int value_;
};

class TokenValueStr : public TokenValue {
 public:
    explicit TokenValueStr(const std::string& value) : value_(value) {}
    const std::string& getValue() const { return value_; }
    std::string toString() override { return value_; }

 private:
    std::string value_;
};

class Token {
 public:
    // Takes ownership of `tokenValuePtr` (may be null).
    Token(U16 tokenId, TokenValue* tokenValuePtr)
        : tokenId_(tokenId), tokenValuePtr_(tokenValuePtr), processedFlag_(false)
    {
    }
    virtual ~Token();
    Token(const Token&) = delete;
    Token& operator=(const Token&) = delete;

    U16 getTokenId() const { return tokenId_; }
    TokenValue* getTokenValue() const { return tokenValuePtr_; }
    bool isProcessed() const { return processedFlag_; }
    void setProcessedFlag(bool flag) { processedFlag_ = flag; }

 private:
    U16 tokenId_;
    TokenValue* tokenValuePtr_;
    bool processedFlag_;
};

typedef ArrayList<Token*> TokenList;

// Deletes every token of `list` from first to last, then the list itself.
void destroyTokenList(TokenList* list);

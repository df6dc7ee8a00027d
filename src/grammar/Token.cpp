/*
 * Frees token lists: deleting a Token also deletes the value it owns.
 */
#include "grammar/Token.h"

TokenValue::~TokenValue() {}

std::string TokenValueInt::toString()
{
    return std::to_string(value_);
}

Token::~Token()
{
    delete tokenValuePtr_;
}

void destroyTokenList(TokenList* list)
{
    deleteWithElements(list);
}

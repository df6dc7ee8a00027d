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
    if (list == nullptr)
        return;
    for (U16 i = 0; i < list->getCount(); ++i)
        delete list->get(i);
    delete list;
}

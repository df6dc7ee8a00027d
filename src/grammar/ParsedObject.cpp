/*
 * Holds the base part of a parsed command, whose SAS text starts out empty.
 */
#include "grammar/ParsedObject.h"

#include <cctype>

ParsedObject::ParsedObject(U16 tokenId, U8 displayCtrlId)
    : tokenId_(tokenId), displayCtrlId_(displayCtrlId), m_isNPCLI(false), namesNoController_(false), _sasAdd{}
{
}

ParsedObject::~ParsedObject() {}

void ParsedObject::setSasAddr(const char* text)
{
    int i = 0;
    for (; text != nullptr && text[i] != '\0' && i < SAS_ADDR_SIZE - 1; ++i)
        _sasAdd[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[i])));
    // A null `text` leaves i at 0, which empties the address.
    _sasAdd[i] = '\0';
}

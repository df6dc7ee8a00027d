#pragma once
// Text helpers shared by the status parsers.
#include <string>

#include "output/messages/Resource.h"

namespace status_text {

// printf into a 256-byte buffer: longer texts are cut, as the parsers always did.
std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// The object words of the edition in force.
inline Resource* words()
{
    return gResStr != nullptr ? gResStr : Resource::getInstance();
}

// `text` with its placeholder words replaced (at most 349 characters); unchanged while
// the front end has not set up the message resource.
std::string fillPlaceholders(const std::string& text);

// The catalogue text of a message number, placeholders replaced.
std::string catalogue(int number);

}  // namespace status_text

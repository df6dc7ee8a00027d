#include "facade/response/StatusText.h"

#include <cstdarg>
#include <cstdio>

namespace status_text {

std::string format(const char* fmt, ...)
{
    char buf[256];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(buf, sizeof(buf), fmt, args);
    va_end(args);
    return buf;
}

std::string fillPlaceholders(const std::string& text)
{
    if (gResStr == nullptr) {
        return text;
    }
    const char* filled = gResStr->getCliMessage(0, text.c_str());
    return filled != nullptr ? std::string(filled) : text;
}

std::string catalogue(int number)
{
    const char* text = words()->getCliMessage(number);
    return text != nullptr ? std::string(text) : std::string();
}

}  // namespace status_text

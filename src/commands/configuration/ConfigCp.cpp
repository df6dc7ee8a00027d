#include "commands/configuration/ConfigCp.h"

#include <cctype>
#include <cstdlib>

#include "output/messages/Resource.h"

CfgTargets cfgTargets(const KeyValueAdapter& options, U16 token, const char* allWord)
{
    CfgTargets t;
    const int n = options(token);
    if (n == 0) {
        return t;
    }
    std::string first = options(token, 0)->getValue();
    for (char& c : first) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    if (first == allWord) {
        t.all = true;
        return t;
    }
    for (int i = 0; i < n; ++i) {
        t.numbers.push_back(static_cast<U64>(*options(token, i)));
    }
    return t;
}

std::string cfgMessage(int id)
{
    Resource* words = gResStr != nullptr ? gResStr : Resource::getInstance();
    const char* text = words->getCliMessage(id);
    return text != nullptr ? text : "";
}

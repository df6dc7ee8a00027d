#include "frontend/CommandLine.h"

#include <strings.h>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "output/CLIHelper.h"

bool _gnpcliHelp = false;
int helpCtrlID = 255;
char _strSASaddr[50] = "";
bool token_C_All = false;

namespace cmdline {
namespace {

bool startsWithNoCase(const std::string& word, const char* prefix)
{
    std::size_t n = std::strlen(prefix);
    return word.size() >= n && strncasecmp(word.c_str(), prefix, n) == 0;
}

bool equalsNoCase(const std::string& word, const char* text)
{
    return strcasecmp(word.c_str(), text) == 0;
}

// "letters and a digit" or the whole word "<letters>all".
bool objectWord(const std::string& word, const char* letters)
{
    std::size_t n = std::strlen(letters);
    if (startsWithNoCase(word, letters) && word.size() > n && std::isdigit(static_cast<unsigned char>(word[n]))) {
        return true;
    }
    return equalsNoCase(word, (std::string(letters) + "all").c_str());
}

// Each comma becomes ",", followed by "x" when a digit comes next; the rest is dropped.
std::string commaExpansion(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == ',') {
            out += ',';
            if (i + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[i + 1]))) {
                out += 'x';
            }
        }
    }
    return out;
}

std::string helpWord(const std::string& word)
{
    if (startsWithNoCase(word, "sas0x")) {
        std::string rest = word.substr(5);
        isSASObjController = true;
        std::strncpy(_strSASaddr, rest.c_str(), sizeof _strSASaddr - 1);
        _strSASaddr[sizeof _strSASaddr - 1] = '\0';
        return "sasx " + commaExpansion(rest);
    }
    if ((word[0] == 'c' || word[0] == 'C') && word.size() > 1 && std::isdigit(static_cast<unsigned char>(word[1]))) {
        helpCtrlID = std::atoi(word.c_str() + 1);
        return "cx " + commaExpansion(word.size() > 2 ? word.substr(2) : std::string());
    }
    if (equalsNoCase(word, "call")) {
        token_C_All = true;
        return "cx ";
    }
    if (equalsNoCase(word, "sasall")) {
        token_C_All = true;
        isSASObjController = true;
        return "cx ";
    }
    static const struct {
        const char* letters;
        const char* generic;
    } objects[] = {{"v", "vx "}, {"d", "dx "}, {"e", "ex "}, {"s", "sx "}, {"p", "px "}, {"pf", "pfx "}};
    for (const auto& o : objects) {
        if (objectWord(word, o.letters)) {
            return o.generic;
        }
    }
    // "j" stays as typed: its long form is no reserve word and would not parse.
    return word + " ";
}

}  // namespace

std::string joinArguments(int argc, char** argv, bool* helpRequest)
{
    std::string line;
    bool help = false;
    bool legacy = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = std::strcmp(argv[i], "-?") == 0 ? std::string("??") : std::string(argv[i]);
        line += arg;
        line += ' ';
        if (i >= 2) {
            if (equalsNoCase(arg, "HELP") || equalsNoCase(arg, "H") || arg == "?") {
                help = true;
            } else if (equalsNoCase(arg, "LEGACY")) {
                legacy = true;
            }
        }
    }
    if (helpRequest != nullptr) {
        *helpRequest = help && !legacy;
    }
    return line;
}

std::string normalise(const std::string& input, bool helpMode)
{
    if (input.find(" -f ") != std::string::npos) {
        return input;
    }
    std::string spaced;
    spaced.reserve(input.size() * 3);
    bool sawEqual = false;
    for (char ch : input) {
        if (ch == '=') {
            sawEqual = true;
        }
        if ((ch == '/' || ch == '\\') && !sawEqual) {
            spaced += ' ';
            spaced += ch;
            spaced += ' ';
        } else {
            spaced += ch;
        }
    }
    if (!helpMode) {
        return spaced;
    }
    std::string out;
    std::size_t pos = 0;
    while (pos < spaced.size()) {
        while (pos < spaced.size() && spaced[pos] == ' ') {
            ++pos;
        }
        std::size_t end = spaced.find(' ', pos);
        if (end == std::string::npos) {
            end = spaced.size();
        }
        if (end > pos) {
            out += helpWord(spaced.substr(pos, end - pos));
        }
        pos = end;
    }
    return out;
}

std::string maskSecrets(const std::string& line)
{
    // The words whose values are keys, pass phrases, key identifiers or drive PSIDs.
    static const char* const secretWords[] = {
        "securitykey", "oldsecuritykey", "passphrase", "oldpassphrase", "unlockkey", "key", "keyid", "psid"};
    std::string out = line;
    std::size_t i = 0;
    while (i < out.size()) {
        if (!std::isalpha(static_cast<unsigned char>(out[i]))) {
            ++i;
            continue;
        }
        std::size_t wordEnd = i;
        while (wordEnd < out.size() && std::isalpha(static_cast<unsigned char>(out[wordEnd]))) {
            ++wordEnd;
        }
        std::string word = out.substr(i, wordEnd - i);
        bool secret = false;
        for (const char* w : secretWords) {
            secret = secret || equalsNoCase(word, w);
        }
        std::size_t j = wordEnd;
        while (j < out.size() && out[j] == ' ') {
            ++j;
        }
        if (!secret || j >= out.size() || (out[j] != '=' && out[j] != ':')) {
            i = wordEnd;
            continue;
        }
        ++j;
        while (j < out.size() && out[j] == ' ') {
            ++j;
        }
        std::size_t valueEnd = j;
        if (valueEnd < out.size() && out[valueEnd] == '"') {
            std::size_t close = out.find('"', valueEnd + 1);
            valueEnd = close == std::string::npos ? out.size() : close + 1;
        } else {
            while (valueEnd < out.size() && out[valueEnd] != ' ') {
                ++valueEnd;
            }
        }
        if (valueEnd > j) {
            out.replace(j, valueEnd - j, "********");
            valueEnd = j + 8;
        }
        i = valueEnd;
    }
    return out;
}

}  // namespace cmdline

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

namespace {

// The words whose values are keys, pass phrases, key identifiers or drive PSIDs; a
// longer word comes before a word it starts with.
const char* const kSecretWords[] = {"oldsecuritykey", "securitykey", "oldpassphrase", "passphrase",
                                    "unlockkey",      "keyid",       "key",           "psid"};

const char kMask[] = "********";

// Length of the separator or white space at `i` (blanks, tabs, "=", ":", quotes and the
// Unicode spaces in UTF-8, the no-break space among them), or 0.
std::size_t separatorAt(const std::string& s, std::size_t i)
{
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (std::strchr(" \t\r\n\v\f=:\"'", c) != nullptr && c != '\0')
        return 1;
    auto byte = [&](std::size_t k) { return i + k < s.size() ? static_cast<unsigned char>(s[i + k]) : 0u; };
    if (c == 0xC2 && (byte(1) == 0xA0 || byte(1) == 0x85))
        return 2;
    if (c == 0xE2 && byte(1) == 0x80 &&
        ((byte(2) >= 0x80 && byte(2) <= 0x8B) || byte(2) == 0xA8 || byte(2) == 0xA9 || byte(2) == 0xAF))
        return 3;
    if ((c == 0xE2 && byte(1) == 0x81 && byte(2) == 0x9F) || (c == 0xE3 && byte(1) == 0x80 && byte(2) == 0x80))
        return 3;
    return 0;
}

std::size_t skipSeparators(const std::string& s, std::size_t i)
{
    while (i < s.size()) {
        std::size_t n = separatorAt(s, i);
        if (n == 0)
            break;
        i += n;
    }
    return i;
}

// Where the first secret-carrying keyword of `arg` ends, or npos. A keyword starts the
// argument or follows a character that is no letter or digit; its value may follow with
// or without a separator.
std::size_t secretKeywordEnd(const std::string& arg)
{
    for (std::size_t i = 0; i < arg.size(); ++i) {
        if (i > 0 && std::isalnum(static_cast<unsigned char>(arg[i - 1])))
            continue;
        for (const char* w : kSecretWords) {
            std::size_t n = std::strlen(w);
            if (arg.size() - i >= n && strncasecmp(arg.c_str() + i, w, n) == 0)
                return i + n;
        }
    }
    return std::string::npos;
}

// Masks `arg` from `from` on, keeping the separators that lead the value; false when
// nothing but separators follows, so that the value is in a later argument.
bool maskFrom(std::string& arg, std::size_t from)
{
    std::size_t value = skipSeparators(arg, from);
    if (value >= arg.size())
        return false;
    arg.replace(value, std::string::npos, kMask);
    return true;
}

}  // namespace

std::vector<std::string> maskArguments(const std::vector<std::string>& args)
{
    std::vector<std::string> out = args;
    bool valuePending = false;
    for (std::string& arg : out) {
        if (valuePending) {
            valuePending = !maskFrom(arg, 0);
            continue;
        }
        std::size_t end = secretKeywordEnd(arg);
        if (end != std::string::npos)
            valuePending = !maskFrom(arg, end);
    }
    return out;
}

std::string loggedCommandLine(int argc, char** argv)
{
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        args.push_back(std::strcmp(argv[i], "-?") == 0 ? std::string("??") : std::string(argv[i]));
    std::string line;
    for (const std::string& arg : maskArguments(args)) {
        line += arg;
        line += ' ';
    }
    return normalise(line, false);
}

int exitStatus(int status, bool npcli)
{
    if (!npcli && status == -1) {
        return 1;
    }
    if (status != 0 && (status & 0xFF) == 0) {
        return 255;
    }
    return status;
}

}  // namespace cmdline

#include "frontend/CommandLine.h"

#include <strings.h>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "grammar/ReserveWords.h"
#include "grammar/TokenNumbers.h"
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

// The program's own words that end in a secret word but carry none.
const char* const kPlainWords[] = {"sensekey", "rekey", "kekrekey", "nvcacherekey", "escrowkey"};

bool isPlainWord(const std::string& arg, std::size_t wordStart, std::size_t end)
{
    for (const char* w : kPlainWords)
        if (end - wordStart == std::strlen(w) && strncasecmp(arg.c_str() + wordStart, w, end - wordStart) == 0)
            return true;
    return false;
}

bool isGlued(const std::string& arg, std::size_t i)
{
    return i > 0 && std::isalnum(static_cast<unsigned char>(arg[i - 1]));
}

// Whether the keyword arg[start, end) is glued to letters before it and followed by a
// byte that is neither a letter, a digit nor a separator (oldpsid&=): where its value
// begins is not known, so its whole argument is masked.
bool strayAfterGluedKeyword(const std::string& arg, std::size_t start, std::size_t end)
{
    return isGlued(arg, start) && end < arg.size() && separatorAt(arg, end) == 0 &&
           !std::isalnum(static_cast<unsigned char>(arg[end]));
}

// Where the first secret-carrying keyword of `arg` at or after `from` ends (or starts,
// with `start`), or npos. A keyword that starts a word may have its value glued to it; one
// glued to letters before it (oldpsid=) counts when any byte but a letter or a digit
// follows, unless the whole word is one of ours.
std::size_t secretKeyword(const std::string& arg, std::size_t from, bool start)
{
    std::size_t wordStart = from;
    for (std::size_t i = from; i < arg.size(); ++i) {
        bool glued = isGlued(arg, i);
        if (!glued)
            wordStart = i;
        for (const char* w : kSecretWords) {
            std::size_t n = std::strlen(w);
            if (arg.size() - i < n || strncasecmp(arg.c_str() + i, w, n) != 0)
                continue;
            bool ended = i + n < arg.size() && (separatorAt(arg, i + n) > 0 || strayAfterGluedKeyword(arg, i, i + n));
            if ((!glued || ended) && !(ended && isPlainWord(arg, wordStart, i + n)))
                return start ? i : i + n;
        }
    }
    return std::string::npos;
}

std::size_t secretKeywordEnd(const std::string& arg, std::size_t from)
{
    return secretKeyword(arg, from, false);
}

std::size_t secretKeywordStart(const std::string& arg, std::size_t from)
{
    return secretKeyword(arg, from, true);
}

// The separators at `from`, counting the double quotes among them (the grammar reads a
// quoted value up to the closing quote, across the blanks between arguments).
std::size_t skipSeparators(const std::string& s, std::size_t i, bool& quoted)
{
    while (i < s.size()) {
        std::size_t n = separatorAt(s, i);
        if (n == 0)
            break;
        if (s[i] == '"')
            quoted = !quoted;
        i += n;
    }
    return i;
}

// Whether the quote at `i` closes a quoted value: one after a backslash, or one that
// does not end its word, may be meant as part of the value, so the value stays open.
bool closesQuote(const std::string& s, std::size_t i)
{
    return (i == 0 || s[i - 1] != '\\') && (i + 1 == s.size() || separatorAt(s, i + 1) > 0);
}

// The first quote at or after `from` that closes a value, or npos.
std::size_t closingQuote(const std::string& s, std::size_t from)
{
    for (std::size_t i = s.find('"', from); i != std::string::npos; i = s.find('"', i + 1))
        if (closesQuote(s, i))
            return i;
    return std::string::npos;
}

// Whether a quote open at `from` is still open at the end of `s`.
bool quoteOpenAtEnd(const std::string& s, std::size_t from)
{
    bool open = true;
    for (std::size_t i = s.find('"', from); i != std::string::npos; i = s.find('"', i + 1))
        open = open ? !closesQuote(s, i) : true;
    return open;
}

// Whether a word is one of the command language's own: an object path, a reserve word
// alone or with its value glued to it, separators alone, or "??", as "-?" is read.
bool isCommandWord(const std::string& word)
{
    if (word == "??")
        return true;
    auto reserved = [](const std::string& w) {
        return !w.empty() &&
               validate_reserve_word(RW_CONTEXT_ANY, w.c_str(), nullptr, nullptr, nullptr) != TOKEN_UNKNOWN;
    };
    bool separatorsOnly = true;
    for (std::size_t i = 0; i < word.size() && separatorsOnly; i += separatorAt(word, i))
        separatorsOnly = separatorAt(word, i) > 0;
    if (separatorsOnly)
        return true;
    if ((word[0] == '/' || word[0] == '\\') &&
        word.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789/\\,-") ==
            std::string::npos)
        return true;
    const std::size_t equals = word.find('=');
    return reserved(equals == std::string::npos ? word : word.substr(0, equals));
}

}  // namespace

std::vector<std::string> maskArguments(const std::vector<std::string>& args)
{
    std::vector<std::string> out = args;
    // Between arguments: a keyword's value still to come, or a quoted value still open.
    enum class Pending { None, Value, Quoted } pending = Pending::None;
    bool quoted = false;
    for (std::string& arg : out) {
        std::size_t pos = 0;
        if (pending == Pending::Quoted) {
            // A secret keyword before the closing quote starts a value of its own: a quote
            // left open must not carry the next keyword into the mask and its value out.
            std::size_t close = closingQuote(arg, 0);
            std::size_t keyword = secretKeywordStart(arg, 0);
            if (keyword != std::string::npos && (close == std::string::npos || keyword <= close)) {
                if (keyword > 0) {
                    arg.replace(0, keyword, std::string(kMask) + " ");
                    keyword = std::strlen(kMask) + 1;
                }
                pos = keyword;
                pending = Pending::None;
            } else if (close == std::string::npos) {
                arg = kMask;
                continue;
            } else {
                arg.replace(0, close, kMask);
                pos = std::strlen(kMask) + 1;
                pending = Pending::None;
            }
        }
        for (;;) {
            std::size_t value = pos;
            if (pending == Pending::None) {
                std::size_t end = secretKeywordEnd(arg, pos);
                if (end == std::string::npos)
                    break;
                if (strayAfterGluedKeyword(arg, secretKeywordStart(arg, pos), end)) {
                    // A quote it opens that closes only in a later argument hides that too.
                    const std::size_t quote = arg.find('"', end);
                    pending =
                        quote != std::string::npos && quoteOpenAtEnd(arg, quote + 1) ? Pending::Quoted : Pending::None;
                    arg = kMask;
                    break;
                }
                quoted = false;
                value = end;
            }
            value = skipSeparators(arg, value, quoted);
            if (value >= arg.size()) {
                pending = Pending::Value;  // the value is in a later argument
                break;
            }
            // The value is masked to the end of its argument, and on to its closing
            // quote when the quote opened before it closes only in a later argument.
            bool closesHere = !quoted || !quoteOpenAtEnd(arg, value);
            arg.replace(value, std::string::npos, kMask);
            pending = closesHere ? Pending::None : Pending::Quoted;
            break;
        }
    }
    // A secret may be spelled so that no value is found for it (a quote inside it, the
    // keyword glued to a word before it and its separator in the next argument): in a
    // line that holds one, no word the command language does not know is logged.
    std::string line;
    for (const std::string& arg : args)
        line += arg + ' ';
    if (secretKeywordStart(line, 0) == std::string::npos)
        return out;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const std::string& arg = args[i];
        if (out[i] == arg && secretKeywordStart(arg, 0) == std::string::npos && !isCommandWord(arg))
            out[i] = kMask;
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

// The scanner: token streams of whole lines in each start state, the token list it
// records, and its input and trimming helpers.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "grammar/LexerInterface.h"
#include "grammar/TokenNumbers.h"

namespace {

// Feeds command lines to the scanner and compares the tokens that come back with expected ones. A
// line passes through lex(), which sets it as input, creates a scanner and collects tokens until
// yylex returns zero or less. Each result pairs the token number with its text, and no value at
// all is kept distinct from an empty text. The same pass fills the global list behind
// gLexTokenListPtr, so recorded() describes the latest lex() call and must come after it. The
// tables of cases share one parameterized test, while the separate tests cover the list, very long
// input, state between lines and the input and trimming helpers.
struct Lexed {
    int token;
    std::optional<std::string> value;
    bool operator==(const Lexed& o) const { return token == o.token && value == o.value; }
};

// Renders tokens for failure messages, for example "TOKEN{text}" for a token with a value. The
// three outcomes stay apart in print: an empty value shows as "{}", a missing one as "(no value)",
// and a token number without a name as the bare number.
std::string show(const std::vector<Lexed>& v)
{
    std::string s;
    for (const Lexed& l : v) {
        const char* name = tokenName(l.token);
        s += name != nullptr ? name : std::to_string(l.token);
        s += l.value ? "{" + *l.value + "}" : std::string("(no value)");
        s += ' ';
    }
    return s;
}

// Expected token: a value of nullptr means "no value".
struct Want {
    int token;
    const char* value;
};

// Turns the short table notation into the type that lex() returns. Only a null pointer becomes "no
// value"; "" stays a real, empty value, and the two do not compare equal. The blanks-only line
// expects the empty kind, a number that is too large the missing kind.
std::vector<Lexed> want(std::initializer_list<Want> w)
{
    std::vector<Lexed> v;
    for (const Want& x : w)
        v.push_back({x.token, x.value ? std::optional<std::string>(x.value) : std::nullopt});
    return v;
}

// Holds what a scan needs to outlive a single call: the line's bytes, the captured output and a
// marker address. The scanner's state is global, so it is reset on both sides of each test and no
// test depends on which one ran before it.
class LexerTest : public ::testing::Test {
 protected:
    void SetUp() override { resetLexerStateForTest(); }
    void TearDown() override { resetLexerStateForTest(); }

    // Scans `line` to its end; returns the tokens and leaves the recorded list in
    // gLexTokenListPtr. What the scanner writes to standard output goes to `echoed`.
    std::vector<Lexed> lex(const std::string& line)
    {
        // The line is copied into a member because the scanner is handed a pointer to the bytes,
        // and the caller's string may be a temporary. The zero byte added next marks the end, so a
        // line with an embedded zero would stop there.
        buffer_.assign(line.begin(), line.end());
        buffer_.push_back('\0');
        // The list of an earlier line belongs to whoever took it; here, to this fixture.
        destroyTokenList(gLexTokenListPtr);
        // The input has to be in place before the first yylex call, since the scanner fetches its
        // text from the line set here. This also starts a new token list, which is why the old one
        // is released first.
        initializeLex(buffer_.data());
        void* scanner = nullptr;
        EXPECT_EQ(yylex_init(&scanner), 0);
        std::vector<Lexed> out;
        // Capture begins just before the loop and ends just after it. The loop is left with break
        // and never with return, so each capture is matched by its release, which the test library
        // needs before another capture can start.
        testing::internal::CaptureStdout();
        // The bound turns a scanner that never reports the end into a failed comparison instead of
        // a hang. It must stay above the longest stream tested, which is 65,602 tokens.
        for (int guard = 0; guard < 1000000; ++guard) {
            // Before each call the value points at a marker, so a token for which yylex stored
            // nothing can be told from one for which it stored null. Without this, a pointer left
            // from the previous token would pass for the current value.
            char* value = reinterpret_cast<char*>(&sentinel_);
            int token = yylex(&value, scanner);
            if (token <= 0)
                break;
            // This check does not stop the scan. If it fails, the marker is still read as text on
            // the next line, which works because it is a zero integer and so reads as an empty
            // string.
            EXPECT_NE(value, reinterpret_cast<char*>(&sentinel_)) << "no value stored for " << token;
            // The text is copied at once, because the pointers the scanner gives out are relied on
            // only until yylex_destroy, and the results are used after that.
            out.push_back({token, value ? std::optional<std::string>(value) : std::nullopt});
        }
        echoed = testing::internal::GetCapturedStdout();
        yylex_destroy(scanner);
        return out;
    }

    // Reads the list back in the same form as lex() returns, so both can be compared with want().
    // Numbers are turned into text by toString, and each entry has a value. A null list gives an
    // empty result, the same as a list with no tokens; tests that care about the difference check
    // the pointer themselves.
    std::vector<Lexed> recorded() const
    {
        std::vector<Lexed> v;
        if (gLexTokenListPtr == nullptr)
            return v;
        // A 16-bit index is enough even for a full list: with a count of 65,535 the index runs to
        // 65,534, becomes 65,535 and ends the loop before it could wrap to zero.
        for (U16 i = 0; i < gLexTokenListPtr->getCount(); ++i) {
            Token* t = gLexTokenListPtr->get(i);
            v.push_back({t->getTokenId(), t->getTokenValue()->toString()});
        }
        return v;
    }

    // Replaced by each lex() call, so it has to be checked before the next line is scanned.
    std::string echoed;

 private:
    std::vector<char> buffer_;
    // Only the address serves as the marker. The zero content matters just when a value was not
    // stored and the marker is read as a string.
    int sentinel_ = 0;
};

// One line with its full expected outcome. The name becomes part of the test's name, so it must be
// unique within its table and made of letters, digits and underscores. The echoed text is normally
// empty; a case that expects output must give it exactly.
struct StreamCase {
    const char* name;
    std::string line;
    std::vector<Lexed> tokens;
    std::string echoed;
};

// The test library finds this overload through the namespace of StreamCase, so the two must stay
// together. Without it, a parameter would be printed as raw bytes.
void PrintTo(const StreamCase& c, std::ostream* os)
{
    *os << c.name;
}

class LexerStreamTest : public LexerTest, public ::testing::WithParamInterface<StreamCase> {};

// Tokens and output are checked separately and neither check ends the test, so one run shows both
// differences. The output check catches characters that no rule matched and that were copied to
// standard output, which the token stream alone would not reveal.
TEST_P(LexerStreamTest, GivesTokenStream)
{
    const StreamCase& c = GetParam();
    std::vector<Lexed> got = lex(c.line);
    EXPECT_EQ(got, c.tokens) << "line: [" << c.line << "]\n got: " << show(got) << "\nwant: " << show(c.tokens);
    EXPECT_EQ(echoed, c.echoed);
}

// Complete commands that cross several rules at once. Blanks around a token do not become part of
// its value, so " / " gives "/", and "c0" is split into the word "c" and the number "0". After
// "sas" the text is read freely, so two addresses joined by a comma stay one value; read as plain
// words, "0x5000" alone falls into three tokens, as the number table shows.
const StreamCase kWorkedExamples[] = {
    {"ControllerShowAll", " / c0 show all ",
     want({{TOKEN_SLASH, "/"},
           {TOKEN_OBJ_CONTROLLER, "c"},
           {TOKEN_NUMBER, "0"},
           {TOKEN_SHOW, "show"},
           {TOKEN_ALL, "all"}}),
     ""},
    {"DownloadFile", " / c0 download file=/tmp/fw.rom ",
     want({{TOKEN_SLASH, "/"},
           {TOKEN_OBJ_CONTROLLER, "c"},
           {TOKEN_NUMBER, "0"},
           {TOKEN_DOWNLOAD, "download"},
           {TOKEN_FILEPATH, "file"},
           {TOKEN_EQUAL, "="},
           {TOKEN_ALPHANUM_CONSTANT, "/tmp/fw.rom"}}),
     ""},
    {"TwoSasAddresses", " / sas0x52e5a1b000000001,0x52E5A1B00000000A show ",
     want({{TOKEN_SLASH, "/"},
           {TOKEN_OBJ_SAS, "sas"},
           {TOKEN_ALPHANUM_CONSTANT, "0x52e5a1b000000001,0x52E5A1B00000000A"},
           {TOKEN_SHOW, "show"}}),
     ""},
    {"SlotPath", " / c0 / e252 / s3 show",
     want({{TOKEN_SLASH, "/"},
           {TOKEN_OBJ_CONTROLLER, "c"},
           {TOKEN_NUMBER, "0"},
           {TOKEN_SLASH, "/"},
           {TOKEN_OBJ_ENCLOSURE, "e"},
           {TOKEN_NUMBER, "252"},
           {TOKEN_SLASH, "/"},
           {TOKEN_OBJ_SLOT, "s"},
           {TOKEN_NUMBER, "3"},
           {TOKEN_SHOW, "show"}}),
     ""},
    {"HelpLine", "pleh ? ", want({{TOKEN_HELP_HELP, "pleh"}, {TOKEN_Q_MARK, "?"}}), ""},
};
// The generator names each test after its case, so a failure points to a table row and not to an
// index.
INSTANTIATE_TEST_SUITE_P(Worked, LexerStreamTest, ::testing::ValuesIn(kWorkedExamples),
                         [](const auto& i) { return std::string(i.param.name); });

// The first word has rules of its own: "v" asks for the version there but is a virtual drive after
// "show". What ends the first-word state is a recognised word, not a blank, so in "foo v" the "v"
// still counts as first. An empty line gives no token, while a line of blanks gives one unknown
// token with an empty value.
const StreamCase kFirstWord[] = {
    {"EmptyLine", "", {}, ""},
    {"BlanksOnlyAreAnEmptyWord", "   ", want({{TOKEN_UNKNOWN, ""}}), ""},
    {"VersionShort", "v", want({{TOKEN_APPVERSION, "v"}}), ""},
    {"LaterVIsVirtualDrive", "show v", want({{TOKEN_SHOW, "show"}, {TOKEN_OBJ_VD, "v"}}), ""},
    {"VersionWordAnywhere", "version version", want({{TOKEN_CLIVERSION, "version"}, {TOKEN_CLIVERSION, "version"}}),
     ""},
    {"FirstWordOnlyWordLater", "ldgetnum ldgetnum", want({{TOKEN_LDNUMBER, "ldgetnum"}, {TOKEN_UNKNOWN, "ldgetnum"}}),
     ""},
    {"QvFirstOnly", "QV qv", want({{TOKEN_KROV, "QV"}, {TOKEN_UNKNOWN, "qv"}}), ""},
    {"BrimspanBoth", "brimspan brimspan", want({{TOKEN_BRIMSPAN, "brimspan"}, {TOKEN_BRIMSPAN, "brimspan"}}), ""},
    {"HelpWordsFirst", "h", want({{TOKEN_HELP_SHT, "h"}}), ""},
    {"QuestionFirst", "?", want({{TOKEN_Q_MARK, "?"}}), ""},
    {"BackslashFirst", " \\ c1", want({{TOKEN_SLASH, "\\"}, {TOKEN_OBJ_CONTROLLER, "c"}, {TOKEN_NUMBER, "1"}}), ""},
    // An unknown first word leaves the scanner on the first word.
    {"UnknownStaysFirst", "foo v", want({{TOKEN_UNKNOWN, "foo"}, {TOKEN_APPVERSION, "v"}}), ""},
    {"DashWordFirst", "-show all", want({{TOKEN_UNKNOWN, "-show"}, {TOKEN_ALL, "all"}}), ""},
    {"DashBlankWordFirst", " - show", want({{TOKEN_UNKNOWN, "- show"}}), ""},
    {"NewlineSkippedFirst", "\n\nshow", want({{TOKEN_SHOW, "show"}}), ""},
    // A newline in the word state starts a new first word.
    {"NewlineRestartsLine", "show\nv", want({{TOKEN_SHOW, "show"}, {TOKEN_APPVERSION, "v"}}), ""},
    {"LetterCaseKept", "SHOW Show sHoW", want({{TOKEN_SHOW, "SHOW"}, {TOKEN_SHOW, "Show"}, {TOKEN_SHOW, "sHoW"}}), ""},
    {"FirstWordSas", "sas 0x5000 show",
     want({{TOKEN_OBJ_SAS, "sas"}, {TOKEN_ALPHANUM_CONSTANT, "0x5000"}, {TOKEN_SHOW, "show"}}), ""},
    {"FirstWordLegacy", "legacy j", want({{TOKEN_LEGACY, "legacy"}, {TOKEN_JSON, "j"}}), ""},
    // A first-word value token makes the next value word switch to free text at once.
    // so "=j" is one free text, while "= " stays an equal sign.
    {"FirstWordValueThenFile", "logfile file=j",
     want({{TOKEN_SET_LOG_FILE_NAME, "logfile"}, {TOKEN_FILEPATH, "file"}, {TOKEN_ALPHANUM_CONSTANT, "=j"}}), ""},
    {"FirstWordValueThenFileBlank", "logfile file= j",
     want({{TOKEN_SET_LOG_FILE_NAME, "logfile"},
           {TOKEN_FILEPATH, "file"},
           {TOKEN_EQUAL, "="},
           {TOKEN_ALPHANUM_CONSTANT, "j"}}),
     ""},
    {"FirstWordValueThenHelp", "logfile file help",
     want({{TOKEN_SET_LOG_FILE_NAME, "logfile"}, {TOKEN_FILEPATH, "file"}, {TOKEN_HELP, "help"}}), ""},
};
INSTANTIATE_TEST_SUITE_P(FirstWord, LexerStreamTest, ::testing::ValuesIn(kFirstWord),
                         [](const auto& i) { return std::string(i.param.name); });

// A number is judged by its value, not its length: 0002147483646 passes, while 2147483647 is
// already refused, as an unknown token without a value. A range is read in pairs: "1-12-5" can be
// divided into 1-1 and 2-5 and stays whole, but "1-1-5" cannot and leaves "-5" as a negative
// number. A bracketed list loses its brackets and outer blanks; if it mixes both kinds of entry or
// is not closed, it falls apart into single tokens.
const StreamCase kNumbers[] = {
    {"WordThenNumber", "show c0 e252",
     want({{TOKEN_SHOW, "show"},
           {TOKEN_OBJ_CONTROLLER, "c"},
           {TOKEN_NUMBER, "0"},
           {TOKEN_OBJ_ENCLOSURE, "e"},
           {TOKEN_NUMBER, "252"}}),
     ""},
    {"LargestNumber", "show 2147483646", want({{TOKEN_SHOW, "show"}, {TOKEN_NUMBER, "2147483646"}}), ""},
    {"NumberAtLimit", "show 2147483647", want({{TOKEN_SHOW, "show"}, {TOKEN_UNKNOWN, nullptr}}), ""},
    {"HugeNumber", "show 999999999999999999999999999999", want({{TOKEN_SHOW, "show"}, {TOKEN_UNKNOWN, nullptr}}), ""},
    {"LeadingZerosBelowLimit", "show 0002147483646", want({{TOKEN_SHOW, "show"}, {TOKEN_NUMBER, "0002147483646"}}), ""},
    {"Range", "show 1-5", want({{TOKEN_SHOW, "show"}, {TOKEN_RANGE_OF_NUMBERS, "1-5"}}), ""},
    {"RangeOfPairs", "show 1-12-5", want({{TOKEN_SHOW, "show"}, {TOKEN_RANGE_OF_NUMBERS, "1-12-5"}}), ""},
    {"RangeThenNegative", "show 1-1-5",
     want({{TOKEN_SHOW, "show"}, {TOKEN_RANGE_OF_NUMBERS, "1-1"}, {TOKEN_NEGATIVE_NUMBER, "-5"}}), ""},
    {"NegativeWithBlank", "show - 5", want({{TOKEN_SHOW, "show"}, {TOKEN_NEGATIVE_NUMBER, "- 5"}}), ""},
    {"Decimal", "show 1.25", want({{TOKEN_SHOW, "show"}, {TOKEN_DEC_NUMBER, "1.25"}}), ""},
    {"DecimalThreeDigitsMost", "show 1.2345",
     want({{TOKEN_SHOW, "show"}, {TOKEN_DEC_NUMBER, "1.234"}, {TOKEN_NUMBER, "5"}}), ""},
    {"DecimalWithoutWhole", "show .5", want({{TOKEN_SHOW, "show"}, {TOKEN_DEC_NUMBER, ".5"}}), ""},
    {"HexIsNumberAndWord", "show 0x5000",
     want({{TOKEN_SHOW, "show"}, {TOKEN_NUMBER, "0"}, {TOKEN_UNKNOWN, "x"}, {TOKEN_NUMBER, "5000"}}), ""},
    {"ChannelTargetList", "show [0:1,0:2]", want({{TOKEN_SHOW, "show"}, {TOKEN_CHANNEL_TARGET_LIST, "0:1,0:2"}}), ""},
    {"ChannelTargetListSpaced", "show [ 0 : 1 , ?:2 , :3 ] all",
     want({{TOKEN_SHOW, "show"}, {TOKEN_CHANNEL_TARGET_LIST, "0 : 1 , ?:2 , :3"}, {TOKEN_ALL, "all"}}), ""},
    {"NumberList", "show [1,2]", want({{TOKEN_SHOW, "show"}, {TOKEN_ENCDEVID_LIST, "1,2"}}), ""},
    {"MixedListIsNeither", "show [1,2:3]",
     want({{TOKEN_SHOW, "show"},
           {TOKEN_UNKNOWN, "["},
           {TOKEN_NUMBER, "1"},
           {TOKEN_COMMA, ","},
           {TOKEN_NUMBER, "2"},
           {TOKEN_COLON, ":"},
           {TOKEN_NUMBER, "3"},
           {TOKEN_UNKNOWN, "]"}}),
     ""},
    {"UnclosedList", "show [1,2",
     want({{TOKEN_SHOW, "show"}, {TOKEN_UNKNOWN, "["}, {TOKEN_NUMBER, "1"}, {TOKEN_COMMA, ","}, {TOKEN_NUMBER, "2"}}),
     ""},
};
INSTANTIATE_TEST_SUITE_P(Numbers, LexerStreamTest, ::testing::ValuesIn(kNumbers),
                         [](const auto& i) { return std::string(i.param.name); });

// A run of symbols is one token only while the characters keep a fixed order, so ")(" gives two.
// Dashes depend on what follows: "- 5" is a number, "- all" an unknown word, "---" an unknown
// token without a value, and a single dash before blanks gives nothing. The literal with high
// bytes is split before "all" because a hex escape takes all hex digits after it and would swallow
// the "a".
const StreamCase kSymbols[] = {
    {"Asterisk", "show *", want({{TOKEN_SHOW, "show"}, {TOKEN_UNKNOWN, "*"}}), ""},
    {"Percent", "show %", want({{TOKEN_SHOW, "show"}, {TOKEN_UNKNOWN, "%"}}), ""},
    {"Exclamation", "show !", want({{TOKEN_SHOW, "show"}, {TOKEN_UNKNOWN, "!"}}), ""},
    {"PercentWord", "show percent", want({{TOKEN_SHOW, "show"}, {TOKEN_PERCENT, "percent"}}), ""},
    {"EmptyQuotesAreSymbols", "show \"\" all",
     want({{TOKEN_SHOW, "show"}, {TOKEN_UNKNOWN, "\"\""}, {TOKEN_ALL, "all"}}), ""},
    {"WholeSymbolRunInOrder", "show !#$%&*+.;@~`()[]<>{}_^\"' all",
     want({{TOKEN_SHOW, "show"}, {TOKEN_UNKNOWN, "!#$%&*+.;@~`()[]<>{}_^\"'"}, {TOKEN_ALL, "all"}}), ""},
    {"OutOfOrderSymbolsSplit", "show )(", want({{TOKEN_SHOW, "show"}, {TOKEN_UNKNOWN, ")"}, {TOKEN_UNKNOWN, "("}}), ""},
    {"DashComma", "show -,-, all", want({{TOKEN_SHOW, "show"}, {TOKEN_UNKNOWN, nullptr}, {TOKEN_ALL, "all"}}), ""},
    {"DoubleDash", "show ----all", want({{TOKEN_SHOW, "show"}, {TOKEN_UNKNOWN, nullptr}, {TOKEN_ALL, "all"}}), ""},
    {"LoneDashDropped", "show ---", want({{TOKEN_SHOW, "show"}, {TOKEN_UNKNOWN, nullptr}}), ""},
    {"DashWordIsNoReserveWord", "show -all - all",
     want({{TOKEN_SHOW, "show"}, {TOKEN_UNKNOWN, "-all"}, {TOKEN_UNKNOWN, "- all"}}), ""},
    // A character that starts no token is dropped: nothing of it reaches the output.
    {"BarDropped", "show | all", want({{TOKEN_SHOW, "show"}, {TOKEN_ALL, "all"}}), ""},
    // The blanks after a dropped character go with it: alone they would be a symbol run.
    {"BlanksAfterDropped", "show | 5", want({{TOKEN_SHOW, "show"}, {TOKEN_NUMBER, "5"}}), ""},
    {"DroppedLast", "show \xff ", want({{TOKEN_SHOW, "show"}}), ""},
    {"LoneDashDroppedLast", "show - ", want({{TOKEN_SHOW, "show"}}), ""},
    {"ControlAndHighBytesDropped",
     "show \x01\xc3\xa9"
     "all",
     want({{TOKEN_SHOW, "show"}, {TOKEN_ALL, "all"}}), ""},
    {"Punctuation", "show ? : = , / \\",
     want({{TOKEN_SHOW, "show"},
           {TOKEN_Q_MARK, "?"},
           {TOKEN_COLON, ":"},
           {TOKEN_EQUAL, "="},
           {TOKEN_COMMA, ","},
           {TOKEN_SLASH, "/"},
           {TOKEN_SLASH, "\\"}}),
     ""},
};
INSTANTIATE_TEST_SUITE_P(Symbols, LexerStreamTest, ::testing::ValuesIn(kSymbols),
                         [](const auto& i) { return std::string(i.param.name); });

// In free text a value runs to the next blank and may hold quotes, brackets and equal signs; then
// words are read again. Words such as name and file need a "=" or ":" first, while sas, legacy,
// endoffset and pagetype switch at once, unless an option such as help or nolog follows. So
// "legacy J" gives the JSON option, but "file=J" after legacy is one value. Quoting keeps inner
// blanks and drops the quotes, and "" is an empty value here but a symbol run among ordinary
// words.
const StreamCase kFreeText[] = {
    {"NameStopsAtBlank", "show name=my vd",
     want({{TOKEN_SHOW, "show"},
           {TOKEN_NAME, "name"},
           {TOKEN_EQUAL, "="},
           {TOKEN_ALPHANUM_CONSTANT, "my"},
           {TOKEN_VD, "vd"}}),
     ""},
    {"QuotedName", "show name=\"my vd\"",
     want({{TOKEN_SHOW, "show"}, {TOKEN_NAME, "name"}, {TOKEN_EQUAL, "="}, {TOKEN_ALPHANUM_CONSTANT, "my vd"}}), ""},
    {"QuotedKeepsInnerBlanksAndNewlines", "show \" a\nb \" all",
     want({{TOKEN_SHOW, "show"}, {TOKEN_ALPHANUM_CONSTANT, " a\nb "}, {TOKEN_ALL, "all"}}), ""},
    {"UnterminatedQuote", "show \"abc", want({{TOKEN_SHOW, "show"}, {TOKEN_UNKNOWN, "\""}, {TOKEN_UNKNOWN, "abc"}}),
     ""},
    {"PageIsNoValueWord", "show page=30",
     want({{TOKEN_SHOW, "show"}, {TOKEN_PAGE, "page"}, {TOKEN_EQUAL, "="}, {TOKEN_NUMBER, "30"}}), ""},
    {"LogfileValue", "show logfile=a.log",
     want({{TOKEN_SHOW, "show"},
           {TOKEN_SET_LOG_FILE_NAME, "logfile"},
           {TOKEN_EQUAL, "="},
           {TOKEN_ALPHANUM_CONSTANT, "a.log"}}),
     ""},
    {"FreeTextTakesAnything", "set passphrase=p@ss=w\"r|d*[1] all",
     want({{TOKEN_SET, "set"},
           {TOKEN_PASSPHRASE, "passphrase"},
           {TOKEN_EQUAL, "="},
           {TOKEN_ALPHANUM_CONSTANT, "p@ss=w\"r|d*[1]"},
           {TOKEN_ALL, "all"}}),
     ""},
    {"ColonAlsoStartsValue", "set key:abc",
     want({{TOKEN_SET, "set"}, {TOKEN_KEY, "key"}, {TOKEN_COLON, ":"}, {TOKEN_ALPHANUM_CONSTANT, "abc"}}), ""},
    {"EqualInsideFreeText", "show file==abc",
     want({{TOKEN_SHOW, "show"}, {TOKEN_FILEPATH, "file"}, {TOKEN_EQUAL, "="}, {TOKEN_ALPHANUM_CONSTANT, "=abc"}}), ""},
    {"LoneEqualInFreeText", "show file= = x",
     want({{TOKEN_SHOW, "show"},
           {TOKEN_FILEPATH, "file"},
           {TOKEN_EQUAL, "="},
           {TOKEN_EQUAL, "="},
           {TOKEN_ALPHANUM_CONSTANT, "x"}}),
     ""},
    {"EmptyQuotesInFreeText", "show file=\"\" all",
     want({{TOKEN_SHOW, "show"},
           {TOKEN_FILEPATH, "file"},
           {TOKEN_EQUAL, "="},
           {TOKEN_ALPHANUM_CONSTANT, ""},
           {TOKEN_ALL, "all"}}),
     ""},
    {"ReserveWordAsValue", "show file=all all",
     want({{TOKEN_SHOW, "show"},
           {TOKEN_FILEPATH, "file"},
           {TOKEN_EQUAL, "="},
           {TOKEN_ALPHANUM_CONSTANT, "all"},
           {TOKEN_ALL, "all"}}),
     ""},
    // The value word's own free-text row does not apply: a blank value is read as words.
    {"ValueWordWithoutEqual", "show file all",
     want({{TOKEN_SHOW, "show"}, {TOKEN_FILEPATH, "file"}, {TOKEN_ALL, "all"}}), ""},
    {"EndoffsetSwitches", "show endoffset 5x all",
     want({{TOKEN_SHOW, "show"}, {TOKEN_ENDOFFSET, "endoffset"}, {TOKEN_ALPHANUM_CONSTANT, "5x"}, {TOKEN_ALL, "all"}}),
     ""},
    {"RowContextSwitches", "show pagetype a,b",
     want({{TOKEN_SHOW, "show"}, {TOKEN_PAGETYPE, "pagetype"}, {TOKEN_ALPHANUM_CONSTANT, "a,b"}}), ""},
    {"SasAddressFreeText", "show sas0x52E5A1B0000000AB all",
     want({{TOKEN_SHOW, "show"},
           {TOKEN_OBJ_SAS, "sas"},
           {TOKEN_ALPHANUM_CONSTANT, "0x52E5A1B0000000AB"},
           {TOKEN_ALL, "all"}}),
     ""},
    {"SasThenHelp", "show sas help", want({{TOKEN_SHOW, "show"}, {TOKEN_OBJ_SAS, "sas"}, {TOKEN_HELP, "help"}}), ""},
    {"SasThenH", "show sas H", want({{TOKEN_SHOW, "show"}, {TOKEN_OBJ_SAS, "sas"}, {TOKEN_HELP_SHT, "H"}}), ""},
    {"SasThenQuestion", "show sas ?", want({{TOKEN_SHOW, "show"}, {TOKEN_OBJ_SAS, "sas"}, {TOKEN_Q_MARK, "?"}}), ""},
    {"SasThenKeyid", "show sas keyid", want({{TOKEN_SHOW, "show"}, {TOKEN_OBJ_SAS, "sas"}, {TOKEN_KEYID, "keyid"}}),
     ""},
    {"LegacyThenNolog", "show legacy nolog",
     want({{TOKEN_SHOW, "show"}, {TOKEN_LEGACY, "legacy"}, {TOKEN_NOLOG, "nolog"}}), ""},
    {"LegacyThenSilent", "show legacy silent",
     want({{TOKEN_SHOW, "show"}, {TOKEN_LEGACY, "legacy"}, {TOKEN_SILENT, "silent"}}), ""},
    {"LegacyThenOtherWord", "show legacy all",
     want({{TOKEN_SHOW, "show"}, {TOKEN_LEGACY, "legacy"}, {TOKEN_ALPHANUM_CONSTANT, "all"}}), ""},
    // After = the output words are values.
    {"JAfterEqualIsValue", "show legacy file=J",
     want({{TOKEN_SHOW, "show"}, {TOKEN_LEGACY, "legacy"}, {TOKEN_ALPHANUM_CONSTANT, "file=J"}}), ""},
    {"JAfterValueWordEqual", "logfile name= J",
     want({{TOKEN_SET_LOG_FILE_NAME, "logfile"},
           {TOKEN_NAME, "name"},
           {TOKEN_EQUAL, "="},
           {TOKEN_ALPHANUM_CONSTANT, "J"}}),
     ""},
    {"JWithoutEqualAfterValueWord", "logfile name J",
     want({{TOKEN_SET_LOG_FILE_NAME, "logfile"}, {TOKEN_NAME, "name"}, {TOKEN_JSON, "J"}}), ""},
    {"JWithoutEqualIsOption", "show legacy J all",
     want({{TOKEN_SHOW, "show"}, {TOKEN_LEGACY, "legacy"}, {TOKEN_JSON, "J"}, {TOKEN_ALL, "all"}}), ""},
    // applogfile keeps the free-text state for the name that follows.
    {"ApplogfileKeepsFreeText", "show sas applogfile x.log",
     want({{TOKEN_SHOW, "show"},
           {TOKEN_OBJ_SAS, "sas"},
           {TOKEN_APP_LOG_FILE_NAME, "applogfile"},
           {TOKEN_ALPHANUM_CONSTANT, "x.log"}}),
     ""},
    {"NewlineInFreeTextEchoed", "show sas\nx",
     want({{TOKEN_SHOW, "show"}, {TOKEN_OBJ_SAS, "sas"}, {TOKEN_ALPHANUM_CONSTANT, "x"}}), "\n"},
};
INSTANTIATE_TEST_SUITE_P(FreeText, LexerStreamTest, ::testing::ValuesIn(kFreeText),
                         [](const auto& i) { return std::string(i.param.name); });

// The line mixes three tokens that come back as unknown, "foo", the number at the limit and
// "-,-,", with six recognised ones. Only the six may appear in the list, in scan order, so a
// reader of the list never meets TOKEN_UNKNOWN.
TEST_F(LexerTest, RecordsRecognisedTokensOnlyWithTypedValues)
{
    lex(" / c0 show foo 2147483647 -,-, \"q t\" all");
    EXPECT_EQ(recorded(), want({{TOKEN_SLASH, "/"},
                                {TOKEN_OBJ_CONTROLLER, "c"},
                                {TOKEN_NUMBER, "0"},
                                {TOKEN_SHOW, "show"},
                                {TOKEN_ALPHANUM_CONSTANT, "q t"},
                                {TOKEN_ALL, "all"}}));
    ASSERT_NE(gLexTokenListPtr, nullptr);
    // Numbers are recorded as integers, everything else as text.
    for (U16 i = 0; i < gLexTokenListPtr->getCount(); ++i) {
        Token* t = gLexTokenListPtr->get(i);
        // The comparison with the token number works both ways: a number stored as text fails, and
        // so does a word stored as an integer.
        bool isInt = dynamic_cast<TokenValueInt*>(t->getTokenValue()) != nullptr;
        EXPECT_EQ(isInt, t->getTokenId() == TOKEN_NUMBER) << i;
        EXPECT_FALSE(t->isProcessed());
    }
    // Index 2 is the "0" of "c0". Zero is worth checking through the typed value, since it must be
    // a real entry and not be taken for an absent one.
    auto* number = dynamic_cast<TokenValueInt*>(gLexTokenListPtr->get(2)->getTokenValue());
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->getValue(), 0);
}

// An empty line still gets a list, with a count of zero, so a null pointer is not how "no tokens"
// is reported.
TEST_F(LexerTest, InitializeLexStartsAnEmptyList)
{
    lex("show all");
    ASSERT_NE(gLexTokenListPtr, nullptr);
    EXPECT_EQ(gLexTokenListPtr->getCount(), 2);
    destroyTokenList(gLexTokenListPtr);
    // The pointer is cleared because the next lex() call destroys whatever it finds there; left in
    // place, the list would be freed twice.
    gLexTokenListPtr = nullptr;
    lex("");
    ASSERT_NE(gLexTokenListPtr, nullptr);
    EXPECT_EQ(gLexTokenListPtr->getCount(), 0);
}

// The word has 1,048,576 letters, so a single token has to survive many refills of the scanner's
// buffer without being cut or split. The "all" after it shows that scanning continues at the right
// place.
TEST_F(LexerTest, VeryLongWordIsOneToken)
{
    std::string word(1 << 20, 'q');
    auto got = lex("show " + word + " all");
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[1].token, TOKEN_UNKNOWN);
    EXPECT_EQ(got[1].value, word);
    EXPECT_EQ(got[2].token, TOKEN_ALL);
}

TEST_F(LexerTest, TokensBeyondWhatTheListHoldsAreNotLost)
{
    // The list counts in 16 bits: it keeps the first 65,535 tokens of a longer line, and
    // the leak checker sees whether the others are freed.
    std::string line = "show";
    // With "show" in front and "all" behind, this makes 1 + 65,600 + 1 = 65,602 tokens, more than
    // a 16-bit count can hold. A count that wrapped would come out as 66.
    for (int i = 0; i < 65600; ++i)
        line += " 7";
    line += " all";
    auto got = lex(line);
    EXPECT_EQ(got.size(), 65602u);
    ASSERT_NE(gLexTokenListPtr, nullptr);
    ASSERT_EQ(gLexTokenListPtr->getCount(), 65535);
    EXPECT_EQ(gLexTokenListPtr->get(0)->getTokenId(), TOKEN_SHOW);
    // Index 0 is "show" and indexes 1 to 65,534 are sevens, so the last entry kept is a number.
    // The closing "all" is returned by yylex but is past the limit of the list.
    EXPECT_EQ(gLexTokenListPtr->get(65534)->getTokenId(), TOKEN_NUMBER);
}

TEST_F(LexerTest, VeryLongFreeTextIsOneValue)
{
    std::string text;
    // The running number makes each piece different, so a block lost, repeated or moved while the
    // buffer grows changes the text. The other characters would end or split a token outside free
    // text.
    for (int i = 0; text.size() < (1u << 20); ++i)
        text += "/dir" + std::to_string(i) + "=\"*|";
    auto got = lex("show file=" + text + " all");
    // The five tokens are show, file, the equal sign, the long value and all, which puts the value
    // at index 3.
    ASSERT_EQ(got.size(), 5u);
    EXPECT_EQ(got[3], (Lexed{TOKEN_ALPHANUM_CONSTANT, text}));
    EXPECT_EQ(got[4].token, TOKEN_ALL);
}

// The second number has 100,000 digits and would overflow a 64-bit integer as well, so the limit
// has to hold for any length. Both must come back without a value, so that a caller cannot use a
// wrapped number.
TEST_F(LexerTest, VeryLongNumberIsRefusedNotWrapped)
{
    // 2^32 + 5 would wrap to 5 in 32 bits.
    auto got = lex("show 4294967301 " + std::string(100000, '9'));
    EXPECT_EQ(got, want({{TOKEN_SHOW, "show"}, {TOKEN_UNKNOWN, nullptr}, {TOKEN_UNKNOWN, nullptr}}));
}

TEST_F(LexerTest, StopsAtTheEndOfTheLine)
{
    // The scanner reads through the input function only: bytes after the line's end
    // are never seen, and every later call still reports the end.
    char text[] = "show all\0show";
    initializeLex(text);
    void* scanner = nullptr;
    ASSERT_EQ(yylex_init(&scanner), 0);
    char* value = nullptr;
    EXPECT_EQ(yylex(&value, scanner), TOKEN_SHOW);
    EXPECT_EQ(yylex(&value, scanner), TOKEN_ALL);
    EXPECT_EQ(yylex(&value, scanner), 0);
    EXPECT_EQ(yylex(&value, scanner), 0);
    EXPECT_EQ(yylex_destroy(scanner), 0);
}

TEST_F(LexerTest, ValuesStayValidUntilScannerIsDestroyed)
{
    char text[] = "show name=abc all";
    initializeLex(text);
    void* scanner = nullptr;
    ASSERT_EQ(yylex_init(&scanner), 0);
    // Keeps the bare pointers and not copies, unlike lex(), so the checks below fail if a later
    // token overwrites or frees an earlier value.
    std::vector<char*> values;
    char* value = nullptr;
    while (yylex(&value, scanner) > 0)
        values.push_back(value);
    ASSERT_EQ(values.size(), 5u);
    // These reads must come before yylex_destroy, after which the pointers may no longer be used.
    EXPECT_STREQ(values[0], "show");
    EXPECT_STREQ(values[3], "abc");
    EXPECT_STREQ(values[4], "all");
    EXPECT_STREQ(text, "show name=abc all");  // the line itself is never written
    yylex_destroy(scanner);
}

// The fixture resets state only around the whole test, so between these lines only the setup
// inside lex() can clear what the last line left behind. Each pair ends its first line in a
// different unfinished state.
TEST_F(LexerTest, EachLineStartsAfresh)
{
    // The first-word rows apply again, whatever the last line was.
    lex("show v");
    EXPECT_EQ(lex("v"), want({{TOKEN_APPVERSION, "v"}}));
    // A value word left waiting for its "=" does not turn the next line's text free.
    lex("show file");
    // With the wait for "=" still pending, "abc" would come back as TOKEN_ALPHANUM_CONSTANT
    // instead of an unknown word.
    EXPECT_EQ(lex("show = abc"), want({{TOKEN_SHOW, "show"}, {TOKEN_EQUAL, "="}, {TOKEN_UNKNOWN, "abc"}}));
    // Nor does a pending free-text check (sas at the end of the line).
    lex("show sas");
    EXPECT_EQ(lex("show file all"), want({{TOKEN_SHOW, "show"}, {TOKEN_FILEPATH, "file"}, {TOKEN_ALL, "all"}}));
}

// Checks rules that hold for any input, not exact streams: each token has a name, only an unknown
// token may lack a value, and no unknown token is recorded. The failing line is printed, and the
// fixed seed makes the same lines come up on each run.
TEST_F(LexerTest, ArbitraryBytesGiveOnlyKnownTokens)
{
    // Lines drawn from the characters that steer the rules, plus any byte but the end.
    const std::string steer = " \t\n-,.:=?/\\[]\"'*!|0123456789abcsvejJ";
    unsigned seed = 12345;
    // The comma makes the lambda update the seed first and then return 15 bits of it, a value from
    // 0 to 32,767. The arithmetic is unsigned, so overflow wraps in a defined way.
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
    const char* prefixes[] = {"", "show ", "show file=", "show sas", "legacy ", "logfile "};
    for (int n = 0; n < 3000; ++n) {
        // The prefixes put the scanner in different states before the random part begins; with
        // 3,000 rounds each of the six is used 500 times.
        std::string line = prefixes[n % 6];
        int len = static_cast<int>(next() % 60);
        for (int i = 0; i < len; ++i) {
            unsigned r = next();
            // Seven of eight remainders pick a steering character. The remaining one gives a byte
            // from 1 to 255, never zero, because a zero would end the line early and the rest
            // would go untested.
            char c = (r & 7) != 0 ? steer[r % steer.size()] : static_cast<char>(1 + r % 255);
            line += c;
        }
        for (const Lexed& l : lex(line)) {
            ASSERT_NE(tokenName(l.token), nullptr) << "[" << line << "]";
            if (!l.value) {
                EXPECT_EQ(l.token, TOKEN_UNKNOWN) << "[" << line << "]";
            }
        }
        // Every recorded token is a recognised one.
        for (const Lexed& l : recorded())
            ASSERT_NE(l.token, TOKEN_UNKNOWN) << "[" << line << "]";
    }
}

// The chunks are the non-empty reads in order; an empty list means that the first read already
// reports the end.
struct InputCase {
    const char* line;
    int maxsize;
    std::vector<std::string> chunks;
};

// Reading "abcdefg" by 3 gives reads of 3, 3 and 1 bytes, then 0. The case of "abc" by 3 matters
// because the line ends exactly with a full chunk, and the end must then show as a separate zero.
TEST_F(LexerTest, ParserInputHandsOutTheLineInChunks)
{
    const InputCase cases[] = {
        {"abcdefg", 3, {"abc", "def", "g"}},
        {"abc", 3, {"abc"}},
        {"abc", 100, {"abc"}},
        {"", 8, {}},
    };
    for (const InputCase& c : cases) {
        // A writable copy is needed because initializeLex takes a non-const pointer, and it has to
        // live until the last read of this round.
        std::string line = c.line;
        initializeLex(line.data());
        std::vector<std::string> chunks;
        // Must be larger than the biggest maxsize in the table, 100. Chunks are built from the
        // returned count, so nothing here relies on a zero byte after the data.
        char buf[128];
        int n;
        while ((n = parser_input(buf, c.maxsize)) > 0)
            chunks.emplace_back(buf, static_cast<size_t>(n));
        EXPECT_EQ(chunks, c.chunks) << c.line << " by " << c.maxsize;
        EXPECT_EQ(parser_input(buf, c.maxsize), 0);
        // Each initializeLex call starts a new list, so this round's list is released here;
        // clearing the pointer keeps later cleanup from freeing it again.
        destroyTokenList(gLexTokenListPtr);
        gLexTokenListPtr = nullptr;
    }
    // Nothing to read before initializeLex, and for a zero-sized buffer.
    resetLexerStateForTest();
    char buf[4];
    EXPECT_EQ(parser_input(buf, 4), 0);
    std::string line = "abc";
    initializeLex(line.data());
    // Here "abc" is still unread, so a zero result means the end of the line only when the buffer
    // had room.
    EXPECT_EQ(parser_input(buf, 0), 0);
}

// Needs no fixture, since both helpers work only on the string passed in. Blanks inside the text
// stay, as in "- 5", and a string made only of blanks becomes empty from either side.
TEST(LexerTrim, TrimsWhiteSpaceInPlace)
{
    struct Case {
        const char* in;
        const char* r;
        const char* l;
    } cases[] = {
        {"", "", ""},
        {"   ", "", ""},
        {"abc", "abc", "abc"},
        {" \t a b \n\v\f\r", " \t a b", "a b \n\v\f\r"},
        {"- 5 ", "- 5", "- 5 "},
    };
    for (const Case& c : cases) {
        // Both helpers change the string in place, so each gets its own copy; on a shared one the
        // second would see text already trimmed.
        std::string r = c.in, l = c.in;
        char* rp = r.data();
        char* lp = l.data();
        EXPECT_EQ(rtrim(rp), rp);
        // The same pointer must come back even when leading blanks are removed, so ltrim has to
        // move the text to the front and may not return a pointer further in.
        EXPECT_EQ(ltrim(lp), lp);
        EXPECT_STREQ(rp, c.r) << "[" << c.in << "]";
        EXPECT_STREQ(lp, c.l) << "[" << c.in << "]";
    }
}

}  // namespace

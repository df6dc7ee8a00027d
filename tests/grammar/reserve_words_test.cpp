// The reserve-word table and the token numbering: lookups in any letter case, the
// first-word rows, and the integrity of the two tables.
#include <gtest/gtest.h>

#include <strings.h>
#include <set>
#include <string>

#include "grammar/ReserveWords.h"
#include "grammar/TokenNumbers.h"

namespace {

constexpr int FIRST = 0;
constexpr int ANY = 0xFFFF;
constexpr int KEEP = -1;  // new context not written

struct LookupCase {
    int context;
    const char* word;
    int token;
    int newContext;
};

void PrintTo(const LookupCase& c, std::ostream* os)
{
    *os << c.context << " " << c.word;
}

class ReserveWordLookupTest : public ::testing::TestWithParam<LookupCase> {};

TEST_P(ReserveWordLookupTest, GivesTokenAndContext)
{
    const LookupCase& c = GetParam();
    int token = -5;
    int newContext = KEEP;
    char text[8] = "junk";
    int ret = validate_reserve_word(c.context, c.word, &token, text, &newContext);
    EXPECT_EQ(token, c.token) << tokenName(token);
    EXPECT_EQ(ret, c.token);
    EXPECT_EQ(newContext, c.newContext);
    EXPECT_STREQ(text, "");
}

INSTANTIATE_TEST_SUITE_P(
    Words, ReserveWordLookupTest,
    ::testing::Values(
        // First-word rows, with the contexts no other row carries.
        LookupCase{FIRST, "v", TOKEN_APPVERSION, 65389}, LookupCase{FIRST, "V", TOKEN_APPVERSION, 65389},
        LookupCase{ANY, "v", TOKEN_OBJ_VD, ANY}, LookupCase{FIRST, "ldgetnum", TOKEN_LDNUMBER, 65390},
        LookupCase{ANY, "LdGetNum", TOKEN_UNKNOWN, KEEP}, LookupCase{FIRST, "PDGETNUM", TOKEN_PDNUMBER, 65391},
        LookupCase{ANY, "pdgetnum", TOKEN_UNKNOWN, KEEP}, LookupCase{FIRST, "qv", TOKEN_KROV, 65510},
        LookupCase{ANY, "qv", TOKEN_UNKNOWN, KEEP}, LookupCase{FIRST, "brimspan", TOKEN_BRIMSPAN, 65506},
        LookupCase{ANY, "BRIMSPAN", TOKEN_BRIMSPAN, ANY}, LookupCase{FIRST, "h", TOKEN_HELP_SHT, ANY},
        LookupCase{ANY, "H", TOKEN_HELP_SHT, ANY}, LookupCase{FIRST, "Help", TOKEN_HELP, ANY},
        LookupCase{ANY, "help", TOKEN_HELP, ANY}, LookupCase{FIRST, "?", TOKEN_Q_MARK, ANY},
        LookupCase{ANY, "?", TOKEN_Q_MARK, ANY}, LookupCase{ANY, "", TOKEN_UNKNOWN, KEEP},
        // A context that is neither 0 nor any still finds the rows for any context.
        LookupCase{65389, "show", TOKEN_SHOW, ANY}, LookupCase{65389, "v", TOKEN_OBJ_VD, ANY},
        LookupCase{2, "all", TOKEN_ALL, ANY},
        // Slash words and punctuation.
        LookupCase{FIRST, "/", TOKEN_SLASH, ANY}, LookupCase{ANY, "\\", TOKEN_SLASH, ANY},
        // Words yielding their own name, in any letter case.
        LookupCase{ANY, "show", TOKEN_SHOW, ANY}, LookupCase{ANY, "SHOW", TOKEN_SHOW, ANY},
        LookupCase{ANY, "sHoW", TOKEN_SHOW, ANY}, LookupCase{ANY, "percent", TOKEN_PERCENT, ANY},
        LookupCase{ANY, "deviceexposure", TOKEN_DEVICEEXPOSURE, ANY}, LookupCase{ANY, "IQK", TOKEN_IQK, ANY},
        LookupCase{ANY, "package", TOKEN_PACKAGE, ANY}, LookupCase{ANY, "xcopy", TOKEN_XCOPY, ANY},
        LookupCase{ANY, "on", TOKEN_ON, ANY}, LookupCase{ANY, "off", TOKEN_OFF, ANY},
        // Words with a token of another name.
        LookupCase{ANY, "c", TOKEN_OBJ_CONTROLLER, ANY}, LookupCase{ANY, "e", TOKEN_OBJ_ENCLOSURE, ANY},
        LookupCase{ANY, "s", TOKEN_OBJ_SLOT, ANY}, LookupCase{ANY, "d", TOKEN_OBJ_DG, ANY},
        LookupCase{ANY, "p", TOKEN_OBJ_PHY, ANY}, LookupCase{ANY, "sas", TOKEN_OBJ_SAS, ANY},
        LookupCase{ANY, "vall", TOKEN_OBJ_VD_ALL, ANY}, LookupCase{ANY, "j", TOKEN_JSON, ANY},
        LookupCase{ANY, "pleh", TOKEN_HELP_HELP, ANY}, LookupCase{ANY, "version", TOKEN_CLIVERSION, ANY},
        LookupCase{ANY, "FAILONSMARTERROR", TOKEN_SMARTERROR, ANY},
        LookupCase{ANY, "nvmedefaults", TOKEN_NVME_DEFAULTS, ANY}, LookupCase{ANY, "y", TOKEN_YES, ANY},
        LookupCase{ANY, "hsp", TOKEN_HOTSPARE, ANY}, LookupCase{ANY, "hotspare", TOKEN_HOTSPARE_DRIVE, ANY},
        // Value words switching to free text (new context 2) and the synonyms.
        LookupCase{ANY, "file", TOKEN_FILEPATH, 2}, LookupCase{ANY, "name", TOKEN_NAME, 2},
        LookupCase{ANY, "names", TOKEN_NAME, 2}, LookupCase{ANY, "logfile", TOKEN_SET_LOG_FILE_NAME, 2},
        LookupCase{ANY, "applogfile", TOKEN_APP_LOG_FILE_NAME, 2}, LookupCase{ANY, "startoffset", TOKEN_OFFSET, 2},
        LookupCase{ANY, "offset", TOKEN_OFFSET, 2}, LookupCase{ANY, "endoffset", TOKEN_ENDOFFSET, 2},
        LookupCase{ANY, "src", TOKEN_SOURCE_PATH, 2}, LookupCase{ANY, "legacy", TOKEN_LEGACY, 2},
        LookupCase{ANY, "key", TOKEN_KEY, 2}, LookupCase{ANY, "unlockkey", TOKEN_UNLOCKKEY, 2},
        LookupCase{ANY, "passphrase", TOKEN_PASSPHRASE, 2}, LookupCase{ANY, "keyid", TOKEN_KEYID, ANY},
        LookupCase{ANY, "securitykey", TOKEN_SECURITYKEY, ANY}, LookupCase{ANY, "page", TOKEN_PAGE, ANY},
        // Not reserve words.
        LookupCase{ANY, "", TOKEN_UNKNOWN, KEEP}, LookupCase{ANY, "-show", TOKEN_UNKNOWN, KEEP},
        LookupCase{ANY, "- show", TOKEN_UNKNOWN, KEEP}, LookupCase{ANY, "show ", TOKEN_UNKNOWN, KEEP},
        LookupCase{ANY, "x", TOKEN_UNKNOWN, KEEP}, LookupCase{FIRST, "foo", TOKEN_UNKNOWN, KEEP}));

TEST(ReserveWords, OptionalOutputsMayBeNull)
{
    EXPECT_EQ(validate_reserve_word(ANY, "show", nullptr, nullptr, nullptr), TOKEN_SHOW);
    int token = 0;
    EXPECT_EQ(validate_reserve_word(ANY, nullptr, &token, nullptr, nullptr), TOKEN_UNKNOWN);
    EXPECT_EQ(token, TOKEN_UNKNOWN);
}

TEST(ReserveWords, TableShape)
{
    ASSERT_EQ(reserve_word_list_npcli_count, 740u);
    // The first-word rows come first and only there.
    const char* firstWords[] = {"V", "LDGETNUM", "PDGETNUM", "H", "HELP", "?", "BRIMSPAN", "QV"};
    for (std::size_t i = 0; i < reserve_word_list_npcli_count; ++i) {
        const reserve_word_list_tag& row = reserve_word_list_npcli[i];
        if (i < 8) {
            EXPECT_EQ(row.command_context, 0) << i;
            EXPECT_STREQ(row.reserve_word, firstWords[i]);
        } else {
            EXPECT_EQ(row.command_context, 0xFFFF) << row.reserve_word;
        }
        EXPECT_NE(tokenName(row.id), nullptr) << row.reserve_word;
        EXPECT_TRUE(row.new_command_context == 0xFFFF || row.new_command_context == 2 || i < 8) << row.reserve_word;
    }
    // Among the rows for any context each word occurs once, whatever its letter case.
    std::set<std::string> seen;
    for (std::size_t i = 8; i < reserve_word_list_npcli_count; ++i) {
        std::string w = reserve_word_list_npcli[i].reserve_word;
        for (char& ch : w)
            ch = static_cast<char>(toupper(static_cast<unsigned char>(ch)));
        EXPECT_TRUE(seen.insert(w).second) << "twice: " << w;
    }
    // Exactly these words switch to free text.
    std::set<std::string> freeText;
    for (std::size_t i = 8; i < reserve_word_list_npcli_count; ++i)
        if (reserve_word_list_npcli[i].new_command_context == 2)
            freeText.insert(reserve_word_list_npcli[i].reserve_word);
    std::set<std::string> expected = {"PAGETYPE",  "LOGFILE", "APPLOGFILE",     "FILEONE",       "FILETWO",
                                      "OFFSET",    "FILE",    "NAME",           "NAMES",         "STARTOFFSET",
                                      "ENDOFFSET", "ESM",     "OLDSECURITYKEY", "OLDPASSPHRASE", "PASSPHRASE",
                                      "UNLOCKKEY", "KEY",     "ERASEPATTERN",   "LEGACY",        "SRC"};
    EXPECT_EQ(freeText, expected);
}

TEST(TokenNumbers, NamesAndGaps)
{
    struct Case {
        int number;
        const char* name;
    } cases[] = {
        {1, "TOKEN_APPVERSION"},
        {2, "TOKEN_OBJ_ENCL_ALL"},
        {3, "TOKEN_CPID_HELP"},
        {44, "TOKEN_PRESERVED_CACHE"},
        {92, "TOKEN_CPID_DEBUG_TOKEN"},
        {100, "TOKEN_SHOW"},
        {124, "TOKEN_Q_MARK"},
        {271, "TOKEN_ALPHANUM_CONSTANT"},
        {279, "TOKEN_NUMBER"},
        {447, "TOKEN_UNKNOWN"},
        {452, "TOKEN_OBJ_CONTROLLER"},
        {577, "TOKEN_OBJ_ALL"},
        {665, "TOKEN_NEGATIVE_NUMBER"},
        {666, "TOKEN_SLASH"},
        {761, "TOKEN_OBJ_SAS"},
        {944, "TOKEN_FILTERED"},
        // Unused numbers and the numbers outside the range name nothing.
        {0, nullptr},
        {-1, nullptr},
        {61, nullptr},
        {244, nullptr},
        {246, nullptr},
        {247, nullptr},
        {248, nullptr},
        {257, nullptr},
        {410, nullptr},
        {412, nullptr},
        {707, nullptr},
        {790, nullptr},
        {945, nullptr},
        {100000, nullptr},
    };
    for (const Case& c : cases) {
        const char* got = tokenName(c.number);
        if (c.name == nullptr) {
            EXPECT_EQ(got, nullptr) << c.number;
        } else {
            EXPECT_STREQ(got, c.name) << c.number;
        }
    }
    int named = 0;
    std::set<std::string> names;
    for (int n = 0; n <= TOKEN_NUMBER_MAX; ++n) {
        if (tokenName(n) == nullptr)
            continue;
        ++named;
        EXPECT_TRUE(names.insert(tokenName(n)).second) << tokenName(n);
    }
    EXPECT_EQ(named, 934);
}

}  // namespace

// The help table: built once per process and shared by every help object, released at
// exit, and holding the entries as the documents list them (tags, texts, attributes).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "base/Callback.h"
#include "commands/help/HelpCp.h"
#include "frontend/dispatch/CpFactory.h"
#include "grammar/TokenNumbers.h"

namespace {

// A set forgets order and repeats, so callers that care about repeats must also check the list's
// own count.
std::set<unsigned> tagsOf(HelpCp::HelpNode& n)
{
    std::set<unsigned> out;
    for (auto it = n.tags.tags.begin(); it != n.tags.tags.end(); ++it) {
        out.insert(*it);
    }
    return out;
}

bool hasTag(HelpCp::HelpNode& n, unsigned tag)
{
    return tagsOf(n).count(tag) != 0;
}

TEST(HelpTableTest, BuiltOnceAndSharedByEveryHelpObject)
{
    HelpCp first;
    HelpCp second;
    HelpCp::HelpNode* a = first.CreateHelpDB();
    // An earlier test may already have built the table, so the count is compared with itself and
    // not with a fixed number. It is taken after the first CreateHelpDB and before the second, so
    // a rebuild would raise it.
    long lists = HelpCp::htags::liveLists();
    HelpCp::HelpNode* b = second.CreateHelpDB();
    EXPECT_EQ(a, b);
    EXPECT_EQ(a, first.CreateHelpDB());
    // A later call builds nothing, and each object learns the table's size.
    EXPECT_EQ(HelpCp::htags::liveLists(), lists);
    // 735 is made up of 367 usage entries (0 to 366), 367 pages (367 to 733) and the notes at 734.
    EXPECT_EQ(first.entryCount(), 735u);
    EXPECT_EQ(second.entryCount(), 735u);
}

// The entries as the documents list them: position, tags, attributes.
TEST(HelpTableTest, EntriesHoldTheListedTagsAndAttributes)
{
    struct Row {
        unsigned pos;
        // Compared as a set, so the order written in the rows does not matter.
        std::set<unsigned> tags;
        unsigned supported, oem, caseId;
        bool strMod;
    };
    // A page is not at a fixed distance from its usage entry: entry 10 has its tags and attributes
    // repeated at 376, 366 further on, but entry 40 at 404, 364 further on. Positions have to be
    // looked up, not computed, when rows are added.
    const Row rows[] = {
        {0, {617}, 0, 0, 0, false},
        {10, {645, 646, 396, 621, 617}, 14, 0, 1, false},
        {40, {645, 646, 622, 637, 617}, 26, 0, 32, true},
        {66, {645, 646, 792, 621, 617}, 14, 255, 53, false},
        {68, {645, 646, 825, 621, 617}, 14, 2, 53, false},
        {107, {645, 646, 623, 752, 754, 797, 774, 617}, 65, 0, 91, false},
        {120, {645, 646, 621, 683, 617}, 0, 0, 0, false},
        {171, {645, 623, 780, 458, 617}, 70, 0, 0, false},
        {251, {647, 621, 458, 617}, 0, 0, 0, false},
        {318, {216, 659, 621, 617}, 62, 0, 153, false},
        {339, {645, 646, 888, 621, 617}, 81, 0, 157, false},
        {366, {645, 646, 941, 623, 617}, 92, 0, 0, false},
        // A page "as N" carries N's tags with 616 for 617 and N's attributes.
        {376, {645, 646, 396, 621, 616}, 14, 0, 1, false},
        {404, {645, 646, 622, 637, 616}, 26, 0, 32, true},
        // Pages with tags of their own.
        {391, {645, 646, 481, 622, 616}, 26, 0, 18, false},
        {617, {645, 647, 621, 458, 616}, 0, 0, 0, false},
        {683, {667, 622, 503, 616}, 28, 255, 152, false},
        {684, {667, 622, 503, 616}, 28, 2, 152, false},
        {694, {645, 646, 875, 621, 616}, 14, 0, 0, false},
        {704, {645, 646, 914, 622, 616}, 88, 0, 169, true},
        {734, {103, 124, 118, 617, 616}, 0, 0, 0, false},
    };
    HelpCp help;
    HelpCp::HelpNode* db = help.CreateHelpDB();
    for (const Row& r : rows) {
        HelpCp::HelpNode& n = db[r.pos];
        EXPECT_EQ(tagsOf(n), r.tags) << r.pos;
        // Catches a repeated tag, which the set hides: a list of 617 and 617 equals the set {617}
        // but counts two.
        EXPECT_EQ(n.tags.tags.getCount(), r.tags.size()) << r.pos;
        EXPECT_EQ(n.supported_token, r.supported) << r.pos;
        EXPECT_EQ(n.OEM, r.oem) << r.pos;
        EXPECT_EQ(n.cmdHelpId, r.caseId) << r.pos;
        EXPECT_EQ(n.isStrModNeeded, r.strMod) << r.pos;
    }
}

// Tag 617 marks a usage entry and 616 a detailed page. The position alone decides which of the two
// an entry must carry, so inserting an entry moves the limits 367 and 734 used below.
TEST(HelpTableTest, KindTagsMarkUsageEntriesPagesAndTheNotes)
{
    HelpCp help;
    HelpCp::HelpNode* db = help.CreateHelpDB();
    for (unsigned i = 0; i < help.entryCount(); ++i) {
        HelpCp::HelpNode& n = db[i];
        bool syntax = hasTag(n, 617), detailed = hasTag(n, 616);
        if (i < 367) {
            EXPECT_TRUE(syntax && !detailed) << i;
        } else if (i < 734) {
            EXPECT_TRUE(detailed && !syntax) << i;
            // A prefix test: each page opens with "NAME", whatever follows it, since titles are
            // written "NAME:", "NAME :" and so on.
            EXPECT_EQ(std::string(n.str).rfind("NAME", 0), 0u) << i;
        } else {
            // The notes carry both tags, so a request holding just 616 or just 617 matches them.
            EXPECT_TRUE(detailed && syntax) << i;
        }
        // Entry 0 is the only one whose only tag is 617.
        EXPECT_EQ(n.tags.tags.getCount() == 1 && syntax, i == 0) << i;
        // An edition value always comes with a processor id.
        if (n.OEM != 0) {
            // The rule holds in one direction only: entry 10 has the processor id 14 and no
            // edition value.
            EXPECT_NE(n.supported_token, 0u) << i;
        }
    }
}

TEST(HelpTableTest, TextsAreKeptByteForByte)
{
    HelpCp help;
    HelpCp::HelpNode* db = help.CreateHelpDB();
    struct Row {
        unsigned pos;
        const char* text;
    };
    // The table keeps "%s" as it is; the program's name is put in when the text is printed. Tabs,
    // double blanks and blanks before a line break are part of the expected texts and must not be
    // tidied.
    const Row rows[] = {
        {0, "%s v | version \n%s h | help | ? \n%s verbose h | help | ? \n"},
        {7, "%s /cx show \n"},
        {17, "%s /cx set bgirate =<value> \n"},
        {126,
         "%s /cx set ps=OFF type= UG | HS | all \n%s /cx set ps=ON  type= UG | HS [properties]\n%s /cx set ps "
         "[properties] \n"},
        {167,
         "%s /cx show events [ [type= <blocking | nonblocking | sincereboot | sinceshutdown | includedeleted "
         "|\nlastAcknowledged | latest=x | ccincon vd=<vd persistent id> >] filter=<info | warning | critical | "
         "fatal> \nfile=<filepath> ]\n"},
        {376,
         "NAME: Show rebuildrate\n\nSYNTAX: %s /cx show rebuildrate\n        %s /sasx show rebuildrate\n\n"
         "DESCRIPTION: Displays Rebuild Rate in percentage.\nCONVENTION:\n/cx - specifies the controller where X "
         "is the controller index\n/sasx - specifies the controller where X is the SasAddress of the "
         "controller\n"},
        {521,
         "NAME: Start Diagnostic on Adapter \nSYNTAX: %s /cx start Diag [Duration=<Val>] \n        %s /sasx start "
         "Diag [Duration=<Val>] \n\nDESCRIPTION: Start Diagnostic on Adapter.\nOPTIONS: \nDuration : Run self "
         "diagnostic for specified duration. Duration value is in seconds. \n\t\t    Valid diagnostic duration "
         "range is 1 to 120. By default, Duration is set to 20 seconds.\nCONVENTION: \n/cx - specifies the "
         "controller where X is the controller index \n/sasx - specifies the controller where X is the "
         "SasAddress of the controller\n"},
        {549,
         "NAME: Delete configuration \n\nSYNTAX: %s /cx delete config [force]\n        %s /sasx delete config "
         "[force]\n\nDESCRIPTION: This command clears complete configuration on the controller.\nOPTIONS:\nforce - "
         "deletes all the configuration if any virtual drives are associated.\nCONVENTION:\n/cx - specifies the "
         "controller where X is the controller index\n/sasx - specifies the controller where X is the SasAddress "
         "of the controller\nNOTE: If boot volume exists, use the force option to delete the configuration. \n"},
        {734,
         "\n\nNotes:\n1. Use 'page[=x]'as the last option in all the commands to set the page break.\n\tX=lines "
         "per page. Eg: '%s help page=10'\n2. Commands can be addressed both via controller index and SAS "
         "Address.\n\tEg: Controller Index addressing - /cx , x = controller index\n\t    SAS Address addressing "
         "- /sas0xABC, ABC = SAS Address of the controller\n3. Use J as the last option to print the command "
         "output in JSON format.\n\n"},
    };
    for (const Row& r : rows) {
        // Wrapped in a string so that the characters are compared and not the two pointers.
        EXPECT_EQ(std::string(db[r.pos].str), r.text) << r.pos;
    }
}

// The layout of the composed pages: title, the command in its /cx and /sasx forms,
// the convention lines of the path's elements; none for a system-level command.
TEST(HelpTableTest, PagesShowTheirCommandInBothFormsWithItsConventions)
{
    HelpCp help;
    HelpCp::HelpNode* db = help.CreateHelpDB();
    // The convention lines are shared between rows because the pages must repeat them word for
    // word, the /cx line directly followed by the /sasx line.
    const std::string cx = "/cx - specifies the controller where X is the controller index\n";
    const std::string sas = "/sasx - specifies the controller where X is the SasAddress of the controller\n";
    // The text must begin with start, contain each string of holds somewhere and none of lacks.
    // Checking parts leaves the wording of the descriptions free.
    struct Row {
        unsigned pos;
        const char* start;
        std::vector<std::string> holds;
        std::vector<std::string> lacks;
    };
    // The lacks lists guard against lines for elements the path does not have: the summary has no
    // /cx, so no CONVENTION at all; a drive path has no /vx; and /pfx must not bring in the line
    // for /px.
    const Row rows[] = {
        {367, "NAME: Show system summary\n\nSYNTAX: %s show \n\nDESCRIPTION: ", {}, {"CONVENTION", "/sasx"}},
        {622,
         "NAME: Show Detailed Drive Information \n\nSYNTAX: %s /cx/ex/sx show all [noosdrivename]\n        %s "
         "/sasx/ex/sx show all [noosdrivename]\n\nDESCRIPTION: ",
         {"\nOPTIONS:\nnoosdrivename - ", "CONVENTION:\n" + cx + sas +
                                              "/ex - specifies a enclosure where X is the enclosure device ID.\n/sx - "
                                              "specifies a physical drive where X is the slot number.\n"},
         {"/vx -"}},
        {517, "NAME:\tDelete controller security key\n\nSYNTAX: %s /cx delete security securitykey\n", {cx + sas}, {}},
        {547, "NAME : ADD Virtual Drive\n\nSYNTAX:\n%s /cx add vd r[[STR_RAID0]", {"\n        %s /sasx add vd r["}, {}},
        {706,
         "NAME: Display detailed Physical function information of the controller \n\nSYNTAX: %s /cx/pfx show [all]\n",
         {"/pfx  - specifies the physical function where X is the function ID\n"},
         {"/px -"}},
    };
    for (const Row& r : rows) {
        std::string text = db[r.pos].str;
        EXPECT_EQ(text.rfind(r.start, 0), 0u) << r.pos << "\n" << text;
        for (const std::string& h : r.holds) {
            // The whole page is printed on failure, since a missing piece cannot be judged from
            // its position alone.
            EXPECT_NE(text.find(h), std::string::npos) << r.pos << " " << h << "\n" << text;
        }
        for (const std::string& l : r.lacks) {
            EXPECT_EQ(text.find(l), std::string::npos) << r.pos << " " << l;
        }
    }
}

TEST(HelpNodeTest, ShortFormsLeaveTheAttributesUnset)
{
    // The first argument of htags is the number of tags after it: 2 here, which yields a list of
    // two.
    HelpCp::HelpNode plain(HelpCp::htags(2, 621u, 617u), "text");
    EXPECT_EQ(plain.supported_token, 0u);
    EXPECT_EQ(plain.OEM, 0u);
    EXPECT_EQ(plain.cmdHelpId, 0u);
    EXPECT_FALSE(plain.isStrModNeeded);
    EXPECT_EQ(plain.tags.tags.getCount(), 2u);
    // Trailing values are taken by position: 14 becomes supported_token, 255 becomes OEM, and
    // cmdHelpId, not given, stays 0.
    HelpCp::HelpNode twoAttributes(HelpCp::htags(1, 617u), "text", 14, 255);
    EXPECT_EQ(twoAttributes.supported_token, 14u);
    EXPECT_EQ(twoAttributes.OEM, 255u);
    EXPECT_EQ(twoAttributes.cmdHelpId, 0u);
}

// Keeps the order given, which the comparisons after predictVerbose and removeVerbose rely on.
HelpCp::TAGS_LIST listOf(std::initializer_list<unsigned> tags)
{
    HelpCp::TAGS_LIST out;
    for (unsigned t : tags) {
        out.push_back(t);
    }
    return out;
}

// Unlike tagsOf, keeps order and repeats, so a tag replaced at the wrong place would be noticed.
std::vector<unsigned> valuesOf(HelpCp::TAGS_LIST& list)
{
    std::vector<unsigned> out;
    for (auto it = list.begin(); it != list.end(); ++it) {
        out.push_back(*it);
    }
    return out;
}

// The user's tags against an entry's: all of them, in any order, the asterisk matching.
TEST(HelpTagsTest, EveryUserTagButTheAsteriskMustBeAmongTheEntrys)
{
    HelpCp::HelpNode entry(HelpCp::htags(4, 645u, 646u, 396u, 617u), "text");
    struct Row {
        std::initializer_list<unsigned> user;
        bool match;
    };
    // An empty request matches because nothing is missing. In {469, 396, 469} the asterisk 469 is
    // passed over both times and 396 is found. In {396, 622} one missing tag is enough to fail,
    // and 616 fails because the entry is a usage entry.
    const Row rows[] = {
        {{}, true}, {{617}, true}, {{396, 645}, true}, {{469, 396, 469}, true}, {{396, 622}, false}, {{616}, false},
    };
    for (const Row& r : rows) {
        HelpCp::TAGS_LIST user = listOf(r.user);
        EXPECT_EQ(HelpCp::isTagsInNode(user, entry), r.match) << valuesOf(user).size();
    }
    EXPECT_TRUE(HelpCp::isHelpSyntax(entry));
    HelpCp::TAGS_LIST detailed = listOf({645, 616});
    EXPECT_TRUE(HelpCp::isDetailed(detailed));
}

// A request that names one supported command shows its page; the pass's change is
// undone afterwards; with several matches nothing changes.
CommandProcessor* makesNothing(unsigned short)
{
    // A null processor is enough: the case needs the id to be registered, not a command to run.
    return nullptr;
}

TEST(HelpTagsTest, OneMatchTurnsTheUsageViewIntoThePage)
{
    // The controller show's processor, which serves the rebuild rate entries.
    CpFactory::resetForTest();
    CpFactory::getInstance()->registerCreateMethod(TOKEN_CPID_CTRL_INFO,
                                                   makeFunctor(static_cast<CpCreateMethod*>(nullptr), &makesNothing));
    HelpCp help;
    // The table has to be there, and its size known to this object, before predictVerbose can look
    // for matches.
    help.CreateHelpDB();
    // Entry 10, with the tags 645, 646, 396, 621 and 617, contains all three. With 616 in place of
    // 617 the same request fits page 376.
    HelpCp::TAGS_LIST one = listOf({396, 621, 617});  // show rebuildrate
    bool changed = false;
    EXPECT_TRUE(help.predictVerbose(one, &changed));
    EXPECT_TRUE(changed);
    // The tag is exchanged in place: 617 becomes 616 and the other two keep their positions.
    EXPECT_EQ(valuesOf(one), (std::vector<unsigned>{396, 621, 616}));
    // Turns 616 back into 617, so the list equals the user's request again.
    EXPECT_TRUE(HelpCp::removeVerbose(one));
    EXPECT_EQ(valuesOf(one), (std::vector<unsigned>{396, 621, 617}));

    // These two tags are found in entries 10, 120 and 251, among others, so no single page can be
    // chosen.
    HelpCp::TAGS_LIST many = listOf({621, 617});
    // Cleared because the pass above left it true; otherwise the check could not tell whether this
    // call set it.
    changed = false;
    EXPECT_FALSE(help.predictVerbose(many, &changed));
    EXPECT_FALSE(changed);
    EXPECT_EQ(valuesOf(many), (std::vector<unsigned>{621, 617}));

    HelpCp::TAGS_LIST none = listOf({632, 621, 617});  // import show: no entry
    EXPECT_FALSE(help.predictVerbose(none, &changed));
    EXPECT_FALSE(changed);
    // The factory is shared by the process, so the registration must not reach later tests. The
    // checks above are EXPECT and not ASSERT, so this line is reached even when one fails.
    CpFactory::resetForTest();
}

// At exit the table's tag lists are all released (a second release would stop the
// sanitized program). Checked in a fresh run of this test program, where no earlier
// case has built the table.
TEST(HelpTableTest, TagListsAreReleasedAtExit)
{
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::setenv("ZYL_HELP_EXIT_RUN", "1", 1);
        ::execl("/proc/self/exe", "/proc/self/exe", "--gtest_filter=HelpTableExitRun.BuildsTheTableAndExits",
                static_cast<char*>(nullptr));
        // Reached only if execl fails. _Exit ends the child without running the exit handlers and
        // static destructors it inherited from the parent.
        std::_Exit(127);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // An exit status can be read only after a normal exit; a child ended by a signal, as by an
    // abort, fails here.
    ASSERT_TRUE(WIFEXITED(status));
    // Zero means that no tag list was left; 3 means some were still alive, and 127 that the
    // program could not be started.
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// The fresh run of the case above; skipped in an ordinary run.
TEST(HelpTableExitRun, BuildsTheTableAndExits)
{
    // The body ends the whole process, so in an ordinary run it would take the remaining tests
    // with it.
    if (std::getenv("ZYL_HELP_EXIT_RUN") == nullptr) {
        GTEST_SKIP();
    }
    // Registered before the table is built, so it runs after the table's release.
    std::atexit([] { std::_Exit(HelpCp::htags::liveLists() == 0 ? 0 : 3); });
    // Created on the heap so that it can be destroyed before the exit; std::exit does not run the
    // destructors of local objects.
    HelpCp* help = new HelpCp;
    help->CreateHelpDB();
    // The table belongs to the process and not to this object: after the delete its lists, at
    // least one for each of the 735 entries, must still be alive.
    delete help;
    std::exit(HelpCp::htags::liveLists() >= 735 ? 0 : 4);
}

}  // namespace

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "frontend/CliVersion.h"
#include "frontend/CmdToolManager.h"
#include "frontend/CommandLine.h"
#include "grammar/CmdObject.h"
#include "grammar/KeyValue.h"
#include "grammar/Token.h"
#include "grammar/TokenNumbers.h"
#include "grammar/Tokenizer.h"
#include "output/OutputCapture.h"

// Under the address checker a refused allocation must come back as null, as it does from
// the C library, so that the program's own out-of-memory path runs.
extern "C" __attribute__((used, visibility("default"))) const char* __asan_default_options()
{
    return "allocator_may_return_null=1";
}

namespace {

// What the injected parse puts into the command, and the tokens it hands back.
std::vector<std::pair<U16, std::string>> g_options;
std::vector<std::pair<U16, int>> g_tokens;  // token id, number value (-1: none)
const char* g_error = nullptr;

TokenList* fakeParse(char*, CmdObject* cmd, char** errorString)
{
    if (g_error != nullptr) {
        std::string e = g_error;
        *errorString = new char[e.size() + 1];
        std::copy(e.c_str(), e.c_str() + e.size() + 1, *errorString);
        return nullptr;
    }
    cmd->setNPCLI(1);
    for (auto& o : g_options) {
        cmd->getAttributeList()->push_back(newRunOption(o.first, o.second));
    }
    auto* list = new TokenList(4);
    for (auto& t : g_tokens) {
        list->add(new Token(t.first, t.second >= 0 ? static_cast<TokenValue*>(new TokenValueInt(t.second)) : nullptr));
    }
    return list;
}

struct Seen {
    U8 displayId;
    std::string sas;
    int options;
    bool namesNoController;
};
std::vector<Seen> g_seen;

int recordDispatch(ArrayList<ParsedObject*>* list)
{
    for (U16 i = 0; i < list->getCount(); ++i) {
        auto* cmd = static_cast<CmdObject*>(list->get(i));
        g_seen.push_back({cmd->getDisplayControllerId(), cmd->getSasAddr(),
                          KeyValueAdapter(*cmd->getAttributeList()).count(), cmd->namesNoController()});
    }
    return 0;
}

class CmdToolManagerTest : public OutputTest {
 protected:
    void SetUp() override
    {
        OutputTest::SetUp();
        g_options.clear();
        g_tokens.clear();
        g_error = nullptr;
        g_seen.clear();
        token_C_All = false;
        isSASObjController = false;
        Tokenizer::setEntryForTest(fakeParse);
        CmdToolManager::setDispatch(recordDispatch);
    }
    void TearDown() override
    {
        Tokenizer::setEntryForTest(nullptr);
        CmdToolManager::setDispatch(nullptr);
        releaseRunOptions();
        OutputTest::TearDown();
    }
    int run() { return CmdToolManager::getInstance()->process(" / c0 show ", nullptr); }
};

TEST_F(CmdToolManagerTest, EnvelopeWrapsTheRunWithoutFinalNewline)
{
    g_options = {{TOKEN_OBJ_CONTROLLER, "0"}};
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(out(),
              "<?xml version=\"1.0\"?><output xmlns:hvxcli=\"zylcli\">\n<list type=\"string\">\n<string>\n"
              "</string></list></output>");
    EXPECT_TRUE(CmdToolManager::getInstance()->isNPCLI());
}

TEST_F(CmdToolManagerTest, ParseFailureIsOneFrontEndStatus)
{
    g_error = "syntax error, unexpected $end";
    EXPECT_EQ(run(), -1);
    EXPECT_FALSE(CmdToolManager::getInstance()->isNPCLI());
    EXPECT_NE(out().find("<string>\nCLI Version = " + cliversion::versionText(true) + "\nOperating system = "),
              std::string::npos)
        << out();
    EXPECT_NE(out().find("\nStatus = Failure\nDescription = syntax error, unexpected $end\n"), std::string::npos)
        << out();
    EXPECT_EQ(out().find("Controller"), std::string::npos);
}

struct SelectionCase {
    std::vector<std::pair<U16, std::string>> options;
    std::vector<U8> displayIds;
    bool all;
    bool bySas;
    const char* refused;          // the "not found" text printed, if any
    std::vector<U8> absent = {};  // display ids of the copies that name no controller
};

TEST_F(CmdToolManagerTest, ControllerSelection)
{
    const SelectionCase cases[] = {
        {{}, {255}, false, false, nullptr},
        {{{TOKEN_OBJ_CONTROLLER, "577"}}, {252}, true, false, nullptr},
        {{{TOKEN_OBJ_CONTROLLER, "577"}, {TOKEN_OBJ_SAS, "577"}}, {252}, true, true, nullptr},  // /sasall
        {{{TOKEN_OBJ_CONTROLLER, "0"}, {TOKEN_OBJ_CONTROLLER, "1"}, {TOKEN_OBJ_CONTROLLER, "3"}},
         {0, 1, 3},
         false,
         false,
         nullptr},
        {{{TOKEN_OBJ_SAS, "0x52e5a1b0aabbccdd"}, {TOKEN_OBJ_SAS, "0x52e5a1b011223344"}},
         {254, 254},
         false,
         true,
         nullptr},
        // A typed number that equals a reserved display id names no controller: the
        // dispatch reports it in its place among the typed numbers.
        {{{TOKEN_OBJ_CONTROLLER, "252"}}, {252}, false, false, nullptr, {252}},
        {{{TOKEN_OBJ_CONTROLLER, "255"}, {TOKEN_OBJ_CONTROLLER, "2"}}, {255, 2}, false, false, nullptr, {255}},
        {{{TOKEN_OBJ_CONTROLLER, "0"}, {TOKEN_OBJ_CONTROLLER, "254"}}, {0, 254}, false, false, nullptr, {254}},
        {{{TOKEN_OBJ_CONTROLLER, "600"}}, {}, false, false, "Controller 600 not found "},
    };
    for (const SelectionCase& c : cases) {
        SetUp();
        g_options = c.options;
        // A number refused here fails the run even though the dispatch had nothing to do.
        EXPECT_EQ(run(), c.refused != nullptr ? -1 : 0);
        std::vector<U8> ids;
        std::vector<U8> absent;
        for (const Seen& s : g_seen) {
            ids.push_back(s.displayId);
            if (s.namesNoController) {
                absent.push_back(s.displayId);
            }
            EXPECT_EQ(s.options, static_cast<int>(c.options.size()));
        }
        EXPECT_EQ(ids, c.displayIds) << c.options.size();
        EXPECT_EQ(absent, c.absent) << c.options.size();
        EXPECT_EQ(token_C_All, c.all);
        EXPECT_EQ(isSASObjController, c.bySas);
        if (c.refused != nullptr) {
            EXPECT_NE(out().find(std::string("Description = ") + c.refused + "\n"), std::string::npos) << out();
        } else {
            EXPECT_EQ(out().find("not found"), std::string::npos) << out();
        }
        TearDown();
    }
}

TEST_F(CmdToolManagerTest, SasCopiesCarryUpperCaseAddresses)
{
    g_options = {{TOKEN_OBJ_SAS, "0x52e5a1b0aabbccdd"}};
    run();
    ASSERT_EQ(g_seen.size(), 1u);
    EXPECT_EQ(g_seen[0].sas, "0X52E5A1B0AABBCCDD");
}

struct PageCase {
    std::vector<std::pair<U16, int>> tokens;
    int pageBreak;
    int result;
};

TEST_F(CmdToolManagerTest, GlobalOptionsOfTheTokenList)
{
    const PageCase cases[] = {
        {{{TOKEN_SHOW, -1}, {TOKEN_PAGE, -1}}, 24, 0},
        {{{TOKEN_PAGE, -1}, {TOKEN_NUMBER, 30}}, 30, 0},
        {{{TOKEN_PAGE, -1}, {TOKEN_EQUAL, -1}, {TOKEN_NUMBER, 300}}, 44, 0},  // cut to 8 bits
        {{{TOKEN_PAGE, -1}, {TOKEN_SHOW, -1}}, 0, -1},
    };
    for (const PageCase& c : cases) {
        OsCtPrint::resetForTest();
        auto* list = new TokenList(4);
        for (auto& t : c.tokens) {
            list->add(
                new Token(t.first, t.second >= 0 ? static_cast<TokenValue*>(new TokenValueInt(t.second)) : nullptr));
        }
        EXPECT_EQ(CmdToolManager::getInstance()->handleTokens(list), c.result);
        EXPECT_EQ(OsCtPrint::getInstance()->getPageBreakLineCount(), c.pageBreak);
        for (U16 i = 0; i < list->getCount(); ++i) {
            EXPECT_TRUE(list->get(i)->getTokenId() == TOKEN_SHOW || list->get(i)->isProcessed());
        }
        destroyTokenList(list);
    }
}

TEST_F(CmdToolManagerTest, LogFileOptionSwitchesOutputToTheFile)
{
    g_options = {{TOKEN_LOG_FILE, "ZylSAS2.log"}};
    CtPrint::getInstance()->setDisplayValue(1);
    run();
    EXPECT_TRUE(json::Writer::is_log_file_option_selected);
    EXPECT_EQ(json::Writer::fileName, "ZylSAS2.log");
    EXPECT_EQ(CtPrint::getInstance()->getDisplayValue() & 3, 2);
    std::remove("ZylSAS2.log");
}

int exhaustMemory(ArrayList<ParsedObject*>*)
{
    volatile std::size_t huge = SIZE_MAX / 4;
    void* volatile sink = ::operator new(huge);
    (void)sink;
    return 0;
}

std::string readWhole(const std::string& path)
{
    std::string text;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        char buf[256];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
            text.append(buf, n);
        std::fclose(f);
    }
    return text;
}

TEST_F(CmdToolManagerTest, OutOfMemoryStillEndsTheDocumentAndExitsOne)
{
    const std::string path = ::testing::TempDir() + "zyl_oom_document.out";
    std::remove(path.c_str());
    g_options = {{TOKEN_OBJ_CONTROLLER, "0"}};
    CmdToolManager::setDispatch(exhaustMemory);
    // The child writes the document to a file: death tests capture standard error only.
    EXPECT_EXIT(
        {
            json::Writer::setScreenForTest(nullptr);
            std::fflush(stdout);
            const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (fd < 0 || ::dup2(fd, STDOUT_FILENO) < 0)
                std::_Exit(99);
            run();
            std::_Exit(98);  // the dispatch must not return
        },
        ::testing::ExitedWithCode(1), "");
    EXPECT_EQ(readWhole(path), std::string(kEnvelopeOpening) + "Not enough memory to continue.\n\n" + kEnvelopeClosing);
    std::remove(path.c_str());
}

}  // namespace

/*
 * Checks that AppVersionCp prints the version banner as plain text and offers a single token id.
 * The fixture points both OsCtPrint and CtPrint at a captured screen, and the banner test compares
 * the whole of that capture. The registration tests need no capture, so they run without the
 * fixture.
 */
#include <gtest/gtest.h>

#include <string>

#include "commands/system/AppVersionCp.h"
#include "frontend/CliVersion.h"
#include "frontend/dispatch/CpController.h"
#include "grammar/CmdObject.h"
#include "grammar/TokenNumbers.h"
#include "output/OutputCapture.h"

namespace {

class AppVersionTest : public OutputTest {
 protected:
    void SetUp() override
    {
        OutputTest::SetUp();
        OsCtPrint::setScreenForTest(screen.stream());
        CtPrint::getInstance()->setDisplayValue(CtPrint::SCREEN_OUTPUT);
    }
};

TEST_F(AppVersionTest, BannerIsPrintedOnceAsTextAndMissingCommandPrintsNothing)
{
    AppVersionCp* cp = AppVersionCp::create(18);
    ASSERT_NE(cp, nullptr);
    CpController none(nullptr, nullptr);
    EXPECT_EQ(cp->process(&none, nullptr), -1);
    // Checked before the successful run, so that text printed by the refused call cannot be taken
    // for part of the banner.
    EXPECT_EQ(out(), "");

    CmdObject cmd;
    cmd.setTokenId(TOKEN_APPVERSION);
    json::WriterFactory::setWriterType(json::WriterFactory::JSONWriter);  // the banner ignores the writer
    EXPECT_EQ(cp->process(&none, &cmd), 0);
    // The layout is pinned here; the texts are the program's own (the build runs in the
    // Kle mode).
    EXPECT_EQ(out(), std::string("\n      ") + cliversion::kProgramName + " " + cliversion::kToolTitle + " Ver " +
                         cliversion::versionText(true) + "\n\n    " + cliversion::kRightsLine + "\n");
    delete cp;
}

TEST(AppVersionRegistrationTest, EveryControllerTypeGetsTheOneId)
{
    // The type must not decide whether an object is made; the caller deletes each one, and the id
    // list below as well.
    for (unsigned short type : {0, 1, 17, 18, 31}) {
        AppVersionCp* cp = AppVersionCp::create(type);
        EXPECT_NE(cp, nullptr) << type;
        delete cp;
    }
    ArrayList<unsigned short>* ids = AppVersionCp::getSupportedTokenId();
    ASSERT_EQ(ids->getCount(), 1);
    EXPECT_EQ(ids->get(0), TOKEN_CPID_APP_VERSION);
    delete ids;
}

}  // namespace

// Linked into every test program: the program runs in a scratch folder of its own, so
// that whatever a test writes by a bare name (the trace log, the library's log,
// configuration and state files) lands there and is gone when the program ends, never
// in the checkout or in the build folder that every test program shares.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "support/ScratchFolder.h"

namespace {

class ScratchWorkDir : public testing::Environment {
 public:
    void SetUp() override
    {
        folder_ = std::make_unique<ScratchFolder>("work");
        ASSERT_FALSE(folder_->path().empty()) << "no scratch folder for the test program";
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(folder_->path());
    }
    void TearDown() override
    {
        std::error_code ec;
        std::filesystem::current_path(previous_, ec);
        folder_.reset();
    }

 private:
    std::unique_ptr<ScratchFolder> folder_;
    std::filesystem::path previous_;
};

testing::Environment* const gScratchWorkDir = testing::AddGlobalTestEnvironment(new ScratchWorkDir);

}  // namespace

// The configuration page dump of the log collection over hosts whose pages are given
// byte for byte: the page's text form, and the walks over expanders and ports that
// must end on a page that does not move on, on a page too short for the field they
// read, and on a failed read; the file folders and files the collection makes.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "commands/system/OtcSteps.h"
#include "data/CtrlSimSupport.h"

namespace ctrltest {
namespace {

// The bytes of a page after its header, with 16-bit fields placed at page offsets.
std::string data(size_t bytes, std::vector<std::pair<size_t, unsigned>> fields)
{
    std::vector<unsigned> b(bytes, 0);
    for (const auto& f : fields) {
        b.at(f.first - 8) = f.second & 0xFF;
        b.at(f.first - 7) = f.second >> 8;
    }
    std::string t;
    for (unsigned v : b)
        t += (t.empty() ? "" : ", ") + std::to_string(v);
    return "[" + t + "]";
}

std::string page(int type, int number, unsigned address, const std::string& bytes)
{
    return R"({"type": )" + std::to_string(type) + R"(, "number": )" + std::to_string(number) + R"(, "address": )" +
           std::to_string(address) + R"(, "data": )" + bytes + "}";
}

size_t count(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

class OtcPagesTest : public CtrlSimTest {
 protected:
    // The dump of controller 0 of a host whose controller holds `pages`.
    std::string dump(const std::string& pages)
    {
        start(simHostOf(0, R"("controller": {"pages": [)" + pages + "]}"));
        TestController c(0);
        const std::string path = dir_ + "/pages.txt";
        FILE* f = fopen(path.c_str(), "w");
        otc::dumpConfigPages(*managerOf(c), f);
        fclose(f);
        std::ifstream in(path);
        std::stringstream s;
        s << in.rdbuf();
        std::remove(path.c_str());
        return s.str();
    }
};

TEST(OtcPageText, SixteenBytesALineEachFollowedByABlank)
{
    U8 bytes[20];
    for (U8 i = 0; i < 20; ++i)
        bytes[i] = static_cast<U8>(0xA0 + i);
    FILE* f = tmpfile();
    otc::writePage(f, "\nIOC  Page 1", bytes, sizeof bytes);
    rewind(f);
    char text[256] = {};
    fread(text, 1, sizeof text - 1, f);
    fclose(f);
    EXPECT_STREQ(text,
                 "\nIOC  Page 1\n"
                 "a0 a1 a2 a3 a4 a5 a6 a7 a8 a9 aa ab ac ad ae af \n"
                 "b0 b1 b2 b3 \n");
}

TEST_F(OtcPagesTest, WalksEndWhereTheirPagesStopMovingOn)
{
    struct Case {
        const char* name;
        std::string pages;
        std::vector<std::pair<std::string, size_t>> titles;  // title, times in the dump
    } cases[] = {
        {"expanders by the next handle, each with its phys and page 2",
         page(0x21, 0, 0xFFFF, data(32, {{28, 5}, {36, 2}})) + "," + page(0x21, 0, 5, data(32, {{28, 9}})) + "," +
             page(0x21, 1, 0x10000005, data(8, {})) + "," + page(0x21, 1, 0x10010005, data(8, {})) + "," +
             page(0x21, 2, 0x20000005, data(8, {})),
         {{"\nSAS Expander Page 0 / 0005\n", 1},
          {"\nSAS Expander Page 1 / Handle 0005 / Phy 0\n", 1},
          {"\nSAS Expander Page 1 / Handle 0005 / Phy 1\n", 1},
          {"\nSAS Expander Page 2 / Handle 0005\n", 1},
          {"\nSAS Expander Page 0 / 0009\n", 1}}},
        {"an expander naming its own handle again",
         page(0x21, 0, 0xFFFF, data(32, {{28, 5}})) + "," + page(0x21, 0, 5, data(32, {{28, 5}})),
         {{"\nSAS Expander Page 0 / 0005\n", 1}}},
        {"an expander page too short for its handle",
         page(0x21, 0, 0xFFFF, data(12, {})) + "," + page(0x21, 0, 0, data(32, {{28, 7}})),
         {{"SAS Expander Page 0", 0}}},
        {"the vendor page walk after the last expander",
         page(0x21, 250, 0xFFFF, data(24, {{28, 3}})) + "," + page(0x21, 250, 3, data(24, {{28, 3}})),
         {{"\nSAS Expander Page 0 / 0003\n", 1}}},
        {"ports by the number each names, ending on 0",
         page(0x24, 0, 255, data(4, {{8, 2}})) + "," + page(0x24, 0, 2, data(4, {{8, 0}})) + "," +
             page(0x24, 0, 0, data(4, {{8, 4}})),
         {{"\nSAS Port Page 0 / 0002\n", 1}, {"SAS Port Page 0 / 0000", 0}, {"SAS Port Page 0 / 0004", 0}}},
        {"enclosures",
         page(0x11, 0, 0xFFFF, data(16, {{18, 0x31}})) + "," + page(0x11, 0, 0x31, data(16, {{18, 0x31}})),
         {{"\nEnclosure Page 0 / 0031\n", 1}}},
    };
    for (const Case& c : cases) {
        const std::string text = dump(c.pages);
        for (const auto& t : c.titles)
            EXPECT_EQ(count(text, t.first), t.second) << c.name << ": " << t.first;
    }
}

// The folders are the running user's own and private; a link or a folder others may
// write is not used, nor created through.
TEST(OtcFolders, OwnPrivateFoldersOnly)
{
    char tmpl[] = "/tmp/otcfolders.XXXXXX";
    const std::string root = mkdtemp(tmpl);
    const std::string base = root + "/logs";
    EXPECT_TRUE(otc::makeOwnDirectories(base, base + "/0-HBA/3-Enclosure"));
    struct stat st {};
    ASSERT_EQ(::lstat((base + "/0-HBA").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ASSERT_EQ(::mkdir((root + "/open").c_str(), 0700), 0);
    ASSERT_EQ(::chmod((root + "/open").c_str(), 0777), 0);
    EXPECT_FALSE(otc::makeOwnDirectories(root + "/open", root + "/open/0-HBA/"));
    ASSERT_EQ(::symlink(root.c_str(), (root + "/link").c_str()), 0);
    EXPECT_FALSE(otc::makeOwnDirectories(root + "/link", root + "/link/0-HBA/"));
    EXPECT_FALSE(otc::ownPrivateDirectory(root + "/link/0-HBA"));
    // A file made afresh in place of a link: the link's target stays untouched.
    std::ofstream(root + "/target") << "keep";
    ASSERT_EQ(::symlink((root + "/target").c_str(), (base + "/f.txt").c_str()), 0);
    RequestedOutput out;
    FILE* f = otc::replaceOwnFile(base + "/f.txt", out);
    ASSERT_NE(f, nullptr);
    fputs("new", f);
    ASSERT_TRUE(out.finish(true));
    std::ifstream t(root + "/target");
    std::string kept;
    t >> kept;
    EXPECT_EQ(kept, "keep");
    ASSERT_EQ(::lstat((base + "/f.txt").c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    std::string cmd = "rm -rf '" + root + "'";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
}

}  // namespace
}  // namespace ctrltest

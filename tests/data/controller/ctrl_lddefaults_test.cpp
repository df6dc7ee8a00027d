// Default virtual-drive policies per media, from a properties record laid out at the
// interface's byte offsets: the six getters with their translation into the
// configuration model's policy codes, and the three display objects.
#include <string>
#include <utility>

#include "data/CtrlTestSupport.h"

namespace ctrltest {
namespace {

// The defaults of HDD, SSD and NVMe media: strip size, drive cache, cache policy,
// bypass size and bypass mode, one byte each.
constexpr U32 kDefaults[3] = {44, 60, 76};
// These are offsets inside one medium's five bytes, so a place is the start plus the field: the
// bypass mode of NVMe is at 76 + 4 = 80.
enum : U32 { kStrip = 0, kDiskCache = 1, kCachePolicy = 2, kBypassSize = 3, kBypassMode = 4 };

// Media is 0 for HDD, 1 for SSD and 2 for NVMe. A larger number would read past kDefaults, so
// tests of an unknown medium must not pass it here.
constexpr Place defaultOf(U8 media, U32 field)
{
    return bytesAt(kDefaults[media] + field, 1);
}

// Writes bytes into the properties record that the fake firmware in fw answers with, then reads
// them back through the manager. One mask byte per value byte says whether the firmware reports
// it.
class LdDefaultsTest : public CtrlTest {
 protected:
    // Loops call this before each case. Dropping the managers makes the next manager() start
    // without the record it read earlier; the values go to 0 and the mask marks each byte as
    // reported.
    void fresh()
    {
        CtrlDataManager::resetForTest();
        fw.values.fill(0);
        fw.populated.fill(0xFF);
    }
};

TEST_F(LdDefaultsTest, EachMediaReadsItsOwnDefaults)
{
    fresh();
    for (U8 media = 0; media < 3; ++media) {
        // Each medium gets different numbers, for example strip codes 7, 8 and 9, so a getter that
        // read another medium's block would be caught.
        put(fw.values, defaultOf(media, kStrip), 7 + media);
        put(fw.values, defaultOf(media, kDiskCache), media);
        put(fw.values, defaultOf(media, kBypassSize), 2 + media);
        put(fw.values, defaultOf(media, kBypassMode), media);
    }
    CtrlDataManager* m = manager();
    for (U8 media = 0; media < 3; ++media) {
        // No default written above is 99, so an output that was not filled in stands out, even
        // where the expected value is 0.
        U8 strip = 99, cache = 99, size = 99, mode = 99;
        EXPECT_EQ(m->getDefaultStripSize(media, strip), 0);
        EXPECT_EQ(m->getDefaultPDCache(media, cache), 0);
        EXPECT_EQ(m->getDefaultCacheBypassSize(media, size), 0);
        EXPECT_EQ(m->getDefaultCacheBypassMode(media, mode), 0);
        EXPECT_EQ(strip, 7 + media);
        EXPECT_EQ(cache, media);
        EXPECT_EQ(size, 2 + media);
        EXPECT_EQ(mode, media);
    }
}

TEST_F(LdDefaultsTest, UnreportedDefaultsStopTheCaller)
{
    using Getter = int (CtrlDataManager::*)(U8, U8&);
    // The two cache policy getters are left out because they behave differently: they fill their
    // output even when the byte is not reported, as the next test shows.
    struct Case {
        const char* name;
        Getter get;
        U32 field;
    } cases[] = {
        {"strip size", &CtrlDataManager::getDefaultStripSize, kStrip},
        {"drive cache", &CtrlDataManager::getDefaultPDCache, kDiskCache},
        {"bypass size", &CtrlDataManager::getDefaultCacheBypassSize, kBypassSize},
        {"bypass mode", &CtrlDataManager::getDefaultCacheBypassMode, kBypassMode},
    };
    for (const Case& c : cases) {
        fresh();
        put(fw.values, defaultOf(1, c.field), 3);
        // The value 3 stays in the record and only its mask byte is cleared, so the failure can
        // come from nothing but the mask.
        put(fw.populated, defaultOf(1, c.field), 0);
        U8 out = 99;
        EXPECT_EQ((manager()->*c.get)(1, out), -1) << c.name;
        EXPECT_EQ(out, 99) << c.name;
        // Another media: nothing read, status 0, the output as it was.
        EXPECT_EQ((manager()->*c.get)(5, out), 0) << c.name;
        EXPECT_EQ(out, 99) << c.name;
    }
}

TEST_F(LdDefaultsTest, CachePolicyTranslatesIntoTheModelsCodes)
{
    // Bit 0 turns write back on, bit 1 makes it permanent but counts only together with bit 0, and
    // bit 2 is read ahead. So 0x03 is always write back, 0x02 alone is still write through, and
    // 0x07 is always write back with read ahead.
    struct Case {
        U8 media;
        U8 cachePolicy;
        bool reported;
        int status;
        U8 write, read;
    } cases[] = {
        {0, 0x03, true, 0, VD_ALWAYS_WRITE_BACK, VD_NO_READ_AHEAD},
        {0, 0x01, true, 0, VD_WRITE_BACK, VD_NO_READ_AHEAD},
        {0, 0x02, true, 0, VD_WRITE_THROUGH, VD_NO_READ_AHEAD},
        {0, 0x04, true, 0, VD_WRITE_THROUGH, VD_READ_AHEAD},
        {2, 0x07, true, 0, VD_ALWAYS_WRITE_BACK, VD_READ_AHEAD},
        {1, 0x05, false, -1, VD_WRITE_THROUGH, VD_NO_READ_AHEAD},  // unreported: the translation of 0
        {5, 0x05, true, 0, VD_WRITE_THROUGH, VD_NO_READ_AHEAD},    // no such media
    };
    for (const Case& c : cases) {
        fresh();
        // Medium 5 has no place in the record, so its policy byte goes to medium 0. The getter
        // must not pick it up: 0x05 would give write back with read ahead, yet the result is that
        // of 0.
        U8 media = c.media < 3 ? c.media : 0;
        put(fw.values, defaultOf(media, kCachePolicy), c.cachePolicy);
        put(fw.populated, defaultOf(media, kCachePolicy), c.reported ? 0xFF : 0);
        U8 write = 99, read = 99;
        // Unlike the other getters, these write the output along with the -1, so a caller has to
        // check the status before using it.
        EXPECT_EQ(manager()->getDefaultWriteCachePol(c.media, write), c.status);
        EXPECT_EQ(manager()->getDefaultReadCachePol(c.media, read), c.status);
        EXPECT_EQ(write, c.write) << int(c.media) << " " << int(c.cachePolicy);
        EXPECT_EQ(read, c.read) << int(c.media) << " " << int(c.cachePolicy);
    }
}

using Members = std::vector<std::pair<std::string, std::string>>;

// The pairs keep the order in which the object holds them, so comparing the lists also checks the
// order in which the lines are displayed.
Members membersOf(const json::Object& o)
{
    Members out;
    for (json::Object::const_iterator it = o.Begin(); it != o.End(); ++it) {
        const json::String& s = it->element;
        out.emplace_back(it->name, s.Value());
    }
    return out;
}

TEST_F(LdDefaultsTest, DisplayOfDefaultsThatAreNotReported)
{
    fresh();
    // This undoes the mask that fresh() has just set, so that no field counts as reported.
    fw.populated.fill(0);
    fw.values.fill(0);
    json::Object o;
    bool populated = false;
    ASSERT_EQ(manager()->getLdDefaultSSD(populated, o), 0);
    // The flag says that the object was filled, not that the firmware reported anything. Four
    // members show a dash, while the drive cache and the bypass mode show the text of code 0.
    EXPECT_TRUE(populated);
    EXPECT_EQ(membersOf(o), (Members{{"Strip Size", "-"},
                                     {"Write Cache Policy", "-"},
                                     {"Read Cache Policy", "-"},
                                     {"Drive Write Cache Policy", "Default"},
                                     {"Cache Bypass IOSize", "-"},
                                     {"Cache Bypass Mode", "Cachebypass Not Performed For Any IOs"}}));
}

TEST_F(LdDefaultsTest, DisplayTexts)
{
    // A strip code doubles 512 bytes that many times: code 7 gives 512 * 128 = 64 KiB and code 9
    // gives 256 KiB. The bypass size doubles 64 KiB in the same way up to code 4 (1024KiB), and 5
    // shows a dash. Drive cache codes 2 and 7 both read "Disabled", and bypass mode 9 reads
    // "None".
    struct Case {
        U8 strip, diskCache, cachePolicy, bypassSize, bypassMode;
        Members expected;
    } cases[] = {
        {7, 0, 0x05, 0, 0,
         Members{{"Strip Size", "64 KiB"},
                 {"Write Cache Policy", "WriteBack"},
                 {"Read Cache Policy", "Read Ahead"},
                 {"Drive Write Cache Policy", "Default"},
                 {"Cache Bypass IOSize", "64KiB"},
                 {"Cache Bypass Mode", "Cachebypass Not Performed For Any IOs"}}},
        {0, 1, 0x02, 4, 1,
         Members{{"Strip Size", "512Bytes"},
                 {"Write Cache Policy", "WriteThrough"},  // bit 1 alone is not write back
                 {"Read Cache Policy", "No Read Ahead"},
                 {"Drive Write Cache Policy", "Enabled"},
                 {"Cache Bypass IOSize", "1024KiB"},
                 {"Cache Bypass Mode", "Cachebypass Based on Cachebypass size"}}},
        {9, 2, 0x00, 5, 2,
         Members{{"Strip Size", "256 KiB"},
                 {"Write Cache Policy", "WriteThrough"},
                 {"Read Cache Policy", "No Read Ahead"},
                 {"Drive Write Cache Policy", "Disabled"},
                 {"Cache Bypass IOSize", "-"},
                 {"Cache Bypass Mode", "Cachebypass All Write IOs"}}},
        {32, 7, 0x04, 3, 9,
         Members{{"Strip Size", "-"},  // no size is named from code 32 on
                 {"Write Cache Policy", "WriteThrough"},
                 {"Read Cache Policy", "Read Ahead"},
                 {"Drive Write Cache Policy", "Disabled"},
                 {"Cache Bypass IOSize", "512KiB"},
                 {"Cache Bypass Mode", "None"}}},
    };
    using Builder = int (CtrlDataManager::*)(bool&, json::Object&);
    // The position in this array is the media number that defaultOf takes, so the order must stay
    // HDD, SSD, NVMe.
    const Builder builders[3] = {&CtrlDataManager::getLdDefaultHDD, &CtrlDataManager::getLdDefaultSSD,
                                 &CtrlDataManager::getLdDefaultNVMe};
    for (U8 media = 0; media < 3; ++media) {
        for (const Case& c : cases) {
            fresh();
            // The other media hold other values: only the builder's own may show.
            for (U8 other = 0; other < 3; ++other)
                for (U32 field = 0; field < 5; ++field)
                    put(fw.values, defaultOf(other, field), 0x33);
            put(fw.values, defaultOf(media, kStrip), c.strip);
            put(fw.values, defaultOf(media, kDiskCache), c.diskCache);
            put(fw.values, defaultOf(media, kCachePolicy), c.cachePolicy);
            put(fw.values, defaultOf(media, kBypassSize), c.bypassSize);
            put(fw.values, defaultOf(media, kBypassMode), c.bypassMode);
            json::Object o;
            bool populated = false;
            ASSERT_EQ((manager()->*builders[media])(populated, o), 0);
            EXPECT_TRUE(populated);
            EXPECT_EQ(membersOf(o), c.expected) << int(media) << " strip " << int(c.strip);
        }
    }
}

TEST_F(LdDefaultsTest, FailedLoadAddsNothing)
{
    fresh();
    // The command that reads the properties fails as a whole, which is a different case from a
    // record that arrives with fields not reported.
    fw.failures[QK8_DCMD_CTRL_PROPERTIES_GET] = 2;
    json::Object o;
    bool populated = false;
    EXPECT_NE(manager()->getLdDefaultHDD(populated, o), 0);
    EXPECT_FALSE(populated);
    EXPECT_TRUE(o.Empty());
    U8 write = 99;
    EXPECT_NE(manager()->getDefaultWriteCachePol(0, write), 0);
    // With no record there is nothing to translate, so the output stays as it was, whereas an
    // unreported policy byte would have set it to write through.
    EXPECT_EQ(write, 99);
}

}  // namespace
}  // namespace ctrltest

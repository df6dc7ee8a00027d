// Rules of the controller data manager shown on the smallest records: the factory-
// default comparison's rows and their three wordings, the vital product data parser,
// the energy pack's status texts, auto-configuration option texts and the sizes of
// the bitmaps that hold every persistent id.
#include <string>
#include <vector>

#include "data/CtrlTestSupport.h"
#include "output/messages/Resource.h"

namespace ctrltest {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// Reduces a section to its cell values in the object's order: label, current value, default value.
// The member names of a row are dropped. A missing section gives no rows, so a test can compare
// with an empty list without looking for the member first.
Rows rowsOf(const json::Object& o, const std::string& member)
{
    Rows out;
    json::Object::const_iterator it = o.Find(member);
    if (it == o.End())
        return out;
    const json::Array& a = it->element;
    for (json::Array::const_iterator e = a.Begin(); e != a.End(); ++e) {
        const json::Object& row = *e;
        std::vector<std::string> cells;
        for (json::Object::const_iterator m = row.Begin(); m != row.End(); ++m) {
            const json::String& s = m->element;
            cells.push_back(s.Value());
        }
        out.push_back(cells);
    }
    return out;
}

class CompareTest : public CtrlTest {
 protected:
    void SetUp() override
    {
        // The base prepares the simulated firmware first. The wording and the edition flag are
        // globals, so they are put back both here and in TearDown, and a test that changes them
        // does not affect the next one.
        CtrlTest::SetUp();
        Resource::resetForTest();
        isOEMkl = false;
    }
    void TearDown() override
    {
        isOEMkl = false;
        Resource::resetForTest();
        CtrlTest::TearDown();
    }
    // The current and default values of a place.
    void differ(Place p, U64 current, U64 factory)
    {
        // Writes the two records only. Whether the field counts as reported is decided by
        // fw.populated, which stays as the test left it.
        put(fw.values, p, current);
        put(fw.defaults, p, factory);
    }
    json::Object compare()
    {
        // A manager that had already loaded the records could answer from them. Dropping it makes
        // each comparison see what the test has put since the last one, which tests that compare
        // twice rely on.
        CtrlDataManager::resetForTest();
        json::Object o;
        EXPECT_EQ(manager()->compDefaultCtrlProps(o), 0);
        return o;
    }
};

TEST_F(CompareTest, EverythingAtItsDefaultAddsNothing)
{
    // Nothing has been put yet, so both records agree and not even an empty section may appear.
    json::Object o = compare();
    EXPECT_TRUE(o.Empty());
    // A difference the firmware does not report is no difference.
    differ(bytesAt(28, 1), 30, 60);
    // The same 30 against 60 gives a Rebuild Rate row in the next test, so it is the cleared
    // report byte that hides it here.
    put(fw.populated, bytesAt(28, 1), 0);
    EXPECT_TRUE(compare().Empty());
}

TEST_F(CompareTest, ControllerPropertyRows)
{
    // Each case changes one field and expects one row of label, current and default. The two
    // values need not use the same wording: a reference clock of 0 reads "Default (No Override)"
    // as the current value but "Default" as the factory one. Values outside a list differ by field
    // too: coercion mode 3 gives an empty cell, boot mode 5 gives "Unknown". For flags that
    // disable something, 1 prints as "No".
    struct Case {
        const char* what;
        Place place;
        U64 current, factory;
        std::vector<std::string> row;
    } cases[] = {
        {"an ECC bucket leak rate", bytesAt(34, 2), 120, 60, {"ECC Bucket Leak Rate (minute(s))", "120", "60"}},
        {"a rate", bytesAt(28, 1), 30, 60, {"Rebuild Rate(%)", "30", "60"}},
        {"OCE rate outside the Kle mode", bytesAt(32, 1), 30, 60, {"OCE Rate(%)", "30", "60"}},
        {"a coercion mode beyond the list", bytesAt(33, 1), 3, 1, {"Drive Coercion Mode", "", "128 MiB"}},
        {"yes/no", flagAt(12, 0), 1, 0, {"Auto Rebuild", "Yes", "No"}},
        {"no/yes: the flag disables", flagAt(13, 5), 1, 0, {"All Online Controller Reset", "No", "Yes"}},
        {"the edition's words in a label", flagAt(14, 5), 1, 0, {"Fail On Smart Error-JBOD PDs", "Yes", "No"}},
        {"the pair of SES VPD", flagAt(14, 7), 1, 0, {"SES VPD Association", "LUN", "TargetPort"}},
        {"the enclosure level's two wordings",
         flagAt(15, 0),
         1,
         0,
         {"Base Enclosure Level", "Enclosure level enumeration start with One",
          "Enclosure level enumeration starts with Zero"}},
        {"the reporting order with the word",
         flagAt(16, 0),
         1,
         0,
         {"Device Reporting Order", "Logical drives are reported prior to JBOD devices.",
          "Logical drives are reported after JBOD devices"}},
        {"no first reporting device", bytesAt(128, 2), 65535, 7, {"First Reporting Device Persistent Id", "None", "7"}},
        {"EID retention always and never",
         bytesAt(134, 1),
         255,
         0,
         {"EID retention with i2c transport", "Always retain EID across MPI soft reset",
          "No EID Retention across MPI soft reset"}},
        {"EID retention for seconds",
         bytesAt(135, 1),
         30,
         0,
         {"EID retention with pcie transport", "EID retention upon a MPI soft reset for 30 seconds",
          "No EID Retention across MPI soft reset"}},
        {"the reference clock's own default text",
         bytesAt(130, 1),
         0,
         1,
         {"PCIe Reference Clock", "Default (No Override)", "Enable"}},
        {"the reference clock's default at 0", bytesAt(130, 1), 2, 0, {"PCIe Reference Clock", "Disable", "Default"}},
        {"a spin-down bit of the second byte",
         flagAt(143, 1),
         1,
         0,
         {"Spindown Expander attached SATA HDD at shutdown", "On", "Off"}},
        {"boot mode beyond the list", bytesAt(93, 1), 5, 0, {"Boot Mode", "Unknown", "COE"}},
    };
    for (const Case& c : cases) {
        // SetUp runs once for the whole test, so the previous case's difference has to be wiped
        // here or its row would be listed again.
        fw.values.fill(0);
        fw.defaults.fill(0);
        differ(c.place, c.current, c.factory);
        json::Object o = compare();
        EXPECT_EQ(rowsOf(o, "Controller properties"), Rows{c.row}) << c.what;
        // A difference brings in its own section only; the policy sections must not appear empty.
        EXPECT_EQ(o.Size(), 1u) << c.what;
    }
}

TEST_F(CompareTest, OnlyTheFlagThatDiffersIsListed)
{
    // Byte 12 becomes 0x03 against a default of 0x02. A comparison of whole bytes would find a
    // difference for both flags; only bit 0 may give a row.
    differ(flagAt(12, 0), 1, 0);
    put(fw.values, flagAt(12, 1), 1);  // another flag of the byte, at its default too
    put(fw.defaults, flagAt(12, 1), 1);
    EXPECT_EQ(rowsOf(compare(), "Controller properties"), (Rows{{"Auto Rebuild", "Yes", "No"}}));
}

TEST_F(CompareTest, NamesDifferAsTextAndShowPrintable)
{
    // The last bytes, 0x01 and 0x02, are both shown as a space. The comparison has to use the raw
    // text: after conversion the names would be equal and the row would vanish, while here it is
    // listed with two cells that look the same.
    const char current[] = "ab\x01";
    const char factory[] = "ab\x02";
    memcpy(fw.values.data() + 94, current, 3);
    memcpy(fw.defaults.data() + 94, factory, 3);
    EXPECT_EQ(rowsOf(compare(), "Controller properties"), (Rows{{"Name", "ab ", "ab "}}));
    // Clearing the report mark of the name's first byte is enough to hide the whole name.
    put(fw.populated, bytesAt(94, 1), 0);
    EXPECT_TRUE(compare().Empty());
}

TEST_F(CompareTest, TheKleModeNamesTheReconstruction)
{
    // The edition flag and the OEM string are set before the comparison, as both decide the
    // labels. Byte 32, "OCE Rate(%)" in the table above, becomes "Transformation Rate(%)" here.
    isOEMkl = true;
    gResStr = Resource::getInstance();
    gResStr->setOemString(3);
    differ(bytesAt(32, 1), 30, 60);
    differ(bytesAt(24, 2), 10, 300);
    differ(flagAt(13, 7), 1, 0);
    // Rows come in the comparison's own order, neither that of the calls above nor that of the
    // offsets: byte 24, then 32, then the flag in byte 13.
    EXPECT_EQ(rowsOf(compare(), "Controller properties"),
              (Rows{{"SmartPollInterval-For External Drives only(second(s))", "10", "300"},
                    {"Transformation Rate(%)", "30", "60"},
                    {"SpinDown Spare", "Yes", "No"}}));
    // Cleared before TearDown resets the resource, so that the global pointer does not outlive the
    // reset.
    gResStr = nullptr;
}

TEST_F(CompareTest, TheNonRaidWording)
{
    gResStr = Resource::getInstance();
    gResStr->setOemString(2);
    // The flag of the first case is put last in the row order: bit 1 of byte 14 is listed before
    // bit 5. Only the word for the drives changes in the label, from JBOD to NonRAID.
    differ(flagAt(14, 5), 1, 0);
    differ(flagAt(14, 1), 1, 0);
    EXPECT_EQ(rowsOf(compare(), "Controller properties"),
              (Rows{{"Emergency GHS", "Yes", "No"}, {"Fail On Smart Error-NonRAID PDs", "Yes", "No"}}));
    gResStr = nullptr;
}

TEST_F(CompareTest, DriveFailureOptions)
{
    // The byte packs three fields: 0x17 is 0001 0111, so bits 0 and 1 give 3, bit 2 gives 1 and
    // the upper half gives 1. The default 0x20 has only a threshold of 2. Each field gets its own
    // row, and a larger threshold number does not mean a longer time: 1 is an hour, 2 is 15
    // minutes.
    put(fw.values, bytesAt(92, 1), 0x17);  // detection 3, corrective action, threshold 1
    put(fw.defaults, bytesAt(92, 1), 0x20);
    EXPECT_EQ(rowsOf(compare(), "Drive Failure event options"),
              (Rows{{"Drive Detection Type", "Enabled, Use NVDATA value", "Disabled"},
                    {"Drive Corrective Action", "Take Corrective Action", "Only Log Events"},
                    {"Drive Error Threshold", "Every 1 Hours", "Every 15 minutes"}}));
}

TEST_F(CompareTest, MediaPolicies)
{
    // HDD: only bit 0 of the cache policy changes; both cache rows are listed.
    differ(bytesAt(46, 1), 0x05, 0x04);
    // Strip size is a power of two times 512 bytes: 512 << 7 is 65536, shown as 64 KiB, and 512 <<
    // 0 is 512.
    differ(bytesAt(44, 1), 7, 0);
    // SSD: its own text for the current disk default; a bit no row shows.
    differ(bytesAt(61, 1), 0, 1);
    // The cache byte is compared as a whole, but the rows show only bits 0 and 2. A change of bit
    // 3 therefore lists both cache rows with the same text on either side.
    differ(bytesAt(62, 1), 0x08, 0x00);
    // NVMe: cache bypass.
    differ(bytesAt(79, 1), 4, 9);
    // Both NVMe fields have values without a setting of their own: size 9 is shown as "-" and mode
    // 3 as "None".
    differ(bytesAt(80, 1), 2, 3);
    json::Object o = compare();
    EXPECT_EQ(rowsOf(o, "HDD Policies"), (Rows{{"Strip Size", "64 KiB", "512Bytes"},
                                               {"Write Cache Policy", "WriteBack", "WriteThrough"},
                                               {"Read Cache Policy", "Read Ahead", "Read Ahead"}}));
    EXPECT_EQ(rowsOf(o, "SSD Policies"), (Rows{{"Drive Write Cache Policy", "Disk's Default", "Enabled"},
                                               {"Write Cache Policy", "WriteThrough", "WriteThrough"},
                                               {"Read Cache Policy", "No Read Ahead", "No Read Ahead"}}));
    EXPECT_EQ(rowsOf(o, "NVMe Policies"), (Rows{{"Cache Bypass IOSize", "1024KiB", "-"},
                                                {"Cache Bypass Mode", "Cachebypass All Write IOs", "None"}}));
    // Media policies are listed only under their own section, never a second time among the
    // controller's properties.
    EXPECT_TRUE(rowsOf(o, "Controller properties").empty());
}

TEST_F(CompareTest, AFailedLoadLeavesTheObject)
{
    fw.failures[QK8_DCMD_CTRL_PROPERTIES_GET] = 1;
    json::Object o;
    // The caller's object already has a member, so the size of 1 below shows both that nothing was
    // added and that nothing was cleared when the load failed.
    o["kept"] = json::String("yes");
    EXPECT_EQ(manager()->compDefaultCtrlProps(o), static_cast<int>(kFail));
    EXPECT_EQ(o.Size(), 1u);
}

// --- Vital product data ----------------------------------------------------------

struct Vpd {
    // Starts as zeros, so whatever the builder does not write reads as zero bytes up to the end of
    // the area. The position at moves on with each piece, and the caller keeps the pieces within
    // the 512 bytes.
    U8 area[512] = {};
    size_t at = 0;
    // Returns the object itself, so that a case can chain its pieces in the order they lie in the
    // area.
    Vpd& bytes(std::initializer_list<U8> b)
    {
        for (U8 x : b)
            area[at++] = x;
        return *this;
    }
    Vpd& resource(U8 tag, const std::string& data)
    {
        // A large resource is its tag, then the length with the low byte first, then the data: 253
        // bytes of data are announced as 0xFD 0x00.
        bytes({tag, static_cast<U8>(data.size()), static_cast<U8>(data.size() >> 8)});
        memcpy(area + at, data.data(), data.size());
        at += data.size();
        return *this;
    }
};

std::string keyword(const char* k, const std::string& v)
{
    // A keyword is two letters, one length byte and the value, so "SN" with "S1" becomes 'S' 'N' 2
    // 'S' '1'. A value has to be shorter than 256 characters to fit that length.
    return std::string(k) + static_cast<char>(v.size()) + v;
}

using Members = std::vector<std::pair<std::string, std::string>>;
Members membersOf(const json::Object& o)
{
    Members out;
    for (json::Object::const_iterator it = o.Begin(); it != o.End(); ++it) {
        const json::String& s = it->element;
        // Long values are cut so that the expected table stays readable: the 253 characters of the
        // long identifier become twelve and three dots. Values of up to 20 characters are compared
        // in full.
        out.emplace_back(it->name, s.Value().size() > 20 ? s.Value().substr(0, 12) + "..." : s.Value());
    }
    return out;
}

TEST_F(CompareTest, VitalProductDataForms)
{
    // RV holds a byte rather than text, so 0x5A has to come out as "0x5a" and not as the letter Z.
    const std::string ro = keyword("PN", "P1") + keyword("SN", "S1") + keyword("RV", std::string(1, '\x5A'));
    // The 253-byte identifier takes 256 bytes with its header; the resource after it is not read,
    // yet the data does not count as invalid. In the overlong resource, XY announces 200 bytes but
    // its text ends at the first zero, giving "z". The zeros that follow read as keywords named by
    // two zero bytes with no value, and since a repeated keyword replaces the earlier one, they
    // leave a single member.
    struct Case {
        const char* what;
        Vpd vpd;
        bool programmed, invalid;
        Members members;
    } cases[] = {
        {"identifier, read-only resource, end tag",
         Vpd().resource(0x82, "SIXTEEN BYTES ID").resource(0x90, ro).bytes({0x78}),
         true,
         false,
         {{"Product Name", "SIXTEEN BYTES ID"}, {"PN", "P1"}, {"SN", "S1"}, {"RV", "0x5a"}}},
        {"no end tag: a small tag ends it as invalid",
         Vpd().resource(0x82, "SIXTEEN BYTES ID").resource(0x90, ro).bytes({0x00}),
         true,
         true,
         {{"Product Name", "SIXTEEN BYTES ID"}, {"PN", "P1"}, {"SN", "S1"}, {"RV", "0x5a"}}},
        {"a long identifier leaves no room for resources",
         Vpd().resource(0x82, std::string(253, 'x')).resource(0x90, ro),
         true,
         false,
         {{"Product Name", "xxxxxxxxxxxx..."}}},
        {"the later of a keyword given twice",
         Vpd().resource(0x82, "ID").resource(0x90, keyword("SN", "A")).resource(0x91, keyword("SN", "B")).bytes({0x78}),
         true,
         false,
         {{"Product Name", "ID"}, {"SN", "B"}}},
        // A resource whose length runs past the area is read up to the area's end.
        {"a resource longer than the area",
         Vpd().resource(0x82, "ID").bytes({0x90, 0xFF, 0xFF, 'V', '1', 3, 'a', 'b', 'c', 'X', 'Y', 200, 'z'}),
         true,
         true,
         // and the zeros after its keywords read as keywords too, exactly as read
         {{"Product Name", "ID"}, {"V1", "abc"}, {"XY", "z"}, {std::string(2, '\0'), ""}}},
        {"an all-zero area is not programmed", Vpd(), false, true, {}},
    };
    for (Case& c : cases) {
        json::Object o;
        // Starts as the opposite of the expected answer, so a call that does not write it fails.
        bool programmed = !c.programmed;
        // The return value is 1 for invalid data and 0 otherwise. It is separate from programmed:
        // an area without its end tag is both programmed and invalid, and its members are still
        // delivered.
        EXPECT_EQ(manager()->getFormatedData(o, c.vpd.area, &programmed), c.invalid) << c.what;
        EXPECT_EQ(programmed, c.programmed) << c.what;
        EXPECT_EQ(membersOf(o), c.members) << c.what;
    }
}

// --- Energy pack texts, option texts, bitmap sizes --------------------------------

TEST(EnergyPackTexts, StatusBitsInOrder)
{
    // These tests have no fixture to reset the wording, so they do it themselves before asking for
    // a text.
    Resource::resetForTest();
    // Bits 0 to 18 each have a text, joined in bit order by a comma without a space; bits 4 and 6
    // alone give two texts. Bits from 19 up are ignored, so a word with only those is "Optimal".
    // Splitting the result at commas does not give the texts back, because the one for bit 14
    // contains a comma itself.
    struct Case {
        U32 word;
        std::string text;
    } cases[] = {
        {0, "Optimal"},
        {0xFFF80000u, "Optimal"},  // reserved bits only
        {(1u << 4) | (1u << 6), "Charge Active,Learn Cycle Requested"},
        {1u << 3, "Temperature High"},
        {0x7FFFF,
         "Cannot support cache offload,Missing,Voltage Low,Temperature High,Charge Active,Discharge Active,"
         "Learn Cycle Requested,Learn Cycle Active,Learn Cycle Failed,Learn Cycle Timeout,I2C Errors Detected,"
         "Replace Pack,Remaining Capacity Low,Periodic Learn Required for Maintenance. Manual learn maybe required,"
         "Non-Transparent Learn Cycle, cache is disabled,No space for cache-offload,"
         "Pack is about to fail - should be replaced,Module microcode update required,"
         "Cable to energy-pack should be replaced"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CtrlDataManager::getEPackFWStatus(c.word), c.text) << std::hex << c.word;
}

TEST(AutoConfigTexts, OptionsWithAndWithoutTheSecureBit)
{
    Resource::resetForTest();
    // The top bit asks for the secure variant and is removed before the lookup. Options without
    // such a variant keep their plain text, as 1 and 0 do. An option without a text is shown as
    // its number, here 7.
    struct Case {
        U32 option;
        const char* text;
    } cases[] = {
        {0x80000004u, "SecureR0"},
        {0x80000001u, "UGood"},
        {0x80000002u, "SecureJBOD"},
        {3, "JBOD"},
        {0, "None"},
        {0x80000000u, "None"},
        {5, "R0WB"},
        {7, "7"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CtrlDataManager::autoCfgOptionText(c.option), c.text) << std::hex << c.option;
}

TEST(PersistentIdBitmaps, HoldTheHighestIdToo)
{
    // Ids start at 0, so a highest id of 32 needs 33 bits: two words of 4 bytes behind the 4-byte
    // head, 12 in all. Id 31 still fits into one word, 8 bytes in all.
    struct Case {
        U32 maxId, bytes;
    } cases[] = {{0, 8}, {31, 8}, {32, 12}, {33, 12}, {64, 16}, {240, 36}, {255, 36}, {256, 40}};
    for (const Case& c : cases) {
        U32 bytes = CtrlDataManager::persistentIdBitmapBytes(c.maxId);
        EXPECT_EQ(bytes, c.bytes) << c.maxId;
        // Checks the rule apart from the table: the bits behind the head must include the one for
        // maxId itself, hence the + 1.
        EXPECT_GE((bytes - 4) * 8, c.maxId + 1) << c.maxId;
    }
}

}  // namespace
}  // namespace ctrltest

namespace ctrltest {
namespace {

// A caller's map travels with the size of the request: never read beyond its own
// words, never claiming more bits than the copy holds.
TEST(PersistentIdBitmaps, CopiesOfTheSizeARequestTakes)
{
    // The copy's bit count is the smaller of the map's count and the room in the copy. Forty bytes
    // have room for 288 bits but the count stays 40; eight bytes have room for 32, so the count
    // drops to 32 and bit 35 is lost.
    struct Case {
        U16 bits;
        std::vector<U32> set;
        U32 bytes;
        U16 copiedBits;
        std::vector<U32> copied;
    } cases[] = {
        {40, {3, 35}, 40, 40, {3, 35}},  // a small map in a larger copy: zeros after it
        {40, {3, 35}, 8, 32, {3}},       // a larger map cut to the copy
        {0, {}, 12, 0, {}},
    };
    for (const Case& c : cases) {
        // Words rather than bytes give the map the alignment it needs, and eight of them leave
        // room for the marker behind the map's own words.
        std::vector<U32> words(8, 0);
        auto* map = reinterpret_cast<QK8_BITMAP*>(words.data());
        map->numberOfValidBits = c.bits;
        for (U32 b : c.set)
            qk8BitmapSet(map, b);
        // Bytes past the map's own words that must not be copied.
        words[qk8BitmapBytes(c.bits) / 4] = 0xFFFFFFFF;
        QK8_BITMAP* copy = CtrlDataManager::bitmapOfSize(map, c.bytes);
        EXPECT_EQ(copy->numberOfValidBits, c.copiedBits) << c.bytes;
        std::vector<U32> bits;
        // Runs over the room of the whole copy and not only over its valid bits, so that the part
        // behind the map is looked at too.
        for (U32 i = 0; i < (c.bytes - 4) * 8; ++i)
            if (qk8BitmapTest(copy, i))
                bits.push_back(i);
        EXPECT_EQ(bits, c.copied) << c.bytes;
        qk8FreeRecord(copy);
    }
    // A null map still gives a record, with no valid bits, and the caller has to free it like the
    // others.
    QK8_BITMAP* none = CtrlDataManager::bitmapOfSize(nullptr, 8);
    EXPECT_EQ(none->numberOfValidBits, 0);
    qk8FreeRecord(none);
}

}  // namespace
}  // namespace ctrltest

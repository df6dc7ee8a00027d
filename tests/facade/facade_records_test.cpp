// Record conventions: named field access across byte boundaries, bitmap sizing and
// bit numbering, array sizes, and the field tables staying inside their records.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "wire/Qk8Records.h"
#include "wire/qk8/DriveOps.h"
#include "wire/qk8/EnergyPack.h"
#include "wire/qk8/Phy.h"
#include "wire/qk8/PlatformSecurity.h"
#include "wire/qk8/Snapdump.h"

// Each case runs twice: the value is set in a zeroed record and read back, then zero is set in a
// record of ones. The second pass shows that the setter clears old bits rather than only adding
// new ones.
TEST(Qk8Fields, ReadAndWriteOnlyTheirBits)
{
    // A field is a name, a byte offset, a first bit and a width. "twelve" puts the low nibble of
    // 0xABC into the high half of byte 4 (0xC0) and the rest into byte 5 (0xAB). "lateWord" starts
    // at bit 7, so its 32 bits reach over five bytes, 8 to 12, more than one 32-bit word can hold.
    struct Case {
        QK8_FIELD f;
        U32 value;
        std::vector<std::pair<U16, U8>> bytes;  // expected bytes afterwards, record all 0x00
    } cases[] = {
        {{"bit", 3, 5, 1}, 1, {{3, 0x20}}},
        {{"twelve", 4, 4, 12}, 0xABC, {{4, 0xC0}, {5, 0xAB}}},
        {{"crosses", 7, 7, 2}, 3, {{7, 0x80}, {8, 0x01}}},
        {{"word", 8, 0, 32}, 0x12345678, {{8, 0x78}, {11, 0x12}}},
        {{"lateWord", 8, 7, 32}, 0xFFFFFFFF, {{8, 0x80}, {9, 0xFF}, {12, 0x7F}}},
    };
    for (const Case& c : cases) {
        U8 rec[16] = {};
        qk8SetField(rec, c.f, c.value);
        for (auto [off, v] : c.bytes)
            EXPECT_EQ(rec[off], v) << c.f.name << " byte " << off;
        EXPECT_EQ(qk8GetField(rec, c.f), c.value) << c.f.name;
        // Writing zero over all ones clears exactly these bits.
        U8 ones[16];
        memset(ones, 0xFF, sizeof ones);
        qk8SetField(ones, c.f, 0);
        EXPECT_EQ(qk8GetField(ones, c.f), 0u) << c.f.name;
        // Width 32 needs its own branch because shifting a 32-bit value by 32 is undefined. Only
        // "bit", "crosses" and "lateWord" have every bit of their value set; for them the bits
        // cleared from ones are the same bits that were set from zero.
        bool fullMask = c.value == (c.f.width >= 32 ? 0xFFFFFFFFu : (1u << c.f.width) - 1);
        if (fullMask) {
            for (auto [off, v] : c.bytes)
                EXPECT_EQ(static_cast<U8>(~ones[off]), v) << c.f.name << " byte " << off;
        }
    }
}

TEST(Qk8Fields, ValuesWiderThanTheFieldAreCut)
{
    QK8_FIELD f{"f", 0, 2, 3};
    U8 rec[2] = {0xFF, 0xFF};
    qk8SetField(rec, f, 0xFF0);
    EXPECT_EQ(rec[0], 0xE3);  // bits 2-4 hold 0 (the low three bits of 0xFF0)
    EXPECT_EQ(rec[1], 0xFF);
}

TEST(Qk8Fields, TablesStayInsideTheirRecordsWithUniqueNames)
{
    const QK8_FIELD_TABLE* tables[] = {&kQk8CtrlStaticInfoFieldTable, &kQk8CtrlDynamicInfoFieldTable,
                                       &kQk8CtrlOemInfoFieldTable, &kQk8CtrlPsocInfoFieldTable,
                                       &kQk8CtrlPropertiesFieldTable};
    for (const QK8_FIELD_TABLE* t : tables) {
        std::set<std::string> names;
        for (size_t i = 0; i < t->count; ++i) {
            const QK8_FIELD& f = t->fields[i];
            // A look-up returns the first field of a name, so a second field with the same name
            // could never be reached.
            EXPECT_TRUE(names.insert(f.name).second) << f.name;
            EXPECT_GE(f.width, 1);
            EXPECT_LE(f.width, 32);
            // The sum rounds the last bit up to a whole byte: bit 7 with width 32 gives (7 + 32 +
            // 7) / 8 = 5 bytes from the offset on.
            EXPECT_LE(f.offset + (f.bit + f.width + 7) / 8u, t->recordSize) << f.name;
        }
    }
}

// Values go in by field name and come out through the struct member, so a table offset that no
// longer matches the struct shows here. The 300 does not fit in one byte, so it also tests the
// field's width.
TEST(Qk8Fields, NamedFieldsLandWhereTheRecordsPutThem)
{
    QK8_CTRL_STATIC_INFO st{};
    qk8SetField(&st, *qk8FindField(kQk8CtrlStaticInfoFieldTable, "maxPersistentId"), 1024);
    qk8SetField(&st, *qk8FindField(kQk8CtrlStaticInfoFieldTable, "supportedFWConfig.maxLDs"), 240);
    qk8SetField(&st, *qk8FindField(kQk8CtrlStaticInfoFieldTable, "oem"), 3);
    EXPECT_EQ(st.maxPersistentId, 1024u);
    EXPECT_EQ(st.supportedFWConfig.maxLDs, 240);
    EXPECT_EQ(st.oem, 3);
    QK8_CTRL_PROPERTIES p{};
    qk8SetField(&p, *qk8FindField(kQk8CtrlPropertiesFieldTable, "smartPollIntervalNVMe"), 300);
    qk8SetField(&p, *qk8FindField(kQk8CtrlPropertiesFieldTable, "ldDefaultSSD.cachePolicy"), 2);
    EXPECT_EQ(p.smartPollIntervalNVMe, 300);
    EXPECT_EQ(p.ldDefaultSSD.cachePolicy, 2);
    EXPECT_EQ(qk8FindField(kQk8CtrlPropertiesFieldTable, "noSuchField"), nullptr);
}

TEST(Qk8Bitmap, SizeAndBitNumbering)
{
    // The size is a 4-byte head plus one 32-bit word for each 32 bits begun: 33 bits take 4 + 2 *
    // 4 = 12 bytes, 8161 bits take 4 + 256 * 4 = 1028.
    struct {
        U32 bits, bytes;
    } sizes[] = {{0, 4}, {1, 8}, {32, 8}, {33, 12}, {8160, 1024}, {8161, 1028}, {65535, 8196}};
    for (auto c : sizes)
        EXPECT_EQ(qk8BitmapBytes(c.bits), c.bytes) << c.bits;
    // The words start at byte 4. Bit 9 is therefore bit 1 of byte 5, and bit 63 is bit 7 of byte
    // 11.
    U8 raw[16] = {};
    auto* bm = reinterpret_cast<QK8_BITMAP*>(raw);
    qk8BitmapSet(bm, 0);
    qk8BitmapSet(bm, 9);
    qk8BitmapSet(bm, 63);
    EXPECT_EQ(raw[4], 0x01);
    EXPECT_EQ(raw[5], 0x02);
    EXPECT_EQ(raw[11], 0x80);
    EXPECT_EQ(bm->w[0], 0x201u);  // bit k of the set is bit k mod 32 of word k / 32
    EXPECT_TRUE(qk8BitmapTest(bm, 63));
    EXPECT_FALSE(qk8BitmapTest(bm, 62));
}

TEST(Qk8Arrays, NeededBytesAndMailboxViews)
{
    QK8_ARRAY_HEADER h{};
    EXPECT_EQ(qk8ArrayNeededBytes(h), 8u);
    h.availableNumberOfElements = 3;
    h.sizeOfEachElementInBytes = 4;
    EXPECT_EQ(qk8ArrayNeededBytes(h), 20u);  // a reference array of three
    // The product is 0xFFFE0001, which fits an unsigned 32-bit value but not the signed int that
    // two 16-bit factors are promoted to.
    h.availableNumberOfElements = 0xFFFF;
    h.sizeOfEachElementInBytes = 0xFFFF;
    EXPECT_EQ(qk8ArrayNeededBytes(h), 0xFFFFu * 0xFFFFu + 8);  // no 16-bit wrap
    // The views b, s and w lie over the same bytes, low byte first: s[2] is bytes 4 and 5, w[0] is
    // bytes 0 to 3. Requests that mix the views in one mailbox depend on this.
    DCMD_MBOX m{};
    m.s[2] = 0x0201;
    EXPECT_EQ(m.b[4], 0x01);
    EXPECT_EQ(m.b[5], 0x02);
    m.w[0] = 0x04030201;
    EXPECT_EQ(m.b[0], 1);
    EXPECT_EQ(m.b[3], 4);
}

// The field of that name by a plain scan: what every look-up must answer.
const QK8_FIELD* scanForField(const QK8_FIELD_TABLE& t, const std::string& name)
{
    for (size_t i = 0; i < t.count; ++i)
        if (name == t.fields[i].name)
            return &t.fields[i];
    return nullptr;
}

TEST(Qk8Fields, LookUpsByNameFindTheFirstFieldOfThatNameOnly)
{
    const QK8_FIELD_TABLE* tables[] = {
        &kQk8SasPhyConnectionFieldTable,
        &kQk8PcieLaneConnectionFieldTable,
        &kQk8SnapdumpPropertiesFieldTable,
        &kQk8PdAllowedOpsFieldTable,
        &kQk8PdNvmeReconfigureInfoFieldTable,
        &kQk8LdPropertiesFieldTable,
        &kQk8LdParametersFieldTable,
        &kQk8LdAllowedOpsFieldTable,
        &kQk8CtrlStaticInfoFieldTable,
        &kQk8CtrlDynamicInfoFieldTable,
        &kQk8CtrlOemInfoFieldTable,
        &kQk8CtrlPsocInfoFieldTable,
        &kQk8EnergyPackStatusFieldTable,
        &kQk8EnergyPackFwStatusFieldTable,
        &kQk8SupercapVpdDateFieldTable,
        &kQk8BatteryVpdDateFieldTable,
        &kQk8PdAuInfoFieldTable,
        &kQk8ProgressFieldTable,
        &kQk8HwDebugPortFieldTable,
        &kQk8PdStaticInfoFieldTable,
        &kQk8PdDynamicInfoFieldTable,
        &kQk8PdDdfTypeFieldTable,
        &kQk8PdPathInfoFieldTable,
        &kQk8SpareFieldTable,
        &kQk8CtrlPropertiesFieldTable,
        &kQk8EnclSlotMapFieldTable,
        &kQk8EnclOemInfoFieldTable,
    };
    for (const QK8_FIELD_TABLE* t : tables) {
        // The same fields outside the program image: searched without an index.
        std::vector<QK8_FIELD> copy(t->fields, t->fields + t->count);
        // The copy has its fields at other addresses, so its results are compared by position,
        // with -1 for not found.
        QK8_FIELD_TABLE heap{copy.data(), copy.size(), t->recordSize};
        for (size_t i = 0; i < t->count; ++i) {
            std::string name = t->fields[i].name;
            // Near misses of the name: one character more or less at the end, one more in front,
            // and a first letter with its lowest bit flipped ("oem" becomes "nem"). A variant may
            // itself be a field's name, which is why the scan gives the expected answer.
            std::string near[] = {
                name,       name + "x", name.substr(0, name.size() - 1),
                "x" + name, name + ".", std::string(1, static_cast<char>(name[0] ^ 1)) + name.substr(1)};
            for (const std::string& n : near) {
                const QK8_FIELD* want = scanForField(*t, n);
                EXPECT_EQ(qk8FindField(*t, n), want) << n;
                const QK8_FIELD* fromCopy = qk8FindField(heap, n);
                EXPECT_EQ(fromCopy ? fromCopy - copy.data() : -1, want ? want - t->fields : -1) << n;
            }
        }
        EXPECT_EQ(qk8FindField(*t, ""), nullptr);
    }
}

TEST(Qk8Fields, ATableChangedInPlaceIsSearchedAsItIsNow)
{
    std::vector<std::string> names;
    // All names are stored before a pointer to one is taken, because a growing vector moves its
    // strings and would leave the pointers dangling.
    for (int i = 0; i < 40; ++i)
        names.push_back("field" + std::to_string(i));
    std::vector<QK8_FIELD> fields;
    for (const std::string& n : names)
        fields.push_back({n.c_str(), 0, 0, 8});
    QK8_FIELD_TABLE t{fields.data(), fields.size(), 8};
    EXPECT_EQ(qk8FindField(t, "field7"), &fields[7]);
    names[7] = "renamed";
    // The new text may sit at the same address as the old one, so a search that remembers tables
    // or name pointers could not notice the change by address alone.
    fields[7].name = names[7].c_str();
    EXPECT_EQ(qk8FindField(t, "field7"), nullptr);
    EXPECT_EQ(qk8FindField(t, "renamed"), &fields[7]);
}

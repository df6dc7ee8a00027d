// The controller model in JSON: read strictly from a host description or a state
// file, written whole to the state file.
#include <set>

#include "platform/sim/model/Clock.h"
#include "platform/sim/model/DeviceJson.h"
#include "platform/sim/model/FeaturesJson.h"
#include "platform/sim/model/JsonIo.h"
#include "platform/sim/model/KeyTable.h"
#include "platform/sim/model/ModelLogJson.h"
#include "platform/sim/model/PageJson.h"
#include "wire/TraxRecords.h"
#include "wire/qk8/Controller.h"
#include "wire/qk8/Drive.h"
#include "wire/qk8/LogicalDrive.h"
#include "wire/qk8/Properties.h"

namespace {

// Bounds on what a description may ask the firmware to hold.
constexpr size_t kMaxEnclosures = 64;
// Drives are counted when the list is read, while device ids are bounded apart by kMaxDeviceId.
// Ids run from 0 to 2047 and are shared with the SES devices of enclosures, so a full list of 1024
// drives still finds free ids as long as the ids already given leave room.
constexpr size_t kMaxDrives = 1024;
constexpr size_t kMaxArrays = 256;
constexpr size_t kMaxVirtualDrives = 256;
// Shared bound for lists without one of their own: field names, drive references, lost members,
// receptacles, hot spares, foreign configurations and the drives those cannot import.
constexpr size_t kMaxList = 256;
constexpr U16 kMaxDeviceId = 2047;
constexpr U8 kStatusWithTime = 3;  // an operation's progress record with its elapsed time

const char* const kInterfaces[] = {"SAS", "SATA", "NVMe"};
const char* const kMedia[] = {"HDD", "SSD"};
// The virtual drive reader puts this in before it reads the keys, and simControllerFromJson looks
// for it afterwards. It must stay outside the indexes of simLdStateNames(), or a state that was
// given could not be told from one left out.
constexpr U8 kStateNotGiven = 0xFF;  // a virtual drive's state left to its members
const char* const kAccess[] = {"RW", "RO", "Blocked"};
const char* const kDiskCache[] = {"Unchanged", "Enabled", "Disabled"};
// Power-save policies and their record codes (QK8_LD_PS_POLICY).
const char* const kPowerSave[] = {"None", "Default", "T10"};
// Parallel to kPowerSave: the word's index selects the code, so "Default", at index 1, is code 2
// and "T10", at index 2, is code 4. A new word needs its code at the same index here. Index 1 also
// matters by itself, because the powerSave key starts from it when absent and does not write it.
const U8 kPowerSaveCodes[] = {1, 2, 4};
const char* const kOperations[] = {"None", "CC", "BGI", "FGI", "OCE", "Erase"};
const char* const kEnclTypes[] = {"Unknown", "Virtual", "SAS", "PCIe"};
const char* const kProximity[] = {"Unknown", "Internal", "External", "Onboard"};
const char* const kEnclStates[] = {"Unknown", "Optimal", "Faulty", "NeedsAttention"};
const char* const kLabels[] = {"none", "mbr", "gpt", "gptUnsigned"};

// One pair serves both directions: speed() looks a code up by its name and speedName() a name by
// its code. Both take the first match, so names and codes each have to be unique in the table.
struct Speed {
    const char* name;
    U8 code;
};
const Speed kSpeeds[] = {
    {"1.5G", QK8_PD_SPEED_1p5G},      {"3G", QK8_PD_SPEED_3G},        {"6G", QK8_PD_SPEED_6G},
    {"12G", QK8_PD_SPEED_12G},        {"24G", QK8_PD_SPEED_24G},      {"2.5GT", QK8_PD_SPEED_PCIE_2_5GT},
    {"5GT", QK8_PD_SPEED_PCIE_5GT},   {"8GT", QK8_PD_SPEED_PCIE_8GT}, {"16GT", QK8_PD_SPEED_PCIE_16GT},
    {"32GT", QK8_PD_SPEED_PCIE_32GT},
};

// Dynamic counts follow from the objects; a description cannot set them.
const char* const kDerivedDynamic[] = {"ldPresentCount",
                                       "ldDegradedCount",
                                       "ldOfflineCount",
                                       "pdPresentCount",
                                       "pdDiskPresentCount",
                                       "pdDiskPredFailureCount",
                                       "pdDiskFailedCount",
                                       "arrayConfiguredCount",
                                       "adapterStatus.isCachePreserved",
                                       "adapterStatus.personalityChangePending",
                                       "adapterStatus.functionProfileChangePending",
                                       "adapterStatus.SIDCredentialChangePending",
                                       "adapterStatus.ctrlResetRequired"};

// The array length is deduced, so a word added to one of the tables is accepted by the readers
// without a count to keep in step. The span only refers to the array, which therefore has to
// outlive it; the tables passed here have static storage.
template <size_t N>
std::span<const char* const> words(const char* const (&w)[N])
{
    return std::span<const char* const>(w, N);
}

// Reads an object whose keys are field names of a firmware record, looks each one up in the
// record's table and stores its value with the field. An unknown name fails the read instead of
// being skipped. Values are set into what `out` already holds, so a caller that wants only the
// given ones has to pass it in empty.
bool fields(const SimJsonIn& in, const QK8_FIELD_TABLE& table, SimFieldValues& out, bool derivedRefused)
{
    out.reserve(out.size() + in.size());
    return in.members([&](std::string_view key, const SimJsonIn& value) {
        const QK8_FIELD* field = qk8FindField(table, key);
        if (field == nullptr)
            return in.fail("unknown field \"" + simQuote(key) + "\"");
        const QK8_FIELD& f = *field;
        // Only the dynamicInfo row asks for this. The same values are written back by name through
        // fieldsToJson, so a derived count put into dynamicInfo by other code would give a state
        // file that this test then refuses to read.
        if (derivedRefused)
            for (const char* d : kDerivedDynamic)
                if (key == d)
                    return value.fail("follows from the configuration");
        // The largest value the field's bits can hold: a field 4 bits wide allows 15, one 8 bits
        // wide 255. Widths of 32 and more are taken apart because values are kept as U32, and
        // because shifting a 64-bit one by 64 would be undefined.
        U64 max = f.width >= 32 ? 0xFFFFFFFFull : (1ull << f.width) - 1;
        U64 n;
        if (!value.self(n, max))
            return false;
        out.set(f, static_cast<U32>(n));
        return true;
    });
}

// Reads a list of field names, each checked against the record's table. Entries are appended in
// the order given, and a name listed twice is kept twice.
bool names(const SimJsonIn& in, const QK8_FIELD_TABLE& table, std::vector<std::string>& out)
{
    if (!in.isArray(kMaxList))
        return false;
    for (size_t i = 0; i < in.size(); ++i) {
        SimJsonIn v = in.at(i);
        // "*" stands for every field: the populated copy is all zero; "!name" is a field
        // reported all the same.
        const bool reported = v.isString() && v.str().starts_with('!');
        // The "!" is cut off for the lookup only, so "!name" is checked as "name". The string test
        // comes first in the chain, so the text of a value of another kind is never asked for
        // here.
        if (!v.isString() || (v.str() != "*" && !qk8FindField(table, v.str().substr(reported ? 1 : 0))))
            return v.fail("not a field of the record");
        // The text is stored as written, with its "!" if it has one. Code that searches these
        // lists has to compare with that form in mind, and the mark is still there when the list
        // goes to the state file.
        out.emplace_back(v.str());
    }
    return true;
}

// An absent key succeeds and leaves `out` as it was, which lets the drive table's final step
// recognise a speed that was not given and fill it in. A value that is not a text matches nothing
// in the loop and ends in the same failure as an unknown name.
bool speed(const SimJsonIn& in, const char* key, U8& out)
{
    if (!in.has(key))
        return true;
    SimJsonIn v = in.at(key);
    for (const Speed& s : kSpeeds)
        if (v.isString() && v.str() == s.name) {
            out = s.code;
            return true;
        }
    return in.failAt(key, "not a link speed (1.5G, 3G, 6G, 12G, 24G, 2.5GT, 5GT, 8GT, 16GT, 32GT)");
}

// Returns null for a code the table does not hold. The writer in speedRow relies on that to leave
// the key out, so such a speed counts as not given when the state file is read.
const char* speedName(U8 code)
{
    for (const Speed& s : kSpeeds)
        if (s.code == code)
            return s.name;
    return nullptr;
}

// Takes a drive either by device id or by place. "252:3" has its colon at index 3, gives enclosure
// 252 and slot 3, and yields the id of the first drive found there. The search goes through
// c.drives, so the drives must have been read, and their ids assigned, before this is called.
bool driveRef(const SimJsonIn& in, const SimController& c, U16& id)
{
    if (in.isString()) {
        const std::string s(in.str());
        size_t colon = s.find(':');
        // Both sides of the colon must be non-empty, with at most five characters before it and
        // four after it. A text that fails this or the digit test goes on to the number form
        // below, whereas a well-formed place without a drive fails at once with its own message.
        if (colon != std::string::npos && colon > 0 && colon + 1 < s.size() && colon < 6 && s.size() - colon < 6) {
            U16 e = 0, slot = 0;
            bool digits = true;
            for (size_t i = 0; i < s.size(); ++i)
                digits = digits && (i == colon || (s[i] >= '0' && s[i] <= '9'));
            if (digits) {
                e = static_cast<U16>(std::stoul(s.substr(0, colon)));
                slot = static_cast<U16>(std::stoul(s.substr(colon + 1)));
                // The id is copied out, not a pointer to the drive, so the reference stays good
                // when the drive vector is moved or grows.
                for (const SimDrive& d : c.drives)
                    if (d.enclosure == e && d.slot == slot) {
                        id = d.id;
                        return true;
                    }
                return in.fail("no drive in slot " + simQuote(s));
            }
        }
    }
    U64 n;
    // A number is only held to the range of device ids here. It is not looked up among the drives,
    // unlike a place, so success does not prove that a drive with this id exists.
    if (!in.isNumber(n, kMaxDeviceId))
        return in.fail("not a drive id or \"enclosure:slot\"");
    id = static_cast<U16>(n);
    return true;
}

// Resolves a list of references and appends the ids in the order given. A drive named twice,
// perhaps once by id and once by place, is added twice; nothing here drops duplicates. The first
// reference that fails ends the read.
bool driveRefs(const SimJsonIn& in, const SimController& c, std::vector<U16>& out)
{
    if (!in.isArray(kMaxList))
        return false;
    for (size_t i = 0; i < in.size(); ++i) {
        U16 id;
        if (!driveRef(in.at(i), c, id))
            return false;
        out.push_back(id);
    }
    return true;
}

// The first identity a new virtual drive may take: above every target id, so that none
// names a drive a description made.
constexpr U32 kFirstNewVdIdentity = 256;

// The identity a new virtual drive takes is above every one given.
bool nextIdentity(const SimJsonIn& in, SimController& c)
{
    // With virtual drives of identities 3 and 300 this ends at 301; with 3 alone it stays at 256.
    // A nextVdIdentity of 0 means none was given and takes that value, while a given one of 280 is
    // refused beside identity 300. Every identity must be settled before this runs, because the
    // mark for one not given would be counted as a real number.
    U32 above = kFirstNewVdIdentity;
    for (const SimVirtualDrive& vd : c.virtualDrives)
        above = std::max(above, vd.identity + 1);
    if (c.nextVdIdentity == 0)
        c.nextVdIdentity = above;
    return c.nextVdIdentity >= above || in.failAt("nextVdIdentity", "an identity a virtual drive already has");
}

// Writes only the fields that were set, each under its name in the record's table, so fields() can
// read the object back against the same table.
SimJson fieldsToJson(const SimFieldValues& f)
{
    SimJson j = SimJson::object();
    for (const SimFieldValues::Value& v : f)
        j[v.field->name] = v.value;
    return j;
}

// References are written as device ids whichever way they were read: "252:3" in a description
// becomes a plain number in the state file. Moving a drive to another slot therefore does not
// change what the file refers to.
SimJson refsToJson(const std::vector<U16>& ids)
{
    SimJson j = SimJson::array();
    for (U16 id : ids)
        j.push_back(id);
    return j;
}

// Reads [year, month, day] into three separate members. The three are assigned only after the
// whole list has passed, so a refused date leaves the old one complete.
bool date(const SimJsonIn& in, const char* key, U16& year, U8& month, U8& day)
{
    if (!in.has(key))
        return true;
    std::vector<U32> ymd;
    if (!in.at(key).numbers(ymd, 0xFFFF, 3))
        return false;
    // Month 0 and day 0 are let through. The writer in dateRow puts out all three numbers whatever
    // they are, so a date of zeros has to be readable again. The day is not checked against the
    // length of the month.
    if (ymd.size() != 3 || ymd[1] > 12 || ymd[2] > 31)
        return in.failAt(key, "a date is year, month and day");
    year = static_cast<U16>(ymd[0]);
    month = static_cast<U8>(ymd[1]);
    day = static_cast<U8>(ymd[2]);
    return true;
}

// A row for a member holding record fields by name (`derivedRefused`: the dynamic
// counts that follow from the objects are refused).
template <auto M, const QK8_FIELD_TABLE& Table, bool DerivedRefused = false>
SimKeyRow<simkey::ObjectOf<M>> fieldsRow(std::string_view name)
{
    // The two functions capture nothing and learn their key from the definition handed to them, so
    // one pair of functions serves every row made for the same member. The member and the field
    // table are template arguments for the same reason.
    return simCustom<simkey::ObjectOf<M>>(
        name,
        [](const SimKeyDef& s, const SimJsonIn& in, simkey::ObjectOf<M>& o) {
            // The readers of a table are called for absent keys too, so each has to decide what
            // absence means. Here it is success, with the member left as it is.
            return !in.has(s.name) || fields(in.at(s.name), Table, o.*M, DerivedRefused);
        },
        [](const SimKeyDef& s, const simkey::ObjectOf<M>& o, SimJson& out) {
            // Written even when no field is set, as an empty object, which reads back as no
            // fields.
            out[std::string(s.name)] = fieldsToJson(o.*M);
        });
}

// A row for a member naming record fields.
template <auto M, const QK8_FIELD_TABLE& Table>
SimKeyRow<simkey::ObjectOf<M>> namesRow(std::string_view name)
{
    return simCustom<simkey::ObjectOf<M>>(
        name,
        [](const SimKeyDef& s, const SimJsonIn& in, simkey::ObjectOf<M>& o) {
            return !in.has(s.name) || names(in.at(s.name), Table, o.*M);
        },
        &simkey::put<M>);
}

// A row for a drive's link speed by its name; a speed without a name is not written.
template <auto M>
SimKeyRow<SimDrive> speedRow(std::string_view name)
{
    // data() is used as a C string here, so the row's name has to end in a NUL. The string
    // literals the rows are made with do; a view cut out of a longer text would not.
    return simCustom<SimDrive>(
        name, [](const SimKeyDef& s, const SimJsonIn& in, SimDrive& d) { return speed(in, s.name.data(), d.*M); },
        [](const SimKeyDef& s, const SimDrive& d, SimJson& out) {
            if (const char* n = speedName(d.*M))
                out[std::string(s.name)] = n;
        });
}

// A year, month and day kept in three members.
template <auto Y, auto Mo, auto D>
SimKeyRow<SimBoard> dateRow(std::string_view name)
{
    // The name given to the row is passed on as a C string, as in speedRow. The date is always
    // written, so one never given goes out with the values its members start with.
    return simCustom<SimBoard>(
        name,
        [](const SimKeyDef& s, const SimJsonIn& in, SimBoard& b) { return date(in, s.name.data(), b.*Y, b.*Mo, b.*D); },
        [](const SimKeyDef& s, const SimBoard& b, SimJson& out) {
            out[std::string(s.name)] = {b.*Y, b.*Mo, b.*D};
        });
}

// The pattern of all tables here: a function-local static built on first use and then shared, so
// tables can refer to each other without depending on the order of initialisation. One list of
// rows serves reading and writing. The second argument, where present, names the keys an object
// must have and the message for one that lacks them.
const SimKeyTable<SimSesType>& sesTypeKeys()
{
    static const SimKeyTable<SimSesType> t(
        {simNum<&SimSesType::type>("type"), simNum<&SimSesType::subenclosure>("subenclosure"),
         simNum<&SimSesType::overall>("overall"), simNumbers<&SimSesType::elements>("elements", 0xFFFFFFFF, 255)},
        {{"type"}, "an SES element type needs its type"});
    return t;
}

// Bytes written as a list of pieces: "t:text" (the text and a NUL), "s:text" (the text
// alone), "w:1 2A" (32-bit little-endian words in hexadecimal), "f:N:XX" (N bytes of XX)
// or hexadecimal bytes "01 FF".
bool bytePieces(const SimJsonIn& in, std::vector<U8>& out, size_t max)
{
    // Pieces are joined in list order onto what `out` already holds. This bound counts pieces, not
    // bytes; the bytes are held to `max` after each piece.
    if (!in.isArray(4096))
        return false;
    // Puts "0x" in front so that the common number parser reads the digits as hexadecimal: "2A"
    // becomes "0x2A", which is 42. The inner `max` is the bound of one value and hides the outer
    // one, which bounds all the bytes.
    auto hex = [](std::string_view t, U64 max, U64& v) {
        return SimJsonIn::numberOfText("0x" + std::string(t), v) && v <= max;
    };
    for (size_t i = 0; i < in.size(); ++i) {
        const SimJsonIn piece = in.at(i);
        if (!piece.isString())
            return piece.fail("a byte piece is a text");
        const std::string_view t = piece.str();
        // A colon as the second character marks a kind and is cut off with it: "w:1 2A" is kind
        // 'w' with the body "1 2A". Any other text is wholly hexadecimal bytes, so "01 FF" is kind
        // 'x' with nothing removed. An empty text is kind 'x' too and adds nothing, which is what
        // lets the text written for an empty byte list read back.
        const std::string_view body = t.size() >= 2 && t[1] == ':' ? t.substr(2) : t;
        const char kind = t.size() >= 2 && t[1] == ':' ? t[0] : 'x';
        if (kind == 't' || kind == 's') {
            out.insert(out.end(), body.begin(), body.end());
            if (kind == 't')
                out.push_back(0);
        } else if (kind == 'f') {
            // In "f:4:FF" the body is "4:FF", so the colon found here is the second of the piece
            // and the fill is four bytes of FF. The count is compared with `max` before anything
            // is inserted; the total test below comes only after the insertion, when a huge count
            // would already have been allocated.
            const size_t colon = body.find(':');
            U64 n = 0, v = 0;
            if (colon == std::string_view::npos || !SimJsonIn::numberOfText(body.substr(0, colon), n) || n > max ||
                !hex(body.substr(colon + 1), 0xFF, v))
                return piece.fail("a fill is f:count:byte");
            out.insert(out.end(), n, static_cast<U8>(v));
        } else if (kind == 'w' || kind == 'x') {
            size_t at = 0;
            while (at < body.size()) {
                // find gives npos after the last token, and the minimum turns that into the end of
                // the body. The loop then ends because `at` becomes one past the size. Two spaces
                // in a row give an empty token, which the next test skips.
                const size_t end = std::min(body.find(' ', at), body.size());
                if (end > at) {
                    U64 v = 0;
                    if (!hex(body.substr(at, end - at), kind == 'w' ? 0xFFFFFFFF : 0xFF, v))
                        return piece.fail("not a hexadecimal " + std::string(kind == 'w' ? "word" : "byte"));
                    // Shifts the low byte out first, so "w:1 2A" gives 01 00 00 00 2A 00 00 00,
                    // while the same digits without "w:" give the two bytes 01 2A.
                    for (int b = 0; b < (kind == 'w' ? 4 : 1); ++b)
                        out.push_back(static_cast<U8>(v >> (8 * b)));
                }
                at = end + 1;
            }
        } else {
            return piece.fail("not a byte piece");
        }
        // Tested after each piece and over the whole of `out`, so bytes there before the call
        // count as well. On failure the bytes added so far stay in `out`; the caller has to give
        // up the object, as the readers here do by returning false.
        if (out.size() > max)
            return piece.fail("more bytes than " + std::to_string(max));
    }
    return true;
}

// Writes all bytes as one text in the plain form, such as "01 FF", whichever piece kinds they came
// from. Text, word and fill pieces are thus not restored as such, but the bytes read back are the
// same.
SimJson bytePiecesJson(const std::vector<U8>& bytes)
{
    std::string hex;
    // Room for a space, two digits and the closing NUL, which is the longest that one byte takes.
    char b[4];
    for (U8 v : bytes) {
        snprintf(b, sizeof b, hex.empty() ? "%02X" : " %02X", v);
        hex += b;
    }
    return SimJson::array({hex});
}

const SimKeyTable<SimExpanderRegion>& regionKeys()
{
    static const SimKeyTable<SimExpanderRegion> t(
        {simNum<&SimExpanderRegion::id>("id"), simNum<&SimExpanderRegion::size>("size", 0xFFFFFF),
         simNum<&SimExpanderRegion::version>("version"),
         simCustom<SimExpanderRegion>(
             "bytes",
             [](const SimKeyDef& s, const SimJsonIn& in, SimExpanderRegion& r) {
                 // The region's size is the limit for its bytes, so the "size" row has to stay
                 // before this one. Placed after it, the bytes would be measured against the size
                 // the region starts with.
                 return !in.has(s.name) || bytePieces(in.at(s.name), r.bytes, r.size);
             },
             [](const SimKeyDef& s, const SimExpanderRegion& r, SimJson& out) {
                 // Left out when there are none, so a region described without bytes stays that
                 // way in the state file.
                 if (!r.bytes.empty())
                     out[std::string(s.name)] = bytePiecesJson(r.bytes);
             }),
         simNum<&SimExpanderRegion::failAt>("failAt")},
        {{"id", "size"}, "a flash region needs its id and size"});
    return t;
}

const SimKeyTable<SimExpanderPage>& expanderPageKeys()
{
    static const SimKeyTable<SimExpanderPage> t(
        {simNum<&SimExpanderPage::page>("page"), simNum<&SimExpanderPage::region>("region"),
         simNumbers<&SimExpanderPage::data>("data", 0xFF, 4096),
         // Another way to write `data`; the state file keeps `data`.
         simCustom<SimExpanderPage>(
             "bytes",
             [](const SimKeyDef& s, const SimJsonIn& in, SimExpanderPage& p) {
                 // Fills the same member as the "data" row, with the same limit of 4096 bytes. The
                 // null writer below keeps the page from being written under both keys.
                 return !in.has(s.name) || bytePieces(in.at(s.name), p.data, 4096);
             },
             nullptr)},
        {{"page"}, "a configuration page needs its page id"});
    return t;
}

using MemoryWord = std::pair<U32, U32>;

// A word is a pair of address and value. Only the address is required; a pair made without a value
// holds 0, so {"address": 16} describes a word of 0 at address 16.
const SimKeyTable<MemoryWord>& memoryWordKeys()
{
    static const SimKeyTable<MemoryWord> t(
        {simNum<&MemoryWord::first>("address"), simNum<&MemoryWord::second>("value")},
        {{"address"}, "a memory word needs its address"});
    return t;
}

const SimKeyTable<SimCliAnswer>& cliAnswerKeys()
{
    static const SimKeyTable<SimCliAnswer> t(
        {simText<&SimCliAnswer::command>("command", 81),
         simCustom<SimCliAnswer>(
             "pieces",
             [](const SimKeyDef& s, const SimJsonIn& in, SimCliAnswer& a) {
                 if (!in.has(s.name))
                     return true;
                 const SimJsonIn pieces = in.at(s.name);
                 // At most 64 pieces, each of at most 1018 characters. Each piece is checked
                 // before it is copied, and a refused one is reported at its own place in the
                 // list. The length test follows the string test because only a text has a length
                 // to ask for.
                 if (!pieces.isArray(64))
                     return false;
                 for (size_t i = 0; i < pieces.size(); ++i) {
                     if (!pieces.at(i).isString() || pieces.at(i).str().size() > 1018)
                         return pieces.at(i).fail("a piece is a text of at most 1018 characters");
                     a.pieces.emplace_back(pieces.at(i).str());
                 }
                 return true;
             },
             [](const SimKeyDef& s, const SimCliAnswer& a, SimJson& out) { out[std::string(s.name)] = a.pieces; }),
         simNum<&SimCliAnswer::emptyFirst>("emptyFirst"), simFlag<&SimCliAnswer::complete>("complete")},
        {{"command"}, "a command interface answer needs its command"});
    return t;
}

const SimKeyTable<SimExpander>& expanderKeys()
{
    static const SimKeyTable<SimExpander> t({
        simNumbers<&SimExpander::vacantPhys>("vacantPhys", 0xFF),
        simNum<&SimExpander::extraRoutes>("extraRoutes", 4096),
        simNum<&SimExpander::routeCountClaim>("routeCountClaim"),
        simFlag<&SimExpander::smpSilent>("smpSilent"),
        simNum<&SimExpander::componentId>("componentId"),
        simNum<&SimExpander::componentRevision>("componentRevision"),
        simNum<&SimExpander::manufacturerResult>("manufacturerResult"),
        simNum<&SimExpander::reportGeneralResult>("reportGeneralResult"),
        simFlag<&SimExpander::reportsNoPhys>("reportsNoPhys"),
        simFlag<&SimExpander::zoned>("zoned"),
        simNum<&SimExpander::secureState>("secureState"),
        simNum<&SimExpander::behind>("behind", 0xFFFE, true),
        simNum<&SimExpander::behindPhy>("behindPhy"),
        simCustom<SimExpander>(
            "ports",
            [](const SimKeyDef& s, const SimJsonIn& in, SimExpander& x) {
                // The bound of 4 alone would let 0 and 3 through, so the three counts are tested
                // by name. num() also succeeds when the key is absent, so the default of `ports`
                // passes through the same test and has to be 1, 2 or 4 itself.
                if (!in.num(s.name, x.ports, 4))
                    return false;
                return x.ports == 1 || x.ports == 2 || x.ports == 4 || in.failAt(s.name, "not 1, 2 or 4");
            },
            &simkey::put<&SimExpander::ports>),
        simFlag<&SimExpander::sesVirtual>("sesVirtual"),
        simCustom<SimExpander>(
            "memory",
            [](const SimKeyDef& s, const SimJsonIn& in, SimExpander& x) {
                // The words are read into a list first and then put into the expander's memory by
                // address. Of two entries with the same address the later one wins, and a list
                // that fails to read leaves the memory untouched.
                std::vector<MemoryWord> words;
                if (!in.list(s.name, 1024, words,
                             [](const SimJsonIn& w, MemoryWord& v, size_t) { return memoryWordKeys().read(w, v); }))
                    return false;
                for (const MemoryWord& w : words)
                    x.memory[w.first] = w.second;
                return true;
            },
            [](const SimKeyDef& s, const SimExpander& x, SimJson& out) {
                // Built as a list of address and value objects through the same table the reader
                // uses, so both directions share the key names.
                SimJson memory = SimJson::array();
                for (const auto& w : x.memory)
                    memory.push_back(memoryWordKeys().write(w));
                out[std::string(s.name)] = memory;
            }),
        simList<&SimExpander::regions, regionKeys>("regions", 64),
        simList<&SimExpander::pages, expanderPageKeys>("pages", 64),
        simNumbers<&SimExpander::disabledPhys>("disabledPhys", 0xFF),
        simNumbers<&SimExpander::zonedPhys>("zonedPhys", 0xFF),
        simNumbers<&SimExpander::failAddresses>("failAddresses", 0xFFFFFFFF),
        simNum<&SimExpander::routeFailIndex>("routeFailIndex"),
        simNum<&SimExpander::routeFailCount>("routeFailCount"),
        simList<&SimExpander::cli, cliAnswerKeys>("cli", 16),
        simCustom<SimExpander>(
            "flash",
            [](const SimKeyDef& s, const SimJsonIn& in, SimExpander& x) {
                // The flash image may hold up to 1 MiB, 1 << 20 bytes. A fill piece such as
                // "f:1000:FF" describes a long run in little text, though the image is written
                // back byte by byte.
                return !in.has(s.name) || bytePieces(in.at(s.name), x.flash, 1u << 20);
            },
            [](const SimKeyDef& s, const SimExpander& x, SimJson& out) {
                if (!x.flash.empty())
                    out[std::string(s.name)] = bytePiecesJson(x.flash);
            }),
    });
    return t;
}

// The id stops at 0xFFFE, so 0xFFFF cannot be given to an enclosure; the drives' alternate path
// uses that number for none. Enclosures are read before drives, because drivesOf keeps their SES
// device ids from being handed out.
const SimKeyTable<SimEnclosure>& enclosureKeys()
{
    static const SimKeyTable<SimEnclosure> t(
        {
            simNum<&SimEnclosure::id>("id", 0xFFFE),
            simNum<&SimEnclosure::seq>("seq"),
            simNum<&SimEnclosure::slots>("slots", 256),
            // An enclosure without an SES device has none to name.
            simNum<&SimEnclosure::sesId>("sesId", kMaxDeviceId, true),
            simNum<&SimEnclosure::logicalId>("logicalId"),
            simWord<&SimEnclosure::type>("type", words(kEnclTypes)),
            simNum<&SimEnclosure::subtype>("subtype", 23),
            simWord<&SimEnclosure::proximity>("proximity", words(kProximity)),
            simWord<&SimEnclosure::state>("state", words(kEnclStates)),
            simFlag<&SimEnclosure::fault>("fault"),
            simNum<&SimEnclosure::powerSupplies>("powerSupplies"),
            simNum<&SimEnclosure::fans>("fans"),
            simNum<&SimEnclosure::tempSensors>("tempSensors"),
            simNum<&SimEnclosure::alarms>("alarms"),
            simNum<&SimEnclosure::sims>("sims"),
            simNum<&SimEnclosure::level>("level", 16),
            simNum<&SimEnclosure::receptacle>("receptacle"),
            simText<&SimEnclosure::name>("name", 63),
            simNumbers<&SimEnclosure::slotsOff>("slotsOff", 0xFFFF),
            simNumbers<&SimEnclosure::partners>("partners", 0xFFFE),
            simNumbers<&SimEnclosure::sesPaths>("sesPaths", 0xFF),
            simFlag<&SimEnclosure::slotMapIncomplete>("slotMapIncomplete"),
            simNum<&SimEnclosure::sesInvalidSlots>("sesInvalidSlots"),
            simFlag<&SimEnclosure::sesSerialPage>("sesSerialPage"),
            simText<&SimEnclosure::sesVendor>("sesVendor", 8),
            simText<&SimEnclosure::sesProduct>("sesProduct", 16),
            simText<&SimEnclosure::sesRevision>("sesRevision", 4),
            simText<&SimEnclosure::sesSerial>("sesSerial", 32),
            simNum<&SimEnclosure::box>("box"),
            simList<&SimEnclosure::sesTypes, sesTypeKeys>("sesElements", 255),
            simNum<&SimEnclosure::sesSubenclosures>("sesSubenclosures", 7),
            simNum<&SimEnclosure::sesTimestamp>("sesTimestamp"),
            simText<&SimEnclosure::sesPendingRevision>("sesPendingRevision", 8),
            simObject<&SimEnclosure::expander, expanderKeys>("expander"),
        },
        {{"id", "slots"}, "an enclosure needs an id and its number of slots"});
    return t;
}

// Conditions the firmware adds to a drive's state.
const char* const kStateFlags[] = {"None", "Depop", "Shld", "Sntz", "Dgrd", "Format"};
// Parallel to kStateFlags, with index 0 for no condition. The word's index picks the bit, so
// "Shld", at index 2, is 0x1000. The bits lie above the low byte, and a drive holds one of them at
// a time in this form.
const U16 kStateFlagBits[] = {0, 0x0100, 0x1000, 0x2000, 0x4000, 0x8000};

const SimKeyTable<SimHealth::SelfTest>& selfTestKeys()
{
    static const SimKeyTable<SimHealth::SelfTest> t({simNum<&SimHealth::SelfTest::code>("code", 7),
                                                     simNum<&SimHealth::SelfTest::result>("result", 15),
                                                     simNum<&SimHealth::SelfTest::hours>("hours")});
    return t;
}

// All of a drive's health keys are optional: the table names none as required, so a description
// gives only what differs from a fresh record.
const SimKeyTable<SimHealth>& healthKeys()
{
    static const SimKeyTable<SimHealth> t({
        simNum<&SimHealth::mediaErrors>("mediaErrors"),
        simNum<&SimHealth::otherErrors>("otherErrors"),
        simNum<&SimHealth::predictiveFailures>("predictiveFailures"),
        simFlag<&SimHealth::smartAlert>("smartAlert"),
        simNum<&SimHealth::powerOnHours>("powerOnHours"),
        simNum<&SimHealth::percentUsed>("percentUsed"),
        simFlag<&SimHealth::smartEnabled>("smartEnabled"),
        simFlag<&SimHealth::phyCountersReset>("phyCountersReset"),
        simList<&SimHealth::selfTests, selfTestKeys>("selfTests", 20, true),
        simNum<&SimHealth::runningTest>("runningTest", 2),
        simNum<&SimHealth::testStartedAt>("testStartedAt"),
    });
    return t;
}

const SimKeyTable<SimSecurity>& securityKeys()
{
    static const SimKeyTable<SimSecurity> t(
        {
            simFlag<&SimSecurity::sedCapable>("sedCapable"),
            simFlag<&SimSecurity::secured>("secured"),
            simFlag<&SimSecurity::locked>("locked"),
            simFlag<&SimSecurity::databandUnlocked>("databandUnlocked"),
            simFlag<&SimSecurity::fwManaged>("fwManaged"),
            // A description names the PSID as printed; the state keeps its digest only.
            simCustom<SimSecurity>(
                "psid",
                [](const SimKeyDef& s, const SimJsonIn& in, SimSecurity& sec) {
                    // The key has two forms. A text is a printed PSID of up to 32 characters,
                    // sealed below so that the plain text lives only in a local string; anything
                    // else is read as the sealed form the state file holds. The type test has to
                    // come first to keep a state file's secret from being sealed a second time.
                    if (!in.has(s.name))
                        return true;
                    if (!in.at(s.name).isString())
                        return simSecretKeys().read(in.at(s.name), sec.psid);
                    std::string psid;
                    if (!in.text(s.name, psid, 32))
                        return false;
                    sec.psid = simSealSecret(reinterpret_cast<const U8*>(psid.data()), psid.size());
                    return true;
                },
                [](const SimKeyDef& s, const SimSecurity& sec, SimJson& out) {
                    // An empty secret is left out, so a drive without a PSID does not come back
                    // from the state file as one that has a secret.
                    if (!sec.psid.empty())
                        out[std::string(s.name)] = simSecretKeys().write(sec.psid);
                }),
        },
        {{}, nullptr, [](const SimJsonIn& in, SimSecurity& sec) {
             // Runs once the keys are read, so the order in which the flags stand in the object
             // does not matter. For example, "locked": true without "sedCapable": true is refused,
             // while a capable drive may be secured, locked, both or neither.
             return !((sec.secured || sec.locked) && !sec.sedCapable) ||
                    in.fail("a drive that is not self-encrypting cannot be secured");
         }});
    return t;
}

// The standard or level of a compliance descriptor, one character.
template <char SimFips::*M>
SimKeyRow<SimFips> fipsCharRow(std::string_view name)
{
    return simCustom<SimFips>(
        name,
        [](const SimKeyDef& s, const SimJsonIn& in, SimFips& f) {
            // Starts from the present character, so an absent key puts the same one back. The
            // length limit of 1 refuses longer texts, and the test for an empty one keeps c[0]
            // from storing a NUL, which for the standard would mean that there is no descriptor.
            std::string c(1, f.*M);
            if (!in.text(s.name, c, 1))
                return false;
            if (c.empty())
                return in.fail("a compliance descriptor names its standard and level");
            f.*M = c[0];
            return true;
        },
        [](const SimKeyDef& s, const SimFips& f, SimJson& out) { out[std::string(s.name)] = std::string(1, f.*M); });
}

const SimKeyTable<SimFips>& fipsKeys()
{
    static const SimKeyTable<SimFips> t({
        // A descriptor given without them is of the default standard and level.
        simCustom<SimFips>(
            "standard",
            [](const SimKeyDef& s, const SimJsonIn& in, SimFips& f) {
                // Set before the key is read, so a descriptor given as {} still has a standard.
                // The drive table leaves "fips" out when the standard is 0; without this line an
                // empty descriptor would vanish from the state file.
                f.standard = '3';
                return fipsCharRow<&SimFips::standard>(s.name).read(s, in, f);
            },
            [](const SimKeyDef& s, const SimFips& f, SimJson& out) {
                out[std::string(s.name)] = std::string(1, f.standard);
            }),
        fipsCharRow<&SimFips::level>("level"),
        simText<&SimFips::module>("module", 255),
        simText<&SimFips::hardware>("hardware", 127),
        simText<&SimFips::firmware>("firmware", 127),
    });
    return t;
}

// Works on the drive itself, not on a type of its own: the three members lie flat in SimDrive and
// are only grouped in the JSON. The enclosure's bound of 0xFFFE keeps a description from naming
// 0xFFFF, which stands for no alternate path.
const SimKeyTable<SimDrive>& alternatePathKeys()
{
    static const SimKeyTable<SimDrive> t({
        simNum<&SimDrive::altEnclosure>("enclosure", 0xFFFE, true),
        simNum<&SimDrive::altSasAddress>("sasAddress"),
        simNum<&SimDrive::altReceptacle>("receptacle", kSimNoReceptacle, true),
    });
    return t;
}

const SimKeyTable<SimDrive>& unusableKeys()
{
    static const SimKeyTable<SimDrive> t(
        {simNum<&SimDrive::errorCode>("errorCode"), simNum<&SimDrive::recoveryCode>("recoveryCode")});
    return t;
}

const SimKeyTable<SimDrive>& driveKeys()
{
    static const SimKeyTable<SimDrive> t(
        {
            simCustom<SimDrive>(
                "stateFlag",
                [](const SimKeyDef& s, const SimJsonIn& in, SimDrive& d) {
                    // An absent key leaves the index at 0, which is "None", so reading sets
                    // stateFlag in every case instead of keeping an earlier value.
                    U8 flag = 0;
                    if (!in.word(s.name, flag, words(kStateFlags)))
                        return false;
                    d.stateFlag = kStateFlagBits[flag];
                    return true;
                },
                [](const SimKeyDef& s, const SimDrive& d, SimJson& out) {
                    // Starts at 1 because index 0 is no condition and is expressed by leaving the
                    // key out. The flag is compared whole, so a value with two of the bits set
                    // matches no entry and is not written.
                    for (size_t f = 1; f < std::size(kStateFlagBits); ++f)
                        if (d.stateFlag == kStateFlagBits[f])
                            out[std::string(s.name)] = kStateFlags[f];
                }),
            simNum<&SimDrive::id>("id", kMaxDeviceId),
            simNum<&SimDrive::seq>("seq"),
            simNum<&SimDrive::enclosure>("enclosure"),
            simNum<&SimDrive::slot>("slot", 255),
            simWord<&SimDrive::iface>("interface", words(kInterfaces)),
            simWord<&SimDrive::medium>("medium", words(kMedia)),
            simText<&SimDrive::vendor>("vendor", 8),
            simText<&SimDrive::product>("product", 40),
            simText<&SimDrive::serial>("serial", 300),
            simText<&SimDrive::firmware>("firmware", 8),
            simNum<&SimDrive::wwn>("wwn"),
            simNum<&SimDrive::sasAddress>("sasAddress"),
            simNum<&SimDrive::sizeBlocks>("sizeBlocks", 1ull << 48),
            simWord<&SimDrive::state>("state", simPdStateNames()),
            simFlag<&SimDrive::foreign>("foreign"),
            simSigned<&SimDrive::temperature>("temperature", -40, 150),
            speedRow<&SimDrive::linkSpeed>("linkSpeed"),
            speedRow<&SimDrive::maxSpeed>("maxSpeed"),
            simNum<&SimDrive::width>("width", 16),
            simNum<&SimDrive::rpm>("rpm", 20000),
            simNum<&SimDrive::fwChunkKiB>("fwChunkKiB"),
            simNum<&SimDrive::powerState>("powerState"),
            simCustom<SimDrive>(
                "luns",
                [](const SimKeyDef& s, const SimJsonIn& in, SimDrive& d) {
                    // The count is tested even when the key is absent, so the default of `luns`
                    // has to be non-zero too.
                    if (!in.num(s.name, d.luns))
                        return false;
                    return d.luns || in.failAt(s.name, "a drive has at least one logical unit");
                },
                &simkey::put<&SimDrive::luns>),
            simWord<&SimDrive::label>("label", words(kLabels)),
            simCustom<SimDrive>(
                "blockSize",
                [](const SimKeyDef& s, const SimJsonIn& in, SimDrive& d) {
                    // An absent key returns here and keeps the default block size. The bound of
                    // 4096 does not suffice by itself, since a size such as 1024 lies below it;
                    // the two accepted sizes are named. Either failure is reported with the same
                    // message.
                    if (!in.has(s.name))
                        return true;
                    if (!in.num(s.name, d.blockSize, 4096) || (d.blockSize != 512 && d.blockSize != 4096))
                        return in.failAt(s.name, "not 512 or 4096");
                    return true;
                },
                &simkey::put<&SimDrive::blockSize>),
            simObject<&SimDrive::health, healthKeys>("health"),
            simNested<SimDrive, alternatePathKeys>("alternatePath",
                                                   [](const SimKeyDef& s, const SimDrive& d, SimJson& out) {
                                                       // Written only for a drive that has an alternate
                                                       // enclosure. A sasAddress or receptacle given
                                                       // without the enclosure is therefore read but does
                                                       // not reach the state file.
                                                       if (d.altEnclosure != 0xFFFF)
                                                           out[std::string(s.name)] = alternatePathKeys().write(d);
                                                   }),
            simObject<&SimDrive::fips, fipsKeys>("fips", [](const SimDrive& d) { return !d.fips.standard; }),
            simNested<SimDrive, unusableKeys>("unusable",
                                              [](const SimKeyDef& s, const SimDrive& d, SimJson& out) {
                                                  // Either code alone is enough to write the object,
                                                  // and both then appear as the nested table writes
                                                  // them. With both at 0 the drive is taken as usable
                                                  // and the key is left out.
                                                  if (d.errorCode || d.recoveryCode)
                                                      out[std::string(s.name)] = unusableKeys().write(d);
                                              }),
            simCustom<SimDrive>(
                "activity",
                [](const SimKeyDef& s, const SimJsonIn& in, SimDrive& d) {
                    return !in.has(s.name) || simDriveActivityFromJson(in.at(s.name), d.activity);
                },
                [](const SimKeyDef& s, const SimDrive& d, SimJson& out) {
                    out[std::string(s.name)] = simDriveActivityToJson(d.activity);
                }),
            simObject<&SimDrive::security, securityKeys>("security"),
        },
        {{}, nullptr, [](const SimJsonIn& in, SimDrive& d) {
             // A SAS or SATA drive's link runs at a SAS rate, a SATA one at 6G at most;
             // without one given it runs at what its attachment negotiates.
             if (d.iface != SimInterface::NVMe) {
                 // The comparison below is between record codes, not rates. It rests on the codes
                 // rising with speed and on the PCIe ones lying above 24G, so a new speed code has
                 // to keep that order.
                 const U8 fastest = d.iface == SimInterface::SATA ? QK8_PD_SPEED_6G : QK8_PD_SPEED_24G;
                 for (const char* key : {"linkSpeed", "maxSpeed"}) {
                     // Picks the member by the key's first letter, 'l' for linkSpeed and otherwise
                     // maxSpeed. The key is kept as text so that the failure points at the value
                     // that was too fast.
                     const U8 given = key[0] == 'l' ? d.linkSpeed : d.maxSpeed;
                     if (given > fastest)
                         return in.failAt(key, d.iface == SimInterface::SATA ? "faster than a SATA link (6G)"
                                                                             : "not a SAS link rate");
                 }
                 // A code of 0 means that no speed was given. This follows the check, so only
                 // given values are judged. A SAS drive described with maxSpeed "24G" alone ends
                 // up with a 12G link and a 24G maximum.
                 if (!d.linkSpeed)
                     d.linkSpeed = d.iface == SimInterface::SATA ? QK8_PD_SPEED_6G : QK8_PD_SPEED_12G;
             }
             // Must follow the default for the link: a SATA drive with neither speed given first
             // gets a 6G link and then a 6G maximum. It applies to NVMe drives as well, which get
             // no default link speed here, so both stay 0 when neither is given.
             if (!d.maxSpeed)
                 d.maxSpeed = d.linkSpeed;
             return true;
         }});
    return t;
}

const SimKeyTable<SimLostMember>& lostKeys()
{
    static const SimKeyTable<SimLostMember> t({simNum<&SimLostMember::row>("row"),
                                               simNum<&SimLostMember::enclosure>("enclosure"),
                                               simNum<&SimLostMember::slot>("slot")});
    return t;
}

// The null reader for "drives" makes the key a known one without reading it, because a table row
// sees only the array and not the controller. The "arrays" row of the controller resolves the
// references right after this table has been read.
const SimKeyTable<SimArray>& arrayKeys()
{
    static const SimKeyTable<SimArray> t({
        simNum<&SimArray::index>("index"),
        simNum<&SimArray::seq>("seq"),
        simNum<&SimArray::extentBlocks>("extentBlocks"),
        // Read by the array's reader: it names drives of the controller.
        simCustom<SimArray>("drives", nullptr,
                            [](const SimKeyDef& s, const SimArray& a, SimJson& out) {
                                out[std::string(s.name)] = refsToJson(a.drives);
                            }),
        simList<&SimArray::lost, lostKeys>("lost", kMaxList),
    });
    return t;
}

// The write policy of cache bits: WT, WB or AWB.
const char* writePolicyOf(U8 cache)
{
    // The stronger bit is tested first. writeBits sets both bits for AWB, so testing write-back
    // first would report AWB as WB.
    return (cache & QK8_LD_CACHE_WRITE_CACHE_ALWAYS) ? "AWB" : (cache & QK8_LD_CACHE_WRITE_BACK) ? "WB" : "WT";
}

// Takes an index into kWritePolicies: 0 (WT) gives no bits, 1 (WB) the write-back bit, 2 (AWB)
// both. The comparisons depend on the order of that array, and writePolicyOf undoes the step.
U8 writeBits(U8 policy)
{
    return static_cast<U8>((policy >= 1 ? QK8_LD_CACHE_WRITE_BACK : 0) |
                           (policy == 2 ? QK8_LD_CACHE_WRITE_CACHE_ALWAYS : 0));
}

const char* const kWritePolicies[] = {"WT", "WB", "AWB"};
const char* const kReadPolicies[] = {"NoRA", "RA"};

const SimKeyTable<SimOperation>& operationKeys()
{
    static const SimKeyTable<SimOperation> t(
        {
            simNum<&SimOperation::status>("status", 3, true),
            simNum<&SimOperation::startedAt>("startedAt"),
            simNum<&SimOperation::totalSecs>("totalSecs"),
            simFlag<&SimOperation::still>("still"),
            simWord<&SimOperation::kind>("kind", words(kOperations)),
            simNum<&SimOperation::progress>("progress"),
            // Rounded up, so that the per cent read back from the progress is the one given.
            simCustom<SimOperation>(
                "percent",
                [](const SimKeyDef& s, const SimJsonIn& in, SimOperation& op) {
                    // For 50 per cent the progress is (50 * 65535 + 99) / 100 = 32768, which
                    // scaled back and cut off is 50 again. Rounding down would give 32767, which
                    // reads as 49. The largest, 100, gives exactly 65535, so the result fits a
                    // U16.
                    U8 percent = 0;
                    if (!in.num(s.name, percent, 100))
                        return false;
                    if (!in.has(s.name))
                        return true;
                    // Both keys set the same member, so having both would leave the outcome to the
                    // order of the rows. The test comes after the one for an absent percent, so
                    // progress alone passes.
                    if (in.has("progress"))
                        return in.fail("percent or progress, not both");
                    op.progress = static_cast<U16>((percent * 65535u + 99u) / 100u);
                    return true;
                },
                nullptr),
            simNum<&SimOperation::elapsedSecs>("elapsedSecs"),
            simFlag<&SimOperation::suspended>("suspended"),
            simNumbers<&SimOperation::added>("added", 0xFFFF),
            simNum<&SimOperation::grownBlocks>("grownBlocks", 1ull << 56),
            simFlag<&SimOperation::deleteVd>("deleteVd"),
        },
        {{}, nullptr, [](const SimJsonIn& in, SimOperation& op) {
             // An entry in the list is always an operation in being. A virtual drive with nothing
             // running has an empty list, not an entry of kind none.
             return op.kind != QK8_LD_OPERATION_NONE || in.fail("an operation needs its kind");
         }});
    return t;
}

const SimKeyTable<SimVirtualDrive>& virtualDriveKeys()
{
    static const SimKeyTable<SimVirtualDrive> t(
        {
            simNum<&SimVirtualDrive::targetId>("targetId", 255),
            simNum<&SimVirtualDrive::seq>("seq"),
            // Written once it is known (a description's default is its target id).
            simCustom<SimVirtualDrive>(
                "identity",
                [](const SimKeyDef& s, const SimJsonIn& in, SimVirtualDrive& vd) {
                    // Bounded to 24 bits, as is the controller's nextVdIdentity. When absent, the
                    // member keeps its mark for not given, and the "virtualDrives" reader replaces
                    // that with the target id.
                    return in.num(s.name, vd.identity, 0xFFFFFF);
                },
                [](const SimKeyDef& s, const SimVirtualDrive& vd, SimJson& out) {
                    if (vd.identity != kSimIdentityNotGiven)
                        out[std::string(s.name)] = vd.identity;
                }),
            simNum<&SimVirtualDrive::array>("array"),
            simNumbers<&SimVirtualDrive::spans>("spans", 0xFFFF),
            simCustom<SimVirtualDrive>(
                "raid",
                [](const SimKeyDef& s, const SimJsonIn& in, SimVirtualDrive& vd) {
                    if (!in.num(s.name, vd.raid))
                        return false;
                    // A spanned level is not a number of its own: RAID 10 is raid 1 with "spans"
                    // filled, and 50 is raid 5 with them. simControllerFromJson makes the same
                    // distinction when it marks the supported levels. "raid": 10 is refused.
                    return vd.raid == 0 || vd.raid == 1 || vd.raid == 5 || vd.raid == 6 ||
                           in.failAt(s.name, "not a RAID level of one array (0, 1, 5, 6)");
                },
                &simkey::put<&SimVirtualDrive::raid>),
            simNum<&SimVirtualDrive::stripKiB>("stripKiB", 1024),
            simNum<&SimVirtualDrive::sizeBlocks>("sizeBlocks", 1ull << 56),
            // Written once it is known (a description may leave it to its array).
            simCustom<SimVirtualDrive>(
                "startBlock",
                [](const SimKeyDef& s, const SimJsonIn& in, SimVirtualDrive& vd) {
                    // When absent, the member keeps kSimStartNotGiven, and the writer below checks
                    // for that mark. It is a mark and not a block number, so code using startBlock
                    // has to test for it first.
                    return in.num(s.name, vd.startBlock, 1ull << 56);
                },
                [](const SimKeyDef& s, const SimVirtualDrive& vd, SimJson& out) {
                    if (vd.startBlock != kSimStartNotGiven)
                        out[std::string(s.name)] = vd.startBlock;
                }),
            simText<&SimVirtualDrive::name>("name", 15),
            simCustom<SimVirtualDrive>(
                "readPolicy",
                [](const SimKeyDef& s, const SimJsonIn& in, SimVirtualDrive& vd) {
                    // This assigns the whole of cachePolicy and so clears any write bits. The row
                    // therefore has to stay before "writePolicy", which adds its bits to the
                    // result. An absent key counts as index 0, NoRA.
                    U8 read = 0;
                    if (!in.word(s.name, read, words(kReadPolicies)))
                        return false;
                    vd.cachePolicy = static_cast<U8>(read ? QK8_LD_CACHE_READ_AHEAD : 0);
                    return true;
                },
                [](const SimKeyDef& s, const SimVirtualDrive& vd, SimJson& out) {
                    out[std::string(s.name)] = kReadPolicies[(vd.cachePolicy & QK8_LD_CACHE_READ_AHEAD) ? 1 : 0];
                }),
            simCustom<SimVirtualDrive>(
                "writePolicy",
                [](const SimKeyDef& s, const SimJsonIn& in, SimVirtualDrive& vd) {
                    U8 write = 0;
                    if (!in.word(s.name, write, words(kWritePolicies)))
                        return false;
                    // Keeps only the read-ahead bit from the row before and adds the write bits,
                    // so RA with WB ends as both bits set. An absent key still comes through here
                    // with index 0 and gives WT.
                    vd.cachePolicy = static_cast<U8>((vd.cachePolicy & QK8_LD_CACHE_READ_AHEAD) | writeBits(write));
                    return true;
                },
                [](const SimKeyDef& s, const SimVirtualDrive& vd, SimJson& out) {
                    out[std::string(s.name)] = writePolicyOf(vd.cachePolicy);
                }),
            // The write policy it runs with now, with the read policy of `cachePolicy`.
            simCustom<SimVirtualDrive>(
                "currentWritePolicy",
                [](const SimKeyDef& s, const SimJsonIn& in, SimVirtualDrive& vd) {
                    // Unlike the two policies before it, an absent key changes nothing here, so
                    // currentCachePolicy keeps its 0xFF. The value is built on the read bit of
                    // cachePolicy, which makes the order of the three rows matter.
                    U8 current = 0;
                    if (!in.has(s.name))
                        return true;
                    if (!in.word(s.name, current, words(kWritePolicies)))
                        return false;
                    vd.currentCachePolicy =
                        static_cast<U8>((vd.cachePolicy & QK8_LD_CACHE_READ_AHEAD) | writeBits(current));
                    return true;
                },
                [](const SimKeyDef& s, const SimVirtualDrive& vd, SimJson& out) {
                    // 0xFF marks a current policy that is not known. It has to be tested before
                    // the bits are looked at, since with every bit set it would be written as AWB.
                    if (vd.currentCachePolicy != 0xFF)
                        out[std::string(s.name)] = writePolicyOf(vd.currentCachePolicy);
                }),
            simWord<&SimVirtualDrive::diskCache>("diskCache", words(kDiskCache)),
            // Written only where it is not the controller's default.
            simCustom<SimVirtualDrive>(
                "powerSave",
                [](const SimKeyDef& s, const SimJsonIn& in, SimVirtualDrive& vd) {
                    // Starts at index 1, "Default", so that an absent key yields code 2. This
                    // matches the writer, which leaves out exactly that index. Changing one side
                    // without the other would alter the policy each time the state file is read.
                    U8 k = 1;
                    if (!in.word(s.name, k, words(kPowerSave)))
                        return false;
                    vd.psPolicy = kPowerSaveCodes[k];
                    return true;
                },
                [](const SimKeyDef& s, const SimVirtualDrive& vd, SimJson& out) {
                    for (size_t k = 0; k < std::size(kPowerSave); ++k)
                        if (vd.psPolicy == kPowerSaveCodes[k] && k != 1)
                            out[std::string(s.name)] = kPowerSave[k];
                }),
            simWord<&SimVirtualDrive::access>("access", words(kAccess)),
            simWord<&SimVirtualDrive::state>("state", simLdStateNames()),
            simFlag<&SimVirtualDrive::consistent>("consistent"),
            simWord<&SimVirtualDrive::label>("label", words(kLabels)),
            simFlag<&SimVirtualDrive::pinnedCache>("pinnedCache"),
            simNum<&SimVirtualDrive::badBlocksCorrected>("badBlocksCorrected"),
            simNum<&SimVirtualDrive::badBlocksUncorrected>("badBlocksUncorrected"),
            simNum<&SimVirtualDrive::createdAt>("createdAt"),
            // Creation settings are written only where they differ from a drive described
            // without them.
            simFlag<&SimVirtualDrive::noBgi>("noBgi", true),
            simFlag<&SimVirtualDrive::unmap>("unmap", true),
            simFlag<&SimVirtualDrive::wsUnmap>("wsUnmap", true),
            simNum<&SimVirtualDrive::cacheBypassMode>("cacheBypassMode", 2, true),
            simNum<&SimVirtualDrive::cacheBypassSize>("cacheBypassSize", 4, true),
            simList<&SimVirtualDrive::operations, operationKeys>("operations", 8),
        },
        {{"array", "raid"}, "a virtual drive needs its array and RAID level"});
    return t;
}

const SimKeyTable<SimReceptacle>& receptacleKeys()
{
    static const SimKeyTable<SimReceptacle> t({
        simNum<&SimReceptacle::index>("index"),
        simText<&SimReceptacle::name>("name", 16),
        simNum<&SimReceptacle::location>("location"),
        simNum<&SimReceptacle::connectorType>("connectorType"),
        simNum<&SimReceptacle::connectorId>("connectorId"),
        simNum<&SimReceptacle::portWidthMapId>("portWidthMapId"),
    });
    return t;
}

// Device up to 31 and function up to 7 are the ranges of a PCI address, 5 and 3 bits wide. The id
// has a default from the list: placedList sets it to the entry's place before this table is read.
const SimKeyTable<SimFunction>& functionKeys()
{
    static const SimKeyTable<SimFunction> t({
        simFlag<&SimFunction::enabled>("enabled"),
        simFlag<&SimFunction::ioCapable>("ioCapable"),
        simFlag<&SimFunction::stateLocked>("stateLocked"),
        simNum<&SimFunction::firstDevice>("firstDevice"),
        simFlag<&SimFunction::reported>("reported"),
        simNum<&SimFunction::id>("id"),
        simNum<&SimFunction::seq>("seq"),
        simNum<&SimFunction::segment>("segment"),
        simNum<&SimFunction::bus>("bus"),
        simNum<&SimFunction::device>("device", 31),
        simNum<&SimFunction::function>("function", 7),
        simNum<&SimFunction::type>("type", 2),
        simFlag<&SimFunction::current>("current"),
        simFlag<&SimFunction::supervisor>("supervisor"),
        simText<&SimFunction::name>("name", 32),
    });
    return t;
}

const SimKeyTable<SimTimeouts>& timeoutKeys()
{
    static const SimKeyTable<SimTimeouts> t({
        simNum<&SimTimeouts::function>("function"),
        simNum<&SimTimeouts::taskMgmt>("taskMgmt"),
        simNum<&SimTimeouts::scsiIo>("scsiIo"),
        simNum<&SimTimeouts::smp>("smp"),
        simNum<&SimTimeouts::mgmt>("mgmt"),
        simNum<&SimTimeouts::nvme>("nvme"),
    });
    return t;
}

const SimKeyTable<SimBoard>& boardKeys()
{
    static const SimKeyTable<SimBoard> t({
        simText<&SimBoard::productName>("productName", 256),
        simText<&SimBoard::boardName>("boardName", 32),
        simText<&SimBoard::boardAssembly>("boardAssembly", 32),
        simText<&SimBoard::boardRevision>("boardRevision", 8),
        simText<&SimBoard::chipName>("chipName", 32),
        simText<&SimBoard::chipRevision>("chipRevision", 8),
        dateRow<&SimBoard::mfgYear, &SimBoard::mfgMonth, &SimBoard::mfgDay>("mfgDate"),
        dateRow<&SimBoard::reworkYear, &SimBoard::reworkMonth, &SimBoard::reworkDay>("reworkDate"),
        // Given, manufacturing page 2 flags it.
        simCustom<SimBoard>(
            "customSerial",
            [](const SimKeyDef& s, const SimJsonIn& in, SimBoard& b) {
                // Presence is remembered apart from the text, because an empty serial that was
                // given differs from none at all. The writer goes by this flag and not by the
                // length, so "customSerial": "" survives the state file.
                b.customSerialGiven = in.has(s.name);
                return in.text(s.name, b.customSerial, 32);
            },
            [](const SimKeyDef& s, const SimBoard& b, SimJson& out) {
                if (b.customSerialGiven)
                    out[std::string(s.name)] = b.customSerial;
            }),
        simNum<&SimBoard::nvdataVersion>("nvdataVersion"),
        simNum<&SimBoard::secureBootMode>("secureBootMode"),
        simNum<&SimBoard::pciSlot>("pciSlot"),
        simNum<&SimBoard::profileIdentifier>("profileIdentifier"),
    });
    return t;
}

constexpr size_t kMaxAnalyzerRegisters = 2048;  // two cores of 1024 words

const SimKeyTable<SimAnalyzer>& analyzerOwnerKeys()
{
    static const SimKeyTable<SimAnalyzer> t(
        {simNum<&SimAnalyzer::ownerHigh>("high"), simNum<&SimAnalyzer::ownerLow>("low")});
    return t;
}

// Uses the same pair type as the expander's memory words, but has a table of its own because its
// addresses are restricted.
const SimKeyTable<MemoryWord>& registerKeys()
{
    static const SimKeyTable<MemoryWord> t({
        simCustom<MemoryWord>(
            "address",
            [](const SimKeyDef& s, const SimJsonIn& in, MemoryWord& v) {
                if (!in.num(s.name, v.first))
                    return false;
                // A negative core number means that the address belongs to no core. The table has
                // no required keys, so an entry without an address is tested with the address it
                // starts with.
                return simAnalyzerCoreOf(v.first) >= 0 || in.failAt(s.name, "not in a PTrace core's registers");
            },
            &simkey::put<&MemoryWord::first>),
        simNum<&MemoryWord::second>("value"),
    });
    return t;
}

const SimKeyTable<SimAnalyzer>& analyzerKeys()
{
    static const SimKeyTable<SimAnalyzer> t({
        simNested<SimAnalyzer, analyzerOwnerKeys>("owner"),
        simNum<&SimAnalyzer::runningCores>("runningCores", 3),
        simCustom<SimAnalyzer>(
            "startStopPage",
            [](const SimKeyDef& s, const SimJsonIn& in, SimAnalyzer& a) {
                if (!in.has(s.name))
                    return true;
                // The count limit in numbers() refuses a page that is too long; the test after it
                // refuses one that is too short. An empty list is accepted and stands for no page,
                // which is also how the writer puts out a page never set.
                SimJsonIn page = in.at(s.name);
                if (!page.numbers(a.startStopPage, 255, PDI_PAGE3_BYTES))
                    return false;
                return a.startStopPage.empty() || a.startStopPage.size() == PDI_PAGE3_BYTES ||
                       page.fail("a start/stop page has 32 bytes");
            },
            &simkey::put<&SimAnalyzer::startStopPage>),
        simCustom<SimAnalyzer>(
            "registers",
            [](const SimKeyDef& s, const SimJsonIn& in, SimAnalyzer& a) {
                std::vector<MemoryWord> regs;
                if (!in.list(s.name, kMaxAnalyzerRegisters, regs,
                             [](const SimJsonIn& r, MemoryWord& v, size_t) { return registerKeys().read(r, v); }))
                    return false;
                // Stored by address, so a register listed twice keeps its later value. The limit
                // of entries applies to the list as given, before such repeats fall together.
                for (const auto& [address, value] : regs)
                    a.registers[address] = value;
                return true;
            },
            [](const SimKeyDef& s, const SimAnalyzer& a, SimJson& out) {
                SimJson regs = SimJson::array();
                for (const auto& w : a.registers)
                    regs.push_back(registerKeys().write(w));
                out[std::string(s.name)] = regs;
            }),
    });
    return t;
}

// Each name is checked against its own record's table, so a field of the dynamic information
// listed under "staticInfo" is refused.
const SimKeyTable<SimController>& notReportedKeys()
{
    static const SimKeyTable<SimController> t({
        namesRow<&SimController::staticNotReported, kQk8CtrlStaticInfoFieldTable>("staticInfo"),
        namesRow<&SimController::dynamicNotReported, kQk8CtrlDynamicInfoFieldTable>("dynamicInfo"),
        namesRow<&SimController::psocNotReported, kQk8CtrlPsocInfoFieldTable>("psocInfo"),
    });
    return t;
}

const SimKeyTable<SimController>& propertyKeys()
{
    static const SimKeyTable<SimController> t({
        fieldsRow<&SimController::properties, kQk8CtrlPropertiesFieldTable>("values"),
        simCustom<SimController>(
            "defaults",
            [](const SimKeyDef& s, const SimJsonIn& in, SimController& c) {
                // Records whether the key was there, for the "properties" row of the controller,
                // which copies the values into the defaults only when it was not. An empty object
                // counts as given and leaves the controller without defaults from the values.
                c.defaultsGiven = in.has(s.name);
                return !c.defaultsGiven ||
                       fields(in.at(s.name), kQk8CtrlPropertiesFieldTable, c.propertyDefaults, false);
            },
            [](const SimKeyDef& s, const SimController& c, SimJson& out) {
                // Always written. A state file therefore always counts as giving its defaults, and
                // property values changed since the description was read do not become the
                // defaults on the next read.
                out[std::string(s.name)] = fieldsToJson(c.propertyDefaults);
            }),
        namesRow<&SimController::propertiesNotReported, kQk8CtrlPropertiesFieldTable>("notReported"),
        namesRow<&SimController::propertiesLocked, kQk8CtrlPropertiesFieldTable>("locked"),
        fieldsRow<&SimController::propertiesModifiable, kQk8CtrlPropertiesFieldTable>("modifiable"),
        simText<&SimController::propertiesName>("name", 32),
        simText<&SimController::propertiesDefaultName>("defaultName", 32),
    });
    return t;
}

const SimKeyTable<SimController>& compatibilityKeys()
{
    static const SimKeyTable<SimController> t({
        simNumbers<&SimController::compatibilityErrors>("errors", 31),
        simNumbers<&SimController::compatibilityWarnings>("warnings", 31),
    });
    return t;
}

// A list of the controller's objects whose entries default their number to their place.
template <auto M, auto Table, auto Number>
SimKeyRow<SimController> placedList(std::string_view name, size_t max)
{
    using E = typename simkey::Element<simkey::FieldOf<M>>::Type;
    return simCustom<SimController>(
        name,
        [](const SimKeyDef& s, const SimJsonIn& in, SimController& c) {
            return in.list(s.name, s.max, c.*M, [](const SimJsonIn& e, E& v, size_t i) {
                // Set before the entry's own keys are read, so that a given number overrides the
                // place. Without keys the third entry gets number 2. Nothing here stops a given
                // number from equaling the place of another entry.
                v.*Number = static_cast<simkey::FieldOf<Number>>(i);
                return Table().read(e, v);
            });
        },
        [](const SimKeyDef& s, const SimController& c, SimJson& out) {
            out[std::string(s.name)] = Table().write(c.*M);
        },
        max);
}

// Reads the drives in two passes: the first takes every entry and notes the ids given, the second
// numbers the rest. One pass would not do, as an early drive without an id could take one that a
// later entry names.
bool drivesOf(const SimJsonIn& in, SimController& c)
{
    if (!in.has("drives"))
        return true;
    SimJsonIn list = in.at("drives");
    if (!list.isArray(kMaxDrives))
        return false;
    // Runs parallel to c.drives, one entry for each drive read. The second pass uses one index for
    // both and for the JSON list, so c.drives has to be empty on entry; simControllerFromJson sees
    // to that by starting from a fresh controller.
    std::vector<bool> given;
    std::set<U16> taken;
    // SES devices share the id range with the drives, so their ids are taken before any drive is
    // numbered. This needs the enclosures to have been read, which the order of rows in
    // controllerKeys provides.
    for (const SimEnclosure& e : c.enclosures)
        taken.insert(e.sesId);
    for (size_t i = 0; i < list.size(); ++i) {
        SimDrive d;
        if (!driveKeys().read(list.at(i), d))
            return false;
        bool hasId = list.at(i).has("id");
        if (hasId)
            taken.insert(d.id);
        given.push_back(hasId);
        c.drives.push_back(std::move(d));
    }
    // Drives without an id take the lowest free ones, in order.
    U16 next = 0;
    for (size_t i = 0; i < c.drives.size(); ++i) {
        if (given[i])
            continue;
        // With SES id 1 taken and three drives, of which only the second gives an id, 0, the first
        // gets 2 and the third 3. `next` never goes back, which holds because every id below it is
        // already in the set.
        while (taken.count(next))
            ++next;
        // Tested after the search and before the id is stored, so 2047 is still handed out and
        // 2048 never is.
        if (next > kMaxDeviceId)
            return list.at(i).fail("no device id left");
        c.drives[i].id = next;
        taken.insert(next);
    }
    return true;
}

// Drive references are read by the readers of the lists below, before the other keys:
// they name drives of the controller.
const SimKeyTable<SimHotSpare>& hotSpareKeys()
{
    // The drive is a known and required key, but its row has no reader. The controller's
    // "hotSpares" row resolves it, since only there are the drives at hand.
    static const SimKeyTable<SimHotSpare> t(
        {
            simCustom<SimHotSpare>("drive", nullptr, &simkey::put<&SimHotSpare::drive>),
            simFlag<&SimHotSpare::enclAffinity>("enclAffinity"),
            simNumbers<&SimHotSpare::arrays>("arrays", 0xFFFF),
        },
        {{"drive"}, "a hot spare needs its drive"});
    return t;
}

// A drive of a foreign configuration that cannot be imported, and why.
using NonImportable = std::pair<U16, U32>;

// Shaped like the hot spare table: the drive is required here and resolved by the "foreignConfigs"
// row, while the reason is read by the table itself.
const SimKeyTable<NonImportable>& nonImportableKeys()
{
    static const SimKeyTable<NonImportable> t(
        {
            simCustom<NonImportable>("drive", nullptr, &simkey::put<&NonImportable::first>),
            simNum<&NonImportable::second>("reason", 8),
        },
        {{"drive"}, "a drive that cannot be imported needs its drive"});
    return t;
}

const SimKeyTable<SimForeignConfig>& foreignConfigKeys()
{
    using F = SimForeignConfig;
    // No key is required, so an empty configuration is accepted. The two rows without a reader
    // both name drives of the controller and are read by hand in the "foreignConfigs" row; a
    // reader added here would fill the lists a second time.
    static const SimKeyTable<F> t({
        simCustom<F>(
            "drives", nullptr,
            [](const SimKeyDef& s, const F& f, SimJson& out) { out[std::string(s.name)] = refsToJson(f.drives); }),
        simNum<&F::virtualDrives>("virtualDrives", 255),
        simNum<&F::raid>("raid"),
        simCustom<F>("nonImportable", nullptr,
                     [](const SimKeyDef& s, const F& f, SimJson& out) {
                         out[std::string(s.name)] = nonImportableKeys().write(f.nonImportable);
                     }),
    });
    return t;
}

// The controller's keys, read in this order: the objects after what describes the
// controller itself, drives after enclosures, the objects naming drives after them.
const SimKeyTable<SimController>& controllerKeys()
{
    using C = SimController;
    static const SimKeyTable<C> t({
        simCustom<C>(
            "energyPack",
            [](const SimKeyDef& s, const SimJsonIn& in, C& c) {
                return !in.has(s.name) || simEnergyPackFromJson(in.at(s.name), c.energyPack);
            },
            [](const SimKeyDef& s, const C& c, SimJson& out) {
                out[std::string(s.name)] = simEnergyPackToJson(c.energyPack);
            }),
        simCustom<C>(
            "sasPhys", [](const SimKeyDef&, const SimJsonIn& in, C& c) { return simSasPhysFromJson(in, c.sasPhys); },
            [](const SimKeyDef& s, const C& c, SimJson& out) {
                out[std::string(s.name)] = simSasPhysToJson(c.sasPhys);
            }),
        simCustom<C>(
            "pcieLanes",
            [](const SimKeyDef&, const SimJsonIn& in, C& c) { return simPcieLanesFromJson(in, c.pcieLanes); },
            [](const SimKeyDef& s, const C& c, SimJson& out) {
                out[std::string(s.name)] = simPcieLanesToJson(c.pcieLanes);
            }),
        simCustom<C>(
            "pcieLinks",
            [](const SimKeyDef&, const SimJsonIn& in, C& c) { return simPcieLinksFromJson(in, c.pcieLinks); },
            [](const SimKeyDef& s, const C& c, SimJson& out) {
                out[std::string(s.name)] = simPcieLinksToJson(c.pcieLinks);
            }),
        simObject<&C::features, simFeatureKeys>("features"),
        simObject<&C::flash, simFlashKeys>("flash", [](const C& c) { return c.flash.empty(); }),
        simList<&C::diagBuffers, simDiagBufferKeys>("diagBuffers", 8, true),
        simFlag<&C::terminalLogCleared>("terminalLogCleared", true),
        simFlag<&C::directAttach>("directAttach", true),
        simFlag<&C::pcieSwitch>("pcieSwitch", true),
        simCustom<C>(
            "analyzer",
            [](const SimKeyDef& s, const SimJsonIn& in, C& c) {
                return !in.has(s.name) || analyzerKeys().read(in.at(s.name), c.analyzer);
            },
            [](const SimKeyDef& s, const C& c, SimJson& out) {
                // An analyzer in its empty state is left out, so reading the file gives back the
                // same empty one.
                if (!c.analyzer.empty())
                    out[std::string(s.name)] = analyzerKeys().write(c.analyzer);
            }),
        simObject<&C::board, boardKeys>("board"),
        simNumbers<&C::missingPreservedCache>("preservedCacheMissing", 0xFFFF, 256, true),
        fieldsRow<&C::staticInfo, kQk8CtrlStaticInfoFieldTable>("staticInfo"),
        fieldsRow<&C::dynamicInfo, kQk8CtrlDynamicInfoFieldTable, true>("dynamicInfo"),
        fieldsRow<&C::oemInfo, kQk8CtrlOemInfoFieldTable>("oemInfo"),
        // Given, the board microcontroller is present.
        simCustom<C>(
            "psocInfo",
            [](const SimKeyDef& s, const SimJsonIn& in, C& c) {
                // Presence is the information here: "psocInfo": {} describes a controller that has
                // the microcontroller but none of its fields set. The writer tests the flag and
                // not the fields to keep that case.
                c.psoc = in.has(s.name);
                return !c.psoc || fields(in.at(s.name), kQk8CtrlPsocInfoFieldTable, c.psocInfo, false);
            },
            [](const SimKeyDef& s, const C& c, SimJson& out) {
                if (c.psoc)
                    out[std::string(s.name)] = fieldsToJson(c.psocInfo);
            }),
        simNested<C, notReportedKeys>("notReported"),
        simText<&C::serialNumber>("serialNumber", 32),
        simText<&C::packageVersion>("packageVersion", 127),
        simText<&C::oemSerialNumber>("oemSerialNumber", 32),
        simText<&C::psocPartNumber>("psocPartNumber", 32),
        simNum<&C::sasAddress>("sasAddress"),
        simNum<&C::phys>("phys", 64),
        simNum<&C::ref>("reference"),
        simCustom<C>(
            "nextVdIdentity",
            [](const SimKeyDef& s, const SimJsonIn& in, C& c) {
                // 0 stands for not given and passes. This is only the lower bound; whether the
                // number lies above all identities in use is tested by nextIdentity, once the
                // virtual drives are read. The row has to come before theirs, or the given value
                // would overwrite the one worked out.
                if (!in.num(s.name, c.nextVdIdentity, 0xFFFFFF))
                    return false;
                return c.nextVdIdentity == 0 || c.nextVdIdentity >= kFirstNewVdIdentity ||
                       in.failAt(s.name, "below the identities of new virtual drives (256)");
            },
            [](const SimKeyDef& s, const C& c, SimJson& out) { out[std::string(s.name)] = c.nextVdIdentity; }),
        simNum<&C::lunLimit>("lunLimit", 255),
        simList<&C::receptacles, receptacleKeys>("receptacles", kMaxList),
        simNum<&C::clockMs>("clock"),
        // The host's time of the reading: a description's clock (or, without one, the
        // host's own time) is read when the description is, and runs from there.
        simCustom<C>(
            "clockAt",
            [](const SimKeyDef& s, const SimJsonIn& in, C& c) {
                // A state file has this key, so the old reading is kept and the host time since
                // then counts as elapsed. Without it the reading is taken now. The "clock" row has
                // run by then, so clockMs is replaced only when the description had no clock.
                if (in.has(s.name))
                    return in.num(s.name, c.clockAtMs);
                c.clockAtMs = simHostMs();
                if (!in.has("clock"))
                    c.clockMs = c.clockAtMs;
                return true;
            },
            [](const SimKeyDef& s, const C& c, SimJson& out) { out[std::string(s.name)] = c.clockAtMs; }),
        simNum<&C::workMarkMs>("workMark", kSimLatestMs),
        simNum<&C::settledMs>("settled", kSimLatestMs),
        simCustom<C>(
            "pages", [](const SimKeyDef&, const SimJsonIn& in, C& c) { return simPagesFromJson(in, c); },
            [](const SimKeyDef& s, const C& c, SimJson& out) {
                out[std::string(s.name)] = simPageKeys().write(c.pages);
            }),
        // Without defaults the defaults are the values first described.
        simCustom<C>(
            "properties",
            [](const SimKeyDef& s, const SimJsonIn& in, C& c) {
                // The nested table fills the controller directly and sets defaultsGiven, so it
                // must run before the tests below. A description with values but no "defaults"
                // gets a copy of those values. With no "properties" at all, both sides stay empty
                // until pinStrips fills in what the virtual drives imply.
                if (in.has(s.name) && !propertyKeys().read(in.at(s.name), c))
                    return false;
                if (!c.defaultsGiven)
                    c.propertyDefaults = c.properties;
                // The default's name follows the same idea, but is decided by the key itself. A
                // defaultName given as an empty text is thus kept and not replaced by the name.
                if (!in.has(s.name) || !in.at(s.name).has("defaultName"))
                    c.propertiesDefaultName = c.propertiesName;
                return true;
            },
            [](const SimKeyDef& s, const C& c, SimJson& out) { out[std::string(s.name)] = propertyKeys().write(c); }),
        simNested<C, compatibilityKeys>("compatibility"),
        simCustom<C>(
            "commandTimeouts",
            [](const SimKeyDef& s, const SimJsonIn& in, C& c) {
                // The flag separates timeouts that were given from the values the member starts
                // with, and the writer goes by it. An empty object therefore still counts as
                // given.
                c.timeoutsGiven = in.has(s.name);
                return !c.timeoutsGiven || timeoutKeys().read(in.at(s.name), c.timeouts);
            },
            [](const SimKeyDef& s, const C& c, SimJson& out) {
                if (c.timeoutsGiven)
                    out[std::string(s.name)] = timeoutKeys().write(c.timeouts);
            }),
        placedList<&C::functions, functionKeys, &SimFunction::id>("functions", 16),
        simList<&C::enclosures, enclosureKeys>("enclosures", kMaxEnclosures),
        simCustom<C>(
            "drives", [](const SimKeyDef&, const SimJsonIn& in, C& c) { return drivesOf(in, c); },
            [](const SimKeyDef& s, const C& c, SimJson& out) {
                out[std::string(s.name)] = driveKeys().write(c.drives);
            }),
        simCustom<C>(
            "arrays",
            [](const SimKeyDef& s, const SimJsonIn& in, C& c) {
                return in.list(s.name, kMaxArrays, c.arrays, [&](const SimJsonIn& a, SimArray& arr, size_t i) {
                    // The place in the list is the default index, put in before the keys are read.
                    // The references follow the table's read, so unknown keys in the entry are
                    // reported before a drive that cannot be found.
                    arr.index = static_cast<U16>(i);
                    return arrayKeys().read(a, arr) && driveRefs(a.at("drives"), c, arr.drives);
                });
            },
            [](const SimKeyDef& s, const C& c, SimJson& out) {
                out[std::string(s.name)] = arrayKeys().write(c.arrays);
            }),
        simCustom<C>(
            "virtualDrives",
            [](const SimKeyDef& s, const SimJsonIn& in, C& c) {
                return in.list(s.name, kMaxVirtualDrives, c.virtualDrives,
                               [](const SimJsonIn& v, SimVirtualDrive& vd, size_t i) {
                                   // Defaults that depend on the place, or on the key being
                                   // absent, go in before the keys are read. The second entry
                                   // without a targetId becomes 1, and its state stays marked
                                   // until simControllerFromJson works it out.
                                   vd.targetId = static_cast<U16>(i);
                                   vd.state = kStateNotGiven;
                                   if (!virtualDriveKeys().read(v, vd))
                                       return false;
                                   // Has to follow the read, because the target id may be given in
                                   // the object: an entry with "targetId": 7 and no identity gets
                                   // identity 7. nextIdentity runs only after the whole list, when
                                   // no identity is left open.
                                   if (vd.identity == kSimIdentityNotGiven)
                                       vd.identity = vd.targetId;
                                   return true;
                               }) &&
                       nextIdentity(in, c);
            },
            [](const SimKeyDef& s, const C& c, SimJson& out) {
                out[std::string(s.name)] = virtualDriveKeys().write(c.virtualDrives);
            }),
        simCustom<C>(
            "hotSpares",
            [](const SimKeyDef& s, const SimJsonIn& in, C& c) {
                // The table's steps are called one by one here, so that the drive reference can be
                // resolved among them with the controller at hand. required() comes before
                // driveRef, so a missing drive gets the message about the key and not one about a
                // bad reference.
                const SimKeyTable<SimHotSpare>& t = hotSpareKeys();
                return in.list(s.name, kMaxList, c.hotSpares, [&](const SimJsonIn& e, SimHotSpare& hs, size_t) {
                    return t.known(e) && t.required(e) && driveRef(e.at("drive"), c, hs.drive) && t.readValues(e, hs);
                });
            },
            [](const SimKeyDef& s, const C& c, SimJson& out) {
                out[std::string(s.name)] = hotSpareKeys().write(c.hotSpares);
            }),
        simCustom<C>(
            "foreignConfigs",
            [](const SimKeyDef& s, const SimJsonIn& in, C& c) {
                const SimKeyTable<SimForeignConfig>& t = foreignConfigKeys();
                const SimKeyTable<NonImportable>& n = nonImportableKeys();
                return in.list(
                    s.name, kMaxList, c.foreignConfigs, [&](const SimJsonIn& f, SimForeignConfig& fc, size_t) {
                        // Takes the table's steps singly, as for the hot spares, but without
                        // required(), since this table demands no key. The inner list does the
                        // same for each drive that cannot be imported, and there the drive is
                        // required. Any step that fails ends the whole read.
                        return t.known(f) && driveRefs(f.at("drives"), c, fc.drives) && t.readValues(f, fc) &&
                               f.list("nonImportable", kMaxList, fc.nonImportable,
                                      [&](const SimJsonIn& e, NonImportable& p, size_t) {
                                          return n.known(e) && n.required(e) && driveRef(e.at("drive"), c, p.first) &&
                                                 n.readValues(e, p);
                                      });
                    });
            },
            [](const SimKeyDef& s, const C& c, SimJson& out) {
                out[std::string(s.name)] = foreignConfigKeys().write(c.foreignConfigs);
            }),
        simObject<&C::events, simEventLogKeys>("events"),
    });
    return t;
}

}  // namespace

namespace {

// The strips its virtual drives have are offered for their medium, also once they are
// gone, and the one most of them on a medium have is its default there (unless given,
// locked or not reported).
void pinStrips(SimController& c)
{
    // Hides the file's kMedia, which has no NVMe entry. The order has to match the medium numbers
    // from simVdMedium, which index `held`, and the words are parts of the field names built
    // below.
    static const char* const kMedia[] = {"HDD", "SSD", "NVMe"};
    U32 held[3][3] = {};  // by medium: 64, 128, 256 KiB
    for (const SimVirtualDrive& vd : c.virtualDrives)
        for (size_t k = 0; k < 3; ++k)
            held[simVdMedium(c, vd)][k] += vd.stripKiB == 64u << k;
    // True if the list has the name itself or a "*", which covers every field. Used for both the
    // unreported and the locked properties.
    auto listed = [](const std::vector<std::string>& names, const std::string& n) {
        return std::find(names.begin(), names.end(), n) != names.end() ||
               std::find(names.begin(), names.end(), "*") != names.end();
    };
    for (size_t m = 0; m < 3; ++m) {
        // 3 is one past the last strip index and means that no virtual drive of this medium has a
        // counted strip. The test for it must come before held[m][most] is read, as the index
        // would lie outside the row.
        size_t most = 3;
        for (size_t k = 0; k < 3; ++k) {
            if (!held[m][k])
                continue;
            // For an SSD and k = 1 this is "stripSizeSSD.stripSize128K". The result of the lookup
            // is used without a test, so every name that can be built here has to exist in the
            // static information table. A value the description gave for the field, even 0, is
            // left alone.
            const std::string bit = "stripSize" + std::string(kMedia[m]) + ".stripSize" + std::to_string(64 << k) + "K";
            if (!c.staticInfo.has(bit))
                c.staticInfo.set(*qk8FindField(kQk8CtrlStaticInfoFieldTable, bit), 1);
            // A strictly greater count is needed to replace the choice, so a tie goes to the
            // smaller strip: two drives at 64 KiB and two at 128 KiB make 64 KiB the default.
            if (most == 3 || held[m][k] > held[m][most])
                most = k;
        }
        const std::string field = "ldDefault" + std::string(kMedia[m]) + ".stripSize";
        // Leaves the defaults alone, but only after the supported strip sizes were marked above,
        // which happens in either case.
        if (most == 3 || listed(c.propertiesNotReported, field) || listed(c.propertiesLocked, field))
            continue;
        const QK8_FIELD& f = *qk8FindField(kQk8CtrlPropertiesFieldTable, field);
        const U32 code = static_cast<U32>(7 + most);  // a strip of 2^(code - 1) KiB
        // Values and defaults are filled separately, because either may have been given without
        // the other. A description with its own current strip but no default still gets the
        // default derived here.
        if (!c.properties.has(field))
            c.properties.set(f, code);
        if (!c.propertyDefaults.has(field))
            c.propertyDefaults.set(f, code);
    }
}

}  // namespace

// Reads all keys, checks the model as a whole, then adds what follows from it: missing drives, the
// states of virtual drives, supported levels and strips. The derived steps come after validation
// because they look up the objects that others name. On false the reason is with `in`, and `c` is
// only partly filled.
bool simControllerFromJson(const SimJsonIn& in, SimController& c)
{
    // Starts afresh because the readers add to lists and take the members' first values as
    // defaults. What the caller had in `c` is gone even when the read fails, so a model still in
    // use should be read into another object.
    c = SimController{};
    if (!controllerKeys().read(in, c))
        return false;
    std::string why;
    // The two checks share `why`; the second runs only if the first passed, so the text always
    // belongs to the check that failed.
    if (!simValidateController(c, why) || !simValidateDevices(c, why))
        return in.fail(why);
    // Done before the loop below, so that the states worked out there already take the missing
    // drives into account.
    for (SimDrive& d : c.drives)
        if (d.activity.missing)
            simMarkMissing(c, d);
    // A state given has to be the one the members give.
    for (size_t i = 0; i < c.virtualDrives.size(); ++i) {
        SimVirtualDrive& vd = c.virtualDrives[i];
        // A state in the input is a claim to be checked, not a setting. If it differs from what
        // the members give, the read fails with both names; if it was left out, the derived one is
        // stored. The marker is tested first because it is no index into the state names.
        U8 follows = simVdState(c, vd);
        if (vd.state != kStateNotGiven && vd.state != follows)
            return in.fail("virtualDrives[" + std::to_string(i) + "].state: " + simLdStateNames()[vd.state] +
                           ", but its members make it " + simLdStateNames()[follows]);
        vd.state = follows;
    }
    // The levels of its virtual drives are levels it supports, also once they are gone.
    for (const SimVirtualDrive& vd : c.virtualDrives) {
        // Spans turn a level into its nested form: raid 5 with spans marks raidLevel_50, without
        // them raidLevel_5. The last branch stands for raid 6, as the "raid" key admits only 0, 1,
        // 5 and 6.
        const bool spanned = !vd.spans.empty();
        const char* level = vd.raid == 0   ? (spanned ? "raidLevels.raidLevel_00" : "raidLevels.raidLevel_0")
                            : vd.raid == 1 ? (spanned ? "raidLevels.raidLevel_10" : "raidLevels.raidLevel_1")
                            : vd.raid == 5 ? (spanned ? "raidLevels.raidLevel_50" : "raidLevels.raidLevel_5")
                                           : (spanned ? "raidLevels.raidLevel_60" : "raidLevels.raidLevel_6");
        // A level the description states itself is not overridden, even when it is 0. The marks go
        // into staticInfo and so into the state file, which is what keeps them when the virtual
        // drive is deleted later.
        if (!c.staticInfo.has(level))
            c.staticInfo.set(*qk8FindField(kQk8CtrlStaticInfoFieldTable, level), 1);
    }
    // Comes after the properties were read and copied to the defaults, so it fills only the gaps
    // that remain.
    pinStrips(c);
    return true;
}

// Writes through the same table that reads, so a key added there with both functions is covered in
// both directions. Rows without a writer, such as "percent", are input forms only; their values
// appear under the key that stores them.
SimJson simControllerToJson(const SimController& c)
{
    return controllerKeys().write(c);
}

// Gives one list of the key tables, each with a readable name, for code that needs to go through
// the accepted keys. A table is not found by itself: a new one has to be entered here, or it is
// missing from the list although reading and writing work.
const std::vector<SimKeyTableView>& simModelKeyTables()
{
    // Built on the first call and kept for the life of the program, so the reference returned
    // stays valid.
    static const std::vector<SimKeyTableView> views = [] {
        std::vector<SimKeyTableView> v = {
            simKeyView<SimSesType, sesTypeKeys>("SES element type"),
            simKeyView<SimExpanderRegion, regionKeys>("expander flash region"),
            simKeyView<SimExpanderPage, expanderPageKeys>("expander configuration page"),
            simKeyView<MemoryWord, memoryWordKeys>("expander memory word"),
            simKeyView<SimExpander, expanderKeys>("expander"),
            simKeyView<SimEnclosure, enclosureKeys>("enclosure"),
            simKeyView<SimHealth::SelfTest, selfTestKeys>("self-test"),
            simKeyView<SimHealth, healthKeys>("drive health"),
            simKeyView<SimSecret, simSecretKeys>("secret"),
            simKeyView<SimSecurity, securityKeys>("drive security"),
            simKeyView<SimFips, fipsKeys>("compliance descriptor"),
            simKeyView<SimDrive, alternatePathKeys>("alternate path"),
            simKeyView<SimDrive, unusableKeys>("unusable reason"),
            simKeyView<SimDrive, driveKeys>("drive"),
            simKeyView<SimLostMember, lostKeys>("lost member"),
            simKeyView<SimArray, arrayKeys>("array"),
            simKeyView<SimOperation, operationKeys>("operation"),
            simKeyView<SimVirtualDrive, virtualDriveKeys>("virtual drive"),
            simKeyView<SimReceptacle, receptacleKeys>("receptacle"),
            simKeyView<SimFunction, functionKeys>("function"),
            simKeyView<SimTimeouts, timeoutKeys>("command timeouts"),
            simKeyView<SimBoard, boardKeys>("board"),
            simKeyView<SimAnalyzer, analyzerOwnerKeys>("analyzer owner"),
            simKeyView<MemoryWord, registerKeys>("analyzer register"),
            simKeyView<SimAnalyzer, analyzerKeys>("analyzer"),
            simKeyView<SimController, notReportedKeys>("not reported"),
            simKeyView<SimController, propertyKeys>("properties"),
            simKeyView<SimController, compatibilityKeys>("compatibility"),
            simKeyView<SimHotSpare, hotSpareKeys>("hot spare"),
            simKeyView<NonImportable, nonImportableKeys>("drive not importable"),
            simKeyView<SimForeignConfig, foreignConfigKeys>("foreign configuration"),
            simKeyView<SimController, controllerKeys>("controller"),
        };
        // The other parts of the model append their own tables to the same list, after the ones
        // named above.
        simDeviceKeyTables(v);
        simFeatureKeyTables(v);
        simLogKeyTables(v);
        simPageKeyTables(v);
        return v;
    }();
    return views;
}

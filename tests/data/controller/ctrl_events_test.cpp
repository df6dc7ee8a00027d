// The controller's event log: one table of events rendered on screen and into a file
// (they differ in two argument types), the header's edges, a file refusing writes;
// then the listings against the simulated host: more than one page, sequence numbers
// wrapping past 0xFFFFFFFF, the latest N, a class filter, the consistency-check
// events of chosen virtual drives, and the acknowledgement's refusals and its wait
// for the controller to fault.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "arklib/events/Ak8Events.h"
#include "base/FileIO.h"
#include "base/System.h"
#include "data/CtrlSimSupport.h"
#include "data/ShowTestSupport.h"
#include "data/config/ConfigDataManager.h"
#include "data/controller/CtrlEventTexts.h"
#include "data/drive/DriveDataManager.h"
#include "data/volume/VolumeDataManager.h"
#include "facade/ArkLIBFacadeCtrl.h"
#include "grammar/KeyValue.h"
#include "grammar/TokenNumbers.h"
#include "output/CtPrint.h"
#include "output/OutputCapture.h"
#include "output/messages/Resource.h"
#include "platform/sim/SimHost.h"
#include "support/WatchedSleep.h"
#include "wire/Ak8EventRecords.h"
#include "wire/qk8/EventArgs.h"

namespace ctrltest {
namespace {

// One event as the listing hands it to a renderer.
struct Event {
    // Both renderers take the info by value in this struct, while the description and the
    // arguments are raw byte buffers, because each is a short header followed by data whose length
    // varies from event to event.
    _AK8_EVENT_INFO info{};
    std::vector<U8> desc;  // the description entry
    std::vector<U8> args;  // the argument entry, its header first
    _AK8_EVENT_FORMAT_STRING fmt{};

    // The defaults match kHeader: sequence number 7, stamp 500, code 30, class 2, locale 2 and no
    // description. A case that changes one of them has to change the expected header too.
    Event(U16 type, std::vector<U8> data, U16 code = 30, U8 eventClass = 2, const std::string& text = "")
    {
        info.seqNumber = 7;
        info.timeStampUTC = 500;
        info.eventCode = code;
        info.eventArgType = type;
        info.eventClass = eventClass;
        info.eventLocale = 2;
        // The stored length counts the terminating zero, so "abc" gives 4. An empty text gives
        // length 0 rather than 1, and the renderer then shows "Unknown" as the description.
        const U16 length = text.empty() ? 0 : static_cast<U16>(text.size() + 1);
        // Four bytes come before the text: the 16-bit length and two that stay zero. With no text
        // the entry is those four bytes alone.
        desc.assign(4 + length, 0);
        memcpy(desc.data(), &length, 2);
        memcpy(desc.data() + 4, text.c_str(), length);
        _AK8_API_HEADER h{};
        // The size counts the 8 header bytes as well as the data. The renderer is held to it: the
        // hex dump case claims 200 bytes inside a 4-byte argument and still prints just the two
        // that are there.
        h.availableSizeInBytes = static_cast<U32>(8 + data.size());
        args.assign(reinterpret_cast<U8*>(&h), reinterpret_cast<U8*>(&h) + 8);
        args.insert(args.end(), data.begin(), data.end());
    }
    // This pointer and the one below look straight into the vectors, so they hold only while the
    // event lives and its buffers are not resized.
    _AK8_EVENT_DESCRIPTION* d() { return reinterpret_cast<_AK8_EVENT_DESCRIPTION*>(desc.data()); }
    _AK8_EVT_ARG_DATA* a() { return reinterpret_cast<_AK8_EVT_ARG_DATA*>(args.data()); }
};

// Argument bytes made at offsets.
class Bytes {
 public:
    // The buffer starts as zeros, so a field that a case does not set reads as 0, which several
    // printers show as a dash or leave out.
    explicit Bytes(size_t size) : b_(size, 0) {}
    // The template argument sets how many bytes are written, so callers spell it out: at<U16>(0,
    // 3) fills two bytes and leaves the third alone. The copy works at unaligned offsets such as
    // 17. The offset plus the value's size must fit in the size given to the constructor.
    template <typename T>
    Bytes& at(size_t offset, T value)
    {
        memcpy(b_.data() + offset, &value, sizeof value);
        return *this;
    }
    // No terminating zero is written. A text shorter than its field ends at the zeros already
    // there; one that fills its field runs straight into the next, and the printer has to stop at
    // the field's width.
    Bytes& text(size_t offset, const std::string& t)
    {
        memcpy(b_.data() + offset, t.data(), t.size());
        return *this;
    }
    // The implicit conversion lets a chain of at() and text() calls stand directly in the case
    // table, where a vector is expected.
    operator std::vector<U8>() const { return b_; }

 private:
    std::vector<U8> b_;
};

// A drive: persistent id 12, enclosure 252, slot 3, and a SAS address when given.
Bytes pd(size_t size, U64 sasAddress = 0, size_t at = 0)
{
    Bytes b(size);
    // The address block starts 4 bytes into the record, with the enclosure 8 bytes into it, the
    // slot 32 (4 + 32 = 36) and the SAS address 36 (4 + 36 = 40). The record ends at 48, so size
    // must be at least at + 48; cases with further fields put them from 48 on.
    b.at<U16>(at, 12).at<U16>(at + 4 + 8, 252).at<U16>(at + 36, 3).at<U64>(at + 40, sasAddress);
    return b;
}

// There is no SAS address line here, since an address of 0 is not printed. The case that sets one
// appends the line itself.
const char* const kPd = "Device ID: 12\nEnclosure Index: 252\nSlot Number: 3\n";

// A drive unit: persistent id 12, enclosure 252, slot 3, namespace and LUN bytes.
Bytes pdAu(size_t size, U32 ns, U8 lun0, U8 lun1)
{
    Bytes b(size);
    // The namespace and LUN push the address block from 4 to 16, but the distances inside it are
    // those of pd: the enclosure at 16 + 8 = 24 and the slot at 16 + 32 = 48.
    b.at<U16>(0, 12).at<U32>(4, ns).at<U8>(8, lun0).at<U8>(9, lun1).at<U16>(16 + 8, 252).at<U16>(48, 3);
    return b;
}

// Renders hand-made events without a simulated host. The printer, the resource pointer, the
// managers and the time zone are process-wide, so SetUp points them at this test and TearDown puts
// them back for the tests that follow.
class EventTextTest : public ::testing::Test {
 protected:
    void SetUp() override
    {
        CtrlDataManager::resetForTest();
        OsCtPrint::resetForTest();
        OsCtPrint::setScreenForTest(screen_.stream());
        CtPrint::getInstance()->setDisplayValue(CtPrint::SCREEN_OUTPUT);
        saved_ = gResStr;
        gResStr = Resource::getInstance();
        // mkdtemp writes the generated name over the six X characters, so the template must be a
        // writable array and not a pointer to a literal.
        char tmpl[] = "/tmp/evttext.XXXXXX";
        dir_ = mkdtemp(tmpl);
        path_ = dir_ + "/events.txt";
        const char* zone = getenv("TZ");
        // The value is copied at once, because the setenv call below may invalidate the string
        // that getenv returned.
        savedZone_ = zone != nullptr ? zone : "";
        // Calendar stamps are rendered in local time, so a fixed zone keeps the expected date the
        // same on any machine. tzset makes the C library take up the change.
        setenv("TZ", "UTC", 1);
        tzset();
    }
    void TearDown() override
    {
        OsCtPrint::resetForTest();
        gResStr = saved_;
        CtrlDataManager::resetForTest();
        // The file goes first, as a directory can be removed only when it is empty.
        std::remove(path_.c_str());
        std::remove(dir_.c_str());
        setenv("TZ", savedZone_.c_str(), 1);
        tzset();
    }
    CtrlDataManager* m() { return CtrlDataManager::getInstance(ctrl_.get()); }
    std::string onScreen(Event& e)
    {
        // The capture keeps growing over the whole test, so the length before the call marks where
        // this event's text begins. Without it the second case of a table would be compared with
        // the text of the first as well.
        size_t before = screen_.text().size();
        EXPECT_EQ(m()->logEventDetail(&e.info, e.d(), e.a(), &e.fmt), 0);
        return screen_.text().substr(before);
    }
    std::string inFile(Event& e)
    {
        // The file is opened for appending, so what an earlier case wrote has to be deleted first.
        std::remove(path_.c_str());
        FileHandle* f = FileIO::getInstance()->fopen(path_.c_str(), "a+");
        EXPECT_NE(f, nullptr);
        EXPECT_EQ(m()->logEventDetailToFile(&e.info, e.d(), e.a(), &e.fmt, f), 0);
        // Closing comes before reading back, so that text still held in a buffer has reached the
        // file.
        FileIO::getInstance()->fclose(f);
        std::ifstream in(path_);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

    ScreenCapture screen_;
    TestController ctrl_{0};
    Resource* saved_ = nullptr;
    std::string dir_, path_, savedZone_;
};

// This is the header of an Event built with its defaults. The stamp 500 is small enough to count
// as time since boot and prints in hexadecimal: 500 = 0x1f4.
const std::string kHeader =
    "\n\nSequence Number: 7\nTime(Milliseconds after boot): 0x1f4\nCode: 30\nClass: Informational\nLocale: 2\n"
    "Event Description: Unknown\nEvent Data:\n===========\n";

TEST_F(EventTextTest, EveryArgumentTypeOnScreenAndInAFile)
{
    struct Case {
        const char* what;
        U16 type;
        std::vector<U8> data;
        std::string lines;
        // An empty string means that the file shows the same lines as the screen.
        std::string fileLines = "";  // when the file differs
        // Some types read differently by event code: type 81 with the same bytes names its second
        // number "Pending SVN" under code 758 and "Current SVN" under code 30.
        U16 code = 30;
    };
    // The string has 16 characters, whatever its name says. Placed at offset 16 it fills the field
    // up to 31 with no terminating zero, and the next name starts at 32, so reading too far would
    // print "New" on the same line.
    const std::string fifteen(16, 'A');
    // Rows worth tracing: progress 32767 of 65535 is 49.99 percent and is cut to 49, not rounded.
    // In the source and destination row the drive at offset 48 (21) is printed first as the
    // source, and the one at offset 0 (20) as the destination. The CDB row has its length 3 at 72
    // and the bytes 28 00 01 from 73 on, each printed as four digits. A type that no renderer
    // knows, such as 17, ends in "None" like type 0.
    const Case cases[] = {
        {"none", 0, {}, "None\n"},
        {"generic: the low 32 bits", 1, Bytes(8).at<U64>(0, 0x100000005ull), "Generic ID:5\n"},
        {"hex dump", 4, Bytes(6).at<U16>(0, 3).at<U8>(2, 0xab).at<U8>(3, 1).at<U8>(4, 2),
         "Hexdump: 0xab\nHexdump: 0x1\nHexdump: 0x2\n"},
        {"hex dump longer than its entry", 4, Bytes(4).at<U16>(0, 200).at<U8>(2, 9).at<U8>(3, 8),
         "Hexdump: 0x9\nHexdump: 0x8\n"},
        {"controller boot", 16,
         Bytes(17).at<U16>(0, 0x1000).at<U16>(2, 0x7e51).at<U16>(4, 0x1000).at<U16>(6, 0x7e54).at<U8>(16, 3),
         "VendorId: 1000\nDeviceId: 7e51\nSubVendorId: 1000\nSubDeviceId: 7e54\nCurrent Personality: 3\n"},
        {"virtual drive", 18, Bytes(16).at<U16>(0, 7), "Target Id: 7\n"},
        {"LBA before the virtual drive", 21, Bytes(24).at<U16>(0, 7).at<U64>(16, 1234567890123ull),
         "LBA: 1234567890123\nTarget Id: 7\n"},
        {"progress", 23, Bytes(28).at<U16>(0, 7).at<U8>(16, 1).at<U16>(22, 32767).at<U32>(24, 60),
         "Target Id: 7\nOperation Type:Check Consistency\nElapsed Seconds:60 Percent Complete:49\n"},
        {"progress of no named operation", 23, Bytes(28).at<U16>(0, 7).at<U8>(16, 9).at<U16>(22, 65535),
         "Target Id: 7\nElapsed Seconds:0 Percent Complete:100\n"},
        {"expansion delayed", 24, Bytes(40).at<U16>(0, 7).at<U8>(16, 4).text(17, "no space"),
         "Target Id: 7\nOperation Type:Online Capacity expansion\nOperation Delayed Reason:no space\n",
         "Target Id: 7\nOperation Type:Online Capacity Expansion\nOperation Delayed Reason:no space\n"},
        {"names of their whole field", 27, Bytes(48).at<U16>(0, 7).text(16, fifteen).text(32, "New"),
         "Target Id: 7\nPrevious Name:" + fifteen + "\nCurrent Name:New\n"},
        {"drive", 29, pd(48), kPd},
        {"drive with a SAS address", 29, pd(48, 0x5000c500aabbccddull),
         std::string(kPd) + "SAS Address: 0x5000c500aabbccdd\n"},
        {"unit, peripheral LUN", 30, pdAu(56, 0, 0x00, 3),
         "LUN/NSID 3/-, Drive PID:12, Enclosure PID:252, Slot Number:3\n"},
        {"unit, flat LUN and namespace", 30, pdAu(56, 2, 0x41, 0x05),
         "LUN/NSID 261/2, Drive PID:12, Enclosure PID:252, Slot Number:3\n"},
        {"unit, namespace only", 30, pdAu(56, 4, 0x80, 0),
         "LUN/NSID -/4, Drive PID:12, Enclosure PID:252, Slot Number:3\n"},
        {"failed power state change", 32, pd(52).at<U16>(48, 0).at<U16>(50, 0xFF),
         std::string(kPd) + "Previous Power State:Device is ready for IO processing \n Requested Power State:Device is "
                            "transitioning between power states\n",
         "", 591},
        {"global spare", 42, pd(52),
         std::string(kPd) + "Spare Type:  \nEnclosure Affinity: No\nArrays Dedicated to:None\n"},
        {"dedicated spare", 42, pd(56).at<U8>(48, 3).at<U8>(51, 2).at<U16>(52, 1).at<U16>(54, 4),
         std::string(kPd) + "Spare Type: Dedicated \nEnclosure Affinity: Yes\nArrays Dedicated to:1, 4\n"},
        {"port and phy", 45, Bytes(4).at<U16>(0, 2).at<U16>(2, 5), "Port: 2\nPhy : 5\n"},
        {"source and destination drives", 47, Bytes(96).at<U16>(0, 20).at<U16>(48, 21),
         "      Source Target ID: 21\n  Destination Target ID:20\n"},
        {"FRU of its whole field", 48, pd(64).text(48, "FRU-123456789012"),
         std::string(kPd) + "Drive FRU:FRU-123456789012\n"},
        {"CDB and sense", 52,
         pd(76).at<U8>(58, 3).at<U8>(59, 0x11).at<U8>(72, 3).at<U8>(73, 0x28).at<U8>(74, 0).at<U8>(75, 1),
         std::string(kPd) + "CDB Length: 3\nCDB Data:\n0028 0000 0001 \nSense Data : Key/ASC/ASCQ:0x3/0x11/0x0\n"},
        {"rebuild mode", 73, Bytes(1).at<U8>(0, 2), "Rebuild operating mode Priority: Host I/O\n", "None\n"},
        {"pending security version", 81, Bytes(4).at<U16>(0, 1).at<U16>(2, 2), "Previous SVN: 1 \n Pending SVN: 2\n",
         "", 758},
        {"current security version", 81, Bytes(4).at<U16>(0, 1).at<U16>(2, 2), "Previous SVN: 1 \n Current SVN: 2\n"},
        {"a type without a row", 17, Bytes(8), "None\n"},
    };
    for (const Case& c : cases) {
        Event e(c.type, c.data, c.code);
        std::string header = kHeader;
        // Eight is the length of "Code: 30", so the label and the old number are replaced
        // together.
        if (c.code != 30)
            header.replace(header.find("Code: 30"), 8, "Code: " + std::to_string(c.code));
        EXPECT_EQ(onScreen(e), header + c.lines) << c.what;
        EXPECT_EQ(inFile(e), header + (c.fileLines.empty() ? c.lines : c.fileLines)) << c.what;
    }
}

TEST_F(EventTextTest, HeaderTimesClassesAndDescriptions)
{
    // Three edges in one event: class 9 has no name and shows "Unknown", 600 characters of
    // description are cut to 512, and the stamp is a calendar time.
    Event calendar(0, {}, 1, 9, std::string(600, 'd'));
    calendar.info.timeStampUTC = 1772438400000ull;
    EXPECT_EQ(onScreen(calendar),
              "\n\nSequence Number: 7\nTime: Mon Mar  2 08:00:00 2026\n\nCode: 1\nClass: Unknown\n"
              "Locale: 2\nEvent Description: " +
                  std::string(512, 'd') + "\nEvent Data:\n===========\nNone\n");
    // The last boot-relative stamp.
    Event boot(0, {});
    // The size of the stamp alone decides its form: 946079999999 still prints as hexadecimal
    // milliseconds, while 1772438400000 above prints as a date.
    boot.info.timeStampUTC = 946079999999ull;
    EXPECT_NE(onScreen(boot).find("Time(Milliseconds after boot): 0xdc46c327ff\n"), std::string::npos);
}

TEST_F(EventTextTest, AFileRefusingWritesFailsTheRendering)
{
    // Mode "r" does not create a file, so an empty one is made first. Opened for reading only, it
    // then refuses each write without needing a full disk.
    std::ofstream(path_) << "";
    FileHandle* f = FileIO::getInstance()->fopen(path_.c_str(), "r");
    ASSERT_NE(f, nullptr);
    Event e(29, pd(48));
    EXPECT_EQ(m()->logEventDetailToFile(&e.info, e.d(), e.a(), &e.fmt, f), -1);
    QK8_EVT_ARG_LD ld{};
    // The detail printers report the failure themselves, not just the call that renders the whole
    // event. A null file handle sends the same printer to the screen.
    EXPECT_EQ(m()->printLdDetails(&ld, f), -1);
    FileIO::getInstance()->fclose(f);
    // On screen a detail printer cannot fail.
    EXPECT_EQ(m()->printLdDetails(&ld, nullptr), 0);
}

// The LUN argument holds the two LUN bytes as one number with the first byte low, and the top two
// bits of that first byte choose the form. 0x0300 has first byte 0x00, so the second byte is the
// LUN: 3. 0x0541 has 0x41, so the low six bits join in: 1 * 256 + 5 = 261. 0x80 and 0xC0 are
// neither form and give a dash.
TEST(EventTextPiecesTest, LunNsidTextsAndCompletion)
{
    EXPECT_EQ(eventLunNsidText(0x0300, 0), "3/-");
    EXPECT_EQ(eventLunNsidText(0x0541, 2), "261/2");
    // With no readable LUN and namespace 0 there is nothing to show, so the text is empty and not
    // "-/-".
    EXPECT_EQ(eventLunNsidText(0x0080, 0), "");
    EXPECT_EQ(eventLunNsidText(0x00C0, 5), "-/5");
    // Completion is a fraction of 65535 turned into whole percent, so 100 appears at the full
    // value and the division rounds down.
    EXPECT_EQ(eventCompletion(0), 0);
    EXPECT_EQ(eventCompletion(32767), 49);
    EXPECT_EQ(eventCompletion(65535), 100);
}

// ---- Listings against the simulated host ----

// A controller whose log holds `events` (JSON objects), its boot at `boot`; its driver
// keeps copies of the newest `driverCopies`.
std::string logHost(const std::string& events, U32 boot, U32 acknowledged = 0, U32 driverCopies = 0)
{
    // The event text is placed between the brackets of "log" as it is, so the caller supplies the
    // commas between events, and an empty string gives an empty log.
    return R"({"format": "zylcli2-host", "version": 1, "instances": [{
  "instance": 0,
  "adapter": {"pciDeviceId": "0x7E51", "pciBus": "0x3b", "states": [1]},
  "driver": {"name": "zylmpi3", "version": "8.10.2.0.0.1", "logDataCount": )" +
           std::to_string(driverCopies) + R"(},
  "iocFacts": {"IOCNumber": 0, "Flags": 2},
  "controller": {
    "staticInfo": {"oem": 1}, "serialNumber": "SV34A1Q0052", "packageVersion": "8.10.0.0-00012",
    "clock": 1784110830500,
    "events": {"bootSeq": )" +
           std::to_string(boot) + R"(, "acknowledgedSeq": )" + std::to_string(acknowledged) + R"(, "log": [)" + events +
           R"(]}}}]})";
}

// Events numbered from `first` (wrapping), one class each from the list in turn.
std::string events(U32 first, U32 count, std::vector<int> classes = {2})
{
    // The class list is reused from its start when it runs out: {2, 3, 4} over six events gives 2,
    // 3, 4, 2, 3, 4. It must not be empty, since its size is the divisor.
    std::string out;
    for (U32 i = 0; i < count; ++i) {
        if (!out.empty())
            out += ",";
        // The sum is cut to 32 bits, so numbering continues at 0 after 4294967295. The argument is
        // the event's position in the list, which tells events apart even where the numbers wrap.
        out += R"({"seq": )" + std::to_string(static_cast<U32>(first + i)) + R"(, "code": 1, "locale": 32, "class": )" +
               std::to_string(classes[i % classes.size()]) + R"(, "argType": 1, "time": 1772438400, "args": [)" +
               std::to_string(i) + "]}";
    }
    return out;
}

// Lists events from a simulated controller. Each test first calls start() with a host text and
// only then asks for the manager, which reads the log through the library.
class EventLogSimTest : public CtrlSimTest {
 protected:
    void SetUp() override
    {
        // The base goes first because it provides dir_, which path_ is built from. TearDown runs
        // in the opposite order and calls the base last.
        CtrlSimTest::SetUp();
        saved_ = gResStr;
        gResStr = Resource::getInstance();
        OsCtPrint::resetForTest();
        OsCtPrint::setScreenForTest(screen_.stream());
        CtPrint::getInstance()->setDisplayValue(CtPrint::SCREEN_OUTPUT);
        path_ = dir_ + "/events.txt";
        // From here on, waits go to system_, which notes each one in its list so that the
        // acknowledgement tests can check them.
        System::setInstanceForTest(&system_);
    }
    void TearDown() override
    {
        // The replacement is a member of this fixture, so it is taken out before the fixture is
        // destroyed and no pointer to it stays behind.
        System::setInstanceForTest(nullptr);
        OsCtPrint::resetForTest();
        // These managers are shared by the whole process, so they are reset to keep one simulated
        // host's drives out of the next test.
        ConfigDataManager::resetForTest();
        VolumeDataManager::resetForTest();
        DriveDataManager::resetForTest();
        gResStr = saved_;
        std::remove(path_.c_str());
        CtrlSimTest::TearDown();
    }
    CtrlDataManager* m() { return managerOf(raid_); }
    std::string file()
    {
        // A file that does not exist reads as an empty text, so a listing refused before it
        // creates its file simply shows no numbers.
        std::ifstream in(path_);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // The sequence numbers a listing text shows, in order.
    static std::vector<U32> numbers(const std::string& text)
    {
        // Conversion stops at the line's end by itself. It goes through a 64-bit type because
        // numbers just below the wrap, such as 4294967168, do not fit a signed 32-bit one.
        std::vector<U32> out;
        const std::string key = "Sequence Number: ";
        for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + 1))
            out.push_back(static_cast<U32>(std::stoull(text.substr(at + key.size()))));
        return out;
    }

    TestController raid_{0, 2};
    Resource* saved_ = nullptr;
    ScreenCapture screen_;
    WatchedSleep system_;
    std::string path_;
};

TEST_F(EventLogSimTest, PagesPastOneHundredTwentyEightAcrossTheWrap)
{
    const U32 first = 0xFFFFFF80u;  // 128 numbers before the wrap, 22 after it
    start(logHost(events(first, 150), first));
    std::string errMsg;
    // Class 0 asks for events of any class. Paging must go on past the wrap, where the next number
    // (0) is smaller than the starting one, so plain comparison of sequence numbers would stop too
    // early.
    ASSERT_EQ(m()->getEventDetail(first, AK8_LOCALE_ALL, 0, path_, &errMsg), 0) << errMsg;
    const std::string text = file();
    // Searching backwards from position 0 can match only at the start, so a result of 0 means that
    // the text begins with this header. 4294967168 is 0xFFFFFF80.
    EXPECT_EQ(text.rfind("\nAdapter: 0 - Number of Events : 150\n\n\n\nSequence Number: 4294967168\n", 0), 0u);
    std::vector<U32> shown = numbers(text);
    ASSERT_EQ(shown.size(), 150u);
    for (U32 i = 0; i < shown.size(); ++i)
        EXPECT_EQ(shown[i], static_cast<U32>(first + i)) << i;
    // The latest five, on screen, and their closing line feeds through the printer.
    ASSERT_EQ(m()->getLatestEvents(0, 5, ""), 0);
    // Event 128 of the list has number 0 and the last, event 149, has 21. The latest five are
    // therefore 17 to 21, all beyond the wrap.
    EXPECT_EQ(numbers(screen_.text()), (std::vector<U32>{17, 18, 19, 20, 21}));
    EXPECT_EQ(screen_.text().substr(screen_.text().size() - 3), "\n \n");
    // More asked than there are: from the oldest on.
    std::remove(path_.c_str());
    ASSERT_EQ(m()->getLatestEvents(0, 1000, path_), 0);
    EXPECT_EQ(numbers(file()).size(), 150u);
}

// A page holds at most 60 of the log's events and, after them, the driver's copies of
// the newest: every listing still shows each event once, in order, and a file's count
// is the number of events it holds.
TEST_F(EventLogSimTest, EachEventOnceWhenTheDriverKeepsTheNewest)
{
    // 150 events, every third a warning and the others informational; 90 a blocking
    // boot event.
    std::string log;
    for (U32 seq = 1; seq <= 150; ++seq)
        log += std::string(seq == 1 ? "" : ",") + R"({"seq": )" + std::to_string(seq) + R"(, "code": 1, "locale": )" +
               (seq == 90 ? "256" : "32") + R"(, "class": )" + (seq % 3 == 0 ? "3" : "2") +
               R"(, "argType": 1, "time": 1772438400, "args": [1]})";
    // The driver holds copies of 148, 149 and 150, which come back after the log's own events on a
    // page. A listing that took them as they come would show them early and then again.
    start(logHost(log, 1, 0, 3));
    // The expected lists follow from the loop: 81 to 150 are the latest 70, and the multiples of 3
    // are the 50 warnings. Seventy is more than one page holds, so the latest events also need a
    // second read.
    std::vector<U32> all, last70, warnings;
    for (U32 seq = 1; seq <= 150; ++seq) {
        all.push_back(seq);
        if (seq > 80)
            last70.push_back(seq);
        if (seq % 3 == 0)
            warnings.push_back(seq);
    }
    std::string errMsg;
    ASSERT_EQ(m()->getEventDetail(1, AK8_LOCALE_ALL, 0, "", &errMsg), 0) << errMsg;
    EXPECT_EQ(numbers(screen_.text()), all);
    ASSERT_EQ(m()->getEventDetail(1, AK8_LOCALE_ALL, 0, path_, &errMsg), 0) << errMsg;
    EXPECT_EQ(file().rfind("\nAdapter: 0 - Number of Events : 150\n\n\n\nSequence Number: 1\n", 0), 0u);
    EXPECT_EQ(numbers(file()), all);
    // The warnings alone: the count is theirs.
    std::remove(path_.c_str());
    ASSERT_EQ(m()->getEventDetail(1, AK8_LOCALE_ALL, 3, path_, &errMsg), 0) << errMsg;
    EXPECT_EQ(file().rfind("\nAdapter: 0 - Number of Events : 50\n\n\n\nSequence Number: 3\n", 0), 0u);
    EXPECT_EQ(numbers(file()), warnings);
    // The latest 70, on screen and in a file that counts them.
    const size_t before = screen_.text().size();
    // The screen still holds the full listing from above, so the check looks only at what was
    // added after the saved length.
    ASSERT_EQ(m()->getLatestEvents(0, 70, ""), 0);
    EXPECT_EQ(numbers(screen_.text().substr(before)), last70);
    std::remove(path_.c_str());
    ASSERT_EQ(m()->getLatestEvents(0, 70, path_), 0);
    EXPECT_EQ(file().rfind("\nAdapter: 0 - Number of Events : 70\n\n\n\nSequence Number: 81\n", 0), 0u);
    EXPECT_EQ(numbers(file()), last70);
    // The boot event past the first page is found.
    errMsg.clear();
    // Number 90 lies on the second page, as a page ends at 60 log events. It has no safe-mode
    // flag, so success leaves the message empty.
    EXPECT_EQ(m()->ackEvent(90, &errMsg), 0) << errMsg;
    EXPECT_EQ(errMsg, "");
}

TEST_F(EventLogSimTest, AClassFilterShowsThatClassOnly)
{
    // The classes run 2, 3, 4, 2, 3, 4 over numbers 1 to 6, which puts class 3 on 2 and 5.
    start(logHost(events(1, 6, {2, 3, 4}), 1));
    std::string errMsg;
    ASSERT_EQ(m()->getEventDetail(1, AK8_LOCALE_ALL, 3, path_, &errMsg), 0);
    const std::string text = file();
    // Only warnings are shown, and the count is theirs: the file holds two events.
    EXPECT_EQ(text.rfind("\nAdapter: 0 - Number of Events : 2\n\n\n\nSequence Number: 2\n", 0), 0u);
    EXPECT_EQ(numbers(text), (std::vector<U32>{2, 5}));
    // An empty selection in a file: the header alone.
    std::remove(path_.c_str());
    // Starting at 100, beyond the newest event 6, is not an error: the status is 0 and the file is
    // still written with a count of 0.
    ASSERT_EQ(m()->getEventDetail(100, AK8_LOCALE_ALL, 0, path_, &errMsg), 0);
    EXPECT_EQ(file(), "\nAdapter: 0 - Number of Events : 0\n\n");
    // A file that cannot be opened.
    EXPECT_EQ(m()->getEventDetail(1, AK8_LOCALE_ALL, 0, dir_, &errMsg), -1);
    // The path given is the test's directory, which cannot be opened as a file to write. The
    // failure is reported in the message and in the manager's error type.
    EXPECT_EQ(errMsg, "File open failed.");
    EXPECT_EQ(m()->errTypeStr, "CLI");
    // Starting from 0 makes sure that the 1 compared below was written by the call.
    unsigned long long seq = 0;
    ASSERT_EQ(m()->getSpecificEventSeqInfo(3, &seq), 0);
    EXPECT_EQ(seq, 1u);  // included deleted: the oldest
}

TEST_F(EventLogSimTest, SequenceNumbersAsTexts)
{
    // The log holds 5, 6 and 7, with the boot at 6 and 5 acknowledged, so newest, oldest and
    // reboot are different numbers and cannot be mistaken for one another.
    start(logHost(events(5, 3), 6, 5));
    json::Object o;
    ASSERT_EQ(m()->getEventSeqInfo(o), 0);
    EXPECT_EQ(showtest::textAt(o, "Newest Sequence Number"), "7");
    EXPECT_EQ(showtest::textAt(o, "Oldest Sequence Number"), "5");
    EXPECT_EQ(showtest::textAt(o, "Reboot Sequence Number"), "6");
    EXPECT_EQ(showtest::textAt(o, "Last Acknowledged Sequence Number"), "5");
    // Four of the six members are compared by value; the count makes sure that no member is added
    // or lost unnoticed.
    EXPECT_EQ(showtest::keysOf(o).size(), 6u);
}

TEST_F(EventLogSimTest, AcknowledgementRefusalsAndTheSafeModeExit)
{
    // Boot events: 11 blocking, 12 non-blocking with the safe-mode flag, 13 not a boot event.
    const std::string log =
        R"({"seq": 10, "code": 1, "locale": 32, "class": 2, "time": 1772438400},
           {"seq": 11, "code": 2, "locale": 256, "class": 2, "time": 1772438400},
           {"seq": 12, "code": 3, "locale": 512, "class": 2, "flags": 2, "time": 1772438400},
           {"seq": 13, "code": 4, "locale": 32, "class": 2, "time": 1772438400})";
    const std::string text = logHost(log, 11, 11);
    // The boot and the last acknowledged number are both 11, so 11 is refused for being
    // acknowledged already, while 12 and 13 get past that check.
    start(text);
    std::string errMsg;
    EXPECT_EQ(m()->ackEvent(11, &errMsg), -1);
    EXPECT_EQ(errMsg, "Event sequence number is less than or equal to the last acknowledged sequence number.");
    // Number 13 is in the log, but its locale is not that of a boot event, so the search among
    // boot events does not find it.
    EXPECT_EQ(m()->ackEvent(13, &errMsg), -1);
    EXPECT_EQ(errMsg, "Could not find the sequence number");
    // Both refusals return before the wait; only an accepted acknowledgement of a flagged event
    // sleeps.
    EXPECT_TRUE(system_.slept.empty());
    errMsg.clear();
    EXPECT_EQ(m()->ackEvent(12, &errMsg), 0);
    // The message is filled on success too: here it tells the user to reboot, so a caller must go
    // by the status and not by whether the text is empty.
    EXPECT_EQ(errMsg, "Reboot the system to complete the requested operation.");
    // One entry means that a single wait of 3 was enough before the controller was seen to have
    // faulted.
    EXPECT_EQ(system_.slept, (std::vector<U32>{3}));
}

// The sample log, through the library's event lists, into a file.
TEST_F(EventLogSimTest, SampleLogOfSeveralArgumentTypes)
{
    std::ifstream in(std::string(ZYL_SOURCE_DIR) + "/platform/hosts/event-log.json");
    std::stringstream host;
    host << in.rdbuf();
    start(host.str());
    // The descriptions come from the firmware's print strings, read as a run reads them.
    ASSERT_EQ(buildEventPrintStringTable(ctrl(0)), 0u);
    std::string errMsg;
    ASSERT_EQ(m()->getEventDetail(1, AK8_LOCALE_ALL, 0, path_, &errMsg), 0) << errMsg;
    const std::string text = file();
    EXPECT_EQ(numbers(text), (std::vector<U32>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    // The second text runs on into the header of event 3, which proves that no SAS address line
    // follows slot 4. The others are looked up anywhere in the listing.
    for (const char* line :
         {"VendorId: 1000\nDeviceId: 7e51\nSubVendorId: 1000\nSubDeviceId: 7e54\nCurrent Personality: 2\n",
          "Device ID: 4\nEnclosure Index: 252\nSlot Number: 4\n\n\nSequence Number: 3\n",
          "Device ID: 5\nEnclosure Index: 252\nSlot Number: 5\nSAS Address: 0x5000c500aabb0005\n",
          "LUN/NSID 3/-, Drive PID:6, Enclosure PID:252, Slot Number:6\n",
          "LUN/NSID 261/2, Drive PID:7, Enclosure PID:252, Slot Number:7\n",
          "LUN/NSID -/1, Drive PID:8, Enclosure PID:252, Slot Number:8\n",
          "Operation Type:Background Initialization\nElapsed Seconds:90 Percent Complete:49\n",
          "Code: 10\nClass: Unknown\nLocale: 32\n", "Generic ID:42\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
    const size_t at = text.find("Event Description: Controller self-check report: ");
    ASSERT_NE(at, std::string::npos);
    const size_t from = at + std::string("Event Description: ").size();
    // The distance to the next line end is the length of the description as shown, so this long
    // text was cut at 512 characters.
    EXPECT_EQ(text.find('\n', from) - from, 512u);
    // Only the two boot events are blocking or not.
    std::remove(path_.c_str());
    ASSERT_EQ(m()->getEventDetail(1, AK8_LOCALE_NON_BLOCKING_BOOT_EVENT, 0, path_, &errMsg), 0);
    EXPECT_EQ(numbers(file()), (std::vector<U32>{8}));
}

TEST_F(EventLogSimTest, LeavingSafeModeFaultsTheController)
{
    std::ifstream in(std::string(ZYL_SOURCE_DIR) + "/platform/hosts/safe-mode.json");
    std::stringstream text;
    text << in.rdbuf();
    // Both controllers are opened, so that the test can tell a fault of the acknowledged one from
    // a fault of its neighbour.
    start(text.str(), {0, 1});
    TestController safe(1, 2);
    std::string errMsg;
    EXPECT_EQ(managerOf(safe)->ackEvent(2, &errMsg), 0);
    EXPECT_EQ(errMsg, "Reboot the system to complete the requested operation.");
    EXPECT_EQ(system_.slept, (std::vector<U32>{3}));
    _AK8_CTRL_LIST_T* list = nullptr;
    ASSERT_EQ(ArkLIBFacadeCtrl::getInstance()->getControllerList(&list), 0);
    // The count is checked before entries[1] is read, since the list holds only as many entries as
    // its header says.
    ASSERT_EQ(list->header.availableNumberOfElements, 2);
    // The entries follow directly after the list's 8-byte header.
    const auto* entries = reinterpret_cast<const _AK8_CTRL_INFO_T*>(reinterpret_cast<const U8*>(list) + 8);
    // State 2 is the faulted state. Only the controller whose event was acknowledged may have it;
    // controller 0 must be left alone.
    EXPECT_EQ(entries[1].adapterStat.state, 2);
    EXPECT_NE(entries[0].adapterStat.state, 2);
    // The library allocated the list for the caller, who has to free it this way.
    qk8FreeRecord(list);
}

TEST_F(EventLogSimTest, ConsistencyEventsOfChosenVirtualDrives)
{
    // The default site with its own inconsistency event (37, virtual drive 1) and two
    // more after it: virtual drives 0 and 3; and 3 is listed twice.
    std::string text = simDefaultHostText();
    // The log array closes just before "printStrings", so searching backwards from that key finds
    // its bracket. The new events go in front of the bracket and begin with a comma because the
    // array already has entries.
    const size_t strings = text.find("\"printStrings\"");
    const size_t close = text.rfind(']', strings);
    text.insert(close,
                R"(, {"seq": 40, "code": 296, "locale": 1, "class": 3, "argType": 18, "time": 1772440600, "args": [0]},
                          {"seq": 41, "code": 296, "locale": 1, "class": 3, "argType": 18, "time": 1772440600, "args": [3]})");
    start(text);
    // "577" selects all the virtual drives. Its result keeps the order of the log (37 for drive 1,
    // 40 for drive 0, 41 for drive 3), not that of the drives. Naming drive 3 twice shows its
    // event twice, since each named drive is listed in turn. Numbers that belong to no drive are
    // refused.
    struct Case {
        std::vector<std::string> vds;
        int status;
        std::vector<U32> shown;
        std::string errMsg;
    } cases[] = {
        {{"577"}, 0, {37, 40, 41}, ""},     {{"1"}, 0, {37}, ""},
        {{"3", "3"}, 0, {41, 41}, ""},      {{"9"}, -1, {}, "VD not found."},
        {{"300"}, -1, {}, "VD not found."},
    };
    for (const Case& c : cases) {
        // The list holds bare pointers, while values owns the objects and must outlive the call
        // below. A growing vector moves the owners but not the objects, so the pointers already in
        // the list stay valid.
        UTILS::List<KeyValue*> list;
        std::vector<std::unique_ptr<KeyValue>> values;
        for (const std::string& v : c.vds) {
            values.push_back(std::make_unique<KeyValue>(TOKEN_OBJ_VD, v));
            list.push_back(values.back().get());
        }
        // Deleting the last case's file keeps its numbers out of this one, above all for the
        // refused cases, which must show none.
        std::remove(path_.c_str());
        std::string errMsg;
        EXPECT_EQ(m()->getCCInconsistentEvents(KeyValueAdapter(list), 0, AK8_LOCALE_VD, path_, &errMsg), c.status)
            << c.vds[0];
        EXPECT_EQ(numbers(file()), c.shown) << c.vds[0];
        EXPECT_EQ(errMsg, c.errMsg) << c.vds[0];
    }
}

}  // namespace
}  // namespace ctrltest

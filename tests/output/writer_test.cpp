// The JSON writer and its frame over a run, the output cache, paging, the XML escape and
// the output file of the "logfile" option.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <climits>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "output/OutputCapture.h"

using namespace json;
namespace fs = std::filesystem;

namespace {

// A file that cannot be opened reads as an empty string, so a missing file and an empty one look
// the same to the caller. Binary mode keeps line breaks byte for byte.
std::string readWhole(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The example document: a status block and one response value.
Object statusDocument(const char* status, UnknownElement response)
{
    Object headline;
    headline["Status"] = String(status);
    headline["Description"] = String("None");
    Object responseData;
    responseData["Size"] = response;
    Object document;
    document["Command Status"] = headline;
    document["Response Data"] = responseData;
    return document;
}

// The frame's own text reaches standard output unescaped, with plain quotes, while the documents
// inside it are XML-escaped. The closing text starts with a line break because a document ends at
// its bracket without one.
const char kOpening[] = "{\n\"Controllers\":[\n";
const char kClosing[] = "\n]\n}\n";

// What statusDocument looks like after both steps: laid out as JSON with tabs, then XML-escaped,
// which turns quotes into &quot; and leaves tabs and line breaks alone. The size goes in without
// quotes because it stands for a number.
std::string escapedDocument(const char* status, const char* size)
{
    return std::string(
               "{\n"
               "\t&quot;Command Status&quot; : {\n"
               "\t\t&quot;Status&quot; : &quot;") +
           status +
           "&quot;,\n"
           "\t\t&quot;Description&quot; : &quot;None&quot;\n"
           "\t},\n"
           "\t&quot;Response Data&quot; : {\n"
           "\t\t&quot;Size&quot; : " +
           size +
           "\n"
           "\t}\n"
           "}";
}

class WriterTest : public OutputTest {
 protected:
    // Sets the total and the countdown to the same value, as at the start of a run. The countdown
    // is what later checks follow: with 2 controllers it reads 1 after the first document and 0
    // after the frame is closed.
    void useJson(S64 controllers)
    {
        WriterFactory::setWriterType(WriterFactory::JSONWriter);
        g_lCtMgmtCtrlCnt = controllers;
        g_lCtMgmtCtrlCntIndex = controllers;
    }

    // The JSON text of one value (before XML escaping is undone: as it reaches outstr).
    std::string jsonOf(const Object& document)
    {
        WriterFactory::setWriterType(WriterFactory::JSONWriter);
        // Write_i appends to the shared outstr, so it is emptied before the call to get this value
        // alone and again afterwards to leave nothing for the next write. Calling Write_i directly
        // also leaves out the frame that Writer::Write puts around a document.
        Writer::outstr.clear();
        WriterFactory::getWriter()->Write_i(document);
        std::string text = Writer::outstr;
        Writer::outstr.clear();
        return text;
    }
};

}  // namespace

TEST_F(WriterTest, XmlEscapeTable)
{
    struct Case {
        std::string in;
        std::string out;
    };
    // Control bytes other than tab, line feed and carriage return become one space each, and so
    // does each byte from 0x80 up: the two-byte e-acute in "caf\xc3\xa9" gives two spaces. 0x7f
    // stays. The literal "a\x01" is split from "b" because a hex escape takes in every hex digit
    // that follows, so "\x01b" would be the single byte 0x1b.
    const Case cases[] = {
        {"\"", "&quot;"},
        {"&", "&amp;"},
        {"'", "&apos;"},
        {"<", "&lt;"},
        {">", "&gt;"},
        {"plain text 0-9 ~", "plain text 0-9 ~"},
        {"\t\n\r", "\t\n\r"},
        // Vertical tab and form feed cannot stand in an XML document either.
        {"a\vb\fc", "a b c"},
        {"a\x01"
         "b",
         "a b"},
        {std::string("\x1f\x1b\x08", 3), "   "},
        {"\x7f", "\x7f"},
        {"\x80\xff", "  "},
        {"caf\xc3\xa9", "caf  "},
        {"", ""},
        // Escapes at either end, side by side and between plain runs.
        {"<a&b>", "&lt;a&amp;b&gt;"},
        {"x\"\"y\x01z", "x&quot;&quot;y z"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.out, Writer::xml_encode(c.in)) << c.in;
        // The longest escapes, &quot; and &apos;, take six characters, so six per input byte plus
        // the terminator fits the worst case. The 'X' fill contains no NUL, so the comparison
        // depends on xml_encode writing its own terminator, even for the empty input with its
        // one-byte buffer.
        std::vector<char> buf(c.in.size() * 6 + 1, 'X');
        Writer::xml_encode(c.in.c_str(), buf.data());
        EXPECT_EQ(c.out, std::string(buf.data())) << c.in;
    }
}

TEST_F(WriterTest, JsonStringEscapeTable)
{
    struct Case {
        std::string in;
        std::string out;
    };
    // This step escapes for JSON alone: '&', '<', 0x7f and 0x80 pass through unchanged, since the
    // XML escape is a separate step. The input with a NUL byte is built with an explicit length of
    // 4; as a plain C string it would end after "x".
    const Case cases[] = {
        {"plain", "plain"},
        {"", ""},
        {"\"q\"", "\\\"q\\\""},
        {"a\\b", "a\\\\b"},
        {"\b\t\n\f\r", "\\b\\t\\n\\f\\r"},
        {std::string("x\0y\x1f", 4), "x\\u0000y\\u001f"},
        {"\x7f\x80&<", "\x7f\x80&<"},
        {"\n\nend", "\\n\\nend"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.out, JWriter::escapeString(c.in)) << c.in;
    }
}

TEST_F(WriterTest, JsonDocumentForOneController)
{
    useJson(1);
    Writer::Write(statusDocument("Success", RealNumber(5, RealNumber::NoDecimal)));
    Writer::closeFrame();
    EXPECT_EQ(kOpening + escapedDocument("Success", "5") + kClosing, out());
    // Once the frame is closed the countdown has reached 0 and no document text is left in outstr
    // for a later write to pick up.
    EXPECT_EQ(0, g_lCtMgmtCtrlCntIndex);
    EXPECT_TRUE(Writer::outstr.empty());
}

TEST_F(WriterTest, JsonRunOverTwoControllers)
{
    useJson(2);
    Writer::Write(statusDocument("Success", RealNumber(5, RealNumber::NoDecimal)));
    // The first of two documents takes the countdown from 2 to 1 and the frame stays open, so the
    // second document is joined to it with ",\n" instead of opening another frame.
    EXPECT_EQ(1, g_lCtMgmtCtrlCntIndex);
    Writer::Write(statusDocument("Failure", RealNumber(7, RealNumber::NoDecimal)));
    Writer::closeFrame();
    EXPECT_EQ(kOpening + escapedDocument("Success", "5") + ",\n" + escapedDocument("Failure", "7") + kClosing, out());
}

// A controller may write several documents (logs, a second failure document): the frame
// is still opened once, separated by ",\n" and closed once.
TEST_F(WriterTest, JsonFrameStaysValidWithSeveralDocumentsPerController)
{
    struct Case {
        S64 controllers;
        int documents;
    };
    // The pairs include more documents than controllers, and no controllers at all. The separators
    // follow the documents and not the controllers: {2, 3} gives two of them, and {0, 1} still
    // gives a full frame with none.
    const Case cases[] = {{1, 2}, {1, 3}, {2, 3}, {0, 1}, {0, 2}};
    for (const Case& c : cases) {
        ScreenCapture capture;
        // Writer state is static and outlives a case, so each case starts from a reset writer with
        // a capture of its own; otherwise an earlier frame would show up in the next comparison.
        Writer::resetForTest();
        Writer::setScreenForTest(capture.stream());
        useJson(c.controllers);
        std::string expected = kOpening;
        for (int i = 0; i < c.documents; ++i) {
            Writer::Write(statusDocument("Success", RealNumber(5, RealNumber::NoDecimal)));
            expected += (i == 0 ? "" : ",\n") + escapedDocument("Success", "5");
        }
        Writer::closeFrame();
        // The second close must add nothing, which is why the closing text is appended to the
        // expected string once. The countdown must also end at 0 and not below it, even after
        // three documents for one controller.
        Writer::closeFrame();
        expected += kClosing;
        EXPECT_EQ(expected, capture.text()) << c.controllers << " controllers, " << c.documents << " documents";
        EXPECT_EQ(0, g_lCtMgmtCtrlCntIndex);
    }
}

// The dispatcher ends each command with a line break: inside an open frame it would sit
// before the closing bracket, so it follows the frame's close instead.
TEST_F(WriterTest, CommandEndsStayOutsideTheJsonFrame)
{
    Writer::endCommand();
    EXPECT_EQ("\n", out());  // no frame open: written at once
    useJson(2);
    Writer::Write(statusDocument("Success", RealNumber(5, RealNumber::NoDecimal)));
    Writer::endCommand();
    Writer::Write(statusDocument("Failure", RealNumber(7, RealNumber::NoDecimal)));
    Writer::endCommand();
    // Both command ends have been asked for by now, but neither line break shows while the frame
    // is open. The "\n" at the front is the one written before the frame existed.
    EXPECT_EQ(std::string("\n") + kOpening + escapedDocument("Success", "5") + ",\n" + escapedDocument("Failure", "7"),
              out());
    // Closing the frame releases the held line breaks, one for each endCommand call made inside
    // it, hence "\n\n" after the closing text.
    Writer::closeFrame();
    EXPECT_EQ(std::string("\n") + kOpening + escapedDocument("Success", "5") + ",\n" + escapedDocument("Failure", "7") +
                  kClosing + "\n\n",
              out());
}

TEST_F(WriterTest, JsonStringsAndMemberNamesEscapeEveryControlByte)
{
    // A quote passes through two escapes: JSON makes it \" and XML then makes that \&quot;. An '&'
    // in a member name is dropped before the XML escape could turn it into &amp;, so "Name&" comes
    // out as "Name". Members appear in the order they were added, not sorted.
    Object document;
    document["tab\there"] = String("a\tb\"c\\d\b\f\n\r");
    document[std::string("ctl\x01\x1f")] = String(std::string("\x01\x02\x1b\x7f", 4));
    document["Name&"] = String("amp stripped");
    EXPECT_EQ(
        "{\n"
        "\t&quot;tab\\there&quot; : &quot;a\\tb\\&quot;c\\\\d\\b\\f\\n\\r&quot;,\n"
        "\t&quot;ctl\\u0001\\u001f&quot; : &quot;\\u0001\\u0002\\u001b\x7f&quot;,\n"
        "\t&quot;Name&quot; : &quot;amp stripped&quot;\n"
        "}",
        jsonOf(document));
}

TEST_F(WriterTest, JsonScalarsContainersAndSkippedMembers)
{
    Object inner;
    inner["Legacy Message"] = String("only in text");
    Array list;
    list.Insert(Number(1));
    list.Insert(Boolean(false));
    list.Insert(Null());
    Object document;
    // Number prints as an unsigned byte, so -1 comes out as 255; a negative value has to go
    // through signedNumber, as -20 does below. The HexDump form changes nothing in JSON, where 26
    // stays decimal.
    document["neg"] = Number(-1);
    document["hex"] = Number(26, Number::HexDump);
    // The largest 64-bit value must print with all its digits; on the way through a double it
    // would be rounded to 18446744073709551616.
    document["max"] = RealNumber(ULLONG_MAX, RealNumber::NoDecimal);
    document["signed"] = signedNumber(-20);
    // The table markers and "Legacy Message" are meant for text output and are left out of JSON
    // together with their separators, so "signed" and "yes" follow each other with a single comma.
    document["Begin Table"] = String("x");
    document["yes"] = Boolean(true);
    document["End Table"] = String("x");
    // An object whose members are all skipped still opens and closes on separate lines, unlike the
    // truly empty object below, which prints as {}.
    document["legacyOnly"] = inner;
    document["emptyObject"] = Object();
    document["emptyArray"] = Array();
    document["list"] = list;
    EXPECT_EQ(
        "{\n"
        "\t&quot;neg&quot; : 255,\n"
        "\t&quot;hex&quot; : 26,\n"
        "\t&quot;max&quot; : 18446744073709551615,\n"
        "\t&quot;signed&quot; : -20,\n"
        "\t&quot;yes&quot; : true,\n"
        "\t&quot;legacyOnly&quot; : {\n"
        "\t},\n"
        "\t&quot;emptyObject&quot; : {},\n"
        "\t&quot;emptyArray&quot; : [],\n"
        "\t&quot;list&quot; : [\n"
        "\t\t1,\n"
        "\t\tfalse,\n"
        "\t\tnull\n"
        "\t]\n"
        "}",
        jsonOf(document));

    // The same rule at the outermost depth: the brackets stand on two lines with nothing between
    // them.
    Object legacyOnly;
    legacyOnly["Legacy Message"] = String("m");
    EXPECT_EQ("{\n}", jsonOf(legacyOnly));
}

TEST_F(WriterTest, SilentWriterPrintsNothingNotEvenTheFrame)
{
    WriterFactory::setWriterType(WriterFactory::UnKnownWriter);
    // The silent writer must leave the countdown alone as well as the screen, so it is set to 1
    // here and still expected to be 1 after the write and the close.
    g_lCtMgmtCtrlCnt = g_lCtMgmtCtrlCntIndex = 1;
    Writer::Write(statusDocument("Success", Number(1)));
    Writer::closeFrame();
    EXPECT_EQ("", out());
    EXPECT_EQ(1, g_lCtMgmtCtrlCntIndex);
}

TEST_F(WriterTest, FactoryPicksTheWriterByType)
{
    WriterFactory::setWriterType(WriterFactory::JSONWriter);
    // Comparing pointers shows that the factory hands out the shared global writers and does not
    // create new ones.
    EXPECT_EQ(g__jwriter, WriterFactory::getWriter());
    WriterFactory::setWriterType(WriterFactory::LegacyWriter);
    EXPECT_EQ(g__lwriter, WriterFactory::getWriter());
    WriterFactory::setWriterType(WriterFactory::UnKnownWriter);
    EXPECT_EQ(g__uwriter, WriterFactory::getWriter());
    // The number 3, cast in directly, ends at the same silent writer as UnKnownWriter.
    WriterFactory::setWriterType(static_cast<WriterFactory::WriterType>(3));
    EXPECT_EQ(g__uwriter, WriterFactory::getWriter());
}

TEST_F(WriterTest, CacheHolds2047BytesAndFlushesInPieces)
{
    std::string full(2047, 'a');
    // 2047 bytes fit and stay in the cache, so the screen is still empty. The next byte makes
    // 2048, which sends everything out and leaves the cache empty.
    Writer::puts(full.c_str());
    EXPECT_EQ("", out());
    EXPECT_EQ(2047u, Writer::string_buff_len);
    Writer::putchar('b');
    EXPECT_EQ(full + "b", out());
    EXPECT_EQ(0u, Writer::string_buff_len);

    // A text larger than several caches is written whole, in order.
    std::string big;
    // Repeating digits make a swapped piece visible, since a cache-sized piece is not a multiple
    // of ten bytes long.
    for (int i = 0; i < 5000; ++i) {
        big += static_cast<char>('0' + i % 10);
    }
    // puts escapes for XML on the way, so '<' takes four bytes. Together with the 5000 digits that
    // is 5004 bytes, no multiple of the cache size, so the empty cache at the end shows that the
    // remainder was written too.
    Writer::puts("<");
    Writer::puts(big.c_str());
    EXPECT_EQ(full + "b" + "&lt;" + big, out());
    EXPECT_EQ(0u, Writer::string_buff_len);
}

TEST_F(WriterTest, FormattedTextLongerThanTheFormatBufferIsNotCut)
{
    std::string big(5000, 'z');
    // The return value counts the whole formatted text: 5000 letters and two brackets.
    EXPECT_EQ(5002, Writer::printf("[%s]", big.c_str()));
    Writer::pageprint();
    EXPECT_EQ("[" + big + "]", out());
    // A null text is accepted and counts as 0 characters. The second argument of putchar is a
    // repeat count, and 0 writes nothing.
    EXPECT_EQ(0, Writer::puts(nullptr));
    Writer::putchar('-', 3);
    Writer::putchar('-', 0);
    Writer::pageprint();
    EXPECT_EQ("[" + big + "]---", out());
}

namespace {
// Holds, for each wait, how many bytes the screen showed at that moment. The key reader is
// installed as a plain function and cannot carry a pointer to the test's screen, so a paging test
// must clear this list and set pagingScreen before any output.
std::vector<std::size_t> keyWaitsAt;
ScreenCapture* pagingScreen = nullptr;
int recordKeyWait()
{
    keyWaitsAt.push_back(pagingScreen->text().size());
    return '\n';
}
}  // namespace

TEST_F(WriterTest, PagingWaitsForAKeyAfterEachFullPage)
{
    keyWaitsAt.clear();
    pagingScreen = &screen;
    Writer::setKeyReaderForTest(recordKeyWait);
    // Each line is three bytes long, so pages of three lines end at bytes 9 and 18, and those are
    // the two waits. The seventh line begins a new page, which leaves lines_done at 1 with no
    // further wait.
    Writer::lines_per_page = 3;
    Writer::puts("l1\nl2\nl3\nl4\nl5\nl6\nl7\n");
    Writer::pageprint();
    EXPECT_EQ("l1\nl2\nl3\nl4\nl5\nl6\nl7\n", out());
    EXPECT_EQ((std::vector<std::size_t>{9, 18}), keyWaitsAt);
    EXPECT_EQ(1u, Writer::lines_done);
}

namespace {

class LogFileTest : public WriterTest {
 protected:
    void SetUp() override
    {
        WriterTest::SetUp();
        // The process id and the test name keep tests that run at the same time out of each
        // other's directory. Anything left under that name is removed first, because the writer
        // appends to an existing file.
        dir = fs::temp_directory_path() / ("zyl_writer_" + std::to_string(getpid()) + "_" +
                                           testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override
    {
        WriterTest::TearDown();
        fs::remove_all(dir);
    }
    // Names the file and turns the option on without opening anything; the file is opened by a
    // later write, so a bad path shows up in errorCase after that write and not here.
    void selectFile(const fs::path& path)
    {
        Writer::fileName = path.string();
        Writer::is_log_file_option_selected = true;
    }

    fs::path dir;
};

}  // namespace

TEST_F(LogFileTest, TextGoesUnescapedToTheFileOnly)
{
    fs::path file = dir / "out.log";
    selectFile(file);
    Object document;
    document["Legacy Message"] = String("a<b> & \"c\"");
    Writer::Write(document);
    Writer::closeOutputFile();
    // Writing again after a close reopens the same file and must append, so both copies are
    // expected below, each ending in a line break.
    Writer::Write(document);
    Writer::closeOutputFile();
    EXPECT_EQ("", out());
    EXPECT_EQ("a<b> & \"c\"\na<b> & \"c\"\n", readWhole(file));
    // The file is readable and writable for its owner and closed to everyone else.
    EXPECT_EQ(0600u, static_cast<unsigned>(fs::status(file).permissions() & fs::perms::all));
    EXPECT_FALSE(errorCase);
    EXPECT_FALSE(DriveFull);
}

TEST_F(LogFileTest, JsonOutputIgnoresTheOption)
{
    fs::path file = dir / "out.log";
    selectFile(file);
    useJson(1);
    Writer::Write(statusDocument("Success", RealNumber(5, RealNumber::NoDecimal)));
    Writer::closeFrame();
    EXPECT_EQ(kOpening + escapedDocument("Success", "5") + kClosing, out());
    EXPECT_FALSE(fs::exists(file));
}

TEST_F(LogFileTest, AFileThatCannotBeOpenedIsReported)
{
    fs::path target = dir / "target";
    {
        // The unnamed stream is closed at the end of this statement, so "keep" is on disk before
        // the link is made.
        std::ofstream(target) << "keep";
    }
    fs::create_symlink(target, dir / "link.log");
    fs::create_directories(dir / "adir");

    // A missing parent directory, a symbolic link and a directory. The link is refused although
    // its target is an ordinary file that could be opened, and the target must still read "keep"
    // afterwards.
    const fs::path cases[] = {dir / "missing" / "out.log", dir / "link.log", dir / "adir"};
    for (const fs::path& path : cases) {
        // The flag is set by a failure and checked for true, so it has to be cleared here or the
        // first case would answer for the later ones.
        errorCase = false;
        selectFile(path);
        Object document;
        document["Legacy Message"] = String("lost");
        Writer::Write(document);
        EXPECT_TRUE(errorCase) << path;
        EXPECT_EQ(nullptr, Writer::fh) << path;
        // The lost text is dropped from the cache; if it stayed, it would turn up in the next
        // output that does work.
        EXPECT_EQ(0u, Writer::string_buff_len) << path;
    }
    EXPECT_EQ("keep", readWhole(target));
    EXPECT_EQ("", out());
}

TEST_F(LogFileTest, AFailingWriteSetsDriveFull)
{
    fs::path file = dir / "out.log";
    selectFile(file);
    {
        FileSizeLimit tiny(4);
        Writer::puts("more than four bytes");
        // The 20 bytes fit in the cache, so puts alone writes nothing to the file. The flush has
        // to happen while the four-byte limit is still in force. The cache is emptied even though
        // the write failed.
        Writer::flush_string_buff();
    }
    EXPECT_TRUE(DriveFull);
    EXPECT_EQ(0u, Writer::string_buff_len);
}

// Paged JSON output keeps the frame in front of the document it opens.
TEST_F(WriterTest, PagedJsonKeepsTheFrameInOrder)
{
    keyWaitsAt.clear();
    pagingScreen = &screen;
    Writer::setKeyReaderForTest(recordKeyWait);
    useJson(1);
    Writer::lines_per_page = 4;
    Writer::Write(statusDocument("Success", RealNumber(5, RealNumber::NoDecimal)));
    Writer::closeFrame();
    // The frame keeps its bytes with paging as without.
    std::string expected = std::string(kOpening) + escapedDocument("Success", "5") + kClosing;
    EXPECT_EQ(expected, out());
    EXPECT_EQ(3u, keyWaitsAt.size());
    // Every wait comes right after a line break.
    for (std::size_t at : keyWaitsAt) {
        // Stops the test before at - 1 could wrap around and index far outside the string.
        ASSERT_GT(at, 0u);
        EXPECT_EQ('\n', expected[at - 1]);
    }
}

TEST_F(WriterTest, EveryOutermostValueReachesTheDocumentWhole)
{
    // The JSON writer puts a value's text together before it caches it: whatever the
    // kind at the outermost depth, all of it must arrive, and nothing of it later.
    Object row;
    row["x"] = Number(1);
    Array rows;
    rows.Insert(row);
    Object nested;
    nested["k"] = rows;
    Array mixed;
    mixed.Insert(Number(1));
    mixed.Insert(String("a\"b"));
    struct Case {
        const char* what;
        UnknownElement value;
        std::string json;
    };
    const Case cases[] = {
        {"nested object and array", nested, "{\n\t&quot;k&quot; : [\n\t\t{\n\t\t\t&quot;x&quot; : 1\n\t\t}\n\t]\n}"},
        {"array of scalars", mixed, "[\n\t1,\n\t&quot;a\\&quot;b&quot;\n]"},
        {"string with a NUL byte", String(std::string("a\0b", 3)), "&quot;a\\u0000b&quot;"},
        {"empty object", Object(), "{}"},
        {"empty array", Array(), "[]"},
        {"number", Number(26, Number::HexDump), "26"},
        {"real number", RealNumber(7), "7"},
        {"boolean", Boolean(true), "true"},
        {"null", Null(), "null"},
    };
    WriterFactory::setWriterType(WriterFactory::JSONWriter);
    for (const Case& c : cases) {
        Writer::outstr.clear();
        WriterFactory::getWriter()->Write_i(c.value);
        EXPECT_EQ(c.json, Writer::outstr) << c.what;
        // A second value follows the first, with nothing of the first held back.
        WriterFactory::getWriter()->Write_i(UnknownElement(Number(5)));
        EXPECT_EQ(c.json + "5", Writer::outstr) << c.what;
    }
    Writer::outstr.clear();
}

namespace {

// The example document as a file holds it: not inside the envelope, so unescaped.
std::string plainDocument(const char* status, const char* size)
{
    return std::string("{\n\t\"Command Status\" : {\n\t\t\"Status\" : \"") + status +
           "\",\n\t\t\"Description\" : \"None\"\n\t},\n\t\"Response Data\" : {\n\t\t\"Size\" : " + size + "\n\t}\n}";
}

}  // namespace

// Documents redirected into files while the run's frame is open on standard output:
// each file gets whole frames of its own, unescaped (nested values and the characters
// the envelope would escape included), and the run's frame and its countdown go on as
// if those documents had not been written.
TEST_F(LogFileTest, DocumentFramesInFilesLeaveTheRunFrameAlone)
{
    useJson(2);
    // This setting has no effect on the next write, because no file is selected yet: that document
    // opens the run's frame on the screen.
    Writer::setDocumentsInOwnFiles(true);
    Writer::Write(statusDocument("Success", RealNumber(5, RealNumber::NoDecimal)));
    EXPECT_EQ(1, g_lCtMgmtCtrlCntIndex);

    Object row;
    row["Name"] = String("a<b> & \"c\"");
    Array rows;
    rows.Insert(row);
    Object response;
    response["Rows"] = rows;
    Object nested;
    nested["Response Data"] = response;
    selectFile(dir / "nested.txt");
    Writer::Write(nested);
    Writer::closeOutputFile();
    selectFile(dir / "twice.txt");
    // Each round writes and closes, so the file ends up with two complete frames one after the
    // other and not one frame with two documents.
    for (int i = 0; i < 2; ++i) {
        Writer::Write(statusDocument("Failure", RealNumber(7, RealNumber::NoDecimal)));
        Writer::closeOutputFile();
    }
    EXPECT_EQ(1, g_lCtMgmtCtrlCntIndex);
    EXPECT_EQ(kOpening + escapedDocument("Success", "5"), out());

    // With the option off, the next document goes back to the open run frame. It is joined with
    // one ",\n", which shows that the three documents sent to files were not counted there.
    Writer::is_log_file_option_selected = false;
    Writer::Write(statusDocument("Failure", RealNumber(7, RealNumber::NoDecimal)));
    Writer::closeFrame();
    EXPECT_EQ(kOpening + escapedDocument("Success", "5") + ",\n" + escapedDocument("Failure", "7") + kClosing, out());
    EXPECT_EQ(0, g_lCtMgmtCtrlCntIndex);
    EXPECT_EQ(std::string(kOpening) +
                  "{\n\t\"Response Data\" : {\n\t\t\"Rows\" : [\n\t\t\t{\n\t\t\t\t\"Name\" : \"a<b> & \\\"c\\\"\"\n"
                  "\t\t\t}\n\t\t]\n\t}\n}" +
                  kClosing,
              readWhole(dir / "nested.txt"));
    const std::string once = kOpening + plainDocument("Failure", "7") + kClosing;
    EXPECT_EQ(once + once, readWhole(dir / "twice.txt"));
    EXPECT_EQ(0600u, static_cast<unsigned>(fs::status(dir / "twice.txt").permissions() & fs::perms::all));
    EXPECT_FALSE(errorCase);
    EXPECT_FALSE(DriveFull);
}

// A document that cannot reach its file is lost as the text writer's is (errorCase,
// and DriveFull for a failed write), and leaves no trace in the run's frame.
TEST_F(LogFileTest, ADocumentFrameThatCannotReachItsFileIsReported)
{
    // The link points to a file that does not exist, so the check after the loop can tell whether
    // writing through the link created it.
    fs::create_symlink(dir / "target", dir / "link.txt");
    fs::create_directories(dir / "adir");
    useJson(1);
    Writer::setDocumentsInOwnFiles(true);
    for (const fs::path& path : {dir / "missing" / "out.txt", dir / "link.txt", dir / "adir"}) {
        errorCase = false;
        selectFile(path);
        Writer::Write(statusDocument("Success", RealNumber(5, RealNumber::NoDecimal)));
        EXPECT_TRUE(errorCase) << path;
        EXPECT_FALSE(DriveFull) << path;
        EXPECT_TRUE(Writer::outstr.empty()) << path;
    }
    EXPECT_FALSE(fs::exists(dir / "target"));

    errorCase = false;
    selectFile(dir / "full.txt");
    {
        // Eight bytes are fewer than the 18 of the frame's opening text, so not even that fits.
        // The close stays inside the block so that output written as late as the close still meets
        // the limit. Unlike a failed open, this sets DriveFull as well as errorCase.
        FileSizeLimit tiny(8);
        Writer::Write(statusDocument("Success", RealNumber(5, RealNumber::NoDecimal)));
        Writer::closeOutputFile();
    }
    EXPECT_TRUE(errorCase);
    EXPECT_TRUE(DriveFull);

    EXPECT_EQ("", out());
    Writer::is_log_file_option_selected = false;
    // The run's frame opens here for the first time, without a leading separator, although four
    // documents were lost before it.
    Writer::Write(statusDocument("Failure", RealNumber(7, RealNumber::NoDecimal)));
    Writer::closeFrame();
    EXPECT_EQ(kOpening + escapedDocument("Failure", "7") + kClosing, out());
}

// Through the result builder: a document lost on its way to its own file fails the
// command, and nothing is said on standard output, in either format (the command's
// status tells), while the lost file of any other command is still reported there.
TEST_F(LogFileTest, ALostDocumentFailsTheCommandAlone)
{
    // reported says whether anything may appear on the screen. It is true just for text output to
    // the ordinary log file, without documents in files of their own.
    struct Case {
        WriterFactory::WriterType type;
        bool ownFiles;
        bool reported;
    };
    const Case cases[] = {
        {WriterFactory::JSONWriter, true, false},
        {WriterFactory::LegacyWriter, true, false},
        {WriterFactory::LegacyWriter, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << (c.ownFiles ? ", own files" : ", log file"));
        ScreenCapture capture;
        // Both the writer and the result builder keep state between cases, so both are reset
        // before the case's own screen, type and file are set.
        Writer::resetForTest();
        CLIHelper::resetForTest();
        Writer::setScreenForTest(capture.stream());
        WriterFactory::setWriterType(c.type);
        Writer::setDocumentsInOwnFiles(c.ownFiles);
        selectFile(dir / "missing" / "out.txt");
        CLIHelper::setctrlId(nullptr);
        EXPECT_EQ(-1, CLIHelper::getInstance()->handleOutput(0, ""));
        // Closing must stay silent as well: in the JSON case no document reached the run's frame,
        // so there is no frame to finish on the screen.
        Writer::closeFrame();
        EXPECT_EQ(c.reported, !capture.text().empty()) << capture.text();
        // The writer does not create missing parent directories for its file.
        EXPECT_FALSE(fs::exists(dir / "missing"));
    }
}

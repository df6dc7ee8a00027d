#include "output/json/Writer.h"

#include <unistd.h>

#include <array>
#include <cstdarg>
#include <cstring>

#include "base/Keyboard.h"
#include "output/CtPrint.h"
#include "output/DebugFileLogger.h"
#include "output/json/LWriter.h"

S64 g_lCtMgmtCtrlCnt = 0;
S64 g_lCtMgmtCtrlCntIndex = 0;

std::string* g__errorDesc = nullptr;
std::string* g__OprStr = nullptr;
std::string* g__errTypeStr = nullptr;
std::string* g__cmdDescription = nullptr;
json::Array* g__arrStat = nullptr;
json::Object* g__objObj = nullptr;
json::Array* g__arrObjObj = nullptr;
json::Array* g__arrDriveStatus = nullptr;
json::Writer* g__jwriter = nullptr;
json::Writer* g__lwriter = nullptr;
json::Writer* g__uwriter = nullptr;

namespace json {

std::string Writer::outstr;
char Writer::string_buff[2048];
U32 Writer::string_buff_len = 0;
U32 Writer::lines_per_page = 0;
U32 Writer::lines_done = 0;
std::string Writer::fileName;
bool Writer::is_log_file_option_selected = false;
FileIO* Writer::FileObj = FileIO::getInstance();
FileHandle* Writer::fh = nullptr;

WriterFactory::WriterType WriterFactory::type = WriterFactory::LegacyWriter;
Writer* WriterFactory::jwriter = nullptr;
Writer* WriterFactory::lwriter = nullptr;
Writer* WriterFactory::uwriter = nullptr;

namespace {

FILE* gScreen = nullptr;
int (*gReadKey)() = nullptr;
// The run's JSON frame: opened by the first document, closed once by closeFrame.
bool gFrameOpen = false;
// Command ends met while the frame was open: their line breaks follow its close.
int gHeldBreaks = 0;
// The cache holds JSON already escaped for the envelope, with its frame.
bool gCacheEscaped = false;
// Documents of a redirected output go into files of their own, JSON in its own frame.
bool gOwnFiles = false;

const char kFrameOpening[] = "{\n\"Controllers\":[\n";
const char kFrameClosing[] = "\n]\n}\n";

int waitForKey()
{
    if (gReadKey != nullptr) {
        return gReadKey();
    }
    return Keyboard::getInstance()->getch();
}

// The envelope form of one byte; null when the byte stays as it is.
constexpr const char* xmlForm(unsigned char c)
{
    switch (c) {
    case '"':
        return "&quot;";
    case '&':
        return "&amp;";
    case '\'':
        return "&apos;";
    case '<':
        return "&lt;";
    case '>':
        return "&gt;";
    case '\t':
    case '\n':
    case '\r':
        return nullptr;
    default:
        // Control bytes (vertical tab and form feed included) and everything beyond
        // 7-bit ASCII are not valid in the framework's document: a blank keeps the
        // position.
        return (c >= 0x20 && c <= 0x7F) ? nullptr : " ";
    }
}

// The bytes that xmlForm keeps, looked up per byte of every document.
constexpr std::array<bool, 256> kXmlPlain = [] {
    std::array<bool, 256> plain{};
    for (unsigned c = 0; c < plain.size(); ++c) {
        plain[c] = xmlForm(static_cast<unsigned char>(c)) == nullptr;
    }
    return plain;
}();

// Appends the escaped text, copying the runs that need no escape whole.
void appendXml(std::string& out, const char* text, std::size_t len)
{
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text);
    std::size_t run = 0;
    while (run < len) {
        std::size_t i = run;
        while (i < len && kXmlPlain[bytes[i]]) {
            ++i;
        }
        out.append(text + run, i - run);
        if (i == len) {
            break;
        }
        out += xmlForm(bytes[i]);
        run = i + 1;
    }
}

}  // namespace

// ---- destination ------------------------------------------------------------------

FILE* Writer::screen()
{
    return gScreen != nullptr ? gScreen : stdout;
}

void Writer::writeScreen(const std::string& text)
{
    if (!text.empty()) {
        std::fwrite(text.data(), 1, text.size(), screen());
    }
}

void Writer::closeOutputFile()
{
    if (fh != nullptr) {
        FileObj = FileIO::getInstance();
        FileObj->fclose(fh);
        fh = nullptr;
    }
}

void Writer::appendToFile(const char* text)
{
    FileObj = FileIO::getInstance();
    if (fh == nullptr) {
        // The name comes from the command line: never through a symbolic link,
        // only a regular file, and private when it is created.
        int fd = openRunLogFile(fileName);
        FILE* fp = fd >= 0 ? fdopen(fd, "a") : nullptr;
        if (fp != nullptr) {
            FileHandleLibStdC* handle = new FileHandleLibStdC();
            handle->setFp(fp);
            fh = handle;
        } else if (fd >= 0) {
            ::close(fd);
        }
    }
    if (fh != nullptr) {
        if (FileObj->fprintf(fh, "%s", text) < 0 || FileObj->fflush(fh) != 0) {
            DriveFull = true;
            // The document did not reach its file whole: reported as a lost file is.
            errorCase = true;
        }
    } else {
        // Reported in the command status instead of losing the document unnoticed.
        errorCase = true;
    }
}

void Writer::flush_string_buff()
{
    if (string_buff_len == 0) {
        return;
    }
    if (is_log_file_option_selected) {
        appendToFile(string_buff);
    } else if (gCacheEscaped) {
        writeScreen(std::string(string_buff, string_buff_len));
    } else {
        std::string encoded;
        encoded.reserve(string_buff_len);
        appendXml(encoded, string_buff, string_buff_len);
        writeScreen(encoded);
    }
    std::memset(string_buff, 0, sizeof(string_buff));
    string_buff_len = 0;
}

void Writer::setDocumentsInOwnFiles(bool on)
{
    gOwnFiles = on;
}

bool Writer::documentsInOwnFiles()
{
    return gOwnFiles;
}

// ---- cache ------------------------------------------------------------------------

namespace {

bool jsonMode()
{
    return WriterFactory::getWriterType() == WriterFactory::JSONWriter;
}

// A JSON document that goes into the redirection file rather than the run's frame.
bool documentToFile()
{
    return gOwnFiles && Writer::is_log_file_option_selected;
}

}  // namespace

void Writer::cachePaged(const char* text)
{
    for (const char* p = text; *p != '\0'; ++p) {
        string_buff[string_buff_len++] = *p;
        string_buff[string_buff_len] = '\0';
        if (*p == '\n') {
            ++lines_done;
        }
        bool pageFull = lines_done >= lines_per_page;
        if (string_buff_len >= CACHE_LIMIT || pageFull) {
            flush_string_buff();
        }
        if (pageFull) {
            if (gScreen == nullptr) {
                std::fflush(stdout);
            }
            waitForKey();
            lines_done = 0;
        }
    }
}

void Writer::cache_string(const char* text)
{
    if (text == nullptr) {
        return;
    }
    cacheText(text, std::strlen(text));
}

void Writer::cacheText(const char* text, std::size_t len)
{
    if (jsonMode()) {
        // A file is not inside the envelope: its JSON stays as it is.
        if (documentToFile()) {
            outstr.append(text, len);
        } else {
            appendXml(outstr, text, len);
        }
        return;
    }
    if (lines_per_page != 0) {
        cachePaged(text);
        return;
    }
    if (string_buff_len + len <= CACHE_LIMIT) {
        std::memcpy(string_buff + string_buff_len, text, len);
        string_buff_len += static_cast<U32>(len);
        string_buff[string_buff_len] = '\0';
        return;
    }
    std::size_t used = CACHE_LIMIT - string_buff_len;
    std::memcpy(string_buff + string_buff_len, text, used);
    string_buff_len = CACHE_LIMIT;
    string_buff[string_buff_len] = '\0';
    flush_string_buff();
    while (used < len) {
        std::size_t piece = len - used < CACHE_LIMIT ? len - used : CACHE_LIMIT;
        std::memcpy(string_buff, text + used, piece);
        string_buff_len = static_cast<U32>(piece);
        string_buff[string_buff_len] = '\0';
        used += piece;
        flush_string_buff();
    }
}

int Writer::printf(const char* format, ...)
{
    char buf[4096];
    va_list args;
    va_start(args, format);
    int len = std::vsnprintf(buf, sizeof(buf), format, args);
    va_end(args);
    if (len < 0) {
        return len;
    }
    if (static_cast<std::size_t>(len) < sizeof(buf)) {
        cache_string(buf);
        return len;
    }
    // Longer than the fixed buffer: format again at full size rather than cut.
    std::string big(static_cast<std::size_t>(len) + 1, '\0');
    va_start(args, format);
    std::vsnprintf(&big[0], big.size(), format, args);
    va_end(args);
    cache_string(big.c_str());
    return len;
}

int Writer::puts(const char* text)
{
    if (text == nullptr) {
        return 0;
    }
    std::size_t len = std::strlen(text);
    cacheText(text, len);
    return static_cast<int>(len);
}

void Writer::putchar(char c)
{
    char text[2] = {c, '\0'};
    cache_string(text);
}

void Writer::putchar(char c, int n)
{
    // In pieces from the stack: the same bytes as one run, and no allocation. A NUL
    // byte ends a text, so a run of them prints nothing.
    char run[128];
    while (n > 0 && c != '\0') {
        int piece = n < static_cast<int>(sizeof(run)) ? n : static_cast<int>(sizeof(run)) - 1;
        std::memset(run, c, static_cast<std::size_t>(piece));
        run[piece] = '\0';
        cacheText(run, static_cast<std::size_t>(piece));
        n -= piece;
    }
}

// ---- escaping ---------------------------------------------------------------------

std::string Writer::xml_encode(const std::string& input)
{
    std::string out;
    out.reserve(input.size());
    appendXml(out, input.data(), input.size());
    return out;
}

void Writer::xml_encode(const char* input, char* output)
{
    if (output == nullptr) {
        return;
    }
    std::string encoded = input != nullptr ? xml_encode(std::string(input)) : std::string();
    std::memcpy(output, encoded.c_str(), encoded.size() + 1);
}

// ---- documents --------------------------------------------------------------------

void Writer::Write(const Object& object)
{
    WriterFactory::getWriter()->Write_i(object);
    pageprint();
    outstr.clear();
}

void Writer::Write(const Array& array)
{
    outstr.clear();
    WriterFactory::getWriter()->Write_i(array);
    pageprint();
    outstr.clear();
}

void Writer::Write(const UnknownElement& element)
{
    outstr.clear();
    WriterFactory::getWriter()->Write_i(element);
    pageprint();
    outstr.clear();
}

void Writer::pageprint()
{
    if (!jsonMode()) {
        flush_string_buff();
        return;
    }
    if (documentToFile()) {
        // Whole, with a frame of its own; the run's frame and its countdown stay as
        // they are.
        appendToFile((kFrameOpening + outstr + kFrameClosing).c_str());
        return;
    }
    // The frame goes straight to standard output: a document is valid JSON only
    // together with the frame, whatever the number of documents per controller.
    std::string piece;
    if (!gFrameOpen) {
        piece = kFrameOpening;
        gFrameOpen = true;
    } else {
        piece = ",\n";
    }
    piece += outstr;
    if (g_lCtMgmtCtrlCntIndex > 0) {
        --g_lCtMgmtCtrlCntIndex;
    }
    writeFramePiece(piece);
}

void Writer::writeFramePiece(const std::string& piece)
{
    if (lines_per_page != 0) {
        // Paged whole, frame included, at the document's end: the frame would otherwise
        // overtake text already paged out. The document part is escaped, the frame not.
        gCacheEscaped = true;
        cachePaged(piece.c_str());
        flush_string_buff();
        gCacheEscaped = false;
    } else {
        writeScreen(piece);
    }
}

void Writer::closeFrame()
{
    if (gFrameOpen) {
        gFrameOpen = false;
        writeFramePiece(kFrameClosing);
    }
    if (gHeldBreaks > 0) {
        writeScreen(std::string(static_cast<std::size_t>(gHeldBreaks), '\n'));
        gHeldBreaks = 0;
    }
}

void Writer::endCommand()
{
    if (gFrameOpen) {
        ++gHeldBreaks;
        return;
    }
    // Not flushed: the envelope's closing follows on the same stream and flushes both.
    std::fputc('\n', screen());
}

void Writer::resetForTest()
{
    closeOutputFile();
    std::memset(string_buff, 0, sizeof(string_buff));
    string_buff_len = 0;
    outstr.clear();
    lines_per_page = 0;
    lines_done = 0;
    fileName.clear();
    is_log_file_option_selected = false;
    FileObj = FileIO::getInstance();
    gFrameOpen = false;
    gHeldBreaks = 0;
    gCacheEscaped = false;
    gOwnFiles = false;
    gScreen = nullptr;
    gReadKey = nullptr;
    DriveFull = false;
    g_lCtMgmtCtrlCnt = 0;
    g_lCtMgmtCtrlCntIndex = 0;
    WriterFactory::type = WriterFactory::LegacyWriter;
}

void Writer::setScreenForTest(FILE* screenStream)
{
    gScreen = screenStream;
}

void Writer::setKeyReaderForTest(int (*readKey)())
{
    gReadKey = readKey;
}

// ---- factory ----------------------------------------------------------------------

WriterFactory::WriterFactory(Writer* json, Writer* legacy, Writer* unknown)
{
    jwriter = json;
    lwriter = legacy;
    uwriter = unknown;
}

Writer* WriterFactory::getWriter()
{
    switch (type) {
    case JSONWriter:
        return jwriter;
    case LegacyWriter:
        return lwriter;
    default:
        return uwriter;
    }
}

}  // namespace json

void gConstructor()
{
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
    std::memset(json::Writer::string_buff, 0, sizeof(json::Writer::string_buff));
    json::Writer::string_buff_len = 0;
    g__errorDesc = new std::string();
    g__OprStr = new std::string();
    g__errTypeStr = new std::string();
    g__cmdDescription = new std::string();
    g__jwriter = new json::JWriter();
    g__uwriter = new json::UnknowWriter();
    g__lwriter = new json::LWriter();
    g__arrStat = new json::Array();
    g__objObj = new json::Object();
    g__arrObjObj = new json::Array();
    g__arrDriveStatus = new json::Array();
    static json::WriterFactory factory(g__jwriter, g__lwriter, g__uwriter);
    (void)factory;
}

// Defined after every static of the writer module, so that they exist when it runs.
static GlobalConstruction gGlobalConstruction;

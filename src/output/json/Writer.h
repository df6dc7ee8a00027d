#pragma once
// The output writers of a run (JSON, text, silent), their shared output cache and
// destination, and the factory that holds the run's choice.
#include <cstdio>
#include <string>

#include "base/FileIO.h"
#include "base/Types.h"
#include "output/json/Elements.h"

// Controllers addressed by the command line, and those whose document is still to be
// written. The dispatcher sets both; the JSON writer counts the index down per document.
extern S64 g_lCtMgmtCtrlCnt;
extern S64 g_lCtMgmtCtrlCntIndex;

namespace json {

class Writer {
 public:
    virtual void Write_i(const Object& object) = 0;
    virtual void Write_i(const Array& array) = 0;
    virtual void Write_i(const String& string) = 0;
    virtual void Write_i(const Number& number) = 0;
    virtual void Write_i(const RealNumber& number) = 0;
    virtual void Write_i(const Boolean& boolean) = 0;
    virtual void Write_i(const Null& null) = 0;
    virtual void Write_i(const UnknownElement& unknown) = 0;

    // One document with the run's writer, then the document end.
    static void Write(const Object& object);
    static void Write(const Array& array);
    static void Write(const UnknownElement& element);

    // Ends a document: the JSON writer frames it into the run's "Controllers" array,
    // the text and silent writers flush the cache.
    static void pageprint();

    // Closes the run's JSON frame when one is open. The front end calls it once after
    // the last document and before it closes the XML envelope: only then is it known
    // that no controller writes a further document.
    static void closeFrame();

    // The line break the dispatcher writes after each command. While the JSON frame is
    // open it is held and written after the frame's close, so that the frame keeps its
    // bytes and parses.
    static void endCommand();

    static int printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
    static int puts(const char* text);
    static void putchar(char c);
    static void putchar(char c, int n);

    static void cache_string(const char* text);
    static void flush_string_buff();

    // XML escaping for the envelope; output needs room for six times the input plus one.
    static void xml_encode(const char* input, char* output);
    static std::string xml_encode(const std::string& input);

    // Closes the output file of the "logfile" option when it is open.
    static void closeOutputFile();

    // For a command that puts some of its documents into files of their own (the log
    // collection): while on, a JSON document ended while the output is redirected into
    // a file goes into that file, unescaped, in a frame of its own that holds just that
    // document, so each file parses by itself; the run's frame on standard output is
    // left as it was. A document that cannot reach its file is lost as in text output
    // (errorCase), but the command learns of it from its status alone: standard output
    // keeps only what the command itself prints there.
    static void setDocumentsInOwnFiles(bool on);
    static bool documentsInOwnFiles();

    static std::string outstr;
    static char string_buff[2048];
    static U32 string_buff_len;
    static U32 lines_per_page;
    static U32 lines_done;
    static std::string fileName;
    static bool is_log_file_option_selected;
    static FileIO* FileObj;
    static FileHandle* fh;

    static const U32 CACHE_LIMIT = 2047;

    // Test support only: empties the cache and every static, closes the output file,
    // forgets the JSON frame, restores the writer type and the hooks below.
    static void resetForTest();
    // Test support only: the stream standing for standard output (null: stdout).
    static void setScreenForTest(FILE* screen);
    // Test support only: the key wait of a full page (null: the keyboard service).
    static void setKeyReaderForTest(int (*readKey)());

    // The stream that stands for standard output (the XML envelope shares it).
    static FILE* screen();

 protected:
    ~Writer() = default;

    static void writeScreen(const std::string& text);
    // cache_string of a text whose length is known; text[len] is its end.
    static void cacheText(const char* text, std::size_t len);
    // The cache step with paging: byte by byte, a key wait after every full page.
    static void cachePaged(const char* text);
    static void writeFramePiece(const std::string& piece);
    // The file part of the flush step: the text appended to the redirection file.
    static void appendToFile(const char* text);
};

// Writes each document as JSON into outstr; pageprint frames it.
// A writer that renders the elements it visits.
class VisitingWriter : public ConstVisitor, public Writer {
 public:
    void Visit(const Array& array) override { Write_i(array); }
    void Visit(const Object& object) override { Write_i(object); }
    void Visit(const Number& number) override { Write_i(number); }
    void Visit(const RealNumber& number) override { Write_i(number); }
    void Visit(const String& string) override { Write_i(string); }
    void Visit(const Boolean& boolean) override { Write_i(boolean); }
    void Visit(const Null& null) override { Write_i(null); }
};

class JWriter : public VisitingWriter {
 public:
    JWriter() : m_nTabDepth(0) {}
    ~JWriter() override {}

    void Write_i(const Object& object) override;
    void Write_i(const Array& array) override;
    void Write_i(const String& string) override;
    void Write_i(const Number& number) override;
    void Write_i(const RealNumber& number) override;
    void Write_i(const Boolean& boolean) override;
    void Write_i(const Null& null) override;
    void Write_i(const UnknownElement& unknown) override;

    // The JSON string form: quotes, backslashes and every byte below 0x20 escaped.
    static std::string escapeString(const std::string& text);

 private:
    void indent();

    int m_nTabDepth;
};

// Prints nothing at all.
class UnknowWriter : public ConstVisitor, public Writer {
 public:
    ~UnknowWriter() override {}

    void Visit(const Array&) override {}
    void Visit(const Object&) override {}
    void Visit(const Number&) override {}
    void Visit(const RealNumber&) override {}
    void Visit(const String&) override {}
    void Visit(const Boolean&) override {}
    void Visit(const Null&) override {}

    void Write_i(const Object&) override {}
    void Write_i(const Array&) override {}
    void Write_i(const String&) override {}
    void Write_i(const Number&) override {}
    void Write_i(const RealNumber&) override {}
    void Write_i(const Boolean&) override {}
    void Write_i(const Null&) override {}
    void Write_i(const UnknownElement&) override {}
};

class WriterFactory {
 public:
    enum WriterType { UnKnownWriter = 0, JSONWriter = 1, LegacyWriter = 2 };

    WriterFactory(Writer* json, Writer* legacy, Writer* unknown);

    static void setWriterType(WriterType writerType) { type = writerType; }
    static WriterType getWriterType() { return type; }
    // 1 the JSON writer, 2 the text writer, anything else the silent one.
    static Writer* getWriter();

    static WriterType type;
    static Writer* jwriter;
    static Writer* lwriter;
    static Writer* uwriter;
};

}  // namespace json

// Start-up: clears the cache, creates the result holders and the writers. Runs once,
// before main, from the GlobalConstruction object; later calls do nothing.
void gConstructor();

class GlobalConstruction {
 public:
    GlobalConstruction() { gConstructor(); }
};

// The process-wide result holders that every CLIHelper binds to.
extern std::string* g__errorDesc;
extern std::string* g__OprStr;
extern std::string* g__errTypeStr;
extern std::string* g__cmdDescription;
extern json::Array* g__arrStat;
extern json::Object* g__objObj;
extern json::Array* g__arrObjObj;
extern json::Array* g__arrDriveStatus;
extern json::Writer* g__jwriter;
extern json::Writer* g__lwriter;
extern json::Writer* g__uwriter;

#pragma once
// Shared by the row tests: the expected keys of a row with their printed forms in each
// writer, rendering of a row by both writers, and a stand-in for the response handler.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "output/OutputCapture.h"
#include "output/rows/ResponseDataSource.h"

namespace rowtest {

// One expected key: its value as the JSON writer and as the text writer print it.
struct Cell {
    std::string key;
    std::string json;
    std::string text;
};

inline Cell S(const std::string& key, const std::string& value)
{
    return {key, "\"" + value + "\"", value};
}
inline Cell N(const std::string& key, long value)
{
    return {key, std::to_string(value), std::to_string(value)};
}
// An error number: decimal in JSON, hexadecimal in text.
inline Cell H(const std::string& key, long value, const std::string& hex)
{
    return {key, std::to_string(value), hex};
}

// The JSON text of a row as the JSON writer produces it, before XML escaping.
inline std::string expectedJson(const std::vector<Cell>& cells)
{
    if (cells.empty()) {
        return "{}";
    }
    std::string text = "{\n";
    for (std::size_t i = 0; i < cells.size(); ++i) {
        text += "\t\"" + cells[i].key + "\" : " + cells[i].json;
        text += i + 1 < cells.size() ? ",\n" : "\n";
    }
    return text + "}";
}

// The text page of a row, one "key = value" line per key.
inline std::string expectedText(const std::vector<Cell>& cells)
{
    std::string text;
    for (const Cell& cell : cells) {
        text += cell.key + " = " + cell.text + "\n";
    }
    return text;
}

// Records what the rows ask of the last request's outcome.
class FakeResponseHandler : public ResponseDataSource {
 public:
    void getAk8ResponseData(__RESP_PARAMS* params) override
    {
        if (code != 0) {
            params->errorToReturn = code;
            params->messageToReturn = message;
            params->errorType = type;
        }
    }
    void getScsiFailReasonCodeDesc(__RESP_PARAMS* params) override
    {
        if (!reason.empty()) {
            params->reasonCodeDesc = reason;
        }
    }
    void clearScsiFailReasonCodeDesc() override
    {
        reason.clear();
        ++clears;
    }

    // The outcome of the last request: code 0 means it succeeded.
    void fail(U32 errorCode, const std::string& text, const std::string& errorType)
    {
        code = errorCode;
        message = text;
        type = errorType;
    }

    U32 code = 0;
    std::string message;
    std::string type;
    std::string reason;
    int clears = 0;
};

class RowsTest : public OutputTest {
 protected:
    void SetUp() override
    {
        OutputTest::SetUp();
        ResponseDataSource::resetForTest();
        savedResStr = gResStr;
        gResStr = nullptr;
    }
    void TearDown() override
    {
        ResponseDataSource::resetForTest();
        Resource::resetForTest();
        gResStr = savedResStr;
        OutputTest::TearDown();
    }

    std::string jsonOf(const json::Object& row)
    {
        json::WriterFactory::setWriterType(json::WriterFactory::JSONWriter);
        json::Writer::outstr.clear();
        json::WriterFactory::getWriter()->Write_i(row);
        std::string text = json::Writer::outstr;
        json::Writer::outstr.clear();
        json::WriterFactory::setWriterType(json::WriterFactory::LegacyWriter);
        return text;
    }

    std::string textOf(const json::Object& row)
    {
        ScreenCapture capture;
        json::Writer::setScreenForTest(capture.stream());
        json::WriterFactory::setWriterType(json::WriterFactory::LegacyWriter);
        json::Writer::Write(row);
        std::string text = capture.text();
        json::Writer::setScreenForTest(screen.stream());
        return text;
    }

    // The row holds exactly the cells, in order, and prints as they say in both writers
    // (both XML-escaped for the envelope, as they reach standard output).
    void expectRow(const json::Object& row, const std::vector<Cell>& cells)
    {
        EXPECT_EQ(json::Writer::xml_encode(expectedJson(cells)), jsonOf(row));
        EXPECT_EQ(json::Writer::xml_encode(expectedText(cells)), textOf(row));
    }

    CLIHelper helper;
    FakeResponseHandler handler;
    Resource* savedResStr = nullptr;
};

}  // namespace rowtest

/*
 * Fills JSON rows that the caller owns, so a controller show command reports each step in one
 * fixed shape. Two builders branch on the whole status and take the printed code from its low
 * byte; a third writes a plain number. When a step fails, replaceDetailedStatus looks up the text,
 * builds the row and leaves it as the sole entry of the command's status array.
 */
#include "commands/controller/CtrlShowRows.h"

#include "base/Types.h"
#include "output/CLIHelper.h"
#include "output/rows/RowValues.h"

namespace ctrlrows {

void replaceDetailedStatus(CLIHelper& cli, int status, const char* fixedText, int messageId, std::string& errType,
                           json::Object& row)
{
    std::string text;
    // The lookup also fills errType, so it has to run before detailedStatus reads it.
    cli.getfwerrordescription(status & 0xFF, text, errType);
    if (text.empty()) {
        text = fixedText != nullptr ? fixedText : rows::words()->getCliMessage(messageId);
    }
    detailedStatus(status, text, row, errType);
    cli.arrStat.Clear();
    cli.arrStat.Insert(row);
}

namespace {

// A status fails when it is not 0 as a whole; the code shown is its low byte.
json::Number statusByte(int status)
{
    // A status of 0x105 prints as 5, while the callers have already judged success on the full
    // value.
    return rows::errorNumber(static_cast<U8>(status));
}

}  // namespace

void detailedStatus(int status, const std::string& message, json::Object& row, const std::string& errType)
{
    if (status == 0) {
        row["Status"] = json::String("Success");
        row["ErrType"] = rows::dash();
        row["ErrCd"] = rows::dash();
        row["ErrMsg"] = rows::dash();
        return;
    }
    row["Status"] = json::String("Failed");
    row["ErrType"] = rows::textOrDash(errType);
    row["ErrCd"] = statusByte(status);
    row["ErrMsg"] = json::String(message);
}

// The text plays two parts: it is the property's value when status is 0 and the error message
// otherwise.
void propertyStatus(int status, const std::string& key, const std::string& text, json::Object& row,
                    const std::string& errType)
{
    row["Ctrl_Prop"] = json::String(key);
    if (status == 0) {
        row["Value"] = json::String(text);
        return;
    }
    row["Status"] = json::String("Failed");
    row["ErrType"] = rows::textOrDash(errType);
    row["ErrCd"] = statusByte(status);
    row["ErrMsg"] = json::String(text);
}

void propertyValue(const std::string& key, long value, json::Object& row)
{
    row["Ctrl_Prop"] = json::String(key);
    row["Value"] = json::Number(value);
}

}  // namespace ctrlrows

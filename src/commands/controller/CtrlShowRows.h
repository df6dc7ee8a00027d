#pragma once
// The status rows of the controller show commands. The caller hands every builder an
// emptied row; a builder only sets keys on it. A status that is not 0 as a whole gives
// the failure keys, whose "ErrCd" is the status's low byte (-1 shows as 255).
#include <string>

#include "output/json/Elements.h"

class CLIHelper;

namespace ctrlrows {

// A failed step of a show: its detailed status row (the library's text, else
// `fixedText`, else catalogue text `messageId`) built in `row` replaces every earlier
// row of the detailed status. `errType` receives the library's error type.
void replaceDetailedStatus(CLIHelper& cli, int status, const char* fixedText, int messageId, std::string& errType,
                           json::Object& row);

// "Status", "ErrType", "ErrCd", "ErrMsg": "Success" and three "-" for status 0.
void detailedStatus(int status, const std::string& message, json::Object& row, const std::string& errType);
// "Ctrl_Prop" with "Value", or with the failure keys for a non-zero status.
void propertyStatus(int status, const std::string& key, const std::string& text, json::Object& row,
                    const std::string& errType);
// "Ctrl_Prop" with a numeric "Value".
void propertyValue(const std::string& key, long value, json::Object& row);

}  // namespace ctrlrows

/*
 * Turns a command's status code and message text into the status entries of a caller's JSON
 * object, through one stateless shared instance.
 */
#include "output/CtError.h"

#include "output/messages/Resource.h"

CtError* CtError::getInstance()
{
    static CtError instance;
    return &instance;
}

long CtError::buildStatusJson(int statusCode, std::string legacyMsg, json::Object& cmdInfo, json::Object& srcObj,
                              bool inSafeMode)
{
    srcObj["Status Code"] = json::Number(statusCode);
    srcObj["Status"] = json::String(statusCode == 0 ? "Success" : "Failure");
    if (inSafeMode) {
        // A resource already held in gResStr is used before the shared instance is asked for.
        Resource* resource = gResStr != nullptr ? gResStr : Resource::getInstance();
        const char* safeText = resource->getCliMessage(2313);
        std::string description = std::string(safeText != nullptr ? safeText : "") + " " + legacyMsg;
        // Formed in a 2048-byte buffer.
        if (description.size() > 2047) {
            // One byte goes to the terminator, and the safe-mode text counts too, so the end of
            // legacyMsg is lost.
            description.resize(2047);
        }
        srcObj["Description"] = json::String(description);
    } else {
        srcObj["Description"] = json::String(legacyMsg.empty() ? std::string("None") : legacyMsg);
    }
    if (!cmdInfo.Empty()) {
        srcObj["Object Information"] = cmdInfo;
    }
    return 0;
}

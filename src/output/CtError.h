#pragma once
// The command-status block of commands that are not tied to one controller.
#include <string>

#include "output/json/Elements.h"

class CtError {
 public:
    static CtError* getInstance();

    // Fills srcObj with "Status Code", "Status", "Description" and, when cmdInfo is not
    // empty, a copy of it as "Object Information". Always returns 0.
    long buildStatusJson(int statusCode, std::string legacyMsg, json::Object& cmdInfo, json::Object& srcObj,
                         bool inSafeMode);

    virtual ~CtError() {}

 private:
    CtError() {}
    CtError(const CtError&) = delete;
    CtError& operator=(const CtError&) = delete;
};

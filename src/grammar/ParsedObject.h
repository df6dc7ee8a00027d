#pragma once
// What the dispatch knows of one parsed command line: the command token, the
// addressed controller and whether the object-path language was used.
#include "base/Types.h"

class ParsedObject {
 public:
    // Display ids with a fixed meaning.
    static constexpr U8 DISPLAY_ALL_CONTROLLERS = 252;
    static constexpr U8 DISPLAY_BY_SAS_ADDRESS = 254;
    static constexpr U8 DISPLAY_NO_CONTROLLER = 255;
    static constexpr U16 NO_TOKEN = 0xFFFF;
    // Room of the SAS address text, its end included.
    static constexpr int SAS_ADDR_SIZE = 50;

    ParsedObject(U16 tokenId, U8 displayCtrlId);
    virtual ParsedObject* clone() = 0;
    virtual ~ParsedObject() = 0;

    U16 getTokenId() const { return tokenId_; }
    U8 getDisplayControllerId() const { return displayCtrlId_; }
    void setDisplayControllerId(U8 id) { displayCtrlId_ = id; }
    char* getSasAddr() { return _sasAdd; }
    bool isNPCLI() const { return m_isNPCLI; }
    // The typed controller number equals a display id with a fixed meaning (252, 254,
    // 255): it names no controller, and the dispatch reports it as not found.
    bool namesNoController() const { return namesNoController_; }
    void setNamesNoController() { namesNoController_ = true; }

 protected:
    // Stores at most SAS_ADDR_SIZE - 1 characters of `text`, in upper case.
    void setSasAddr(const char* text);

    U16 tokenId_;
    U8 displayCtrlId_;
    bool m_isNPCLI;
    bool namesNoController_;
    char _sasAdd[SAS_ADDR_SIZE];
};

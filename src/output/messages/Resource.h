#pragma once
// The wording of the storage objects and the status texts filled with it.
#include "output/messages/CliStatus.h"

class Resource {
 public:
    static Resource* getInstance();

    // 3 the volume wording, 2 the NonRAID wording, anything else the default wording.
    void setOemString(int oem);

    // The text of clistat, or PtrInputString when given, with every placeholder
    // replaced. The result is msgbuf: valid until the next call.
    char* getCliMessage(int clistat, const char* PtrInputString = nullptr);

    virtual ~Resource();

    // Test support only: default wording, empty buffer.
    static void resetForTest();

    static constexpr std::size_t MSGBUF_SIZE = 350;

    char msgbuf[MSGBUF_SIZE];

    // The words of the wording in force, read directly by code that forms keys
    // and texts itself.
    const char* STR_VD_OBJ;
    const char* STR_VD_DET_OBJ;
    const char* STR_VDS_DET_OBJ;
    const char* STR_RECON_OBJ;
    const char* STR_DG_OBJ;
    const char* STR_DGS_OBJ;
    const char* STR_DRIVEGROUP_OBJ;
    const char* STR_CTRL_OBJ;
    const char* STR_EPD_OBJ;
    const char* STR_JBOD_OBJ;
    const char* STR_PD_OBJ;
    const char* STR_PD_DET_OBJ;
    const char* STR_OBJ_SPARE;
    const char* STR_OBJ_HOTSPARE;
    const char* STR_OBJ_PI;
    const char* STR_OBJ_BBU;
    const char* STR_OBJ_MIGRATE;
    const char* STR_OBJ_HSP;
    const char* STR_OBJ_GHS;

    // The last wording number given to setOemString.
    int oemCheck;

    struct Keyword {
        const char* placeholder;
        const char* Resource::*word;
    };
    // The placeholders in the order in which they are replaced.
    static const Keyword CliKeywordReplaceList[16];

 private:
    Resource();
    Resource(const Resource&) = delete;
    Resource& operator=(const Resource&) = delete;

    void replaceFirst(char* at, std::size_t placeholderLen, const char* word);
};

// Reached by all code; the dispatcher sets it to Resource::getInstance() when it
// starts. Empty before that: code that may run earlier checks it.
extern Resource* gResStr;

// The Kle OEM mode: set once by the entry point, read by the code whose words
// depend on it.
extern bool isOEMkl;

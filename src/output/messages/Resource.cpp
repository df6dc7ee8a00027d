#include "output/messages/Resource.h"

#include <cstring>

Resource* gResStr = nullptr;
bool isOEMkl = false;

namespace {

// Longest piece of the text after a placeholder, and longest word, carried
// into a replacement.
constexpr std::size_t CARRY_LIMIT = 299;
constexpr std::size_t TEXT_LIMIT = Resource::MSGBUF_SIZE - 1;

struct Wording {
    const char* words[19];
};

// Columns in member declaration order.
const Wording defaultWording = {{"VD", "Virtual Drive", "Virtual Drives", "Expansion", "Drive Group", "drive groups",
                                 "DriveGroup", "Controller", "EPD", "JBOD", "PD", "Physical Drives", "Hot Spare",
                                 "HotSpare", "Data Protection", "BBU", "OCE", "HSP", "GHS"}};
const Wording nonRaidWording = {{"VD", "Virtual Drive", "Virtual Drives", "Expansion", "Drive Group", "drive groups",
                                 "DriveGroup", "Controller", "EPD", "NonRAID", "PD", "Physical Drives", "Hot Spare",
                                 "HotSpare", "Data Protection", "BBU", "OCE", "HSP", "GHS"}};
const Wording volumeWording = {{"Volume", "Volume", "Volumes", "Transformation", "Array", "Arrays", "Array", "Adapter",
                                "EPD", "JBOD", "Drive", "Drives", "Spare", "Spare", "Data Integrity", "Energy Pack",
                                "Transformation", "Spare", "Global Spare"}};

const char* Resource::*const wordMembers[19] = {
    &Resource::STR_VD_OBJ,      &Resource::STR_VD_DET_OBJ,   &Resource::STR_VDS_DET_OBJ,    &Resource::STR_RECON_OBJ,
    &Resource::STR_DG_OBJ,      &Resource::STR_DGS_OBJ,      &Resource::STR_DRIVEGROUP_OBJ, &Resource::STR_CTRL_OBJ,
    &Resource::STR_EPD_OBJ,     &Resource::STR_JBOD_OBJ,     &Resource::STR_PD_OBJ,         &Resource::STR_PD_DET_OBJ,
    &Resource::STR_OBJ_SPARE,   &Resource::STR_OBJ_HOTSPARE, &Resource::STR_OBJ_PI,         &Resource::STR_OBJ_BBU,
    &Resource::STR_OBJ_MIGRATE, &Resource::STR_OBJ_HSP,      &Resource::STR_OBJ_GHS,
};

void applyWording(Resource& r, const Wording& w)
{
    for (std::size_t i = 0; i < 19; ++i) {
        r.*wordMembers[i] = w.words[i];
    }
}

}  // namespace

const Resource::Keyword Resource::CliKeywordReplaceList[16] = {
    {"[STR_CTRL_OBJ]", &Resource::STR_CTRL_OBJ},
    {"[STR_VD_OBJ]", &Resource::STR_VD_OBJ},
    {"[STR_VD_DET_OBJ]", &Resource::STR_VD_DET_OBJ},
    {"[STR_VDS_DET_OBJ]", &Resource::STR_VDS_DET_OBJ},
    {"[STR_DG_OBJ]", &Resource::STR_DG_OBJ},
    {"[STR_DGS_OBJ]", &Resource::STR_DGS_OBJ},
    {"[STR_DRIVEGROUP_OBJ]", &Resource::STR_DRIVEGROUP_OBJ},
    {"[STR_PD_OBJ]", &Resource::STR_PD_OBJ},
    {"[STR_RECON_OBJ]", &Resource::STR_RECON_OBJ},
    {"[STR_OBJ_SPARE]", &Resource::STR_OBJ_SPARE},
    {"[STR_OBJ_HOTSPARE]", &Resource::STR_OBJ_HOTSPARE},
    {"[STR_JBOD_OBJ]", &Resource::STR_JBOD_OBJ},
    {"[STR_OBJ_PI]", &Resource::STR_OBJ_PI},
    {"[STR_OBJ_BBU]", &Resource::STR_OBJ_BBU},
    {"[STR_OBJ_HSP]", &Resource::STR_OBJ_HSP},
    {"[STR_OBJ_MIGRATE]", &Resource::STR_OBJ_MIGRATE},
};

Resource::Resource() : msgbuf{}, oemCheck(0)
{
    applyWording(*this, defaultWording);
}

Resource::~Resource() = default;

Resource* Resource::getInstance()
{
    static Resource instance;
    return &instance;
}

void Resource::resetForTest()
{
    Resource* r = getInstance();
    applyWording(*r, defaultWording);
    std::memset(r->msgbuf, 0, sizeof(r->msgbuf));
    r->oemCheck = 0;
}

void Resource::setOemString(int oem)
{
    oemCheck = oem;
    if (oem == 3) {
        applyWording(*this, volumeWording);
    } else if (oem == 2) {
        applyWording(*this, nonRaidWording);
    } else {
        applyWording(*this, defaultWording);
    }
}

// Replaces the placeholder at `at` by `word`: the text after the placeholder is
// carried over up to CARRY_LIMIT characters, the word up to CARRY_LIMIT, and
// the whole stays within TEXT_LIMIT.
void Resource::replaceFirst(char* at, std::size_t placeholderLen, const char* word)
{
    char tail[CARRY_LIMIT + 1] = {};
    std::strncpy(tail, at + placeholderLen, CARRY_LIMIT);

    const std::size_t prefixLen = static_cast<std::size_t>(at - msgbuf);
    std::size_t room = TEXT_LIMIT - prefixLen;
    std::size_t wordLen = std::strlen(word);
    if (wordLen > CARRY_LIMIT) {
        wordLen = CARRY_LIMIT;
    }
    if (wordLen > room) {
        wordLen = room;
    }
    std::memcpy(at, word, wordLen);
    room -= wordLen;
    std::size_t tailLen = std::strlen(tail);
    if (tailLen > room) {
        tailLen = room;
    }
    std::memcpy(at + wordLen, tail, tailLen);
    at[wordLen + tailLen] = '\0';
}

char* Resource::getCliMessage(int clistat, const char* PtrInputString)
{
    std::memset(msgbuf, 0, sizeof(msgbuf));
    const char* source = PtrInputString;
    if (source == nullptr) {
        source = findCliText(CliStringMsg, CLI_STRING_MSG_COUNT, clistat);
    }
    if (source != nullptr) {
        std::strncpy(msgbuf, source, TEXT_LIMIT);
    }
    for (const Keyword& k : CliKeywordReplaceList) {
        const std::size_t len = std::strlen(k.placeholder);
        // Each search starts at the beginning: a word never holds a placeholder.
        while (char* at = std::strstr(msgbuf, k.placeholder)) {
            replaceFirst(at, len, this->*k.word);
        }
    }
    return msgbuf;
}

#pragma once
// The help command: the usage lines and detailed pages of the help table whose tags
// hold the words the user gave, those the addressed controller supports and this
// edition offers, with the controller's own options filled in; plain text always.
#include <cstddef>

#include "base/ArrayList.h"
#include "base/Types.h"
#include "base/UtilsList.h"
#include "frontend/dispatch/CpOf.h"
#include "grammar/TokenNumbers.h"
#include "wire/qk8/AutoConfig.h"
#include "wire/qk8/Controller.h"
#include "wire/qk8/PlatformSecurity.h"
#include "wire/qk8/Properties.h"
#include "wire/qk8/Snapdump.h"

class CpController;
class CpControllerMgmt;
class CtrlDataManager;
class ParsedObject;

class HelpCp : public CpOf<HelpCp> {
 public:
    static constexpr const char* kCpName = "HelpCp";
    static constexpr U16 kCpId = TOKEN_CPID_HELP;
    static constexpr U8 kCpTypes = cptype::kAny;

    using TAGS_LIST = UTILS::List<unsigned int>;

    // An entry's tags; their order carries no meaning (every use is a membership test).
    struct htags {
        // `count` further arguments, each a token number.
        explicit htags(U32 count, ...);
        htags(const htags& other);
        htags& operator=(const htags&) = delete;
        ~htags();
        TAGS_LIST tags;

        // Tag lists alive in the process (test support: the table's release at exit).
        static long liveLists();
    };

    // One help entry: its tags, its text (referenced, never copied or freed) and the
    // attributes that admit it (0 or false: no condition).
    struct HelpNode {
        HelpNode(htags t, const char* s);
        HelpNode(htags t, const char* s, U32 supportedToken);
        HelpNode(htags t, const char* s, U32 supportedToken, U32 oem);
        HelpNode(htags t, const char* s, U32 supportedToken, U32 oem, U32 cmdHelpId);
        HelpNode(htags t, const char* s, U32 supportedToken, U32 oem, U32 cmdHelpId, bool isStrModNeeded);
        HelpNode(const HelpNode&) = delete;
        HelpNode& operator=(const HelpNode&) = delete;
        ~HelpNode() = default;

        htags tags;
        const char* str;
        U32 supported_token;
        U32 OEM;
        U32 cmdHelpId;
        bool isStrModNeeded;
    };

    // The capability snapshot of the chosen controller: all ones until a controller's
    // records are loaded, so that every test passes without one.
    struct Snapshot {
        Snapshot();
        ~Snapshot();
        Snapshot(const Snapshot&) = delete;
        Snapshot& operator=(const Snapshot&) = delete;
        // Every record all ones again.
        void fillAllOnes();

        QK8_CTRL_STATIC_INFO* ctrlStat;
        QK8_CTRL_DYNAMIC_INFO* ctrlDyn;
        QK8_CTRL_STATIC_INFO* populatedCtrlStat;
        QK8_CTRL_DYNAMIC_INFO* populatedCtrlDyn;
        QK8_CTRL_PROPERTIES* ctrlProp;
        QK8_CTRL_PROPERTIES* ctrlPropPop;
        QK8_CTRL_PROPERTIES* ctrlPropMod;
        QK8_AUTOCFG_PROPERTIES autoCfg_;
        QK8_AUTOCFG_PROPERTIES autoCfgPop_;
        QK8_AUTOCFG_PROPERTIES autoCfgMod_;
        QK8_AUTOCFG_PROPERTIES autoCfgDefault_;
        QK8_SNAPDUMP_PROPERTIES* snapdumpProperties;
        QK8_SNAPDUMP_PROPERTIES* snapdumpPopProperties;
        QK8_SNAPDUMP_PROPERTIES* snapdumpModProperties;
        QK8_CTRL_PSEC_INFO psecInfo;
    };

    HelpCp();
    ~HelpCp() override;
    HelpCp(const HelpCp&) = delete;
    HelpCp& operator=(const HelpCp&) = delete;

    // The whole command; the command-side controller is not used.
    int process(CpController* cpController, ParsedObject* parsed) override;

    // The help table, built on the first call in the process and kept until exit;
    // sets helpdb and helpdbsz (the size of the whole table).
    HelpNode* CreateHelpDB();
    size_t entryCount() const { return helpdbsz / sizeof(HelpNode); }

    static bool isTagsInNode(TAGS_LIST& tgs, HelpNode& nd);
    static bool isHelpSyntax(HelpNode& nd);
    static bool isDetailed(TAGS_LIST& tgs);
    // With exactly one supported entry matching, turns the first 617 of tgs into 616;
    // false when the match count was not one.
    bool predictVerbose(TAGS_LIST& tgs, bool* changedToDet);
    static bool removeVerbose(TAGS_LIST& tgs);

    // True when the entry is hidden on the chosen controller in this edition.
    bool isNotSupported(HelpNode& nd);
    // The capability case `cmdId` on the snapshot; an id without a case fails.
    bool verfiyCommandSupport(unsigned int cmdId);
    // The placeholders of `ptrInputString` replaced for the chosen controller; the
    // result stays in hlpMsgStr until the next call.
    char* getHelpMessage(const char* ptrInputString);
    // Writes a text, the program name in place of every "%s".
    void print_translate_oem_names(const char* t_str, bool needMod);

    // The program name of this edition, capitalised or not.
    static const char* binaryname(bool caps);
    // Which OEM ids the build honours (the edition); tests put another edition's in.
    static bool (*oemHonoured)(U8 oem);

    Snapshot& snapshot() { return snap_; }
    // Loads the chosen controller's records into the snapshot; the last query's
    // status, each failed query's records all ones.
    int loadSnapshot(CtrlDataManager* ctrl, U32 ctrlId, U32 index);

 private:
    void printEntries(TAGS_LIST& usrtags, bool isCtrlHelpOnly, bool isDet, bool* isSyntaxErrorPrinted, int* retVal);
    void printHelpHelp();

    HelpNode* helpdb;
    size_t helpdbsz;
    char hlpMsgStr[5000];
    CpControllerMgmt* CpCtrlMgmtPtr;
    ArrayList<CpController*>* cpControllerListPtr;
    Snapshot snap_;
};

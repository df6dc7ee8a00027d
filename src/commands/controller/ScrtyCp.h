#pragma once
// The controller's lock key: "/cx set security ..." (create, re-key, the boot-time
// pass phrase, the switches between local and external key management, and the same
// from a key file), "/cx show security keyid" and "/cx delete security securitykey |
// escrowkey". Keys, old keys and pass phrases reach the firmware and nothing else: no
// log line, no output, and every copy is wiped once the command is done.
#include <string>

#include "base/Types.h"
#include "frontend/dispatch/CpOf.h"
#include "grammar/TokenNumbers.h"
#include "output/json/Elements.h"

class ScrtyCp : public CpOf<ScrtyCp> {
 public:
    static constexpr const char* kCpName = "ScrtyCp";
    static constexpr U16 kCpId = TOKEN_CPID_CTRL_SCRTY;
    static constexpr U8 kCpTypes = cptype::kRaid | cptype::kHba;

    int process(CpController* cpController, ParsedObject* parsed) override;
    ~ScrtyCp() override {}

    // {"Operation", "Result"} for status 0, else the failure keys; adds to the object.
    void formOpStat(int retCode, std::string key, std::string msg, json::Object& objStat, std::string errType);

    // Reads a key file into the request values; 0, or the status of the failure output
    // it wrote itself.
    int processTokenFile(const std::string& fileName);
    // The value rules: 0, or -1 with the refusal text in errorText.
    int validateKeyId(std::string& errorText, bool nonPrintableAllowed);
    int validateSecurityKey(std::string& errorText, bool nonPrintableAllowed);
    int validatePassphrase(std::string& errorText, bool nonPrintableAllowed);
    int validateOldSecurityKey(std::string& errorText, bool nonPrintableAllowed);
    static bool validatePasswordStrength(const std::string& text);

    // Limits the controller reports (0: none reported), at most what a key record holds.
    U16 maxKeyIdLength = 0;
    U16 maxSecretKeyLength = 0;
    U16 maxLockKeyLength = 0;

    // The request values of the run, shared with the key file reader; wiped when a run
    // ends.
    static std::string securityKey;
    static std::string oldSecurityKey;
    static std::string passPhraseTemp;
    static std::string strKeyid;
    static bool useEkms;
    static bool rekey;
    static void wipeRequestValues();
};

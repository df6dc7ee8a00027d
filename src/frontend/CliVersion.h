#pragma once
// The program's version text and the banner of the version command, written once: the
// program prints them from here and tests read them from here.
#include <string>

namespace cliversion {

// The release; the Kle build reports 003 in the third group (versionText).
inline constexpr char kRelease[] = "08.018.000.0014 July 15, 2026";
inline constexpr char kProgramName[] = "ZylCli2";
inline constexpr char kQuorProgramName[] = "TevCli2";  // the Quor edition's
inline constexpr char kToolTitle[] = "Storage Command Line Tool";
inline constexpr char kRightsLine[] = "(c) Copyright 2026, Zyl Storage. All Rights Reserved.";

// The version text of the build, in the Kle OEM mode or not.
inline std::string versionText(bool kle)
{
    std::string text = kRelease;
    if (kle) {
        text[9] = '3';
    }
    return text;
}

// The version command's banner for a program name and version text.
inline std::string banner(const char* programName, const std::string& version)
{
    return std::string("\n      ") + programName + " " + kToolTitle + " Ver " + version + "\n\n    " + kRightsLine +
           "\n";
}

}  // namespace cliversion

// The program's version text into `buf` of `len` characters, always zero-terminated; a
// buffer shorter than the text gets its start (callers pass 100 characters).
void getCliVersion(char* buf, unsigned long len);

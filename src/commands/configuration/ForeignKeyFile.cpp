// The key file of the foreign commands: lines "SECURITYKEY <key>" and "KEYID <id>",
// the keyword in any letter case and one blank before the value; "#" starts a comment.
// Its lines are secrets: they are wiped once read and reach no log.
#include <sys/stat.h>

#include <cctype>
#include <cstdio>
#include <cstring>

#include "base/TrustedFiles.h"
#include "base/Wipe.h"
#include "commands/configuration/ForeignCp.h"
#include "output/messages/CliStatus.h"

namespace {

// A line is read in pieces of at most this many characters; the rest of a longer line
// is read as the next line.
constexpr int kLineChars = 254;
constexpr size_t kKeywordChars = 99;
constexpr size_t kValueChars = 229;

bool sameWord(const std::string& a, const char* b)
{
    if (a.size() != strlen(b)) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::toupper(static_cast<unsigned char>(a[i])) != b[i]) {
            return false;
        }
    }
    return true;
}

// Keyword and value of one line; false for a line that sets nothing.
bool splitLine(const char* line, std::string& keyword, std::string& value)
{
    keyword.clear();
    value.clear();
    if (line[0] == '#' || line[0] == '\n' || line[0] == '\0') {
        return false;
    }
    size_t at = 0;
    while (line[at] != '\0' && line[at] != ' ' && line[at] != '\n' && keyword.size() < kKeywordChars) {
        keyword.push_back(line[at++]);
    }
    if (line[at] != '\0' && line[at] != '\n') {
        ++at;  // the blank (or the character past a keyword's limit)
        while (line[at] != '\0' && line[at] != '\n' && value.size() < kValueChars) {
            value.push_back(line[at++]);
        }
    }
    return !keyword.empty() && !value.empty();
}

}  // namespace

int ForeignCp::processTokenFile(std::string fileName)
{
    if (namedFileKind(fileName.c_str()) == NamedFile::NotRegular) {
        return printNow(-1, notRegularFileText(fileName));
    }
    FILE* file = openRegularFileToRead(fileName.c_str());
    if (file == nullptr) {
        return printNow(-1, cfgMessage(CLI_STAT_KEY_FILE_NOT_FOUND));
    }
    // A key file is a few short lines: a larger one is refused before it is read.
    struct stat st {};
    if (fstat(fileno(file), &st) != 0 || static_cast<U64>(st.st_size) > kKeyFileMostBytes) {
        fclose(file);
        return printNow(-1, fileTooLargeText(kKeyFileMostBytes));
    }
    char line[kLineChars + 1] = {};
    std::string keyword, value;
    int result = 0;
    while (result == 0 && fgets(line, sizeof line, file) != nullptr) {
        const bool sets = splitLine(line, keyword, value);
        wipeBytes(line, sizeof line);
        if (!sets) {
            continue;
        }
        if (sameWord(keyword, "SECURITYKEY")) {
            wipeString(passPhrase);
            passPhrase = value;
        } else if (sameWord(keyword, "KEYID")) {
            wipeString(keyId);
            keyId = value;
            // A key id from the file selects the drives as the option does.
            keyIdGiven = true;
        } else {
            result = printNow(-1, cfgMessage(CLI_STAT_KEY_INVALID_INPUT));
        }
        wipeString(keyword);
        wipeString(value);
    }
    fclose(file);
    if (result == 0 && !keyId.empty() && passPhrase.empty()) {
        result = printNow(-1, cfgMessage(CLI_STAT_KEY_INVALID_OPTION));
    }
    return result;
}

#pragma once
// What the log collection's steps share: its folders and files, made so that a run as
// root cannot be led elsewhere by links others plant; the dump of a controller's
// configuration pages as one table; and the phy listing.
#include <cstdio>
#include <string>

#include "base/TrustedFiles.h"
#include "base/Types.h"

class CtrlDataManager;
class CpController;
class ParsedObject;

namespace otc {

// A progress line: on standard output as it happens, never into the file a document is
// being appended to. In a JSON run standard output carries the run's document alone, so
// its progress lines go to standard error.
void progress(const std::string& text);
// Where the progress lines of the collection that starts now go: standard error when
// `jsonRun`, else standard output.
void progressOfRun(bool jsonRun);

// A real directory (not a link) of the running user that nobody else may write.
bool ownPrivateDirectory(const std::string& path);
// Makes one directory, mode 0700; true when it is then a private directory of ours
// (made now, or there already).
bool makeOwnDirectory(const std::string& path);
// Makes `path` with its missing parents: missing directories are made 0700, and every
// directory from `base` down must be a private directory of ours; those above `base`
// need only be directories. The directory that could not be made or used goes to
// `refused` when given.
bool makeOwnDirectories(const std::string& base, const std::string& path, std::string* refused = nullptr);
// Clears the way for a file of the collection: what stands at the path and is not a
// regular file of ours (a link planted there, a FIFO) is removed; a file of ours stays
// until a whole new one takes its place.
void clearForeignEntry(const std::string& path);
// A file of the collection written afresh through `out` (RequestedOutput): the stream,
// or null when it cannot be made.
FILE* replaceOwnFile(const std::string& path, RequestedOutput& out);

// One configuration page as the dump writes it: its title, every byte as "%02x " with
// a line break before the first and every sixteenth, then a line end.
void writePage(FILE* f, const std::string& title, const U8* page, U32 length);
// The pages of the dump table in its order; each walk is capped, stops when its handle
// or number does not move on, and reads its fields only inside the page.
void dumpConfigPages(CtrlDataManager& m, FILE* f);

// The controller's phy and lane listing into the shared response: its status.
int phyListing(CpController* cpController, ParsedObject* parsed);

}  // namespace otc

#pragma once
// The controller's event log: "/cx show events [type=...] [filter=...] [file=...]",
// "/cx show eventseqinfo", "/cx delete events" and "/cx ack events seqnum=N". The data
// manager reads, prints and files the events; this processor picks the start, locale
// and class and reports each operation as one row.
#include <string>

#include "base/Types.h"
#include "frontend/dispatch/CpOf.h"
#include "grammar/TokenNumbers.h"

class SwEvtCp : public CpOf<SwEvtCp> {
 public:
    static constexpr const char* kCpName = "SwEvtCp";
    static constexpr U16 kCpId = TOKEN_CPID_CTRL_EVNT_INFO;
    static constexpr U8 kCpTypes = cptype::kRaid | cptype::kHba;

    int process(CpController* cpController, ParsedObject* parsed) override;
    ~SwEvtCp() override {}

 private:
    int showEvents(CpStart& s);
    // The rows and the status the branch's common end writes.
    int finish(json::Array& failures, json::Array& success, bool partialErr, const std::string& description, int last);
};

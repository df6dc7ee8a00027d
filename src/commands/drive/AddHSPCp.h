#pragma once
// Makes the drives named by the object path hot spares: global, or dedicated to the
// arrays of the drive groups given, optionally preferring their own enclosure.
#include "base/ArrayList.h"
#include "base/Types.h"
#include "frontend/dispatch/CpOf.h"
#include "grammar/TokenNumbers.h"

class Array;

class AddHSPCp : public CpOf<AddHSPCp> {
 public:
    static constexpr const char* kCpName = "AddHSPCp";
    static constexpr U16 kCpId = TOKEN_CPID_ADD_HSP_DRIVE;
    static constexpr U8 kCpTypes = cptype::kRaid;

    int process(CpController* cpController, ParsedObject* parsed) override;
    ~AddHSPCp() override {}

    // The arrays of the drive groups named, in option order, into `*arrays` (the caller
    // owns it); on a failure `*arrays` stays null and the ending is written, except
    // when the controller has no configuration model.
    int getDedicatedArrayList(CpStart& s, ArrayList<Array*>** arrays);
};

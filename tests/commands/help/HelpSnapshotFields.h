#pragma once
// The help's capability snapshot emptied, and its fields set by their names in the
// records' field tables.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "commands/help/HelpCp.h"
#include "wire/qk8/Common.h"

// Every record of the snapshot all zeros: no capability, no property.
inline void zeroSnapshot(HelpCp::Snapshot& s)
{
    std::memset(s.ctrlStat, 0, sizeof *s.ctrlStat);
    std::memset(s.populatedCtrlStat, 0, sizeof *s.populatedCtrlStat);
    std::memset(s.ctrlProp, 0, sizeof *s.ctrlProp);
    std::memset(s.ctrlPropPop, 0, sizeof *s.ctrlPropPop);
    std::memset(s.ctrlPropMod, 0, sizeof *s.ctrlPropMod);
    std::memset(&s.autoCfg_, 0, sizeof s.autoCfg_);
    std::memset(&s.autoCfgPop_, 0, sizeof s.autoCfgPop_);
    std::memset(&s.autoCfgMod_, 0, sizeof s.autoCfgMod_);
    std::memset(s.snapdumpProperties, 0, sizeof *s.snapdumpProperties);
    std::memset(s.snapdumpPopProperties, 0, sizeof *s.snapdumpPopProperties);
    std::memset(s.snapdumpModProperties, 0, sizeof *s.snapdumpModProperties);
    std::memset(&s.psecInfo, 0, sizeof s.psecInfo);
}

// Sets the named field of a record to 1.
inline void setNamed(void* record, const QK8_FIELD_TABLE& table, const std::string& name)
{
    const QK8_FIELD* f = qk8FindField(table, name);
    ASSERT_NE(f, nullptr) << name;
    qk8SetField(record, *f, 1);
}

#pragma once
// A system whose waits are recorded instead of slept, so tests of long pauses run at once.
#include <string>
#include <vector>

#include "base/System.h"

class WatchedSleep : public System {
 public:
    PaxDllHandleT loadLibrary(const char*) override { return nullptr; }
    int freeLibrary(PaxDllHandleT) override { return -1; }
    PaxProcAddrT getFuncAddress(PaxDllHandleT, const char*) override { return nullptr; }
    void writeLog(int, U32, ...) override {}
    void sysSleep(U32 seconds) override { slept.push_back(seconds); }
    std::string getExecutablePathName(const char*) override { return "/usr/bin"; }
    int getMyIpAddress(struct in_addr*) override { return -1; }
    std::string getEnv(const char*) override { return ""; }
    U32 getHostName(char*) override { return 1; }
    U32 getOSVersion(char*) override { return 1; }
    int getDriverVersion(char*, U8) override { return 0; }
    int getDriverName(char*, U8) override { return 0; }
    std::vector<U32> slept;
};

#pragma once
// Facts about the host and sleeping, behind an interface so that the command layers never
// call the operating system for them directly.
#include <string>

#include "base/Types.h"

struct in_addr;
struct utsname;

typedef void* PaxDllHandleT;
typedef void* PaxProcAddrT;

class System {
 public:
    // The process-wide platform services (a SystemHyvex); never null.
    static System* getInstance();

    virtual PaxDllHandleT loadLibrary(const char* libraryName) = 0;
    virtual int freeLibrary(PaxDllHandleT handle) = 0;
    virtual PaxProcAddrT getFuncAddress(PaxDllHandleT handle, const char* functionName) = 0;
    virtual void writeLog(int priority, U32 eventId, ...) = 0;
    virtual void sysSleep(U32 timeInSeconds) = 0;
    virtual std::string getExecutablePathName(const char* executableName) = 0;
    virtual int getMyIpAddress(struct in_addr* inAddrPtr) = 0;
    virtual std::string getEnv(const char* envVarName) = 0;
    // 0 and the node name in hostName (256 characters), or the failure status with the
    // buffer untouched.
    virtual U32 getHostName(char* hostName) = 0;
    // 0 and the system name directly followed by its release ("Linux6.1") in osName (256
    // characters), or the failure status with the buffer untouched.
    virtual U32 getOSVersion(char* osName) = 0;
    virtual int getDriverVersion(char* strBuf, U8 ctrlId) = 0;
    virtual int getDriverName(char* strBuf, U8 ctrlId) = 0;

    virtual ~System() {}

    // Test support only: the services getInstance answers from now on (null: the
    // host's own again), so that waits can be watched instead of slept.
    static void setInstanceForTest(System* system);
};

class SystemHyvex : public System {
 public:
    // Nothing is loaded on this host: always null.
    PaxDllHandleT loadLibrary(const char* libraryName) override;
    // dlclose of the handle; -1 for a null handle.
    int freeLibrary(PaxDllHandleT handle) override;
    // dlsym in the handle; null for a null handle (which would search every loaded object).
    PaxProcAddrT getFuncAddress(PaxDllHandleT handle, const char* functionName) override;
    void writeLog(int priority, U32 eventId, ...) override;
    // Sleeps the whole number of seconds, resuming after signals.
    void sysSleep(U32 timeInSeconds) override;
    // "/usr/bin", whatever the name.
    std::string getExecutablePathName(const char* executableName) override;
    // The IPv4 address of the first interface other than "lo" that has one, else
    // 127.0.0.1; returns 0, or -1 when the interface list cannot be read.
    int getMyIpAddress(struct in_addr* inAddrPtr) override;
    // The variable's value, "" when it is not set.
    std::string getEnv(const char* envVarName) override;
    U32 getHostName(char* hostName) override;
    U32 getOSVersion(char* osName) override;
    // Return 0 and write nothing.
    int getDriverVersion(char* strBuf, U8 ctrlId) override;
    int getDriverName(char* strBuf, U8 ctrlId) override;

    ~SystemHyvex() override {}

    // Test support only: replaces the uname call (null: the real one).
    static void setUnameForTest(int (*fn)(struct utsname*));
    // Test support only: restores every hook to its start value.
    static void resetForTest();

 private:
    friend class System;
    SystemHyvex() {}
    SystemHyvex(const SystemHyvex&) = delete;
    SystemHyvex& operator=(const SystemHyvex&) = delete;
};

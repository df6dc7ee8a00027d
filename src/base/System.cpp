#include "base/System.h"

#include <arpa/inet.h>
#include <dlfcn.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/utsname.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

int realUname(struct utsname* u)
{
    return ::uname(u);
}

int (*gUname)(struct utsname*) = realUname;
System* gTestSystem = nullptr;

}  // namespace

System* System::getInstance()
{
    static SystemHyvex gSysLinux;
    return gTestSystem != nullptr ? gTestSystem : &gSysLinux;
}

void System::setInstanceForTest(System* system)
{
    gTestSystem = system;
}

void SystemHyvex::setUnameForTest(int (*fn)(struct utsname*))
{
    gUname = fn != nullptr ? fn : realUname;
}

void SystemHyvex::resetForTest()
{
    gUname = realUname;
}

PaxDllHandleT SystemHyvex::loadLibrary(const char*)
{
    return nullptr;
}

int SystemHyvex::freeLibrary(PaxDllHandleT handle)
{
    if (handle == nullptr) {
        return -1;
    }
    return ::dlclose(handle);
}

PaxProcAddrT SystemHyvex::getFuncAddress(PaxDllHandleT handle, const char* functionName)
{
    if (handle == nullptr || functionName == nullptr) {
        return nullptr;
    }
    return ::dlsym(handle, functionName);
}

void SystemHyvex::writeLog(int, U32, ...) {}

void SystemHyvex::sysSleep(U32 timeInSeconds)
{
    struct timespec left = {static_cast<time_t>(timeInSeconds), 0};
    while (::nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

std::string SystemHyvex::getExecutablePathName(const char*)
{
    return "/usr/bin";
}

int SystemHyvex::getMyIpAddress(struct in_addr* inAddrPtr)
{
    if (inAddrPtr == nullptr) {
        return -1;
    }
    struct ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) {
        return -1;
    }
    bool found = false;
    for (struct ifaddrs* ifa = list; ifa != nullptr; ifa = ifa->ifa_next) {
        if (ifa->ifa_addr == nullptr || ifa->ifa_addr->sa_family != AF_INET || ifa->ifa_name == nullptr ||
            std::strcmp(ifa->ifa_name, "lo") == 0) {
            continue;
        }
        struct sockaddr_in sin;
        std::memcpy(&sin, ifa->ifa_addr, sizeof sin);
        *inAddrPtr = sin.sin_addr;
        found = true;
        break;
    }
    ::freeifaddrs(list);
    if (!found) {
        ::inet_pton(AF_INET, "127.0.0.1", inAddrPtr);
    }
    return 0;
}

std::string SystemHyvex::getEnv(const char* envVarName)
{
    if (envVarName == nullptr) {
        return "";
    }
    const char* value = std::getenv(envVarName);
    return value != nullptr ? value : "";
}

U32 SystemHyvex::getHostName(char* hostName)
{
    struct utsname u;
    const int rc = gUname(&u);
    if (rc != 0) {
        return static_cast<U32>(rc);
    }
    if (hostName != nullptr) {
        std::snprintf(hostName, 256, "%.64s", u.nodename);
    }
    return 0;
}

U32 SystemHyvex::getOSVersion(char* osName)
{
    struct utsname u;
    const int rc = gUname(&u);
    if (rc != 0) {
        return static_cast<U32>(rc);
    }
    if (osName != nullptr) {
        std::snprintf(osName, 256, "%.64s%.64s", u.sysname, u.release);
    }
    return 0;
}

int SystemHyvex::getDriverVersion(char*, U8)
{
    return 0;
}

int SystemHyvex::getDriverName(char*, U8)
{
    return 0;
}

// Stand-in: see RaidElementStandIns.h. A plain object is a sound drive and an optimal
// virtual drive.
#include "data/config/RaidElementStandIns.h"

// The answer is constant and always succeeds; being virtual, it can be overridden to give another
// one.
int PhysicalDevice::isDriveSupported(bool* out)
{
    *out = true;
    return 0;
}

int PhysicalDevice::getDriveFormatCorruptStatus(bool* out)
{
    *out = false;
    return 0;
}

int PhysicalDevice::isLocked(bool* out)
{
    *out = false;
    return 0;
}

int PhysicalDevice::isDatabandNotLocked(bool* out)
{
    *out = false;
    return 0;
}

// Word and number are written together, so both pointers must be valid.
int PhysicalDevice::getShortLUNStatus(std::string* text, unsigned char* status)
{
    *text = "Good";
    *status = 0;
    return 0;
}

int PhysicalDevice::doesPdContainFrnCfg(bool* out)
{
    *out = false;
    return 0;
}

int PhysicalDevice::isDriveRecoverRequired(bool* out)
{
    *out = false;
    return 0;
}

// 3 is the optimal end of the state scale, so a plain object reports no degradation.
int VirtualDisk::getState(unsigned char* state)
{
    *state = 3;
    return 0;
}

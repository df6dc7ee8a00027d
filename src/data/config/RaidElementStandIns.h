#pragma once
// Stand-in: the drive and virtual-drive queries the controller status judgement asks,
// with the configuration model's signatures, until that model lands and replaces this
// file. A stand-in object answers from what it was given; the seam's configuration
// reads none, so its lists stay empty.
#include <string>

#include "base/Types.h"

class PhysicalDevice {
 public:
    virtual ~PhysicalDevice() = default;
    // Each writes its answer and returns 0, or returns a status and leaves the output.
    virtual int isDriveSupported(bool* out);
    virtual int getDriveFormatCorruptStatus(bool* out);
    virtual int isLocked(bool* out);
    virtual int isDatabandNotLocked(bool* out);
    // The allocation units' status word ("Good", "Offline", "Various", ...).
    virtual int getShortLUNStatus(std::string* text, unsigned char* status);
    virtual int doesPdContainFrnCfg(bool* out);
    virtual int isDriveRecoverRequired(bool* out);
};

class VirtualDisk {
 public:
    virtual ~VirtualDisk() = default;
    // 0 offline, 1 partially degraded, 2 degraded, 3 optimal.
    virtual int getState(unsigned char* state);
};

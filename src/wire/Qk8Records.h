#pragma once
// Every firmware-interface record of the controller (the QK8_ wire format), one
// header per object; include the one you need where you can.
#include "wire/qk8/Common.h"
#include "wire/qk8/Config.h"
#include "wire/qk8/Controller.h"
#include "wire/qk8/ControllerRequests.h"
#include "wire/qk8/Drive.h"
#include "wire/qk8/DriveAu.h"
#include "wire/qk8/Enclosure.h"
#include "wire/qk8/LogicalDrive.h"
#include "wire/qk8/Properties.h"
#include "wire/qk8/Status.h"

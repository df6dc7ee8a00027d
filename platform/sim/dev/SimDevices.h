#pragma once
// The devices behind a simulated controller as the driver and the host see them:
// the driver's target list with a device handle per device, the device each handle
// names, the commands the devices answer (SCSI, SMP, NVMe) from the controller's
// model, the pages that describe them, and the host's storage view of them.
#include <string>
#include <vector>

#include "platform/sim/instance/SimInstance.h"
#include "platform/sim/model/JsonIo.h"
#include "wire/DriverBlocks.h"
#include "wire/qk8/Drive.h"

// One device of the driver's list.
struct SimDeviceRef {
    enum Kind : U8 { None, Drive, Ses, VirtualDrive } kind = None;
    const SimDrive* drive = nullptr;
    const SimEnclosure* enclosure = nullptr;
    const SimVirtualDrive* vd = nullptr;
    SimTarget target;  // handle, persistent id, host target and bus
    bool exposed() const { return target.bus != 0xFF && target.targetId != 0xFFFF; }
};

// Whether the controller runs the RAID personality (else it is an HBA).
bool simIsRaid(const SimInstance& inst);

// The driver's list: the description's when it gives one, else every drive and SES
// device (hidden from the host unless a drive is in JBOD use) and every virtual
// drive, each with a handle of its own and its own persistent id (a virtual drive's
// is its target id).
// Made once, and again only after simDevicesChanged: it stays valid until then.
const std::vector<SimDeviceRef>& simDeviceList(const SimInstance& inst);
// The model may have changed (a change, a state read, a new host): the list is made
// again when next asked for.
void simDevicesChanged();
// How many times a list was made in this process (tests).
U64 simDeviceListsMade();
// The device of a handle (kind None when the driver knows no such handle).
SimDeviceRef simDeviceByHandle(const SimInstance& inst, U16 handle);

// Logical units of a device and the 8-byte LUN field of unit `index`.
U32 simLunCount(const SimDeviceRef& dev);
U64 simLunField(const SimDeviceRef& dev, U32 index);
// The AU reference of unit `index` of a device whose sequence number is `seq`, as the
// firmware's AU records and maps name it: an NVMe drive's namespaces count from 1.
QK8_PD_AU_REF simAuRef(const SimDeviceRef& dev, U16 seq, U32 index);
// How many AUs of a device the RAID firmware describes itself: its units, up to the
// controller's LUN limit (the library describes the others).
U32 simDescribedAus(const SimController& c, const SimDeviceRef& dev);
// The unit a LUN field names; false when the device has no such unit.
bool simLunIndex(const SimDeviceRef& dev, U64 lun, U32* index);
// Blocks and block size of one logical unit.
U64 simUnitBlocks(const SimInstance& inst, const SimDeviceRef& dev);
U32 simUnitBlockSize(const SimInstance& inst, const SimDeviceRef& dev);
// Identity of a device: its world-wide name and its SAS address.
U64 simDeviceWwn(const SimInstance& inst, const SimDeviceRef& dev);
U64 simDeviceSasAddress(const SimInstance& inst, const SimDeviceRef& dev);

// A SCSI command's outcome at the device.
struct SimScsiResult {
    U8 status = 0;  // SCSI status
    SimBytes sense;
    SimBytes data;  // data for the initiator (a read's answer)
};
// `dataLength`: what the initiator's buffer holds; no more data is produced.
// `dataOut`: what the initiator sent (MODE SELECT), if anything.
SimScsiResult simScsiCommand(const SimInstance& inst, const SimDeviceRef& dev, const U8* cdb, U32 cdbLength, U64 lun,
                             U32 dataLength, const SimBytes& dataOut = {});

// A drive's health answers (DriveHealth.cpp): REQUEST SENSE in the format the CDB asks,
// SEND DIAGNOSTIC self-tests, the health log pages (false for a page it has not),
// the informational exceptions control page and its MODE SELECT, ATA SMART and READ
// LOG EXT (*handled false for another ATA command), and NVMe Get Log Page (false for
// another admin command; `status` the NVMe status of a refused one).
SimScsiResult simRequestSense(const SimInstance& inst, const SimDeviceRef& dev, const U8* cdb);
SimScsiResult simSendDiagnostic(const SimInstance& inst, const SimDeviceRef& dev, const U8* cdb);
// Whether the drive reports SMART as enabled (SMART ENABLE and DISABLE change it).
bool simSmartOn(const SimInstance& inst, const SimDrive& d);
// Whether a SCSI IO request switches a drive's SMART (MODE SELECT of the informational
// exceptions page, ATA SMART ENABLE or DISABLE OPERATIONS).
bool simIsSmartChange(const U8* frame, U32 frameBytes);
// Moves the SMART states the run switched into the model; true when one changed.
bool simKeepSmartStates(SimInstance& inst);
// Whether a SCSI IO request starts or aborts a self-test (SEND DIAGNOSTIC, ATA SMART
// EXECUTE OFF-LINE IMMEDIATE) or may end a running one (REQUEST SENSE of its drive).
bool simIsSelfTestFrame(const SimInstance& inst, const U8* frame, U32 frameBytes);
// Moves the drives' self-tests (the one under way, those logged) into the model; true
// when one changed.
bool simKeepSelfTests(SimInstance& inst);
// RECEIVE DIAGNOSTIC RESULTS of an SES device: its supported, configuration and
// additional element status pages.
SimScsiResult simReceiveDiagnostic(const SimDeviceRef& dev, const U8* cdb);
bool simDriveLogPage(const SimInstance& inst, const SimDeviceRef& dev, U8 page, SimBytes& out);
SimBytes simInfoExceptionsControlPage(const SimInstance& inst, const SimDeviceRef& dev, U8 control);
// The control mode page (0Ah) with the drive's extended self-test completion time.
SimBytes simControlModePage(const SimDeviceRef& dev, U8 control);
SimScsiResult simModeSelect(const SimInstance& inst, const SimDeviceRef& dev, const U8* cdb, const SimBytes& data);
SimScsiResult simAtaHealth(const SimInstance& inst, const SimDeviceRef& dev, const U8* cdb, bool* handled);
bool simNvmeLogPage(const SimInstance& inst, const SimDrive& d, const U8* cmd, SimBytes& out, U16& status);
// Where a device keeps its firmware: the revision it reports and one staged for
// activation.
struct SimFirmwareSlot {
    std::string* revision;
    std::string* pending;
};
// One WRITE BUFFER download command (modes 5, 7, 0x0E, 0x0F, 10- or 16-byte CDB) to the
// device `pid` with its data; a completed image changes the slot (*changed set).
SimScsiResult simDownloadChunk(SimInstance& inst, U16 pid, SimFirmwareSlot slot, const U8* cdb, const U8* data,
                               U32 dataBytes, bool* changed);
// Such a command to a drive, alone or in the mirrored drive I/O: the chunk a prepare
// announced as its last is refused (ILLEGAL REQUEST, invalid field in parameter list) when
// it leaves the image unfinished, and the download the prepare readied ends.
SimScsiResult simDriveDownloadChunk(SimInstance& inst, SimDrive& d, const U8* cdb, const U8* data, U32 dataBytes,
                                    bool* changed);
// A drive's phy error counter reset: LOG SELECT with the parameter code reset bit, or
// READ LOG EXT of the SATA phy event counters with the reset bit; the counters stay 0.
bool simIsPhyCounterReset(const U8* cdb);
SimScsiResult simResetPhyCounters(SimInstance& inst, const SimDeviceRef& dev, const U8* cdb);
// Whether a CDB changes what a device keeps (WRITE BUFFER, SET TIMESTAMP, a phy
// counter reset).
bool simIsDeviceWrite(const U8* cdb);
bool simIsDeviceWriteFrame(const U8* frame, U32 frameBytes);
// Such a command; sets the instance's deviceChanged when it changed the model.
SimScsiResult simDeviceWrite(SimInstance& inst, const SimDeviceRef& dev, const U8* cdb, const SimBytes& data);
// READ BUFFER to the expander behind an SES device and REPORT TIMESTAMP.
SimScsiResult simDeviceBufferRead(const SimInstance& inst, const SimDeviceRef& dev, const U8* cdb, U32 dataLength);
// A register word of an enclosure's expander that its firmware computes from the model
// (ExpanderRegisters.cpp); false when the address holds none.
bool simExpanderRegister(const SimInstance& inst, const SimEnclosure& e, U32 address, U32* value);
// Whether the expander is of the Tivrel family (by its component id).
bool simIsTivrelExpander(const SimEnclosure& e);
// The start of the firmware's own flash of an expander whose description gives no
// regions: its image header and its flash table (a Joxen expander's flash window, a
// Tivrel expander's boot region).
SimBytes simExpanderFlashImage(const SimEnclosure& e);
// Whether a memory read of `length` bytes at `address` meets an injected failure.
bool simExpanderReadFails(const SimEnclosure& e, U32 address, U32 length);
// Whether a memory write only selects what other registers show (the route table's
// index and control registers): kept for the run, not in the model.
bool simIsExpanderSelect(U32 address, U32 length);
// CHECK CONDITION sense data, fixed or descriptor format.
SimBytes simSense(U8 key, U8 asc, U8 ascq, bool descriptor);
// Block `lba` of a medium with the label given (`blockSize` bytes).
SimBytes simLabelBlock(SimLabel label, U64 lba, U32 blockSize, U64 blocks);

// The phys of an enclosure's expander: the wide port's four facing the controller, one
// per slot, the SES device's, and on a Joxen expander three virtual phys after it, with
// nothing attached. An expander numbers at most 255 phys: the slots past those it has
// room for face none.
constexpr U8 kSimExpanderWidePort = 4;
constexpr U8 kSimJoxenVirtualPhys = 3;
U16 simExpanderPhys(const SimEnclosure& e);
U16 simExpanderSlotPhys(const SimEnclosure& e);
U16 simExpanderSesPhy(const SimEnclosure& e);
bool simIsJoxenExpander(const SimEnclosure& e);
// The SMP response frame (without CRC) of an enclosure's expander to one request.
SimBytes simSmpAnswer(const SimInstance& inst, const SimEnclosure& e, const U8* request, U32 length);
// The SAS negotiated link rate code (0x08 1.5G to 0x0C 22.5G) of a SAS or SATA drive's
// link, the one its drive information names: the phy facing it reports that rate.
U8 simDriveLinkRate(const SimDrive& d);

// The MPI 3 requests to devices: SCSI IO, SMP passthrough and NVMe encapsulated.
// False when the function is none of them.
bool simDeviceRequest(SimInstance& inst, U8 function, const U8* frame, U32 frameBytes, const AK8_DRV_BUF_ENTRY* entries,
                      U32 count);

// Device page 0 (page address form 0: the device after a handle, from 0xFFFF; form
// 2: by handle) and manufacturing pages 0 and 1. False when there is no such page.
bool simDevicePage(const SimInstance& inst, U8 number, U32 address, SimBytes& page);
// Device page 0 of one device, header included.
SimBytes simDevicePageOf(const SimInstance& inst, const SimDeviceRef& dev);
bool simManufacturingPage(const SimInstance& inst, U8 number, SimBytes& page);

// One injected device fault of a description: `device` (id or "enclosure:slot"),
// `opcode`, `count` (absent: every command) and one of `sense` (`key`, `asc`,
// `ascq`, `format` fixed or descriptor), `busy`, `iocStatus` with `transferCount`.
bool simDeviceFaultOf(const SimJsonIn& in, const SimController& c, SimDeviceFault& f);

// Registers the host's storage view of every controller: an adapter per driver
// instance, and per exposed device one identifier per logical unit with its path.
void simRegisterHostStorage(const SimHostModel& model);

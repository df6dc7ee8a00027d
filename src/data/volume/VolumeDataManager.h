#pragma once
// The per-controller service for a controller's virtual drives as a set: look-up and
// creation of a drive's object, counts, target ids, deletion, the LD id bitmaps,
// preserved cache, the host's OS device names, and the blocks of the controller
// summary, the progress table, the bad-block logs and an expansion's drives.
//
// Statuses: 0, -1 for a failure found here, else the facade's status unchanged.
#include <string>
#include <vector>

#include "base/ArrayList.h"
#include "base/Types.h"
#include "data/ControllerRegistry.h"
#include "output/json/Elements.h"
#include "wire/Qk8Records.h"

class Controller;
class KeyValueAdapter;
class VirtualDisk;
class VdId;
template <class T>
class ArrayList;
using VdList = ArrayList<VirtualDisk*>;

class VolumeDataManager {
 public:
    static constexpr U8 kMaxManagers = 64;

    // The controller's manager, made on first use; its numeric library id is taken
    // afresh on every call. Null for a null controller or a full registry.
    static VolumeDataManager* getInstance(Controller* controller);
    Controller* getController() const { return controllerPtr_; }
    int getTriModeCtrlId() const { return m_TriModeCtrlId; }

    int readBasicVolumeInfo(json::Object& summary);
    int readVolumeProgressInfo(json::Object& info);
    VirtualDisk* searchVd(VdId* id);
    int getVd(VdId* id, VirtualDisk** vd);
    int getNonOptVdCount(U16* count);
    bool GivenVdsValid(KeyValueAdapter& options);
    bool isTargetIdValid(U16 targetId, bool update);
    bool isTargetIdAlreadyUsed(U16 targetId, bool update);
    // The target ids of the configured virtual drives, from one configuration read
    // (used[id]); false, with none marked, when the configuration cannot be read.
    bool usedTargetIds(std::vector<bool>& used);
    int deleteVd(U16 targetId, U8 discardCache);
    int getLDIDBitmap(QK8_BITMAP** out);
    int getQkLdList(QK8_BITMAP** out);
    int getQkLdInfo(U32 targetId, QK8_LD_INFO** info, QK8_LD_PROPERTIES** properties, QK8_LD_PARAMETERS** parameters,
                    QK8_SPAN_ARRAY** spans, QK8_QKARRAY_PD_AU_MAP_ARRAY** auMap, QK8_GENERIC_DATA** vpd);
    int getPreservedCacheVDBitmap(QK8_BITMAP** out, U8 queryValue);
    int clearPreservedCacheData(U16 targetId, U16 seqNumber);
    int getOSDriveNameDetails();
    // The OS device name of a device (or one LUN of it): at most 99 bytes and never
    // more than its element holds, into the caller's zeroed buffer of 100 bytes.
    int getOSDriveName(int persistentId, char* name, U32& ns);
    int getLunOSDriveName(int persistentId, char* name, U32& ns, U64 lun);
    int getLDExposedToHostList();
    int isLDExposedToHost(U16 persistentId, bool& exposed);
    int getLdBBMLog(U16 targetId, json::Array* rows);
    int getLdBBMLogAll(json::Array* rows);
    int displayOCEInformation(U16 targetId, json::Object& result);

    ~VolumeDataManager();

    // Test support only: every manager released, the registry empty.
    static void resetForTest();

 private:
    explicit VolumeDataManager(Controller* controller);
    VolumeDataManager(const VolumeDataManager&) = delete;
    VolumeDataManager& operator=(const VolumeDataManager&) = delete;
    int queryLds(U8 type, U32 value, QK8_BITMAP** out);
    int osName(int persistentId, bool byLun, U64 lun, char* name, U32& ns);

    static ControllerRegistry<VolumeDataManager, kMaxManagers> registry_;

    _AK8_OS_DEVICE_NAME_LIST_T* osDeviceNameList_ = nullptr;
    ArrayList<unsigned short>* ldExposedToHostDevices = nullptr;
    Controller* controllerPtr_;
    int m_TriModeCtrlId = 0;
};

// The ids of the set bits of a query bitmap below its count of valid bits (the
// facade sizes the bitmap for them), in bit order.
void bitmapIds(const QK8_BITMAP* bitmap, ArrayList<unsigned short>* ids);

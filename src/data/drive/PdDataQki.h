#pragma once
// The firmware-interface drive data: the drive's records loaded on first need and
// kept for the command, the identity, size, capability and security answers over
// them, and the drive's own identify and VPD queries.
#include <string>

#include "data/Qk8Fields.h"
#include "data/config/PdData.h"
#include "wire/qk8/Drive.h"
#include "wire/qk8/DriveAu.h"
#include "wire/qk8/DriveOps.h"
#include "wire/qk8/Security.h"

// The size summary over a drive's allocation units, in blocks of userDataBlockSize.
struct PD_INFO_SIZE {
    U64 rawSize;
    U64 coercedSize;
    U16 userDataBlockSize;
    U16 emulatedBlockSize;  // the emulated-block-size ratio
    bool rawSizePopulated;
    bool coercedSizePopulated;
    bool userDataBlockSizePopulated;
    bool emulatedBlockSizePopulated;
};

class PdDataQki : public PdData {
 public:
    PdDataQki(Controller* controller, PdIdQki* id);
    ~PdDataQki() override;
    std::string toString() override { return {}; }

#define PD_OP(R, name, params, args) R name params override;
#define PD_LATER(R, name, params, args, fail) R name params override;
#define PD_OP_AS(R, name, elementName, params, args) R name params override;
#define PD_LATER_AS(R, name, elementName, params, args, fail) R name params override;
#include "data/config/PdDataOps.def"
#undef PD_OP
#undef PD_LATER
#undef PD_LATER_AS
#undef PD_OP_AS

    int getDriveLunCount(U16* count);
    int getDriveLunCoercedSizeList(ArrayList<unsigned long long>* sizes);
    int computeCoercedSizeFromLun(U64* coercedSize);

    // Drive passthrough queries: a drive whose records cannot load answers the load's
    // status and is never addressed.
    bool isDrivePageSupported(U8 pageCode);
    int getFirmwareReleaseNumber(char* releaseNum);
    // Appends the unit serial number (at most 255 characters in all).
    int getVPDPage80(char* serialNum);
    int getSATAIdentifyData(U8* pSataIdDataBuff);
    int sendDriveScsiInquiry(int drivePid, U8* stdInquiryData);
    // Serial number, model and firmware revision of the held identify data, 68 bytes.
    int getSATAPDRevision(U8* pSataPDRev);

    // Reads the allowed-operations record afresh into qkPdAllowedOps_.
    int getQkPdAllowedOps();
    const QK8_PD_ALLOWED_OPS* getAllowedOps() const
    {
        return qkPdAllowedOps_;
    }

    // Passthrough helpers of the SMART and power-on-hours queries.
    int requestSenseData(int deviceId, int& nSense, int& nASQ, int& nASCQ, std::string& errMsg);
    bool isDriveLogPageSupported(U8 pageCode);
    int getSASPdPOH(U8* pPdDataBuff);
    std::string getLUNStatus(U16 lunStatus);
    // Alternate-path enclosure ids ("-" for none) and the count of valid paths.
    int getAtlpathDriveId(char* altPath, U16& portCnt);
    int getMultipathDriveId(char* multipathDriveID);
    // The world-wide name from the held VPD page 0x83 (after an inquiry load).
    void getWWN(U8* wwnBuffer);
    // Drive group, span and arm of the drive; 0 when found, 0xFF when not.
    U8 getPdConfigInfo(U8* dskGrp, U8* span, U8* arm, bool* displayData);

    // The payload of a generic data element of the drive's AU answer (its inquiry,
    // identify or page 0x83 data) and how many of its bytes arrived: the element's
    // header counts itself, and nothing reaches past the array's element size.
    // Null, length 0, without the element.
    static const U8* genericPayload(const QK8_GENERIC_DATA_ARRAY* array, const QK8_GENERIC_DATA* data, U32* length);
    static char* rtrim(char* text);
    static char* ltrim(char* text);
    static char* trim(char* text);

    bool isStale() const
    {
        return isStale_;
    }
    const QK8_PD_DDF_TYPE* getDdfType() const
    {
        return qkPdDdfType_;
    }

 private:
    bool driveInfoHeld() const;
    bool auInfoHeld() const;
    bool inquiryHeld() const;
    // The records a getQkPdInfo call asks for are all held already.
    bool heldFor(bool getAUInfo, bool getAUInquiryBuffers) const;
    void dropDriveInfo();
    // One SCSI passthrough to this drive reading `length` bytes into `buffer`.
    int scsiRead(const U8* cdb, U8 cdbLength, U8* buffer, U32 length);
    // A drive-info getter: the field when its twin reports it; else 0 when `zeroUnset`,
    // or the caller's value.
    template <class T, class R, class M>
    int driveInfo(T* out, R* const& value, R* const& twin, M R::*member, bool zeroUnset)
    {
        int status = getQkPdInfo(false, false, false);
        if (status == 0 && twin->*member) {
            *out = static_cast<T>(value->*member);
        } else if (status == 0 && zeroUnset) {
            *out = 0;
        }
        return status;
    }
    // The same for a bit field named in the record's field table.
    template <const QK8_FIELD_TABLE& Table, class T, class R>
    int driveInfoBit(T* out, R* const& value, R* const& twin, std::type_identity_t<Qk8FieldName<Table>> name)
    {
        int status = getQkPdInfo(false, false, false);
        if (status == 0 && qk8Field<Table>(twin, name)) {
            *out = static_cast<T>(qk8Field<Table>(value, name));
        }
        return status;
    }
    // A size of the AU summary when reported; -1 for a drive without one (no AUs).
    template <class T, class M>
    int auSize(T* out, bool PD_INFO_SIZE::*reported, M PD_INFO_SIZE::*member)
    {
        int status = getQkPdInfo(true, false, false);
        if (status != 0) {
            return status;
        }
        if (pdInfoSize_ == nullptr) {
            return -1;
        }
        if (pdInfoSize_->*reported) {
            *out = static_cast<T>(pdInfoSize_->*member);
        }
        return 0;
    }
    // The AU count of the held AU records (at most 255).
    U8 auCount() const;
    // Drive operations: the records loaded and the library's controller id, or the
    // load's status (-1 without controller id or facade).
    int loadedCtrlId(int* ctrlId);
    int driveOperation(U32 opcode, DCMD_MBOX mbox, QK8_SECURITY_STR* security);
    int staticRefOperation(U32 opcode);
    int suspendResume(U32 opcode, U8 operation);
    int allowedFlag(Qk8FieldName<kQk8PdAllowedOpsFieldTable> name, bool* allowed);
    // One SCSI passthrough to this drive (LUN 0) moving `length` bytes of `buffer`
    // in direction `dir` (AK8_DIR).
    int scsiCommand(const U8* cdb, U8 cdbLength, U8* buffer, U32 length, U32 dir);
    // "enclosure:slot" of the records: a blank for no enclosure, "-" for no slot.
    std::string locationText();
    // A read of a SAS drive (-1 for another interface).
    int sasRead(const U8* cdb, U8 cdbLength, U8* buffer, U32 length);
    // One NVMe admin command to this drive reading `length` bytes into `buffer`.
    int nvmeRead(const U8* command, U8* buffer, U32 length);
    bool supportedFlag() const;
    std::string auSizeText(const QK8_PD_AU_INFO& v, const QK8_PD_AU_INFO& twin, bool supported, U16 state,
                           U8 base) const;
    // Enclosure:slot of the alternate paths when the paths' SAS addresses are all
    // equal (`sameAddress`) or not; "-" otherwise.
    int alternatePlaces(char* out, bool sameAddress);
    // The groups of the detailed view in output order, on what PdInfoDetail reads once.
    struct Detail;
    void detailIdentity(Detail& d, json::Object& prop);
    void detailPosition(Detail& d, json::Object& prop);
    void detailErase(Detail& d, json::Object& prop);
    void detailCapabilities(Detail& d, json::Object& prop);
    void detailWear(Detail& d, json::Object& prop);
    void detailPaths(Detail& d, json::Object& prop);
    void detailSpare(Detail& d, json::Object& prop);
    void detailUnits(Detail& d, json::Object& prop);
    void detailCompliance(Detail& d, json::Object& prop);

    U16 frnFwState_ = 0xFFFF;
    bool isStale_ = false;
    PdIdQki* pdIdQkiPtr_;
    QK8_PD_STATIC_INFO* qkPdStaticInfoPtr_ = nullptr;
    QK8_PD_STATIC_INFO* qkPdStaticInfoPopulatedPtr_ = nullptr;
    QK8_PD_DYNAMIC_INFO* qkPdDynamicInfoPtr_ = nullptr;
    QK8_PD_DYNAMIC_INFO* qkPdDynamicInfoPopulatedPtr_ = nullptr;
    QK8_PD_DDF_TYPE* qkPdDdfType_ = nullptr;
    QK8_PD_OEM_INFO* qkPdOemInfo_ = nullptr;
    QK8_PD_PATH_INFO_ARRAY* qkPdPathInfoArray_ = nullptr;
    QK8_PD_FIPS_COMPLIANCE_DESCRIPTORS* qkPdFipsComp_ = nullptr;
    QK8_PD_AU_REF_ARRAY* qkPdAURefArray_ = nullptr;
    QK8_PD_AU_INFO_ARRAY* qkPdAUInfoArray_ = nullptr;
    QK8_PD_AU_INFO_ARRAY* qkPdAUInfoPopulatedArray_ = nullptr;
    QK8_GENERIC_DATA_ARRAY* driveScsiInquiryDataArray_ = nullptr;
    QK8_GENERIC_DATA_ARRAY* driveInquiryDataArray_ = nullptr;
    QK8_GENERIC_DATA_ARRAY* drivePage83DataArray_ = nullptr;
    QK8_GENERIC_DATA* driveScsiInquiryData_ = nullptr;
    QK8_GENERIC_DATA* driveInquiryData_ = nullptr;
    QK8_GENERIC_DATA* drivePage83Data_ = nullptr;
    QK8_PD_AU_INFO_CTRL_FUNC_ARRAY* qkPdAUFuncInfoArray_ = nullptr;
    PD_INFO_SIZE* pdInfoSize_ = nullptr;
    QK8_PD_ALLOWED_OPS* qkPdAllowedOps_ = nullptr;

 public:
    // Test support only: the key-id cache emptied (its reference arrays freed).
    static void resetKeyIdCacheForTest();
    // Shared by every drive of the run; filled by the security key-id query.
    static ArrayList<QK8_REF_ARRAY*>* matchingKeyIdRefList_;
    static ArrayList<std::string>* matchingKeyIdList_;
};

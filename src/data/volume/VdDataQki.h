#pragma once
// The firmware-interface virtual drive data: the LD's records from the configuration
// read or fetched by itself, the getters over them, the sizes, and the write-back of
// changed properties in one request.
#include "data/config/VdData.h"
#include "wire/qk8/Config.h"

class VdDataQki : public VdData {
 public:
    VdDataQki(Controller* controller, VdIdQki* id);
    // A virtual drive being planned: its own zeroed parameters and properties records.
    VdDataQki(Controller* controller, VdIdQki* id, U8 prl, U8 strpSz, U8 currCachePolicy, U8 defCachePolicy,
              U8 encryptionType, U8 powerSavingPolicy);
    ~VdDataQki() override;
    std::string toString() override { return {}; }

#define VD_OP(R, name, params, args) R name params override;
#define VD_LATER(R, name, params, args, fail) R name params override;
#include "data/config/VdDataOps.def"
#undef VD_OP
#undef VD_LATER

    // Records of the configuration read; they stay the configuration manager's.
    void setQkLdInfo(QK8_LD_INFO* info)
    {
        qkLdInfoPtr_ = info;
    }
    void setQkLdParameters(QK8_LD_PARAMETERS* parameters)
    {
        qkLdParametersPtr_ = parameters;
    }
    void setQkLdProperties(QK8_LD_PROPERTIES* properties)
    {
        qkLdPropertiesPtr_ = properties;
    }

    // The records of one LD read for this VD alone: kept, and freed, by it.
    void takeLdRecords(QK8_LD_INFO* info, QK8_LD_PROPERTIES* props, QK8_LD_PARAMETERS* params, QK8_SPAN_ARRAY* spans,
                       QK8_QKARRAY_PD_AU_MAP_ARRAY* auMap, QK8_GENERIC_DATA* vpd);

    int getQkLdProperties();
    int getQkLdParameters();
    int getQkLdInfo();
    int issueGetLDProperties(QK8_LD_PROPERTIES** value, QK8_LD_PROPERTIES** populated, QK8_LD_PROPERTIES** modifiable);

    U8 getDgIndex(U16 targetId, U8* dgNum);
    int getArrayBlockSize(U16* blockSize);
    int getNumberOfDrives(U8* count);
    U8 getsCCmode(bool* supported);
    int getQkLdAllowedOps();
    // Level digits ("5", "50", ...) into a text of at least 3 bytes; nothing for an
    // unknown level.
    int getRAIDLvl(char* level);
    static void getCachePolicyStr(U8 cachePolicy, char* cachePolicyStr);
    // Appends the drive's unit serial number (VPD page 0x80), at most 1023 characters.
    int getVDSerialNo(char* ldSerialNo);
    // The properties section of the detail; a source whose failure ends the detail
    // returns its status.
    int detailProperties(json::Object& props, bool osDriveName);
    int startVdOperations(U32 opcode, U32 param);

    // The controller's numeric id for facade requests.
    U32 libraryId() const;
    VdIdQki* getVdIdQki() const
    {
        return vdIdQkiPtr_;
    }
    bool isForeign() const
    {
        return vdForeign;
    }

 private:
    // A record this object fetched itself (and must free), not one of the manager's.
    bool ownsRecord(const void* record) const;
    void replaceOwned(void** slot, void* fresh);
    template <class T>
    void replace(T*& slot, T* fresh)
    {
        replaceOwned(reinterpret_cast<void**>(&slot), fresh);
    }
    void dropPropertyCopies();
    // Property getter frame: loads the copies, then reads one field of each.
    template <class Read>
    int propertyGetter(bool foreignSkips, Read read);

    bool vdForeign = false;
    bool qkLdPropertiesChanged_ = false;
    QK8_LD_PROPERTIES* qkLdPropertiesPtr_ = nullptr;
    QK8_LD_PROPERTIES* qkLdPopulatedPropertiesPtr_ = nullptr;
    QK8_LD_PROPERTIES* qkLdModifiablePropertiesPtr_ = nullptr;
    QK8_LD_PARAMETERS* qkLdParametersPtr_ = nullptr;
    QK8_LD_INFO* qkLdInfoPtr_ = nullptr;
    QK8_SPAN_ARRAY* qkSpanArray_ = nullptr;
    QK8_QKARRAY_PD_AU_MAP_ARRAY* pdAUArrayMapPtr_ = nullptr;
    QK8_GENERIC_DATA* qkLdVpdInfoPtr_ = nullptr;
    QK8_LD_ALLOWED_OPS* ldAllowedOps_ = nullptr;
    SpanList* spanListPtr_ = nullptr;
    VdIdQki* vdIdQkiPtr_;
    // What this object fetched itself: freed when replaced and at its end (the
    // configuration manager's records are never freed here).
    ArrayList<void*> owned_;
};

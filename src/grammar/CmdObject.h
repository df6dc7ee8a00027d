#pragma once
// The command the grammar fills from one command line. Copies made for each addressed
// controller share the option objects of the parsed command.
#include "base/Types.h"
#include "grammar/KeyValue.h"
#include "grammar/ParsedObject.h"
#include "output/json/Writer.h"

class CmdObject : public ParsedObject {
 public:
    typedef json::WriterFactory::WriterType WriterType;

    CmdObject();
    // The copy for one controller number.
    CmdObject(CmdObject* cmdObj, U8 ctrlIndex);
    // The copy for one controller SAS address (display id 254).
    CmdObject(CmdObject* cmdObj, const char* sasadd);
    CmdObject(const CmdObject&) = delete;
    CmdObject& operator=(const CmdObject&) = delete;
    ~CmdObject() override;

    // A fresh default object: it copies nothing of this one.
    ParsedObject* clone() override;

    void setTokenId(U16 tokenId) { tokenId_ = tokenId; }
    void setCmdProcessorID(U16 id) { m_CmdProcessorID = id; }
    void setObjType(int type) { m_ObjType = type; }
    void setPrinterType(WriterType type) { m_PtrType = type; }
    void setprinterpagesize(unsigned size) { printer_page_size = size; }
    void setNPCLI(int flag) { m_isNPCLI = flag != 0; }

    int getObjType() const { return m_ObjType; }
    int getObjId() const { return m_objId; }
    bool isInteractiveMode() const { return m_isInteractiveMode; }
    U16 getCmdProcessorID() const { return m_CmdProcessorID; }
    WriterType getPrinterType() const { return m_PtrType; }
    unsigned getprinterpagesize() const { return printer_page_size; }
    KeyValuePairList* getAttributeList() { return m_AttributeListPtr; }

 private:
    // Everything a controller copy takes over, the options included (shared).
    void copyFrom(CmdObject* cmdObj);

    int m_ObjType;
    int m_objId;
    U16 m_CmdProcessorID;
    bool m_isInteractiveMode;
    KeyValuePairList* m_AttributeListPtr;
    WriterType m_PtrType;
    U32 printer_page_size;
};

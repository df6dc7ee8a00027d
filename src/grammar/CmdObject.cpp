#include "grammar/CmdObject.h"

CmdObject::CmdObject()
    : ParsedObject(NO_TOKEN, DISPLAY_NO_CONTROLLER),
      m_ObjType(0),
      m_objId(0),
      m_CmdProcessorID(0),
      m_isInteractiveMode(false),
      m_AttributeListPtr(new KeyValuePairList),
      m_PtrType(json::WriterFactory::LegacyWriter),
      printer_page_size(0)
{
}

CmdObject::CmdObject(CmdObject* cmdObj, U8 ctrlIndex) : CmdObject()
{
    copyFrom(cmdObj);
    displayCtrlId_ = ctrlIndex;
}

CmdObject::CmdObject(CmdObject* cmdObj, const char* sasadd) : CmdObject()
{
    copyFrom(cmdObj);
    setSasAddr(sasadd);
    displayCtrlId_ = DISPLAY_BY_SAS_ADDRESS;
}

CmdObject::~CmdObject()
{
    // The options belong to the run, not to the list: copies share them.
    delete m_AttributeListPtr;
}

ParsedObject* CmdObject::clone()
{
    return new CmdObject();
}

void CmdObject::copyFrom(CmdObject* cmdObj)
{
    if (cmdObj == nullptr)
        return;
    m_isNPCLI = cmdObj->m_isNPCLI;
    m_PtrType = cmdObj->m_PtrType;
    m_isInteractiveMode = cmdObj->m_isInteractiveMode;
    m_CmdProcessorID = cmdObj->m_CmdProcessorID;
    m_objId = cmdObj->m_objId;
    m_ObjType = cmdObj->m_ObjType;
    tokenId_ = cmdObj->tokenId_;
    for (auto it = cmdObj->m_AttributeListPtr->first(); !it.isPastEnd(); ++it)
        m_AttributeListPtr->add(*it);
    // The page size is the parsed command's alone; a copy has none.
    printer_page_size = 0;
}

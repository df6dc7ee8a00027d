#pragma once
// The library's command handlers and the services its core calls in other parts
// of the library.
#include "arklib/Ak8System.h"
#include "wire/Ak8Types.h"

// The library entry.
U32 ProcessLibCommand8(_AK8_LIB_CMD_PARAM_T* request);
U32 validateInput(_AK8_LIB_CMD_PARAM_T* request, AK8_CONTROLLER_T** ctrl);
// Serves a validated request as the entry does: its command's buffer rules, then its
// handler. Requests the library makes for itself come in here too, checked alike.
U32 ak8RunCommand(_AK8_LIB_CMD_PARAM_T* request);

// Discovery and the controller list.
U32 discoverCtrl(_AK8_LIB_CMD_PARAM_T* request);
U32 fillCtrlList(_AK8_LIB_CMD_PARAM_T* request, U8 fromRecords);
U32 getCtrlList(_AK8_LIB_CMD_PARAM_T* request);
U32 getPCIInfo(_AK8_LIB_CMD_PARAM_T* request);
U32 resetAdapter(_AK8_LIB_CMD_PARAM_T* request);
U32 getIOCChangeCount(_AK8_LIB_CMD_PARAM_T* request);
U32 refreshCtrlCache(_AK8_LIB_CMD_PARAM_T* request);

// DCMD header exceptions.
AK8_EXCEPTION_NODE* buildExceptionListTree();
void exceptionHdrTableCleanUp(AK8_EXCEPTION_NODE* root);

// Event print strings and registrations.
U32 buildEventPrintStringTable(AK8_CONTROLLER_T* ctrl);
void freeEventPrintStrings(AK8_CONTROLLER_T* ctrl);
U32 registerAENs(_AK8_LIB_CMD_PARAM_T* request);
U32 unRegisterAENs(_AK8_LIB_CMD_PARAM_T* request);
void cleanUpAenRegistration();

// Controller commands.
U32 downloadCI(_AK8_LIB_CMD_PARAM_T* request);
U32 getTopologyInfo(_AK8_LIB_CMD_PARAM_T* request);
U32 getOsDevicesName(_AK8_LIB_CMD_PARAM_T* request);
U32 getBootDeviceInfo(_AK8_LIB_CMD_PARAM_T* request);
U32 uploadCI(_AK8_LIB_CMD_PARAM_T* request);
U32 getComponentInfo(_AK8_LIB_CMD_PARAM_T* request);
U32 readComponentImageDetails(_AK8_LIB_CMD_PARAM_T* request);
U32 SendDiagBufferRegister(_AK8_LIB_CMD_PARAM_T* request);
U32 SendDiagBufferQuery(_AK8_LIB_CMD_PARAM_T* request);
U32 SendDiagBufferRefresh(_AK8_LIB_CMD_PARAM_T* request);
U32 SendDiagBufferUpload(_AK8_LIB_CMD_PARAM_T* request);
U32 SendDiagBufferManage(_AK8_LIB_CMD_PARAM_T* request);

// Passthrough commands.
U32 sendSCSIPassthru(_AK8_LIB_CMD_PARAM_T* request);
U32 sendSMPPassthru(_AK8_LIB_CMD_PARAM_T* request);
U32 sendDCMDPassthru(_AK8_LIB_CMD_PARAM_T* request);
U32 sendNVMEEncapPassthru(_AK8_LIB_CMD_PARAM_T* request);
U32 mpiCofigPagePassthru(_AK8_LIB_CMD_PARAM_T* request);
U32 mpiMessagePassthru(_AK8_LIB_CMD_PARAM_T* request);
// The PCIe analyzer family; the entry refuses its command code, nothing routes here.
U32 sendTRAXPassthru(_AK8_LIB_CMD_PARAM_T* request);

// Event log commands.
U32 pelGetSequenceNumber(_AK8_LIB_CMD_PARAM_T* request);
U32 pelGetCount(_AK8_LIB_CMD_PARAM_T* request);
U32 pelGetLog(_AK8_LIB_CMD_PARAM_T* request);
U32 pelGetPrintStrings(_AK8_LIB_CMD_PARAM_T* request);
U32 pelClear(_AK8_LIB_CMD_PARAM_T* request);
U32 pelAcknowledge(_AK8_LIB_CMD_PARAM_T* request);

// Whether a request carries keys, pass phrases or other secrets; its buffers are
// then never written to the debug log.
bool ak8RequestCarriesSecrets(const _AK8_LIB_CMD_PARAM_T* request);

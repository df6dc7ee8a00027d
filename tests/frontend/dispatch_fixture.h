#pragma once
// A simulated library behind the controller explorer, described per test as a list of
// controllers, and a clean dispatch state for every test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "app/Composition.h"
#include "commands/CpRegistry.h"
#include "data/controller/CtrlDataManager.h"
#include "facade/FacadeSend.h"
#include "facade/response/ResponseHandler.h"
#include "frontend/CmdToolManager.h"
#include "frontend/CommandLine.h"
#include "frontend/dispatch/CpControllerMgmt.h"
#include "frontend/dispatch/CpFactory.h"
#include "grammar/CmdObject.h"
#include "grammar/KeyValue.h"
#include "grammar/TokenNumbers.h"
#include "model/ControllerExplorer.h"
#include "output/OutputCapture.h"
#include "wire/ControllerFunctionRecords.h"
#include "wire/Qk8Records.h"

namespace dispatchtest {

struct FakeCtrl {
    U8 state = AK8_ADAPTER_STATE_READY;
    U8 bootMode = 0;
    U16 condition = 0;
    U32 personality = 2;
    U8 oem = 1;
    U16 maxLDs = 8;
    bool infoFails = false;
    bool compatibilityError = false;
    bool compatibilityWarning = false;
    bool safeMode = false;
    bool multiFunction = false;
    const char* serial = "SN-A";
    // What the controller-function request answers: the current function's serial
    // number and the limited information's OEM (null / 0: not reported).
    const char* functionSerial = nullptr;
    U8 functionOem = 0;
    U64 wwid = 0;  // 0: the page read fails
};

inline std::vector<FakeCtrl> gCtrls;
inline U32 gInitStatus = 0;
inline std::vector<U32> gInitLengths;
inline int gExitCalls = 0;
inline U32 gExitStatus = 0;
inline std::vector<U32> gDcmdCtrls;  // controller of every DCMD sent

template <typename T = U8>
T* bufferOf(_AK8_LIB_CMD_PARAM_T* b, U32 i)
{
    return reinterpret_cast<T*>(static_cast<uintptr_t>(b->databuf[i].address));
}

inline void markAllFilled(_AK8_LIB_CMD_PARAM_T* b)
{
    b->cmdRsp.dataBufStatus.dataBufStat.numberOfElements = b->numDataBufElements;
    for (U32 i = 0; i < b->numDataBufElements; ++i) {
        b->cmdRsp.dataBufStatus.dataBufStat.dataBuffer[i].info = AK8_API_BUFFER_STATUS_SUCCESS;
        b->cmdRsp.dataBufStatus.dataBufStat.dataBuffer[i].bufferLength = b->databuf[i].length;
    }
}

inline void setNamedField(void* record, const QK8_FIELD_TABLE& table, const char* name, U32 value)
{
    const QK8_FIELD* f = qk8FindField(table, name);
    ASSERT_NE(f, nullptr) << name;
    qk8SetField(record, *f, value);
}

inline U32 fakeEntry(_AK8_LIB_CMD_PARAM_T* b)
{
    if (b->cmdType == 0 && b->cmd == 0) {
        gInitLengths.push_back(b->databuf[1].length);
        if (gInitStatus != 0) {
            b->cmdRsp.AKStatus = gInitStatus;
            return gInitStatus;
        }
        auto* list = bufferOf<_AK8_CTRL_LIST_T>(b, 1);
        U32 fit = (b->databuf[1].length - 8) / 32;
        U32 n = static_cast<U32>(gCtrls.size());
        list->header.availableNumberOfElements = static_cast<U16>(n);
        list->header.numberOfArrayElements = static_cast<U16>(n < fit ? n : fit);
        list->header.sizeOfEachElementInBytes = 32;
        for (U32 i = 0; i < n && i < fit; ++i) {
            _AK8_CTRL_INFO_T e{};
            e.personality = gCtrls[i].personality;
            e.uID = i;
            e.adapterStat.state = gCtrls[i].state;
            e.adapterStat.bootMode = gCtrls[i].bootMode;
            e.adapterStat.condition = gCtrls[i].condition;
            std::memcpy(reinterpret_cast<U8*>(list) + 8 + 32 * i, &e, sizeof e);
        }
        return 0;
    }
    if (b->cmdType == 0 && b->cmd == 6) {
        ++gExitCalls;
        b->cmdRsp.AKStatus = gExitStatus;
        return gExitStatus;
    }
    if (b->cmdType != 2) {
        return 0;  // PCI data and other controller commands: nothing to report
    }
    _AK8_DCMD_PASSTHRU_T frame;
    std::memcpy(&frame, bufferOf(b, 0), sizeof frame);
    gDcmdCtrls.push_back(b->ctrlId);
    const FakeCtrl& c = gCtrls.at(b->ctrlId);
    if (frame.opCode == 0x01010000) {
        if (c.infoFails) {
            b->cmdRsp.AKStatus = 0x10000001;
            return b->cmdRsp.AKStatus;
        }
        auto* st = bufferOf<QK8_CTRL_STATIC_INFO>(b, 2);
        auto* pst = bufferOf<QK8_CTRL_STATIC_INFO>(b, 6);
        st->supportedFWConfig.maxLDs = c.maxLDs;
        st->oem = c.oem;
        std::memset(st->serialNumber, 0, sizeof st->serialNumber);
        std::memcpy(st->serialNumber, c.serial, std::min<std::size_t>(std::strlen(c.serial), sizeof st->serialNumber));
        std::memset(pst->serialNumber, 0xFF, 32);
        setNamedField(st, kQk8CtrlStaticInfoFieldTable, "adapterOperations.supportMultiFunction",
                      c.multiFunction ? 1 : 0);
        setNamedField(bufferOf(b, 3), kQk8CtrlDynamicInfoFieldTable, "adapterStatus.safeModeBoot", c.safeMode ? 1 : 0);
    } else if (frame.opCode == 0x06010000) {
        auto* list = bufferOf<QK8_ARRAY_HEADER>(b, 2);
        if (c.functionSerial != nullptr) {
            list->availableNumberOfElements = list->numberOfArrayElements = 1;
            list->sizeOfEachElementInBytes = sizeof(QK8_CTRL_FUNC_INFO);
            auto* fn = reinterpret_cast<QK8_CTRL_FUNC_INFO*>(bufferOf(b, 2) + 8);
            fn->status.isCurrentCtrlFunc = 1;
            std::strncpy(reinterpret_cast<char*>(fn->serialNumber), c.functionSerial, sizeof fn->serialNumber);
        }
        if (c.functionOem != 0 && b->databuf[4].address != 0) {
            bufferOf(b, 4)[12] = c.functionOem;
            bufferOf(b, 5)[12] = 0xFF;
            U16 info = ak8HeaderInfo(1, 7);
            std::memcpy(bufferOf(b, 4), &info, 2);
        }
    } else if (frame.opCode == 0x00010000) {
        auto* bitmap = bufferOf<QK8_BITMAP>(b, 2);
        U8 type = frame.mbox.b[0];
        if ((type == 1 && c.compatibilityError) || (type == 2 && c.compatibilityWarning)) {
            bitmap->numberOfValidBits = 32;
            bitmap->w[0] = 1U << 2;
        }
    }
    markAllFilled(b);
    return 0;
}

inline int fakePage5(Controller* controller, U64* wwid)
{
    auto* id = static_cast<TriModeCtrlId*>(controller->getControllerId());
    const FakeCtrl& c = gCtrls.at(id->getCtrlId());
    if (c.wwid == 0) {
        return -1;
    }
    *wwid = c.wwid;
    return 0;
}

class DispatchTest : public ::testing::Test {
 protected:
    void SetUp() override
    {
        gCtrls.clear();
        gInitStatus = 0;
        gInitLengths.clear();
        gExitCalls = 0;
        gExitStatus = 0;
        gDcmdCtrls.clear();
        json::Writer::resetForTest();
        CLIHelper::resetForTest();
        OsCtPrint::resetForTest();
        OsCtPrint::setScreenForTest(screen.stream());
        Resource::resetForTest();
        ResponseHandler::resetForTest();
        CtPrint::getInstance()->setDisplayValue(CtPrint::SCREEN_OUTPUT);
        json::Writer::setScreenForTest(screen.stream());
        CLIHelper::osVersionHook = [](char* buf) { std::strcpy(buf, "TestOS"); };
        VurEzezIrodererirEdezaror::resetForTest();
        VurEzezIrodererirEdezaror::setLibraryEntryForTest(fakeEntry);
        CpControllerMgmt::resetForTest();
        CtrlDataManager::resetForTest();
        CpFactory::resetForTest();
        composeProgram();
        CpControllerMgmt::manufacturingPageHook = fakePage5;
        isSASObjController = false;
        token_C_All = false;
    }
    void TearDown() override
    {
        CpControllerMgmt::resetForTest();
        CtrlDataManager::resetForTest();
        CpControllerMgmt::manufacturingPageHook = nullptr;
        VurEzezIrodererirEdezaror::setLibraryEntryForTest(nullptr);
        VurEzezIrodererirEdezaror::resetForTest();
        setFacadeLibCommand(nullptr);
        CpFactory::resetForTest();
        CmdToolManager::setDispatch(nullptr);
        json::Writer::resetForTest();
        CLIHelper::resetForTest();
        OsCtPrint::resetForTest();
        isSASObjController = false;
        token_C_All = false;
    }

    // Runs one command line's parsed objects through the dispatch.
    int run(std::vector<CmdObject*> objects)
    {
        ArrayList<ParsedObject*> list(4);
        for (CmdObject* o : objects) {
            list.add(o);
        }
        int status = CpControllerMgmt::getInstance()->process(&list);
        for (CmdObject* o : objects) {
            delete o;
        }
        return status;
    }
    CmdObject* command(U16 token, U16 cpid, U8 display, std::vector<std::pair<U16, std::string>> options = {})
    {
        auto* o = new CmdObject();
        o->setTokenId(token);
        o->setCmdProcessorID(cpid);
        o->setDisplayControllerId(display);
        for (auto& opt : options) {
            o->getAttributeList()->push_back(newRunOption(opt.first, opt.second));
        }
        return o;
    }
    CmdObject* sasCommand(U16 token, U16 cpid, const char* sas)
    {
        CmdObject source;
        source.setTokenId(token);
        source.setCmdProcessorID(cpid);
        isSASObjController = true;
        return new CmdObject(&source, sas);
    }

    // The values of every "Key = value" line of the text output, in order.
    std::vector<std::string> values(const std::string& key)
    {
        std::vector<std::string> found;
        std::string text = screen.text();
        std::string prefix = key + " = ";
        size_t pos = 0;
        while ((pos = text.find(prefix, pos)) != std::string::npos) {
            if (pos == 0 || text[pos - 1] == '\n') {
                size_t end = text.find('\n', pos);
                found.push_back(text.substr(pos + prefix.size(), end - pos - prefix.size()));
            }
            pos += prefix.size();
        }
        return found;
    }

    ScreenCapture screen;
};

}  // namespace dispatchtest

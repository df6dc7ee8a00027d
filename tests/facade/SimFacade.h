#pragma once
// The facade over the library and the simulated host: a library started over a host
// description and a state file in a scratch folder, as a new process would start it,
// and the eleven records of a configuration read.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "arklib/Ak8TestSupport.h"
#include "facade/ArkLIBFacadeConfig.h"
#include "facade/FacadeSend.h"
#include "facade/response/ResponseHandler.h"
#include "output/CLIHelper.h"

// A sample host of platform/hosts by its file name.
inline std::string sampleHost(const char* name)
{
    std::ifstream in(std::string(ZYL_SOURCE_DIR) + "/platform/hosts/" + name);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A sample host with faults injected into its first instance.
inline std::string withFaults(std::string host, const std::string& faults)
{
    const std::string at = "\"instance\": 0,";
    size_t p = host.find(at);
    return p == std::string::npos ? host : host.insert(p + at.size(), " \"faults\": {" + faults + "},");
}

class SimFacadeTest : public ak8test::LibraryTest {
 protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        CLIHelper::resetStatus = 0;
        ResponseHandler::resetForTest();
        setFacadeLibCommand(nullptr);
        char tmpl[] = "/tmp/facadesim.XXXXXX";
        dir_ = mkdtemp(tmpl);
        state_ = dir_ + "/host.state";
    }
    void TearDown() override
    {
        LibraryTest::TearDown();
        ResponseHandler::resetForTest();
        std::remove(state_.c_str());
        std::remove((state_ + ".lock").c_str());
        std::remove(dir_.c_str());
    }
    void startHost(const std::string& host)
    {
        ak8ResetForTest();
        SimHost::instance().reset();
        std::string error;
        ASSERT_TRUE(SimHost::instance().loadText(host, state_, &error)) << error;
        bringUp({0});
    }
    std::string dir_, state_;
};

// The out-parameters of a configuration read, released at the end.
struct ConfigRecords {
    QK8_QKARRAY_ARRAY* arrays = nullptr;
    QK8_QKARRAY_PD_MAP_ARRAY* pdMaps = nullptr;
    QK8_LD_INFO_ARRAY* infos = nullptr;
    QK8_LD_PROPERTIES_ARRAY* props = nullptr;
    QK8_LD_PARAMETERS_ARRAY* params = nullptr;
    QK8_SPAN_ARRAY* spans = nullptr;
    QK8_SPARE_ARRAY* spares = nullptr;
    QK8_SPARE_QKARRAY_MAP_ARRAY* spareMaps = nullptr;
    QK8_QKARRAY_PD_AU_MAP_ARRAY* auMaps = nullptr;
    QK8_SPARE_AU_QKARRAY_MAP_ARRAY* spareAuMaps = nullptr;
    QK8_GENERIC_DATA_ARRAY* vpd = nullptr;
    void* all(int i)
    {
        void* p[] = {arrays, pdMaps, infos, props, params, spans, spares, spareMaps, auMaps, spareAuMaps, vpd};
        return p[i];
    }
    int read(bool foreign = false, QK8_BITMAP_BUFFER* bm = nullptr, QK8_GENERIC_NUMBER_ARRAY* reasons = nullptr)
    {
        release();
        return ArkLIBFacadeConfig::getInstance()->getConfigInfo(0, &arrays, &pdMaps, &infos, &props, &params, &spans,
                                                                &spares, &spareMaps, &auMaps, &spareAuMaps, &vpd, bm,
                                                                reasons, foreign);
    }
    void release()
    {
        for (void** p :
             {(void**)&arrays, (void**)&pdMaps, (void**)&infos, (void**)&props, (void**)&params, (void**)&spans,
              (void**)&spares, (void**)&spareMaps, (void**)&auMaps, (void**)&spareAuMaps, (void**)&vpd}) {
            qk8FreeRecord(*p);
            *p = nullptr;
        }
    }
    ~ConfigRecords() { release(); }
};

// The out-parameters of one logical drive's records, released at the end.
struct VolumeRecords {
    QK8_LD_INFO* info = nullptr;
    QK8_LD_PROPERTIES* props = nullptr;
    QK8_LD_PARAMETERS* params = nullptr;
    QK8_SPAN_ARRAY* spans = nullptr;
    QK8_QKARRAY_PD_AU_MAP_ARRAY* au = nullptr;
    QK8_GENERIC_DATA* vpd = nullptr;
    int read(U16 targetId)
    {
        release();
        return ArkLIBFacadeConfig::getInstance()->getVolumeInfo(0, targetId, &info, &props, &params, &spans, &au, &vpd);
    }
    bool all() const { return info && props && params && spans && au && vpd; }
    void release()
    {
        for (void** p : {(void**)&info, (void**)&props, (void**)&params, (void**)&spans, (void**)&au, (void**)&vpd}) {
            qk8FreeRecord(*p);
            *p = nullptr;
        }
    }
    ~VolumeRecords() { release(); }
};

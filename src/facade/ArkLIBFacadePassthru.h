#pragma once
// The configuration-page and MPI 3 message passthroughs.
#include "facade/ArkLIBFacade.h"
#include "wire/Ak8Passthru.h"
#include "wire/MpiWire.h"

// An MPI 3 configuration page as it travels: the page header, then the page data
// (the header's pageLength words in all, header included).
struct _AK8_CONFIG_PAGE {
    AK8_CONFIG_PAGE_HEADER pageHeader;
    U8 pageData[1];
};
static_assert(offsetof(_AK8_CONFIG_PAGE, pageData) == 8);

class ArkLIBFacadePassthru : public ArkLIBFacade {
 public:
    static ArkLIBFacadePassthru* getInstance();

    // Passthrough. Reads (direction AK8_DIR_READ) or writes (AK8_DIR_WRITE) the
    // first requestLength bytes of one configuration page; the header of
    // configPageInfo is set here.
    int issueMPIConfigPagePassthru(int ctrlId, _AK8_CONFIG_PAGE_INFO* configPageInfo, _AK8_CONFIG_PAGE* configPage,
                                   U16 requestLength, U8 direction);
    // One MPI 3 message: the function fixes the request and reply frame sizes (IOC
    // facts 32 and 16, IO unit control 64 and 64, diagnostic buffer manage 16 and
    // 16; others none). The reply and the optional data buffer travel in
    // `direction`; they are filled on success.
    int issueMPIMessagePassthru(int ctrlId, U8* mpiRequestBuffer, U8* mpiReplyBuffer, U16 mpiFunction, U8 direction,
                                U8* dataBuffer, U32 dataBufSize);

 private:
    ArkLIBFacadePassthru() = default;
};

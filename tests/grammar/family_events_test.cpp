// Event log, terminal log and diagnostic buffer commands: the command each line
// yields with its options in order, and the refused lines.
#include <string>

#include "grammar/TokenNumbers.h"
#include "grammar/parser_fixture.h"

namespace parsertest {
namespace {

constexpr int kNoToken = 0xFFFF;  // the initial command token, which termlog keeps

class EventLines : public AcceptedLines {};

TEST_P(EventLines, FillTheCommandInOrder)
{
    expectAccepted(GetParam(), {{TOKEN_OBJ_CONTROLLER, "0"}});
}

constexpr int kEvt = TOKEN_CPID_CTRL_EVNT_INFO;
constexpr int kTerm = TOKEN_CPID_GET_TERMLOG;
constexpr int kDb = TOKEN_CPID_DIAG_BUFF;

INSTANTIATE_TEST_SUITE_P(
    EventLog, EventLines,
    ::testing::Values(
        AcceptedLine{"/c0 show events", TOKEN_SHOW, kEvt, 1, {{TOKEN_EVENTS, ""}}},
        AcceptedLine{"/c0 show events type=sincereboot",
                     TOKEN_SHOW,
                     kEvt,
                     1,
                     {{TOKEN_CLI_TYPE, "sincereboot"}, {TOKEN_EVENTS, ""}}},
        AcceptedLine{"/c0 show events type=SinceShutdown",
                     TOKEN_SHOW,
                     kEvt,
                     1,
                     {{TOKEN_CLI_TYPE, "SinceShutdown"}, {TOKEN_EVENTS, ""}}},
        AcceptedLine{"/c0 show events type=includedeleted",
                     TOKEN_SHOW,
                     kEvt,
                     1,
                     {{TOKEN_CLI_TYPE, "includedeleted"}, {TOKEN_EVENTS, ""}}},
        AcceptedLine{
            "/c0 show events type=blocking", TOKEN_SHOW, kEvt, 1, {{TOKEN_CLI_TYPE, "blocking"}, {TOKEN_EVENTS, ""}}},
        AcceptedLine{"/c0 show events type=nonblocking",
                     TOKEN_SHOW,
                     kEvt,
                     1,
                     {{TOKEN_CLI_TYPE, "nonblocking"}, {TOKEN_EVENTS, ""}}},
        AcceptedLine{"/c0 show events type=lastacknowledged",
                     TOKEN_SHOW,
                     kEvt,
                     1,
                     {{TOKEN_CLI_TYPE, "lastacknowledged"}, {TOKEN_EVENTS, ""}}},
        AcceptedLine{"/c0 show events type=latest=5 filter=fatal file=x",
                     TOKEN_SHOW,
                     kEvt,
                     1,
                     {{TOKEN_LATEST, "5"},
                      {TOKEN_CLI_TYPE, "latest"},
                      {TOKEN_EVENT_FATAL, ""},
                      {TOKEN_FILTER, "fatal"},
                      {TOKEN_FILEPATH, "x"},
                      {TOKEN_EVENTS, ""}}},
        AcceptedLine{"/c0 show events type=ccincon vd=1,3-5",
                     TOKEN_SHOW,
                     kEvt,
                     1,
                     {{TOKEN_OBJ_VD, "1"},
                      {TOKEN_OBJ_VD, "3"},
                      {TOKEN_OBJ_VD, "4"},
                      {TOKEN_OBJ_VD, "5"},
                      {TOKEN_VD, "vd"},
                      {TOKEN_CLI_TYPE, "ccincon"},
                      {TOKEN_EVENTS, ""}}},
        AcceptedLine{"/c0 show events type=CCINCON VD=2",
                     TOKEN_SHOW,
                     kEvt,
                     1,
                     {{TOKEN_OBJ_VD, "2"}, {TOKEN_VD, "VD"}, {TOKEN_CLI_TYPE, "CCINCON"}, {TOKEN_EVENTS, ""}}},
        AcceptedLine{"/c0 show events filter=info",
                     TOKEN_SHOW,
                     kEvt,
                     1,
                     {{TOKEN_PRINFO, ""}, {TOKEN_FILTER, "info"}, {TOKEN_EVENTS, ""}}},
        AcceptedLine{"/c0 show events filter=Warning",
                     TOKEN_SHOW,
                     kEvt,
                     1,
                     {{TOKEN_EVENT_WARNING, ""}, {TOKEN_FILTER, "Warning"}, {TOKEN_EVENTS, ""}}},
        AcceptedLine{"/c0 show events filter=critical file=/tmp/e.log",
                     TOKEN_SHOW,
                     kEvt,
                     1,
                     {{TOKEN_EVENT_CRITICAL, ""},
                      {TOKEN_FILTER, "critical"},
                      {TOKEN_FILEPATH, "/tmp/e.log"},
                      {TOKEN_EVENTS, ""}}},
        AcceptedLine{
            "/c0 show events file=e.log J", TOKEN_SHOW, kEvt, 1, {{TOKEN_FILEPATH, "e.log"}, {TOKEN_EVENTS, ""}}},
        AcceptedLine{"/c0 show eventseqinfo", TOKEN_SHOW, kEvt, 1, {{TOKEN_EVENTLOG_INFO, ""}}},
        AcceptedLine{"/c0 delete events", TOKEN_DELETE, kEvt, 1, {{TOKEN_EVENTS, ""}}},
        AcceptedLine{"/c0 ack events seqnum=1234", TOKEN_ACK, kEvt, 1, {{TOKEN_EVENTS, ""}, {TOKEN_SEQNUM, "1234"}}}));

INSTANTIATE_TEST_SUITE_P(
    TerminalLog, EventLines,
    ::testing::Values(
        AcceptedLine{
            "/c0 show termlog file=t.log", kNoToken, kTerm, 1, {{TOKEN_FILEPATH, "t.log"}, {TOKEN_TERMLOG, ""}}},
        AcceptedLine{"/c0 delete termlog", kNoToken, kTerm, 1, {{TOKEN_TERMLOG, ""}, {TOKEN_DELETE, ""}}}));

INSTANTIATE_TEST_SUITE_P(
    DiagnosticBuffers, EventLines,
    ::testing::Values(
        AcceptedLine{"/c0 db register type=trace", TOKEN_DB, kDb, 1, {{TOKEN_TRACE, ""}, {TOKEN_DB_REGISTER, ""}}},
        AcceptedLine{"/c0 db register type=fw", TOKEN_DB, kDb, 1, {{TOKEN_FW, ""}, {TOKEN_DB_REGISTER, ""}}},
        AcceptedLine{"/c0 db query", TOKEN_DB, kDb, 1, {{TOKEN_DB_QUERY, ""}}},
        AcceptedLine{"/c0 db get type=fw offset=0x100 size=4096 file=db.bin",
                     TOKEN_DB,
                     kDb,
                     1,
                     {{TOKEN_FW, ""},
                      {TOKEN_OFFSET, "0x100"},
                      {TOKEN_SIZE, "4096"},
                      {TOKEN_FILEPATH, "db.bin"},
                      {TOKEN_GET, ""}}},
        AcceptedLine{
            "/c0 db get type=trace startoffset=12 sz=8 file=t.bin",
            TOKEN_DB,
            kDb,
            1,
            {{TOKEN_TRACE, ""}, {TOKEN_OFFSET, "12"}, {TOKEN_SIZE, "8"}, {TOKEN_FILEPATH, "t.bin"}, {TOKEN_GET, ""}}},
        AcceptedLine{"/c0 db manage type=trace action=release",
                     TOKEN_DB,
                     kDb,
                     1,
                     {{TOKEN_TRACE, ""}, {TOKEN_RELEASE, ""}, {TOKEN_DB_MANAGE, ""}}},
        AcceptedLine{"/c0 db manage type=fw action=pause",
                     TOKEN_DB,
                     kDb,
                     1,
                     {{TOKEN_FW, ""}, {TOKEN_PAUSE, ""}, {TOKEN_DB_MANAGE, ""}}},
        AcceptedLine{"/c0 db manage type=fw action=resume",
                     TOKEN_DB,
                     kDb,
                     1,
                     {{TOKEN_FW, ""}, {TOKEN_RESUME, ""}, {TOKEN_DB_MANAGE, ""}}},
        AcceptedLine{"/c0 db refresh region=current", TOKEN_DB, kDb, 1, {{TOKEN_CURRENT, ""}, {TOKEN_DB_REFRESH, ""}}},
        AcceptedLine{"/c0 db refresh region=default", TOKEN_DB, kDb, 1, {{TOKEN_DEFAULT, ""}, {TOKEN_DB_REFRESH, ""}}},
        AcceptedLine{"/c0 db refresh region=nvsram", TOKEN_DB, kDb, 1, {{TOKEN_NVSRAM, ""}, {TOKEN_DB_REFRESH, ""}}},
        AcceptedLine{
            "/c0 trigger get type=all", TOKEN_DB, kDb, 1, {{TOKEN_ALL, ""}, {TOKEN_GET, ""}, {TOKEN_TRIGGER, ""}}},
        AcceptedLine{"/c0 trigger delete type=event,scsi",
                     TOKEN_DB,
                     kDb,
                     1,
                     {{TOKEN_EVENT, ""}, {TOKEN_SCSI, ""}, {TOKEN_DELETE, ""}, {TOKEN_TRIGGER, ""}}},
        AcceptedLine{"/c0 trigger set global=0x1",
                     TOKEN_DB,
                     kDb,
                     1,
                     {{TOKEN_MASTER, "0x1"}, {TOKEN_SET, ""}, {TOKEN_TRIGGER, ""}}},
        AcceptedLine{"/c0 trigger set event eventvalue=0x2",
                     TOKEN_DB,
                     kDb,
                     1,
                     {{TOKEN_EVENT, ""}, {TOKEN_EVENTVALUE, "0x2"}, {TOKEN_SET, ""}, {TOKEN_TRIGGER, ""}}},
        AcceptedLine{"/c0 trigger set mpi iocloginfo=0x31 iocstatus=0x4",
                     TOKEN_DB,
                     kDb,
                     1,
                     {{TOKEN_TYPE_MPI, ""},
                      {TOKEN_IOCLOGINFO, "0x31"},
                      {TOKEN_IOCSTATUS, "0x4"},
                      {TOKEN_SET, ""},
                      {TOKEN_TRIGGER, ""}}},
        AcceptedLine{"/c0 trigger set scsi sensekey=5 asc=0x24 ascq=0",
                     TOKEN_DB,
                     kDb,
                     1,
                     {{TOKEN_SCSI, ""},
                      {TOKEN_SENSEKEY, "5"},
                      {TOKEN_ASC, "0x24"},
                      {TOKEN_ASCQ, "0"},
                      {TOKEN_SET, ""},
                      {TOKEN_TRIGGER, ""}}}));

// The fifteen accepted trigger lists, keys in the order typed.
struct TriggerList {
    const char* list;
    Options keys;
};

class TriggerLists : public ParserTest, public ::testing::WithParamInterface<TriggerList> {};

TEST_P(TriggerLists, AppendTheirKeysInOrder)
{
    const TriggerList& c = GetParam();
    Outcome out = parseProgram(std::string("/c0 trigger get type=") + c.list);
    ASSERT_TRUE(out.accepted) << c.list << ": " << out.error;
    Options expected{{TOKEN_OBJ_CONTROLLER, "0"}};
    expected.insert(expected.end(), c.keys.begin(), c.keys.end());
    expected.insert(expected.end(), {{TOKEN_GET, ""}, {TOKEN_TRIGGER, ""}});
    EXPECT_EQ(out.options, expected) << c.list;
}

const std::pair<int, std::string> kG{TOKEN_MASTER, ""}, kE{TOKEN_EVENT, ""}, kM{TOKEN_TYPE_MPI, ""}, kS{TOKEN_SCSI, ""};

INSTANTIATE_TEST_SUITE_P(
    Table, TriggerLists,
    ::testing::Values(TriggerList{"global", {kG}}, TriggerList{"global,event", {kG, kE}},
                      TriggerList{"global,event,mpi", {kG, kE, kM}},
                      TriggerList{"global,event,mpi,scsi", {kG, kE, kM, kS}}, TriggerList{"global,mpi", {kG, kM}},
                      TriggerList{"global,mpi,scsi", {kG, kM, kS}}, TriggerList{"global,scsi", {kG, kS}},
                      TriggerList{"event", {kE}}, TriggerList{"event,mpi", {kE, kM}},
                      TriggerList{"event,mpi,scsi", {kE, kM, kS}}, TriggerList{"event,scsi", {kE, kS}},
                      TriggerList{"mpi", {kM}}, TriggerList{"mpi,scsi", {kM, kS}}, TriggerList{"scsi", {kS}},
                      TriggerList{"all", {{TOKEN_ALL, ""}}}));

class RefusedEventLines : public RefusedLines {};

TEST_P(RefusedEventLines, EndWithTheirMessage)
{
    expectRefused(GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Table, RefusedEventLines,
    ::testing::Values(
        // options only in the order type, filter, file
        RefusedLine{"/c0 show events filter=info type=sincereboot",
                    "syntax error, unexpected TOKEN_CLI_TYPE, expecting $end"},
        RefusedLine{"/c0 show events file=x filter=info", "syntax error, unexpected TOKEN_FILTER, expecting $end"},
        RefusedLine{"/c0 show events type=latest", "syntax error, unexpected $end, expecting TOKEN_EQUAL"},
        RefusedLine{"/c0 show events type=ccincon", "syntax error, unexpected $end, expecting TOKEN_VD"},
        RefusedLine{"/c0 show events type=ccincon vd=65535", "Invalid object range or count "},
        RefusedLine{"/c0 show events filter=debug",
                    "syntax error, unexpected TOKEN_DEBUG, expecting TOKEN_EVENT_WARNING or TOKEN_EVENT_CRITICAL or "
                    "TOKEN_EVENT_FATAL or TOKEN_PRINFO"},
        RefusedLine{"/c0 ack events", "syntax error, unexpected $end, expecting TOKEN_SEQNUM"},
        RefusedLine{"/c0 show termlog", "syntax error, unexpected $end, expecting TOKEN_FILEPATH"},
        RefusedLine{"/c0 db get type=fw size=4096 file=db.bin",
                    "syntax error, unexpected TOKEN_SIZE, expecting TOKEN_OFFSET"},
        RefusedLine{"/c0 db get type=fw offset=0x100 file=db.bin",
                    "syntax error, unexpected TOKEN_FILEPATH, expecting TOKEN_SIZE"},
        RefusedLine{"/c0 db get type=fw offset=0x100 size=4096",
                    "syntax error, unexpected $end, expecting TOKEN_FILEPATH"},
        RefusedLine{"/c0 db get offset=0x100 size=4096 file=db.bin",
                    "syntax error, unexpected TOKEN_OFFSET, expecting TOKEN_CLI_TYPE"},
        RefusedLine{"/c0 db register type=mpi",
                    "syntax error, unexpected TOKEN_TYPE_MPI, expecting TOKEN_TRACE or TOKEN_FW"},
        RefusedLine{"/c0 db manage type=fw action=stop",
                    "syntax error, unexpected TOKEN_STOP, expecting TOKEN_RESUME or TOKEN_PAUSE or TOKEN_RELEASE"},
        RefusedLine{"/c0 db refresh region=flash",
                    "syntax error, unexpected TOKEN_FLASH, expecting TOKEN_DEFAULT or TOKEN_NVSRAM or TOKEN_CURRENT"},
        RefusedLine{"/c0 trigger get type=scsi,global", "syntax error, unexpected TOKEN_COMMA, expecting $end"},
        RefusedLine{"/c0 trigger get type=global,event,scsi",
                    "syntax error, unexpected TOKEN_SCSI, expecting TOKEN_TYPE_MPI"},
        RefusedLine{"/c0 trigger get type=global,global",
                    "syntax error, unexpected TOKEN_MASTER, expecting TOKEN_EVENT or TOKEN_SCSI or TOKEN_TYPE_MPI"},
        RefusedLine{"/c0 trigger get type=all,scsi", "syntax error, unexpected TOKEN_COMMA, expecting $end"},
        RefusedLine{"/c0 trigger set global=0x1 event eventvalue=0x2",
                    "syntax error, unexpected TOKEN_EVENT, expecting $end"},
        RefusedLine{"/c0 trigger set mpi iocloginfo=0x31",
                    "syntax error, unexpected $end, expecting TOKEN_IOCSTATUS"}));

}  // namespace
}  // namespace parsertest

/* The controller's event log (show with filters, sequence-number information, delete,
 * acknowledge), its terminal log (save to a file, delete) and the host diagnostic
 * buffers with their triggers.
 * expect: 0
 */

Command
  : EvtShow
  | EvtDelete
  | EvtAck
  | GetTermLog
  | DeleteTermLog
  | DiagBuffer
  ;

/* ---- event log ------------------------------------------------------------------ */

/* Type, filter and file are each optional, but only in this order. */
EvtShow
  : CtrlNum TOKEN_SHOW TOKEN_EVENTS
      {
        cmdObjectP->setTokenId(TOKEN_SHOW);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_CTRL_EVNT_INFO);
      }
    showEvtOptions
  | CtrlNum TOKEN_SHOW TOKEN_EVENTLOG_INFO
      {
        cmdObjectP->setTokenId(TOKEN_SHOW);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_CTRL_EVNT_INFO);
        parser::add(TOKEN_EVENTLOG_INFO, "");
      }
  ;

showEvtOptions
  : evtTypeOption evtFilterOption optionalFileName
      {
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_CTRL_EVNT_INFO);
        parser::add(TOKEN_EVENTS, "");
      }
  ;

evtTypeOption
  : %empty
  | TOKEN_CLI_TYPE TOKEN_EQUAL typeoption { parser::add(TOKEN_CLI_TYPE, $3); }
  | TOKEN_CLI_TYPE TOKEN_EQUAL latestNo { parser::add(TOKEN_CLI_TYPE, $3); }
  | TOKEN_CLI_TYPE TOKEN_EQUAL TOKEN_CCINCON vdNo { parser::add(TOKEN_CLI_TYPE, $3); }
  ;

typeoption
  : TOKEN_SINCEREBOOT
  | TOKEN_SINCESHUTDOWN
  | TOKEN_INCLUDEDELETED
  | TOKEN_BLOCKING
  | TOKEN_NONBLOCKING
  | TOKEN_LASTACKNOWLEDGED
  ;

/* The value is the word latest as typed. */
latestNo
  : TOKEN_LATEST TOKEN_EQUAL TOKEN_NUMBER { parser::add(TOKEN_LATEST, $3); }
  ;

/* vd=<list>: the VD entries, then the word vd as typed. */
vdNo
  : TOKEN_VD TOKEN_EQUAL VDNumberList { parser::add(TOKEN_VD, $1); }
  ;

/* The class word's key first, then the filter with the word as typed. */
evtFilterOption
  : %empty
  | TOKEN_FILTER TOKEN_EQUAL filterType { parser::add(TOKEN_FILTER, $3); }
  ;

filterType
  : TOKEN_PRINFO { parser::add(TOKEN_PRINFO, ""); }
  | TOKEN_EVENT_WARNING { parser::add(TOKEN_EVENT_WARNING, ""); }
  | TOKEN_EVENT_CRITICAL { parser::add(TOKEN_EVENT_CRITICAL, ""); }
  | TOKEN_EVENT_FATAL { parser::add(TOKEN_EVENT_FATAL, ""); }
  ;

optionalFileName
  : %empty
  | fileName
  ;

EvtDelete
  : CtrlNum TOKEN_DELETE TOKEN_EVENTS
      {
        cmdObjectP->setTokenId(TOKEN_DELETE);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_CTRL_EVNT_INFO);
        parser::add(TOKEN_EVENTS, "");
      }
  ;

EvtAck
  : CtrlNum TOKEN_ACK TOKEN_EVENTS TOKEN_SEQNUM TOKEN_EQUAL TOKEN_NUMBER
      {
        cmdObjectP->setTokenId(TOKEN_ACK);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_CTRL_EVNT_INFO);
        parser::add(TOKEN_EVENTS, "");
        parser::add(TOKEN_SEQNUM, $6);
      }
  ;

/* ---- terminal log: no command token; the delete key tells the forms apart -------- */

GetTermLog
  : CtrlNum TOKEN_SHOW TOKEN_TERMLOG fileName
      {
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_GET_TERMLOG);
        parser::add(TOKEN_TERMLOG, "");
      }
  ;

DeleteTermLog
  : CtrlNum TOKEN_DELETE TOKEN_TERMLOG
      {
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_GET_TERMLOG);
        parser::add(TOKEN_TERMLOG, "");
        parser::add(TOKEN_DELETE, "");
      }
  ;

/* ---- diagnostic buffers and triggers: the sub-operation's key tells them apart ---- */

DiagBuffer
  : CtrlNum diagBufferOp
      {
        cmdObjectP->setTokenId(TOKEN_DB);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_DIAG_BUFF);
      }
  ;

diagBufferOp
  : TOKEN_DB TOKEN_DB_REGISTER diagType { parser::add(TOKEN_DB_REGISTER, ""); }
  | TOKEN_DB TOKEN_DB_QUERY { parser::add(TOKEN_DB_QUERY, ""); }
  | TOKEN_DB TOKEN_GET diagType offsetOption sizeOption fileName { parser::add(TOKEN_GET, ""); }
  | TOKEN_DB TOKEN_DB_MANAGE diagType TOKEN_ACTION TOKEN_EQUAL actionOption
      { parser::add(TOKEN_DB_MANAGE, ""); }
  | TOKEN_DB TOKEN_DB_REFRESH TOKEN_REGION TOKEN_EQUAL regionOption
      { parser::add(TOKEN_DB_REFRESH, ""); }
  | TOKEN_TRIGGER TOKEN_GET TOKEN_CLI_TYPE TOKEN_EQUAL triggerType
      {
        parser::add(TOKEN_GET, "");
        parser::add(TOKEN_TRIGGER, "");
      }
  | TOKEN_TRIGGER TOKEN_DELETE TOKEN_CLI_TYPE TOKEN_EQUAL triggerType
      {
        parser::add(TOKEN_DELETE, "");
        parser::add(TOKEN_TRIGGER, "");
      }
  | TOKEN_TRIGGER TOKEN_SET triggerTypeVals
      {
        parser::add(TOKEN_SET, "");
        parser::add(TOKEN_TRIGGER, "");
      }
  ;

diagType
  : TOKEN_CLI_TYPE TOKEN_EQUAL TOKEN_TRACE { parser::add(TOKEN_TRACE, ""); }
  | TOKEN_CLI_TYPE TOKEN_EQUAL TOKEN_FW { parser::add(TOKEN_FW, ""); }
  ;

/* offset= (or startoffset=) is free text, passed on unconverted; size= (or sz=) a number. */
offsetOption
  : TOKEN_OFFSET TOKEN_EQUAL TOKEN_ALPHANUM_CONSTANT { parser::add(TOKEN_OFFSET, $3); }
  ;

sizeOption
  : TOKEN_SIZE TOKEN_EQUAL TOKEN_NUMBER { parser::add(TOKEN_SIZE, $3); }
  ;

actionOption
  : TOKEN_RELEASE { parser::add(TOKEN_RELEASE, ""); }
  | TOKEN_PAUSE { parser::add(TOKEN_PAUSE, ""); }
  | TOKEN_RESUME { parser::add(TOKEN_RESUME, ""); }
  ;

regionOption
  : TOKEN_CURRENT { parser::add(TOKEN_CURRENT, ""); }
  | TOKEN_DEFAULT { parser::add(TOKEN_DEFAULT, ""); }
  | TOKEN_NVSRAM { parser::add(TOKEN_NVSRAM, ""); }
  ;

/* The accepted lists: global, event, mpi and scsi, each at most once and in this
   order (but never global,event,scsi), or all alone. Keys in the order typed. */
triggerType
  : allType
  | masterType
  | masterType TOKEN_COMMA eventType
  | masterType TOKEN_COMMA eventType TOKEN_COMMA mpiType
  | masterType TOKEN_COMMA eventType TOKEN_COMMA mpiType TOKEN_COMMA scsiType
  | masterType TOKEN_COMMA mpiType
  | masterType TOKEN_COMMA mpiType TOKEN_COMMA scsiType
  | masterType TOKEN_COMMA scsiType
  | eventType
  | eventType TOKEN_COMMA mpiType
  | eventType TOKEN_COMMA mpiType TOKEN_COMMA scsiType
  | eventType TOKEN_COMMA scsiType
  | mpiType
  | mpiType TOKEN_COMMA scsiType
  | scsiType
  ;

allType
  : TOKEN_ALL { parser::add(TOKEN_ALL, ""); }
  ;

masterType
  : TOKEN_MASTER { parser::add(TOKEN_MASTER, ""); }
  ;

eventType
  : TOKEN_EVENT { parser::add(TOKEN_EVENT, ""); }
  ;

mpiType
  : TOKEN_TYPE_MPI { parser::add(TOKEN_TYPE_MPI, ""); }
  ;

scsiType
  : TOKEN_SCSI { parser::add(TOKEN_SCSI, ""); }
  ;

/* Exactly one trigger condition; the values are free texts, passed on untested. */
triggerTypeVals
  : TOKEN_MASTER TOKEN_EQUAL TOKEN_ALPHANUM_CONSTANT { parser::add(TOKEN_MASTER, $3); }
  | eventType TOKEN_EVENTVALUE TOKEN_EQUAL TOKEN_ALPHANUM_CONSTANT
      { parser::add(TOKEN_EVENTVALUE, $4); }
  | mpiType TOKEN_IOCLOGINFO TOKEN_EQUAL TOKEN_ALPHANUM_CONSTANT
      TOKEN_IOCSTATUS TOKEN_EQUAL TOKEN_ALPHANUM_CONSTANT
      {
        parser::add(TOKEN_IOCLOGINFO, $4);
        parser::add(TOKEN_IOCSTATUS, $7);
      }
  | scsiType TOKEN_SENSEKEY TOKEN_EQUAL TOKEN_ALPHANUM_CONSTANT
      TOKEN_ASC TOKEN_EQUAL TOKEN_ALPHANUM_CONSTANT
      TOKEN_ASCQ TOKEN_EQUAL TOKEN_ALPHANUM_CONSTANT
      {
        parser::add(TOKEN_SENSEKEY, $4);
        parser::add(TOKEN_ASC, $7);
        parser::add(TOKEN_ASCQ, $10);
      }
  ;

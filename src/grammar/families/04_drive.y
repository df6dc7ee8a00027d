/* Enclosure and drive show, enclosure time, hot spares, drive states and the
 * insertion of a drive into a missing position.
 *
 * The show and state commands set their token and processor as soon as the command
 * word is read; the drive show words that report an operation's state replace the
 * processor afterwards.
 * expect: 0
 */

%code {
#include "grammar/families/DriveLists.h"
} ;

Command
  : EnclShow
  | EnclSet
  | PdShow
  | AddHSP
  | DeleteHSP
  | SetDrvState
  | ReplaceMissingDrv
  ;

/* ---- enclosures --------------------------------------------------------------- */

EnclShow
  : EnclNum TOKEN_SHOW
      {
        cmdObjectP->setTokenId(TOKEN_SHOW);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_SHOW_ENCL_INFO);
      }
    enclShowWhat
  ;

enclShowWhat
  : %empty
  | TOKEN_ALL { parser::add(TOKEN_ALL, ""); }
  | TOKEN_STATUS { parser::add(TOKEN_STATUS, ""); }
  | TOKEN_PHY_ERROR_COUNTERS { parser::add(TOKEN_PHY_ERROR_COUNTERS, ""); }
  ;

EnclSet
  : EnclNum TOKEN_SET TOKEN_TIME TOKEN_EQUAL timeOpt
      {
        cmdObjectP->setTokenId(TOKEN_SET);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_SET_ENCL_INFO);
      }
  ;

/* ---- drive show ----------------------------------------------------------------- */

PdShow
  : PdNum TOKEN_SHOW
      {
        cmdObjectP->setTokenId(TOKEN_SHOW);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_SHOW_DRIVE_INFO);
      }
    pdShowWhat
  ;

pdShowWhat
  : %empty
  | TOKEN_ALL pdNoOsDriveName { parser::add(TOKEN_ALL, ""); }
  | pdOperStat { cmdObjectP->setCmdProcessorID(TOKEN_CPID_SHOW_DRV_OPER_STAT); }
  ;

pdNoOsDriveName
  : %empty
  | TOKEN_NO_OSDRIVENAME { parser::add(TOKEN_NO_OSDRIVENAME, $1); }
  ;

/* The words that report an operation's state or a log of the drive. */
pdOperStat
  : TOKEN_REBUILD { parser::add(TOKEN_REBUILD, ""); }
  | TOKEN_CLEAR { parser::add(TOKEN_CLEAR, ""); }
  | TOKEN_REPLACE_DRIVE { parser::add(TOKEN_REPLACE_DRIVE, ""); }
  | TOKEN_SECURITY TOKEN_KEYID { parser::add(TOKEN_KEYID, ""); }
  | TOKEN_ERASE { parser::add(TOKEN_ERASE, ""); }
  | TOKEN_PHY_ERROR_COUNTERS { parser::add(TOKEN_PHY_ERROR_COUNTERS, ""); }
  | TOKEN_SMART_INFORMATION { parser::add(TOKEN_SMART_INFORMATION, ""); }
  | TOKEN_SMART { parser::add(TOKEN_SMART, ""); }
  | TOKEN_POH { parser::add(TOKEN_POH, ""); }
  | TOKEN_POH TOKEN_IGNORESELFTEST
      {
        parser::add(TOKEN_POH, "");
        parser::add(TOKEN_IGNORESELFTEST, "");
      }
  | TOKEN_PATROLREAD { parser::add(TOKEN_PATROLREAD, ""); }
  | TOKEN_RECONFIG { parser::add(TOKEN_RECONFIG, ""); }
  | TOKEN_TELEMETRYLOGS TOKEN_LOGPAGE TOKEN_EQUAL TOKEN_NUMBER pdNoOfBlocks fileName
      {
        parser::add(TOKEN_TELEMETRYLOGS, "");
        parser::add(TOKEN_LOGPAGE, $4);
      }
  ;

pdNoOfBlocks
  : %empty
  | TOKEN_NOOFBLOCKS TOKEN_EQUAL TOKEN_NUMBER { parser::add(TOKEN_NOOFBLOCKS, $3); }
  ;

/* ---- hot spares ------------------------------------------------------------------ */

AddHSP
  : PdNum TOKEN_ADD TOKEN_HOTSPARE_DRIVE
      {
        cmdObjectP->setTokenId(TOKEN_ADD);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_ADD_HSP_DRIVE);
        cmdObjectP->setObjType(6);
      }
    hspGroups hspEnclAffinity
  ;

hspGroups
  : %empty
  | TOKEN_DG TOKEN_EQUAL hspGroupList { parser::add(TOKEN_DG, ""); }
  ;

/* Left-recursive. The first number and every range value are bounded before they
   are added; a later number by the count of groups already listed and by the same
   bound (past 16 bits it would name another group). */
hspGroupList
  : TOKEN_NUMBER
      {
        ZYL_CHECK(parser::number($1) > 65534 ? PARSE_ERR_OBJECT : nullptr);
        parser::add(TOKEN_ARRAYS, $1);
      }
  | TOKEN_RANGE_OF_NUMBERS { ZYL_CHECK(drivelist::hotSpareGroupRange($1)); }
  | hspGroupList TOKEN_COMMA TOKEN_NUMBER
      {
        ZYL_CHECK(parser::count(TOKEN_ARRAYS) >= 256 || parser::number($3) > 65534 ? PARSE_ERR_OBJECT : nullptr);
        parser::add(TOKEN_ARRAYS, $3);
      }
  | hspGroupList TOKEN_COMMA TOKEN_RANGE_OF_NUMBERS { ZYL_CHECK(drivelist::hotSpareGroupRange($3)); }
  ;

hspEnclAffinity
  : %empty
  | TOKEN_ENCL_AFFINITY { parser::add(TOKEN_ENCL_AFFINITY, ""); }
  ;

DeleteHSP
  : PdNum TOKEN_DELETE TOKEN_HOTSPARE_DRIVE
      {
        cmdObjectP->setTokenId(TOKEN_DELETE);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_DELETE_HSP_DRIVE);
      }
  ;

/* ---- drive state ----------------------------------------------------------------- */

SetDrvState
  : PdNum TOKEN_SET
      {
        cmdObjectP->setTokenId(TOKEN_SET);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_SET_DRV_STATE);
      }
    drvState
  ;

drvState
  : TOKEN_OFFLINE { parser::add(TOKEN_OFFLINE, ""); }
  | TOKEN_FAILED { parser::add(TOKEN_FAILED, ""); }
  | TOKEN_ONLINE forceOption { parser::add(TOKEN_ONLINE, ""); }
  | TOKEN_MISSING { parser::add(TOKEN_MISSING, ""); }
  | TOKEN_SMART_STATE TOKEN_EQUAL TOKEN_ON { parser::add(TOKEN_SMART_STATE, tostr(TOKEN_ON)); }
  | TOKEN_SMART_STATE TOKEN_EQUAL TOKEN_OFF { parser::add(TOKEN_SMART_STATE, tostr(TOKEN_OFF)); }
  | TOKEN_GOOD forceOption { parser::add(TOKEN_GOOD, ""); }
  | TOKEN_BAD forceOption { parser::add(TOKEN_BAD, ""); }
  | TOKEN_UCONF forceOption { parser::add(TOKEN_UCONF, ""); }
  | TOKEN_SECURITY TOKEN_EQUAL TOKEN_ON { parser::add(TOKEN_SECURITY, tostr(TOKEN_ON)); }
  /* The edition is checked once the whole state is read; both words store TOKEN_JBOD. */
  | TOKEN_JBOD drvJbodOptions
      {
        ZYL_CHECK(parser::editionCheck(true));
        parser::add(TOKEN_JBOD, "");
      }
  | TOKEN_NONRAID drvJbodOptions
      {
        ZYL_CHECK(parser::editionCheck(false));
        parser::add(TOKEN_JBOD, "");
      }
  ;

/* [force] or [security=on [cryptoerase]], never both, then [noautoassign]. */
drvJbodOptions
  : forceOption OptNoAutoAssign
  | drvJbodSecurity OptNoAutoAssign
  ;

drvJbodSecurity
  : TOKEN_SECURITY TOKEN_EQUAL TOKEN_ON cryptoEraseOpt
      { parser::add(TOKEN_SECURITY, tostr(TOKEN_ON)); }
  ;

/* ---- missing drive ------------------------------------------------------------------ */

ReplaceMissingDrv
  : PdNum TOKEN_INSERT TOKEN_DG TOKEN_EQUAL TOKEN_NUMBER TOKEN_SPAN TOKEN_EQUAL TOKEN_NUMBER
    TOKEN_ROWNUM TOKEN_EQUAL TOKEN_NUMBER
      {
        cmdObjectP->setTokenId(TOKEN_INSERT);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_REPLACE_MISSING_DRV);
        parser::add(TOKEN_DG, $5);
        parser::add(TOKEN_SPAN, $8);
        parser::add(TOKEN_ROWNUM, $11);
      }
  ;

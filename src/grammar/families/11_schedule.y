/* Patrol read and consistency check schedules, controller snapshot dumps and phys.
 *
 * Inner option rules are reduced first, so their options precede the form's own keys:
 * the VD list items before the excludevd/includevd key, start time and frequency before
 * the pr/cc key, force and norttdump before the snapdump keys, phytype before state.
 * In every schedule set form the pr/cc key holds "516" (on), also for =off; the mode
 * travels in the mode key.
 *
 * expect: 0
 */

Command
  : CCPRSchd
  | CtrlDump
  | CtrlPhy
  ;

/* ---- schedules --------------------------------------------------------------------- */

/* The command token is set as soon as the schedule word after set is read; the
   processor when the whole form is. */
CCPRSchd
  : CtrlNum TOKEN_SHOW TOKEN_PATROLREAD
      {
        cmdObjectP->setTokenId(TOKEN_SHOW);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_CTRL_PR_PROP);
        parser::add(TOKEN_PATROLREAD, "");
      }
  | CtrlNum TOKEN_SHOW TOKEN_CC
      {
        cmdObjectP->setTokenId(TOKEN_SHOW);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_CTRL_CC_PROP);
        parser::add(TOKEN_CC, "");
      }
  | CtrlNum TOKEN_SET TOKEN_PATROLREAD schedSetMark prSetForm
      { cmdObjectP->setCmdProcessorID(TOKEN_CPID_CTRL_PR_PROP); }
  | CtrlNum TOKEN_SET TOKEN_CC schedSetMark ccSetForm
      { cmdObjectP->setCmdProcessorID(TOKEN_CPID_CTRL_CC_PROP); }
  ;

schedSetMark
  : %empty { cmdObjectP->setTokenId(TOKEN_SET); }
  ;

prSetForm
  : TOKEN_EQUAL TOKEN_OFF
      {
        parser::add(TOKEN_PATROLREAD, tostr(TOKEN_ON));
        parser::add(TOKEN_MODE, tostr(TOKEN_OFF));
      }
  | mode optionalParams { parser::add(TOKEN_PATROLREAD, tostr(TOKEN_ON)); }
  | setprpropList { parser::add(TOKEN_PATROLREAD, tostr(TOKEN_ON)); }
  | TOKEN_FACTORY
      {
        parser::add(TOKEN_PATROLREAD, tostr(TOKEN_ON));
        parser::add(TOKEN_FACTORY, "");
      }
  ;

ccSetForm
  : TOKEN_EQUAL TOKEN_OFF
      {
        parser::add(TOKEN_CC, tostr(TOKEN_ON));
        parser::add(TOKEN_MODE, tostr(TOKEN_OFF));
      }
  | mode optionalParams { parser::add(TOKEN_CC, tostr(TOKEN_ON)); }
  | setccpropList { parser::add(TOKEN_CC, tostr(TOKEN_ON)); }
  | TOKEN_FACTORY
      {
        parser::add(TOKEN_CC, tostr(TOKEN_ON));
        parser::add(TOKEN_FACTORY, "");
      }
  ;

/* =on, written right after pr or cc. */
mode
  : TOKEN_EQUAL TOKEN_ON { parser::add(TOKEN_MODE, tostr(TOKEN_ON)); }
  ;

/* After =on only nothing, or the start time and the frequency together. */
optionalParams
  : %empty
  | starttime execFrequency
  ;

/* Right-recursive: each setting appends its options as soon as it is read, so the
   options keep the typed order. Any order, repeats allowed. */
setprpropList
  : setprprop
  | setprprop setprpropList
  ;

setccpropList
  : setccprop
  | setccprop setccpropList
  ;

setprprop
  : execFrequency
  | starttime
  | maxconpd
  | includessd
  | excludevd
  | includevd
  ;

setccprop
  : execFrequency
  | ccMaxVd
  | starttime
  | excludevd
  | includevd
  ;

/* year/month/day hour, each number as typed and unchecked. */
starttime
  : TOKEN_STARTTIME TOKEN_EQUAL TOKEN_NUMBER TOKEN_SLASH TOKEN_NUMBER TOKEN_SLASH TOKEN_NUMBER
      TOKEN_NUMBER
      {
        parser::add(TOKEN_STARTTIME, $3);
        parser::add(TOKEN_STARTTIME, $5);
        parser::add(TOKEN_STARTTIME, $7);
        parser::add(TOKEN_STARTTIME, $8);
      }
  ;

execFrequency
  : TOKEN_EXEC_FREQUENCY TOKEN_DAYS TOKEN_EQUAL TOKEN_NUMBER
      {
        parser::add(TOKEN_EXEC_FREQUENCY, "");
        parser::add(TOKEN_DAYS, $4);
      }
  | TOKEN_EXEC_FREQUENCY TOKEN_WEEKS TOKEN_EQUAL TOKEN_NUMBER
      {
        parser::add(TOKEN_EXEC_FREQUENCY, "");
        parser::add(TOKEN_WEEKS, $4);
      }
  | TOKEN_EXEC_FREQUENCY TOKEN_HOURS TOKEN_EQUAL TOKEN_NUMBER
      {
        parser::add(TOKEN_EXEC_FREQUENCY, "");
        parser::add(TOKEN_HOURS, $4);
      }
  ;

/* Shared with the drive performance monitor start. */
maxconpd
  : TOKEN_MAXCONCURRENT_PD TOKEN_EQUAL TOKEN_NUMBER { parser::add(TOKEN_MAXCONCURRENT_PD, $3); }
  ;

ccMaxVd
  : TOKEN_MAX_VD TOKEN_EQUAL TOKEN_NUMBER { parser::add(TOKEN_MAX_VD, $3); }
  ;

includessd
  : TOKEN_INCLUDESSDS TOKEN_EQUAL npOnOffOptions { parser::add(TOKEN_INCLUDESSDS, $3); }
  ;

excludevd
  : TOKEN_EXCLUDE_VD TOKEN_EQUAL VDNumberListExclude { parser::add(TOKEN_EXCLUDE_VD, $1); }
  | TOKEN_EXCLUDE_VD TOKEN_EQUAL TOKEN_NONE { parser::add(TOKEN_EXCLUDE_VD, $3); }
  ;

includevd
  : TOKEN_INCLUDE_VD TOKEN_EQUAL VDNumberListInclude { parser::add(TOKEN_INCLUDE_VD, $1); }
  | TOKEN_INCLUDE_VD TOKEN_EQUAL TOKEN_NONE { parser::add(TOKEN_INCLUDE_VD, $3); }
  ;

/* VD numbers run to 65534. A number is appended before it is checked; a range is
   expanded from its smaller end, each value appended and then checked. */
VDNumberListExclude
  : excludedVDItem
  | VDNumberListExclude TOKEN_COMMA excludedVDItem
  ;

excludedVDItem
  : TOKEN_NUMBER
      {
        parser::add(TOKEN_OBJ_VD_EXCLUDE, $1);
        ZYL_CHECK(parser::number($1) > 65534 ? PARSE_ERR_EXCL_VD : nullptr);
      }
  | TOKEN_RANGE_OF_NUMBERS
      { ZYL_CHECK(parser::addRange(TOKEN_OBJ_VD_EXCLUDE, $1, 65534, PARSE_ERR_EXCL_VD_RANGE)); }
  ;

VDNumberListInclude
  : includedVDItem
  | VDNumberListInclude TOKEN_COMMA includedVDItem
  ;

includedVDItem
  : TOKEN_NUMBER
      {
        parser::add(TOKEN_OBJ_VD_INCLUDE, $1);
        ZYL_CHECK(parser::number($1) > 65534 ? PARSE_ERR_INCL_VD : nullptr);
      }
  | TOKEN_RANGE_OF_NUMBERS
      { ZYL_CHECK(parser::addRange(TOKEN_OBJ_VD_INCLUDE, $1, 65534, PARSE_ERR_INCL_VD_RANGE)); }
  ;

/* ---- snapshot dumps ---------------------------------------------------------------- */

/* Token and processor are set when the whole form has been read. */
CtrlDump
  : CtrlNum TOKEN_SHOW TOKEN_SNAPDUMP
      {
        cmdObjectP->setTokenId(TOKEN_SHOW);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_SNAPDUMP);
      }
  | CtrlNum TOKEN_GET TOKEN_SNAPDUMP TOKEN_ID TOKEN_EQUAL TOKEN_NUMBER norttdumpOption
      {
        cmdObjectP->setTokenId(TOKEN_GET);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_SNAPDUMP);
        parser::add(TOKEN_ID, $6);
      }
  | CtrlNum TOKEN_GET TOKEN_SNAPDUMP TOKEN_ALL norttdumpOption
      {
        cmdObjectP->setTokenId(TOKEN_GET);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_SNAPDUMP);
        parser::add(TOKEN_ALL, "");
      }
  | CtrlNum TOKEN_GET TOKEN_SNAPDUMP TOKEN_ONDEMAND onDemandSource forceOption norttdumpOption
      {
        cmdObjectP->setTokenId(TOKEN_GET);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_SNAPDUMP);
        parser::add(TOKEN_ONDEMAND, "");
      }
  | CtrlNum TOKEN_GET TOKEN_SNAPDUMP TOKEN_ONDEMAND
      TOKEN_DEBUG_FILE TOKEN_EQUAL TOKEN_ALPHANUM_CONSTANT norttdumpOption
      {
        cmdObjectP->setTokenId(TOKEN_GET);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_SNAPDUMP);
        parser::add(TOKEN_ONDEMAND, "");
        parser::add(TOKEN_DEBUG_FILE, $7);
      }
  | CtrlNum TOKEN_SET TOKEN_SNAPDUMP TOKEN_FAULT_CODE TOKEN_EQUAL TOKEN_ALPHANUM_CONSTANT
      TOKEN_DEBUG_FILE TOKEN_EQUAL TOKEN_ALPHANUM_CONSTANT norttdumpOption
      {
        cmdObjectP->setTokenId(TOKEN_SET);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_SNAPDUMP);
        parser::add(TOKEN_FAULT_CODE, $6);
        parser::add(TOKEN_DEBUG_FILE, $9);
      }
  | CtrlNum TOKEN_DELETE TOKEN_SNAPDUMP forceOption
      {
        cmdObjectP->setTokenId(TOKEN_DELETE);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_SNAPDUMP);
      }
  | CtrlNum TOKEN_DELETE TOKEN_SNAPDUMP TOKEN_ENHANCED
      {
        cmdObjectP->setTokenId(TOKEN_DELETE);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_SNAPDUMP);
        parser::add(TOKEN_ENHANCED, "");
      }
  ;

/* What an on-demand dump is taken of: the controller, given functions, or the
   external terminal. */
onDemandSource
  : %empty
  | pfidopt
  | extTtyOpt
  ;

norttdumpOption
  : %empty
  | TOKEN_NORTTDUMP { parser::add(TOKEN_NORTTDUMP, $1); }
  ;

pfidopt
  : TOKEN_OBJ_FUNC TOKEN_EQUAL pfNumberList
  ;

extTtyOpt
  : TOKEN_EXT_TTY { parser::add(TOKEN_EXT_TTY, ""); }
  ;

/* ---- phys -------------------------------------------------------------------------- */

CtrlPhy
  : PhyNum TOKEN_SHOW phyTypeOptions
      {
        cmdObjectP->setTokenId(TOKEN_SHOW);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_CTRL_PHYINFO);
      }
  | PhyNum TOKEN_SHOW TOKEN_ALL phyTypeOptions
      {
        cmdObjectP->setTokenId(TOKEN_SHOW);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_CTRL_PHYINFO);
        parser::add(TOKEN_ALL, "");
      }
  | PhyNum TOKEN_SET
      {
        cmdObjectP->setTokenId(TOKEN_SET);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_CTRL_PHYINFO);
      }
    phySetting
  /* The reset key holds the path's leading slash as typed, the value the phy path
     carries up; the processor picks the reset by the command token. */
  | PhyNum TOKEN_RESET TOKEN_PHY_ERROR_COUNTERS phyTypeOptions
      {
        cmdObjectP->setTokenId(TOKEN_RESET);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_CTRL_PHYINFO);
        parser::add(TOKEN_RESET, $1);
      }
  ;

/* Exactly one setting per command. */
phySetting
  : TOKEN_PHY_LINK_SPEED TOKEN_EQUAL linkSpeed { parser::add(TOKEN_PHY_LINK_SPEED, $3); }
  | TOKEN_PCI_LANE_SPEED TOKEN_EQUAL linkSpeed { parser::add(TOKEN_PCI_LANE_SPEED, $3); }
  | TOKEN_STATE TOKEN_EQUAL npOnOffOptions phyTypeOptions { parser::add(TOKEN_STATE, $3); }
  ;

linkSpeed
  : TOKEN_NUMBER
  | TOKEN_DEC_NUMBER
  ;

phyTypeOptions
  : %empty
  | TOKEN_PHY_TYPE TOKEN_EQUAL TOKEN_ALPHANUM_CONSTANT { parser::add(TOKEN_PHY_TYPE, $3); }
  ;

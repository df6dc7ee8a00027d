/* Virtual drive and drive group show, set and operation commands.
 *
 * Every form is written out from the controller path on: a shared "VD path"
 * nonterminal would have to be reduced before the verb, where other rules over the
 * same path words reduce their own (a reduce/reduce conflict). The mid-rule actions
 * after a verb differ from the flat forms of the same verb by the next word
 * (`show expansion`, `show ocedriveinfo`, `show bbmt` set their token at the end).
 * expect: 0
 */

Command
  : VdShow
  | VdSet
  | BBMT
  | DgSet
  | VdOpStart
  | VdOpStop
  | VdOpSuspend
  | VdOpResume
  ;

/* ---- show ------------------------------------------------------------------------ */

VdShow
  : CtrlNum TOKEN_SLASH TOKEN_OBJ_VD VDNumberList TOKEN_SHOW
      {
        cmdObjectP->setTokenId(TOKEN_SHOW);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_SHOW_VD_INFO);
      }
    vdShowOpt
  | CtrlNum TOKEN_SLASH TOKEN_OBJ_VD_ALL TOKEN_SHOW
      {
        cmdObjectP->setTokenId(TOKEN_SHOW);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_SHOW_VD_INFO);
        parser::add(TOKEN_OBJ_VD, $3);
      }
    vdShowOpt
  /* Expansion information is answered by the expansion processor, under the
     command token of the expansion commands. */
  | CtrlNum TOKEN_SLASH TOKEN_OBJ_VD VDNumberList TOKEN_SHOW TOKEN_EXPANSION
      {
        cmdObjectP->setTokenId(TOKEN_ADD);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_VD_EXPANSION);
        parser::add(TOKEN_SHOW, tostr(TOKEN_SHOW));
      }
  | CtrlNum TOKEN_SLASH TOKEN_OBJ_VD_ALL TOKEN_SHOW TOKEN_EXPANSION
      {
        cmdObjectP->setTokenId(TOKEN_ADD);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_VD_EXPANSION);
        parser::add(TOKEN_OBJ_VD, $3);
        parser::add(TOKEN_SHOW, tostr(TOKEN_SHOW));
      }
  | CtrlNum TOKEN_SLASH TOKEN_OBJ_VD VDNumberList TOKEN_SHOW TOKEN_OCE_DRIVE_INFO
      {
        cmdObjectP->setTokenId(TOKEN_ADD);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_VD_EXPANSION);
        parser::add(TOKEN_OCE_DRIVE_INFO, tostr(TOKEN_OCE_DRIVE_INFO));
      }
  | CtrlNum TOKEN_SLASH TOKEN_OBJ_VD_ALL TOKEN_SHOW TOKEN_OCE_DRIVE_INFO
      {
        cmdObjectP->setTokenId(TOKEN_ADD);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_VD_EXPANSION);
        parser::add(TOKEN_OBJ_VD, $3);
        parser::add(TOKEN_OCE_DRIVE_INFO, tostr(TOKEN_OCE_DRIVE_INFO));
      }
  ;

vdShowOpt
  : %empty
  | TOKEN_ALL vdNoOsDriveNameOpt { parser::add(TOKEN_ALL, ""); }
  | vdOpInit
  | vdOpCc
  | vdOpBgi
  | TOKEN_OCE { parser::add(TOKEN_OCE, ""); }
  | vdOpErase
  ;

vdNoOsDriveNameOpt
  : %empty
  | TOKEN_NO_OSDRIVENAME { parser::add(TOKEN_NO_OSDRIVENAME, $1); }
  ;

/* Operation words shared by show, stop, suspend and resume: each adds its key. */
vdOpInit : TOKEN_INIT { parser::add(TOKEN_INIT, ""); } ;
vdOpCc : TOKEN_CC { parser::add(TOKEN_CC, ""); } ;
vdOpBgi : TOKEN_BGI { parser::add(TOKEN_BGI, ""); } ;
vdOpErase : TOKEN_ERASE { parser::add(TOKEN_ERASE, ""); } ;
vdOpLocate : TOKEN_LOCATE { parser::add(TOKEN_LOCATE, ""); } ;
vdOpCurrent : TOKEN_CURRENT { parser::add(TOKEN_CURRENT, ""); } ;

/* ---- set ------------------------------------------------------------------------- */

VdSet
  : CtrlNum TOKEN_SLASH TOKEN_OBJ_VD VDNumberList TOKEN_SET
      {
        cmdObjectP->setTokenId(TOKEN_SET);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_SET_VD_PROPERTY);
      }
    vdSetting
  | CtrlNum TOKEN_SLASH TOKEN_OBJ_VD_ALL TOKEN_SET
      {
        cmdObjectP->setTokenId(TOKEN_SET);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_SET_VD_PROPERTY);
        parser::add(TOKEN_OBJ_VD, $3);
      }
    vdSetting
  ;

/* Exactly one setting; only unmap may be followed by wsunmap. Values are the token
   numbers of the value words. */
vdSetting
  : TOKEN_WRITE_CACHE TOKEN_EQUAL TOKEN_WT { parser::add(TOKEN_WRITE_CACHE, tostr(TOKEN_WT)); }
  | TOKEN_WRITE_CACHE TOKEN_EQUAL TOKEN_WB { parser::add(TOKEN_WRITE_CACHE, tostr(TOKEN_WB)); }
  | TOKEN_WRITE_CACHE TOKEN_EQUAL TOKEN_FWB { parser::add(TOKEN_WRITE_CACHE, tostr(TOKEN_FWB)); }
  | TOKEN_WRITE_CACHE TOKEN_EQUAL TOKEN_AWB { parser::add(TOKEN_WRITE_CACHE, tostr(TOKEN_AWB)); }
  | TOKEN_RC TOKEN_EQUAL TOKEN_RA { parser::add(TOKEN_RC, tostr(TOKEN_RA)); }
  | TOKEN_RC TOKEN_EQUAL TOKEN_RAN { parser::add(TOKEN_RC, tostr(TOKEN_RAN)); }
  | TOKEN_PDCACHE TOKEN_EQUAL TOKEN_ON { parser::add(TOKEN_PDCACHE, tostr(TOKEN_ON)); }
  | TOKEN_PDCACHE TOKEN_EQUAL TOKEN_OFF { parser::add(TOKEN_PDCACHE, tostr(TOKEN_OFF)); }
  | TOKEN_PDCACHE TOKEN_EQUAL TOKEN_DEFAULT { parser::add(TOKEN_PDCACHE, tostr(TOKEN_DEFAULT)); }
  | NameOption
  | TOKEN_PS TOKEN_EQUAL TOKEN_DEFAULT { parser::add(TOKEN_PS, tostr(TOKEN_DEFAULT)); }
  | TOKEN_PS TOKEN_EQUAL TOKEN_NONE { parser::add(TOKEN_PS, tostr(TOKEN_NONE)); }
  | TOKEN_AUTOBGI TOKEN_EQUAL TOKEN_ON { parser::add(TOKEN_AUTOBGI, tostr(TOKEN_ON)); }
  | TOKEN_AUTOBGI TOKEN_EQUAL TOKEN_OFF { parser::add(TOKEN_AUTOBGI, tostr(TOKEN_OFF)); }
  | vdSetWsUnmap
  | vdSetUnmap
  | vdSetUnmap vdSetWsUnmap
  | cboption
  ;

vdSetUnmap
  : TOKEN_UNMAP TOKEN_EQUAL TOKEN_ON { parser::add(TOKEN_UNMAP, tostr(TOKEN_ON)); }
  | TOKEN_UNMAP TOKEN_EQUAL TOKEN_OFF { parser::add(TOKEN_UNMAP, tostr(TOKEN_OFF)); }
  ;

vdSetWsUnmap
  : TOKEN_WSUNMAP TOKEN_EQUAL TOKEN_ON { parser::add(TOKEN_WSUNMAP, tostr(TOKEN_ON)); }
  | TOKEN_WSUNMAP TOKEN_EQUAL TOKEN_OFF { parser::add(TOKEN_WSUNMAP, tostr(TOKEN_OFF)); }
  ;

/* ---- bad-block table ------------------------------------------------------------- */

BBMT
  : CtrlNum TOKEN_SLASH TOKEN_OBJ_VD VDNumberList TOKEN_SHOW TOKEN_BBMT
      {
        cmdObjectP->setTokenId(TOKEN_SHOW);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_BBMT);
        parser::add(TOKEN_BBMT, "");
      }
  | CtrlNum TOKEN_SLASH TOKEN_OBJ_VD_ALL TOKEN_SHOW TOKEN_BBMT
      {
        cmdObjectP->setTokenId(TOKEN_SHOW);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_BBMT);
        parser::add(TOKEN_OBJ_VD, $3);
        parser::add(TOKEN_BBMT, "");
      }
  | CtrlNum TOKEN_SLASH TOKEN_OBJ_VD VDNumberList TOKEN_DELETE TOKEN_BBMT
      {
        cmdObjectP->setTokenId(TOKEN_DELETE);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_BBMT);
        parser::add(TOKEN_BBMT, "");
      }
  | CtrlNum TOKEN_SLASH TOKEN_OBJ_VD_ALL TOKEN_DELETE TOKEN_BBMT
      {
        cmdObjectP->setTokenId(TOKEN_DELETE);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_BBMT);
        parser::add(TOKEN_OBJ_VD, $3);
        parser::add(TOKEN_BBMT, "");
      }
  ;

/* ---- drive group set ------------------------------------------------------------- */

DgSet
  : CtrlNum TOKEN_SLASH TOKEN_OBJ_DG DGNumberList TOKEN_SET TOKEN_SECURITY TOKEN_EQUAL TOKEN_ON
      {
        cmdObjectP->setTokenId(TOKEN_SET);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_SET_DG_PROPERTY);
        parser::add(TOKEN_SECURITY, tostr(TOKEN_ON));
      }
  | CtrlNum TOKEN_SLASH TOKEN_DGALL TOKEN_SET TOKEN_SECURITY TOKEN_EQUAL TOKEN_ON
      {
        cmdObjectP->setTokenId(TOKEN_SET);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_SET_DG_PROPERTY);
        parser::add(TOKEN_SECURITY, tostr(TOKEN_ON));
        parser::add(TOKEN_OBJ_DG, $3);
      }
  ;

/* ---- operations ------------------------------------------------------------------ */

VdOpStart
  : CtrlNum TOKEN_SLASH TOKEN_OBJ_VD VDNumberList TOKEN_START
      {
        cmdObjectP->setTokenId(TOKEN_START);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_START_VD_OPERATION);
      }
    vdStartOp
  | CtrlNum TOKEN_SLASH TOKEN_OBJ_VD_ALL TOKEN_START
      {
        cmdObjectP->setTokenId(TOKEN_START);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_START_VD_OPERATION);
        parser::add(TOKEN_OBJ_VD, $3);
      }
    vdStartOp
  ;

/* init [full] [force] and cc [force], in that order only. An erase adds its own key
   after its options. */
vdStartOp
  : vdOpInit vdFullOpt forceOption
  | vdOpCc forceOption
  | vdOpLocate
  | TOKEN_ERASE TOKEN_CLI_TYPE TOKEN_EQUAL vdEraseType vdErasePatterns vdDeleteVdOpt forceOption
      { parser::add(TOKEN_ERASE, ""); }
  ;

vdFullOpt
  : %empty
  | TOKEN_FULL { parser::add(TOKEN_FULL, ""); }
  ;

/* A virtual drive is erased with one of these three types only. */
vdEraseType
  : TOKEN_SIMPLE { parser::add(TOKEN_CLI_TYPE, $1); }
  | TOKEN_NORMAL { parser::add(TOKEN_CLI_TYPE, $1); }
  | TOKEN_THOROUGH { parser::add(TOKEN_CLI_TYPE, $1); }
  ;

vdErasePatterns
  : %empty
  | vdErasePatternA
  | vdErasePatternB
  | vdErasePatternA vdErasePatternB
  ;

vdErasePatternA
  : TOKEN_ERASEPATTERN_A TOKEN_EQUAL TOKEN_NUMBER { parser::add(TOKEN_ERASEPATTERN_A, $3); }
  ;

vdErasePatternB
  : TOKEN_ERASEPATTERN_B TOKEN_EQUAL TOKEN_NUMBER { parser::add(TOKEN_ERASEPATTERN_B, $3); }
  ;

vdDeleteVdOpt
  : %empty
  | TOKEN_DELETELD { parser::add(TOKEN_DELETELD, ""); }
  ;

VdOpStop
  : CtrlNum TOKEN_SLASH TOKEN_OBJ_VD VDNumberList TOKEN_STOP
      {
        cmdObjectP->setTokenId(TOKEN_STOP);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_STOP_VD_OPERATION);
      }
    vdStopOp
  | CtrlNum TOKEN_SLASH TOKEN_OBJ_VD_ALL TOKEN_STOP
      {
        cmdObjectP->setTokenId(TOKEN_STOP);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_STOP_VD_OPERATION);
        parser::add(TOKEN_OBJ_VD, $3);
      }
    vdStopOp
  ;

vdStopOp
  : vdOpInit
  | vdOpCc
  | vdOpBgi
  | vdOpErase
  | vdOpLocate
  ;

VdOpSuspend
  : CtrlNum TOKEN_SLASH TOKEN_OBJ_VD VDNumberList TOKEN_SUSPEND
      {
        cmdObjectP->setTokenId(TOKEN_SUSPEND);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_SUSPEND_VD_OPERATION);
      }
    vdPauseOp
  | CtrlNum TOKEN_SLASH TOKEN_OBJ_VD_ALL TOKEN_SUSPEND
      {
        cmdObjectP->setTokenId(TOKEN_SUSPEND);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_SUSPEND_VD_OPERATION);
        parser::add(TOKEN_OBJ_VD, $3);
      }
    vdPauseOp
  ;

VdOpResume
  : CtrlNum TOKEN_SLASH TOKEN_OBJ_VD VDNumberList TOKEN_RESUME
      {
        cmdObjectP->setTokenId(TOKEN_RESUME);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_RESUME_VD_OPERATION);
      }
    vdPauseOp
  | CtrlNum TOKEN_SLASH TOKEN_OBJ_VD_ALL TOKEN_RESUME
      {
        cmdObjectP->setTokenId(TOKEN_RESUME);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_RESUME_VD_OPERATION);
        parser::add(TOKEN_OBJ_VD, $3);
      }
    vdPauseOp
  ;

/* The operations that suspend and resume act on. */
vdPauseOp
  : vdOpCc
  | vdOpBgi
  | vdOpCurrent
  | vdOpInit
  ;

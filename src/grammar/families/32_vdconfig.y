/* Virtual drive deletion, expansion, drive group show, free space and foreign
 * configuration commands, and the help words of drive operations, drive states and
 * virtual drive settings.
 *
 * As for the other virtual drive commands, every form is written out from the
 * controller path on, so that no path nonterminal has to be reduced before the verb.
 * Token and processor are set by each form's own action, once the command is read;
 * the foreign forms set the token after the verb and the processor last.
 * expect: 0
 */

Command
  : DelVD
  | CfgDelete
  | VDExpansion
  | ExpandDG
  | ShowDG
  | ShowFreeSpc
  | ForeignCfg
  ;

/* ---- option rules ---------------------------------------------------------------- */

OptDelete
  : TOKEN_DEL
  | TOKEN_DELETE
  ;

OptionForce
  : TOKEN_FORCE { parser::add(TOKEN_FORCE, $1); }
  ;

DiscardCacheOpt
  : TOKEN_DISCARDCACHE { parser::add(TOKEN_DISCARDCACHE, $1); }
  ;

/* discardcache, when given, comes before force. */
VDDelOpt
  : %empty
  | OptionForce
  | DiscardCacheOpt
  | DiscardCacheOpt OptionForce
  ;

OptExpArray
  : %empty
  | TOKEN_EXPANDVDANDARRAY { parser::add(TOKEN_EXPANDVDANDARRAY, tostr(TOKEN_EXPANDVDANDARRAY)); }
  ;

DGShowOpt
  : %empty
  | TOKEN_ALL { parser::add(TOKEN_ALL, tostr(TOKEN_ALL)); }
  ;

PreviewOpt
  : %empty
  | TOKEN_PREVIEW { parser::add(TOKEN_PREVIEW, $1); }
  ;

/* The unlock values go to the processor unchanged. A key id needs its key before it. */
OptionKeyAndKeyId
  : %empty
  | foreignSecurityKey
  | foreignSecurityKey TOKEN_KEYID TOKEN_EQUAL TOKEN_ALPHANUM_CONSTANT
      { parser::add(TOKEN_KEYID, $4); }
  | fileName
  ;

foreignSecurityKey
  : TOKEN_SECURITYKEY TOKEN_EQUAL TOKEN_ALPHANUM_CONSTANT { parser::add(TOKEN_KEY, $3); }
  ;

foreignTkn
  : TOKEN_FOREIGNALL { parser::add(TOKEN_OBJ_FOREIGN, tostr(TOKEN_OBJ_ALL)); }
  ;

/* ---- deletion -------------------------------------------------------------------- */

DelVD
  : CtrlNum TOKEN_SLASH TOKEN_OBJ_VD VDNumberList OptDelete VDDelOpt
      {
        cmdObjectP->setTokenId(TOKEN_DEL);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_DEL_VD);
      }
  | CtrlNum TOKEN_SLASH TOKEN_OBJ_VD_ALL OptDelete VDDelOpt
      {
        cmdObjectP->setTokenId(TOKEN_DEL);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_DEL_VD);
        parser::add(TOKEN_OBJ_VD, $3);
      }
  ;

/* Only the word delete: `del config` is refused. */
CfgDelete
  : CtrlNum TOKEN_DELETE TOKEN_CONFIG OptionForceTmp
      {
        cmdObjectP->setTokenId(TOKEN_DELETE);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_DEL_VD);
        parser::add(TOKEN_CONFIG, "");
      }
  ;

/* ---- expansion ------------------------------------------------------------------- */

/* Every virtual drive expansion carries the command token of `add`. */
VDExpansion
  : CtrlNum TOKEN_SLASH TOKEN_OBJ_VD VDNumberList TOKEN_EXPAND
      TOKEN_PERCENT TOKEN_EQUAL TOKEN_NUMBER OptExpArray
      {
        cmdObjectP->setTokenId(TOKEN_ADD);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_VD_EXPANSION);
        parser::add(TOKEN_PERCENT, $8);
      }
  | CtrlNum TOKEN_SLASH TOKEN_OBJ_VD_ALL TOKEN_EXPAND
      TOKEN_PERCENT TOKEN_EQUAL TOKEN_NUMBER OptExpArray
      {
        cmdObjectP->setTokenId(TOKEN_ADD);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_VD_EXPANSION);
        parser::add(TOKEN_OBJ_VD, $3);
        parser::add(TOKEN_PERCENT, $7);
      }
  | CtrlNum TOKEN_SLASH TOKEN_OBJ_VD VDNumberList TOKEN_EXPAND OptExpArray
      {
        cmdObjectP->setTokenId(TOKEN_ADD);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_VD_EXPANSION);
        parser::add(TOKEN_EXPAND, $5);
      }
  | CtrlNum TOKEN_SLASH TOKEN_OBJ_VD_ALL TOKEN_EXPAND OptExpArray
      {
        cmdObjectP->setTokenId(TOKEN_ADD);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_VD_EXPANSION);
        parser::add(TOKEN_OBJ_VD, $3);
        parser::add(TOKEN_EXPAND, $4);
      }
  | CtrlNum TOKEN_SLASH TOKEN_OBJ_VD VDNumberList TOKEN_EXPAND DriveGroups3
      {
        cmdObjectP->setTokenId(TOKEN_ADD);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_VD_EXPANSION);
      }
  | CtrlNum TOKEN_SLASH TOKEN_OBJ_VD_ALL TOKEN_EXPAND DriveGroups3
      {
        cmdObjectP->setTokenId(TOKEN_ADD);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_VD_EXPANSION);
        parser::add(TOKEN_OBJ_VD, $3);
      }
  ;

ExpandDG
  : CtrlNum TOKEN_SLASH TOKEN_OBJ_DG DGNumberList TOKEN_EXPAND
      {
        cmdObjectP->setTokenId(TOKEN_EXPAND);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_EXPAND_DG);
      }
  | CtrlNum TOKEN_SLASH TOKEN_DGALL TOKEN_EXPAND
      {
        cmdObjectP->setTokenId(TOKEN_EXPAND);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_EXPAND_DG);
        parser::add(TOKEN_OBJ_DG, $3);
      }
  ;

/* ---- drive groups and free space ------------------------------------------------- */

ShowDG
  : CtrlNum TOKEN_SLASH TOKEN_OBJ_DG DGNumberList TOKEN_SHOW DGShowOpt
      {
        cmdObjectP->setTokenId(TOKEN_SHOW);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_SHOW_DG);
      }
  | CtrlNum TOKEN_SLASH TOKEN_DGALL TOKEN_SHOW DGShowOpt
      {
        cmdObjectP->setTokenId(TOKEN_SHOW);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_SHOW_DG);
        parser::add(TOKEN_OBJ_DG, $3);
      }
  ;

ShowFreeSpc
  : CtrlNum TOKEN_SHOW TOKEN_FREESPACE
      {
        cmdObjectP->setTokenId(TOKEN_SHOW);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_SHOW_FREESPACE);
      }
  ;

/* ---- foreign configuration ------------------------------------------------------- */

ForeignCfg
  : CtrlNum TOKEN_SLASH foreignTkn TOKEN_SHOW
      { cmdObjectP->setTokenId(TOKEN_SHOW); }
    OptionKeyAndKeyId
      {
        parser::add(TOKEN_SHOW, $4);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_FOREIGN);
      }
  | CtrlNum TOKEN_SLASH foreignTkn TOKEN_SHOW TOKEN_ALL
      { cmdObjectP->setTokenId(TOKEN_SHOW); }
    OptionKeyAndKeyId
      {
        parser::add(TOKEN_SHOW, $4);
        parser::add(TOKEN_ALL, $5);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_FOREIGN);
      }
  | CtrlNum TOKEN_SLASH foreignTkn OptDelete
      { cmdObjectP->setTokenId(TOKEN_DEL); }
    OptionKeyAndKeyId
      {
        parser::add(TOKEN_DEL, $4);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_FOREIGN);
      }
  | CtrlNum TOKEN_SLASH foreignTkn TOKEN_IMPORT
      { cmdObjectP->setTokenId(TOKEN_IMPORT); }
    PreviewOpt OptionKeyAndKeyId
      {
        parser::add(TOKEN_IMPORT, $4);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_FOREIGN);
      }
  ;

/* ---- help words -------------------------------------------------------------------- */
/* Alternatives of the help syntax: each word appends its own token number as tag. */

StartStopDrvOpTag
  : TOKEN_REBUILD { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_REBUILD)); }
  | TOKEN_CLEAR { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_CLEAR)); }
  | TOKEN_LOCATE { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_LOCATE)); }
  | TOKEN_REPLACE_DRIVE { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_REPLACE_DRIVE)); }
  | TOKEN_ERASE { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_ERASE)); }
  | TOKEN_CC { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_CC)); }
  | TOKEN_RECOVERY { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_RECOVERY)); }
  | TOKEN_DPM { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_DPM)); }
  | TOKEN_RECONFIG { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_RECONFIG)); }
  | TOKEN_RECONFIGINFO { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_RECONFIGINFO)); }
  | TOKEN_SMART_SELF_TEST { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_SMART_SELF_TEST)); }
  ;

drvStateTag
  : TOKEN_OFFLINE { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_OFFLINE)); }
  | TOKEN_ONLINE { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_ONLINE)); }
  | TOKEN_GOOD { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_GOOD)); }
  | TOKEN_SECURITY { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_SECURITY)); }
  ;

SetVdOptTag
  : TOKEN_WRITE_CACHE { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_WRITE_CACHE)); }
  | TOKEN_RC { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_RC)); }
  | TOKEN_PDCACHE { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_PDCACHE)); }
  | TOKEN_NAME { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_NAME)); }
  | TOKEN_PS { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_PS)); }
  | TOKEN_AUTOBGI { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_AUTOBGI)); }
  | TOKEN_UNMAP { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_UNMAP)); }
  | TOKEN_WSUNMAP { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_WSUNMAP)); }
  ;

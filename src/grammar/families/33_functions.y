/* Auto-configuration, automatic assignment, personality and the controller's physical
 * functions (/pfall, /pf<list>), with their VD and drive maps, the function profile,
 * the KEK information and re-keying and the debug information.
 *
 * Options are appended as their rules are reduced: the option nonterminals first, the
 * form's own keys last; a map form appends its function number after the VD or drive
 * keys although it is typed before them. Token and processor are set by the form's
 * closing action: no option of these forms changes them.
 *
 * expect: 0
 */

Command
  : AutoCfg
  | AutoAssign
  | PersonalityOpts
  | pfMapping
  ;

/* ---- auto-configuration ------------------------------------------------------------ */

AutoCfg
  : CtrlNum TOKEN_SHOW TOKEN_AUTOCONFIG
      {
        cmdObjectP->setTokenId(TOKEN_SHOW);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_CTRL_AUTOCFG);
        parser::add(TOKEN_AUTOCONFIG, "");
      }
  | CtrlNum TOKEN_SET TOKEN_AUTOCONFIG TOKEN_FACTORY
      {
        cmdObjectP->setTokenId(TOKEN_SET);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_CTRL_AUTOCFG);
        parser::add(TOKEN_AUTOCONFIG, "");
        parser::add(TOKEN_FACTORY, "");
      }
  | CtrlNum TOKEN_SET TOKEN_AUTOCONFIG TOKEN_PRIMARY TOKEN_OPTION TOKEN_EQUAL AutoCfgOpts
      {
        cmdObjectP->setTokenId(TOKEN_SET);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_CTRL_AUTOCFG);
        parser::add(TOKEN_AUTOCONFIG, "");
        parser::add(TOKEN_PRIMARY, "");
      }
  | CtrlNum TOKEN_SET TOKEN_AUTOCONFIG TOKEN_SECONDARY TOKEN_OPTION TOKEN_EQUAL AutoCfgOpts
      {
        cmdObjectP->setTokenId(TOKEN_SET);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_CTRL_AUTOCFG);
        parser::add(TOKEN_AUTOCONFIG, "");
        parser::add(TOKEN_SECONDARY, "");
      }
  | CtrlNum TOKEN_SET TOKEN_AUTOCONFIG TOKEN_IMMEDIATE TOKEN_OPTION TOKEN_EQUAL ImmAutoCfgOpts
      DriveGroups2 OptNoAutoAssign
      {
        cmdObjectP->setTokenId(TOKEN_SET);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_CTRL_AUTOCFG);
        parser::add(TOKEN_AUTOCONFIG, "");
        parser::add(TOKEN_IMMEDIATE, "");
      }
  ;

AutoCfgOpts
  : TOKEN_UGOOD { parser::add(TOKEN_UGOOD, ""); }
  | ImmAutoCfgOpts
  ;

/* The jbod words are refused in the Quor edition, the nonraid words outside it; the
   accepted twin appends the jbod key. */
ImmAutoCfgOpts
  : TOKEN_JBOD
      {
        ZYL_CHECK(parser::editionCheck(true));
        parser::add(TOKEN_JBOD, "");
      }
  | TOKEN_NONRAID
      {
        ZYL_CHECK(parser::editionCheck(false));
        parser::add(TOKEN_JBOD, "");
      }
  | TOKEN_SEC_JBOD
      {
        ZYL_CHECK(parser::editionCheck(true));
        parser::add(TOKEN_SEC_JBOD, "");
      }
  | TOKEN_SEC_NONRAID
      {
        ZYL_CHECK(parser::editionCheck(false));
        parser::add(TOKEN_SEC_JBOD, "");
      }
  | AutoCacheType
  ;

/* R0, SecureR0, R0WB, SecureR0WB: the lexer cuts each into a word, the number and, for
   the WB forms, the word wb. Only RAID 0 exists for the cache; the key is appended
   before the level is tested. */
AutoCacheType
  : %empty
  | TOKEN_RAID TOKEN_NUMBER
      {
        parser::add(TOKEN_RAID, "");
        ZYL_CHECK(parser::number($2) > 0 ? PARSE_ERR_TYPE : nullptr);
      }
  | TOKEN_SEC_RAID TOKEN_NUMBER
      {
        parser::add(TOKEN_SEC_RAID, "");
        ZYL_CHECK(parser::number($2) > 0 ? PARSE_ERR_TYPE : nullptr);
      }
  | TOKEN_RAID TOKEN_NUMBER TOKEN_WB
      {
        parser::add(TOKEN_WBR, "");
        ZYL_CHECK(parser::number($2) > 0 ? PARSE_ERR_TYPE : nullptr);
      }
  | TOKEN_SEC_RAID TOKEN_NUMBER TOKEN_WB
      {
        parser::add(TOKEN_SEC_WBR, "");
        ZYL_CHECK(parser::number($2) > 0 ? PARSE_ERR_TYPE : nullptr);
      }
  ;

/* ---- automatic assignment ---------------------------------------------------------- */

AutoAssign
  : CtrlNum TOKEN_SHOW TOKEN_AUTOASSIGN
      {
        cmdObjectP->setTokenId(TOKEN_SHOW);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_CTRL_AUTOASSIGN);
        parser::add(TOKEN_AUTOASSIGN, "");
      }
  | CtrlNum TOKEN_SET TOKEN_AUTOASSIGN TOKEN_FACTORY
      {
        cmdObjectP->setTokenId(TOKEN_SET);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_CTRL_AUTOASSIGN);
        parser::add(TOKEN_AUTOASSIGN, "");
        parser::add(TOKEN_FACTORY, "");
      }
  | CtrlNum TOKEN_SET TOKEN_AUTOASSIGN TOKEN_OPTION TOKEN_EQUAL AutoAssgnOpts
      {
        cmdObjectP->setTokenId(TOKEN_SET);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_CTRL_AUTOASSIGN);
        parser::add(TOKEN_AUTOASSIGN, "");
      }
  | CtrlNum TOKEN_SET TOKEN_AUTOASSIGN TOKEN_IMMEDIATE TOKEN_OPTION TOKEN_EQUAL ImmAutoAssgnOpts
      autoAssignTargets
      {
        cmdObjectP->setTokenId(TOKEN_SET);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_CTRL_AUTOASSIGN);
        parser::add(TOKEN_AUTOASSIGN, "");
        parser::add(TOKEN_IMMEDIATE, "");
      }
  ;

/* Immediate assignment takes drives or VDs. */
autoAssignTargets
  : DriveGroups2
  | optVds
  ;

AutoAssgnOpts
  : TOKEN_UNASSIGNED { parser::add(TOKEN_UNASSIGNED, ""); }
  | ImmAutoAssgnOpts
  ;

ImmAutoAssgnOpts
  : TOKEN_SUPERVISOR { parser::add(TOKEN_SUPERVISOR, ""); }
  | TOKEN_WRR { parser::add(TOKEN_WRR, ""); }
  ;

/* vd=all here marks all VDs with the vd key; the map forms use the VD key instead
   (vdNoOrAll). */
optVds
  : TOKEN_VD TOKEN_EQUAL VDNumberList { parser::add(TOKEN_VD, $1); }
  | TOKEN_VD TOKEN_EQUAL TOKEN_ALL { parser::add(TOKEN_VD, OBJ_ALL_TEXT); }
  ;

/* ---- personality ------------------------------------------------------------------- */

PersonalityOpts
  : CtrlNum TOKEN_SET TOKEN_PERSONALITY TOKEN_ID TOKEN_EQUAL TOKEN_NUMBER OptionForceTmp
      {
        cmdObjectP->setTokenId(TOKEN_SET);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_CTRL_PERSONALITY);
        parser::add(TOKEN_PERSONALITY, "");
        parser::add(TOKEN_ID, $6);
      }
  | CtrlNum TOKEN_SHOW TOKEN_PERSONALITY
      {
        cmdObjectP->setTokenId(TOKEN_SHOW);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_CTRL_PERSONALITY);
        parser::add(TOKEN_PERSONALITY, "");
      }
  ;

/* ---- controller functions ---------------------------------------------------------- */

pfMapping
  : CtrlNum TOKEN_SLASH TOKEN_OBJ_FUNC_ALL TOKEN_SHOW pfOption
      {
        cmdObjectP->setTokenId(TOKEN_SHOW);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_CTRL_FUNC);
        parser::add(TOKEN_OBJ_FUNC_ALL, "");
      }
  | CtrlNum TOKEN_SLASH TOKEN_OBJ_FUNC pfNumberList TOKEN_SHOW pfOption
      {
        cmdObjectP->setTokenId(TOKEN_SHOW);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_CTRL_FUNC);
      }
  | CtrlNum TOKEN_SLASH TOKEN_OBJ_FUNC_ALL TOKEN_SET pfoptions
      {
        cmdObjectP->setTokenId(TOKEN_SET);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_CTRL_FUNC);
        parser::add(TOKEN_OBJ_FUNC_ALL, "");
      }
  | CtrlNum TOKEN_SLASH TOKEN_OBJ_FUNC pfNumberList TOKEN_SET pfoptions
      {
        cmdObjectP->setTokenId(TOKEN_SET);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_CTRL_FUNC);
      }
  /* One function number, kept as typed and not range-tested: the word after it (add or
     remove) tells the map forms from a function list. */
  | CtrlNum TOKEN_SLASH TOKEN_OBJ_FUNC TOKEN_NUMBER TOKEN_ADD TOKEN_MAP pfMapTarget
      {
        cmdObjectP->setTokenId(TOKEN_ADD);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_CTRL_FUNC);
        parser::add(TOKEN_OBJ_FUNC, $4);
        parser::add(TOKEN_ADD, "");
      }
  | CtrlNum TOKEN_SLASH TOKEN_OBJ_FUNC TOKEN_NUMBER TOKEN_REMOVE TOKEN_MAP pfMapTarget
      {
        cmdObjectP->setTokenId(TOKEN_REMOVE);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_CTRL_FUNC);
        parser::add(TOKEN_OBJ_FUNC, $4);
        parser::add(TOKEN_REMOVE, "");
      }
  | CtrlNum TOKEN_SHOW TOKEN_FUNC_PROFILE
      {
        cmdObjectP->setTokenId(TOKEN_SHOW);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_CTRL_FUNC);
        parser::add(TOKEN_FUNC_PROFILE, "");
      }
  /* The profile number travels as the value of the profile key. */
  | CtrlNum TOKEN_SET TOKEN_FUNC_PROFILE TOKEN_PROFILE_ID TOKEN_EQUAL TOKEN_NUMBER forceOption
      {
        cmdObjectP->setTokenId(TOKEN_SET);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_CTRL_FUNC);
        parser::add(TOKEN_FUNC_PROFILE, $6);
      }
  | CtrlNum TOKEN_SHOW TOKEN_KEKINFO
      {
        cmdObjectP->setTokenId(TOKEN_SHOW);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_CTRL_FUNC);
        parser::add(TOKEN_KEKINFO, "");
      }
  | CtrlNum TOKEN_SHOW TOKEN_DEBUGINFO
      {
        cmdObjectP->setTokenId(TOKEN_SHOW);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_CTRL_FUNC);
        parser::add(TOKEN_DEBUGINFO, "");
      }
  | CtrlNum TOKEN_SET TOKEN_KEKREKEY
      {
        cmdObjectP->setTokenId(TOKEN_KEKREKEY);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_CTRL_FUNC);
        parser::add(TOKEN_KEKREKEY, "");
      }
  ;

pfMapTarget
  : vdNoOrAll
  | DriveGroups2
  ;

/* vd=all in a map names all VDs with the VD key itself. */
vdNoOrAll
  : vdNo
  | TOKEN_VD TOKEN_EQUAL TOKEN_ALL { parser::add(TOKEN_OBJ_VD, OBJ_ALL_TEXT); }
  ;

/* Function numbers run from 0 to 254. Left-recursive; each item appends its entries
   when it is read, so they keep the typed order. Also the pf= list of snapdump. */
pfNumberList
  : PFNumber
  | pfNumberList TOKEN_COMMA PFNumber
  ;

PFNumber
  : TOKEN_NUMBER
      {
        parser::add(TOKEN_OBJ_FUNC, $1);
        ZYL_CHECK(parser::number($1) > 254 ? PARSE_ERR_OBJECT : nullptr);
      }
  | TOKEN_RANGE_OF_NUMBERS
      { ZYL_CHECK(parser::addRange(TOKEN_OBJ_FUNC, $1, 254, PARSE_ERR_OBJECT)); }
  ;

/* Exactly one setting per set command. */
pfoptions
  : TOKEN_STATE TOKEN_EQUAL pfOnOffCode { parser::add(TOKEN_STATE, $3); }
  | TOKEN_IO_CAPABLE TOKEN_EQUAL pfOnOffCode { parser::add(TOKEN_IO_CAPABLE, $3); }
  | NameOption
  | TOKEN_FIRSTDEVICEID TOKEN_EQUAL TOKEN_NUMBER { parser::add(TOKEN_FIRSTDEVICEID, $3); }
  ;

/* on and off as their coded values; the parent copies the text before the next tostr. */
pfOnOffCode
  : TOKEN_ON { $$ = tostr(TOKEN_ON); }
  | TOKEN_OFF { $$ = tostr(TOKEN_OFF); }
  ;

pfOption
  : %empty
  | TOKEN_ALL { parser::add(TOKEN_ALL, ""); }
  | TOKEN_MAP { parser::add(TOKEN_MAP, ""); }
  ;

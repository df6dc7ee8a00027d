/* Probe commands of the test grammar (built only for the tests, as probeparse).
 * They put every shared path and option rule of grammar.y behind a command so that
 * the tests can read what each rule appends. The probe words never stand for real
 * commands; the families define those.
 * expect: 0
 */

Command
  : probePath TOKEN_SHOW { cmdObjectP->setTokenId(TOKEN_SHOW); }
  | TOKEN_ADD forceOption
  | TOKEN_DEL OptionForceTmp
  | TOKEN_SET OptNoAutoAssign
  | TOKEN_GET timeout
  | TOKEN_START cryptoEraseOpt
  | TOKEN_STOP NameOption
  | TOKEN_RESUME fileName
  | TOKEN_SUSPEND cboption
  | TOKEN_DELETE npOnOffOptions { parser::add(TOKEN_STATE, $2); }
  | TOKEN_COMPARE npenDisableOptions { parser::add(TOKEN_STATE, $2); }
  | TOKEN_DOWNLOAD pdTypeOptions { parser::add(TOKEN_PD_TYPE, $2); }
  | TOKEN_EXPAND probeSizeValue probeSizeUnit
      {
        char* blocks = sizeConvert($2, static_cast<int>(std::strtol($3, nullptr, 10)));
        ZYL_CHECK(blocks == nullptr ? PARSE_ERR_SIZE : nullptr);
        parser::add(TOKEN_SIZE, blocks);
      }
  ;

probePath
  : CtrlNum
  | PhyNum
  | EnclNum
  | PdNum
  | CtrlNum TOKEN_SLASH TOKEN_OBJ_VD VDNumberList
  | CtrlNum TOKEN_SLASH TOKEN_OBJ_VD_ALL { parser::add(TOKEN_OBJ_VD, $3); }
  | CtrlNum TOKEN_SLASH TOKEN_OBJ_DG DGNumberList
  | CtrlNum TOKEN_SLASH TOKEN_DGALL { parser::add(TOKEN_OBJ_DG, $3); }
  ;

probeSizeValue
  : TOKEN_NUMBER
  | TOKEN_DEC_NUMBER
  ;

/* The unit's token number as text, so the action above can pass it on. */
probeSizeUnit
  : TOKEN_SZ_KB { $$ = tostr(TOKEN_SZ_KB); }
  | TOKEN_SZ_MB { $$ = tostr(TOKEN_SZ_MB); }
  | TOKEN_SZ_GB { $$ = tostr(TOKEN_SZ_GB); }
  | TOKEN_SZ_TB { $$ = tostr(TOKEN_SZ_TB); }
  | TOKEN_SZ_KIB { $$ = tostr(TOKEN_SZ_KIB); }
  | TOKEN_SZ_MIB { $$ = tostr(TOKEN_SZ_MIB); }
  | TOKEN_SZ_GIB { $$ = tostr(TOKEN_SZ_GIB); }
  | TOKEN_SZ_TIB { $$ = tostr(TOKEN_SZ_TIB); }
  ;

/* The enable/disable word pair; no command of the language takes it yet. */
npenDisableOptions
  : TOKEN_NPENABLE
  | TOKEN_DISABLE
  ;

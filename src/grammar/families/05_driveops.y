/* Drive operations (start, stop, suspend, resume, reset), removal preparation and
 * firmware download to drives and enclosures. Every command here sets its token and
 * processor when the whole command has been read, after its options.
 * expect: 0
 */

Command
  : DriveOperation
  | drvFWDwnld
  | EnclFWDwnld
  ;

DriveOperation
  : PdNum TOKEN_START pdStartOp
      {
        cmdObjectP->setTokenId(TOKEN_START);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_START_DRV_OPERATION);
      }
  | PdNum TOKEN_STOP pdStopOp
      {
        cmdObjectP->setTokenId(TOKEN_STOP);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_STOP_DRV_OPERATION);
      }
  | PdNum TOKEN_SUSPEND pdPauseOp
      {
        cmdObjectP->setTokenId(TOKEN_SUSPEND);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_PAUSE_DRV_OPERATION);
      }
  | PdNum TOKEN_RESUME pdPauseOp
      {
        cmdObjectP->setTokenId(TOKEN_RESUME);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_RESUME_DRV_OPERATION);
      }
  | PdNum TOKEN_RESET TOKEN_PHY_ERROR_COUNTERS
      {
        parser::add(TOKEN_PHY_ERROR_COUNTERS, "");
        cmdObjectP->setTokenId(TOKEN_RESET);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_CTRL_RESET_PHY_ERROR);
      }
  /* The undo form records the key of undo, not of prepforrmvl. */
  | PdNum TOKEN_UNDO TOKEN_PREP_FOR_REMOVAL
      {
        parser::add(TOKEN_UNDO, "");
        cmdObjectP->setTokenId(TOKEN_UNDO);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_START_DRV_OPERATION);
      }
  ;

pdOpRebuild
  : TOKEN_REBUILD { parser::add(TOKEN_REBUILD, ""); }
  ;

pdOpReplace
  : TOKEN_REPLACE_DRIVE { parser::add(TOKEN_REPLACE_DRIVE, ""); }
  ;

pdStartOp
  : pdOpRebuild
  | TOKEN_CLEAR { parser::add(TOKEN_CLEAR, ""); }
  | TOKEN_LOCATE { parser::add(TOKEN_LOCATE, ""); }
  | TOKEN_REPLACE_DRIVE TOKEN_TARGET TOKEN_EQUAL TOKEN_NUMBER TOKEN_COLON TOKEN_NUMBER
      {
        parser::add(TOKEN_REPLACE_DRIVE, "");
        parser::add(TOKEN_ENCDEVID, $4);
        parser::add(TOKEN_PD, $6);
      }
  /* No enclosure: the drive is addressed by slot alone. */
  | TOKEN_REPLACE_DRIVE TOKEN_TARGET TOKEN_EQUAL TOKEN_COLON TOKEN_NUMBER
      {
        parser::add(TOKEN_REPLACE_DRIVE, "");
        parser::add(TOKEN_ENCDEVID, "65535");
        parser::add(TOKEN_PD, $5);
      }
  | TOKEN_SMART_SELF_TEST pdSelfTestShort { parser::add(TOKEN_SMART_SELF_TEST, ""); }
  | TOKEN_ERASE pdEraseOptions { parser::add(TOKEN_ERASE, ""); }
  | TOKEN_PREP_FOR_REMOVAL { parser::add(TOKEN_PREP_FOR_REMOVAL, ""); }
  ;

pdStopOp
  : pdOpRebuild
  | TOKEN_CLEAR { parser::add(TOKEN_CLEAR, ""); }
  | TOKEN_LOCATE { parser::add(TOKEN_LOCATE, ""); }
  | pdOpReplace
  | TOKEN_ERASE { parser::add(TOKEN_ERASE, ""); }
  | TOKEN_SMART_SELF_TEST { parser::add(TOKEN_SMART_SELF_TEST, ""); }
  ;

/* suspend and resume */
pdPauseOp
  : pdOpRebuild
  | pdOpReplace
  | TOKEN_CURRENT { parser::add(TOKEN_CURRENT, ""); }
  ;

pdSelfTestShort
  : %empty
  | TOKEN_SHORT { parser::add(TOKEN_SHORT, ""); }
  ;

/* ---- erase ------------------------------------------------------------------------ */

/* The plain types record the type first; sanitize and reprovision record it (and
   their mode or psid) after their other options. */
pdEraseOptions
  : TOKEN_CLI_TYPE TOKEN_EQUAL pdEraseType { parser::add(TOKEN_CLI_TYPE, $3); }
    pdEraseAue pdErasePatterns forceOption
  | TOKEN_CLI_TYPE TOKEN_EQUAL TOKEN_SANITIZE TOKEN_MODE TOKEN_EQUAL TOKEN_NUMBER pdEraseAue
    pdErasePatterns pdEraseOverwrite pdEraseInvert forceOption
      {
        parser::add(TOKEN_CLI_TYPE, $3);
        parser::add(TOKEN_MODE, $6);
      }
  | TOKEN_CLI_TYPE TOKEN_EQUAL TOKEN_REPROVISION forceOption { parser::add(TOKEN_CLI_TYPE, $3); }
  | TOKEN_CLI_TYPE TOKEN_EQUAL TOKEN_REPROVISION TOKEN_PSID TOKEN_EQUAL TOKEN_ALPHANUM_CONSTANT
    forceOption
      {
        parser::add(TOKEN_CLI_TYPE, $3);
        parser::add(TOKEN_PSID, $6);
      }
  ;

pdEraseType
  : TOKEN_SIMPLE
  | TOKEN_NORMAL
  | TOKEN_THOROUGH
  | TOKEN_CRYPTO
  ;

pdEraseAue
  : %empty
  | TOKEN_AUE TOKEN_EQUAL TOKEN_NUMBER { parser::add(TOKEN_AUE, $3); }
  ;

pdErasePatterns
  : %empty
  | pdPatternA
  | pdPatternB
  | pdPatternA pdPatternB
  ;

pdPatternA
  : TOKEN_ERASEPATTERN_A TOKEN_EQUAL TOKEN_NUMBER { parser::add(TOKEN_ERASEPATTERN_A, $3); }
  ;

pdPatternB
  : TOKEN_ERASEPATTERN_B TOKEN_EQUAL TOKEN_NUMBER { parser::add(TOKEN_ERASEPATTERN_B, $3); }
  ;

pdEraseOverwrite
  : %empty
  | TOKEN_OVERWRITE_COUNT TOKEN_EQUAL TOKEN_NUMBER { parser::add(TOKEN_OVERWRITE_COUNT, $3); }
  ;

pdEraseInvert
  : %empty
  | TOKEN_INVERT TOKEN_EQUAL TOKEN_NUMBER { parser::add(TOKEN_INVERT, $3); }
  ;

/* ---- firmware download ---------------------------------------------------------------- */

drvFWDwnld
  : PdNum TOKEN_DOWNLOAD fileName fwMode fwChunkSize fwParallel fwNoPrepare
      {
        cmdObjectP->setTokenId(TOKEN_DOWNLOAD);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_PD_FW_DOWNLOAD);
      }
  | PdNum TOKEN_DOWNLOAD fwModeF fwParallel fwNoPrepare
      {
        cmdObjectP->setTokenId(TOKEN_DOWNLOAD);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_PD_FW_DOWNLOAD);
      }
  ;

/* The controller path and a bare /e list: no /eall, and no check of the whole list. */
EnclFWDwnld
  : CtrlNum TOKEN_SLASH TOKEN_OBJ_ENCLOSURE EnclNumberList TOKEN_DOWNLOAD fileName fwMode
    fwChunkSize fwBufferId
      {
        cmdObjectP->setTokenId(TOKEN_DOWNLOAD);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_PD_FW_DOWNLOAD);
      }
  | CtrlNum TOKEN_SLASH TOKEN_OBJ_ENCLOSURE EnclNumberList TOKEN_DOWNLOAD fwModeF fwBufferId
      {
        cmdObjectP->setTokenId(TOKEN_DOWNLOAD);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_PD_FW_DOWNLOAD);
      }
  ;

/* `e` is the lexer's enclosure word. */
fwMode
  : TOKEN_MODE TOKEN_EQUAL TOKEN_NUMBER { parser::add(TOKEN_MODE, $3); }
  | TOKEN_MODE TOKEN_EQUAL TOKEN_OBJ_ENCLOSURE fwActivateNow
      {
        parser::add(TOKEN_MODE, "");
        parser::add(TOKEN_MODE_E, "");
      }
  ;

fwModeF
  : TOKEN_MODE TOKEN_EQUAL TOKEN_MODE_F
      {
        parser::add(TOKEN_MODE, "");
        parser::add(TOKEN_MODE_F, "");
      }
  ;

fwActivateNow
  : %empty
  | TOKEN_ACTIVATENOW { parser::add(TOKEN_ACTIVATENOW, ""); }
  ;

fwChunkSize
  : %empty
  | TOKEN_CHUNK_SIZE TOKEN_EQUAL TOKEN_NUMBER { parser::add(TOKEN_CHUNK_SIZE, $3); }
  ;

fwParallel
  : %empty
  | TOKEN_PARALLEL { parser::add(TOKEN_PARALLEL, ""); }
  ;

fwNoPrepare
  : %empty
  | TOKEN_NOPREPARE { parser::add(TOKEN_NOPREPARE, ""); }
  ;

fwBufferId
  : %empty
  | TOKEN_BUFFERID TOKEN_EQUAL TOKEN_NUMBER { parser::add(TOKEN_BUFFERID, $3); }
  ;

/* Drive recovery, drive reconfiguration, the drive performance monitor (DPM), spin-up
 * of given drives and the drive power state.
 *
 * Option keys come before the form's own keys, except in the DPM start form, whose key
 * is appended as soon as the word after dpm has been read. No number is tested here:
 * the processors read ns, option, metadatatype, delay and the DPM settings as typed.
 *
 * expect: 0
 */

Command
  : driveRecovery
  | driveReconfig
  | DPMStat
  | SpinupDrives
  | DrivePowerState
  ;

/* ---- drive recovery ---------------------------------------------------------------- */

driveRecovery
  : CtrlNum TOKEN_SHOW TOKEN_UNUSABLEDRIVEINFO
      {
        cmdObjectP->setTokenId(TOKEN_SHOW);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_DRIVE_RECOVERY);
        parser::add(TOKEN_UNUSABLEDRIVEINFO, "");
      }
  | PdNum TOKEN_START TOKEN_RECOVERY forceOption
      {
        cmdObjectP->setTokenId(TOKEN_START);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_DRIVE_RECOVERY);
        parser::add(TOKEN_RECOVERY, "");
      }
  | PdNum TOKEN_STOP TOKEN_RECOVERY
      {
        cmdObjectP->setTokenId(TOKEN_STOP);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_DRIVE_RECOVERY);
        parser::add(TOKEN_RECOVERY, "");
      }
  ;

/* ---- drive reconfiguration ---------------------------------------------------------- */

driveReconfig
  : PdNum TOKEN_SHOW TOKEN_RECONFIGINFO TOKEN_CLI_TYPE TOKEN_EQUAL drvCfgOpt
      {
        cmdObjectP->setTokenId(TOKEN_SHOW);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_DRIVE_RECONFIG);
        parser::add(TOKEN_RECONFIGINFO, "");
      }
  | PdNum TOKEN_START TOKEN_RECONFIG optionNS optionBlock optionMetaType
      {
        cmdObjectP->setTokenId(TOKEN_START);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_DRIVE_RECONFIG);
        parser::add(TOKEN_RECONFIG, "");
      }
  ;

optionNS
  : TOKEN_NS TOKEN_EQUAL TOKEN_NUMBER { parser::add(TOKEN_NS, $3); }
  ;

optionBlock
  : TOKEN_OPTION TOKEN_EQUAL TOKEN_NUMBER { parser::add(TOKEN_OPTION, $3); }
  ;

optionMetaType
  : %empty
  | TOKEN_METADATATYPE TOKEN_EQUAL TOKEN_NUMBER { parser::add(TOKEN_METADATATYPE, $3); }
  ;

/* ---- drive performance monitor ------------------------------------------------------ */

DPMStat
  : CtrlNum TOKEN_START TOKEN_DPM DPMStart DPMStartOp DriveGroups3
  | CtrlNum TOKEN_STOP TOKEN_DPM
      {
        cmdObjectP->setTokenId(TOKEN_STOP);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_DPM);
        parser::add(TOKEN_DPM, "");
      }
  | CtrlNum TOKEN_DELETE TOKEN_DPM
      {
        cmdObjectP->setTokenId(TOKEN_DELETE);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_DPM);
        parser::add(TOKEN_DPM, "");
      }
  | CtrlNum TOKEN_GET TOKEN_DPM TOKEN_STATUS
      {
        cmdObjectP->setTokenId(TOKEN_GET);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_DPM);
        parser::add(TOKEN_STATUS, "");
      }
  | CtrlNum TOKEN_GET TOKEN_DPM TOKEN_CONFIG
      {
        cmdObjectP->setTokenId(TOKEN_GET);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_DPM);
        parser::add(TOKEN_CONFIG, "");
      }
  | CtrlNum TOKEN_SET TOKEN_DPM setdpmop
      {
        cmdObjectP->setTokenId(TOKEN_SET);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_DPM);
        parser::add(TOKEN_DPM, "");
      }
  | PdNum TOKEN_SHOW TOKEN_DPM dpmType
      {
        cmdObjectP->setTokenId(TOKEN_SHOW);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_DPM);
        parser::add(TOKEN_DPM, "");
      }
  ;

/* Reduced with the word after dpm as look-ahead, before any start option is read. */
DPMStart
  : %empty
      {
        cmdObjectP->setTokenId(TOKEN_START);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_DPM);
        parser::add(TOKEN_DPM, "");
      }
  ;

/* Nothing, delay, maxconcurrentpd, or both in this order. */
DPMStartOp
  : timeout
  | timeout maxconpd
  ;

/* At least one of the two, in this order. */
setdpmop
  : dpmDuration
  | dpmRaFactor
  | dpmDuration dpmRaFactor
  ;

dpmDuration
  : TOKEN_DURATION TOKEN_EQUAL TOKEN_NUMBER { parser::add(TOKEN_DURATION, $3); }
  ;

dpmRaFactor
  : TOKEN_RAFACTOR TOKEN_EQUAL TOKEN_NUMBER { parser::add(TOKEN_RAFACTOR, $3); }
  ;

dpmType
  : TOKEN_CLI_TYPE TOKEN_EQUAL dpmTypeoption { parser::add(TOKEN_CLI_TYPE, $3); }
  ;

dpmTypeoption
  : TOKEN_HIST
  | TOKEN_LCT
  | TOKEN_EXT
  | TOKEN_RA
  ;

/* ---- spin-up and power state -------------------------------------------------------- */

SpinupDrives
  : CtrlNum TOKEN_SPINUP DriveGroups3
      {
        cmdObjectP->setTokenId(TOKEN_SPINUP);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_DRV_SPINUP);
        parser::add(TOKEN_SPINUP, "");
      }
  ;

DrivePowerState
  : CtrlNum TOKEN_SET TOKEN_DRIVEPOWERSTATE TOKEN_EQUAL poweropts DriveGroups3
      {
        cmdObjectP->setTokenId(TOKEN_SET);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_DRIVE_DFCSTATE);
      }
  ;

poweropts
  : TOKEN_ON { parser::add(TOKEN_ON, ""); }
  | TOKEN_OFF { parser::add(TOKEN_OFF, ""); }
  | TOKEN_POWERCYCLE { parser::add(TOKEN_POWERCYCLE, ""); }
  ;

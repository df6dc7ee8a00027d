/* System commands, which address no controller (system view, controller count,
 * package file information and signatures, trace and otc collection) with their help
 * forms, and the controller-wide background operations: patrol read start, stop,
 * suspend and resume, non-volatile cache erase and re-key, and the diagnostic.
 *
 * The help forms of the system commands carry fixed tags in a fixed order, which is
 * not always the order of the words.
 *
 * Conflicts, resolved by shifting so that the system command wins over help-syntax
 * words that would read the same line:
 *   1-2. `show` as the first word before all or ctrlcount: the system command, not
 *        the tag of show followed by the tag of the next word.
 *   3-6. `verify` as the first word before help, h, ? or detailed: the system
 *        command's help form, not the tag of verify followed by the general form
 *        (both give the same tags).
 * expect: 6
 */

Command
  : SystemShow
  | SystemGet
  | SystemHelp
      {
        cmdObjectP->setNPCLI(1);
        cmdObjectP->setTokenId(TOKEN_HELP_NPCLI);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_HELP);
      }
  | CtrlStart
  | CtrlStop
  | CtrlResume
  | CtrlSuspend
  | StartDiag
  ;

SystemShow
  : TOKEN_SHOW systemShowOption
      {
        cmdObjectP->setNPCLI(1);
        cmdObjectP->setTokenId(TOKEN_SHOW);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_SYSTEM_SHOW);
      }
  | TOKEN_VERIFY fileName systemKeyOption
      {
        cmdObjectP->setNPCLI(1);
        parser::add(TOKEN_VERIFY, "");
        cmdObjectP->setTokenId(TOKEN_VERIFY);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_SYSTEM_SHOW);
      }
  ;

systemShowOption
  : %empty { parser::add(TOKEN_SHOW, ""); }
  | TOKEN_ALL
      {
        parser::add(TOKEN_SHOW, "");
        parser::add(TOKEN_ALL, "");
      }
  | TOKEN_CTRL_CNT { parser::add(TOKEN_CTRL_CNT, ""); }
  | fileName
  ;

systemKeyOption
  : %empty
  | TOKEN_KEY TOKEN_EQUAL TOKEN_ALPHANUM_CONSTANT { parser::add(TOKEN_KEY, $3); }
  ;

SystemGet
  : TOKEN_GET TOKEN_RTTDUMP
      {
        cmdObjectP->setNPCLI(1);
        parser::add(TOKEN_RTTDUMP, "");
        cmdObjectP->setTokenId(TOKEN_GET);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_SYSTEM_GET);
      }
  | TOKEN_GET TOKEN_OTC systemFolderOption
      {
        cmdObjectP->setNPCLI(1);
        parser::add(TOKEN_OTC, "");
        cmdObjectP->setTokenId(TOKEN_GET);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_SYSTEM_GET);
      }
  ;

systemFolderOption
  : %empty
  | TOKEN_FOLDER TOKEN_EQUAL TOKEN_ALPHANUM_CONSTANT { parser::add(TOKEN_FOLDER, $3); }
  ;

/* Help forms of the system commands; the tags are fixed per form. */
SystemHelp
  : TOKEN_GET TOKEN_RTTDUMP hlpOpt
      {
        parser::add(TOKEN_HELP_TAG, tostr(TOKEN_TAG_GET));
        parser::add(TOKEN_HELP_TAG, tostr(TOKEN_RTTDUMP));
        parser::add(TOKEN_HELP_TAG, tostr(TOKEN_TAG_CMDSYTX));
      }
  | TOKEN_GET TOKEN_RTTDUMP TOKEN_TAG_DETAILED hlpOpt
      {
        parser::add(TOKEN_HELP_TAG, tostr(TOKEN_TAG_GET));
        parser::add(TOKEN_HELP_TAG, tostr(TOKEN_TAG_DETAILED));
        parser::add(TOKEN_HELP_TAG, tostr(TOKEN_RTTDUMP));
      }
  | TOKEN_GET TOKEN_OTC hlpOpt
      {
        parser::add(TOKEN_HELP_TAG, tostr(TOKEN_TAG_GET));
        parser::add(TOKEN_HELP_TAG, tostr(TOKEN_OTC));
        parser::add(TOKEN_HELP_TAG, tostr(TOKEN_TAG_CMDSYTX));
      }
  | TOKEN_GET TOKEN_OTC TOKEN_TAG_DETAILED hlpOpt
      {
        parser::add(TOKEN_HELP_TAG, tostr(TOKEN_TAG_GET));
        parser::add(TOKEN_HELP_TAG, tostr(TOKEN_TAG_DETAILED));
        parser::add(TOKEN_HELP_TAG, tostr(TOKEN_OTC));
      }
  | TOKEN_SHOW TOKEN_FILEPATH hlpOpt
      {
        parser::add(TOKEN_HELP_TAG, tostr(TOKEN_FILEPATH));
        parser::add(TOKEN_HELP_TAG, tostr(TOKEN_TAG_SHOW));
        parser::add(TOKEN_HELP_TAG, tostr(TOKEN_TAG_CMDSYTX));
      }
  | TOKEN_SHOW TOKEN_FILEPATH TOKEN_TAG_DETAILED hlpOpt
      {
        parser::add(TOKEN_HELP_TAG, tostr(TOKEN_TAG_SHOW));
        parser::add(TOKEN_HELP_TAG, tostr(TOKEN_FILEPATH));
        parser::add(TOKEN_HELP_TAG, tostr(TOKEN_TAG_DETAILED));
      }
  | TOKEN_SHOW TOKEN_ALL hlpOpt
      {
        parser::add(TOKEN_HELP_TAG, tostr(TOKEN_ALL));
        parser::add(TOKEN_HELP_TAG, tostr(TOKEN_TAG_SHOW));
        parser::add(TOKEN_HELP_TAG, tostr(TOKEN_TAG_CMDSYTX));
      }
  | TOKEN_SHOW TOKEN_ALL TOKEN_TAG_DETAILED hlpOpt
      {
        parser::add(TOKEN_HELP_TAG, tostr(TOKEN_ALL));
        parser::add(TOKEN_HELP_TAG, tostr(TOKEN_TAG_SHOW));
        parser::add(TOKEN_HELP_TAG, tostr(TOKEN_TAG_DETAILED));
      }
  | TOKEN_SHOW TOKEN_CTRL_CNT hlpOpt
      {
        parser::add(TOKEN_HELP_TAG, tostr(TOKEN_CTRL_CNT));
        parser::add(TOKEN_HELP_TAG, tostr(TOKEN_TAG_SHOW));
        parser::add(TOKEN_HELP_TAG, tostr(TOKEN_TAG_CMDSYTX));
      }
  | TOKEN_SHOW TOKEN_CTRL_CNT TOKEN_TAG_DETAILED hlpOpt
      {
        parser::add(TOKEN_HELP_TAG, tostr(TOKEN_CTRL_CNT));
        parser::add(TOKEN_HELP_TAG, tostr(TOKEN_TAG_SHOW));
        parser::add(TOKEN_HELP_TAG, tostr(TOKEN_TAG_DETAILED));
      }
  | TOKEN_VERIFY hlpOpt
      {
        parser::add(TOKEN_HELP_TAG, tostr(TOKEN_VERIFY));
        parser::add(TOKEN_HELP_TAG, tostr(TOKEN_TAG_CMDSYTX));
      }
  | TOKEN_VERIFY TOKEN_TAG_DETAILED hlpOpt
      {
        parser::add(TOKEN_HELP_TAG, tostr(TOKEN_VERIFY));
        parser::add(TOKEN_HELP_TAG, tostr(TOKEN_TAG_DETAILED));
      }
  ;

/* Controller-wide patrol read (patrolread or pr) and the non-volatile cache, which
   uses the operation's own token as the command token. */
CtrlStart
  : CtrlNum TOKEN_START patrolReadOp
      {
        cmdObjectP->setTokenId(TOKEN_START);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_CTRL_START);
      }
  | CtrlNum TOKEN_START TOKEN_FLASHERASE
      {
        parser::add(TOKEN_FLASHERASE, "");
        cmdObjectP->setTokenId(TOKEN_FLASHERASE);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_CTRL_FLASHERASE);
      }
  | CtrlNum TOKEN_SET TOKEN_FLASHREKEY
      {
        parser::add(TOKEN_FLASHREKEY, "");
        cmdObjectP->setTokenId(TOKEN_FLASHREKEY);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_CTRL_FLASHERASE);
      }
  ;

/* Here the operation word's rule sets the processor; the command sets the token. */
CtrlStop
  : CtrlNum TOKEN_STOP patrolReadStopOp { cmdObjectP->setTokenId(TOKEN_STOP); }
  ;

CtrlSuspend
  : CtrlNum TOKEN_SUSPEND patrolReadOp
      {
        cmdObjectP->setTokenId(TOKEN_SUSPEND);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_CTRL_SUSPEND);
      }
  ;

CtrlResume
  : CtrlNum TOKEN_RESUME patrolReadOp
      {
        cmdObjectP->setTokenId(TOKEN_RESUME);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_CTRL_RESUME);
      }
  ;

patrolReadOp
  : TOKEN_PATROLREAD { parser::add(TOKEN_PATROLREAD, ""); }
  ;

patrolReadStopOp
  : TOKEN_PATROLREAD
      {
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_CTRL_STOP);
        parser::add(TOKEN_PATROLREAD, "");
      }
  ;

StartDiag
  : CtrlNum TOKEN_START diagWord
      {
        cmdObjectP->setTokenId(TOKEN_START);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_CTRL_START_DIAG);
      }
  | CtrlNum TOKEN_START diagWord TOKEN_DURATION TOKEN_EQUAL TOKEN_NUMBER
      {
        parser::add(TOKEN_DURATION, $6);
        cmdObjectP->setTokenId(TOKEN_START);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_CTRL_START_DIAG);
      }
  ;

/* The diag word as typed. */
diagWord
  : TOKEN_DIAG { parser::add(TOKEN_DIAG, $1); }
  ;

/* Help requests: the help words, the help-syntax words that name the commands a
 * request asks about, and the forms that join them.
 *
 * Each help-syntax word appends one TOKEN_HELP_TAG option holding the decimal text of
 * its tag (mostly the word's own token); the help processor picks its entries by
 * these tags, in the order typed. The form's own tag (617 syntax view, 616 detailed)
 * comes last, after the page request.
 *
 * Conflicts, all resolved by shifting, which reads the longest form:
 *   1-2. `J` and `nolog` as the first word: the help request rather than an empty
 *        command followed by that output option.
 *   3-9. `page` right after a complete help form (seven places: after help, after
 *        help and syntax words, after help detailed, after help, syntax words and
 *        detailed, after syntax words and help, after syntax words, detailed and
 *        help, after detailed help): the form's page request rather than the
 *        output option; both set the same page size.
 *   10-11. `/cx` and `/sasx` before a slash: the path goes on (/cx/ex is one tag).
 *   12. `/cx/ex` or `/sasx/ex` before a slash: /cx/ex/sx is one tag.
 *   13. `/cx/mx` or `/sasx/mx` before show: one tag for the pair.
 *   14-15. `set` before mode or mfg: one tag for the pair.
 *   16. `securitykey` before keyid: one tag for the pair.
 * expect: 16
 */

Command
  : showHelp
  ;

showHelp
  : helpRequest
      {
        cmdObjectP->setTokenId(TOKEN_HELP_NPCLI);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_HELP);
        parser::add(TOKEN_HELP_TAG, $1);
      }
  /* An output option alone asks for the general help; only output options follow. */
  | helpOutputWord
      {
        cmdObjectP->setTokenId(TOKEN_HELP_NPCLI);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_HELP);
        parser::add(TOKEN_HELP_HELP, tostr(TOKEN_HELP_HELP));
      }
  ;

/* The value is the form's own tag, appended after everything the words added. */
helpRequest
  : hlpOpt HlpSyntaxOpt pagehelp { $$ = tostr(TOKEN_TAG_CMDSYTX); }
  | hlpOpt HlpSyntaxOpt TOKEN_TAG_DETAILED pagehelp { $$ = tostr(TOKEN_TAG_DETAILED); }
  | HlpSyntaxOpt hlpOpt pagehelp { $$ = tostr(TOKEN_TAG_CMDSYTX); }
  | HlpSyntaxOpt TOKEN_TAG_DETAILED hlpOpt pagehelp { $$ = tostr(TOKEN_TAG_DETAILED); }
  | hlpOpt pagehelp { $$ = tostr(TOKEN_TAG_CMDSYTX); }
  | TOKEN_TAG_DETAILED hlpOpt pagehelp { $$ = tostr(TOKEN_TAG_DETAILED); }
  | hlpOpt TOKEN_TAG_DETAILED pagehelp { $$ = tostr(TOKEN_TAG_DETAILED); }
  ;

helpOutputWord
  : TOKEN_JSON
  | TOKEN_NOLOG
  ;

hlpOpt
  : TOKEN_HELP
  | TOKEN_HELP_SHT
  | TOKEN_Q_MARK
  ;

pagehelp
  : %empty
  | TOKEN_PAGE { cmdObjectP->setprinterpagesize(20); }
  | TOKEN_PAGE TOKEN_EQUAL TOKEN_NUMBER
      { cmdObjectP->setprinterpagesize(static_cast<unsigned>(std::atol($3))); }
  ;

/* Left-recursive: each word's tag is appended when the word is read. */
HlpSyntaxOpt
  : shwHlpSyntax
  | HlpSyntaxOpt shwHlpSyntax
  ;

shwHlpSyntax
  : helpOwnWord
  | helpVerb
  | helpPath
  | helpEditionWord
  | TOKEN_SET TOKEN_MODE { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_MODE)); }
  | TOKEN_SET TOKEN_MFG { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_MFG)); }
  | TOKEN_SECURITYKEY TOKEN_KEYID { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_KEYID)); }
  | TOKEN_HELP_HELP { parser::add(TOKEN_HELP_HELP, tostr(TOKEN_HELP_HELP)); }
  | StartStopDrvOpTag
  | drvStateTag
  | SetVdOptTag
  ;

/* Words whose tag is their own token. */
helpOwnWord
  : TOKEN_ABORTCCONERROR               { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_ABORTCCONERROR)); }
  | TOKEN_ACK                          { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_ACK)); }
  | TOKEN_ACTIVATION                   { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_ACTIVATION)); }
  | TOKEN_ALL                          { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_ALL)); }
  | TOKEN_AUTOASSIGN                   { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_AUTOASSIGN)); }
  | TOKEN_AUTOCONFIG                   { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_AUTOCONFIG)); }
  | TOKEN_MAUTOENHANCEDIMPORT          { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_MAUTOENHANCEDIMPORT)); }
  | TOKEN_AUTOREBUILD                  { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_AUTOREBUILD)); }
  | TOKEN_BAD                          { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_BAD)); }
  | TOKEN_BASEENCLLEVEL                { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_BASEENCLLEVEL)); }
  | TOKEN_BBMT                         { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_BBMT)); }
  | TOKEN_BGI                          { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_BGI)); }
  | TOKEN_BGIRATE                      { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_BGIRATE)); }
  | TOKEN_BOOTMODE                     { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_BOOTMODE)); }
  | TOKEN_ALLOWBOOTWITHPRESERVEDCACHE  { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_ALLOWBOOTWITHPRESERVEDCACHE)); }
  | TOKEN_BRIMSPAN                     { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_BRIMSPAN)); }
  | TOKEN_CACHEBYPASS                  { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_CACHEBYPASS)); }
  | TOKEN_CACHEOFFLOADENCTYPE          { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_CACHEOFFLOADENCTYPE)); }
  | TOKEN_CAPTURESODPLLOGS             { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_CAPTURESODPLLOGS)); }
  | TOKEN_CCRATE                       { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_CCRATE)); }
  | TOKEN_MCOERCIONMODE                { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_MCOERCIONMODE)); }
  | TOKEN_COERCIONMODE                 { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_COERCIONMODE)); }
  | TOKEN_COMMIT                       { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_COMMIT)); }
  | TOKEN_COMPONENT                    { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_COMPONENT)); }
  | TOKEN_CONFIG                       { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_CONFIG)); }
  | TOKEN_CONFIG_PAGE                  { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_CONFIG_PAGE)); }
  | TOKEN_COPYBACK                     { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_COPYBACK)); }
  | TOKEN_CTRL_CNT                     { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_CTRL_CNT)); }
  | TOKEN_CURRENT                      { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_CURRENT)); }
  | TOKEN_DATA_LOSS_WARNING            { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_DATA_LOSS_WARNING)); }
  | TOKEN_DB                           { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_DB)); }
  | TOKEN_DEBUG                        { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_DEBUG)); }
  | TOKEN_DEBUG_FILE                   { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_DEBUG_FILE)); }
  | TOKEN_DEBUGINFO                    { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_DEBUGINFO)); }
  | TOKEN_DEBUGTOKEN                   { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_DEBUGTOKEN)); }
  | TOKEN_DEQUEUELOG                   { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_DEQUEUELOG)); }
  | TOKEN_DEVCEREPORTINGORDER          { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_DEVCEREPORTINGORDER)); }
  | TOKEN_DIAG                         { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_DIAG)); }
  | TOKEN_DISABLEALL                   { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_DISABLEALL)); }
  | TOKEN_DISCARDCACHE                 { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_DISCARDCACHE)); }
  | TOKEN_DMHI                         { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_DMHI)); }
  | TOKEN_DOWNLOAD                     { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_DOWNLOAD)); }
  | TOKEN_DRIVEPOWERSTATE              { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_DRIVEPOWERSTATE)); }
  | TOKEN_DRIVEWCEFOREBUILD            { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_DRIVEWCEFOREBUILD)); }
  | TOKEN_DURATION                     { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_DURATION)); }
  | TOKEN_EACH                         { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_EACH)); }
  | TOKEN_ECCBUCKETLEAKRATE            { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_ECCBUCKETLEAKRATE)); }
  | TOKEN_ECCBUCKETSIZE                { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_ECCBUCKETSIZE)); }
  | TOKEN_EIDRETENTION                 { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_EIDRETENTION)); }
  | TOKEN_EPACKWARNING                 { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_EPACKWARNING)); }
  | TOKEN_ENHANCED                     { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_ENHANCED)); }
  | TOKEN_EMERGENCY                    { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_EMERGENCY)); }
  | TOKEN_ESCROWKEY                    { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_ESCROWKEY)); }
  | TOKEN_ENBL_SMARTER                 { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_ENBL_SMARTER)); }
  | TOKEN_EVENTS                       { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_EVENTS)); }
  | TOKEN_EVENTLOG_INFO                { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_EVENTLOG_INFO)); }
  | TOKEN_EXPAND                       { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_EXPAND)); }
  | TOKEN_EXPORT                       { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_EXPORT)); }
  | TOKEN_EXPOSEENCLOSUREDEVICES       { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_EXPOSEENCLOSUREDEVICES)); }
  | TOKEN_FACTORY                      { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_FACTORY)); }
  | TOKEN_FAILED                       { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_FAILED)); }
  | TOKEN_SMARTERROR                   { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_SMARTERROR)); }
  | TOKEN_FAULT_CODE                   { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_FAULT_CODE)); }
  | TOKEN_FIRSTDEVICEID                { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_FIRSTDEVICEID)); }
  | TOKEN_FUNC_PROFILE                 { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_FUNC_PROFILE)); }
  | TOKEN_BBU_GASGAUGEGEEPDATA         { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_BBU_GASGAUGEGEEPDATA)); }
  | TOKEN_HDD_DEFAULTS                 { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_HDD_DEFAULTS)); }
  | TOKEN_HDDSPINDOWN                  { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_HDDSPINDOWN)); }
  | TOKEN_HIDE                         { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_HIDE)); }
  | TOKEN_HOSTACCESS                   { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_HOSTACCESS)); }
  | TOKEN_HOTSPARE_DRIVE               { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_HOTSPARE_DRIVE)); }
  | TOKEN_IMMEDIATE                    { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_IMMEDIATE)); }
  | TOKEN_INIT                         { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_INIT)); }
  | TOKEN_INVALIDATE                   { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_INVALIDATE)); }
  | TOKEN_INVERT                       { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_INVERT)); }
  | TOKEN_KEKINFO                      { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_KEKINFO)); }
  | TOKEN_KEKREKEY                     { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_KEKREKEY)); }
  | TOKEN_KEYID                        { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_KEYID)); }
  | TOKEN_KIVLOG                       { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_KIVLOG)); }
  | TOKEN_LEARNJOB                     { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_LEARNJOB)); }
  | TOKEN_MAINTAINPDFAILHISTORY        { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_MAINTAINPDFAILHISTORY)); }
  | TOKEN_DB_MANAGE                    { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_DB_MANAGE)); }
  | TOKEN_MAP                          { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_MAP)); }
  | TOKEN_MFG                          { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_MFG)); }
  | TOKEN_MIGRATE                      { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_MIGRATE)); }
  | TOKEN_MISSING                      { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_MISSING)); }
  | TOKEN_MODE                         { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_MODE)); }
  | TOKEN_MODES                        { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_MODES)); }
  | TOKEN_NOAUTOASSIGN                 { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_NOAUTOASSIGN)); }
  | TOKEN_FLASHERASE                   { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_FLASHERASE)); }
  | TOKEN_FLASHREKEY                   { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_FLASHREKEY)); }
  | TOKEN_NVME_DEFAULTS                { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_NVME_DEFAULTS)); }
  | TOKEN_NVMETHERMALPOLLINTERVAL      { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_NVMETHERMALPOLLINTERVAL)); }
  | TOKEN_NVRAM                        { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_NVRAM)); }
  | TOKEN_OCE                          { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_OCE)); }
  | TOKEN_OCE_DRIVE_INFO               { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_OCE_DRIVE_INFO)); }
  | TOKEN_OCERATE                      { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_OCERATE)); }
  | TOKEN_OCR                          { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_OCR)); }
  | TOKEN_OLDSECURITYKEY               { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_OLDSECURITYKEY)); }
  | TOKEN_ONDEMAND                     { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_ONDEMAND)); }
  | TOKEN_OOB                          { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_OOB)); }
  | TOKEN_OVERWRITE_COUNT              { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_OVERWRITE_COUNT)); }
  | TOKEN_PATROLREAD                   { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_PATROLREAD)); }
  | TOKEN_PCI                          { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_PCI)); }
  | TOKEN_PCI_LANE_SPEED               { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_PCI_LANE_SPEED)); }
  | TOKEN_PCI_SET_LINKSPEED            { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_PCI_SET_LINKSPEED)); }
  | TOKEN_PDFAILEVENT_OPT              { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_PDFAILEVENT_OPT)); }
  | TOKEN_PDFAILEVENTS                 { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_PDFAILEVENTS)); }
  | TOKEN_PDSPINDOWN_AT_SHUTDOWN       { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_PDSPINDOWN_AT_SHUTDOWN)); }
  | TOKEN_PDTEMPPOLL                   { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_PDTEMPPOLL)); }
  | TOKEN_PERSISTENTPAGE               { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_PERSISTENTPAGE)); }
  | TOKEN_PERSONALITY                  { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_PERSONALITY)); }
  | TOKEN_PERST                        { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_PERST)); }
  | TOKEN_PHY_ERROR_COUNTERS           { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_PHY_ERROR_COUNTERS)); }
  | TOKEN_PI                           { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_PI)); }
  | TOKEN_POH                          { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_POH)); }
  | TOKEN_PRCORRECTCONFGUREDAREAS      { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_PRCORRECTCONFGUREDAREAS)); }
  | TOKEN_PREP_FOR_REMOVAL             { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_PREP_FOR_REMOVAL)); }
  | TOKEN_PRESERVED_CACHE              { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_PRESERVED_CACHE)); }
  | TOKEN_PRIMARY                      { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_PRIMARY)); }
  | TOKEN_BBU_PROP                     { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_BBU_PROP)); }
  | TOKEN_PATROLREADRATE               { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_PATROLREADRATE)); }
  | TOKEN_DB_QUERY                     { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_DB_QUERY)); }
  | TOKEN_REBUILDOPERATINGMODE         { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_REBUILDOPERATINGMODE)); }
  | TOKEN_REBUILDRATE                  { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_REBUILDRATE)); }
  | TOKEN_REFCLK                       { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_REFCLK)); }
  | TOKEN_DB_REFRESH                   { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_DB_REFRESH)); }
  | TOKEN_DB_REGISTER                  { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_DB_REGISTER)); }
  | TOKEN_REKEY                        { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_REKEY)); }
  | TOKEN_REPURPOSE                    { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_REPURPOSE)); }
  | TOKEN_PHY_LINK_SPEED               { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_PHY_LINK_SPEED)); }
  | TOKEN_SECONDARY                    { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_SECONDARY)); }
  | TOKEN_SECUREINFO                   { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_SECUREINFO)); }
  | TOKEN_SECURITYKEY                  { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_SECURITYKEY)); }
  | TOKEN_SESVPDASSOCIATION            { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_SESVPDASSOCIATION)); }
  | TOKEN_SIDOWNERSHIP                 { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_SIDOWNERSHIP)); }
  | TOKEN_SLOT                         { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_SLOT)); }
  | TOKEN_SLOTGROUP                    { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_SLOTGROUP)); }
  | TOKEN_SMART                        { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_SMART)); }
  | TOKEN_SMART_INFORMATION            { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_SMART_INFORMATION)); }
  | TOKEN_SMART_POLL                   { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_SMART_POLL)); }
  | TOKEN_SMARTPOLLCOMMANDTIMEOUT      { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_SMARTPOLLCOMMANDTIMEOUT)); }
  | TOKEN_SMARTPOLLINTERVAL            { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_SMARTPOLLINTERVAL)); }
  | TOKEN_SMART_STATE                  { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_SMART_STATE)); }
  | TOKEN_SNAPDUMP                     { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_SNAPDUMP)); }
  | TOKEN_SPDM                         { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_SPDM)); }
  | TOKEN_SPINUP                       { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_SPINUP)); }
  | TOKEN_SPINUPDELAY                  { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_SPINUPDELAY)); }
  | TOKEN_SPINUPDRVCNT                 { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_SPINUPDRVCNT)); }
  | TOKEN_SSD_DEFAULTS                 { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_SSD_DEFAULTS)); }
  | TOKEN_STATE                        { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_STATE)); }
  | TOKEN_STATUS                       { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_STATUS)); }
  | TOKEN_SUBJECT                      { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_SUBJECT)); }
  | TOKEN_SUPPORTSSDPATROLREAD         { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_SUPPORTSSDPATROLREAD)); }
  | TOKEN_SVN                          { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_SVN)); }
  | TOKEN_SVNINFO                      { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_SVNINFO)); }
  | TOKEN_SYSINFO                      { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_SYSINFO)); }
  | TOKEN_TELEMETRYLOGS                { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_TELEMETRYLOGS)); }
  | TOKEN_TERMLOG                      { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_TERMLOG)); }
  | TOKEN_TIME                         { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_TIME)); }
  | TOKEN_TRIGGER                      { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_TRIGGER)); }
  | TOKEN_UCONF                        { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_UCONF)); }
  | TOKEN_SECURITY_UGOOD               { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_SECURITY_UGOOD)); }
  | TOKEN_UNUSABLEDRIVEINFO            { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_UNUSABLEDRIVEINFO)); }
  | TOKEN_VERIFY                       { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_VERIFY)); }
  | TOKEN_VPD                          { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_VPD)); }
  ;

/* Command verbs, each with a tag token of its own. */
helpVerb
  : TOKEN_ADD { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_TAG_ADD)); }
  | TOKEN_DEL { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_TAG_DEL)); }
  | TOKEN_DELETE { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_TAG_DEL)); }
  | TOKEN_SHOW { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_TAG_SHOW)); }
  | TOKEN_SET { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_TAG_SET)); }
  | TOKEN_GET { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_TAG_GET)); }
  | TOKEN_COMPARE { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_TAG_COMPARE)); }
  | TOKEN_START { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_TAG_START)); }
  | TOKEN_STOP { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_TAG_STOP)); }
  | TOKEN_RESUME { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_TAG_RESUME)); }
  | TOKEN_RESET { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_TAG_RESET)); }
  | TOKEN_SUSPEND { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_TAG_SUSPEND)); }
  | TOKEN_IMPORT { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_TAG_IMPORT)); }
  | TOKEN_PREVIEW { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_TAG_PREVIEW)); }
  | TOKEN_FREESPACE { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_TAG_FREESPC)); }
  | TOKEN_SPINDOWN { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_TAG_SPINDOWN)); }
  | TOKEN_INSERT { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_TAG_INSERT)); }
  | TOKEN_EXPANSION { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_TAG_EXPANSION)); }
  | TOKEN_UNDO { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_TAG_UNDO)); }
  | TOKEN_APPLY { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_TAG_APPLY)); }
  | TOKEN_REMOVE { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_TAG_REMOVE)); }
  ;

/* Object paths as the help request names them: the generic words cx, ex, sx ... in
   place of numbers. The tag is that of the path's last element. */
helpPath
  : TOKEN_TAG_CTRL { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_TAG_CTRL)); }
  | TOKEN_TAG_SAS { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_TAG_SAS)); }
  | TOKEN_TAG_VD { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_TAG_VD)); }
  | TOKEN_VD { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_VD)); }
  | TOKEN_SLASH TOKEN_TAG_CTRL { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_TAG_CTRL)); }
  | TOKEN_SLASH TOKEN_TAG_SAS { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_TAG_SAS)); }
  | TOKEN_SLASH TOKEN_TAG_CTRL TOKEN_SLASH helpCtrlElement
  | TOKEN_SLASH TOKEN_TAG_SAS TOKEN_SLASH helpCtrlElement
  | TOKEN_SLASH helpElement
  | TOKEN_SLASH TOKEN_TAG_SLOT { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_TAG_SLOT)); }
  | TOKEN_SLASH TOKEN_LANE { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_LANE)); }
  ;

/* What may follow /cx/ or /sasx/. */
helpCtrlElement
  : helpElement
  | TOKEN_TAG_ENCL TOKEN_SLASH TOKEN_TAG_SLOT
      { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_TAG_SLOT)); }
  | TOKEN_TAG_MX TOKEN_SHOW { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_SHOW)); }
  ;

/* Elements after a slash, with or without a controller before them. */
helpElement
  : TOKEN_TAG_ENCL { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_TAG_ENCL)); }
  | TOKEN_TAG_VD { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_TAG_VD)); }
  | TOKEN_VD { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_TAG_VD)); }
  | TOKEN_TAG_DG { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_TAG_DG)); }
  | TOKEN_DGALL { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_DGALL)); }
  | TOKEN_TAG_FOREIGN { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_TAG_FOREIGN)); }
  | TOKEN_FOREIGNALL { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_FOREIGNALL)); }
  | TOKEN_TAG_PHY { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_TAG_PHY)); }
  | TOKEN_TAG_LANE { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_TAG_LANE)); }
  | TOKEN_PHY { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_PHY)); }
  | TOKEN_TAG_MX { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_TAG_MX)); }
  | TOKEN_OBJ_EPACK { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_TAG_EPACK)); }
  | TOKEN_TAG_FUNC { parser::add(TOKEN_HELP_TAG, tostr(TOKEN_TAG_FUNC)); }
  ;

/* Edition pairs: each word keeps its own tag; the edition that does not know the
   word refuses it. */
helpEditionWord
  : TOKEN_JBOD { ZYL_CHECK(parser::editionCheck(true)); parser::add(TOKEN_HELP_TAG, tostr(TOKEN_JBOD)); }
  | TOKEN_NONRAID { ZYL_CHECK(parser::editionCheck(false)); parser::add(TOKEN_HELP_TAG, tostr(TOKEN_NONRAID)); }
  | TOKEN_JBODLEDMGMT
      { ZYL_CHECK(parser::editionCheck(true)); parser::add(TOKEN_HELP_TAG, tostr(TOKEN_JBODLEDMGMT)); }
  | TOKEN_NONRAIDLEDMGMT
      { ZYL_CHECK(parser::editionCheck(false)); parser::add(TOKEN_HELP_TAG, tostr(TOKEN_NONRAIDLEDMGMT)); }
  | TOKEN_MAINTAINJBODDFAILHISTORY
      {
        ZYL_CHECK(parser::editionCheck(true));
        parser::add(TOKEN_HELP_TAG, tostr(TOKEN_MAINTAINJBODDFAILHISTORY));
      }
  | TOKEN_MAINTAINNONRAIDFAILHISTORY
      {
        ZYL_CHECK(parser::editionCheck(false));
        parser::add(TOKEN_HELP_TAG, tostr(TOKEN_MAINTAINNONRAIDFAILHISTORY));
      }
  | TOKEN_SECURITY_JBOD
      { ZYL_CHECK(parser::editionCheck(true)); parser::add(TOKEN_HELP_TAG, tostr(TOKEN_SECURITY_JBOD)); }
  | TOKEN_SECURITY_NONRAID
      { ZYL_CHECK(parser::editionCheck(false)); parser::add(TOKEN_HELP_TAG, tostr(TOKEN_SECURITY_NONRAID)); }
  | TOKEN_HOST_SECURITY_JBOD
      {
        ZYL_CHECK(parser::editionCheck(true));
        parser::add(TOKEN_HELP_TAG, tostr(TOKEN_HOST_SECURITY_JBOD));
      }
  | TOKEN_HOST_SECURITY_NONRAID
      {
        ZYL_CHECK(parser::editionCheck(false));
        parser::add(TOKEN_HELP_TAG, tostr(TOKEN_HOST_SECURITY_NONRAID));
      }
  | TOKEN_ATA_HOST_SECURITY_JBOD
      {
        ZYL_CHECK(parser::editionCheck(true));
        parser::add(TOKEN_HELP_TAG, tostr(TOKEN_ATA_HOST_SECURITY_JBOD));
      }
  | TOKEN_ATA_HOST_SECURITY_NONRAID
      {
        ZYL_CHECK(parser::editionCheck(false));
        parser::add(TOKEN_HELP_TAG, tostr(TOKEN_ATA_HOST_SECURITY_NONRAID));
      }
  /* Refused by the Quor edition, like the JBOD words. */
  | TOKEN_USEEKMS { ZYL_CHECK(parser::editionCheck(true)); parser::add(TOKEN_HELP_TAG, tostr(TOKEN_USEEKMS)); }
  | TOKEN_PASSPHRASE
      { ZYL_CHECK(parser::editionCheck(true)); parser::add(TOKEN_HELP_TAG, tostr(TOKEN_PASSPHRASE)); }
  ;

/* Controller reports and the comparison with the factory defaults: /cx show with at
 * most one property word, /cx show all, /cx show kivlog and /cx compare factory
 * defaults.
 * expect: 0
 */

Command
  : CtrlShow
  | CtrlShowAll
  | CtrlCompare
  | KivLgShow
  ;

/* Token and processor are set once the word after show is known to be no other show
   form (that word is shifted by its own rule instead), so the property key follows
   them. */
CtrlShow
  : CtrlNum TOKEN_SHOW
      {
        cmdObjectP->setTokenId(TOKEN_SHOW);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_CTRL_INFO);
      }
    showCtrlOptions
  ;

CtrlShowAll
  : CtrlNum TOKEN_SHOW TOKEN_ALL noForeignOption
      {
        cmdObjectP->setTokenId(TOKEN_SHOW);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_CTRL_SWALL);
      }
  ;

noForeignOption
  : %empty
  | TOKEN_NO_FOREIGN { parser::add(TOKEN_NO_FOREIGN, $1); }
  ;

CtrlCompare
  : CtrlNum TOKEN_COMPARE TOKEN_FACTORY TOKEN_DEFAULTS
      {
        cmdObjectP->setTokenId(TOKEN_COMPARE);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_CTRL_COMPARE);
      }
  ;

KivLgShow
  : CtrlNum TOKEN_SHOW TOKEN_KIVLOG
      {
        cmdObjectP->setTokenId(TOKEN_SHOW);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_CTRL_KIVLOG);
        parser::add(TOKEN_KIVLOG, "");
      }
  ;

/* At most one property word. Each appends its own token with the empty text, except
   ps (powerstate), which keeps the word as typed. */
showCtrlOptions
  : %empty
  | showCtrlProperty
  ;

showCtrlProperty
  : TOKEN_PS { parser::add(TOKEN_PS, $1); }
  | TOKEN_SESVPDASSOCIATION { parser::add(TOKEN_SESVPDASSOCIATION, ""); }
  | TOKEN_OCR { parser::add(TOKEN_OCR, ""); }
  | TOKEN_ALLOWBOOTWITHPRESERVEDCACHE { parser::add(TOKEN_ALLOWBOOTWITHPRESERVEDCACHE, ""); }
  | TOKEN_REPLACE_DRIVE { parser::add(TOKEN_REPLACE_DRIVE, ""); }
  | TOKEN_AUTOREBUILD { parser::add(TOKEN_AUTOREBUILD, ""); }
  | TOKEN_PRCORRECTCONFGUREDAREAS { parser::add(TOKEN_PRCORRECTCONFGUREDAREAS, ""); }
  | TOKEN_TIME { parser::add(TOKEN_TIME, ""); }
  | TOKEN_PCI { parser::add(TOKEN_PCI, ""); }
  | TOKEN_SMARTPOLLINTERVAL { parser::add(TOKEN_SMARTPOLLINTERVAL, ""); }
  | TOKEN_MAINTAINPDFAILHISTORY { parser::add(TOKEN_MAINTAINPDFAILHISTORY, ""); }
  | TOKEN_EPACKWARNING { parser::add(TOKEN_EPACKWARNING, ""); }
  | TOKEN_ABORTCCONERROR { parser::add(TOKEN_ABORTCCONERROR, ""); }
  | TOKEN_ECCBUCKETSIZE { parser::add(TOKEN_ECCBUCKETSIZE, ""); }
  | TOKEN_ECCBUCKETLEAKRATE { parser::add(TOKEN_ECCBUCKETLEAKRATE, ""); }
  | TOKEN_PATROLREADRATE { parser::add(TOKEN_PATROLREADRATE, ""); }
  | TOKEN_BGIRATE { parser::add(TOKEN_BGIRATE, ""); }
  | TOKEN_CCRATE { parser::add(TOKEN_CCRATE, ""); }
  | TOKEN_SPINUPDRVCNT { parser::add(TOKEN_SPINUPDRVCNT, ""); }
  | TOKEN_SPINUPDELAY { parser::add(TOKEN_SPINUPDELAY, ""); }
  | TOKEN_COERCIONMODE { parser::add(TOKEN_COERCIONMODE, ""); }
  | TOKEN_BOOTMODE { parser::add(TOKEN_BOOTMODE, ""); }
  | TOKEN_OCERATE { parser::add(TOKEN_OCERATE, ""); }
  | TOKEN_REBUILDRATE { parser::add(TOKEN_REBUILDRATE, ""); }
  | TOKEN_SMARTERROR { parser::add(TOKEN_SMARTERROR, ""); }
  | TOKEN_PDFAILEVENT_OPT { parser::add(TOKEN_PDFAILEVENT_OPT, ""); }
  | TOKEN_SUPPORTSSDPATROLREAD { parser::add(TOKEN_SUPPORTSSDPATROLREAD, ""); }
  | TOKEN_EXPOSEENCLOSUREDEVICES { parser::add(TOKEN_EXPOSEENCLOSUREDEVICES, ""); }
  | TOKEN_EMERGENCY { parser::add(TOKEN_EMERGENCY, ""); }
  | TOKEN_ENBL_SMARTER { parser::add(TOKEN_ENBL_SMARTER, ""); }
  | TOKEN_BASEENCLLEVEL { parser::add(TOKEN_BASEENCLLEVEL, ""); }
  | TOKEN_NAME { parser::add(TOKEN_NAME, ""); }
  | TOKEN_CACHEOFFLOADENCTYPE { parser::add(TOKEN_CACHEOFFLOADENCTYPE, ""); }
  | TOKEN_DRIVEWCEFOREBUILD { parser::add(TOKEN_DRIVEWCEFOREBUILD, ""); }
  | TOKEN_PDTEMPPOLL { parser::add(TOKEN_PDTEMPPOLL, ""); }
  | TOKEN_SMART_POLL { parser::add(TOKEN_SMART_POLL, ""); }
  | TOKEN_DATA_LOSS_WARNING { parser::add(TOKEN_DATA_LOSS_WARNING, ""); }
  | TOKEN_DEVCEREPORTINGORDER { parser::add(TOKEN_DEVCEREPORTINGORDER, ""); }
  | TOKEN_FIRSTDEVICEID { parser::add(TOKEN_FIRSTDEVICEID, ""); }
  | TOKEN_REBUILDOPERATINGMODE { parser::add(TOKEN_REBUILDOPERATINGMODE, ""); }
  | TOKEN_SECUREINFO { parser::add(TOKEN_SECUREINFO, ""); }
  | TOKEN_REFCLK { parser::add(TOKEN_REFCLK, ""); }
  | TOKEN_PERST { parser::add(TOKEN_PERST, ""); }
  | TOKEN_SECURITY_UGOOD { parser::add(TOKEN_SECURITY_UGOOD, ""); }
  | TOKEN_VPD { parser::add(TOKEN_VPD, ""); }
  | TOKEN_PDSPINDOWN_AT_SHUTDOWN { parser::add(TOKEN_PDSPINDOWN_AT_SHUTDOWN, ""); }
  | TOKEN_EIDRETENTION { parser::add(TOKEN_EIDRETENTION, ""); }
  | TOKEN_CAPTURESODPLLOGS { parser::add(TOKEN_CAPTURESODPLLOGS, ""); }
  | TOKEN_NVMETHERMALPOLLINTERVAL { parser::add(TOKEN_NVMETHERMALPOLLINTERVAL, ""); }
  | TOKEN_SMARTPOLLCOMMANDTIMEOUT { parser::add(TOKEN_SMARTPOLLCOMMANDTIMEOUT, ""); }
  | TOKEN_HDD_DEFAULTS { parser::add(TOKEN_HDD_DEFAULTS, ""); }
  | TOKEN_SSD_DEFAULTS { parser::add(TOKEN_SSD_DEFAULTS, ""); }
  | TOKEN_NVME_DEFAULTS { parser::add(TOKEN_NVME_DEFAULTS, ""); }
  | TOKEN_DMHI { parser::add(TOKEN_DMHI, ""); }
  | TOKEN_OOB { parser::add(TOKEN_OOB, ""); }
  | TOKEN_HDDSPINDOWN { parser::add(TOKEN_HDDSPINDOWN, ""); }
  /* Edition pairs: both words of a pair append the JBOD word's key. */
  | TOKEN_JBODLEDMGMT { ZYL_CHECK(parser::editionCheck(true)); parser::add(TOKEN_JBODLEDMGMT, ""); }
  | TOKEN_NONRAIDLEDMGMT { ZYL_CHECK(parser::editionCheck(false)); parser::add(TOKEN_JBODLEDMGMT, ""); }
  | TOKEN_MAINTAINJBODDFAILHISTORY
      { ZYL_CHECK(parser::editionCheck(true)); parser::add(TOKEN_MAINTAINJBODDFAILHISTORY, ""); }
  | TOKEN_MAINTAINNONRAIDFAILHISTORY
      { ZYL_CHECK(parser::editionCheck(false)); parser::add(TOKEN_MAINTAINJBODDFAILHISTORY, ""); }
  | TOKEN_SECURITY_JBOD { ZYL_CHECK(parser::editionCheck(true)); parser::add(TOKEN_SECURITY_JBOD, ""); }
  | TOKEN_SECURITY_NONRAID { ZYL_CHECK(parser::editionCheck(false)); parser::add(TOKEN_SECURITY_JBOD, ""); }
  | TOKEN_HOST_SECURITY_JBOD
      { ZYL_CHECK(parser::editionCheck(true)); parser::add(TOKEN_HOST_SECURITY_JBOD, ""); }
  | TOKEN_HOST_SECURITY_NONRAID
      { ZYL_CHECK(parser::editionCheck(false)); parser::add(TOKEN_HOST_SECURITY_JBOD, ""); }
  | TOKEN_ATA_HOST_SECURITY_JBOD
      { ZYL_CHECK(parser::editionCheck(true)); parser::add(TOKEN_ATA_HOST_SECURITY_JBOD, ""); }
  | TOKEN_ATA_HOST_SECURITY_NONRAID
      { ZYL_CHECK(parser::editionCheck(false)); parser::add(TOKEN_ATA_HOST_SECURITY_JBOD, ""); }
  ;

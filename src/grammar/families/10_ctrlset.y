/* Controller properties: `/cx set <property> [<property> ...]`, and the small option
 * rules defined with them (onoff, timeOpt, locationOption, drvCfgOpt, pdType, ...).
 *
 * The command token and processor are set as soon as the first property word is the
 * look-ahead, before any property's options; the factory forms replace the
 * processor afterwards. The first words of the other `set` commands never start a
 * property, so they do not meet this reduction.
 * expect: 0
 */

Command
  : CtrlSet
  ;

CtrlSet
  : CtrlNum TOKEN_SET ctrlSetStart ctrlProps
  ;

ctrlSetStart
  : %empty
      {
        cmdObjectP->setTokenId(TOKEN_SET);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_SET_CTRL_PROPS);
      }
  ;

ctrlProps
  : ctrlProp
  | ctrlProps ctrlProp
  ;

ctrlProp
  : csOnOffProp
  | csEditionProp
  | csNumberProp
  | csCompoundProp
  | csFactoryProp
  ;

/* ---- shared option rules ----------------------------------------------------- */

onoff
  : TOKEN_ON
  | TOKEN_OFF
  ;

timeOpt
  : TOKEN_SYSTEMTIME { parser::add(TOKEN_TIME, $1); }
  ;

locationOption
  : %empty
  | TOKEN_LOCATION TOKEN_EQUAL TOKEN_NUMBER { parser::add(TOKEN_LOCATION, $3); }
  ;

bootMode
  : TOKEN_HEADLESSCONTINUEONERROR
  | TOKEN_HEADLESSAFEMODE
  ;

vpdAssociation
  : TOKEN_LUN
  | TOKEN_TARGET_PORT
  ;

replaceDriveOptions
  : TOKEN_ALL
  | TOKEN_SMART_SSD
  | TOKEN_SMART_HDD
  | TOKEN_CTRL
  ;

/* "automatic" reads as TOKEN_AUTO too: the type keeps the one word its property knows. */
ocrOptions
  : TOKEN_ALL
  | TOKEN_AUTO { $$ = const_cast<char*>("auto"); }
  ;

spindownOptions
  : TOKEN_NONE
  | TOKEN_ALL
  | TOKEN_FILTERED
  ;

/* Both edition words store TOKEN_JBOD. */
drvCfgOpt
  : TOKEN_RAID_STR { parser::add(TOKEN_RAID_STR, ""); }
  | TOKEN_JBOD
      {
        ZYL_CHECK(parser::editionCheck(true));
        parser::add(TOKEN_JBOD, "");
      }
  | TOKEN_NONRAID
      {
        ZYL_CHECK(parser::editionCheck(false));
        parser::add(TOKEN_JBOD, "");
      }
  ;

pdType
  : TOKEN_PD_TYPE TOKEN_EQUAL pdTypeOptions { parser::add(TOKEN_PD_TYPE, $3); }
  ;

/* ---- <word>=on|off ------------------------------------------------------------- */

csOnOffProp
  : TOKEN_ALLOWBOOTWITHPRESERVEDCACHE TOKEN_EQUAL onoff
      { parser::add(TOKEN_ALLOWBOOTWITHPRESERVEDCACHE, $3); }
  | TOKEN_MAUTOENHANCEDIMPORT TOKEN_EQUAL onoff { parser::add(TOKEN_MAUTOENHANCEDIMPORT, $3); }
  | TOKEN_AUTOREBUILD TOKEN_EQUAL onoff { parser::add(TOKEN_AUTOREBUILD, $3); }
  | TOKEN_PRCORRECTCONFGUREDAREAS TOKEN_EQUAL onoff
      { parser::add(TOKEN_PRCORRECTCONFGUREDAREAS, $3); }
  | TOKEN_ENBL_SMARTER TOKEN_EQUAL onoff { parser::add(TOKEN_ENBL_SMARTER, $3); }
  | TOKEN_MAINTAINPDFAILHISTORY TOKEN_EQUAL onoff { parser::add(TOKEN_MAINTAINPDFAILHISTORY, $3); }
  | TOKEN_EPACKWARNING TOKEN_EQUAL onoff { parser::add(TOKEN_EPACKWARNING, $3); }
  | TOKEN_ABORTCCONERROR TOKEN_EQUAL onoff { parser::add(TOKEN_ABORTCCONERROR, $3); }
  | TOKEN_SUPPORTSSDPATROLREAD TOKEN_EQUAL onoff { parser::add(TOKEN_SUPPORTSSDPATROLREAD, $3); }
  | TOKEN_EXPOSEENCLOSUREDEVICES TOKEN_EQUAL onoff
      { parser::add(TOKEN_EXPOSEENCLOSUREDEVICES, $3); }
  | TOKEN_DRIVEWCEFOREBUILD TOKEN_EQUAL onoff { parser::add(TOKEN_DRIVEWCEFOREBUILD, $3); }
  | TOKEN_PDTEMPPOLL TOKEN_EQUAL onoff { parser::add(TOKEN_PDTEMPPOLL, $3); }
  | TOKEN_DATA_LOSS_WARNING TOKEN_EQUAL onoff { parser::add(TOKEN_DATA_LOSS_WARNING, $3); }
  | TOKEN_CAPTURESODPLLOGS TOKEN_EQUAL onoff { parser::add(TOKEN_CAPTURESODPLLOGS, $3); }
  | TOKEN_STOPONERROR TOKEN_EQUAL onoff { parser::add(TOKEN_STOPONERROR, $3); }
  | TOKEN_HEADLESSCONTINUEONERROR TOKEN_EQUAL onoff
      { parser::add(TOKEN_HEADLESSCONTINUEONERROR, $3); }
  | TOKEN_HEADLESSAFEMODE TOKEN_EQUAL onoff { parser::add(TOKEN_HEADLESSAFEMODE, $3); }
  ;

/* The refused word of a pair ends the parse as soon as it is read. */
csEditionProp
  : TOKEN_JBODLEDMGMT { ZYL_CHECK(parser::editionCheck(true)); } TOKEN_EQUAL onoff
      { parser::add(TOKEN_JBODLEDMGMT, $4); }
  | TOKEN_NONRAIDLEDMGMT { ZYL_CHECK(parser::editionCheck(false)); } TOKEN_EQUAL onoff
      { parser::add(TOKEN_JBODLEDMGMT, $4); }
  | TOKEN_MAINTAINJBODDFAILHISTORY { ZYL_CHECK(parser::editionCheck(true)); } TOKEN_EQUAL onoff
      { parser::add(TOKEN_MAINTAINJBODDFAILHISTORY, $4); }
  | TOKEN_MAINTAINNONRAIDFAILHISTORY { ZYL_CHECK(parser::editionCheck(false)); } TOKEN_EQUAL onoff
      { parser::add(TOKEN_MAINTAINJBODDFAILHISTORY, $4); }
  | TOKEN_SECURITY_JBOD { ZYL_CHECK(parser::editionCheck(true)); } TOKEN_EQUAL onoff
      { parser::add(TOKEN_SECURITY_JBOD, $4); }
  | TOKEN_SECURITY_NONRAID { ZYL_CHECK(parser::editionCheck(false)); } TOKEN_EQUAL onoff
      { parser::add(TOKEN_SECURITY_JBOD, $4); }
  | TOKEN_HOST_SECURITY_JBOD { ZYL_CHECK(parser::editionCheck(true)); } TOKEN_EQUAL onoff
      { parser::add(TOKEN_HOST_SECURITY_JBOD, $4); }
  | TOKEN_HOST_SECURITY_NONRAID { ZYL_CHECK(parser::editionCheck(false)); } TOKEN_EQUAL onoff
      { parser::add(TOKEN_HOST_SECURITY_JBOD, $4); }
  | TOKEN_ATA_HOST_SECURITY_JBOD { ZYL_CHECK(parser::editionCheck(true)); } TOKEN_EQUAL onoff
      { parser::add(TOKEN_ATA_HOST_SECURITY_JBOD, $4); }
  | TOKEN_ATA_HOST_SECURITY_NONRAID { ZYL_CHECK(parser::editionCheck(false)); } TOKEN_EQUAL onoff
      { parser::add(TOKEN_ATA_HOST_SECURITY_JBOD, $4); }
  ;

/* ---- <word>=<number>: ranges are the processor's to check ------------------------ */

csNumberProp
  : TOKEN_REBUILDRATE TOKEN_EQUAL TOKEN_NUMBER { parser::add(TOKEN_REBUILDRATE, $3); }
  | TOKEN_PATROLREADRATE TOKEN_EQUAL TOKEN_NUMBER { parser::add(TOKEN_PATROLREADRATE, $3); }
  | TOKEN_CCRATE TOKEN_EQUAL TOKEN_NUMBER { parser::add(TOKEN_CCRATE, $3); }
  | TOKEN_BGIRATE TOKEN_EQUAL TOKEN_NUMBER { parser::add(TOKEN_BGIRATE, $3); }
  | TOKEN_OCERATE TOKEN_EQUAL TOKEN_NUMBER { parser::add(TOKEN_OCERATE, $3); }
  | TOKEN_ECCBUCKETSIZE TOKEN_EQUAL TOKEN_NUMBER { parser::add(TOKEN_ECCBUCKETSIZE, $3); }
  | TOKEN_ECCBUCKETLEAKRATE TOKEN_EQUAL TOKEN_NUMBER { parser::add(TOKEN_ECCBUCKETLEAKRATE, $3); }
  | TOKEN_SPINUPDELAY TOKEN_EQUAL TOKEN_NUMBER { parser::add(TOKEN_SPINUPDELAY, $3); }
  | TOKEN_SPINUPDRVCNT TOKEN_EQUAL TOKEN_NUMBER { parser::add(TOKEN_SPINUPDRVCNT, $3); }
  | TOKEN_COERCIONMODE TOKEN_EQUAL TOKEN_NUMBER { parser::add(TOKEN_COERCIONMODE, $3); }
  | TOKEN_BASEENCLLEVEL TOKEN_EQUAL TOKEN_NUMBER { parser::add(TOKEN_BASEENCLLEVEL, $3); }
  | TOKEN_CACHEOFFLOADENCTYPE TOKEN_EQUAL TOKEN_NUMBER
      { parser::add(TOKEN_CACHEOFFLOADENCTYPE, $3); }
  | TOKEN_DEVCEREPORTINGORDER TOKEN_EQUAL TOKEN_NUMBER
      { parser::add(TOKEN_DEVCEREPORTINGORDER, $3); }
  | TOKEN_FIRSTDEVICEID TOKEN_EQUAL TOKEN_NUMBER { parser::add(TOKEN_FIRSTDEVICEID, $3); }
  | TOKEN_REBUILDOPERATINGMODE TOKEN_EQUAL TOKEN_NUMBER
      { parser::add(TOKEN_REBUILDOPERATINGMODE, $3); }
  | TOKEN_REFCLK TOKEN_EQUAL TOKEN_NUMBER { parser::add(TOKEN_REFCLK, $3); }
  | TOKEN_PERST TOKEN_EQUAL TOKEN_NUMBER { parser::add(TOKEN_PERST, $3); }
  | TOKEN_NVMETHERMALPOLLINTERVAL TOKEN_EQUAL TOKEN_NUMBER
      { parser::add(TOKEN_NVMETHERMALPOLLINTERVAL, $3); }
  | TOKEN_SMARTPOLLCOMMANDTIMEOUT TOKEN_EQUAL TOKEN_NUMBER
      { parser::add(TOKEN_SMARTPOLLCOMMANDTIMEOUT, $3); }
  ;

/* ---- compound and word-valued properties ------------------------------------------ */

csCompoundProp
  : TOKEN_SESVPDASSOCIATION TOKEN_EQUAL vpdAssociation
      { parser::add(TOKEN_SESVPDASSOCIATION, $3); }
  | TOKEN_BOOTMODE TOKEN_EQUAL bootMode { parser::add(TOKEN_BOOTMODE, $3); }
  | TOKEN_HDDSPINDOWN TOKEN_EQUAL spindownOptions { parser::add(TOKEN_HDDSPINDOWN, $3); }
  | TOKEN_TIME TOKEN_EQUAL timeOpt
  | NameOption
  | TOKEN_REPLACE_DRIVE TOKEN_EQUAL onoff { parser::add(TOKEN_REPLACE_DRIVE, $3); }
    TOKEN_CLI_TYPE TOKEN_EQUAL replaceDriveOptions { parser::add(TOKEN_CLI_TYPE, $7); }
  | TOKEN_OCR TOKEN_EQUAL onoff TOKEN_CLI_TYPE TOKEN_EQUAL ocrOptions
      {
        parser::add(TOKEN_OCR, $3);
        parser::add(TOKEN_CLI_TYPE, $6);
      }
  | TOKEN_EMERGENCY TOKEN_EQUAL onoff TOKEN_ENBL_GHSP
      {
        parser::add(TOKEN_EMERGENCY, $3);
        parser::add(TOKEN_ENBL_GHSP, "");
      }
  | TOKEN_EMERGENCY TOKEN_EQUAL onoff TOKEN_ENBL_UG
      {
        parser::add(TOKEN_EMERGENCY, $3);
        parser::add(TOKEN_ENBL_UG, "");
      }
  | TOKEN_SMARTPOLLINTERVAL TOKEN_EQUAL TOKEN_NUMBER { parser::add(TOKEN_SMARTPOLLINTERVAL, $3); }
    pdType
  | TOKEN_SMARTERROR TOKEN_EQUAL onoff { parser::add(TOKEN_SMARTERROR, $3); } pdType
  | TOKEN_SMART_POLL TOKEN_EQUAL onoff { parser::add(TOKEN_SMART_POLL, $3); } pdType
  | TOKEN_PDTEMPPOLL TOKEN_STATE TOKEN_EQUAL onoff TOKEN_PD_TYPE TOKEN_EQUAL drvCfgOpt
      { parser::add(TOKEN_PDTEMPPOLLADV, $4); }
  | TOKEN_PDFAILEVENT_OPT csFailEventSettings { parser::add(TOKEN_PDFAILEVENT_OPT, ""); }
  | TOKEN_PDSPINDOWN_AT_SHUTDOWN csSpinTypeSas csSasKinds
      { parser::add(TOKEN_PDSPINDOWN_AT_SHUTDOWN, ""); }
  | TOKEN_PDSPINDOWN_AT_SHUTDOWN csSpinTypeNvme csNvmeKind
      { parser::add(TOKEN_PDSPINDOWN_AT_SHUTDOWN, ""); }
  | TOKEN_EIDRETENTION TOKEN_EQUAL TOKEN_NUMBER csTransport { parser::add(TOKEN_EIDRETENTION, $3); }
  | TOKEN_OOB TOKEN_DISCOVERY_MODE TOKEN_EQUAL TOKEN_ALPHANUM_CONSTANT
      { parser::add(TOKEN_DISCOVERY_MODE, $4); }
  | TOKEN_OOB TOKEN_INSTANCEID TOKEN_EQUAL TOKEN_ALPHANUM_CONSTANT
      { parser::add(TOKEN_INSTANCEID, $4); }
  | TOKEN_PS TOKEN_EQUAL TOKEN_ON { parser::add(TOKEN_PS, $3); }
    TOKEN_CLI_TYPE TOKEN_EQUAL csPsType csPsSettingsOpt
  | TOKEN_PS TOKEN_EQUAL TOKEN_OFF { parser::add(TOKEN_PS, $3); } TOKEN_CLI_TYPE TOKEN_EQUAL csPsType
  | TOKEN_PS { parser::add(TOKEN_PS, $1); } csPsSettings
  ;

/* Any one setting, any two different ones in either order, all three only in the
   order detectiontype, correctiveaction, errorthreshold. */
csFailEventSettings
  : csDetection
  | csCorrective
  | csThreshold
  | csDetection csCorrective
  | csCorrective csDetection
  | csDetection csThreshold
  | csThreshold csDetection
  | csCorrective csThreshold
  | csThreshold csCorrective
  | csDetection csCorrective csThreshold
  ;

csDetection
  : TOKEN_DETECTION_TYPE TOKEN_EQUAL TOKEN_NUMBER { parser::add(TOKEN_DETECTION_TYPE, $3); }
  ;

csCorrective
  : TOKEN_CORRECTIVE_ACTION TOKEN_EQUAL TOKEN_NUMBER { parser::add(TOKEN_CORRECTIVE_ACTION, $3); }
  ;

csThreshold
  : TOKEN_ERROR_THRESOLD TOKEN_EQUAL TOKEN_NUMBER { parser::add(TOKEN_ERROR_THRESOLD, $3); }
  ;

/* expander goes with the SAS and SATA kinds only, switch with nvmessd only. */
csSpinTypeSas
  : %empty
  | TOKEN_CLI_TYPE TOKEN_EQUAL TOKEN_DIRECT { parser::add(TOKEN_CLI_TYPE, $3); }
  | TOKEN_CLI_TYPE TOKEN_EQUAL TOKEN_EXPANDER { parser::add(TOKEN_CLI_TYPE, $3); }
  ;

csSpinTypeNvme
  : %empty
  | TOKEN_CLI_TYPE TOKEN_EQUAL TOKEN_DIRECT { parser::add(TOKEN_CLI_TYPE, $3); }
  | TOKEN_CLI_TYPE TOKEN_EQUAL TOKEN_SWITCH { parser::add(TOKEN_CLI_TYPE, $3); }
  ;

/* One to four kinds, each once, in the order sashdd, sasssd, satahdd, satassd. */
csSasKinds
  : csSasHdd csOptSasSsd csOptSataHdd csOptSataSsd
  | csSasSsd csOptSataHdd csOptSataSsd
  | csSataHdd csOptSataSsd
  | csSataSsd
  ;

csOptSasSsd
  : %empty
  | csSasSsd
  ;

csOptSataHdd
  : %empty
  | csSataHdd
  ;

csOptSataSsd
  : %empty
  | csSataSsd
  ;

csSasHdd
  : TOKEN_PD_SAS_HDD TOKEN_EQUAL onoff { parser::add(TOKEN_PD_SAS_HDD, $3); }
  ;

csSasSsd
  : TOKEN_PD_SAS_SSD TOKEN_EQUAL onoff { parser::add(TOKEN_PD_SAS_SSD, $3); }
  ;

csSataHdd
  : TOKEN_PD_SATA_HDD TOKEN_EQUAL onoff { parser::add(TOKEN_PD_SATA_HDD, $3); }
  ;

csSataSsd
  : TOKEN_PD_SATA_SSD TOKEN_EQUAL onoff { parser::add(TOKEN_PD_SATA_SSD, $3); }
  ;

csNvmeKind
  : TOKEN_PD_NVME_SSD TOKEN_EQUAL onoff { parser::add(TOKEN_PD_NVME_SSD, $3); }
  ;

csTransport
  : TOKEN_TRANSPORT TOKEN_EQUAL TOKEN_ALPHANUM_CONSTANT { parser::add(TOKEN_TRANSPORT, $3); }
  ;

csPsType
  : TOKEN_ALL { parser::add(TOKEN_ALL, ""); }
  | TOKEN_ENBL_UG { parser::add(TOKEN_ENBL_UG, ""); }
  | TOKEN_PS_HOTSPARE { parser::add(TOKEN_PS_HOTSPARE, ""); }
  ;

csPsSettingsOpt
  : %empty
  | csPsSettings
  ;

csPsSettings
  : csPsSetting
  | csPsSettings csPsSetting
  ;

csPsSetting
  : TOKEN_SPINDOWNTIME TOKEN_EQUAL TOKEN_NUMBER { parser::add(TOKEN_SPINDOWNTIME, $3); }
  | TOKEN_SPINUPENCDRVCNT TOKEN_EQUAL TOKEN_NUMBER { parser::add(TOKEN_SPINUPENCDRVCNT, $3); }
  | TOKEN_SPINUPENCDELAY TOKEN_EQUAL TOKEN_NUMBER { parser::add(TOKEN_SPINUPENCDELAY, $3); }
  ;

/* ---- factory forms: they hand the whole command to another processor ------------- */

csFactoryProp
  : TOKEN_FACTORY TOKEN_DEFAULTS
      {
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_FACTORY_DEFAULTS);
        parser::add(TOKEN_FACTORY, "");
        parser::add(TOKEN_DEFAULTS, "");
      }
  | TOKEN_FACTORY TOKEN_DEFAULTS TOKEN_RESET TOKEN_PROFILE
      {
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_FACTORY_DEFAULTS);
        parser::add(TOKEN_PROFILE, $4);
        parser::add(TOKEN_FACTORY, "");
        parser::add(TOKEN_DEFAULTS, "");
      }
  | TOKEN_FACTORY TOKEN_REPURPOSE
      {
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_FACTORY_REPURPOSE);
        parser::add(TOKEN_FACTORY, "");
        parser::add(TOKEN_REPURPOSE, "");
      }
  ;

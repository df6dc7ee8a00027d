/* Controller firmware, reset, preserved cache and energy pack commands.
 *
 * Forms that share a prefix with other families (`/cx show`, `/cx set`, `/cx get`,
 * `/cx delete`) are written flat, with no mid-rule action before their own second
 * word, so they only ever shift where the other forms would reduce.
 * expect: 0
 */

Command
  : CtrlEPackShow
  | CtrlEPackSet
  | CtrlEPackStart
  | FlashCtrlFw
  | CtrlGetStatus
  | DeleteOfflineActivation
  | Restart
  | PciLinkSpeed
  | PreservedCache
  | GetImage
  ;

/* ---- energy pack -------------------------------------------------------------- */

/* The energy pack key is added as soon as `ep` is read, before the verb. */
EPackPath
  : CtrlNum TOKEN_SLASH TOKEN_OBJ_EPACK { parser::add(TOKEN_OBJ_EPACK, ""); }
  ;

CtrlEPackShow
  : EPackPath TOKEN_SHOW
      {
        cmdObjectP->setTokenId(TOKEN_SHOW);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_CTRL_EPACKINFO);
        parser::add(TOKEN_SHOW, "");
      }
  | EPackPath TOKEN_SHOW TOKEN_ALL
      {
        cmdObjectP->setTokenId(TOKEN_SHOW);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_CTRL_EPACKINFO);
        parser::add(TOKEN_SHOW, "");
        parser::add(TOKEN_ALL, "");
      }
  ;

CtrlEPackSet
  : EPackPath TOKEN_SET
      {
        cmdObjectP->setTokenId(TOKEN_SET);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_CTRL_EPACK_SET);
      }
    TOKEN_BBUAUTOLEARNMODE TOKEN_EQUAL TOKEN_NUMBER
      { parser::add(TOKEN_BBUAUTOLEARNMODE, $6); }
  ;

CtrlEPackStart
  : EPackPath TOKEN_START TOKEN_LEARNJOB
      {
        cmdObjectP->setTokenId(TOKEN_START);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_CTRL_EPACK_SET);
        parser::add(TOKEN_LEARNJOB, "");
      }
  ;

/* ---- controller firmware and activation ------------------------------------------ */

/* The options are accepted only in this order. */
FlashCtrlFw
  : CtrlNum TOKEN_DOWNLOAD
      {
        cmdObjectP->setTokenId(TOKEN_DOWNLOAD);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_CTRL_FWFLASH);
      }
    fileName ctrlFwTypeOpt ctrlFwActivationTypeOpt ctrlFwNoVerChkOpt
  ;

/* The firmware type is always present: "0" when not typed. Type 2 is flashed by a
   processor of its own. */
ctrlFwTypeOpt
  : %empty { parser::add(TOKEN_FWTYPE, tostr(0)); }
  | TOKEN_FWTYPE TOKEN_EQUAL TOKEN_NUMBER
      {
        if (std::atoi($3) == 2) cmdObjectP->setCmdProcessorID(TOKEN_CPID_GG_FLASH);
        parser::add(TOKEN_FWTYPE, $3);
      }
  ;

ctrlFwActivationTypeOpt
  : %empty
  | TOKEN_ACTIVATION_TYPE TOKEN_EQUAL TOKEN_ONLINE { parser::add(TOKEN_ACTIVATION_TYPE, $3); }
  | TOKEN_ACTIVATION_TYPE TOKEN_EQUAL TOKEN_OFFLINE { parser::add(TOKEN_ACTIVATION_TYPE, $3); }
  ;

ctrlFwNoVerChkOpt
  : %empty
  | TOKEN_NOVERCHK { parser::add(TOKEN_NOVERCHK, $1); }
  ;

CtrlGetStatus
  : CtrlNum TOKEN_GET TOKEN_ACTIVATION TOKEN_STATUS
      {
        cmdObjectP->setTokenId(TOKEN_GET);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_CTRL_GET_STATUS);
      }
  ;

DeleteOfflineActivation
  : CtrlNum TOKEN_DELETE TOKEN_ACTIVATION TOKEN_OFFLINE
      {
        cmdObjectP->setTokenId(TOKEN_DELETE);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_CTRL_DELETE_OFFLINE_ACTIVATION);
        parser::add(TOKEN_ACTIVATION, "");
        parser::add(TOKEN_OFFLINE, "");
      }
  ;

GetImage
  : CtrlNum TOKEN_GET TOKEN_COMPONENT getImageType locationOption fileName
      {
        cmdObjectP->setTokenId(TOKEN_GET);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_GET_IMAGE);
      }
  ;

getImageType
  : TOKEN_CLI_TYPE TOKEN_EQUAL TOKEN_NUMBER { parser::add(TOKEN_CLI_TYPE, $3); }
  ;

/* ---- reset, link speed and preserved cache ------------------------------------------- */

Restart
  : CtrlNum TOKEN_RESET
      {
        cmdObjectP->setTokenId(TOKEN_RESET);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_CTRL_RESTART);
      }
  ;

/* No processor serves this id; the dispatch answers it as unsupported. */
PciLinkSpeed
  : CtrlNum TOKEN_SET TOKEN_PCI_SET_LINKSPEED TOKEN_EQUAL TOKEN_NUMBER
      {
        cmdObjectP->setTokenId(TOKEN_SET);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_FACTORY_SET_PCILINKSPPED);
        parser::add(TOKEN_PCI_SET_LINKSPEED, $5);
      }
  ;

PreservedCache
  : CtrlNum TOKEN_SHOW TOKEN_PRESERVED_CACHE
      {
        cmdObjectP->setTokenId(TOKEN_SHOW);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_PRESERVED_CACHE);
        parser::add(TOKEN_PRESERVED_CACHE, "");
      }
  | CtrlNum TOKEN_SLASH TOKEN_OBJ_VD VDNumberList TOKEN_DELETE TOKEN_PRESERVED_CACHE forceOption
      {
        cmdObjectP->setTokenId(TOKEN_DELETE);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_PRESERVED_CACHE);
        parser::add(TOKEN_PRESERVED_CACHE, "");
      }
  | CtrlNum TOKEN_SLASH TOKEN_OBJ_VD_ALL TOKEN_DELETE TOKEN_PRESERVED_CACHE forceOption
      {
        cmdObjectP->setTokenId(TOKEN_DELETE);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_PRESERVED_CACHE);
        parser::add(TOKEN_OBJ_VD, $3);
        parser::add(TOKEN_PRESERVED_CACHE, "");
      }
  ;

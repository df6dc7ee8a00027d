/* Security commands: the controller's drive-encryption key (set, rekey, delete, show
 * the key id), SPDM platform security, drive SID ownership, the security version
 * number and the debug token.
 *
 * Key values, pass phrases, key ids and file names are stored as typed; the grammar
 * checks none of them. `passphrase` and `useekms` are refused in the Quor edition.
 * Token and processor are set when the whole form has been read: no option of these
 * forms changes them.
 *
 * expect: 0
 */

Command
  : CtrlSecurity
  | spdmSecurityCmd
  | SidCredMgmt
  | SvnInfoMgmt
  | DebugToken
  ;

/* ---- key management -------------------------------------------------------------- */

CtrlSecurity
  : CtrlNum TOKEN_SET TOKEN_SECURITY securitySetForm
      {
        cmdObjectP->setTokenId(TOKEN_SET);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_CTRL_SCRTY);
      }
  | CtrlNum TOKEN_DELETE TOKEN_SECURITY TOKEN_SECURITYKEY
      {
        cmdObjectP->setTokenId(TOKEN_DELETE);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_CTRL_SCRTY);
        parser::add(TOKEN_SECURITYKEY, "");
      }
  | CtrlNum TOKEN_DELETE TOKEN_SECURITY TOKEN_ESCROWKEY
      {
        cmdObjectP->setTokenId(TOKEN_DELETE);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_CTRL_SCRTY);
        parser::add(TOKEN_ESCROWKEY, "");
      }
  | CtrlNum TOKEN_SHOW TOKEN_SECURITY TOKEN_KEYID
      {
        cmdObjectP->setTokenId(TOKEN_SHOW);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_CTRL_SCRTY);
        parser::add(TOKEN_SECURITY, "");
        parser::add(TOKEN_KEYID, "");
      }
  ;

/* What follows `set security`. A key file replaces the key options, so the two never
   mix; `rekey` alone is incomplete. */
securitySetForm
  : securitykey passphrase securitykeyid
  | TOKEN_REKEY oldsecuritykey opSecuritykey passphrase securitykeyid
      { parser::add(TOKEN_REKEY, ""); }
  | TOKEN_REKEY securitykey passphrase securitykeyid { parser::add(TOKEN_REKEY, ""); }
  | unlockSecretKey
  | useEkmsOption
  | TOKEN_REKEY useEkmsOption { parser::add(TOKEN_REKEY, ""); }
  | TOKEN_REKEY useEkmsOption oldsecuritykey { parser::add(TOKEN_REKEY, ""); }
  | fileName
  | TOKEN_REKEY fileName { parser::add(TOKEN_REKEY, ""); }
  | TOKEN_REKEY useEkmsOption fileName { parser::add(TOKEN_REKEY, ""); }
  ;

securitykey
  : TOKEN_SECURITYKEY TOKEN_EQUAL TOKEN_ALPHANUM_CONSTANT
      { parser::add(TOKEN_SECURITYKEY, $3); }
  ;

opSecuritykey
  : %empty
  | securitykey
  ;

oldsecuritykey
  : TOKEN_OLDSECURITYKEY TOKEN_EQUAL TOKEN_ALPHANUM_CONSTANT
      { parser::add(TOKEN_OLDSECURITYKEY, $3); }
  ;

passphrase
  : %empty
  | unlockSecretKey
  ;

/* The pass phrase is an edition-bound word like the jbod words: refused in the Quor
   edition. */
unlockSecretKey
  : TOKEN_PASSPHRASE TOKEN_EQUAL TOKEN_ALPHANUM_CONSTANT
      {
        ZYL_CHECK(parser::editionCheck(true));
        parser::add(TOKEN_PASSPHRASE, $3);
      }
  ;

securitykeyid
  : %empty
  | TOKEN_KEYID TOKEN_EQUAL TOKEN_ALPHANUM_CONSTANT { parser::add(TOKEN_KEYID, $3); }
  ;

useEkmsOption
  : TOKEN_USEEKMS
      {
        ZYL_CHECK(parser::editionCheck(true));
        parser::add(TOKEN_USEEKMS, "");
      }
  ;

/* ---- SPDM platform security -------------------------------------------------------- */

/* The slot keys come from the form's own number tokens, so they follow the file and
   force keys, which their rules add when reduced. */
spdmSecurityCmd
  : CtrlNum TOKEN_SHOW TOKEN_SECURITY TOKEN_SPDM
      {
        cmdObjectP->setTokenId(TOKEN_SHOW);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_SPDM_SECURITY);
      }
  | CtrlNum TOKEN_SHOW TOKEN_SECURITY TOKEN_SPDM
      TOKEN_SLOTGROUP TOKEN_EQUAL TOKEN_NUMBER TOKEN_SLOT TOKEN_EQUAL TOKEN_NUMBER
      {
        cmdObjectP->setTokenId(TOKEN_SHOW);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_SPDM_SECURITY);
        parser::add(TOKEN_SLOTGROUP, $7);
        parser::add(TOKEN_SLOT, $10);
      }
  | CtrlNum TOKEN_EXPORT TOKEN_SECURITY TOKEN_SPDM
      TOKEN_SLOTGROUP TOKEN_EQUAL TOKEN_NUMBER TOKEN_SLOT TOKEN_EQUAL TOKEN_NUMBER
      TOKEN_SUBJECT TOKEN_EQUAL TOKEN_ALPHANUM_CONSTANT fileName
      {
        cmdObjectP->setTokenId(TOKEN_EXPORT);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_SPDM_SECURITY);
        parser::add(TOKEN_SLOTGROUP, $7);
        parser::add(TOKEN_SLOT, $10);
        parser::add(TOKEN_SUBJECT, $13);
      }
  | CtrlNum TOKEN_IMPORT TOKEN_SECURITY TOKEN_SPDM
      TOKEN_SLOTGROUP TOKEN_EQUAL TOKEN_NUMBER TOKEN_SLOT TOKEN_EQUAL TOKEN_NUMBER fileName
      {
        cmdObjectP->setTokenId(TOKEN_IMPORT);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_SPDM_SECURITY);
        parser::add(TOKEN_SLOTGROUP, $7);
        parser::add(TOKEN_SLOT, $10);
      }
  | CtrlNum TOKEN_SET TOKEN_SECURITY TOKEN_SPDM
      TOKEN_SLOTGROUP TOKEN_EQUAL TOKEN_NUMBER TOKEN_SLOT TOKEN_EQUAL TOKEN_NUMBER
      TOKEN_INVALIDATE forceOption
      {
        cmdObjectP->setTokenId(TOKEN_SET);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_SPDM_SECURITY);
        parser::add(TOKEN_SLOTGROUP, $7);
        parser::add(TOKEN_SLOT, $10);
        parser::add(TOKEN_INVALIDATE, "");
      }
  | CtrlNum TOKEN_GET TOKEN_SECURITY TOKEN_SPDM
      TOKEN_SLOTGROUP TOKEN_EQUAL TOKEN_NUMBER TOKEN_SLOT TOKEN_EQUAL TOKEN_NUMBER fileName
      {
        cmdObjectP->setTokenId(TOKEN_GET);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_SPDM_SECURITY);
        parser::add(TOKEN_SLOTGROUP, $7);
        parser::add(TOKEN_SLOT, $10);
      }
  ;

/* ---- SID ownership, security version number, debug token ------------------------- */

SidCredMgmt
  : CtrlNum TOKEN_SHOW TOKEN_SIDOWNERSHIP
      {
        cmdObjectP->setTokenId(TOKEN_SHOW);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_CTRL_SIDCREDMGMT);
        parser::add(TOKEN_SIDOWNERSHIP, "");
      }
  | CtrlNum TOKEN_SET TOKEN_SIDOWNERSHIP TOKEN_EQUAL sidownershipOptions
      {
        cmdObjectP->setTokenId(TOKEN_SET);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_CTRL_SIDCREDMGMT);
        parser::add(TOKEN_SIDOWNERSHIP, "");
      }
  ;

sidownershipOptions
  : TOKEN_MSID { parser::add(TOKEN_MSID, ""); }
  | TOKEN_FW { parser::add(TOKEN_FW, ""); }
  ;

SvnInfoMgmt
  : CtrlNum TOKEN_SHOW TOKEN_SVNINFO
      {
        cmdObjectP->setTokenId(TOKEN_SHOW);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_CTRL_SVNINFOMGMT);
        parser::add(TOKEN_SVNINFO, "");
      }
  | CtrlNum TOKEN_COMMIT TOKEN_SVN
      {
        cmdObjectP->setTokenId(TOKEN_COMMIT);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_CTRL_SVNINFOMGMT);
        parser::add(TOKEN_SVN, "");
      }
  ;

/* Each debug-token form also carries its command token as a key. */
DebugToken
  : CtrlNum TOKEN_SHOW TOKEN_DEBUGTOKEN
      {
        cmdObjectP->setTokenId(TOKEN_SHOW);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_DEBUG_TOKEN);
        parser::add(TOKEN_SHOW, "");
      }
  | CtrlNum TOKEN_SET TOKEN_DEBUGTOKEN fileName
      {
        cmdObjectP->setTokenId(TOKEN_SET);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_DEBUG_TOKEN);
        parser::add(TOKEN_SET, "");
      }
  | CtrlNum TOKEN_SET TOKEN_DEBUGTOKEN TOKEN_DISABLEALL
      {
        cmdObjectP->setTokenId(TOKEN_DISABLEALL);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_DEBUG_TOKEN);
        parser::add(TOKEN_DISABLEALL, "");
      }
  | CtrlNum TOKEN_GET TOKEN_DEBUGTOKEN
      {
        cmdObjectP->setTokenId(TOKEN_GET);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_DEBUG_TOKEN);
        parser::add(TOKEN_GET, "");
      }
  ;

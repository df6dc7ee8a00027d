/* Virtual drive creation (`/cx add vd ...`), and the pieces other families share:
 * the drive lists (PDNumber, PDNumberList, Drives, Drives1, Spares, OptSpares,
 * DriveGroups, DriveGroups2, DriveGroups3), the RAID level and the size list.
 *
 * The drive lists count their drives and remember the enclosure of the last item
 * that named one (DriveLists.cpp): a slot given alone takes that enclosure.
 * Options are optional words in a fixed order, so every empty alternative is
 * decided by the next word alone.
 * expect: 0
 */

%code {
#include "grammar/families/DriveLists.h"
} ;

Command
  : AddVD
  ;

AddVD
  : CtrlNum TOKEN_ADD TOKEN_VD vdAddStart RaidLevel VDSize VDName DriveGroups VDAddOptLst
  | CtrlNum TOKEN_ADD TOKEN_VD TOKEN_EACH
      {
        cmdObjectP->setTokenId(TOKEN_ADD);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_ADD_VD);
        parser::add(TOKEN_EACH, $4);
        drivelist::resetCount();
      }
    RaidLevel VDName DriveGroups VDAddOptLst2
  ;

vdAddStart
  : %empty
      {
        cmdObjectP->setTokenId(TOKEN_ADD);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_ADD_VD);
        drivelist::resetCount();
      }
  ;

/* r5, raid5, type=r5, type=raid5: the level as typed ("00" stays "00"). */
RaidLevel
  : raidWord TOKEN_NUMBER { parser::add(TOKEN_CLI_TYPE, $2); }
  | TOKEN_CLI_TYPE TOKEN_EQUAL raidWord TOKEN_NUMBER { parser::add(TOKEN_CLI_TYPE, $4); }
  ;

raidWord
  : TOKEN_RAID
  | TOKEN_RAID_STR
  ;

/* ---- sizes ------------------------------------------------------------------- */

/* size=all is the same as no size. */
VDSize
  : %empty
  | TOKEN_SIZE TOKEN_EQUAL TOKEN_ALL
  | TOKEN_SIZE TOKEN_EQUAL CSSize
  ;

CSSize
  : SizeNUnit { parser::add(TOKEN_SIZE, $1); }
  | CSSize TOKEN_COMMA SizeNUnit { parser::add(TOKEN_SIZE, $3); }
  ;

/* The value is the block count; the unit's option comes first. A count that does
   not fit 64 bits is refused rather than wrapped. */
SizeNUnit
  : TOKEN_REMAINING { $$ = const_cast<char*>("REMAINING"); }
  | sizeNumber sizeUnit
      {
        const int unit = static_cast<int>(std::strtol($2, nullptr, 10));
        parser::add(static_cast<U16>(unit), "");
        char* blocks = sizeConvert($1, unit);
        ZYL_CHECK(blocks == nullptr ? PARSE_ERR_SIZE : nullptr);
        $$ = blocks;
      }
  ;

sizeNumber
  : TOKEN_NUMBER
  | TOKEN_DEC_NUMBER
  ;

/* The unit's token number as text, read at once by SizeNUnit. */
sizeUnit
  : TOKEN_SZ_KB { $$ = tostr(TOKEN_SZ_KB); }
  | TOKEN_SZ_KIB { $$ = tostr(TOKEN_SZ_KIB); }
  | TOKEN_SZ_MB { $$ = tostr(TOKEN_SZ_MB); }
  | TOKEN_SZ_MIB { $$ = tostr(TOKEN_SZ_MIB); }
  | TOKEN_SZ_GB { $$ = tostr(TOKEN_SZ_GB); }
  | TOKEN_SZ_GIB { $$ = tostr(TOKEN_SZ_GIB); }
  | TOKEN_SZ_TB { $$ = tostr(TOKEN_SZ_TB); }
  | TOKEN_SZ_TIB { $$ = tostr(TOKEN_SZ_TIB); }
  ;

VDName
  : %empty
  | NameOption
  ;

/* ---- drive lists --------------------------------------------------------------- */

DriveGroups
  : DriveGroups3
  | DriveGroups DriveGroups3
  ;

DriveGroups2
  : Drives1 { parser::add(TOKEN_DG, drivelist::countText()); }
  ;

DriveGroups3
  : Drives { parser::add(TOKEN_DG, drivelist::countText()); }
  ;

Drives
  : TOKEN_DRIVES TOKEN_EQUAL { drivelist::startList(); } PDNumberList
  ;

/* drives=all keeps the count and enclosure of earlier lists. */
Drives1
  : Drives
  | TOKEN_DRIVES TOKEN_EQUAL TOKEN_ALL { parser::add(TOKEN_OBJ_PD, OBJ_ALL_TEXT); }
  ;

Spares
  : TOKEN_HOTSPARE_DRIVE TOKEN_EQUAL { drivelist::startList(); } PDNumberList
  ;

OptSpares
  : Spares { parser::add(TOKEN_HOTSPARE_DRIVE, drivelist::countText()); }
  ;

PDNumberList
  : PDNumber
  | PDNumberList TOKEN_COMMA PDNumber
  ;

PDNumber
  : EncNumber TOKEN_COLON TOKEN_NUMBER { ZYL_CHECK(drivelist::enclSlot($1, $3)); }
  | EncNumber TOKEN_COLON TOKEN_RANGE_OF_NUMBERS { ZYL_CHECK(drivelist::enclRange($1, $3)); }
  | TOKEN_NUMBER { ZYL_CHECK(drivelist::slot($1)); }
  | TOKEN_RANGE_OF_NUMBERS { ZYL_CHECK(drivelist::range($1)); }
  ;

/* `d` names enclosure 65535, which the item checks refuse. */
EncNumber
  : TOKEN_NUMBER
  | TOKEN_OBJ_DG { $$ = const_cast<char*>("65535"); }
  ;

/* ---- creation options, in their only order ----------------------------------- */

VDAddOptLst
  : vdPdPerArray vdSecure vdPdCache vdPowerSave vdWritePolicy vdReadPolicy vdUnmap
    vdWsUnmap vdStrip vdAfterVd vdSpares vdCacheBypass vdInit vdNoAutoBgi
    vdReusePersistentId OptNoAutoAssign
  ;

/* `add vd each`: without pdperarray, aftervd and hotspare. */
VDAddOptLst2
  : vdSecure vdPdCache vdPowerSave vdWritePolicy vdReadPolicy vdUnmap vdWsUnmap vdStrip
    vdCacheBypass vdInit vdNoAutoBgi vdReusePersistentId OptNoAutoAssign
  ;

vdPdPerArray
  : %empty
  | TOKEN_PD_PER_ARRAY TOKEN_EQUAL TOKEN_NUMBER { parser::add(TOKEN_PD_PER_ARRAY, $3); }
  ;

vdSecure
  : %empty
  | TOKEN_SECURE cryptoEraseOpt { parser::add(TOKEN_SECURE, $1); }
  ;

vdPdCache
  : %empty
  | TOKEN_PDCACHE TOKEN_EQUAL TOKEN_ON { parser::add(TOKEN_PDCACHE, tostr(TOKEN_ON)); }
  | TOKEN_PDCACHE TOKEN_EQUAL TOKEN_OFF { parser::add(TOKEN_PDCACHE, tostr(TOKEN_OFF)); }
  | TOKEN_PDCACHE TOKEN_EQUAL TOKEN_DEFAULT { parser::add(TOKEN_PDCACHE, tostr(TOKEN_DEFAULT)); }
  ;

vdPowerSave
  : %empty
  | TOKEN_PS TOKEN_EQUAL TOKEN_MAX_NOCACH { parser::add(TOKEN_PS, tostr(TOKEN_MAX_NOCACH)); }
  | TOKEN_PS TOKEN_EQUAL TOKEN_DEFAULT { parser::add(TOKEN_PS, tostr(TOKEN_DEFAULT)); }
  | TOKEN_PS TOKEN_EQUAL TOKEN_AUTO { parser::add(TOKEN_PS, tostr(TOKEN_AUTO)); }
  | TOKEN_PS TOKEN_EQUAL TOKEN_NONE { parser::add(TOKEN_PS, tostr(TOKEN_NONE)); }
  | TOKEN_PS TOKEN_EQUAL TOKEN_MAX { parser::add(TOKEN_PS, tostr(TOKEN_MAX)); }
  ;

vdWritePolicy
  : %empty
  | TOKEN_WB { parser::add(TOKEN_WB, $1); }
  | TOKEN_WT { parser::add(TOKEN_WT, $1); }
  | TOKEN_FWB { parser::add(TOKEN_FWB, $1); }
  | TOKEN_AWB { parser::add(TOKEN_AWB, $1); }
  ;

vdReadPolicy
  : %empty
  | TOKEN_RA { parser::add(TOKEN_RA, $1); }
  | TOKEN_RAN { parser::add(TOKEN_RAN, $1); }
  ;

vdUnmap
  : %empty
  | TOKEN_UNMAP { parser::add(TOKEN_UNMAP, $1); }
  ;

vdWsUnmap
  : %empty
  | TOKEN_WSUNMAP { parser::add(TOKEN_WSUNMAP, $1); }
  ;

vdStrip
  : %empty
  | TOKEN_STRPSZ TOKEN_EQUAL TOKEN_NUMBER { parser::add(TOKEN_STRPSZ, $3); }
  ;

vdAfterVd
  : %empty
  | TOKEN_AFTERVD TOKEN_EQUAL TOKEN_NUMBER { parser::add(TOKEN_AFTERVD, $3); }
  ;

vdSpares
  : %empty
  | OptSpares
  ;

vdCacheBypass
  : %empty
  | cboption
  ;

vdInit
  : %empty
  | TOKEN_INIT TOKEN_EQUAL TOKEN_NUMBER { parser::add(TOKEN_INIT, $3); }
  ;

vdNoAutoBgi
  : %empty
  | TOKEN_NO_AUTOBGI { parser::add(TOKEN_NO_AUTOBGI, $1); }
  ;

vdReusePersistentId
  : %empty
  | TOKEN_REUSEPERSISTENTID { parser::add(TOKEN_REUSEPERSISTENTID, $1); }
  ;

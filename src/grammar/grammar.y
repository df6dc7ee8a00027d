/* The command grammar: engine set-up, the shape of a command line, output options,
 * the version command, and the object paths and small option rules that the command
 * families share.
 *
 * This file is a template. The build (ParserAssemble.cmake) inserts one %token per
 * row of tokens.def at the TOKENS marker, appends the family fragments
 * (families/<family>.y, rules only) at the FAMILIES marker, and sets %expect to the
 * sum of the "expect:" lines of this file and the fragments. A family hooks in with
 * its own "Command:" rules; Bison joins rules of one symbol wherever they stand.
 *
 * Every semantic value is the text of its first symbol unless an action sets it;
 * the parser never frees a value (the lexer owns token texts). Options are appended
 * in reduction order, which is the order of the words: processors depend on it.
 *
 * Conflicts of this file, resolved by shifting:
 *   1. `page` as the first word: shift for the help request "page alone" rather than
 *      reduce the empty command and read `page` as an output option. So `page=5`
 *      alone is a syntax error that names TOKEN_EQUAL, as intended.
 * expect: 1
 */

%code top {
#ifndef ZYL_PARSER_ENTRY
#define ZYL_PARSER_ENTRY npparse
#endif
#define yyparse ZYL_PARSER_ENTRY
#define yyerror nperror
}

%code {
#include <cstdlib>
#include <string>

#include "grammar/CmdObject.h"
#include "grammar/KeyValue.h"
#include "grammar/Parser.h"
#include "grammar/TokenNumbers.h"

int yylex(char** yylval, void* scanner);

// Ends the parse with `text` when a check failed.
#define ZYL_CHECK(expr)                      \
  do {                                       \
    const char* zylErr_ = (expr);            \
    if (zylErr_ != nullptr) {                \
      nperror(scanner, zylErr_);             \
      YYABORT;                               \
    }                                        \
  } while (0)
}

%define api.pure full
%define api.value.type {char*}
%define api.token.prefix {YT_}
%define parse.error custom
%define lr.type lalr
%define lr.default-reduction most
%param {void* scanner}

%{
/* Both stacks hold 2000 entries and are not grown: a deeper parse fails with
   "memory exhausted" (result 2). The engine gives up as soon as its stack is full,
   before it needs the next entry, so one slot more lets the 2000th entry be used. */
#define YYINITDEPTH 2001
#define YYMAXDEPTH 2001
%}

// @TOKENS@

%expect @EXPECT@
%start clOption

%%

clOption
  : CliYaccInit cmdLine
  ;

CliYaccInit
  : %empty { parser::init(); }
  ;

cmdLine
  : TOKEN_PAGE
      {
        cmdObjectP->setTokenId(TOKEN_HELP_NPCLI);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_HELP);
        parser::add(TOKEN_HELP_HELP, tostr(TOKEN_HELP_HELP));
      }
  | Command outputOptions
  ;

/* The command part; every family adds its alternatives with "Command:" rules. */
Command
  : %empty
  | cliVersion
  ;

/* ---- output options --------------------------------------------------------- */

outputOptions
  : %empty
  | outputOption
  | noLogOption
  | noLogOption outputOption
  | outputOption noLogOption
  ;

outputOption
  : TOKEN_SET_LOG_FILE_NAME { parser::add(TOKEN_LOG_FILE, "ZylSAS2.log"); }
  | TOKEN_SET_LOG_FILE_NAME TOKEN_EQUAL TOKEN_ALPHANUM_CONSTANT
      { parser::add(TOKEN_LOG_FILE, $3); }
  | TOKEN_JSON { cmdObjectP->setPrinterType(json::WriterFactory::JSONWriter); }
  | TOKEN_PAGE { cmdObjectP->setprinterpagesize(20); }
  | TOKEN_PAGE TOKEN_EQUAL TOKEN_NUMBER
      { cmdObjectP->setprinterpagesize(static_cast<unsigned>(std::strtoul($3, nullptr, 10))); }
  ;

noLogOption
  : TOKEN_NOLOG { parser::add(TOKEN_NOLOG, ""); }
  ;

/* ---- version ------------------------------------------------------------------ */

cliVersion
  : versionWord
      {
        cmdObjectP->setTokenId(TOKEN_APPVERSION);
        cmdObjectP->setCmdProcessorID(TOKEN_CPID_APP_VERSION);
      }
  ;

versionWord
  : TOKEN_APPVERSION
  | TOKEN_CLIVERSION
  ;

/* ---- controller path ---------------------------------------------------------- */

CtrlNum
  : TOKEN_SLASH TOKEN_OBJ_CONTROLLER CtrlNumberList
      { ZYL_CHECK(parser::anyAbove(TOKEN_OBJ_CONTROLLER, 255) ? PARSE_ERR_OBJECT : nullptr); }
  | TOKEN_SLASH TOKEN_CALL
      {
        cmdObjectP->setNPCLI(1);
        cmdObjectP->setObjType(1);
        parser::add(TOKEN_OBJ_CONTROLLER, OBJ_ALL_TEXT);
      }
  | TOKEN_SLASH TOKEN_OBJ_SAS TOKEN_ALPHANUM_CONSTANT
      { ZYL_CHECK(parser::addSasAddresses($3)); }
  | TOKEN_SLASH TOKEN_SASALL
      {
        cmdObjectP->setNPCLI(1);
        cmdObjectP->setObjType(1);
        parser::add(TOKEN_OBJ_CONTROLLER, OBJ_ALL_TEXT);
        parser::add(TOKEN_OBJ_SAS, OBJ_ALL_TEXT);
      }
  ;

/* Right-recursive; each item adds its entries when it is reduced, before the rest of
   the list is read, so the entries keep the typed order. */
CtrlNumberList
  : CtrlNumberItem
  | CtrlNumberItem TOKEN_COMMA CtrlNumberList
  ;

CtrlNumberItem
  : TOKEN_NUMBER
      {
        cmdObjectP->setNPCLI(1);
        cmdObjectP->setObjType(1);
        parser::add(TOKEN_OBJ_CONTROLLER, $1);
        ZYL_CHECK(parser::number($1) > 511 ? PARSE_ERR_OBJECT : nullptr);
      }
  | TOKEN_RANGE_OF_NUMBERS
      {
        cmdObjectP->setNPCLI(1);
        cmdObjectP->setObjType(1);
        ZYL_CHECK(parser::addRange(TOKEN_OBJ_CONTROLLER, $1, 511, PARSE_ERR_OBJECT_RANGE));
      }
  ;

/* ---- phy path ----------------------------------------------------------------- */

PhyNum
  : CtrlNum TOKEN_SLASH TOKEN_OBJ_PHY PhyNumberList
  | CtrlNum TOKEN_SLASH TOKEN_PALL { parser::add(TOKEN_OBJ_PHY, OBJ_ALL_TEXT); }
  ;

/* Left-recursive. The first number and range elements are bounded by the phys a
   controller can have; a later number is refused once 256 phys are listed, or from
   65536 on, where the processors' 16 bits would read another phy. */
PhyNumberList
  : TOKEN_NUMBER
      {
        ZYL_CHECK(parser::number($1) > 63 ? PARSE_ERR_OBJECT : nullptr);
        parser::add(TOKEN_OBJ_PHY, $1);
      }
  | TOKEN_RANGE_OF_NUMBERS
      { ZYL_CHECK(parser::addRange(TOKEN_OBJ_PHY, $1, 63, PARSE_ERR_OBJECT_RANGE)); }
  | PhyNumberList TOKEN_COMMA TOKEN_NUMBER
      {
        ZYL_CHECK(parser::count(TOKEN_OBJ_PHY) >= 256 || parser::number($3) > 65535 ? PARSE_ERR_OBJECT : nullptr);
        parser::add(TOKEN_OBJ_PHY, $3);
      }
  | PhyNumberList TOKEN_COMMA TOKEN_RANGE_OF_NUMBERS
      { ZYL_CHECK(parser::addRange(TOKEN_OBJ_PHY, $3, 63, PARSE_ERR_OBJECT_RANGE)); }
  ;

/* ---- enclosure path ----------------------------------------------------------- */

EnclNum
  : CtrlNum TOKEN_SLASH TOKEN_OBJ_ENCLOSURE EnclNumberList
      { ZYL_CHECK(parser::anyAbove(TOKEN_OBJ_ENCLOSURE, 65535) ? PARSE_ERR_OBJECT : nullptr); }
  | CtrlNum TOKEN_SLASH TOKEN_EALL { parser::add(TOKEN_OBJ_ENCLOSURE, $3); }
  ;

/* The enclosure list alone, without the whole-list check; the enclosure firmware
   download form uses it directly, so a later number is bounded here as the whole
   list is (a number past 16 bits would name another enclosure). Left-recursive. */
EnclNumberList
  : TOKEN_NUMBER
      {
        parser::add(TOKEN_OBJ_ENCLOSURE, $1);
        ZYL_CHECK(parser::number($1) > 65534 ? PARSE_ERR_OBJECT : nullptr);
      }
  | TOKEN_RANGE_OF_NUMBERS
      { ZYL_CHECK(parser::addRange(TOKEN_OBJ_ENCLOSURE, $1, 65534, PARSE_ERR_OBJECT_RANGE)); }
  | EnclNumberList TOKEN_COMMA TOKEN_NUMBER
      {
        parser::add(TOKEN_OBJ_ENCLOSURE, $3);
        ZYL_CHECK(parser::number($3) > 65535 ? PARSE_ERR_OBJECT : nullptr);
      }
  | EnclNumberList TOKEN_COMMA TOKEN_RANGE_OF_NUMBERS
      { ZYL_CHECK(parser::addRange(TOKEN_OBJ_ENCLOSURE, $3, 65534, PARSE_ERR_OBJECT_RANGE)); }
  ;

/* ---- drive path --------------------------------------------------------------- */

PdNum
  : EnclNum TOKEN_SLASH TOKEN_OBJ_SLOT SlotNumberList
  | EnclNum TOKEN_SLASH TOKEN_SALL { parser::add(TOKEN_OBJ_SLOT, OBJ_ALL_TEXT); }
  ;

/* Every number is bounded as the first one is: past 16 bits it would name another
   slot. */
SlotNumberList
  : TOKEN_NUMBER
      {
        parser::add(TOKEN_OBJ_SLOT, $1);
        ZYL_CHECK(parser::number($1) > 65535 ? PARSE_ERR_OBJECT : nullptr);
      }
  | TOKEN_RANGE_OF_NUMBERS { ZYL_CHECK(parser::addSlotRange($1)); }
  | SlotNumberList TOKEN_COMMA TOKEN_NUMBER
      {
        parser::add(TOKEN_OBJ_SLOT, $3);
        ZYL_CHECK(parser::number($3) > 65535 ? PARSE_ERR_OBJECT : nullptr);
      }
  | SlotNumberList TOKEN_COMMA TOKEN_RANGE_OF_NUMBERS { ZYL_CHECK(parser::addSlotRange($3)); }
  ;

/* ---- virtual drive and drive group lists (after /v and /d) -------------------- */

VDNumberList
  : VDNumberItem
  | VDNumberItem TOKEN_COMMA VDNumberList
  ;

VDNumberItem
  : TOKEN_NUMBER
      {
        parser::add(TOKEN_OBJ_VD, $1);
        ZYL_CHECK(parser::number($1) > 65534 ? PARSE_ERR_OBJECT : nullptr);
      }
  | TOKEN_RANGE_OF_NUMBERS
      { ZYL_CHECK(parser::addRange(TOKEN_OBJ_VD, $1, 65534, PARSE_ERR_OBJECT)); }
  ;

DGNumberList
  : DGNumberItem
  | DGNumberItem TOKEN_COMMA DGNumberList
  ;

DGNumberItem
  : TOKEN_NUMBER
      {
        parser::add(TOKEN_OBJ_DG, $1);
        ZYL_CHECK(parser::number($1) > 65534 ? PARSE_ERR_OBJECT : nullptr);
      }
  | TOKEN_RANGE_OF_NUMBERS
      { ZYL_CHECK(parser::addRange(TOKEN_OBJ_DG, $1, 65534, PARSE_ERR_OBJECT)); }
  ;

/* ---- small option rules shared by the families ---------------------------------- */

forceOption
  : %empty
  | TOKEN_FORCE { parser::add(TOKEN_FORCE, ""); }
  ;

OptionForceTmp
  : %empty
  | TOKEN_FORCE { parser::add(TOKEN_FORCE, $1); }
  ;

OptNoAutoAssign
  : %empty
  | TOKEN_NOAUTOASSIGN { parser::add(TOKEN_NOAUTOASSIGN, $1); }
  ;

timeout
  : %empty
  | TOKEN_DELAY TOKEN_EQUAL TOKEN_NUMBER { parser::add(TOKEN_DELAY, $3); }
  ;

cryptoEraseOpt
  : %empty
  | TOKEN_CRYPTOERASE { parser::add(TOKEN_CRYPTOERASE, ""); }
  ;

NameOption
  : TOKEN_NAME TOKEN_EQUAL TOKEN_ALPHANUM_CONSTANT { parser::addNames($3); }
  ;

fileName
  : TOKEN_FILEPATH TOKEN_EQUAL TOKEN_ALPHANUM_CONSTANT { parser::add(TOKEN_FILEPATH, $3); }
  ;

cboption
  : TOKEN_CACHEBYPASS TOKEN_EQUAL TOKEN_ALPHANUM_CONSTANT
      { parser::add(TOKEN_CACHEBYPASS, $3); }
  ;

npOnOffOptions
  : TOKEN_ON
  | TOKEN_OFF
  ;

pdTypeOptions
  : TOKEN_INTERNAL
  | TOKEN_EXTERNAL
  | TOKEN_RAID_STR
  | TOKEN_JBOD { ZYL_CHECK(parser::editionCheck(true)); }
  | TOKEN_NONRAID { ZYL_CHECK(parser::editionCheck(false)); }
  ;

// @FAMILIES@

%%

/* Syntax error text: the look-ahead's name, then the terminals this state acts on
   explicitly, in increasing token number, when there are one to four of them. */
static int yyreport_syntax_error(const yypcontext_t* ctx, void* scanner) {
  const yysymbol_kind_t lookahead = yypcontext_token(ctx);
  yysymbol_kind_t expected[YYNTOKENS];
  const int n = yypcontext_expected_tokens(ctx, expected, YYNTOKENS);
  if (lookahead == YYSYMBOL_YYEMPTY || n <= 0) {
    nperror(scanner, PARSE_ERR_SYNTAX);
    return 0;
  }
  // Terminal kinds follow the declaration order, which is increasing token number
  // (tokens.def is sorted), with end of input first.
  auto name = [](yysymbol_kind_t kind) -> const char* {
    if (kind == YYSYMBOL_YYEOF) return "$end";
    if (kind == YYSYMBOL_YYUNDEF) return "$undefined";
    return yysymbol_name(kind);
  };
  std::string text = "syntax error, unexpected ";
  text += name(lookahead);
  if (n <= 4) {
    for (int i = 0; i < n; ++i) {
      text += i == 0 ? ", expecting " : " or ";
      text += name(expected[i]);
    }
  }
  nperror(scanner, text.c_str());
  return 0;
}

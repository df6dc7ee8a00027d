# Builds the complete Bison input from its parts (run with cmake -P):
#   TEMPLATE   grammar.y, the engine and the core rules, with three markers:
#              "// @TOKENS@" (replaced by one %token line per row of tokens.def),
#              "@EXPECT@" (replaced by the total of every "expect: N" line of the
#              template and the fragments) and "// @FAMILIES@" (replaced by the
#              fragments, in the order given).
#   TOKENS     tokens.def
#   FRAGMENTS  |-separated list of rule fragments (one command family each)
#   OUTPUT     the assembled .y
# A fragment holds rules only; it adds commands with further "Command:" rules and
# states the shift/reduce conflicts it brings with its own "expect: N" line.
cmake_minimum_required(VERSION 3.25)

file(READ "${TEMPLATE}" text)

file(STRINGS "${TOKENS}" rows REGEX "^TOK\\(")
set(decls "")
foreach(row IN LISTS rows)
  if(NOT row MATCHES "^TOK\\(([0-9]+), ([A-Z0-9_]+)\\)$")
    message(FATAL_ERROR "tokens.def: unreadable row '${row}'")
  endif()
  string(APPEND decls "%token TOKEN_${CMAKE_MATCH_2} ${CMAKE_MATCH_1}\n")
endforeach()

set(expect 0)
set(body "")
string(REGEX MATCHALL "expect: [0-9]+" marks "${text}")
string(REPLACE "|" ";" FRAGMENTS "${FRAGMENTS}")
foreach(frag IN LISTS FRAGMENTS)
  if(frag STREQUAL "")
    continue()
  endif()
  file(READ "${frag}" ftext)
  string(REGEX MATCHALL "expect: [0-9]+" fmarks "${ftext}")
  list(APPEND marks ${fmarks})
  get_filename_component(fname "${frag}" NAME)
  string(APPEND body "\n/* ---- ${fname} ---- */\n${ftext}\n")
endforeach()
foreach(m IN LISTS marks)
  string(REGEX REPLACE "expect: " "" n "${m}")
  math(EXPR expect "${expect} + ${n}")
endforeach()

string(REPLACE "// @TOKENS@" "${decls}" text "${text}")
string(REPLACE "@EXPECT@" "${expect}" text "${text}")
string(REPLACE "// @FAMILIES@" "${body}" text "${text}")

# Rewrite only on change, so that an unchanged grammar does not rebuild the parser.
set(old "")
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" old)
endif()
if(NOT old STREQUAL text)
  file(WRITE "${OUTPUT}" "${text}")
endif()

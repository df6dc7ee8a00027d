# Each source folder is one static library made of the sources it holds, so that
# adding a file never needs an edit here. Only the source root is an include folder:
# a header is always named with its folder. A folder with no sources yet is an
# INTERFACE library, so dependants can already name it.
function(zyl_library name dir)
  cmake_parse_arguments(ARG "" "" "DEPS;EXCLUDE;EXTRA_SOURCES" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.c)
  foreach(ex IN LISTS ARG_EXCLUDE)
    list(FILTER srcs EXCLUDE REGEX "${ex}")
  endforeach()
  list(APPEND srcs ${ARG_EXTRA_SOURCES})
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS} Threads::Threads)
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS} Threads::Threads)
  endif()
endfunction()

# One test program per test folder, registered with CTest as a few shards (gtest's own
# sharding): a case per process paid the start of a large sanitized program four thousand
# times, most of the suite's time. A folder of slow cases asks for more shards, so that
# they run side by side. Each program runs in a scratch folder of its own
# (tests/support/ScratchWorkDir.cpp), so that the files its tests write never reach the
# build folder all programs start in.
function(zyl_test_folder name dir)
  cmake_parse_arguments(ARG "" "SHARDS" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  if(NOT ARG_SHARDS)
    set(ARG_SHARDS 4)
  endif()
  add_executable(test_${name} ${srcs} ${CMAKE_SOURCE_DIR}/tests/support/ScratchWorkDir.cpp
                 $<TARGET_OBJECTS:zyl_alloc>)
  target_include_directories(test_${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(test_${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main)
  target_compile_definitions(test_${name} PRIVATE
    ZYL_SOURCE_DIR="${CMAKE_SOURCE_DIR}" ZYL_BINARY_DIR="${CMAKE_BINARY_DIR}")
  math(EXPR last "${ARG_SHARDS} - 1")
  foreach(shard RANGE ${last})
    add_test(NAME ${name}/${shard} COMMAND test_${name} WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
    # Sanitizer options a test needs are set by that test (__asan_default_options).
    set_tests_properties(${name}/${shard} PROPERTIES ENVIRONMENT
      "TZ=UTC;GTEST_TOTAL_SHARDS=${ARG_SHARDS};GTEST_SHARD_INDEX=${shard}")
  endforeach()
endfunction()

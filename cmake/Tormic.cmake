# Helpers shared by every folder's CMakeLists.txt.
#
# Layers: every library sits in a layer, and a library may depend only on
# libraries of lower layers (platform layers also on each other):
#   platform -> core -> data -> devices -> schedules -> reports
#   -> core/ui -> data/ui -> devices/ui -> schedules/ui -> reports/ui -> app
# Each CMakeLists.txt names the libraries it uses; nothing is linked by
# default. tormic_check_layers() (run at the end of the configuration) fails
# on a dependency that points the wrong way, and writes the include map that
# the test "layers.includes" compares every #include with.

set(TORMIC_LAYERS
  platform core data devices schedules reports
  core/ui data/ui devices/ui schedules/ui reports/ui app)

# The layer of a folder below src/ ("platform/report/ui" is in "platform").
function(tormic_layer_of folder out)
  if(folder MATCHES "^platform(/|$)")
    set(${out} platform PARENT_SCOPE)
  elseif(folder MATCHES "^([a-z]+/ui)(/|$)")
    set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
  elseif(folder MATCHES "^([a-z]+)(/|$)")
    set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
  else()
    message(FATAL_ERROR "No layer for folder src/${folder}")
  endif()
endfunction()

# Warnings of a target of src/ are errors (TORMIC_WARNINGS_AS_ERRORS, on by
# default in the top CMakeLists.txt).
function(tormic_strict_warnings target)
  if(TORMIC_WARNINGS_AS_ERRORS)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# tormic_library(<name> [DEPS <targets>...])
# A static library from the .cpp/.h files of the current folder, linked with
# the targets named. Translation tables (*.lang) beside them are compiled in
# as Qt resources under ":/lang/<file>".
function(tormic_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c
       ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(NOT sources)
    return()  # a subsystem with no code yet
  endif()
  add_library(${name} STATIC ${sources})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  tormic_strict_warnings(${name})
  # Headers are included by their path below src/ ("core/settings.h").
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  file(GLOB langs CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
       ${CMAKE_CURRENT_SOURCE_DIR}/*.lang)
  if(langs)
    qt_add_resources(${name} "${name}_lang" PREFIX "/lang" FILES ${langs})
  endif()
  file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
  set_target_properties(${name} PROPERTIES TORMIC_FOLDER "${folder}")
  set_property(GLOBAL APPEND PROPERTY TORMIC_LIBRARIES ${name})
endfunction()

# The program libraries among the direct dependencies of a target.
function(tormic_direct_libraries target out)
  get_property(all GLOBAL PROPERTY TORMIC_LIBRARIES)
  get_target_property(links ${target} LINK_LIBRARIES)
  set(result)
  foreach(l IN LISTS links)
    if(l IN_LIST all)
      list(APPEND result ${l})
    endif()
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# Every program library a target reaches through its dependencies.
function(tormic_reachable_libraries target out)
  set(seen)
  set(queue ${target})
  while(queue)
    list(POP_FRONT queue t)
    tormic_direct_libraries(${t} direct)
    foreach(d IN LISTS direct)
      if(NOT d IN_LIST seen)
        list(APPEND seen ${d})
        list(APPEND queue ${d})
      endif()
    endforeach()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# Fails on a dependency against the layer order, and writes the include map:
# one line per library, "<folder> <library> <reachable library folders...>".
function(tormic_check_layers)
  get_property(libs GLOBAL PROPERTY TORMIC_LIBRARIES)
  set(map "")
  foreach(lib IN LISTS libs)
    get_target_property(folder ${lib} TORMIC_FOLDER)
    tormic_layer_of(${folder} layer)
    list(FIND TORMIC_LAYERS ${layer} rank)
    tormic_direct_libraries(${lib} direct)
    foreach(dep IN LISTS direct)
      get_target_property(depFolder ${dep} TORMIC_FOLDER)
      tormic_layer_of(${depFolder} depLayer)
      list(FIND TORMIC_LAYERS ${depLayer} depRank)
      if(depRank GREATER rank OR (depRank EQUAL rank AND NOT layer STREQUAL "platform"))
        message(FATAL_ERROR "${lib} (src/${folder}) must not depend on ${dep} (src/${depFolder}): "
                            "dependencies point from ${layer} only to layers below it.")
      endif()
    endforeach()
    tormic_reachable_libraries(${lib} reach)
    set(reachFolders)
    foreach(r IN LISTS reach)
      get_target_property(rf ${r} TORMIC_FOLDER)
      list(APPEND reachFolders ${rf})
    endforeach()
    list(JOIN reachFolders " " reachText)
    string(APPEND map "${folder} ${lib} ${reachText}\n")
  endforeach()
  file(WRITE ${CMAKE_BINARY_DIR}/layers.map "${map}")
endfunction()

# tormic_tests(LIBS <targets>... [ENVIRONMENT <NAME=value>...])
# One test executable for the *_test.cpp files of the current folder, linked
# with the libraries it tests (and, through them, what they declare), the
# test support it names and GoogleTest. Each test case becomes its own ctest
# test (own process), discovered when ctest runs, with the environment
# variables given beside those every test gets.
function(tormic_tests)
  cmake_parse_arguments(ARG "" "" "LIBS;ENVIRONMENT" ${ARGN})
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  set(target test_${folder})
  add_executable(${target} ${tests})
  set_target_properties(${target} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/bin)
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} tormic_testmain GTest::gtest Qt6::Test)
  # Fixtures shared between test folders are included as "<folder>/<file>.h".
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  set(environment QT_QPA_PLATFORM=offscreen TORMIC_BIN_DIR=${TORMIC_BIN_DIR} TORMIC_SOURCE_DIR=${CMAKE_SOURCE_DIR}
                  ${ARG_ENVIRONMENT})
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST PROPERTIES ENVIRONMENT "${environment}")
endfunction()

# The fuzz targets' sanitizer settings (the test executables carry theirs in
# tests/support/test_main.cpp): a report fails the run, and leaks of the
# libraries they use are suppressed in tests/support/lsan.supp.
set(TORMIC_SANITIZER_ENVIRONMENT
  "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
  "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/support/lsan.supp:print_suppressions=0")

# tormic_memcheck_test(<name> <test target> <gtest filter> [LEAKS])
# Runs one test case of a test executable under valgrind's memcheck, failing
# on any read of uninitialised memory (and, with LEAKS, on memory lost at the
# end): what a normal run cannot see. Left out without valgrind and under the
# sanitizers, which replace the allocator.
function(tormic_memcheck_test name target filter)
  find_program(TORMIC_VALGRIND valgrind)
  if(NOT TORMIC_VALGRIND OR TORMIC_SANITIZE OR TORMIC_FUZZ)
    return()
  endif()
  set(leaks)
  if("LEAKS" IN_LIST ARGN)
    set(leaks --leak-check=full --errors-for-leak-kinds=definite --show-leak-kinds=definite)
  endif()
  add_test(NAME ${name}
           COMMAND ${TORMIC_VALGRIND} -q --error-exitcode=99 ${leaks}
                   --suppressions=${CMAKE_SOURCE_DIR}/tests/support/memcheck.supp
                   $<TARGET_FILE:${target}> --gtest_filter=${filter})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TORMIC_BIN_DIR=${TORMIC_BIN_DIR};TORMIC_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
endfunction()

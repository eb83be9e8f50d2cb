# Reads the targets scripts/run builds, configures a fresh build tree and
# lists what `ninja -n` would build for them. Fails on any step of a test or
# benchmark target, and when the program itself is not in the plan.
#   cmake -DSOURCE_DIR=<tree> -DWORK_DIR=<scratch folder> -DNINJA=<ninja> -P run_builds_program_only.cmake

file(READ ${SOURCE_DIR}/scripts/run run_script)
if(NOT run_script MATCHES "\nscripts/build ([A-Za-z0-9_ -]+)\n")
  message(FATAL_ERROR "scripts/run does not name the targets it builds (scripts/build <targets>)")
endif()
separate_arguments(targets UNIX_COMMAND "${CMAKE_MATCH_1}")

file(REMOVE_RECURSE ${WORK_DIR})
# Without the regeneration rule: in a dry run ninja would stop at re-running
# CMake (its glob check counts as run) and list nothing else.
execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${WORK_DIR} -G Ninja -DCMAKE_SUPPRESS_REGENERATION=ON
                RESULT_VARIABLE failed OUTPUT_QUIET ERROR_VARIABLE errors)
if(failed)
  message(FATAL_ERROR "configuring a fresh tree failed:\n${errors}")
endif()
execute_process(COMMAND ${NINJA} -n ${targets} WORKING_DIRECTORY ${WORK_DIR}
                RESULT_VARIABLE failed OUTPUT_VARIABLE plan ERROR_VARIABLE errors)
file(REMOVE_RECURSE ${WORK_DIR})
if(failed)
  message(FATAL_ERROR "ninja -n ${targets} failed:\n${errors}")
endif()

# Test and benchmark steps name their folders or their targets.
string(REGEX MATCHALL "[^\n]*(tests/|bench/|test_|bench_|testsupport|testmain)[^\n]*" extra "${plan}")
if(extra)
  list(JOIN extra "\n" extra)
  message(FATAL_ERROR "scripts/run (${targets}) would build tests or benchmarks:\n${extra}")
endif()
if(NOT plan MATCHES "executable bin/tormic\n")
  message(FATAL_ERROR "scripts/run (${targets}) would not build the program:\n${plan}")
endif()
message(STATUS "ninja -n ${targets}: the program, its tools and files, nothing of tests or benchmarks")

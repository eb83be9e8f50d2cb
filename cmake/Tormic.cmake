# Helpers shared by every folder's CMakeLists.txt.

# tormic_library(<name> [AFTER_ALL] [DEPS <targets>...])
# A static library from the .cpp/.h files of the current folder. AFTER_ALL
# links every library recorded before it (the subsystem libraries are added
# in dependency order: platform, core, data, devices, schedules, reports). Translation
# tables (*.lang) beside them are compiled in as Qt resources under
# ":/lang/<file>". Every library is recorded so that tests can link them all.
function(tormic_library name)
  cmake_parse_arguments(ARG "AFTER_ALL" "" "DEPS" ${ARGN})
  if(ARG_AFTER_ALL)
    get_property(earlier GLOBAL PROPERTY TORMIC_LIBRARIES)
    list(APPEND ARG_DEPS ${earlier})
  endif()
  file(GLOB sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c
       ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(NOT sources)
    return()  # a subsystem not built yet
  endif()
  add_library(${name} STATIC ${sources})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  file(GLOB langs CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
       ${CMAKE_CURRENT_SOURCE_DIR}/*.lang)
  if(langs)
    qt_add_resources(${name} "${name}_lang" PREFIX "/lang" FILES ${langs})
  endif()
  set_property(GLOBAL APPEND PROPERTY TORMIC_LIBRARIES ${name})
endfunction()

# tormic_tests([LIBS <extra targets>...])
# One test executable per *_test.cpp file of the current folder, linked with
# every program library, the test support library and GoogleTest. Each test
# case becomes its own ctest test (own process), discovered when ctest runs.
function(tormic_tests)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  get_property(libs GLOBAL PROPERTY TORMIC_LIBRARIES)
  list(REVERSE libs)
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  foreach(src IN LISTS tests)
    get_filename_component(stem ${src} NAME_WE)
    string(REGEX REPLACE "_test$" "" stem ${stem})
    set(target test_${folder}_${stem})
    add_executable(${target} ${src})
    set_target_properties(${target} PROPERTIES
      RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/bin)
    target_link_libraries(${target} PRIVATE ${ARG_LIBS} tormic_testsupport ${libs}
                          GTest::gtest Qt6::Test)
    gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST
      PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TORMIC_BIN_DIR=${TORMIC_BIN_DIR};TORMIC_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
  endforeach()
endfunction()

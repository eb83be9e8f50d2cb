cmake_minimum_required(VERSION 3.25)
# Compares every #include "<folder>/<file>.h" of the sources with the
# libraries each library may use, since a header used only for its inline
# code or declarations never fails to link.
#   cmake -DSOURCE_DIR=<dir holding src/> -DMAP=<layers.map> -P check_includes.cmake
# The map (written by tormic_check_layers) has one line per library:
# "<folder below src> <library> <folders of the libraries it reaches...>".
# Prints every include that points to a library not reached, and fails.

file(STRINGS ${MAP} lines)
set(folders)
foreach(line IN LISTS lines)
  string(REPLACE " " ";" fields "${line}")
  list(POP_FRONT fields folder lib)
  list(APPEND folders ${folder})
  set(reach_${folder} ${fields})
endforeach()

# The library folder a path below src/ belongs to: the longest listed folder
# that holds it ("" when none does).
function(owner_of path out)
  set(best "")
  string(LENGTH "" bestLength)
  foreach(f IN LISTS folders)
    if(path STREQUAL f OR path MATCHES "^${f}/")
      string(LENGTH "${f}" len)
      if(len GREATER bestLength)
        set(best ${f})
        set(bestLength ${len})
      endif()
    endif()
  endforeach()
  set(${out} "${best}" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR}/src
     ${SOURCE_DIR}/src/*.h ${SOURCE_DIR}/src/*.cpp ${SOURCE_DIR}/src/*.c)
set(faults 0)
foreach(source IN LISTS sources)
  get_filename_component(dir ${source} DIRECTORY)
  owner_of("${dir}" owner)
  if(owner STREQUAL "")
    message("src/${source}: its folder belongs to no library")
    math(EXPR faults "${faults} + 1")
    continue()
  endif()
  file(STRINGS ${SOURCE_DIR}/src/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\"")
  foreach(include IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" header "${include}")
    get_filename_component(headerDir ${header} DIRECTORY)
    if(headerDir STREQUAL "")
      continue()  # beside the file
    endif()
    owner_of("${headerDir}" target)
    if(target STREQUAL "" OR target STREQUAL owner OR target IN_LIST reach_${owner})
      continue()
    endif()
    message("src/${source}: includes \"${header}\" of src/${target}, which src/${owner} does not use")
    math(EXPR faults "${faults} + 1")
  endforeach()
endforeach()

if(faults GREATER 0)
  message(FATAL_ERROR "${faults} include(s) against the layers")
endif()
list(LENGTH sources count)
message("includes of ${count} files follow the layers")

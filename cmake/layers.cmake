# Helpers for declaring the layers of the code.

# tidemates_glob(<variable> <folder>...): every .cpp file below the folders, noticed when one is added.
function(tidemates_glob variable)
  list(TRANSFORM ARGN APPEND /*.cpp)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${ARGN})
  set(${variable} ${sources} PARENT_SCOPE)
endfunction()

# tidemates_layer(<name> FOLDERS <folder>... [EXCLUDE <regex>])
#
# The library tidemates_<name>, made of folders below the current one. Its include path shows only those folders, so
# an include that points the wrong way does not compile. Every object file reaches the programs that link it, because
# components and commands register themselves.
function(tidemates_layer name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" EXCLUDE FOLDERS)
  set(view ${CMAKE_BINARY_DIR}/layers/${name})
  foreach(folder IN LISTS arg_FOLDERS)
    get_filename_component(parent ${view}/${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR}/${folder} ${view}/${folder} SYMBOLIC)
  endforeach()

  tidemates_glob(sources ${arg_FOLDERS})
  if(arg_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${arg_EXCLUDE}")
  endif()
  add_library(tidemates_${name} OBJECT ${sources} ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  target_include_directories(tidemates_${name} PUBLIC ${view})
  target_sources(tidemates_${name} INTERFACE $<TARGET_OBJECTS:tidemates_${name}>)
endfunction()

# Adds each folder that matches a pattern and has a CMakeLists.txt.
function(tidemates_add_subdirectories)
  foreach(pattern IN LISTS ARGN)
    file(GLOB lists CONFIGURE_DEPENDS ${pattern}/CMakeLists.txt)
    foreach(list IN LISTS lists)
      get_filename_component(folder ${list} DIRECTORY)
      add_subdirectory(${folder})
    endforeach()
  endforeach()
endfunction()

# What nearly every file needs, compiled once for each layer.
set(TIDEMATES_COMMON_HEADERS <algorithm> <chrono> <deque> <filesystem> <functional> <map> <memory> <optional> <set>
    <span> <string> <unordered_map> <variant> <vector> <fmt/format.h> [["engine/base/schema.h"]])
set(TIDEMATES_ENGINE_HEADERS ${TIDEMATES_COMMON_HEADERS} [["engine/scene/component.h"]])

# tidemates_check_includes(<target>...): the targets compile only once every include of src/ and server/ points the
# way that the layers allow (cmake/check_includes.cmake), so that a wrong one fails with the rule and not as a file
# that the compiler cannot find.
function(tidemates_check_includes)
  file(GLOB_RECURSE code CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*.h ${CMAKE_SOURCE_DIR}/src/*.cpp
       ${CMAKE_SOURCE_DIR}/server/*.h ${CMAKE_SOURCE_DIR}/server/*.cpp)
  set(script ${CMAKE_SOURCE_DIR}/cmake/check_includes.cmake)
  set(stamp ${CMAKE_BINARY_DIR}/includes_checked.stamp)
  add_custom_command(OUTPUT ${stamp} DEPENDS ${code} ${script}
                     COMMAND ${CMAKE_COMMAND} -DROOT=${CMAKE_SOURCE_DIR} -P ${script}
                     COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
                     COMMENT "Checking the direction of the includes" VERBATIM)
  add_custom_target(checked_includes DEPENDS ${stamp})
  foreach(target IN LISTS ARGN)
    add_dependencies(${target} checked_includes)
  endforeach()
endfunction()

# cmake -DROOT=<source folder> -P check_includes.cmake
#
# Fails on an include that points the wrong way, naming the file, the line and the rule, before the compiler would
# only find no such file (docs/architecture.md). Includes point one way: app -> game -> services -> engine -> base, and
# server -> engine/base and engine/net. Within the game, a header of core, which the others stand on, includes none of
# theirs.
cmake_minimum_required(VERSION 3.25)

set(game_folders core story characters home economy online integrations)
list(JOIN game_folders "|" game)

# rule: <regex of the files, from the source folder> <regex of the includes they may make> <who> <what to do>
set(rules
    "^src/engine/base/" "^engine/base/"
    "the engine's base" "it sees only engine/base: move the code up, or pass what it needs in"
    "^src/engine/net/[^/]+\\.cpp$" "^engine/(base|net)/"
    "the engine's requests, which the server shares," "they see only engine/base and engine/net"
    "^src/engine/" "^engine/"
    "the engine" "it knows nothing of the game or the services: move the code up into them, or give the engine an interface or an event that they fill"
    "^src/services/" "^(engine|services)/"
    "a service" "services see only the engine: let the game call the service, or listen to an event of it"
    "^src/story/runtime/" "^(engine/base|story/runtime)/"
    "the story runtime" "it stands alone beside engine/base: hand it what it needs through its own interfaces"
    "^src/(${game})/" "^(engine|services|${game})/"
    "the game" "app/ chooses the platform and services and stands above the game: pass what is needed down"
    "^server/" "^(engine/base|engine/net|server)/"
    "the server" "it sees only engine/base and engine/net")

file(GLOB_RECURSE files RELATIVE ${ROOT} ${ROOT}/src/*.h ${ROOT}/src/*.cpp ${ROOT}/server/*.h ${ROOT}/server/*.cpp)
set(faults "")
foreach(file IN LISTS files)
  set(allowed "")
  set(rule_index -1)
  list(LENGTH rules count)
  foreach(at RANGE 0 ${count} 4)
    if(at GREATER_EQUAL count)
      break()
    endif()
    list(GET rules ${at} pattern)
    if(file MATCHES "${pattern}")
      set(rule_index ${at})
      break()
    endif()
  endforeach()
  if(rule_index EQUAL -1)
    continue()
  endif()
  math(EXPR next "${rule_index} + 1")
  list(GET rules ${next} allowed)
  math(EXPR next "${rule_index} + 2")
  list(GET rules ${next} who)
  math(EXPR next "${rule_index} + 3")
  list(GET rules ${next} advice)
  set(core_header FALSE)
  if(file MATCHES "^src/core/.*\\.h$")
    set(core_header TRUE)
  endif()

  file(STRINGS ${ROOT}/${file} lines)
  set(line_number 0)
  foreach(line IN LISTS lines)
    math(EXPR line_number "${line_number} + 1")
    if(NOT line MATCHES "^#include \"([^\"]+)\"")
      continue()
    endif()
    set(included ${CMAKE_MATCH_1})
    # Within its own folder, a file includes a neighbour by name alone.
    if(NOT included MATCHES "/")
      continue()
    endif()
    if(NOT included MATCHES "${allowed}")
      string(APPEND faults "${file}:${line_number}: error: ${who} includes \"${included}\", a header of a layer above it. "
             "Includes point one way, app -> game -> services -> engine; ${advice} (docs/architecture.md)\n")
    elseif(core_header AND included MATCHES "^(story|characters|home|economy|online|integrations)/")
      string(APPEND faults "${file}:${line_number}: error: a header of core includes \"${included}\". The other game "
             "folders stand on core, so its headers include none of theirs: declare the type here "
             "(class Name;) and include the header in the .cpp (docs/architecture.md#the-game-folders)\n")
    endif()
  endforeach()
endforeach()

if(faults)
  # As it stands, so that each fault keeps its line.
  message(NOTICE "${faults}")
  message(FATAL_ERROR "Includes point the wrong way")
endif()

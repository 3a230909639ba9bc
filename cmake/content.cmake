# Turns content/ into the files that the game reads.
#
#   content/builtin/X               share/tidemates/builtin/X
#   content/books/KEY/X             bundles/books/KEY/Books/BooksData/KEY/X   (a bundle before it is packed)
#   content/server/bundles/NAME/X   bundles/NAME/X
#   content/server/banners/X        share/tidemates/server/content/banners/X  (in the content bucket)
#   content/server/banners/bundled_X  bundles/game/banners/banners/banner_X
#   content/server/X                share/tidemates/server/X
#
# An SVG can include only what lies in its own folder or below, so a book's covers and maps are drawn beside its scenery:
#
#   content/books/KEY/Art/cover_X   share/tidemates/builtin/Books/Covers/KEY/X
#   content/books/KEY/Art/map_X     bundles/books/KEY/Books/BooksData/KEY/Scenes/OpenVilla/X
#
# A map's pin for N portraits, content/books/KEY/Navigation/pin_N, is staged as "_group pin N".
#
# An SVG becomes a PNG of its own width and height, and other known kinds are copied. A file or folder whose name
# starts with "_" is only a source for others, unless it is an XML file. Tools add what they generate with tidemates_add_content.

set(TIDEMATES_CONTENT ${CMAKE_SOURCE_DIR}/content)
set(TIDEMATES_SHARE ${CMAKE_BINARY_DIR}/share/tidemates)
set(TIDEMATES_BUNDLES ${CMAKE_BINARY_DIR}/bundles)

# Everything that a running game needs.
add_custom_target(content ALL)
add_custom_target(own_content)
if(TIDEMATES_CONTENT_FROM)
  file(CREATE_LINK ${TIDEMATES_CONTENT_FROM}/share ${CMAKE_BINARY_DIR}/share SYMBOLIC)
else()
  add_dependencies(content own_content)
endif()

# tidemates_staged_path(<variable> <file under content/>): where that file goes.
function(tidemates_staged_path variable source)
  file(RELATIVE_PATH path ${TIDEMATES_CONTENT} ${source})
  string(REGEX REPLACE "^books/([^/]+)/Art/cover_" "builtin/Books/Covers/\\1/" path ${path})
  string(REGEX REPLACE "^(books/[^/]+)/Art/map_" "\\1/Scenes/OpenVilla/" path ${path})
  string(REGEX REPLACE "^server/banners/bundled_" "server/bundles/game/banners/banners/banner_" path ${path})
  string(REGEX REPLACE "/Navigation/pin_" "/Navigation/_group pin " path "${path}")
  string(REGEX REPLACE "^server/banners/" "server/content/banners/" path ${path})
  if(path MATCHES "^books/([^/]+)/(.*)")
    set(staged ${TIDEMATES_BUNDLES}/books/${CMAKE_MATCH_1}/Books/BooksData/${CMAKE_MATCH_1}/${CMAKE_MATCH_2})
  elseif(path MATCHES "^server/bundles/(.*)")
    set(staged ${TIDEMATES_BUNDLES}/${CMAKE_MATCH_1})
  else()
    set(staged ${TIDEMATES_SHARE}/${path})
  endif()
  set(${variable} ${staged} PARENT_SCOPE)
endfunction()

# tidemates_add_content(<target> <file>...): makes the outputs of this folder's custom commands part of `content`.
function(tidemates_add_content target)
  add_custom_target(${target} DEPENDS ${ARGN})
  add_dependencies(own_content ${target})
  set_property(GLOBAL APPEND PROPERTY TIDEMATES_CONTENT_TARGETS ${target})
  set_property(GLOBAL APPEND PROPERTY TIDEMATES_CONTENT_FILES ${ARGN})
endfunction()

function(tidemates_stage_copy source staged)
  add_custom_command(OUTPUT ${staged} DEPENDS ${source} COMMAND cp ${source} ${staged} COMMENT "Staging ${staged}" VERBATIM)
endfunction()

function(tidemates_stage_sources)
  set(patterns svg xml json csv txt)
  list(TRANSFORM patterns PREPEND ${TIDEMATES_CONTENT}/*.)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS RELATIVE ${TIDEMATES_CONTENT} ${patterns})
  list(FILTER sources INCLUDE REGEX "^(builtin|books|server)/")
  list(FILTER sources EXCLUDE REGEX "/_([^/]*/|[^/]*[.](svg|json|csv|txt)$)")
  list(TRANSFORM sources PREPEND ${TIDEMATES_CONTENT}/)
  foreach(source IN LISTS sources)
    tidemates_staged_path(staged ${source})
    if(source MATCHES "\\.svg$")
      string(REGEX REPLACE "svg$" png staged ${staged})
      get_filename_component(folder ${source} DIRECTORY)
      file(GLOB parts LIST_DIRECTORIES false ${folder}/_* ${folder}/_*/*)
      add_custom_command(OUTPUT ${staged} DEPENDS ${source} ${parts} COMMAND ${RSVG_CONVERT} ${source} -o ${staged}
                         COMMENT "Drawing ${staged}" VERBATIM)
    else()
      tidemates_stage_copy(${source} ${staged})
    endif()
    list(APPEND outputs ${staged})
  endforeach()
  # Sunmere's map is also built in, for a book that has none.
  foreach(time day night)
    tidemates_staged_path(map ${TIDEMATES_CONTENT}/books/sunmere_4/Art/map_Villa_${time}.png)
    set(staged "${TIDEMATES_SHARE}/builtin/Books/BooksData/sunmere_4/Scenes/Backgrounds/SN1S4_main_openVilla_${time} 2048x2048.png")
    tidemates_stage_copy(${map} ${staged})
    list(APPEND outputs ${staged})
  endforeach()
  # The server offers each book's list of debug variables, so that testers can get a newer one than the bundle's.
  list(FILTER sources INCLUDE REGEX "/debugVarInfo\\.json$")
  foreach(source IN LISTS sources)
    file(RELATIVE_PATH path ${TIDEMATES_CONTENT}/books ${source})
    tidemates_stage_copy(${source} ${TIDEMATES_SHARE}/server/debug/${path})
    list(APPEND outputs ${TIDEMATES_SHARE}/server/debug/${path})
  endforeach()
  tidemates_add_content(staged_sources ${outputs})
endfunction()

function(tidemates_stage_fonts)
  set(names title body body_bold body_italic emoji)
  set(files Quicksand-Bold.ttf Inter-Medium.otf Inter-Bold.otf Inter-MediumItalic.otf NotoColorEmoji.ttf)
  foreach(name file IN ZIP_LISTS names files)
    find_file(FONT_${name} ${file} PATHS /usr/share/fonts REQUIRED
              PATH_SUFFIXES truetype/quicksand opentype/inter truetype/noto)
    get_filename_component(extension ${file} EXT)
    set(staged ${TIDEMATES_SHARE}/builtin/fonts/${name}${extension})
    tidemates_stage_copy(${FONT_${name}} ${staged})
    list(APPEND outputs ${staged})
  endforeach()
  tidemates_add_content(staged_fonts ${outputs})
endfunction()

# Deletes what an earlier configuration staged and this one does not.
function(tidemates_finish_content)
  get_property(files GLOBAL PROPERTY TIDEMATES_CONTENT_FILES)
  set(record ${CMAKE_BINARY_DIR}/staged_files.txt)
  if(EXISTS ${record})
    file(READ ${record} stale)
    list(REMOVE_ITEM stale ${files})
    if(stale)
      file(REMOVE ${stale})
    endif()
  endif()
  file(WRITE ${record} "${files}")
  # A book taken out of content/books leaves no bundle to pack or check.
  file(GLOB staged_books LIST_DIRECTORIES true ${TIDEMATES_BUNDLES}/books/*)
  foreach(staged IN LISTS staged_books)
    get_filename_component(key ${staged} NAME)
    if(NOT IS_DIRECTORY ${TIDEMATES_CONTENT}/books/${key})
      file(REMOVE_RECURSE ${staged} ${TIDEMATES_SHARE}/builtin/Books/Covers/${key})
    endif()
  endforeach()
endfunction()

tidemates_stage_sources()
tidemates_stage_fonts()

# Packs what has been staged for the bundles; docs/content.md says where they go. Included after all that adds content.

get_property(targets GLOBAL PROPERTY TIDEMATES_CONTENT_TARGETS)
get_property(inputs GLOBAL PROPERTY TIDEMATES_CONTENT_FILES)
list(FILTER inputs EXCLUDE REGEX "/share/tidemates/")

# It changes when a file leaves a bundle.
set(listing ${CMAKE_BINARY_DIR}/bundled_files.txt)
file(GENERATE OUTPUT ${listing} CONTENT "${inputs}")

set(stamp ${CMAKE_BINARY_DIR}/bundles.stamp)
add_custom_command(OUTPUT ${stamp} DEPENDS tidemates-pack ${TIDEMATES_CONTENT}/bundles.json ${listing} ${inputs}
                   COMMAND tidemates-pack ${TIDEMATES_CONTENT}/bundles.json ${TIDEMATES_BUNDLES} ${TIDEMATES_SHARE}
                   COMMAND touch ${stamp}
                   COMMENT "Packing the bundles" VERBATIM)
add_custom_target(packed_bundles DEPENDS ${stamp})
add_dependencies(packed_bundles ${targets})
add_dependencies(own_content packed_bundles)

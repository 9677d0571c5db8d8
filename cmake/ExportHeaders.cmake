# SPDX-License-Identifier: MIT
# commarea_export_headers(TARGET LAYER): the headers among TARGET's sources are reached as
# "LAYER/name.h" by TARGET and by whatever links it, and by nothing else. Every library
# exports only its own headers this way, so an include across layers finds no file.
function(commarea_export_headers target layer)
    set(root ${CMAKE_BINARY_DIR}/include/${target})
    file(MAKE_DIRECTORY ${root}/${layer})
    get_target_property(sources ${target} SOURCES)
    foreach(source IN LISTS sources)
        if(source MATCHES "\\.h$" AND NOT IS_ABSOLUTE source)
            get_filename_component(name ${source} NAME)
            file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR}/${source} ${root}/${layer}/${name}
                 SYMBOLIC)
        endif()
    endforeach()
    target_include_directories(${target} PUBLIC ${root})
endfunction()

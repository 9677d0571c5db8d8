# SPDX-License-Identifier: MIT
# commarea_export_headers(TARGET LAYER [PRIVATE HEADER...]): the headers among TARGET's sources
# are reached as "LAYER/name.h" by TARGET and by whatever links it, and by nothing else. Every
# library exports only its own headers this way, so an include across layers finds no file.
# The headers named after PRIVATE are the library's own parts: TARGET reaches them the same
# way, and whatever links it finds no such file.
function(commarea_export_headers target layer)
    cmake_parse_arguments(PARSE_ARGV 2 EXPORT "" "" "PRIVATE")
    set(public_root ${CMAKE_BINARY_DIR}/include/${target})
    set(private_root ${CMAKE_BINARY_DIR}/include-private/${target})
    file(MAKE_DIRECTORY ${public_root}/${layer})
    get_target_property(sources ${target} SOURCES)
    foreach(source IN LISTS sources)
        if(source MATCHES "\\.h$" AND NOT IS_ABSOLUTE source)
            get_filename_component(name ${source} NAME)
            set(root ${public_root})
            if(source IN_LIST EXPORT_PRIVATE)
                set(root ${private_root})
                file(MAKE_DIRECTORY ${private_root}/${layer})
            endif()
            file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR}/${source} ${root}/${layer}/${name}
                 SYMBOLIC)
        endif()
    endforeach()
    target_include_directories(${target} PUBLIC ${public_root})
    if(EXPORT_PRIVATE)
        target_include_directories(${target} PRIVATE ${private_root})
    endif()
    set_target_properties(${target} PROPERTIES COMMAREA_PRIVATE_HEADERS "${EXPORT_PRIVATE}"
                                               COMMAREA_LAYER ${layer})
endfunction()

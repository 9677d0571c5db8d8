# SPDX-License-Identifier: MIT
# commarea_add_cobol_program(TARGET SOURCE [COBC-OPTION...]): compiles a COBOL program
# against the shipped copybook, with binary truncation off so that S9(4) COMP holds the
# whole halfword range. The program's path is in the target's PROGRAM property.
find_program(COBC cobc REQUIRED)
set(COMMAREA_COPYBOOK_DIR ${CMAKE_SOURCE_DIR}/src/components)

function(commarea_add_cobol_program target source)
    get_filename_component(name ${source} NAME_WE)
    set(program ${CMAKE_CURRENT_BINARY_DIR}/${name})
    add_custom_command(
        OUTPUT ${program}
        COMMAND ${COBC} -x ${ARGN} -fno-binary-truncate -I ${COMMAREA_COPYBOOK_DIR}
                -o ${program} ${CMAKE_CURRENT_SOURCE_DIR}/${source}
        DEPENDS ${source} ${COMMAREA_COPYBOOK_DIR}/sample_commarea.cpy
        WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
        COMMENT "Compiling the COBOL program ${name}"
        VERBATIM)
    add_custom_target(${target} DEPENDS ${program})
    set_target_properties(${target} PROPERTIES PROGRAM ${program})
endfunction()

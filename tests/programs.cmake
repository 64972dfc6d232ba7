# zappling_require_programs(<tests> <program>...): stops the configuration, naming the Debian
# package, when a program that these tests call is missing. Each folder of tests asks for the
# programs of its own tests only, so that a preset configures wherever its own tests can run;
# tests/programs.txt names each program's package, for this message and for scripts/test, which
# installs them.
include_guard(GLOBAL)

set(ZAPPLING_PROGRAMS_TXT ${CMAKE_CURRENT_LIST_DIR}/programs.txt)

# The package that tests/programs.txt names for <program>, into <variable>; empty if none.
function(zappling_package_of program variable)
    file(STRINGS ${ZAPPLING_PROGRAMS_TXT} lines REGEX "^[^#]")
    foreach(line IN LISTS lines)
        string(REGEX MATCHALL "[^ ]+" words "${line}")
        list(POP_FRONT words package)
        if(program IN_LIST words)
            set(${variable} ${package} PARENT_SCOPE)
            return()
        endif()
    endforeach()
    set(${variable} "" PARENT_SCOPE)
endfunction()

function(zappling_require_programs tests)
    foreach(program IN LISTS ARGN)
        zappling_package_of(${program} package)
        if(NOT package)
            message(FATAL_ERROR "The ${tests} call ${program}, which tests/programs.txt does not "
                                "list: add it there with its Debian package")
        endif()
        find_program(ZAPPLING_NEEDS_${program} ${program})
        if(NOT ZAPPLING_NEEDS_${program})
            message(FATAL_ERROR "The ${tests} need ${program}, from Debian's package ${package}: "
                                "scripts/test installs it, or run: apt-get install ${package}")
        endif()
    endforeach()
endfunction()

# Fails the build when a name of the waiting stack (waiting_stack.txt) matches no function of the
# game's code as the compiler left it, before the optimiser inlines anything: a name written
# wrongly would otherwise match nothing, and the function it was meant for would stay unable to
# wait the day the optimiser stops inlining it. Names as the optimiser lists them are demangled
# C++, a template's with its return type first; * stands for any run of characters.
# Usage: cmake -D nm=... -D list=waiting_stack.txt -D "code=<objects and libraries>" -P ...
execute_process(COMMAND ${nm} --demangle --defined-only --format=just-symbols ${code}
                OUTPUT_VARIABLE functions COMMAND_ERROR_IS_FATAL ANY)
# One name a line, matched whole: a name holds brackets and semicolons that a CMake list would
# take apart.
set(functions "\n${functions}")
file(STRINGS ${list} names)
set(unmatched)
foreach(name IN LISTS names)
    # The page's way in is written by Emscripten at link time: no object holds it.
    if(name MATCHES "^dynCall_")
        continue()
    endif()
    string(REGEX REPLACE "([][+.?()^$|\\\\{}])" "\\\\\\1" pattern "${name}")
    string(REPLACE "*" "[^\n]*" pattern "${pattern}")
    if(NOT functions MATCHES "\n${pattern}\n")
        list(APPEND unmatched "${name}")
    endif()
endforeach()
if(unmatched)
    list(JOIN unmatched "\n  " lines)
    message(FATAL_ERROR "These names of ${list} match no function of the game:\n  ${lines}")
endif()

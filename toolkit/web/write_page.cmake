# Writes the page's HTML: the template with the start scene, as the scene definition starts it,
# and the script that fits the window and keeps the first presses (start.js) written into it.
# Usage: cmake -D node=... -D writer=... -D template=... -D start_script=... -D page=... -P write_page.cmake
execute_process(COMMAND ${node} ${writer} OUTPUT_VARIABLE start_scene COMMAND_ERROR_IS_FATAL ANY)
file(READ ${template} html)
file(READ ${start_script} script)
foreach(marker IN ITEMS "<!-- the start scene -->\n" "<!-- start.js -->\n")
    string(FIND "${html}" "${marker}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "${template} has no ${marker}")
    endif()
endforeach()
string(REGEX REPLACE "(^|\n)[ ]*//[^\n]*" "" script "${script}")
string(REPLACE "<!-- the start scene -->\n" "${start_scene}" html "${html}")
string(REPLACE "<!-- start.js -->\n" "${script}" html "${html}")
# The comments are for the page's readers here, not for the browser, which gets the page before
# the first bird: those of its styles and its HTML, and the lines of start.js that are comments
# alone (above).
string(REGEX REPLACE "/\\*[^*]*\\*+([^/*][^*]*\\*+)*/\n?" "" html "${html}")
string(REGEX REPLACE "<!--([^-]|-[^-])*-->\n?" "" html "${html}")
file(WRITE ${page} "${html}")

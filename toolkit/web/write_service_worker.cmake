# Writes the site's service worker (sw.js) from its template: the list of the site's files, and a
# build name that changes whenever any of them does.
# Usage: cmake -D site=... -D template=... -P write_service_worker.cmake
file(GLOB_RECURSE files RELATIVE ${site} ${site}/*)
list(REMOVE_ITEM files sw.js)
# The compressed copies are the same files as a server sends them: no page asks for them by name.
list(FILTER files EXCLUDE REGEX "[.](gz|br)$")
list(SORT files)
set(hashes "")
set(FILES "'./'")
foreach(file IN LISTS files)
    file(SHA256 ${site}/${file} hash)
    string(APPEND hashes "${file} ${hash}\n")
    string(APPEND FILES ", '${file}'")
endforeach()
string(SHA256 build "${hashes}")
string(SUBSTRING ${build} 0 16 BUILD)
configure_file(${template} ${site}/sw.js @ONLY)

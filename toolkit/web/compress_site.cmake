# Leaves a gzip and a brotli copy beside each file of the site that compression shrinks (the
# pictures are WebP and PNG, compressed already), for a server that sends a browser the copy it
# accepts (scripts/serve_site.py). Made once per build at the highest levels, where a server
# compressing on the fly would trade size for speed; gzip -n keeps no name or time, so that two
# builds of the same files give the same bytes.
# Usage: cmake -D site=... -D brotli=... -P compress_site.cmake
file(GLOB_RECURSE files ${site}/*.html ${site}/*.js ${site}/*.json ${site}/*.wasm)
foreach(file IN LISTS files)
    execute_process(COMMAND gzip -9 -n -k -f ${file} COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND ${brotli} -q 11 -k -f ${file} COMMAND_ERROR_IS_FATAL ANY)
endforeach()

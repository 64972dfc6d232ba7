# Emscripten's compiler sees only its own system root, which holds no Debian package. The core's
# two header-only libraries serve it all the same from Debian's include folder, searched after
# Emscripten's own C and C++ headers so that none of the host's C library stands in for those.
find_path(ZAPPLING_FAST_FLOAT_HEADERS fast_float/fast_float.h PATHS /usr/include
          NO_CMAKE_FIND_ROOT_PATH REQUIRED)
find_path(ZAPPLING_FMT_HEADERS fmt/format.h PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(headers -idirafter${ZAPPLING_FAST_FLOAT_HEADERS} -idirafter${ZAPPLING_FMT_HEADERS})
list(REMOVE_DUPLICATES headers)
target_compile_options(zappling_core PRIVATE ${headers})
target_compile_definitions(zappling_core PRIVATE FMT_HEADER_ONLY)

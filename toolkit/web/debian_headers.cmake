# Emscripten's compiler sees only its own system root, which holds no Debian package. The core's
# header-only fmt serves it all the same from Debian's include folder, searched after
# Emscripten's own C and C++ headers so that none of the host's C library stands in for those.
find_path(ZAPPLING_FMT_HEADERS fmt/format.h PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
target_compile_options(zappling_core PRIVATE -idirafter${ZAPPLING_FMT_HEADERS})
target_compile_definitions(zappling_core PRIVATE FMT_HEADER_ONLY)

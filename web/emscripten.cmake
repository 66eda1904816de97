# The page's build: the same project compiled by Emscripten into page/ of the build folder (index.html,
# ovaldemo.js, ovaldemo.wasm and the font's data). Only what the browser cannot have changes: no SDL window
# (the canvas is the front end), no libpng (stb_image_write from Debian's libstb-dev), no shared library,
# and no tests or benchmarks, which run natively.
set(OVALDEMO_WITH_SDL OFF)
set(OVALDEMO_TESTS OFF)
set(OVALDEMO_BENCH OFF)
set(OVALDEMO_FUZZ OFF)
# Emscripten's platform file names no way to take an archive whole; its linker takes the usual one.
set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)
# Debian's stb headers; only their folder, so that the host's other headers stay out of the build.
set(OVALDEMO_STB_INCLUDE /usr/include/stb CACHE PATH "Folder of stb_image_write.h (Debian: libstb-dev)")
if(NOT EXISTS ${OVALDEMO_STB_INCLUDE}/stb_image_write.h)
  message(FATAL_ERROR "stb_image_write.h is not in ${OVALDEMO_STB_INCLUDE}: install the Debian package "
                      "libstb-dev, or set OVALDEMO_STB_INCLUDE")
endif()
# Built for size: of the demo's WebAssembly -Oz made 459 KB, -Os 467 KB and -O3 524 KB (the page's
# first load is what a user waits for; its work between inputs is far from a frame's time either way).
add_compile_options($<$<CONFIG:Release>:-Oz>)
add_link_options($<$<CONFIG:Release>:-Oz>)

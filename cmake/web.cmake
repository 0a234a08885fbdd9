# The WebAssembly build, configured with emscripten's toolchain by
# scripts/web.sh: the program without what a browser cannot have (the
# window and virtual printer modules, run-time modules, printing through a
# command), built as
#   kosmora.js   the headless front-end and --positions, run under node;
# the stb codecs stand in for zlib and libpng; giflib is built from the
# source of Debian's package (scripts/giflib_source.sh).
set(KOSMORA_WEB_DIR ${CMAKE_SOURCE_DIR}/src/platform/frontend/web)
# The stand-ins for the libraries it has none of, outside src/ and below
# every room that includes them (the emulated PC, the virtual printer).
set(KOSMORA_COMPAT_DIR ${CMAKE_SOURCE_DIR}/compat)
set(KOSMORA_GIFLIB_DIR ${CMAKE_SOURCE_DIR}/build/giflib CACHE PATH "giflib's source")
enable_language(C)
add_library(kosmora_giflib STATIC ${KOSMORA_GIFLIB_DIR}/egif_lib.c ${KOSMORA_GIFLIB_DIR}/dgif_lib.c
  ${KOSMORA_GIFLIB_DIR}/gif_err.c ${KOSMORA_GIFLIB_DIR}/gif_hash.c
  ${KOSMORA_GIFLIB_DIR}/gifalloc.c ${KOSMORA_GIFLIB_DIR}/openbsd-reallocarray.c)
target_include_directories(kosmora_giflib SYSTEM PUBLIC ${KOSMORA_GIFLIB_DIR})
target_compile_options(kosmora_giflib PRIVATE -w)  # not our code
set(KOSMORA_STB_DIR /usr/include/stb CACHE PATH "Where the stb headers are")

file(GLOB_RECURSE KOSMORA_CORE_SOURCES CONFIGURE_DEPENDS src/*.cpp)
list(FILTER KOSMORA_CORE_SOURCES EXCLUDE REGEX "/src/platform/frontend/(sdl|web)/|/src/vprinter/")
add_library(kosmora_core STATIC ${KOSMORA_CORE_SOURCES} ${KOSMORA_COMPAT_DIR}/compat.cpp)
target_include_directories(kosmora_core PUBLIC src ${KOSMORA_COMPAT_DIR})
target_include_directories(kosmora_core SYSTEM PRIVATE ${KOSMORA_STB_DIR})
target_compile_options(kosmora_core PUBLIC -fexceptions)
target_link_libraries(kosmora_core PUBLIC kosmora_giflib)

# main and the command-line tools beside it, as in the native program.
file(GLOB KOSMORA_APP_SOURCES CONFIGURE_DEPENDS app/*.cpp)
add_executable(kosmora ${KOSMORA_APP_SOURCES})
target_link_libraries(kosmora PRIVATE kosmora_core)
target_link_options(kosmora PRIVATE -fexceptions -sNODERAWFS=1 -sENVIRONMENT=node
  -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1
  -sWASM_ASYNC_COMPILATION=0)

# The virtual printer's reader, which the page and its tests hold.
set(KOSMORA_READER_SOURCES src/vprinter/reader.cpp src/vprinter/page.cpp
  src/vprinter/page_builder.cpp src/vprinter/pcl_reader.cpp src/vprinter/escp_reader.cpp)

# The page's PDF pages of printer streams under node, as natively
# (tests/web/node_headless.sh compares the two).
add_executable(kosmora_pdf_pages tests/web/pdf_pages.cpp ${KOSMORA_READER_SOURCES}
  src/vprinter/plain_pdf.cpp)
target_link_libraries(kosmora_pdf_pages PRIVATE kosmora_core)
target_link_options(kosmora_pdf_pages PRIVATE -fexceptions -sNODERAWFS=1 -sENVIRONMENT=node
  -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1 -sWASM_ASYNC_COMPILATION=0)

# build/web/kosmora: the program under node, with the native command line.
file(WRITE ${CMAKE_BINARY_DIR}/kosmora
  "#!/bin/sh\n# KOSMORA's WebAssembly build under node.\n"
  "exec node \"$(dirname \"$0\")/kosmora.js\" \"$@\"\n")
file(CHMOD ${CMAKE_BINARY_DIR}/kosmora
  PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ
  WORLD_EXECUTE)

# The page: kosmora-web.js, kosmora-web.wasm and the data package
# kosmora-web.data (the shipped data files and the two console fonts),
# linked into page/ and put into site/ under names with their content's
# hash, beside index.html, the service worker and the manifest
# (cmake/web_site.cmake); site/ is served as it is by any web server. Its print jobs
# are also read into pages by the virtual printer's reader and written as
# PDF without cairo. The program's key
# reads and delays wait for the page (asyncify); exceptions stay
# JavaScript-based, as above.
set(KOSMORA_SITE_DIR ${CMAKE_BINARY_DIR}/site)
set(KOSMORA_PAGE_DIR ${CMAKE_BINARY_DIR}/page)
add_executable(kosmora_web app/web/main.cpp app/web/events_table.cpp
  ${KOSMORA_WEB_DIR}/web_frontend.cpp ${KOSMORA_WEB_DIR}/web_keys.cpp ${KOSMORA_READER_SOURCES}
  src/vprinter/plain_pdf.cpp)
target_link_libraries(kosmora_web PRIVATE kosmora_core)
set_target_properties(kosmora_web PROPERTIES OUTPUT_NAME kosmora-web
  RUNTIME_OUTPUT_DIRECTORY ${KOSMORA_PAGE_DIR})
file(GLOB KOSMORA_WEB_DATA CONFIGURE_DEPENDS data/*)
list(FILTER KOSMORA_WEB_DATA EXCLUDE REGEX "/README[^/]*$")
set(KOSMORA_WEB_PACKAGE)
foreach(file ${KOSMORA_WEB_DATA})
  get_filename_component(name ${file} NAME)
  list(APPEND KOSMORA_WEB_PACKAGE "SHELL:--preload-file ${file}@/kosmora-data/${name}")
endforeach()
foreach(font Uni2-VGA16.psf.gz Uni2-VGA8.psf.gz)
  list(APPEND KOSMORA_WEB_PACKAGE
    "SHELL:--preload-file /usr/share/consolefonts/${font}@/usr/share/consolefonts/${font}")
endforeach()
target_link_options(kosmora_web PRIVATE -fexceptions -sENVIRONMENT=web -sASYNCIFY
  -sASYNCIFY_STACK_SIZE=1048576 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=0 -lidbfs.js
  "-sEXPORTED_FUNCTIONS=['_main','_kos_snapshot','_kos_events_table','_kos_text_screen','_kos_describe','_malloc','_free']"
  "-sEXPORTED_RUNTIME_METHODS=['UTF8ToString','stringToUTF8','lengthBytesUTF8','FS']"
  "SHELL:--pre-js ${KOSMORA_WEB_DIR}/page.js" "SHELL:--pre-js ${KOSMORA_WEB_DIR}/events.js"
  "SHELL:--pre-js ${KOSMORA_WEB_DIR}/access.js" "SHELL:--pre-js ${KOSMORA_WEB_DIR}/pointer.js"
  ${KOSMORA_WEB_PACKAGE})
set_property(TARGET kosmora_web APPEND PROPERTY LINK_DEPENDS ${KOSMORA_WEB_DIR}/page.js
  ${KOSMORA_WEB_DIR}/events.js ${KOSMORA_WEB_DIR}/access.js ${KOSMORA_WEB_DIR}/pointer.js
  ${KOSMORA_WEB_DATA})
set(KOSMORA_SITE_SOURCES ${KOSMORA_WEB_DIR}/index.html ${KOSMORA_WEB_DIR}/sw.js
  ${KOSMORA_WEB_DIR}/manifest.webmanifest ${CMAKE_SOURCE_DIR}/desktop/kosmora-48.png
  ${CMAKE_SOURCE_DIR}/desktop/kosmora-256.png ${CMAKE_SOURCE_DIR}/desktop/kosmora.svg
  ${CMAKE_SOURCE_DIR}/cmake/web_site.cmake)
add_custom_command(OUTPUT ${KOSMORA_SITE_DIR}/index.html ${KOSMORA_SITE_DIR}/sw.js
  COMMAND ${CMAKE_COMMAND} -DRAW=${KOSMORA_PAGE_DIR} -DSITE=${KOSMORA_SITE_DIR}
    -DWEB=${KOSMORA_WEB_DIR} -DICONS=${CMAKE_SOURCE_DIR}/desktop
    -P ${CMAKE_SOURCE_DIR}/cmake/web_site.cmake
  DEPENDS kosmora_web ${KOSMORA_SITE_SOURCES}
  COMMENT "Putting the page together in site/")
add_custom_target(kosmora_site ALL DEPENDS ${KOSMORA_SITE_DIR}/index.html)
include(cmake/web_bench.cmake)

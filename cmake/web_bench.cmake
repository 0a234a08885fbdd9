# The benchmarks of bench/ in the WebAssembly build, run under node as
#   node build/web/kosmora_bench.js [--benchmark_filter=REGEX]
# against a stand-in for the benchmark library's interface
# (compat/benchmark/), so that their times can be paired with the native
# build's (tools/web_bench.sh).
file(GLOB KOSMORA_BENCH_SOURCES CONFIGURE_DEPENDS bench/*.cpp)
# The virtual printer's pages are cairo's, which the web build has not.
list(FILTER KOSMORA_BENCH_SOURCES EXCLUDE REGEX "/printed_page_bench\\.cpp$")
add_executable(kosmora_bench ${KOSMORA_BENCH_SOURCES} app/planet_finder.cpp
  ${KOSMORA_COMPAT_DIR}/benchmark/benchmark_main.cpp)
target_include_directories(kosmora_bench PRIVATE app)
target_link_libraries(kosmora_bench PRIVATE kosmora_core)
target_compile_definitions(kosmora_bench PRIVATE KOSMORA_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
target_link_options(kosmora_bench PRIVATE -fexceptions -sNODERAWFS=1 -sENVIRONMENT=node
  -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1 -sWASM_ASYNC_COMPILATION=0)

# KELMOR_SANITIZER: "" (none), "address" (ASan + UBSan) or "thread" (TSan).
set(KELMOR_SANITIZER "" CACHE STRING "Sanitizer for the test build: address or thread")

if(KELMOR_SANITIZER STREQUAL "address")
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
elseif(KELMOR_SANITIZER STREQUAL "thread")
    add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
    add_link_options(-fsanitize=thread)
elseif(NOT KELMOR_SANITIZER STREQUAL "")
    message(FATAL_ERROR "KELMOR_SANITIZER must be empty, address or thread")
endif()
# cmake/Ccache.cmake names the source tree "." in the debug information, so the compilation
# directory is relative (./build/asan). In DWARF 5's line tables LLVM 14's symbolizer joins
# that directory onto itself, and a report's frame reads
# build/asan/./build/asan/../../tests/…; with DWARF 4 it reads build/asan/../../tests/…,
# a path that holds from the top of the source tree.
if(NOT KELMOR_SANITIZER STREQUAL "")
    add_compile_options(-gdwarf-4)
endif()

# The plug-in modules run inside a sanitized host, and JUCE links them with --no-undefined.
# ASan: host and modules share clang's shared runtime, found through the rpath. TSan's
# shared runtime does not start in clang 14, so there the modules take the runtime from
# the executable that loads them (cmake/PluginHosting.cmake lets them link so).
# The fuzzer loads no plug-in module and links libFuzzer statically: it keeps the static
# runtime (tests/fuzz takes the option off again).
if(KELMOR_SANITIZER STREQUAL "address" AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    execute_process(COMMAND "${CMAKE_CXX_COMPILER}" -print-resource-dir
                    OUTPUT_VARIABLE _kelmor_clang_resources OUTPUT_STRIP_TRAILING_WHITESPACE)
    add_link_options(-shared-libsan "-Wl,-rpath,${_kelmor_clang_resources}/lib/linux")
endif()

# Rebuilds in this clone, in other clones at other paths and in CI reuse compiled objects
# (see cmake/ccache-launcher for the base directory).
find_program(KELMOR_CCACHE ccache)
if(KELMOR_CCACHE)
    set(CMAKE_C_COMPILER_LAUNCHER "${CMAKE_CURRENT_LIST_DIR}/ccache-launcher")
    set(CMAKE_CXX_COMPILER_LAUNCHER "${CMAKE_CURRENT_LIST_DIR}/ccache-launcher")
endif()

# With debug information (every preset but release), ccache hashes the directory a compile
# runs in, build/<preset> inside the clone, unless a prefix map takes that directory out of
# the debug information. This one names the clone "." there (and in __FILE__), so a clone
# at another path hashes the same. Run from the top of the source tree, gdb still finds our
# files, and the sanitizers' reports name them by paths that hold from there (see
# cmake/Sanitizers.cmake). JUCE's module sources, compiled into our targets, take the same
# flag; their paths, outside the clone, stay as they are.
add_compile_options("-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.")

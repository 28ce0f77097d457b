# Rebuilds across clones and CI runs reuse compiled objects (see cmake/ccache-launcher).
find_program(KELMOR_CCACHE ccache)
if(KELMOR_CCACHE)
    set(CMAKE_C_COMPILER_LAUNCHER "${CMAKE_CURRENT_LIST_DIR}/ccache-launcher")
    set(CMAKE_CXX_COMPILER_LAUNCHER "${CMAKE_CURRENT_LIST_DIR}/ccache-launcher")
endif()

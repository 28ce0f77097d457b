# JUCE stamps its build time into juce_core (__DATE__/__TIME__), which would make
# every compile a cache miss; the base directory lets clones at other paths share hits.
find_program(KELMOR_CCACHE ccache)
if(KELMOR_CCACHE)
    set(_kelmor_launcher "${CMAKE_COMMAND}" -E env
        "CCACHE_SLOPPINESS=time_macros,include_file_mtime,include_file_ctime"
        "CCACHE_BASEDIR=${CMAKE_SOURCE_DIR}"
        "${KELMOR_CCACHE}")
    set(CMAKE_C_COMPILER_LAUNCHER ${_kelmor_launcher})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${_kelmor_launcher})
endif()

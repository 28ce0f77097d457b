# kelmor_strict_warnings(<target>): warnings as errors on the target's own sources,
# applied per source file so that JUCE's module sources compiled into the same
# target keep JUCE's flags (less one warning about the VST3 SDK, below).
set(KELMOR_WARNING_FLAGS -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
    -Woverloaded-virtual -Wunused -Wcast-align -Werror)
set(KELMOR_ENGINE_WARNING_FLAGS ${KELMOR_WARNING_FLAGS} -Wconversion -Wsign-conversion
    -Wfloat-conversion -Wdouble-promotion)

# Every JUCE source a target of ours can compile: each module's top-level files and the
# plug-in client's manifest helpers.
file(GLOB KELMOR_JUCE_SOURCES
    "${JUCE_MODULES_DIR}/*/*.cpp"
    "${JUCE_MODULES_DIR}/*/*.c"
    "${JUCE_MODULES_DIR}/juce_audio_plugin_client/*/*.cpp")

# The VST3 SDK inside JUCE writes its chunk IDs as multi-character constants. GCC (12, at
# least) reports those while reading the source, where the pragma JUCE wraps around the SDK
# does not reach, so JUCE's sources (and only those) are built without that warning.
function(_kelmor_quiet_juce_sources directory)
    get_property(_done GLOBAL PROPERTY KELMOR_QUIET_JUCE_DIRECTORIES)
    if("${directory}" IN_LIST _done)
        return()
    endif()
    set_property(GLOBAL APPEND PROPERTY KELMOR_QUIET_JUCE_DIRECTORIES "${directory}")
    set_property(SOURCE ${KELMOR_JUCE_SOURCES} DIRECTORY "${directory}"
        APPEND PROPERTY COMPILE_OPTIONS -Wno-multichar)
endfunction()

function(kelmor_strict_warnings target)
    get_target_property(_sources ${target} SOURCES)
    get_target_property(_dir ${target} SOURCE_DIR)
    foreach(_src IN LISTS _sources)
        if(_src MATCHES "\\.(cpp|cc|cxx)$" AND NOT _src MATCHES "juce_|/juce/|BinaryData")
            set_property(SOURCE "${_src}" DIRECTORY "${_dir}" APPEND PROPERTY COMPILE_OPTIONS ${KELMOR_WARNING_FLAGS})
        endif()
    endforeach()
    _kelmor_quiet_juce_sources("${_dir}")
endfunction()

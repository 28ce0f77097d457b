# kelmor_juce_sources_in(<directory>): the options JUCE's module sources take in every target
# of that directory, beside the target's own. Our own sources get theirs in cmake/Warnings.cmake.

# Every JUCE source a target of ours can compile: each module's top-level files and the
# plug-in client's manifest helpers.
file(GLOB KELMOR_JUCE_SOURCES
    "${JUCE_MODULES_DIR}/*/*.cpp"
    "${JUCE_MODULES_DIR}/*/*.c"
    "${JUCE_MODULES_DIR}/juce_audio_plugin_client/*/*.cpp")

function(kelmor_juce_sources_in directory)
    get_property(_done GLOBAL PROPERTY KELMOR_JUCE_SOURCE_DIRECTORIES)
    if("${directory}" IN_LIST _done)
        return()
    endif()
    set_property(GLOBAL APPEND PROPERTY KELMOR_JUCE_SOURCE_DIRECTORIES "${directory}")

    set_property(SOURCE ${KELMOR_JUCE_SOURCES} DIRECTORY "${directory}" APPEND PROPERTY COMPILE_OPTIONS
        # The VST3 SDK inside JUCE writes its chunk IDs as multi-character constants. GCC (12,
        # at least) reports those while reading the source, where the pragma JUCE wraps around
        # the SDK does not reach, so JUCE's sources (and only those) are built without that
        # warning.
        -Wno-multichar
        # In the builds with debug information, JUCE's modules keep line tables only: gdb and
        # the sanitizers' stack traces still name each of their frames by file and line, and
        # the modules, most of every build's compile time, compile about a third faster with
        # GCC and a seventh faster with clang than with full debug information. Our own sources
        # keep all of it. The code generated is the same either way.
        $<$<CONFIG:Debug,RelWithDebInfo>:-g1>)
endfunction()

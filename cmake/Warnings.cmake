# kelmor_strict_warnings(<target>): warnings as errors on the target's own sources,
# applied per source file so that JUCE's module sources compiled into the same
# target keep JUCE's flags, less what cmake/JuceSources.cmake changes for them.
set(KELMOR_WARNING_FLAGS -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
    -Woverloaded-virtual -Wunused -Wcast-align -Werror)
set(KELMOR_ENGINE_WARNING_FLAGS ${KELMOR_WARNING_FLAGS} -Wconversion -Wsign-conversion
    -Wfloat-conversion -Wdouble-promotion)

function(kelmor_strict_warnings target)
    get_target_property(_sources ${target} SOURCES)
    get_target_property(_dir ${target} SOURCE_DIR)
    foreach(_src IN LISTS _sources)
        if(_src MATCHES "\\.(cpp|cc|cxx)$" AND NOT _src MATCHES "juce_|/juce/|BinaryData")
            set_property(SOURCE "${_src}" DIRECTORY "${_dir}" APPEND PROPERTY COMPILE_OPTIONS ${KELMOR_WARNING_FLAGS})
        endif()
    endforeach()
    kelmor_juce_sources_in("${_dir}")
endfunction()

# kelmor_export_only(<target> <symbol>...): the target's shared object exports the named entry
# points and nothing else.
#
# On Linux a plug-in's references to its own exported symbols may bind to another object's copy
# of the same name: the host's, or another plug-in's loaded before it, built with another
# compiler, another JUCE or other flags. Hidden visibility is not enough to prevent that.
# libstdc++ declares namespace std with default visibility, so every standard-library template
# instantiated in our code (vectors, maps, shared_ptr's type tags) is exported whatever
# -fvisibility says, and the static libraries linked in (the engine, the embedded images) are
# compiled without it. A version script sees the final link, whichever library or module source
# an object came from: every symbol but the entry points becomes local. That also drops the
# GNU-unique symbols that libstdc++'s inline variables and the statics of its inline functions
# bring, which would otherwise keep the module from ever being unloaded by dlclose.
#
# The script is for ELF linkers (GNU ld, gold, lld). Apple and Windows builds, not made here,
# export what JUCE's hidden visibility and its exported entry points leave.
function(kelmor_export_only target)
    if(APPLE OR WIN32)
        return()
    endif()

    set(script "${CMAKE_CURRENT_BINARY_DIR}/${target}.exports")
    list(JOIN ARGN ";\n        " entry_points)
    file(CONFIGURE OUTPUT "${script}" CONTENT "{\n    global:\n        ${entry_points};\n    local:\n        *;\n};\n")
    target_link_options(${target} PRIVATE "LINKER:--version-script=${script}")
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${script}")
endfunction()

# kelmor_lto_flags: link-time optimisation for the Release plug-in, with each final link
# spread over every core. JUCE's juce_recommended_lto_flags asks for plain -flto: GCC then
# runs a link's LTRANS jobs one after another, and clang's full LTO generates code on one
# thread, so each format's final link used a single core.
# No floating-point option comes with these flags; the engine library is not compiled for
# LTO at all (source/dsp).
add_library(kelmor_lto_flags INTERFACE)

if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # The same LTO as JUCE's; at the link, "auto" runs the LTRANS jobs through GNU make's
    # job server when there is one and otherwise one per core.
    target_compile_options(kelmor_lto_flags INTERFACE $<$<CONFIG:Release>:-flto>)
    target_link_options(kelmor_lto_flags INTERFACE $<$<CONFIG:Release>:-flto=auto>)
elseif(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    # ThinLTO, whose back end runs one job per core by default (ld64, lld and the gold plugin).
    target_compile_options(kelmor_lto_flags INTERFACE $<$<CONFIG:Release>:-flto=thin>)
    target_link_options(kelmor_lto_flags INTERFACE $<$<CONFIG:Release>:-flto=thin>)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "AppleClang")
        # As in JUCE's own flags: Xcode 15's linker needs this with LTO.
        target_link_options(kelmor_lto_flags INTERFACE
            $<$<CONFIG:Release>:-Wl,-weak_reference_mismatches,weak>)
    endif()
else()
    target_link_libraries(kelmor_lto_flags INTERFACE juce::juce_recommended_lto_flags)
endif()

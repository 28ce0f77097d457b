# KelmorPluginHost: JUCE compiled once with its VST3 and LV2 hosting enabled (in this library
# only, never in the plug-in), plus our loader for the bundles this build produces. The host
# tests and the peer benchmark both link it, so JUCE is not compiled again for each of them.
# Needs the plug-in targets (source/ is added first).
include_guard(GLOBAL)
find_package(Threads REQUIRED)

# JUCE puts the VST3 module in <bundle>/Contents/<arch>/ and the LV2 module directly in its bundle.
get_target_property(_kelmor_vst3_module_dir KelmorDrune_VST3 LIBRARY_OUTPUT_DIRECTORY)
get_target_property(_kelmor_lv2_bundle_dir KelmorDrune_LV2 LIBRARY_OUTPUT_DIRECTORY)
cmake_path(GET _kelmor_vst3_module_dir PARENT_PATH _kelmor_vst3_contents_dir)
cmake_path(GET _kelmor_vst3_contents_dir PARENT_PATH _kelmor_vst3_bundle)

set(_kelmor_host_support "${PROJECT_SOURCE_DIR}/tests/host/support")
add_library(KelmorPluginHost STATIC
    "${_kelmor_host_support}/PluginLoader.cpp"
    "${_kelmor_host_support}/HostAudio.cpp")
target_compile_definitions(KelmorPluginHost PUBLIC
    JUCE_PLUGINHOST_VST3=1
    JUCE_PLUGINHOST_LV2=1
    JUCE_STANDALONE_APPLICATION=1
    # Host programs pump the message loop between steps, as a host's event loop would.
    JUCE_MODAL_LOOPS_PERMITTED=1
    "KELMOR_LV2_URI=\"${KELMOR_LV2_URI}\"")
# The bundles' absolute paths reach only the loader: in any other compile they would put the
# clone's path into the command, and no clone at another path would share its cached object.
set_property(SOURCE "${_kelmor_host_support}/PluginLoader.cpp" APPEND PROPERTY COMPILE_DEFINITIONS
    "KELMOR_VST3_BUNDLE=\"${_kelmor_vst3_bundle}\""
    "KELMOR_LV2_BUNDLE_DIR=\"${_kelmor_lv2_bundle_dir}\"")
target_include_directories(KelmorPluginHost PUBLIC "${_kelmor_host_support}")
target_link_libraries(KelmorPluginHost
    PRIVATE
        juce::juce_audio_utils
        kelmor_juce_options
    PUBLIC
        juce::juce_recommended_config_flags
        Threads::Threads
        ${CMAKE_DL_LIBS})
set_target_properties(KelmorPluginHost PROPERTIES POSITION_INDEPENDENT_CODE ON)
# The LV2 libraries JUCE compiles into its host (serd, sord, lilv) call their callbacks
# through pointers cast to a generic signature; UBSan's function check would stop there.
if(KELMOR_SANITIZER STREQUAL "address")
    target_compile_options(KelmorPluginHost PRIVATE -fno-sanitize=function)
endif()
# Under TSan the plug-in modules leave the runtime's symbols to the program that loads them
# (placed after JUCE's --no-undefined, so it wins).
if(KELMOR_SANITIZER STREQUAL "thread")
    target_link_options(KelmorDrune_VST3 PRIVATE -Wl,-z,undefs)
    target_link_options(KelmorDrune_LV2 PRIVATE -Wl,-z,undefs)
endif()
kelmor_strict_warnings(KelmorPluginHost)
# The bundles must be complete (LV2 .ttl files generated) before a host program runs.
add_dependencies(KelmorPluginHost KelmorDrune_VST3 KelmorDrune_LV2)

# What a host program links.
kelmor_juce_library_users(kelmor_plugin_host KelmorPluginHost)

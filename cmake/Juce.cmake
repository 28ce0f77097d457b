# Where scripts/setup keeps the JUCE tree; override with -DKELMOR_JUCE_DIR=… or the
# environment variable of the same name.
if(DEFINED ENV{KELMOR_JUCE_DIR})
    set(_kelmor_juce_default "$ENV{KELMOR_JUCE_DIR}")
else()
    set(_kelmor_juce_default "$ENV{HOME}/.cache/kelmor-drune/juce")
endif()
set(KELMOR_JUCE_DIR "${_kelmor_juce_default}" CACHE PATH "JUCE 8 source tree")

if(NOT EXISTS "${KELMOR_JUCE_DIR}/CMakeLists.txt")
    message(FATAL_ERROR "No JUCE tree in ${KELMOR_JUCE_DIR}: run scripts/setup first")
endif()

# JUCE builds its generator, juceaide, at configure time in a CMake run of its own
# (<build>/juce/tools) that takes our compiler launcher but none of our flags: its flags start
# from CFLAGS and CXXFLAGS in the environment, and its compilers come from CC and CXX, where
# CMake has put this build's own. juceaide is the same program whichever preset builds it, so
# every preset builds it with the platform's default compilers (cc and c++). That build has
# debug information, so, as in cmake/Ccache.cmake, a prefix map keeps the directory it compiles
# in out of ccache's hash: mapping that directory itself makes its objects the same for every
# preset and every clone.
set(_kelmor_juceaide_map "-ffile-prefix-map=${CMAKE_BINARY_DIR}/juce/tools=.")
set(_kelmor_juceaide_environment CC CXX CFLAGS CXXFLAGS)
set(_kelmor_juceaide_CC cc)
set(_kelmor_juceaide_CXX c++)
set(_kelmor_juceaide_CFLAGS "$ENV{CFLAGS} ${_kelmor_juceaide_map}")
set(_kelmor_juceaide_CXXFLAGS "$ENV{CXXFLAGS} ${_kelmor_juceaide_map}")
foreach(_kelmor_variable IN LISTS _kelmor_juceaide_environment)
    set(_kelmor_saved_${_kelmor_variable} "$ENV{${_kelmor_variable}}")
    set(ENV{${_kelmor_variable}} "${_kelmor_juceaide_${_kelmor_variable}}")
endforeach()
add_subdirectory("${KELMOR_JUCE_DIR}" "${CMAKE_BINARY_DIR}/juce" EXCLUDE_FROM_ALL)
foreach(_kelmor_variable IN LISTS _kelmor_juceaide_environment)
    set(ENV{${_kelmor_variable}} "${_kelmor_saved_${_kelmor_variable}}")
endforeach()

# Debian's JUCE has its bundled zlib, libpng and libjpeg removed; the system copies replace them.
find_package(PkgConfig REQUIRED)
pkg_check_modules(KELMOR_SYSTEM_IMAGE_LIBS REQUIRED IMPORTED_TARGET zlib libpng libjpeg)
add_library(kelmor_juce_system_libs INTERFACE)
target_link_libraries(kelmor_juce_system_libs INTERFACE PkgConfig::KELMOR_SYSTEM_IMAGE_LIBS)

# What every JUCE target of ours builds with: no web view, no network, no compressed audio formats.
add_library(kelmor_juce_options INTERFACE)
target_compile_definitions(kelmor_juce_options INTERFACE
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=0
    JUCE_USE_FLAC=0
    JUCE_USE_OGGVORBIS=0
    JUCE_USE_MP3AUDIOFORMAT=0
    JUCE_USE_LAME_AUDIO_FORMAT=0
    JUCE_USE_WINDOWS_MEDIA_FORMAT=0
    JUCE_SILENCE_XCODE_15_LINKER_WARNING=1)
target_link_libraries(kelmor_juce_options INTERFACE kelmor_juce_system_libs)

# kelmor_juce_library_users(<interface> <library>): what a program links to use <library>, a
# static library with JUCE's modules compiled in: the library, plus JUCE's headers and module
# settings as the library saw them, without compiling the modules again.
function(kelmor_juce_library_users interface library)
    add_library(${interface} INTERFACE)
    target_link_libraries(${interface} INTERFACE ${library})
    target_include_directories(${interface} INTERFACE $<TARGET_PROPERTY:${library},INCLUDE_DIRECTORIES>)
    target_compile_definitions(${interface} INTERFACE $<TARGET_PROPERTY:${library},COMPILE_DEFINITIONS>)
endfunction()

# The image and compression libraries of the Windows build. Debian's JUCE
# headers switch JUCE's bundled zlib, libpng and libjpeg off, so JUCE uses the
# system's: zlib from libz-mingw-w64-dev, libpng and libjpeg as static
# libraries built from Debian's source packages (tools/build-windows.sh puts
# them into OXLO_WINDOWS_DEPS).

find_library(OXLO_WINDOWS_ZLIB NAMES libz.a REQUIRED)
find_library(OXLO_WINDOWS_PNG NAMES libpng16.a libpng.a REQUIRED)
find_library(OXLO_WINDOWS_JPEG NAMES libjpeg.a REQUIRED)
find_path(OXLO_WINDOWS_PNG_INCLUDE png.h REQUIRED)
find_path(OXLO_WINDOWS_ZLIB_INCLUDE zlib.h REQUIRED)

target_include_directories(juce_core INTERFACE "${OXLO_WINDOWS_ZLIB_INCLUDE}")
target_link_libraries(juce_core INTERFACE "${OXLO_WINDOWS_ZLIB}")

# platform/windows/jpeglib.h comes first: it wraps the library's header.
target_include_directories(juce_graphics INTERFACE
    "${PROJECT_SOURCE_DIR}/platform/windows" "${OXLO_WINDOWS_PNG_INCLUDE}")
target_link_libraries(juce_graphics INTERFACE
    "${OXLO_WINDOWS_PNG}" "${OXLO_WINDOWS_JPEG}" "${OXLO_WINDOWS_ZLIB}")

# Nothing reads FLAC or Ogg files, and their libraries are not built for Windows.
target_compile_definitions(juce_audio_formats INTERFACE JUCE_USE_FLAC=0 JUCE_USE_OGGVORBIS=0)

# The VST2 interface (platform/vst2sdk forwards to fst-dev's declarations,
# which are written for every system): those headers alone are taken from the
# build machine, not its whole include folder.
find_path(OXLO_FST_INCLUDE pluginterfaces/fst/aeffect.h PATHS /usr/include NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
file(COPY "${OXLO_FST_INCLUDE}/pluginterfaces/fst" DESTINATION "${CMAKE_BINARY_DIR}/fst/pluginterfaces")
include_directories(SYSTEM "${CMAKE_BINARY_DIR}/fst")

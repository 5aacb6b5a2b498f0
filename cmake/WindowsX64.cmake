# Cross-compiles the project for Windows x64 with Debian's mingw-w64 compiler:
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/WindowsX64.cmake ...
# (tools/build-windows.sh does this). The posix-thread compiler, because the
# win32-thread one has no std::thread or std::mutex.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(OXLO_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${OXLO_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${OXLO_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${OXLO_MINGW_TRIPLET}-windres)
set(CMAKE_AR ${OXLO_MINGW_TRIPLET}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${OXLO_MINGW_TRIPLET}-gcc-ranlib-posix CACHE FILEPATH "")

# Libraries and headers come from the mingw tree and from the static libraries
# built for it (OXLO_WINDOWS_DEPS); build tools from the build machine. Package
# configurations are searched on both sides, so JUCE's CMake package (whose
# juceaide runs on the build machine) is found.
set(CMAKE_FIND_ROOT_PATH /usr/${OXLO_MINGW_TRIPLET} ${OXLO_WINDOWS_DEPS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

# The modules import only Windows' own DLLs: no compiler runtime to ship.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES OXLO_WINDOWS_DEPS)

# JUCE's package lies in the build machine's multiarch folder, which a
# Windows target does not search.
if(NOT JUCE_DIR)
    file(GLOB OXLO_JUCE_CONFIG /usr/lib/*-linux-gnu/cmake/JUCE-*/JUCEConfig.cmake)
    if(OXLO_JUCE_CONFIG)
        list(GET OXLO_JUCE_CONFIG 0 OXLO_JUCE_CONFIG)
        get_filename_component(OXLO_JUCE_DIR "${OXLO_JUCE_CONFIG}" DIRECTORY)
        set(JUCE_DIR "${OXLO_JUCE_DIR}" CACHE PATH "JUCE's CMake package" FORCE)
    endif()
endif()

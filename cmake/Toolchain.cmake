# Build-wide settings: ccache, sanitizers, Release optimisation and the
# helpers that every target of the project uses.

find_program(OXLO_CCACHE ccache)
if(OXLO_CCACHE)
    set(CMAKE_C_COMPILER_LAUNCHER "${OXLO_CCACHE}")
    set(CMAKE_CXX_COMPILER_LAUNCHER "${OXLO_CCACHE}")
endif()

if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
    set(CMAKE_BUILD_TYPE Release CACHE STRING "Build type" FORCE)
endif()

# -O2/-O3 only: fast-math would make std::isfinite useless on NaN guards.
set(CMAKE_CXX_FLAGS_RELEASE "-O3 -DNDEBUG")
set(CMAKE_C_FLAGS_RELEASE "-O3 -DNDEBUG")

# Parallel link-time code generation keeps Release links short.
if(OXLO_LTO)
    add_link_options($<$<CONFIG:Release>:-flto=auto>)
endif()

if(OXLO_SANITIZERS)
    add_compile_options(-fsanitize=${OXLO_SANITIZERS} -fno-omit-frame-pointer -fno-sanitize-recover=all)
    add_link_options(-fsanitize=${OXLO_SANITIZERS})
endif()

# Warnings for the project's own sources. JUCE's module sources are compiled
# into the same targets, so the flags go onto our files only.
set(OXLO_WARNING_FLAGS
    -Wall -Wextra -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual
    -Wcast-align -Wunused -Wno-missing-field-initializers)

function(oxlo_own_code_warnings target)
    get_target_property(sources ${target} SOURCES)
    foreach(src IN LISTS sources)
        if(NOT src MATCHES "^/usr/" AND NOT src MATCHES "juce_" AND NOT src MATCHES "BinaryData")
            set_property(SOURCE "${src}" TARGET_DIRECTORY ${target} APPEND PROPERTY COMPILE_OPTIONS ${OXLO_WARNING_FLAGS})
        endif()
    endforeach()
endfunction()

# Lets an executable (tests, benchmarks, tools) use the plug-in's shared code
# exactly as the deliverables do: the same headers, definitions and objects.
function(oxlo_use_shared_code target)
    target_include_directories(${target} PRIVATE $<TARGET_PROPERTY:Oxlomaster,INCLUDE_DIRECTORIES>)
    target_compile_definitions(${target} PRIVATE $<TARGET_PROPERTY:Oxlomaster,COMPILE_DEFINITIONS>)
    target_link_libraries(${target} PRIVATE Oxlomaster)
    target_compile_options(${target} PRIVATE ${OXLO_WARNING_FLAGS})
endfunction()

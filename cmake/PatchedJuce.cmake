# JUCE's plug-in wrappers read the state a host hands back when a project opens,
# and the blocks a host hands them to process. Damaged projects crashed the VST3
# wrapper before our own code ran, blocks longer than the host announced wrote
# past the buffers of both wrappers, they allocated on the audio thread, a
# host value set there waited for the message thread's notifications, and
# closing one VST3 window stopped the events of every other one, and instances
# made on several threads at once lost JUCE's count of its users,
# threads fetching the VST3 factory at once got it half made, the VST3
# edit controller used what the host had let go of and waited for a host that
# waited for it, the VST2 entry point on Linux moved JUCE's message thread to
# the host thread making an instance and kept it there for others, and the
# message manager's lock, taken on a host's thread to delete an instance or to
# open, scale or close a window, could be destroyed there while the message
# thread still signalled it; so
# the VST3 and VST2 deliverables compile their wrappers from a copy of JUCE's
# plug-in client code in the build tree that carries the patches in
# cmake/patches/, together with a copy of the one header of JUCE's processors
# module that the VST3 wrapper includes and that needs a patch.
# Debian's module sources stay untouched; every other JUCE source is compiled
# from them.

set(OXLO_JUCE_PATCHES
    "${CMAKE_CURRENT_LIST_DIR}/patches/juce-vst3-wrapper-state-sizes.patch"
    "${CMAKE_CURRENT_LIST_DIR}/patches/juce-vst3-wrapper-block-sizes.patch"
    "${CMAKE_CURRENT_LIST_DIR}/patches/juce-vst3-mapping-in-place.patch"
    "${CMAKE_CURRENT_LIST_DIR}/patches/juce-vst2-wrapper-block-sizes.patch"
    "${CMAKE_CURRENT_LIST_DIR}/patches/juce-vst2-wrapper-suspended.patch"
    "${CMAKE_CURRENT_LIST_DIR}/patches/juce-vst3-controller-nan.patch"
    "${CMAKE_CURRENT_LIST_DIR}/patches/juce-vst2-text-refused.patch"
    "${CMAKE_CURRENT_LIST_DIR}/patches/juce-wrappers-host-values-deferred.patch"
    "${CMAKE_CURRENT_LIST_DIR}/patches/juce-vst3-wrapper-run-loops.patch"
    "${CMAKE_CURRENT_LIST_DIR}/patches/juce-wrappers-initialiser-serialised.patch"
    "${CMAKE_CURRENT_LIST_DIR}/patches/juce-vst3-factory-threads.patch"
    "${CMAKE_CURRENT_LIST_DIR}/patches/juce-vst3-controller-listens-outside-tick.patch"
    "${CMAKE_CURRENT_LIST_DIR}/patches/juce-vst3-host-calls-held.patch"
    "${CMAKE_CURRENT_LIST_DIR}/patches/juce-vst3-controller-every-call-answered.patch"
    "${CMAKE_CURRENT_LIST_DIR}/patches/juce-vst2-entry-keeps-message-thread.patch"
    "${CMAKE_CURRENT_LIST_DIR}/patches/juce-wrappers-message-lock-outlives-its-signal.patch")

# Single files of other modules that the patches change, relative to the modules
# folder. The wrapper includes each by its module path, which finds the copy first.
set(OXLO_JUCE_PATCHED_HEADERS "juce_audio_processors/format_types/juce_VST3Common.h")

# Copies the plug-in client module and the headers above into the build tree,
# applies the patches and compiles the deliverable <target> of <format> (VST3 or
# VST, as JUCE names the formats) with the patched wrapper source.
function(oxlo_use_patched_wrapper target format)
    get_target_property(modules juce_audio_plugin_client INTERFACE_JUCE_MODULE_PATH)
    set(module juce_audio_plugin_client)
    set(staging "${CMAKE_BINARY_DIR}/juce-patched/staging")
    set(patched "${CMAKE_BINARY_DIR}/juce-patched/modules")

    file(REMOVE_RECURSE "${staging}")
    file(COPY "${modules}/${module}" DESTINATION "${staging}")

    foreach(header IN LISTS OXLO_JUCE_PATCHED_HEADERS)
        get_filename_component(folder "${header}" DIRECTORY)
        file(COPY "${modules}/${header}" DESTINATION "${staging}/${folder}")
    endforeach()

    foreach(patch IN LISTS OXLO_JUCE_PATCHES)
        set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${patch}")
        execute_process(COMMAND patch --batch --forward --quiet -p1 -d "${staging}" -i "${patch}"
                        RESULT_VARIABLE failed OUTPUT_VARIABLE log ERROR_VARIABLE log)

        if(failed)
            message(FATAL_ERROR "${patch} does not apply to ${modules}/${module}:\n${log}")
        endif()
    endforeach()

    # Only files whose content changed are rewritten, so a reconfigure does
    # not make the wrapper build again.
    file(GLOB_RECURSE files RELATIVE "${staging}" "${staging}/*")

    foreach(file IN LISTS files)
        configure_file("${staging}/${file}" "${patched}/${file}" COPYONLY)
    endforeach()

    # JUCE's VST format is compiled from its module's _VST2 source.
    string(REGEX REPLACE "^VST$" "VST2" source "${format}")
    set(original "${modules}/${module}/${module}_${source}.cpp")
    get_target_property(sources juce_audio_plugin_client_${format} INTERFACE_SOURCES)
    list(FIND sources "${original}" index)

    if(index EQUAL -1)
        message(FATAL_ERROR "JUCE's ${format} wrapper target no longer compiles ${original}")
    endif()

    list(REMOVE_AT sources ${index})
    list(INSERT sources ${index} "${patched}/${module}/${module}_${source}.cpp")
    set_property(TARGET juce_audio_plugin_client_${format} PROPERTY INTERFACE_SOURCES "${sources}")

    # The wrapper includes the module's own header by its module path; that must
    # find the copy too, or the module's headers come in twice. The patched
    # headers of other modules are found the same way.
    target_include_directories(${target} BEFORE PRIVATE "${patched}")
endfunction()

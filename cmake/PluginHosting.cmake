# Programs that load the built deliverables through JUCE's own plug-in hosting, as a
# DAW would (the command-line host, the hosted tests, the wrapper benchmark). Each
# compiles its own JUCE modules as a host, not as a plug-in, so none links the
# plug-in's shared code.
function(oxlo_compile_as_plugin_host target)
    target_compile_definitions(${target} PRIVATE
        JUCE_PLUGINHOST_VST3=1
        JUCE_PLUGINHOST_VST=1
        JUCE_WEB_BROWSER=0
        JUCE_USE_CURL=0
        JUCE_DISPLAY_SPLASH_SCREEN=0
        JUCE_REPORT_APP_USAGE=0)

    # JUCE's VST2 hosting includes the VST2 interface from the platform stand-in.
    target_include_directories(${target} PRIVATE "${PROJECT_SOURCE_DIR}/platform/vst2sdk" "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${target} PRIVATE
        juce::juce_audio_processors
        juce::juce_recommended_config_flags)
    target_compile_options(${target} PRIVATE -Wno-deprecated-declarations -Wno-cpp)
    oxlo_own_code_warnings(${target})
endfunction()

# OXLO_VST3_PATH and OXLO_VST2_PATH: the deliverables of this build tree, built first.
function(oxlo_load_built_deliverables target)
    target_compile_definitions(${target} PRIVATE
        OXLO_VST3_PATH="$<TARGET_GENEX_EVAL:Oxlomaster_VST3,$<TARGET_PROPERTY:Oxlomaster_VST3,JUCE_PLUGIN_ARTEFACT_FILE>>"
        OXLO_VST2_PATH="$<TARGET_GENEX_EVAL:Oxlomaster_VST,$<TARGET_PROPERTY:Oxlomaster_VST,JUCE_PLUGIN_ARTEFACT_FILE>>")
    add_dependencies(${target} Oxlomaster_VST3 Oxlomaster_VST)
endfunction()

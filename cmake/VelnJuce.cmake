# JUCE's module sources, compiled once into one static library that passes its include folders and
# compile definitions on to everything that links it. Only the modules the plug-in uses are built.
add_library(veln_juce STATIC)
target_link_libraries(veln_juce
    PRIVATE
        juce::juce_audio_basics
        juce::juce_audio_processors
        juce::juce_core
        juce::juce_data_structures
        juce::juce_events
        juce::juce_graphics
        juce::juce_gui_basics
        juce::juce_gui_extra
        # Debian's JUCE decodes PNG and JPEG with the system's libraries.
        juce::pkgconfig_JUCE_IMG_LINUX_DEPS
    PUBLIC
        juce::juce_recommended_config_flags)
target_compile_definitions(veln_juce
    PUBLIC
        JUCE_WEB_BROWSER=0
        JUCE_USE_CURL=0
        JUCE_DISPLAY_SPLASH_SCREEN=0
        JUCE_REPORT_APP_USAGE=0
        JUCE_VST3_CAN_REPLACE_VST2=0
    INTERFACE
        $<TARGET_PROPERTY:veln_juce,COMPILE_DEFINITIONS>)
# SYSTEM: JUCE's headers are not ours to warn about.
target_include_directories(veln_juce SYSTEM INTERFACE $<TARGET_PROPERTY:veln_juce,INCLUDE_DIRECTORIES>)
set_target_properties(veln_juce PROPERTIES POSITION_INDEPENDENT_CODE TRUE)

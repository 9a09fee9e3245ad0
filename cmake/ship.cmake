# A program that goes on the media: stripped, with its debug information kept beside the build
# in <program>.debug, which the stripped file names so a debugger finds it.
function(ship_stripped target)
  set(file $<TARGET_FILE:${target}>)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_OBJCOPY} --only-keep-debug ${file} ${file}.debug
    COMMAND ${CMAKE_OBJCOPY} --strip-all --add-gnu-debuglink=${file}.debug ${file}
    VERBATIM)
endfunction()

# A program that travels in every media: optimised as a whole, keeping only what it reaches from
# its entry, its debug information built from the objects' (then split off by ship_stripped). One
# partition: GCC 12 stops with an internal error when it splits setup.exe. The terminate handler
# leaves out the C++ runtime's name demangler.
function(ship_small target)
  target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/platform/win32/terminate_handler.cpp)
  # It rethrows to tell what ended the program, whatever the rest is built with.
  set_source_files_properties(${PROJECT_SOURCE_DIR}/platform/win32/terminate_handler.cpp
                              TARGET_DIRECTORY ${target} PROPERTIES COMPILE_OPTIONS -fexceptions)
  target_link_options(${target} PRIVATE -flto -flto-partition=one -g -Wl,--gc-sections)
endfunction()

# The language file: assets/Data/Lang.plist is packed into the zlib stream that the game loads as
# "Data/Lang" from the build's asset folder.
add_executable(brixel_langpack tools/langpack.cpp src/core/PList.cpp)
target_include_directories(brixel_langpack PRIVATE src)
target_link_libraries(brixel_langpack PRIVATE pugixml::pugixml ZLIB::ZLIB)

set(BRIXEL_LANG_SOURCE ${CMAKE_SOURCE_DIR}/assets/Data/Lang.plist)
set(BRIXEL_LANG_OUTPUT ${CMAKE_BINARY_DIR}/assets/Data/Lang)
add_custom_command(
  OUTPUT ${BRIXEL_LANG_OUTPUT}
  COMMAND brixel_langpack ${BRIXEL_LANG_SOURCE} ${BRIXEL_LANG_OUTPUT}
  DEPENDS brixel_langpack ${BRIXEL_LANG_SOURCE}
  COMMENT "Packing the language file Data/Lang"
  VERBATIM)
add_custom_target(brixel_lang ALL DEPENDS ${BRIXEL_LANG_OUTPUT})
add_dependencies(brixel_game brixel_lang)

# The fuzzer can only steer through code it instruments, so the parser is compiled into its fuzz target
# as well (the target is made later by the root list; its own copy wins over the library's at link).
if(BRIXEL_FUZZ)
  function(brixel_instrument_plist_fuzzer)
    if(TARGET fuzz_plist)
      target_sources(fuzz_plist PRIVATE ${CMAKE_SOURCE_DIR}/src/core/PList.cpp)
    endif()
  endfunction()
  cmake_language(DEFER CALL brixel_instrument_plist_fuzzer)
endif()

# The six block colours. assets/palette.json is their one source: the art generator
# (tools/art/make_art.py) reads it for the pictures, and this turns it into a header the game
# compiles in ("core/BlockPalette.h", under the build's generated folder), so the sparks of a
# breaking block are the colour of its picture. Editing the JSON re-runs this on the next build.
set(BRIXEL_PALETTE ${CMAKE_SOURCE_DIR}/assets/palette.json)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${BRIXEL_PALETTE})
file(READ ${BRIXEL_PALETTE} BRIXEL_PALETTE_JSON)
string(JSON BRIXEL_BLOCK_COUNT ERROR_VARIABLE BRIXEL_PALETTE_ERROR LENGTH "${BRIXEL_PALETTE_JSON}" blocks)
if(BRIXEL_PALETTE_ERROR)
  message(FATAL_ERROR "${BRIXEL_PALETTE}: needs a list \"blocks\" of six colours: "
                      "${BRIXEL_PALETTE_ERROR}")
elseif(NOT BRIXEL_BLOCK_COUNT EQUAL 6)
  message(FATAL_ERROR "${BRIXEL_PALETTE}: needs six block colours, has ${BRIXEL_BLOCK_COUNT}")
endif()
set(BRIXEL_BLOCK_ROWS "")
foreach(i RANGE 5)
  string(JSON name GET "${BRIXEL_PALETTE_JSON}" blocks ${i} name)
  string(JSON rgb GET "${BRIXEL_PALETTE_JSON}" blocks ${i} rgb)
  if(NOT name MATCHES "^[a-z]+$" OR NOT rgb MATCHES "^#[0-9a-fA-F][0-9a-fA-F][0-9a-fA-F][0-9a-fA-F][0-9a-fA-F][0-9a-fA-F]$")
    message(FATAL_ERROR "${BRIXEL_PALETTE}: block ${i} needs a lower-case name and an rgb \"#rrggbb\", "
                        "not \"${name}\" \"${rgb}\"")
  endif()
  string(SUBSTRING "${rgb}" 1 6 hex)
  string(TOLOWER "${hex}" hex)
  string(APPEND BRIXEL_BLOCK_ROWS "    {\"${name}\", 0x${hex}},\n")
endforeach()
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/generated/core/BlockPalette.h @ONLY CONTENT [[#pragma once
// Made by cmake/palette.cmake from assets/palette.json, which the art generator reads too:
// change the colours there, not here.
#include <array>
#include <cstdint>
#include <string_view>

namespace Tessel {

struct PaletteColor {
    std::string_view name;
    uint32_t rgb;  // 0xrrggbb
};

// The colours of Block1 ... Block6, as their pictures show them.
inline constexpr std::array<PaletteColor, 6> BLOCK_PALETTE{{
@BRIXEL_BLOCK_ROWS@}};

}  // namespace Tessel
]])
target_include_directories(brixel_game PUBLIC ${CMAKE_BINARY_DIR}/generated)

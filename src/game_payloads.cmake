# The game payloads the export builds a game from: the engine library, the game player and the
# two asset archives. Their targets are defined in engine/, player/ and assets/, which the root
# adds after src/, so this file is included by the root once every part folder is in. A payload
# whose target does not exist (yet) stays out and the payload table skips it.
#
# Each payload becomes MV_BLOB_<NAME> for src/payload_blobs.S (an .incbin), a file dependency of
# that source, and a target dependency of mv_model, so the payloads are built before anything
# that links mv_model (the editor, mvtc, the tests).
#
# The targets: R3IEngine (engine/), mv_player (player/) and data_archives (assets/), which writes
# the archives named by MV_DATA_DAT and MV_DATA_LOW_DAT.

set(mv_game_payload_dir ${CMAKE_BINARY_DIR}/game_payloads)
set(mv_blob_source ${CMAKE_SOURCE_DIR}/src/payload_blobs.S)

# mvpack packs the large payloads once at build time (src/export_packed.h says why).
add_executable(mvpack ${CMAKE_SOURCE_DIR}/tools/mvpack/mvpack.cpp)
target_link_libraries(mvpack PRIVATE mv_core mv_packer)

# Embeds `file` as blob NAME once `target` is built.
function(mv_embed_payload name file target)
  set_property(SOURCE ${mv_blob_source} DIRECTORY ${CMAKE_SOURCE_DIR}/src
    APPEND PROPERTY COMPILE_DEFINITIONS "MV_BLOB_${name}=\"${file}\"")
  set_property(SOURCE ${mv_blob_source} DIRECTORY ${CMAKE_SOURCE_DIR}/src
    APPEND PROPERTY OBJECT_DEPENDS "${file}")
  add_dependencies(mv_model ${target})
  message(STATUS "game payload ${name}: ${file}")
endfunction()

# Packs `file` (built by `target`) at build time and embeds the block as packed payload NAME.
function(mv_embed_packed_payload name file target)
  get_filename_component(base ${file} NAME)
  set(packed ${mv_game_payload_dir}/${base}.packed)
  add_custom_command(OUTPUT ${packed}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${mv_game_payload_dir}
    COMMAND mvpack ${file} ${packed}
    DEPENDS mvpack ${file} ${target}
    COMMENT "Packing game payload ${base}"
    VERBATIM)
  add_custom_target(mv_packed_payload_${name} DEPENDS ${packed})
  mv_embed_payload(${name}_PACKED ${packed} mv_packed_payload_${name})
endfunction()

# A program or library target is copied to a fixed name first, so the blob's path is known
# when configuring; the copy is redone whenever the target is rebuilt.
function(mv_embed_target_payload name target file_name)
  set(copy ${mv_game_payload_dir}/${file_name})
  add_custom_command(OUTPUT ${copy}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${mv_game_payload_dir}
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:${target}> ${copy}
    DEPENDS ${target}
    COMMENT "Game payload ${file_name}"
    VERBATIM)
  add_custom_target(mv_game_payload_${name} DEPENDS ${copy})
  mv_embed_payload(${name} ${copy} mv_game_payload_${name})
  set(mv_copied_payload ${copy} PARENT_SCOPE)
endfunction()

if(TARGET R3IEngine)
  mv_embed_target_payload(ENGINE R3IEngine R3IEngine.dll)
  mv_embed_packed_payload(ENGINE ${mv_copied_payload} mv_game_payload_ENGINE)
endif()

if(TARGET mv_player)
  mv_embed_target_payload(PLAYER mv_player Morvellantic.exe)
endif()

if(TARGET data_archives)
  mv_embed_payload(DATA_STANDARD ${MV_DATA_DAT} data_archives)
  mv_embed_payload(DATA_LOW ${MV_DATA_LOW_DAT} data_archives)
  mv_embed_packed_payload(DATA_STANDARD ${MV_DATA_DAT} data_archives)
  mv_embed_packed_payload(DATA_LOW ${MV_DATA_LOW_DAT} data_archives)
endif()

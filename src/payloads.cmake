# Payload blobs linked into mv_model through src/payload_blobs.S (an assembler .incbin, so that
# multi-megabyte files cost no C++ compile time). Each blob is a definition MV_BLOB_<NAME> with
# the quoted path of its file; a blob without a definition is embedded empty and skipped.

# zlib: the real file behind the platform's libz.so.1, written to the work folder as "zlib1.dll"
# and loaded from there at run time. MV_ZLIB_PAYLOAD overrides the choice.
set(MV_ZLIB_PAYLOAD "" CACHE FILEPATH "zlib shared object embedded as the zlib1.dll payload")
set(mv_zlib_payload "${MV_ZLIB_PAYLOAD}")
if(NOT mv_zlib_payload)
  set(mv_zlib_candidates)
  foreach(lib ${ZLIB_LIBRARY} ${ZLIB_LIBRARY_RELEASE})
    get_filename_component(lib_dir "${lib}" DIRECTORY)
    list(APPEND mv_zlib_candidates "${lib_dir}/libz.so.1" "${lib}")
  endforeach()
  list(APPEND mv_zlib_candidates /lib/x86_64-linux-gnu/libz.so.1 /usr/lib/libz.so.1)
  foreach(candidate ${mv_zlib_candidates})
    if(EXISTS "${candidate}" AND candidate MATCHES "\\.so")
      get_filename_component(mv_zlib_payload "${candidate}" REALPATH)
      break()
    endif()
  endforeach()
endif()
if(NOT EXISTS "${mv_zlib_payload}")
  message(FATAL_ERROR "No zlib shared object found for the zlib1.dll payload (set MV_ZLIB_PAYLOAD)")
endif()
message(STATUS "zlib payload: ${mv_zlib_payload}")

# Further blobs join this list as NAME=path (NAME: DATA_STANDARD, DATA_LOW, ENGINE, PLAYER).
list(APPEND MV_PAYLOAD_BLOBS "ZLIB=${mv_zlib_payload}")

set(mv_blob_definitions)
set(mv_blob_files)
foreach(blob ${MV_PAYLOAD_BLOBS})
  string(REGEX MATCH "^([A-Z_]+)=(.*)$" _ "${blob}")
  list(APPEND mv_blob_definitions "MV_BLOB_${CMAKE_MATCH_1}=\"${CMAKE_MATCH_2}\"")
  list(APPEND mv_blob_files "${CMAKE_MATCH_2}")
endforeach()
set_source_files_properties(payload_blobs.S PROPERTIES
  COMPILE_DEFINITIONS "${mv_blob_definitions}"
  OBJECT_DEPENDS "${mv_blob_files}")

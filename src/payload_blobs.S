/* The embedded payloads. The build passes each blob's file as MV_BLOB_<NAME> (a quoted path);
   a blob whose file is not built yet is emitted empty, and the payload table skips it. */

.macro mv_blob_begin name
    .section .rodata.mv_blob_\name, "a", @progbits
    .balign 16
    .global mv_blob_\name\()_start
    .global mv_blob_\name\()_end
    .hidden mv_blob_\name\()_start
    .hidden mv_blob_\name\()_end
mv_blob_\name\()_start:
.endm

.macro mv_blob_finish name
mv_blob_\name\()_end:
    .byte 0 /* keeps the end symbol inside the section */
.endm

.macro mv_blob name, file
    mv_blob_begin \name
    .incbin "\file"
    mv_blob_finish \name
.endm

.macro mv_no_blob name
    mv_blob_begin \name
    mv_blob_finish \name
.endm

#ifdef MV_BLOB_DATA_STANDARD
    mv_blob data_standard, MV_BLOB_DATA_STANDARD
#else
    mv_no_blob data_standard
#endif

#ifdef MV_BLOB_DATA_LOW
    mv_blob data_low, MV_BLOB_DATA_LOW
#else
    mv_no_blob data_low
#endif

#ifdef MV_BLOB_ENGINE
    mv_blob engine, MV_BLOB_ENGINE
#else
    mv_no_blob engine
#endif

#ifdef MV_BLOB_PLAYER
    mv_blob player, MV_BLOB_PLAYER
#else
    mv_no_blob player
#endif

#ifdef MV_BLOB_ZLIB
    mv_blob zlib, MV_BLOB_ZLIB
#else
    mv_no_blob zlib
#endif

/* The large game payloads packed at build time (tools/mvpack): an export appends these blocks
   instead of packing the same bytes again (src/export_packed.h). */

#ifdef MV_BLOB_ENGINE_PACKED
    mv_blob engine_packed, MV_BLOB_ENGINE_PACKED
#else
    mv_no_blob engine_packed
#endif

#ifdef MV_BLOB_DATA_STANDARD_PACKED
    mv_blob data_standard_packed, MV_BLOB_DATA_STANDARD_PACKED
#else
    mv_no_blob data_standard_packed
#endif

#ifdef MV_BLOB_DATA_LOW_PACKED
    mv_blob data_low_packed, MV_BLOB_DATA_LOW_PACKED
#else
    mv_no_blob data_low_packed
#endif

.section .note.GNU-stack, "", @progbits

/* The game payloads packed at build time (tools/mvpack), so that an export appends their
   records without packing them again. The build passes each file as MV_PACKED_<NAME> (a quoted
   path); a missing one is emitted empty and the export packs that payload itself. */

.macro mv_packed name, file
    .section .rodata.mv_packed_\name, "a", @progbits
    .balign 16
    .global mv_packed_\name\()_start
    .global mv_packed_\name\()_end
    .hidden mv_packed_\name\()_start
    .hidden mv_packed_\name\()_end
mv_packed_\name\()_start:
    .incbin "\file"
mv_packed_\name\()_end:
    .byte 0 /* keeps the end symbol inside the section */
.endm

.macro mv_no_packed name
    .section .rodata.mv_packed_\name, "a", @progbits
    .global mv_packed_\name\()_start
    .global mv_packed_\name\()_end
    .hidden mv_packed_\name\()_start
    .hidden mv_packed_\name\()_end
mv_packed_\name\()_start:
mv_packed_\name\()_end:
    .byte 0
.endm

#ifdef MV_PACKED_ENGINE
    mv_packed engine, MV_PACKED_ENGINE
#else
    mv_no_packed engine
#endif

#ifdef MV_PACKED_DATA_STANDARD
    mv_packed data_standard, MV_PACKED_DATA_STANDARD
#else
    mv_no_packed data_standard
#endif

#ifdef MV_PACKED_DATA_LOW
    mv_packed data_low, MV_PACKED_DATA_LOW
#else
    mv_no_packed data_low
#endif

.section .note.GNU-stack, "", @progbits

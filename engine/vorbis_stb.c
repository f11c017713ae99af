/* The engine's Ogg Vorbis decoder: stb_vorbis (Debian's libstb-dev), compiled into the engine so
   that an exported game plays its music without a Vorbis library on the player's machine. Only
   the memory reader is kept; r3i_sound.cpp includes the header part. */
#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PUSHDATA_API
#pragma GCC diagnostic ignored "-Wunused-value"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <stb_vorbis.h>

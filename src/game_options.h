// The Game Options dialog: the only place where the user edits GameSettings. Only "Save" copies
// the dialog's contents back into the record.
#pragma once
#include <cstdint>

// Opens the dialog (window 2), runs it until "Save", "Cancle" or a close request, and on "Save"
// updates GameSettings. Returns 0.
int ShowGameOptions();

// The dialog's pieces, in the order ShowGameOptions runs them (tests drive them one by one).
void game_options_open();               // builds window 2 and loads the record into it
int game_options_handle(int32_t event); // one event; returns the result: 0 open, 1, 2
void game_options_save();               // copies the gadgets into GameSettings
void game_options_close();              // closes window 2

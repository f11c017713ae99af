// Levels drawn as text, one character a cell, rows top to bottom; blanks between characters are
// ignored, so "T T T\nT S .\nT T T" and "TTT\nTS.\nTTT" are the same 3 × 3 level.
//
//   .  weed          T  tree          #  wall          H  wall II       S  start
//   +  lifepack      ^  Prick         *  Bomb          w  Wolf          b  Bush
//   n  Knight        N  Knight II     P  Palm          E  end           @  Beamer
//   $  Treasure      M  MSG           L  lamp          F  Flare         k  Key
//   =  Gate w/e locked                !  Gate n/s locked
//   -  Gate w/e      |  Gate n/s      ~  Wood wall w/e ;  Wood wall n/s i  Wood pole
//   o  Wood box      O  Stone box
//
// Cells take the catalogue's default values (a wolf has life 100 and attack 100).
#pragma once
#include <string>
#include <vector>

#include "player/game/game.h"

struct LevelDrawing {
    int32_t width, height;        // columns and rows drawn
    std::vector<LevelCell> cells; // y * width + x
    std::vector<LevelText> texts; // sign texts, added by the caller
    std::string error;            // why parsing failed
};

// Parses a drawing; 0 with drawing->error on an unknown character or rows of unequal length.
int drawing_parse(const std::string &text, LevelDrawing *drawing);
// The world builder's view of a drawing, which must outlive it.
LevelDesc drawing_desc(const LevelDrawing *drawing);
// The object of a character, -1 for none; the character of an object, '?' for none.
int32_t drawing_object(char c);
char drawing_char(int32_t object_id);

// Shared between the files of the FLTK layer only. Nothing outside toolkit/platform/ includes it.
#pragma once
#include <FL/Fl.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Menu_Bar.H>
#include <FL/Fl_RGB_Image.H>
#include <FL/Fl_Widget.H>

#include <string>
#include <vector>

#include "toolkit/platform/platform.h"

// ---- Constants --------------------------------------------------------------------------------

#define FL_GADGET_FONT_SIZE 12 // the controls' text size (a compact GUI font)
#define FL_MENU_BAR_HEIGHT  25 // height of a one-line menu bar
#define FL_TAB_HEIGHT       22 // height of a panel's tab row

// ---- Types ------------------------------------------------------------------------------------

// A toolkit window: the client area is a group below the menu bar (if any).
struct MvWindow : Fl_Double_Window {
    objnum id;        // the toolkit's window number (event_window)
    Fl_Group *client; // the client area: gadgets live here
    Fl_Menu_Bar *bar; // the menu bar, or nullptr
    int minimised;    // iconified by the user
    int reported_x;   // last position/size reported as events 3 and 5
    int reported_y;
    int reported_w;
    int reported_h;
    int closing; // 1 while we hide it ourselves (no minimise event)

    MvWindow(int X, int Y, int W, int H, const char *title);
    MvWindow(int W, int H, const char *title);
    int handle(int event) override;
    void resize(int X, int Y, int W, int H) override;
    void flush() override;
};

// ---- Shared helpers ---------------------------------------------------------------------------

// An RGBA copy of decoded B G R A pixels, or nullptr for an empty image; the caller deletes it.
Fl_RGB_Image *fl_image_from(const ImageData *image);

// The toolkit window a widget belongs to, or nullptr.
MvWindow *fl_toolkit_window(Fl_Widget *w);
// The toolkit's Windows-1252 texts to FLTK's UTF-8 (a text that already is UTF-8 with
// non-ASCII characters, such as a file path, passes unchanged), and back ('?' for characters
// the code page cannot hold).
std::string fl_from_ansi(const char *text);
std::string fl_to_ansi(const char *text);
// A label as FLTK keeps it back to the toolkit's text ("@@" was a single '@').
std::string fl_label_plain(const char *label);
// Copies a text for a label: FLTK reads '@' as a symbol marker and '&' as a shortcut mark;
// the gadgets show the text as given (except '&', kept as a mnemonic like the old controls).
std::string fl_label_text(const char *text);
// Sets key, position and button fields of a synthetic event (tests).
void fl_fake_pointer_event(Fl_Widget *w);
// Types a toolkit text one key per character (tests): sets the key fields of each synthetic
// key event, then send(target) delivers it.
void fl_fake_typing(const char *text, void (*send)(void *target), void *target);
// Tooltips: forget a widget that goes away; follow the pointer after each event.
void fl_tooltip_forget(Fl_Widget *w);
void fl_tooltip_track(int event, Fl_Window *win);
// The control of a gadget.
Fl_Widget *fl_gadget_widget(PlatWidget *g);
// The scripted answer of the next dialog (tests); empty keysym -1 when none.
struct FlDialogScript {
    int active;       // a script is waiting
    std::string text; // typed into the dialog's field
    int keysym;       // then this key; 0 = close box; 1/2 = first/second button
    void (*probe)();  // run while the dialog is up, before the answer, or nullptr
};
extern FlDialogScript g_fl_dialog_script;
// While set, toolkit windows take no input (a requester is up).
void fl_block_input(int block);
// Runs a modal window until it is hidden; applies a waiting dialog script first.
void fl_run_modal(Fl_Window *win, Fl_Widget *field, Fl_Widget *button1, Fl_Widget *button2);

// FLTK layer: the requester dialogs (message box, input box, file chooser).
#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Native_File_Chooser.H>
#include <FL/Fl_Return_Button.H>
#include <FL/fl_draw.H>

#include "toolkit/platform/fl_internal.h"
#include "toolkit/requester_dialogs.h"
#include "toolkit/requesters.h"

// ---- Constants --------------------------------------------------------------------------------

#define DIALOG_TITLE       "Morvellantic" // caption of a requester given no title
#define MESSAGE_TEXT_WIDTH 360            // message text wraps at this width
#define MESSAGE_ICON       32             // icon size
#define MESSAGE_BUTTON_W   80
#define MESSAGE_BUTTON_H   25
#define MESSAGE_MARGIN     15

// Message box button sets (the low four bits of the flags) and answers.
#define MB_OK               0
#define MB_OKCANCEL         1
#define MB_ABORTRETRYIGNORE 2
#define MB_YESNOCANCEL      3
#define MB_YESNO            4
#define MB_RETRYCANCEL      5
#define MB_SAVEDISCARD      7 // ours: a save prompt

#define DIALOG_SIGNAL_POLL_S 0.2 // how soon a dialog notices a termination signal
#define ANSWER_OK            1
#define ANSWER_CANCEL        2
#define ANSWER_ABORT         3
#define ANSWER_RETRY         4
#define ANSWER_IGNORE        5
#define ANSWER_YES           6
#define ANSWER_NO            7

// ---- Module state -----------------------------------------------------------------------------

FlDialogScript g_fl_dialog_script;

static struct {
    int script_active;       // the next file dialog is scripted
    std::string script_path; // its answer
    int script_filter;       // its chosen filter
    PlatFileDialog last;     // setup of the last file dialog
} g_files;

// ---- Shared dialog loop -----------------------------------------------------------------------

// Answer of a running dialog, set by its buttons and its close box.
struct DialogAnswer {
    int value;      // the button's answer
    int cancel;     // answer of the close box and Escape
    Fl_Window *win; // the dialog
};

// What one button answers.
struct ButtonAnswer {
    DialogAnswer *answer; // the dialog's answer
    int value;            // this button's value
};

static void dialog_button_cb(Fl_Widget *, void *data) {
    ButtonAnswer *b = (ButtonAnswer *)data;
    b->answer->value = b->value;
    b->answer->win->hide();
}

// Delivers one synthetic key to the dialog, which passes it to the focused field.
static void dialog_send_key(void *win) {
    Fl::handle(FL_KEYBOARD, (Fl_Window *)win);
}

// Applies a waiting script (tests): typed text, then a key, the close box or a button.
static void dialog_apply_script(Fl_Window *win, Fl_Widget *field, Fl_Widget *b1, Fl_Widget *b2) {
    FlDialogScript script = g_fl_dialog_script;
    g_fl_dialog_script.active = 0;
    g_fl_dialog_script.probe = nullptr;
    Fl::check();
    if (script.probe) script.probe();
    if (field && !script.text.empty()) {
        Fl::focus(field);
        fl_fake_typing(script.text.c_str(), dialog_send_key, win);
    }
    if (script.keysym == 0) {
        Fl::handle(FL_CLOSE, win);
    } else if (script.keysym == 1 || script.keysym == 2) {
        Fl_Widget *b = script.keysym == 1 ? b1 : b2;
        if (b) b->do_callback();
    } else {
        static char key[2];
        key[0] = script.keysym == FL_Enter ? '\r' : script.keysym == FL_Escape ? 27 : 0, key[1] = 0;
        Fl::e_text = key, Fl::e_length = key[0] ? 1 : 0, Fl::e_keysym = script.keysym;
        Fl::e_state = 0;
        Fl::handle(FL_KEYBOARD, win);
    }
}

void fl_run_modal(Fl_Window *win, Fl_Widget *field, Fl_Widget *button1, Fl_Widget *button2) {
    fl_block_input(1);
    win->set_modal();
    win->show();
    if (field) field->take_focus();
    if (g_fl_dialog_script.active) dialog_apply_script(win, field, button1, button2);
    // NOTE: the wait wakes up now and then, so that a termination signal closes the dialog (as
    // its close box would) instead of waiting for the user.
    while (win->shown()) {
        if (requesters_cancelled()) win->do_callback();
        Fl::wait(DIALOG_SIGNAL_POLL_S);
    }
    fl_block_input(0);
}

static void dialog_close_cb(Fl_Widget *w, void *data) {
    DialogAnswer *answer = (DialogAnswer *)data;
    answer->value = answer->cancel;
    w->hide();
}

static std::string dialog_title(const char *title) {
    return title && *title ? fl_from_ansi(title) : std::string(DIALOG_TITLE);
}

static void dialog_centre(Fl_Window *win) {
    int sx, sy, sw, sh;
    Fl::screen_xywh(sx, sy, sw, sh, 0);
    win->position(sx + (sw - win->w()) / 2, sy + (sh - win->h()) / 2);
}

// ---- Message box ------------------------------------------------------------------------------

// The icon of a message: stop (16), question (32), exclamation (48), information (64).
struct MvMessageIcon : Fl_Box {
    int kind; // the icon bits of the flags
    MvMessageIcon(int X, int Y, int k) : Fl_Box(X, Y, MESSAGE_ICON, MESSAGE_ICON), kind(k) {}
    void draw() override {
        int X = x(), Y = y(), S = MESSAGE_ICON;
        const char *mark = "i";
        if (kind == 0x30) {
            fl_color(fl_rgb_color(240, 190, 0));
            fl_polygon(X + S / 2, Y + 1, X + S - 1, Y + S - 2, X, Y + S - 2);
            fl_color(FL_BLACK);
            mark = "!";
        } else {
            fl_color(kind == 0x10 ? fl_rgb_color(200, 30, 30) : fl_rgb_color(30, 100, 210));
            fl_pie(X, Y, S, S, 0, 360);
            fl_color(FL_WHITE);
            mark = kind == 0x10 ? "X" : kind == 0x20 ? "?" : "i";
        }
        fl_font(FL_HELVETICA_BOLD, 20);
        fl_draw(mark, X + (S - (int)fl_width(mark)) / 2, Y + S - 7);
    }
};

struct MessageButtons {
    int count; // buttons shown
    const char *labels[3];
    int answers[3];
    int cancel; // answer of the close box and Escape
};

static MessageButtons message_buttons(int flags) {
    switch (flags & 0xF) {
    case MB_OKCANCEL:
        return {2, {"OK", "Cancel"}, {ANSWER_OK, ANSWER_CANCEL}, ANSWER_CANCEL};
    case MB_ABORTRETRYIGNORE:
        return {3,
                {"Abort", "Retry", "Ignore"},
                {ANSWER_ABORT, ANSWER_RETRY, ANSWER_IGNORE},
                ANSWER_ABORT};
    case MB_YESNOCANCEL:
        return {3, {"Yes", "No", "Cancel"}, {ANSWER_YES, ANSWER_NO, ANSWER_CANCEL}, ANSWER_CANCEL};
    // NOTE: a Yes/No box has no cancel answer; closing it counts as No, the safe answer.
    case MB_YESNO:
        return {2, {"Yes", "No"}, {ANSWER_YES, ANSWER_NO}, ANSWER_NO};
    case MB_RETRYCANCEL:
        return {2, {"Retry", "Cancel"}, {ANSWER_RETRY, ANSWER_CANCEL}, ANSWER_CANCEL};
    case MB_SAVEDISCARD:
        return {3,
                {"Save", "Don't save", "Cancel"},
                {ANSWER_YES, ANSWER_NO, ANSWER_CANCEL},
                ANSWER_CANCEL};
    default:
        return {1, {"OK"}, {ANSWER_OK}, ANSWER_OK};
    }
}

// Messages break lines the Windows way ("\r\n"); drawn as they are, the "\r" shows as "^M".
static std::string message_line_breaks(const char *text) {
    std::string out;
    for (const char *p = text ? text : ""; *p; p++)
        if (!(p[0] == '\r' && p[1] == '\n')) out += *p;
    return out;
}

int plat_message_box(const char *title, const char *text_crlf, int flags) {
    if (!plat_ready()) return 0;
    std::string plain = message_line_breaks(text_crlf);
    const char *text = plain.c_str();
    MessageButtons set = message_buttons(flags);
    int icon = flags & 0xF0;
    fl_font(FL_HELVETICA, FL_GADGET_FONT_SIZE + 1);
    int tw = MESSAGE_TEXT_WIDTH, th = 0;
    std::string shown = fl_from_ansi(text);
    fl_measure(shown.c_str(), tw, th, 0);
    int text_x = MESSAGE_MARGIN + (icon ? MESSAGE_ICON + MESSAGE_MARGIN : 0);
    int buttons_w = set.count * (MESSAGE_BUTTON_W + 10) - 10;
    int w = text_x + tw + MESSAGE_MARGIN;
    if (w < buttons_w + 2 * MESSAGE_MARGIN) w = buttons_w + 2 * MESSAGE_MARGIN;
    int body = th > MESSAGE_ICON ? th : MESSAGE_ICON;
    int h = MESSAGE_MARGIN + body + MESSAGE_MARGIN + MESSAGE_BUTTON_H + MESSAGE_MARGIN;
    Fl_Group::current(nullptr);
    Fl_Double_Window *win = new Fl_Double_Window(w, h);
    win->copy_label(dialog_title(title).c_str());
    DialogAnswer answer = {set.cancel, set.cancel, win};
    if (icon) new MvMessageIcon(MESSAGE_MARGIN, MESSAGE_MARGIN, icon);
    Fl_Box *label = new Fl_Box(text_x, MESSAGE_MARGIN, tw, body);
    label->copy_label(fl_label_text(text).c_str());
    label->labelsize(FL_GADGET_FONT_SIZE + 1);
    label->align(FL_ALIGN_INSIDE | FL_ALIGN_LEFT | FL_ALIGN_WRAP);
    Fl_Button *buttons[3] = {nullptr, nullptr, nullptr};
    ButtonAnswer answers[3];
    int bx = (w - buttons_w) / 2, by = h - MESSAGE_MARGIN - MESSAGE_BUTTON_H;
    for (int i = 0; i < set.count; i++) {
        int X = bx + i * (MESSAGE_BUTTON_W + 10);
        buttons[i] = i == 0 ? new Fl_Return_Button(X, by, MESSAGE_BUTTON_W, MESSAGE_BUTTON_H)
                            : new Fl_Button(X, by, MESSAGE_BUTTON_W, MESSAGE_BUTTON_H);
        buttons[i]->label(set.labels[i]);
        buttons[i]->labelsize(FL_GADGET_FONT_SIZE);
        answers[i] = {&answer, set.answers[i]};
        buttons[i]->callback(dialog_button_cb, &answers[i]);
    }
    win->end();
    win->callback(dialog_close_cb, &answer);
    dialog_centre(win);
    fl_run_modal(win, buttons[0], buttons[0], buttons[1]);
    delete win;
    return answer.value;
}

// ---- Input box --------------------------------------------------------------------------------

int plat_input_box(const char *title, const char *prompt, const char *default_text,
                   std::string *answer_text) {
    *answer_text = "";
    if (!plat_ready()) return 0;
    Fl_Group::current(nullptr);
    Fl_Double_Window *win = new Fl_Double_Window(REQUESTER_INPUT_WIDTH, REQUESTER_INPUT_HEIGHT);
    win->copy_label(dialog_title(title).c_str());
    DialogAnswer answer = {0, 0, win};
    Fl_Box *label = new Fl_Box(10, 10, 280, 22);
    label->copy_label(fl_label_text(prompt).c_str());
    label->labelsize(FL_GADGET_FONT_SIZE);
    label->align(FL_ALIGN_INSIDE | FL_ALIGN_LEFT | FL_ALIGN_CLIP);
    Fl_Input *field = new Fl_Input(10, 32, 275, 21);
    field->textsize(FL_GADGET_FONT_SIZE);
    field->value(fl_from_ansi(default_text).c_str());
    field->position(field->size()); // caret after the last character
    Fl_Return_Button *ok = new Fl_Return_Button(110, 67, 80, 25, "OK");
    ok->labelsize(FL_GADGET_FONT_SIZE);
    ButtonAnswer confirm = {&answer, 1};
    ok->callback(dialog_button_cb, &confirm);
    win->end();
    win->callback(dialog_close_cb, &answer); // the close box and Escape cancel
    dialog_centre(win);
    fl_run_modal(win, field, ok, nullptr);
    if (answer.value) *answer_text = fl_to_ansi(field->value());
    delete win;
    return answer.value;
}

// ---- File chooser -----------------------------------------------------------------------------

// One filter in the chooser's syntax: "*.a;*.b" becomes "{*.[Aa],*.[Bb]}", so that names match
// whatever the case of their extension; "*.*" matches every name, with or without a dot.
static std::string chooser_pattern(const std::string &filter) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= filter.size()) {
        size_t end = filter.find(';', start);
        if (end == std::string::npos) end = filter.size();
        std::string part = filter.substr(start, end - start);
        while (!part.empty() && part[0] == ' ') part.erase(0, 1);
        if (part == "*.*") part = "*";
        std::string out;
        for (char c : part) {
            if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
                char lower = (char)(c | 0x20), upper = (char)(c & ~0x20);
                out += '[', out += upper, out += lower, out += ']';
            } else {
                out += c;
            }
        }
        if (!out.empty()) parts.push_back(out);
        start = end + 1;
    }
    if (parts.empty()) return "*";
    if (parts.size() == 1) return parts[0];
    std::string joined = "{";
    for (size_t i = 0; i < parts.size(); i++) joined += (i ? "," : "") + parts[i];
    return joined + "}";
}

int plat_file_dialog(const PlatFileDialog *d, std::string *path, int *chosen_filter) {
    *path = "";
    *chosen_filter = d->filter_index;
    g_files.last = *d;
    if (g_files.script_active) {
        g_files.script_active = 0;
        *path = g_files.script_path;
        *chosen_filter = g_files.script_filter;
        return path->empty() ? 0 : 1;
    }
    if (!plat_ready()) return 0;
    Fl_Native_File_Chooser chooser;
    chooser.type(d->save ? Fl_Native_File_Chooser::BROWSE_SAVE_FILE
                         : Fl_Native_File_Chooser::BROWSE_FILE);
    std::string title = dialog_title(d->title.c_str());
    chooser.title(title.c_str());
    std::string filters;
    for (size_t i = 0; i < d->labels.size(); i++)
        filters +=
            fl_from_ansi(d->labels[i].c_str()) + "\t" + chooser_pattern(d->filters[i]) + "\n";
    if (!filters.empty()) chooser.filter(filters.c_str());
    if (d->filter_index >= 0 && d->filter_index < (int)d->labels.size())
        chooser.filter_value(d->filter_index);
    if (!d->folder.empty()) chooser.directory(d->folder.c_str());
    if (!d->name.empty()) chooser.preset_file(d->name.c_str());
    chooser.options(Fl_Native_File_Chooser::NO_OPTIONS);
    fl_block_input(1);
    int result = chooser.show();
    fl_block_input(0);
    if (result != 0 || !chooser.filename() || !*chooser.filename()) return 0;
    *path = chooser.filename();
    *chosen_filter = chooser.filter_value();
    return 1;
}

// ---- Scripts (tests) --------------------------------------------------------------------------

void plat_script_dialog(const char *text, int keysym) {
    g_fl_dialog_script.active = 1;
    g_fl_dialog_script.text = text ? text : "";
    g_fl_dialog_script.keysym = keysym;
}

void plat_script_dialog_probe(void (*probe)()) {
    g_fl_dialog_script.probe = probe;
}

void plat_script_file_dialog(const char *path, int filter) {
    g_files.script_active = 1;
    g_files.script_path = path ? path : "";
    g_files.script_filter = filter;
}

const PlatFileDialog *plat_last_file_dialog() {
    return &g_files.last;
}

// FLTK layer: the controls behind the gadget kinds.
#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Input_Choice.H>
#include <FL/Fl_RGB_Image.H>
#include <FL/Fl_Tabs.H>
#include <FL/fl_draw.H>
#include <FL/fl_utf8.h>

#include <cstring>

#include "gfx/image.h"
#include "toolkit/gadget.h"
#include "toolkit/platform/fl_internal.h"
#include "toolkit/window.h"

// ---- Constants --------------------------------------------------------------------------------

#define IMAGE_BUTTON_INSET 2 // the image is clipped to the button inset by this much
// The caption's backing patch starts two pixels before this offset and is four pixels wider than
// the text, so with 8 it covers from x+6 to x+10+text width.
#define FRAME_CAPTION_X    8 // caption of a group box, from its left edge

// ---- Types ------------------------------------------------------------------------------------

struct PlatWidget {
    // Owned by this record and deleted in plat_gadget_destroy; its user_data points back here,
    // which is how callbacks and handlers find the record.
    Fl_Widget *w;             // the control
    // Picks the FLTK class in fl_make_widget, and so which cast every accessor below applies to w.
    int kind;                 // GADGET_KIND_*
    // Read again after creation: GADGET_NUMERIC filters keys in MvInput and GADGET_COMBO_EDIT
    // picks the combo's widget class and menu.
    int flags;                // creation flags
    objnum window;            // reported as event_window
    objnum gadget;            // reported as event_source
    // Set_text compares against this to skip unchanged labels, and get_text returns it for kinds
    // with no field, list or tabs.
    std::string text;         // the text as given (labels are escaped for FLTK)
    // A copy made by fl_image_from that this record owns; null when no usable image was given.
    Fl_RGB_Image *image;      // image gadgets: the picture
    // Made only for image buttons, from image; drawn instead of it while the button or a parent is
    // inactive.
    Fl_RGB_Image *image_grey; // image buttons: the disabled look
};

// ---- Events -----------------------------------------------------------------------------------

static void fl_gadget_post(PlatWidget *g, int kind) {
    // Every gadget event carries the window id and gadget id that were stored at creation.
    event_post(EVENT_GADGET, g->window, g->gadget, kind);
}

// Callback for every kind except string gadgets.
static void fl_gadget_callback(Fl_Widget *, void *data) {
    fl_gadget_post((PlatWidget *)data, EVENT_KIND_CLICKED);
}

// String fields are set to FL_WHEN_CHANGED, so this fires on each edit rather than on Enter.
static void fl_string_callback(Fl_Widget *, void *data) {
    fl_gadget_post((PlatWidget *)data, EVENT_KIND_CHANGED);
}

// User_data is set in plat_gadget_create, so this only works for widgets made there.
static PlatWidget *fl_gadget_of(Fl_Widget *w) {
    return (PlatWidget *)w->user_data();
}

// FLTK tells the new focus widget first and the old one after; the events keep the order of a
// focus change (the old field loses it, then the new one gets it).
static Fl_Widget *g_unfocus_reported; // old field whose loss of focus was already reported

// ---- Labels -----------------------------------------------------------------------------------

// FLTK treats '@' as the start of a symbol; doubling it shows the character itself.
std::string fl_label_text(const char *text) {
    // Doubling is done after conversion to UTF-8; multibyte characters never contain the '@' byte,
    // so a byte loop is enough. Example: "a@b" becomes "a@@b".
    std::string utf8 = fl_from_ansi(text), out;
    for (char c : utf8) {
        if (c == '@') out += '@';
        out += c;
    }
    return out;
}

// Undoes fl_label_text: each "@@" collapses to "@", a lone '@' is kept, and a null label yields an
// empty string.
std::string fl_label_plain(const char *label) {
    std::string out;
    for (const char *p = label ? label : ""; *p; p++) {
        if (p[0] == '@' && p[1] == '@') p++;
        out += *p;
    }
    return fl_to_ansi(out.c_str());
}

// Menu-style item labels (combo entries): '/', backslash and '_' are escaped for the menu parser,
// '&' is doubled so that it shows instead of underlining the next letter.
static std::string fl_item_text(const char *text) {
    // Menu escaping comes first and label escaping last, because the label step only touches '@'.
    // Example: "a/b&c" becomes "a\/b&&c".
    std::string out;
    for (const char *p = text ? text : ""; *p; p++) {
        if (*p == '/' || *p == '\\' || *p == '_') out += '\\';
        if (*p == '&') out += '&';
        out += *p;
    }
    return fl_label_text(out.c_str());
}

// An item label back to the toolkit's text.
static std::string fl_item_plain(const char *label) {
    // Collapses "&&" to "&" first, then hands the result to fl_label_plain for the '@' doubling.
    std::string out;
    for (const char *p = label ? label : ""; *p; p++) {
        if (p[0] == '&' && p[1] == '&') p++;
        out += *p;
    }
    return fl_label_plain(out.c_str());
}

// ---- Control classes --------------------------------------------------------------------------

// Single-line edit field: focus events, optional digits-only filter.
struct MvInput : Fl_Input {
    using Fl_Input::Fl_Input;
    // On FL_FOCUS the old widget still holds focus, so its loss is posted before this field's
    // gain. Only a previous MvInput gets a lost-focus event.
    int handle(int event) override {
        PlatWidget *g = fl_gadget_of(this);
        if (event == FL_FOCUS && Fl::focus() != this) {
            MvInput *old = dynamic_cast<MvInput *>(Fl::focus());
            if (old) {
                fl_gadget_post(fl_gadget_of(old), EVENT_KIND_LOST_FOCUS);
                g_unfocus_reported = old;
            }
            fl_gadget_post(g, EVENT_KIND_FOCUS);
        }
        // Skips the loss already posted from the new field's FL_FOCUS. The marker is cleared
        // either way so a later unfocus of this field is reported.
        if (event == FL_UNFOCUS) {
            if (g_unfocus_reported != this) fl_gadget_post(g, EVENT_KIND_LOST_FOCUS);
            g_unfocus_reported = nullptr;
        }
        // A numeric field rejects a keystroke or paste that has any printable non-digit. A paste
        // is refused whole, so "12a" inserts nothing. Control keys and keys with no text reach
        // Fl_Input.
        if ((event == FL_KEYBOARD || event == FL_PASTE) && (g->flags & GADGET_NUMERIC) &&
            !digits_only(Fl::event_text(), Fl::event_length())) {
            if (event == FL_KEYBOARD && Fl::event_length() && (uchar)Fl::event_text()[0] >= 32)
                return 1; // a typed non-digit is refused (swallowed)
            if (event == FL_PASTE) return 1;
        }
        return Fl_Input::handle(event);
    }
    // Bytes below 32 count as allowed and bytes from 128 up as non-digits, so any non-ASCII UTF-8
    // character fails. Example: "4\t2" passes, "4x" does not.
    static int digits_only(const char *text, int length) {
        for (int i = 0; i < length; i++) {
            unsigned char c = (unsigned char)text[i];
            if (c >= 32 && (c < '0' || c > '9')) return 0;
        }
        return 1;
    }
};

// Group box: an engraved frame with its caption on the top line, or a plain rectangle.
struct MvFrame : Fl_Box {
    // Set from the creation flags; when 1, draw uses the widget's own box type instead of the
    // captioned frame.
    int plain; // 1: plain rectangle, no caption
    MvFrame(int X, int Y, int W, int H) : Fl_Box(X, Y, W, H), plain(0) {}
    // The frame starts half a text line down so the caption sits on its top edge. Example: with
    // fl_height 14 the frame begins 7 pixels down and is h-7 tall.
    void draw() override {
        if (plain) {
            draw_box();
            return;
        }
        fl_font(labelfont(), labelsize());
        int top = y() + fl_height() / 2;
        draw_box(FL_ENGRAVED_FRAME, x(), top, w(), h() - (top - y()), color());
        const char *text = label();
        if (!text || !*text) return;
        int tw = (int)fl_width(text);
        // Painting the parent's colour behind the caption hides the frame line where the text
        // goes.
        fl_color(parent() ? parent()->color() : FL_BACKGROUND_COLOR);
        fl_rectf(x() + FRAME_CAPTION_X - 2, y(), tw + 4, fl_height());
        fl_color(active_r() ? labelcolor() : fl_inactive(labelcolor()));
        // The baseline at height minus descent keeps the caption inside the top fl_height rows,
        // which the patch above covers.
        fl_draw(text, x() + FRAME_CAPTION_X, y() + fl_height() - fl_descent());
    }
};

// Static image: drawn from the top-left corner, clipped; a click is reported.
struct MvImageBox : Fl_Box {
    using Fl_Box::Fl_Box;
    // Taking FL_PUSH makes FLTK send the release here. A click is posted only if the pointer is
    // still inside, so dragging out cancels it.
    int handle(int event) override {
        if (event == FL_PUSH) return 1;
        if (event == FL_RELEASE) {
            if (Fl::event_inside(this)) fl_gadget_post(fl_gadget_of(this), EVENT_KIND_CLICKED);
            return 1;
        }
        return Fl_Box::handle(event);
    }
    // The picture's top-left corner is placed at the widget's and cropped to the widget's size; it
    // is not scaled.
    void draw() override {
        draw_box();
        PlatWidget *g = fl_gadget_of(this);
        if (g->image) g->image->draw(x(), y(), w(), h(), 0, 0);
    }
};

// Push button with an image centred (clipped to the inset area, one pixel right and down
// while pushed in); a toggle with GADGET_TOGGLE.
struct MvImageButton : Fl_Button {
    using Fl_Button::Fl_Button;
    // When pushed in, down_box is used if set, otherwise the sunken form of the normal box.
    void draw() override {
        Fl_Boxtype b = value() ? (down_box() ? down_box() : fl_down(box())) : box();
        // Pressed in: a sunken frame tinted with the selection colour, plain to see at 20 pixels.
        draw_box(b, value() ? fl_color_average(FL_SELECTION_COLOR, color(), 0.45f) : color());
        PlatWidget *g = fl_gadget_of(this);
        // Active_r also looks at parents, so a button inside a disabled page shows the greyed
        // picture.
        Fl_RGB_Image *img = active_r() ? g->image : g->image_grey;
        if (img) {
            int inset = IMAGE_BUTTON_INSET, shift = value() ? 1 : 0;
            // Example: a 40x40 button with a 24x24 image draws it at offset 8, or 9 while pushed
            // in, clipped to the 36x36 area from x+2.
            int ix = x() + (w() - img->w()) / 2 + shift, iy = y() + (h() - img->h()) / 2 + shift;
            fl_push_clip(x() + inset, y() + inset, w() - 2 * inset, h() - 2 * inset);
            img->draw(ix, iy);
            fl_pop_clip();
        }
        if (Fl::focus() == this) draw_focus();
    }
};

// Tab control whose pages are the groups added as items.
struct MvTabs : Fl_Tabs {
    using Fl_Tabs::Fl_Tabs;
};

// ---- Images -----------------------------------------------------------------------------------

// An FLTK image from decoded B G R A pixels (a copy: the image object may be freed later).
Fl_RGB_Image *fl_image_from(const ImageData *image) {
    // Null data, null pixels or a zero size give null. Bytes 0 and 2 of each pixel swap, turning
    // BGRA into RGBA for FLTK.
    if (!image || !image->pixels || image->width < 1 || image->height < 1) return nullptr;
    // Multiplying in size_t keeps large width times height from overflowing int.
    size_t count = (size_t)image->width * image->height;
    uchar *rgba = new uchar[count * 4];
    for (size_t i = 0; i < count; i++) {
        const uint8_t *p = image->pixels + i * 4;
        rgba[i * 4] = p[2], rgba[i * 4 + 1] = p[1], rgba[i * 4 + 2] = p[0], rgba[i * 4 + 3] = p[3];
    }
    Fl_RGB_Image *img = new Fl_RGB_Image(rgba, image->width, image->height, 4);
    // Makes the Fl_RGB_Image free the rgba buffer when it is deleted, so only the image object
    // needs deleting.
    img->alloc_array = 1;
    return img;
}

// The grey version is a separate copy, desaturated and then blended halfway toward the background
// colour; the caller owns and deletes it.
static Fl_RGB_Image *fl_image_greyed(Fl_RGB_Image *img) {
    if (!img) return nullptr;
    Fl_RGB_Image *grey = (Fl_RGB_Image *)img->copy();
    grey->desaturate();
    grey->color_average(FL_BACKGROUND_COLOR, 0.5f);
    return grey;
}

// ---- Creation ---------------------------------------------------------------------------------

static Fl_Widget *fl_make_text(int X, int Y, int W, int H, int flags) {
    // Static text wraps and is clipped inside the box, top-aligned and left-aligned unless
    // GADGET_TEXT_CENTRE is set.
    Fl_Box *box = new Fl_Box(X, Y, W, H);
    box->box((flags & GADGET_BORDER) ? FL_THIN_DOWN_BOX : FL_FLAT_BOX);
    int align = FL_ALIGN_INSIDE | FL_ALIGN_TOP | FL_ALIGN_WRAP | FL_ALIGN_CLIP;
    if (!(flags & GADGET_TEXT_CENTRE)) align |= FL_ALIGN_LEFT;
    box->align((Fl_Align)align);
    return box;
}

static Fl_Widget *fl_make_frame(int X, int Y, int W, int H, int flags) {
    MvFrame *frame = new MvFrame(X, Y, W, H);
    // Any non-zero flags make a plain frame, whose look is the box set here. Flags are compared
    // with ==, so combined bits fall back to FL_BORDER_FRAME.
    frame->plain = flags != 0;
    frame->box(flags == GADGET_FRAME_SUNKEN   ? FL_DOWN_FRAME
               : flags == GADGET_FRAME_STATIC ? FL_THIN_DOWN_FRAME
                                              : FL_BORDER_FRAME);
    frame->align(FL_ALIGN_INSIDE | FL_ALIGN_TOP_LEFT);
    return frame;
}

// FL_WHEN_CHANGED makes each edit run the callback, which posts EVENT_KIND_CHANGED.
static Fl_Widget *fl_make_string(int X, int Y, int W, int H, int flags) {
    MvInput *input = new MvInput(X, Y, W, H);
    input->box((flags & GADGET_BORDER) ? FL_FLAT_BOX : FL_DOWN_BOX);
    input->textsize(FL_GADGET_FONT_SIZE);
    input->when(FL_WHEN_CHANGED);
    return input;
}

// An editable combo is an Fl_Input_Choice (text field plus menu button); otherwise an Fl_Choice.
// fl_combo_menu later finds the list in either.
static Fl_Widget *fl_make_combo(int X, int Y, int W, int H, int flags) {
    if (flags & GADGET_COMBO_EDIT) {
        Fl_Input_Choice *combo = new Fl_Input_Choice(X, Y, W, H);
        combo->textsize(FL_GADGET_FONT_SIZE);
        combo->menubutton()->textsize(FL_GADGET_FONT_SIZE);
        return combo;
    }
    Fl_Choice *choice = new Fl_Choice(X, Y, W, H);
    choice->textsize(FL_GADGET_FONT_SIZE);
    return choice;
}

// An unknown kind yields null, which makes plat_gadget_create fail.
static Fl_Widget *fl_make_widget(int kind, int X, int Y, int W, int H, int flags) {
    switch (kind) {
    case GADGET_KIND_BUTTON:
        return new Fl_Button(X, Y, W, H);
    case GADGET_KIND_STRING:
        return fl_make_string(X, Y, W, H, flags);
    case GADGET_KIND_TEXT:
        return fl_make_text(X, Y, W, H, flags);
    case GADGET_KIND_CHECKBOX:
        return new Fl_Check_Button(X, Y, W, H);
    case GADGET_KIND_FRAME:
        return fl_make_frame(X, Y, W, H, flags);
    case GADGET_KIND_COMBOBOX:
        return fl_make_combo(X, Y, W, H, flags);
    case GADGET_KIND_IMAGE:
        return new MvImageBox(X, Y, W, H);
    case GADGET_KIND_IMAGE_BUTTON: {
        MvImageButton *b = new MvImageButton(X, Y, W, H);
        // Needs every bit of GADGET_TOGGLE set, not just one.
        if ((flags & GADGET_TOGGLE) == GADGET_TOGGLE) b->type(FL_TOGGLE_BUTTON);
        return b;
    }
    case GADGET_KIND_PANEL: {
        MvTabs *tabs = new MvTabs(X, Y, W, H);
        // The Fl_Tabs constructor opens itself as the current group; end() closes it so later
        // widgets are not placed inside.
        tabs->end();
        return tabs;
    }
    default:
        return nullptr;
    }
}

// Negative sizes or a null container give null. x and y are relative to the container and become
// window coordinates. Example: a container at (10,40) with x=5 gives 15.
PlatWidget *plat_gadget_create(int kind, PlatContainer *in, objnum window_id, objnum gadget_id,
                               int x, int y, int w, int h, const char *text, int flags,
                               const ImageData *image) {
    Fl_Group *parent = (Fl_Group *)in;
    if (!parent || w < 0 || h < 0) return nullptr;
    // Clearing the current group keeps FLTK from putting the new widget into whatever group is
    // open; it is added to parent explicitly below.
    Fl_Group::current(nullptr);
    Fl_Widget *widget = fl_make_widget(kind, parent->x() + x, parent->y() + y, w, h, flags);
    // Cleared again because group widgets such as tabs make themselves current while being built.
    Fl_Group::current(nullptr);
    if (!widget) return nullptr;
    PlatWidget *g = new PlatWidget();
    g->w = widget;
    g->kind = kind;
    g->flags = flags;
    g->window = window_id;
    g->gadget = gadget_id;
    g->image = fl_image_from(image);
    g->image_grey = kind == GADGET_KIND_IMAGE_BUTTON ? fl_image_greyed(g->image) : nullptr;
    widget->user_data(g);
    // The callback data is the same record as user_data, so callbacks can post with the stored
    // ids.
    widget->callback(kind == GADGET_KIND_STRING ? fl_string_callback : fl_gadget_callback, g);
    widget->labelsize(FL_GADGET_FONT_SIZE);
    // String and combo text is content rather than a label; the string's field is filled next and
    // a combo's text is not used at creation.
    if (kind != GADGET_KIND_STRING && kind != GADGET_KIND_COMBOBOX) plat_gadget_set_text(g, text);
    if (kind == GADGET_KIND_STRING) ((Fl_Input *)widget)->value(fl_from_ansi(text).c_str());
    parent->add(widget);
    widget->redraw();
    return g;
}

// A null record is ignored. The tooltip and focus marker are dropped first so nothing keeps the
// widget's address, and focus is cleared before the widget is deleted.
void plat_gadget_destroy(PlatWidget *g) {
    if (!g) return;
    fl_tooltip_forget(g->w);
    if (g_unfocus_reported == g->w) g_unfocus_reported = nullptr;
    // Read before the delete, because g->w cannot be used afterwards and the parent still needs a
    // redraw.
    Fl_Group *parent = g->w->parent();
    if (Fl::focus() == g->w) Fl::focus(nullptr);
    delete g->w; // leaves its parent on its own
    if (parent) parent->redraw();
    delete g->image;
    delete g->image_grey;
    delete g;
}

// ---- Text -------------------------------------------------------------------------------------

void plat_gadget_set_text(PlatWidget *g, const char *text) {
    // Null counts as empty. String and editable combo text goes into the field, a fixed combo and
    // a panel ignore it, and other kinds become the label.
    const char *t = text ? text : "";
    switch (g->kind) {
    case GADGET_KIND_STRING:
        ((Fl_Input *)g->w)->value(fl_from_ansi(t).c_str());
        return;
    case GADGET_KIND_COMBOBOX:
        if (g->flags & GADGET_COMBO_EDIT) ((Fl_Input_Choice *)g->w)->value(fl_from_ansi(t).c_str());
        return;
    case GADGET_KIND_PANEL:
        return;
    default:
        break;
    }
    // The label check lets the first call set a label even for "", which equals the initial stored
    // text.
    if (g->text == t && g->w->label()) return; // unchanged: no redraw (labels change per frame)
    g->text = t;
    // Image kinds only store the text for get_text and draw no label.
    if (g->kind == GADGET_KIND_IMAGE || g->kind == GADGET_KIND_IMAGE_BUTTON) return;
    // Copy_label makes the widget keep its own copy of the escaped text.
    g->w->copy_label(fl_label_text(t).c_str());
    g->w->redraw();
}

// Fields report their current contents, a fixed combo the selected entry and a panel the visible
// tab's caption, empty when nothing is selected. Other kinds return the stored text, not the
// escaped label.
std::string plat_gadget_get_text(PlatWidget *g) {
    switch (g->kind) {
    case GADGET_KIND_STRING:
        return fl_to_ansi(((Fl_Input *)g->w)->value());
    case GADGET_KIND_COMBOBOX: {
        if (g->flags & GADGET_COMBO_EDIT) return fl_to_ansi(((Fl_Input_Choice *)g->w)->value());
        const Fl_Menu_Item *item = ((Fl_Choice *)g->w)->mvalue();
        return item ? fl_item_plain(item->label()) : "";
    }
    case GADGET_KIND_PANEL: {
        Fl_Tabs *tabs = (Fl_Tabs *)g->w;
        Fl_Widget *page = tabs->children() ? tabs->value() : nullptr;
        return page ? fl_label_plain(page->label()) : "";
    }
    default:
        return g->text;
    }
}

// ---- State ------------------------------------------------------------------------------------

static Fl_Menu_ *fl_combo_menu(PlatWidget *g) {
    // For an editable combo the entries live in its menu button; for a fixed combo the choice
    // widget is the menu.
    if (g->flags & GADGET_COMBO_EDIT) return ((Fl_Input_Choice *)g->w)->menubutton();
    return (Fl_Choice *)g->w;
}

// Checkbox and image-button states become 0 or 1. Other kinds return without a redraw.
void plat_gadget_set_state(PlatWidget *g, int state) {
    switch (g->kind) {
    case GADGET_KIND_CHECKBOX:
        ((Fl_Button *)g->w)->value(state ? 1 : 0);
        break;
    case GADGET_KIND_IMAGE_BUTTON:
        ((Fl_Button *)g->w)->value(state ? 1 : 0);
        break;
    case GADGET_KIND_COMBOBOX: {
        Fl_Menu_ *menu = fl_combo_menu(g);
        // Size() counts the menu's end marker, so size()-1 is the entry count. Example: 3 entries,
        // size 4; state 3 or -1 clears the selection.
        if (state >= 0 && state < menu->size() - 1)
            menu->value(state);
        else
            menu->value((const Fl_Menu_Item *)nullptr);
        if (g->flags & GADGET_COMBO_EDIT)
            ((Fl_Input_Choice *)g->w)->value(menu->mvalue() ? menu->mvalue()->label() : "");
        break;
    }
    case GADGET_KIND_PANEL: {
        Fl_Tabs *tabs = (Fl_Tabs *)g->w;
        // A tab index out of range is ignored and the current tab stays.
        if (state >= 0 && state < tabs->children()) tabs->value(tabs->child(state));
        break;
    }
    default:
        return;
    }
    g->w->redraw();
}

// A combo reports -1 with no selection and a panel -1 with no tabs; kinds without a state report
// 0.
int plat_gadget_get_state(PlatWidget *g) {
    switch (g->kind) {
    case GADGET_KIND_CHECKBOX:
    case GADGET_KIND_IMAGE_BUTTON:
        return ((Fl_Button *)g->w)->value();
    case GADGET_KIND_COMBOBOX:
        return fl_combo_menu(g)->value();
    case GADGET_KIND_PANEL: {
        Fl_Tabs *tabs = (Fl_Tabs *)g->w;
        return tabs->children() ? tabs->find(tabs->value()) : -1;
    }
    default:
        return 0;
    }
}

// ---- Items ------------------------------------------------------------------------------------

// A new tab's page: hidden unless it is the first; the selected tab stays selected.
static PlatContainer *fl_panel_add(PlatWidget *g, int position, const char *text) {
    // The page is a group just below the tab strip, built with no current group so it joins
    // nothing until inserted. The returned page is the container for the tab's gadgets.
    Fl_Tabs *tabs = (Fl_Tabs *)g->w;
    Fl_Widget *selected = tabs->children() ? tabs->value() : nullptr;
    Fl_Group::current(nullptr);
    Fl_Group *page =
        new Fl_Group(tabs->x(), tabs->y() + FL_TAB_HEIGHT, tabs->w(), tabs->h() - FL_TAB_HEIGHT);
    page->end();
    Fl_Group::current(nullptr);
    page->box(FL_THIN_UP_BOX);
    // With no resizable child, the page's gadgets keep their size when it resizes.
    page->resizable(nullptr);
    page->labelsize(FL_GADGET_FONT_SIZE - 2); // four short tabs fit in a narrow panel
    page->copy_label(fl_label_text(text).c_str());
    page->hide();
    int count = tabs->children();
    // A negative or too-large position appends. Example: with 2 tabs, position 5 inserts at index
    // 2.
    tabs->insert(*page, position < 0 || position > count ? count : position);
    tabs->value(selected ? selected : page);
    tabs->redraw();
    return (PlatContainer *)page;
}

// Only combos and panels take items. A combo returns null; a panel returns its new page.
PlatContainer *plat_gadget_add_item(PlatWidget *g, int position, const char *text) {
    if (g->kind == GADGET_KIND_PANEL) return fl_panel_add(g, position, text);
    if (g->kind != GADGET_KIND_COMBOBOX) return nullptr;
    Fl_Menu_ *menu = fl_combo_menu(g);
    int count = menu->size() - 1;
    std::string label = fl_item_text(text);
    int selected = menu->value();
    // Passing -1 appends to the end of the menu.
    menu->insert(position < 0 || position > count ? -1 : position, label.c_str(), 0, nullptr);
    // Inserting at or before the selection moves the selected entry down. Example: selected 2,
    // insert at 1 gives 3. An append leaves it alone.
    if (selected >= 0 && position >= 0 && position <= selected) selected++;
    if (selected >= 0) menu->value(selected);
    g->w->redraw();
    return nullptr;
}

// Panels count tabs, combos count entries, and other kinds have none.
int plat_gadget_count_items(PlatWidget *g) {
    if (g->kind == GADGET_KIND_PANEL) return ((Fl_Tabs *)g->w)->children();
    if (g->kind == GADGET_KIND_COMBOBOX) return fl_combo_menu(g)->size() - 1;
    return 0;
}

// Only combo entries are cleared; panel pages stay. An editable combo's field is emptied too.
void plat_gadget_clear_items(PlatWidget *g) {
    if (g->kind != GADGET_KIND_COMBOBOX) return;
    fl_combo_menu(g)->clear();
    if (g->flags & GADGET_COMBO_EDIT) ((Fl_Input_Choice *)g->w)->value("");
    g->w->redraw();
}

// ---- Visibility -------------------------------------------------------------------------------

void plat_gadget_hide(PlatWidget *g, int hide) {
    // Hide or show is called only when the state actually changes.
    if (hide && g->w->visible()) g->w->hide();
    if (!hide && !g->w->visible()) g->w->show();
}

void plat_gadget_disable(PlatWidget *g, int disable) {
    if (disable)
        g->w->deactivate();
    else
        g->w->activate();
}

// A gadget counts as hidden if it or any parent below the window is invisible, such as one on an
// unselected tab page.
int plat_gadget_hidden(PlatWidget *g) {
    for (Fl_Widget *w = g->w; w && !w->as_window(); w = w->parent())
        if (!w->visible()) return 1;
    return 0;
}

// Only the gadget's own flag counts; a disabled parent does not make this 1.
int plat_gadget_disabled(PlatWidget *g) {
    return g->w->active() ? 0 : 1;
}

// -1 keeps the current position or size for that value. Example: a parent at (10,40) with x=5
// moves the gadget to 15, and x=-1 leaves it.
void plat_gadget_resize(PlatWidget *g, int x, int y, int w, int h) {
    Fl_Group *parent = g->w->parent();
    int px = parent ? parent->x() : 0, py = parent ? parent->y() : 0;
    int nx = x == -1 ? g->w->x() : px + x, ny = y == -1 ? g->w->y() : py + y;
    g->w->resize(nx, ny, w == -1 ? g->w->w() : w, h == -1 ? g->w->h() : h);
    if (parent) parent->redraw();
}

void plat_gadget_focus(PlatWidget *g) {
    g->w->take_focus();
}

// ---- Driving controls like a user (tests) -----------------------------------------------------

// Places a synthetic left-button event in the middle of the widget.
void fl_fake_pointer_event(Fl_Widget *w) {
    // Handlers read this as a single left-button click at the centre of the widget.
    Fl::e_x = w->x() + w->w() / 2;
    Fl::e_y = w->y() + w->h() / 2;
    Fl::e_keysym = FL_Button + FL_LEFT_MOUSE;
    Fl::e_clicks = 0;
    Fl::e_is_click = 1;
}

void fl_fake_typing(const char *text, void (*send)(void *target), void *target) {
    // Static so the text pointer stored in Fl::e_text stays valid once this returns.
    static char key[8]; // Fl::e_text keeps pointing here after the call
    std::string utf8 = fl_from_ansi(text);
    // One key press per character, as the keyboard delivers them (one UTF-8 character each).
    for (size_t i = 0; i < utf8.size();) {
        // An invalid lead byte or a character cut off at the end is sent as a single byte.
        int n = fl_utf8len1(utf8[i]);
        if (n < 1 || i + n > utf8.size()) n = 1;
        std::memcpy(key, utf8.data() + i, (size_t)n);
        key[n] = 0;
        Fl::e_text = key;
        Fl::e_length = n;
        // A one-byte character is also its own key symbol; multibyte characters only carry text,
        // with no symbol.
        Fl::e_keysym = n == 1 ? (unsigned char)key[0] : 0;
        Fl::e_state = 0;
        send(target);
        i += (size_t)n;
    }
}

// Delivers one synthetic key straight to a text field.
static void fl_send_key_to_input(void *input) {
    // Sets the event number the handler reads, then calls handle directly without FLTK's event
    // dispatch.
    Fl::e_number = FL_KEYBOARD;
    ((Fl_Input_ *)input)->handle(FL_KEYBOARD);
}

// Hidden gadgets and those inside inactive parents refuse clicks. A combo selects the given entry
// and runs its callback; other kinds get a push and release at their centre.
int plat_gadget_click(PlatWidget *g, int item) {
    if (plat_gadget_hidden(g) || !g->w->active_r()) return 0;
    if (g->kind == GADGET_KIND_COMBOBOX) {
        Fl_Menu_ *menu = fl_combo_menu(g);
        if (item < 0 || item >= menu->size() - 1) return 0;
        plat_gadget_set_state(g, item);
        g->w->do_callback();
        return 1;
    }
    fl_fake_pointer_event(g->w);
    Fl::e_state = FL_BUTTON1;
    Fl::e_number = FL_PUSH;
    int taken = g->w->handle(FL_PUSH);
    Fl::e_state = 0;
    Fl::e_number = FL_RELEASE;
    // The release is sent even when the push was not taken, so no widget is left pressed.
    g->w->handle(FL_RELEASE);
    return taken ? 1 : 0;
}

// Only string fields and editable combos accept typing. Focus is set first so the field handles
// the keys. The result is how much the text grew: typing "1a2" into an empty numeric field gives
// 2.
int plat_gadget_type(PlatWidget *g, const char *text) {
    Fl_Input_ *input = g->kind == GADGET_KIND_STRING ? (Fl_Input_ *)g->w
                       : (g->kind == GADGET_KIND_COMBOBOX && (g->flags & GADGET_COMBO_EDIT))
                           ? ((Fl_Input_Choice *)g->w)->input()
                           : nullptr;
    if (!input || plat_gadget_hidden(g) || !input->active_r()) return 0;
    Fl::focus(input);
    size_t before = fl_to_ansi(input->value()).size();
    fl_fake_typing(text, fl_send_key_to_input, input);
    return (int)(fl_to_ansi(input->value()).size() - before);
}

// Selecting the current tab returns 1 with no callback. A change marks the widget changed before
// its callback, as a user click would.
int plat_gadget_select_tab(PlatWidget *g, int tab) {
    if (g->kind != GADGET_KIND_PANEL || plat_gadget_hidden(g) || !g->w->active_r()) return 0;
    Fl_Tabs *tabs = (Fl_Tabs *)g->w;
    if (tab < 0 || tab >= tabs->children()) return 0;
    if (tabs->value() != tabs->child(tab)) {
        tabs->value(tabs->child(tab));
        tabs->set_changed();
        tabs->do_callback();
    }
    return 1;
}

// ---- Tooltip target ---------------------------------------------------------------------------

Fl_Widget *fl_gadget_widget(PlatWidget *g) {
    // A null record gives null.
    return g ? g->w : nullptr;
}

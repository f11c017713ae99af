// The event stream: one FIFO queue fed by the native layer, read by event_poll and event_wait.
#include <chrono>
#include <new>

#include "toolkit/platform/platform.h"
#include "toolkit/window.h"

// ---- Constants --------------------------------------------------------------------------------

#define EVENT_WAIT_SLICE 0.5 // seconds event_wait sleeps in the native layer per round

// ---- Types ------------------------------------------------------------------------------------

struct EventNode {
    EventNode *next; // younger event
    int code;        // event code
    objnum window;   // window number
    objnum source;   // gadget number or menu-item id (gadget and menu events)
    int kind;        // sub-kind (gadget events), -1 otherwise
};

// ---- Module state -----------------------------------------------------------------------------

// Lifetime: the process.
static struct {
    EventNode *head; // oldest queued event
    EventNode *tail; // newest queued event
    int count;       // queued events
    objnum window;   // window of the last event
    objnum source;   // gadget or item of the last gadget or menu event
    int kind;        // sub-kind of the last gadget event, -1 after every poll
} g_events = {nullptr, nullptr, 0, -1, 0, -1};

// ---- Queue ------------------------------------------------------------------------------------

// Gadget and menu events carry what the user did and are never merged; window events that
// repeat the newest queued one (same code, same window) collapse into it.
void event_post(int code, objnum window, objnum source, int kind) {
    int merges = code != EVENT_GADGET && code != EVENT_MENU;
    if (merges && g_events.tail && g_events.tail->code == code && g_events.tail->window == window)
        return;
    EventNode *node = new (std::nothrow) EventNode{nullptr, code, window, source, kind};
    if (!node) return; // dropped, like a node the heap cannot give
    if (g_events.tail)
        g_events.tail->next = node;
    else
        g_events.head = node;
    g_events.tail = node;
    g_events.count++;
}

static int event_take() {
    EventNode *node = g_events.head;
    g_events.head = node->next;
    if (!g_events.head) g_events.tail = nullptr;
    g_events.count--;
    int code = node->code;
    g_events.window = node->window;
    if (code == EVENT_GADGET || code == EVENT_MENU) {
        g_events.source = node->source;
        g_events.kind = node->kind;
    }
    delete node;
    return code;
}

int event_queue_length() {
    return g_events.count;
}

void event_queue_clear() {
    while (g_events.head) event_take();
    g_events.kind = -1;
}

// ---- Reading ----------------------------------------------------------------------------------

int event_poll() {
    g_events.kind = -1;
    if (g_events.head) return event_take();
    plat_check();
    return g_events.head ? event_take() : 0;
}

int event_wait() {
    g_events.kind = -1;
    while (!g_events.head) {
        if (!plat_ready()) return 0; // nothing could ever arrive
        plat_wait(EVENT_WAIT_SLICE);
    }
    return event_take();
}

int event_wait_timeout(int milliseconds) {
    g_events.kind = -1;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (!g_events.head && plat_ready()) {
        auto left = deadline - std::chrono::steady_clock::now();
        if (left <= std::chrono::steady_clock::duration::zero()) break;
        plat_wait(std::chrono::duration<double>(left).count());
    }
    return g_events.head ? event_take() : 0;
}

objnum event_window() {
    return g_events.window;
}

objnum event_source() {
    return g_events.source;
}

int event_kind() {
    return g_events.kind;
}

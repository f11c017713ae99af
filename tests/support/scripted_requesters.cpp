// Scripted requesters for tests (see the header).
#include "tests/support/scripted_requesters.h"

#include <deque>

#include "toolkit/requesters.h"

// One shared state for the table callbacks and the queue functions, reset whenever the scripted
// table is installed.
static struct {
    std::vector<RequesterCall> calls; // every call, oldest first
    std::deque<int> messages;         // answers for message requesters
    std::deque<std::string> inputs;   // answers for input requesters
    std::deque<std::string> files;    // answers for file requesters
} g_scripted;

static std::string next_text(std::deque<std::string> &queue) {
    if (queue.empty()) return "";
    std::string text = queue.front();
    queue.pop_front();
    return text;
}

// The call is logged before answering, so calls answered by the default also appear. With no
// queued answer, a Yes/No box gets No and any other gets OK.
static int scripted_message(const char *title, const char *text, int flags) {
    g_scripted.calls.push_back({REQUESTER_MESSAGE, title, text, flags, "", ""});
    if (g_scripted.messages.empty())
        return (flags & 0xF) == REQ_YES_NO ? REQ_ANSWER_NO : REQ_ANSWER_OK;
    int answer = g_scripted.messages.front();
    g_scripted.messages.pop_front();
    return answer;
}

static std::string scripted_input(const char *title, const char *prompt, const char *default_text) {
    // The prompt goes into the text field and the default text into default_.
    g_scripted.calls.push_back({REQUESTER_INPUT, title, prompt, 0, default_text, ""});
    return next_text(g_scripted.inputs);
}

static std::string scripted_open(const char *title, const char *default_file, const char *pattern,
                                 int pattern_index) {
    // File requesters log an empty text and put the pattern index in flags. Open and save both
    // pull from the one files queue, in call order.
    g_scripted.calls.push_back({REQUESTER_OPEN, title, "", pattern_index, default_file, pattern});
    return next_text(g_scripted.files);
}

static std::string scripted_save(const char *title, const char *default_file, const char *pattern,
                                 int pattern_index) {
    g_scripted.calls.push_back({REQUESTER_SAVE, title, "", pattern_index, default_file, pattern});
    return next_text(g_scripted.files);
}

// The functions follow the table's member order: message, input, open, save.
static const RequesterTable scripted_table = {scripted_message, scripted_input, scripted_open,
                                              scripted_save};

// Clearing first keeps answers queued by an earlier test from leaking into this one.
void scripted_requesters_install() {
    g_scripted.calls.clear();
    g_scripted.messages.clear();
    g_scripted.inputs.clear();
    g_scripted.files.clear();
    requester_install(&scripted_table);
}

// The queues and the log are left as they are, so scripted_calls still works after uninstalling.
void scripted_requesters_uninstall() {
    requester_install(nullptr);
}

void scripted_answer_message(int answer) {
    g_scripted.messages.push_back(answer);
}
void scripted_answer_input(const std::string &text) {
    g_scripted.inputs.push_back(text);
}
void scripted_answer_file(const std::string &path) {
    g_scripted.files.push_back(path);
}

const std::vector<RequesterCall> &scripted_calls() {
    return g_scripted.calls;
}
// Only the log is cleared, and queued answers stay in place.
void scripted_clear_calls() {
    g_scripted.calls.clear();
}

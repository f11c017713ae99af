// A requester table for tests: records every call and answers from queues, so that message
// boxes, prompts and file choosers can be driven without a display.
#pragma once
#include <string>
#include <vector>

enum RequesterKind {
    REQUESTER_MESSAGE, // message_requester
    REQUESTER_INPUT,   // input_requester
    REQUESTER_OPEN,    // open_file_requester
    REQUESTER_SAVE,    // save_file_requester
};

struct RequesterCall {
    RequesterKind kind;   // which requester was asked
    std::string title;    // its title
    std::string text;     // message text or prompt ("" for file requesters)
    int flags;            // message flags, or the pattern index of a file requester
    std::string default_; // input default text or default file
    std::string pattern;  // file requester pattern
};

// Installs the scripted table with empty queues and an empty log.
void scripted_requesters_install();
// Puts the headless table back.
void scripted_requesters_uninstall();

// Queued answers, used in order. When a queue is empty the answers are those of the headless
// table: OK (1), No (7) for Yes/No, "" for input and file requesters.
void scripted_answer_message(int answer);
void scripted_answer_input(const std::string &text);
void scripted_answer_file(const std::string &path); // for open and save requesters alike

const std::vector<RequesterCall> &scripted_calls();
void scripted_clear_calls();

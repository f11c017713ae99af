// The requester seam: headless answers and the scripted table.
#include <gtest/gtest.h>

#include "tests/support/scripted_requesters.h"
#include "toolkit/requesters.h"

namespace {

// With no table installed, each message is written to stderr as title, colon, space, text, so a
// title ending in a colon shows two. A plain message is answered OK and a yes/no question No; the
// input and file requesters return an empty string.
TEST(Requesters, HeadlessAnswersOkNoAndEmpty) {
    requester_install(nullptr);
    testing::internal::CaptureStderr();
    EXPECT_EQ(message_requester("ZPAC Error:", "bad pack", REQ_ICON_STOP), REQ_ANSWER_OK);
    EXPECT_EQ(message_requester("Save", "Overwrite?", REQ_YES_NO), REQ_ANSWER_NO);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "ZPAC Error:: bad pack\nSave: Overwrite?\n");
    EXPECT_EQ(input_requester("t", "p", "default"), "");
    EXPECT_EQ(open_file_requester("t", "x", "*.MVTC", 0), "");
    EXPECT_EQ(save_file_requester("t", "x", "*.MVTC", 0), "");
}

// Queued answers are taken one per call of their kind, and an empty queue gives No or an empty
// string. Every call is recorded in order with its kind, text, flags, pattern and default; a null
// default is stored as empty.
TEST(Requesters, ScriptedTableRecordsCallsAndAnswersInOrder) {
    scripted_requesters_install();
    scripted_answer_message(REQ_ANSWER_YES);
    scripted_answer_input("120");
    scripted_answer_file("/tmp/a.MVTC");
    EXPECT_EQ(message_requester("Export", "Sure?", REQ_YES_NO), REQ_ANSWER_YES);
    // The single queued message answer was used by the call before.
    EXPECT_EQ(message_requester("Export", "Again?", REQ_YES_NO), REQ_ANSWER_NO); // queue empty
    EXPECT_EQ(input_requester("New", "Width", nullptr), "120");
    EXPECT_EQ(save_file_requester("Save", "m.MVTC", "M (*.MVTC)|*.MVTC", 0), "/tmp/a.MVTC");
    // The one file answer went to the save requester, so the open requester gets an empty string.
    EXPECT_EQ(open_file_requester("Open", "", "*", 1), "");
    const std::vector<RequesterCall> &calls = scripted_calls();
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls[0].kind, REQUESTER_MESSAGE);
    EXPECT_EQ(calls[1].text, "Again?");
    EXPECT_EQ(calls[1].flags, REQ_YES_NO);
    EXPECT_EQ(calls[2].kind, REQUESTER_INPUT);
    EXPECT_EQ(calls[2].text, "Width");
    EXPECT_EQ(calls[2].default_, "");
    EXPECT_EQ(calls[3].kind, REQUESTER_SAVE);
    EXPECT_EQ(calls[3].pattern, "M (*.MVTC)|*.MVTC");
    // For the file requesters the second argument is recorded as the default.
    EXPECT_EQ(calls[3].default_, "m.MVTC");
    EXPECT_EQ(calls[4].kind, REQUESTER_OPEN);
    EXPECT_EQ(calls[4].flags, 1);
    scripted_requesters_uninstall();
}

} // namespace

// Opening projects: round trips, the requester, partial entries, and files that are refused
// with the project in memory left exactly as it was.
#include "tests/project/project_fixture.h"

namespace {

// Keeps every byte, NULs included, so raw blocks of the model compare exactly.
std::string bytes_of(const void *p, size_t n) {
    return std::string((const char *)p, n);
}

TEST_F(ProjectTest, ASavedProjectComesBackWhole) {
    fill_project();
    *map_cell(2048, 1) = {3, 3, 3}; // beyond what a project stores
    ASSERT_EQ(project_write(path("p.MVTC").c_str()), 1);
    std::string saved = model_state();
    // Cell (2048,1) lies past the saved cells, so its bytes are kept to show that a read does not
    // write there.
    std::string cell_2048_1 = bytes_of(map_cell(2048, 1), sizeof(MapCell));

    // Only the saved cells are cleared; the cells after them keep their values, including
    // (2048,1).
    std::memset(g_map.cells, 0, (size_t)MAP_SAVED_CELLS * sizeof(MapCell));
    // A different size and a nonzero view before the read show that the size comes back from the
    // file while the view stays.
    map_new(60, 70);
    g_map.edit.view_x = 4;
    g_map.edit.view_y = 9;
    ASSERT_EQ(project_read(path("p.MVTC").c_str()), 1);
    EXPECT_EQ(g_map.edit.view_x, 4); // the view offset is not part of a project
    // model_state includes the view, so it is zeroed to match the fingerprint taken at save time.
    g_map.edit.view_x = g_map.edit.view_y = 0;
    EXPECT_EQ(model_state(), saved);
    EXPECT_EQ(bytes_of(map_cell(2048, 1), sizeof(MapCell)), cell_2048_1);
    EXPECT_EQ(text_field_get(g_map.settings.title, 50), std::string(50, 'T'));
    EXPECT_EQ(cell_string_text(cell_string_find(5, 7)), std::string(100, 'm'));
    EXPECT_TRUE(scripted_calls().empty());
}

TEST_F(ProjectTest, AWideFlatMapKeepsItsSize) {
    map_new(2048, 50);
    ASSERT_EQ(project_write(path("w.MVTC").c_str()), 1);
    map_new(100, 100);
    ASSERT_EQ(project_open(path("w.MVTC").c_str()), 1);
    EXPECT_EQ(g_map.map_width, 2048);
    EXPECT_EQ(g_map.map_height, 50);
}

TEST_F(ProjectTest, LoadAsksForANameAndAcceptsAnyExtension) {
    map_new(77, 88);
    ASSERT_EQ(project_write(path("level.dat").c_str()), 1);
    map_new(100, 100);
    // The spaces around the answer show that the chosen name is trimmed before it is opened.
    scripted_answer_file(" " + path("level.dat") + " ");
    EXPECT_EQ(project_open(""), 1);
    EXPECT_EQ(g_map.map_width, 77);
    // The requester is asked again and its empty answer cancels the open, leaving the map loaded
    // just before unchanged.
    EXPECT_EQ(project_open(nullptr), 0); // cancelled
    ASSERT_EQ(scripted_calls().size(), 2u);
    EXPECT_EQ(scripted_calls()[0].kind, REQUESTER_OPEN);
    EXPECT_EQ(scripted_calls()[0].title, "Open");
    EXPECT_EQ(scripted_calls()[0].pattern, "Morvellantic (*.MVTC)|*.MVTC|Alle Dateien (*.*)|*.*");
    EXPECT_EQ(g_map.map_width, 77);
}

TEST_F(ProjectTest, ShorterEntriesOverwriteOnlyWhatTheyHold) {
    fill_project();
    // Snapshots of what the short entries don't reach: 100 cells from cell (0,10), the settings
    // after the 50-byte title, and cell text records 1 to 999 of 108 bytes each.
    std::string cells_after = bytes_of(map_cell(0, 10), 12 * 100);
    std::string settings_tail = bytes_of((const char *)&g_map.settings + 50, 1298 - 50);
    std::string strings_tail = bytes_of(&g_map.cell_strings.records[1], 108 * 999);
    std::string ten_cells(12 * 10, '\x01');
    std::string title(50, 'N');
    // One 108-byte cell text record: x is its first byte, set to 3, and the text starts at byte 8.
    std::string one_string(108, 0);
    one_string[0] = 3;
    one_string.replace(8, 2, "hi");
    // The height text carries a leading space; the cells entry holds only ten 12-byte cells.
    write_pack(path("short.MVTC"), {"2048", " 50", ten_cells, title, one_string});

    ASSERT_EQ(project_read(path("short.MVTC").c_str()), 1);
    EXPECT_EQ(g_map.map_width, 2048);
    EXPECT_EQ(g_map.map_height, 50);
    EXPECT_EQ(bytes_of(g_map.cells, 120), ten_cells);
    EXPECT_EQ(bytes_of(map_cell(0, 10), 12 * 100), cells_after);
    EXPECT_EQ(text_field_get(g_map.settings.title, 50), title);
    EXPECT_EQ(bytes_of((const char *)&g_map.settings + 50, 1298 - 50), settings_tail);
    EXPECT_EQ(g_map.cell_strings.records[0].x, 3);
    EXPECT_EQ(cell_string_text(&g_map.cell_strings.records[0]), "hi");
    EXPECT_EQ(bytes_of(&g_map.cell_strings.records[1], 108 * 999), strings_tail);
}

// A file that is a pack but not a valid project.
struct Refusal {
    const char *what;
    std::vector<std::string> entries;
    const char *reason; // part of the message
};

TEST_F(ProjectTest, InvalidProjectsAreRefusedWithOneMessageAndChangeNothing) {
    // Entries of full size: 100 cells, the 1298-byte settings and the 108000-byte cell texts, so
    // each case breaks just one rule.
    const std::string cells(1200, '\x02'), settings(1298, 's'), strings(108000, 0);
    // A text that is no number reads as width 0; 50430001 is one byte over the cell limit the
    // message names.
    const std::vector<Refusal> cases = {
        {"width above 2048",
         {"5000", "100", cells, settings, strings},
         "the map width 5000 is outside 50..2048"},
        {"height below 50",
         {"100", "49", cells, settings, strings},
         "the map height 49 is outside 50..2048"},
        {"negative width", {"-100", "100", cells, settings, strings}, "width -100 is outside"},
        {"width not a number", {"wide", "100", cells, settings, strings}, "width 0 is outside"},
        {"width text far too long",
         {std::string(40, '1'), "100", cells, settings, strings},
         "the map width entry is 40 bytes long"},
        {"four entries", {"100", "100", cells, settings}, "it holds 4 entries instead of 5"},
        {"one entry", {"100"}, "it holds 1 entries instead of 5"},
        {"settings too large",
         {"100", "100", cells, settings + "x", strings},
         "the game settings entry holds 1299 bytes, more than the 1298 it may hold"},
        {"cell texts too large",
         {"100", "100", cells, settings, strings + "x"},
         "the cell text entry holds 108001 bytes, more than the 108000 it may hold"},
        {"cells beyond the array",
         {"100", "100", std::string(50430001, 0), settings, strings},
         "larger than 50430000"},
    };
    // One filled project serves every case; each refusal is compared against the fingerprint taken
    // right before it.
    fill_project();
    for (const Refusal &c : cases) {
        SCOPED_TRACE(c.what);
        write_pack(path("bad.MVTC"), c.entries);
        std::string before = model_state();
        scripted_clear_calls();
        EXPECT_EQ(project_read(path("bad.MVTC").c_str()), 0);
        EXPECT_EQ(model_state(), before);
        ASSERT_EQ(scripted_calls().size(), 1u);
        const RequesterCall &m = scripted_calls()[0];
        EXPECT_EQ(m.title, "Open");
        EXPECT_EQ(m.flags, 16);
        // rfind at position 0 tests that the message starts with the quoted path and this lead-in.
        EXPECT_EQ(m.text.rfind(
                      "\"" + path("bad.MVTC") + "\" is not a valid Morvellantic project:\r\n", 0),
                  0u)
            << m.text;
        EXPECT_NE(m.text.find(c.reason), std::string::npos) << m.text;
        EXPECT_EQ(g_zpac.read_file, 0); // the reader was closed
    }
}

TEST_F(ProjectTest, DamagedFilesChangeNothing) {
    fill_project();
    ASSERT_EQ(project_write(path("good.MVTC").c_str()), 1);
    std::string good = read_all(path("good.MVTC"));
    map_new(150, 60);
    std::string before = model_state();

    struct Damage {
        const char *what;
        std::string bytes;
        size_t messages; // message boxes shown
    };
    std::string flipped = good;
    // The cell entry is by far the largest, so the middle byte of the file lies in its stream.
    flipped[good.size() / 2] ^= 0x55; // inside the cell entry's zlib stream
    std::string absurd = good;
    // The pack starts with a 4-byte magic and a 4-byte entry count; each entry has a 4-byte
    // unpacked size and a 4-byte stored size before its stored bytes.
    size_t at = 8; // skip the width and height entries to reach the cell entry's header
    for (int i = 0; i < 2; i++) {
        uint32_t stored;
        std::memcpy(&stored, good.data() + at + 4, 4);
        at += 8 + stored;
    }
    // The cell entry's unpacked size, 0x0300C00C or 50380812 bytes, confirms the walk reached the
    // right header.
    ASSERT_EQ(good.substr(at, 4), std::string("\x0C\xC0\x00\x03", 4));
    // The stored size becomes 0x7FFFFFFF, far past the end of the file.
    absurd.replace(at + 4, 4, "\xff\xff\xff\x7f");
    // Each damage must produce exactly one message and leave the model as it was, whichever layer
    // notices it.
    const std::vector<Damage> cases = {
        {"cut in the middle", good.substr(0, good.size() / 2), 1},
        {"cut before the last entry", good.substr(0, good.size() - 40), 1},
        {"changed byte in a stream", flipped, 1},
        {"absurd stored size", absurd, 1},
        {"empty file", "", 1},
        {"wrong magic", "ZPAX" + good.substr(4), 1},
        {"count of zero", good.substr(0, 4) + std::string(4, 0) + good.substr(8), 1},
        {"a picture", "\x89PNG\r\n\x1a\n0000", 1},
    };
    for (const Damage &d : cases) {
        SCOPED_TRACE(d.what);
        write_all(path("bad.MVTC"), d.bytes);
        scripted_clear_calls();
        EXPECT_EQ(project_read(path("bad.MVTC").c_str()), 0);
        EXPECT_EQ(model_state(), before);
        EXPECT_EQ(scripted_calls().size(), d.messages);
        EXPECT_EQ(g_zpac.read_file, 0);
    }
    // A valid project opened right afterwards loads normally.
    scripted_clear_calls();
    // The reader was closed after every failure, so a good file still opens with no message.
    ASSERT_EQ(project_read(path("good.MVTC").c_str()), 1);
    EXPECT_EQ(g_map.map_width, 120);
    EXPECT_TRUE(scripted_calls().empty());
}

TEST_F(ProjectTest, AForeignOrMissingFileShowsThePackLayersMessages) {
    write_all(path("notes.txt"), "just some text, no pack");
    std::string before = model_state();
    EXPECT_EQ(project_read(path("notes.txt").c_str()), 0);
    // A missing file yields two messages, the failed open and the close that follows it, while the
    // foreign file yields one.
    EXPECT_EQ(project_read(path("nothing-here.MVTC").c_str()), 0);
    EXPECT_EQ(model_state(), before);
    std::string lead = "ZPAC Error:|There was an error in the ZPAC library:\r\n";
    EXPECT_EQ(
        calls(),
        (std::vector<std::string>{
            lead + "ZPAC_ReadPack: File \"" + path("notes.txt") + "\" is not a valid pack file",
            lead + "ZPAC_CreatePack: Can't read pack file " + path("nothing-here.MVTC"),
            lead + "ZPAC_CloseReadPack: No pack file opened",
        }));
}

} // namespace

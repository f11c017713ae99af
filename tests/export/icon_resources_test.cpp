// .ico reading and the ".mvrsrc" resource section of ELF executables.
#include <cstring>

#include "src/include/EXE_Includer/icon_resources.h"
#include "tests/export/export_fixture.h"

namespace {

// Gives each test a fresh copy of the tiny program to rewrite, and a few helpers that work on that
// copy.
class IconResourcesTest : public ExportFolderTest {
  protected:
    // Path of the copy inside the test folder. Tests rewrite only this copy, so TINY_PROGRAM stays
    // as built for later tests and for the mode comparison.
    std::string exe; // a copy of the tiny program

    // Each test first proves the fresh copy runs. The tiny program exits with 7, so any later
    // status of 7 shows the rewritten file still loads and runs to its end.
    void SetUp() override {
        ExportFolderTest::SetUp();
        exe = path("tiny");
        std::filesystem::copy_file(TINY_PROGRAM, exe);
        ASSERT_EQ(run_status("'" + exe + "'"), 7);
    }

    // Builds a .ico whose images have the given byte sizes, parses it and writes it as icon group
    // 1 in the given language. It returns what resources_update returns, which the tests expect to
    // be 1 on success and 0 on refusal. A parse failure only fails the test; it is not returned.
    int add_group(const std::vector<int> &sizes, int32_t language) {
        IcoFile ico;
        std::string bytes = make_ico(sizes);
        EXPECT_EQ(ico_parse(bytes.data(), (int64_t)bytes.size(), &ico), 1);
        ResourceTable additions;
        resources_add_icon_group(&additions, &ico, 1, language);
        return resources_update(exe.c_str(), &additions);
    }
};

// ---- .ico files ---------------------------------------------------------------------------------

TEST(IcoParse, ReadsEveryImageAsStored) {
    // make_ico gives image i a width and height of 16 * (i + 1) and fills its data with 'A' + i.
    // So sizes {40, 100, 7} yield 16, 32 and 48 pixel images of 40 'A', 100 'B' and 7 'C' bytes.
    std::string bytes = make_ico({40, 100, 7});
    IcoFile ico;
    ASSERT_EQ(ico_parse(bytes.data(), (int64_t)bytes.size(), &ico), 1);
    ASSERT_EQ(ico.images.size(), 3u);
    EXPECT_EQ(ico.images[0].width, 16);
    EXPECT_EQ(ico.images[0].colours, 16);
    EXPECT_EQ(ico.images[0].bits, 4);
    EXPECT_EQ(ico.images[2].height, 48);
    EXPECT_EQ(ico.images[1].bytes, 100u);
    EXPECT_EQ(std::string(ico.images[1].data.begin(), ico.images[1].data.end()),
              std::string(100, 'B'));
    EXPECT_EQ(std::string(ico.images[2].data.begin(), ico.images[2].data.end()), "CCCCCCC");
}

// The count is taken as a signed 16-bit number: 0xFFFF is -1 and 0x8000 is -32768. Like 0, both
// give an accepted file with no images, and the 6-byte header alone is then enough.
TEST(IcoParse, CountOfZeroOrLessMeansNoImages) {
    for (uint32_t count : {0u, 0xFFFFu, 0x8000u}) {
        std::string bytes = le16(0) + le16(1) + le16(count);
        IcoFile ico;
        EXPECT_EQ(ico_parse(bytes.data(), (int64_t)bytes.size(), &ico), 1) << count;
        EXPECT_TRUE(ico.images.empty());
    }
}

TEST(IcoParse, RefusesDamagedOrForeignFiles) {
    // The 6-byte header is followed by 16-byte directory entries. The first entry's image size
    // sits at byte 14 and its offset at byte 18, which is where the cases below splice their
    // values. "directory cut" keeps two of the three entries.
    std::string good = make_ico({40, 100, 7});
    struct Case {
        const char *what;  // the fault
        std::string bytes; // the file
    } cases[] = {
        {"short header", good.substr(0, 5)},
        {"PNG file", "\x89PNG\r\n\x1a\n" + std::string(100, '\0')},
        {"cursor file", le16(0) + le16(2) + good.substr(4)},
        {"directory cut", good.substr(0, 6 + 16 * 2)},
        {"image cut", good.substr(0, good.size() - 1)},
        {"offset past end", good.substr(0, 18) + le32(100000) + good.substr(22)},
        {"size past end", good.substr(0, 14) + le32(0xFFFFFFF0) + good.substr(18)},
        {"offset + size wraps",
         good.substr(0, 14) + le32(0x10) + le32(0xFFFFFFF8) + good.substr(22)},
        {"empty image", good.substr(0, 14) + le32(0) + good.substr(18)},
        {"count beyond directory", le16(0) + le16(1) + le16(2000) + good.substr(6)},
    };
    // Every case must fail, leave no partly read images behind and leave a reason in
    // resources_last_error.
    for (const Case &c : cases) {
        IcoFile ico;
        EXPECT_EQ(ico_parse(c.bytes.data(), (int64_t)c.bytes.size(), &ico), 0) << c.what;
        EXPECT_TRUE(ico.images.empty()) << c.what;
        EXPECT_STRNE(resources_last_error(), "") << c.what;
    }
}

TEST_F(IconResourcesTest, IcoLoadReportsMissingFiles) {
    IcoFile ico;
    // The error text has to name the missing path. The readable file loaded next then fills the
    // same IcoFile with all three images.
    EXPECT_EQ(ico_load(path("missing.ico").c_str(), &ico), 0);
    EXPECT_NE(std::string(resources_last_error()).find("missing.ico"), std::string::npos);
    write_all(path("three.ico"), make_ico({1, 2, 3}));
    EXPECT_EQ(ico_load(path("three.ico").c_str(), &ico), 1);
    EXPECT_EQ(ico.images.size(), 3u);
}

// ---- Resource tables ----------------------------------------------------------------------------

TEST(ResourceTable, SerializeParseRoundTripAndReplace) {
    ResourceTable t;
    resources_set(&t, RT_ICON, 1, 1033, "abc", 3);
    resources_set(&t, RT_ICON, 2, 1033, "defgh", 5);
    resources_set(&t, RT_ICON, 1, 0, "", 0);
    resources_set(&t, RT_ICON, 2, 1033, "XY", 2); // same key: replaced in place
    // Language is part of the key, so (1, 1033), (2, 1033) and (1, 0) are three entries. The
    // fourth call hit (2, 1033) again and only changed its data.
    ASSERT_EQ(t.entries.size(), 3u);
    std::vector<unsigned char> bytes = resources_serialize(&t);
    ResourceTable back;
    ASSERT_EQ(resources_parse(bytes.data(), (int64_t)bytes.size(), &back), 1);
    ASSERT_EQ(back.entries.size(), 3u);
    const ResourceEntry *e = resources_find(&back, RT_ICON, 2, 1033);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(std::string(e->data.begin(), e->data.end()), "XY");
    // Replacing in place keeps the insertion order, and the round trip keeps it too, so entry 1 is
    // still name 2.
    EXPECT_EQ(back.entries[1].name, 2);
    // An entry with no data survives the round trip as an empty entry, not as a missing one.
    EXPECT_TRUE(resources_find(&back, RT_ICON, 1, 0)->data.empty());
    EXPECT_EQ(resources_find(&back, RT_ICON, 3, 1033), nullptr);
}

// The cases follow the layout this table serializes to: a 12-byte header with "MVRS", a version at
// byte 4 and a count at byte 8. Then comes the single entry, whose data offset the test places at
// byte 24 and its size at byte 28.
TEST(ResourceTable, ParseRefusesDamagedSections) {
    ResourceTable t;
    resources_set(&t, RT_ICON, 1, 1033, "abcdef", 6);
    std::vector<unsigned char> v = resources_serialize(&t);
    std::string good(v.begin(), v.end());
    struct Case {
        const char *what;
        std::string bytes;
    } cases[] = {
        {"short", good.substr(0, 11)},
        {"magic", "XVRS" + good.substr(4)},
        {"version", good.substr(0, 4) + le32(2) + good.substr(8)},
        {"count beyond section", good.substr(0, 8) + le32(0x7FFFFFFF) + good.substr(12)},
        {"data offset past end", good.substr(0, 24) + le32(1000) + good.substr(28)},
        {"data size past end", good.substr(0, 28) + le32(0xFFFFFFFF) + good.substr(32)},
    };
    for (const Case &c : cases) {
        ResourceTable back;
        EXPECT_EQ(resources_parse(c.bytes.data(), (int64_t)c.bytes.size(), &back), 0) << c.what;
        EXPECT_TRUE(back.entries.empty()) << c.what;
    }
}

// ---- Executables --------------------------------------------------------------------------------

TEST_F(IconResourcesTest, ProgramWithoutSectionHasAnEmptyTable) {
    // The tiny program has no ".mvrsrc" section. That reads as success with no entries, not as an
    // error.
    ResourceTable t;
    ASSERT_EQ(resources_read(exe.c_str(), &t), 1) << resources_last_error();
    EXPECT_TRUE(t.entries.empty());
}

TEST_F(IconResourcesTest, UserGroupSitsBesideTheProgramsOwnAndTheProgramStillRuns) {
    // This first call stands in for the program's own group, which is found below under language
    // 1033. The second call adds a user group under language 0 with the same group and icon ids.
    ASSERT_EQ(add_group({10, 20}, RESOURCE_LANGUAGE_DEFAULT), 1) << resources_last_error();
    ASSERT_EQ(add_group({40, 100, 7}, RESOURCE_LANGUAGE_NEUTRAL), 1) << resources_last_error();
    EXPECT_EQ(run_status("'" + exe + "'"), 7);
    EXPECT_EQ(file_mode(exe), file_mode(TINY_PROGRAM)) << "mode kept";

    ResourceTable t;
    ASSERT_EQ(resources_read(exe.c_str(), &t), 1) << resources_last_error();
    // The own group brings two icons plus its group entry, the user group three icons plus its
    // group: 2 + 1 + 3 + 1 = 7 entries.
    EXPECT_EQ(t.entries.size(), 2u + 1 + 3 + 1);
    const ResourceEntry *group = resources_find(&t, RT_GROUP_ICON, 1, 0);
    ASSERT_NE(group, nullptr);
    // A group entry is a 6-byte header plus 14 bytes per icon, so three icons give 3 * 14 + 6 = 48
    // bytes.
    EXPECT_EQ(group->data.size(), 3u * 14 + 6);
    std::vector<GroupIconEntry> entries;
    ASSERT_EQ(group_icon_parse(group->data.data(), (int64_t)group->data.size(), &entries), 1);
    ASSERT_EQ(entries.size(), 3u);
    const int sizes[] = {40, 100, 7};
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(entries[i].icon_id, i + 1);
        EXPECT_EQ(entries[i].width, 16 * (i + 1));
        EXPECT_EQ(entries[i].bytes, (uint32_t)sizes[i]);
        const ResourceEntry *icon = resources_find(&t, RT_ICON, i + 1, 0);
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(std::string(icon->data.begin(), icon->data.end()),
                  std::string((size_t)sizes[i], (char)('A' + i)));
    }
    // Byte 2 of the group header is its type, 1 for icons. Byte 4, checked below, is the icon
    // count.
    EXPECT_EQ(group->data[2], 1) << "type 1";
    const ResourceEntry *own = resources_find(&t, RT_GROUP_ICON, 1, 1033);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->data[4], 2) << "the program's own group keeps its two icons";
}

TEST_F(IconResourcesTest, RewritingTheSameResourcesKeepsTheFileAsItIs) {
    ASSERT_EQ(add_group({40, 100, 7}, 0), 1);
    std::string first = read_all(exe);
    ASSERT_EQ(add_group({40, 100, 7}, 0), 1);
    // Writing the same table again must give an identical file, so an update replaces the old
    // section rather than adding another.
    EXPECT_EQ(read_all(exe), first) << "no growth, no leftovers";
    ASSERT_EQ(add_group({5}, 0), 1); // one image now: group replaced, icons 2 and 3 stay
    ResourceTable t;
    ASSERT_EQ(resources_read(exe.c_str(), &t), 1);
    // One icon now gives 14 + 6 bytes. Icon 1 holds the new 5-byte image, while icons 2 and 3
    // remain from before.
    EXPECT_EQ(resources_find(&t, RT_GROUP_ICON, 1, 0)->data.size(), 14u + 6);
    EXPECT_EQ(resources_find(&t, RT_ICON, 1, 0)->data.size(), 5u);
    EXPECT_EQ(run_status("'" + exe + "'"), 7);
}

TEST_F(IconResourcesTest, ProgramWithoutSectionHeadersGetsATable) {
    // Cut the file after its last segment and drop the section table, as a fully stripped
    // program looks.
    std::string file = read_all(exe);
    // In the ELF64 header, e_phoff is at byte 32 and e_phnum at byte 56. Each 56-byte program
    // header has p_offset at +8 and p_filesz at +32, and the largest sum marks where the last
    // segment's bytes end.
    uint64_t phoff = (uint32_t)get32(file, 32), end = 0;
    for (int i = 0; i < (uint16_t)get32(file, 56); i++) {
        size_t ph = (size_t)phoff + 56 * (size_t)i;
        uint64_t seg_end = (uint32_t)get32(file, ph + 8) + (uint64_t)(uint32_t)get32(file, ph + 32);
        end = seg_end > end ? seg_end : end;
    }
    file.resize((size_t)end);
    std::memset(&file[40], 0, 8); // e_shoff
    std::memset(&file[60], 0, 4); // e_shnum, e_shstrndx
    write_all(exe, file);
    ASSERT_EQ(run_status("'" + exe + "'"), 7);
    ASSERT_EQ(add_group({40, 100, 7}, 0), 1) << resources_last_error();
    EXPECT_EQ(run_status("'" + exe + "'"), 7);
    ResourceTable t;
    ASSERT_EQ(resources_read(exe.c_str(), &t), 1) << resources_last_error();
    // The stripped program had no table before, so only the new group and its three icons are
    // there: 4 entries.
    EXPECT_EQ(t.entries.size(), 4u);
}

TEST_F(IconResourcesTest, RefusesFilesItCannotRewriteSafely) {
    std::string program = read_all(exe);
    // The section-name table marked as an empty (SHT_NULL) section: its names cannot be read, so
    // a rewrite could never find the resource section again.
    std::string unnamed = program;
    // Section headers are 64 bytes each, starting at e_shoff (byte 40). e_shstrndx at byte 62
    // picks the name table's header, and its sh_type at +4 is then set to 0.
    size_t names = (size_t)get32(program, 40) + 64 * (size_t)(uint16_t)get32(program, 62);
    put32(&unnamed, names + 4, 0);
    // A section whose name points just past the name table: after a rewrite appended ".mvrsrc"
    // there, it would be taken for the resource section.
    std::string misnamed = program;
    // Section 1's sh_name, at offset 0 of its header, is set to the name table's sh_size, read at
    // +32 of that table's header. Its name thus starts exactly at the table's end.
    put32(&misnamed, (size_t)get32(program, 40) + 64, (uint32_t)get32(program, names + 32));
    struct Case {
        const char *what;    // the fault
        std::string content; // the file offered
        const char *message; // part of the reason
    } cases[] = {
        {"text file", "#!/bin/sh\necho hi\n", "not an ELF"},
        {"32-bit header", program.substr(0, 4) + '\1' + program.substr(5), "64-bit"},
        {"records appended", program + std::string(100, 'R'), "appended"},
        {"section table cut", program.substr(0, program.size() - 10), "outside the file"},
        {"name table not a string table", unnamed, "section-name table"},
        {"name past the name table", misnamed, "outside the section-name table"},
        {"empty", "", "cannot read"},
    };
    // Each refusal must name its reason and leave the file byte for byte as offered.
    for (const Case &c : cases) {
        write_all(exe, c.content);
        EXPECT_EQ(add_group({40}, 0), 0) << c.what;
        EXPECT_NE(std::string(resources_last_error()).find(c.message), std::string::npos)
            << c.what << ": " << resources_last_error();
        EXPECT_EQ(read_all(exe), c.content) << c.what << ": left untouched";
    }
}

TEST_F(IconResourcesTest, SecondResourceSectionIsRefused) {
    ASSERT_EQ(add_group({40}, 0), 1);
    std::string file = read_all(exe);
    // A copy of the real ".mvrsrc" header whose data is the copy itself, at the file's end: a
    // rewrite would keep the first section, drop the bytes the copy points at, and leave a file
    // the reader refuses.
    size_t shoff = (uint32_t)get32(file, 40), shnum = (uint16_t)get32(file, 60);
    // After the first add_group the resource section is the last section header. Its copy gets an
    // sh_offset (+24) of the file's old end, where the copy itself lands, and an sh_size (+32) of
    // 64.
    std::string copy = file.substr(shoff + 64 * (shnum - 1), 64);
    put32(&copy, 24, (uint32_t)file.size());
    put32(&copy, 32, 64);
    file += copy;
    // e_shnum (byte 60) now counts the copy as one more section.
    file[60] = (char)(shnum + 1);
    write_all(exe, file);
    ResourceTable t;
    // Both reading and updating refuse, and the failed update leaves the file unchanged.
    EXPECT_EQ(resources_read(exe.c_str(), &t), 0);
    EXPECT_EQ(add_group({40}, 0), 0);
    EXPECT_NE(std::string(resources_last_error()).find("more than one resource section"),
              std::string::npos)
        << resources_last_error();
    EXPECT_EQ(read_all(exe), file);
}

TEST_F(IconResourcesTest, DamagedResourceSectionIsRefused) {
    ASSERT_EQ(add_group({40}, 0), 1);
    std::string file = read_all(exe);
    // The section's data starts with the "MVRS" magic, and byte 8 from there is the entry count,
    // as in the parse test.
    size_t at = file.find("MVRS");
    ASSERT_NE(at, std::string::npos);
    put32(&file, at + 8, 0x10000); // entry count far beyond the section
    write_all(exe, file);
    ResourceTable t;
    EXPECT_EQ(resources_read(exe.c_str(), &t), 0);
    EXPECT_EQ(add_group({40}, 0), 0);
    EXPECT_EQ(read_all(exe), file);
}

TEST_F(IconResourcesTest, ResourceSectionWithoutBytesIsRefused) {
    ASSERT_EQ(add_group({40}, 0), 1);
    std::string file = read_all(exe);
    // The resource section's header retyped as NOBITS with an offset no file reaches: it holds
    // nothing, so there is no table to keep, and the offset must never be used.
    size_t shoff = (uint32_t)get32(file, 40), shnum = (uint16_t)get32(file, 60);
    size_t header = shoff + 64 * (shnum - 1);
    // sh_type 8 is SHT_NOBITS. The two writes that follow set all 64 bits of sh_offset to ones, an
    // offset beyond any file.
    put32(&file, header + 4, 8);
    put32(&file, header + 24, 0xFFFFFFFFu);
    put32(&file, header + 28, 0xFFFFFFFFu);
    write_all(exe, file);
    ResourceTable t;
    EXPECT_EQ(resources_read(exe.c_str(), &t), 0);
    EXPECT_EQ(add_group({40}, 0), 0);
    EXPECT_EQ(read_all(exe), file);
}

} // namespace

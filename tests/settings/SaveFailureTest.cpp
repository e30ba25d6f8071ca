// A save that cannot complete reports the path and the reason and leaves the old file whole.
#include "settings/Settings.h"

#include "TempFolder.h"
#include "support/FileSizeLimit.h"
#include "support/Unprivileged.h"

#include <cstring>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

const std::string kOldText = "[All]\n; hand-made\nIndentSize= 7\n[Other]\nx=1\n";

SettingsRecord SomeRecord() {
    SettingsRecord r;
    r.FileName = "/home/pb/new.bas";
    r.IndentSize = 2;
    return r;
}

// Only the old file is left in the folder: no temporary file stays behind.
void ExpectOnlyFile(const fs::path& folder, const std::string& name) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename());
    EXPECT_EQ(names, std::vector<std::string>{name});
}

TEST(SaveFailure, AFolderThatIsAFileGivesTheSystemsReason) {
    TempFolder dir;
    const std::string notAFolder = dir.File("plain");
    WriteText(notAFolder, "x");
    const std::string ini = notAFolder + "/z.ini";
    EXPECT_EQ(SaveSettings(ini, SomeRecord(), nullptr), ini + ": " + std::strerror(ENOTDIR));
    EXPECT_EQ(ReadText(notAFolder), "x");
}

TEST(SaveFailure, AFullDiskLeavesTheOldFileWhole) {
    // A file-size limit makes the write fail part-way, as a full disk would, even for root.
    TempFolder dir;
    const std::string ini = dir.File("z.ini");
    WriteText(ini, kOldText);
    std::optional<std::string> error;
    {
        const FileSizeLimit full(64);
        error = SaveSettings(ini, SomeRecord(), nullptr);
    }

    EXPECT_EQ(error, ini + ": " + std::strerror(EFBIG));
    EXPECT_EQ(ReadText(ini), kOldText);
    ExpectOnlyFile(dir.Path(), "z.ini");
}

TEST(SaveFailure, AFileThatHoldsBinaryBytesIsNotReplaced) {
    TempFolder dir;
    const std::string ini = dir.File("z.ini");
    const std::string old("[All]\nIndentSize= 7\n\0\x01\x02[Other]\nx=1\n", 33);
    WriteText(ini, old);
    const auto error = SaveSettings(ini, SomeRecord(), nullptr);
    ASSERT_TRUE(error.has_value());
    EXPECT_TRUE(error->starts_with(ini + ": ")) << *error;
    EXPECT_EQ(ReadText(ini), old);
}

TEST(SaveFailure, APathThatIsAFolderIsAnError) {
    TempFolder dir;
    const std::string ini = dir.File("z.ini");
    fs::create_directory(ini);
    EXPECT_EQ(SaveSettings(ini, SomeRecord(), nullptr), ini + ": " + std::strerror(EISDIR));
    EXPECT_TRUE(fs::is_directory(ini));
}

// Root writes through permission bits, so under root these saves run as an unprivileged user;
// the folders and files are opened to every user as far as each case needs.
TEST(SaveFailure, AReadOnlyFolderGivesAnErrorAndKeepsTheOldFile) {
    TempFolder dir;
    const std::string ini = dir.File("z.ini");
    WriteText(ini, kOldText);
    fs::permissions(ini, static_cast<fs::perms>(0644));
    fs::permissions(dir.Path(), static_cast<fs::perms>(0555));
    std::optional<std::string> error;
    {
        Unprivileged user;
        error = SaveSettings(ini, SomeRecord(), nullptr);
    }
    fs::permissions(dir.Path(), fs::perms::owner_all);
    EXPECT_EQ(error, ini + ": " + std::strerror(EACCES));
    EXPECT_EQ(ReadText(ini), kOldText);
    ExpectOnlyFile(dir.Path(), "z.ini");
}

TEST(SaveFailure, AReadOnlyFileGivesAnErrorAndIsKept) {
    TempFolder dir;
    const std::string ini = dir.File("z.ini");
    WriteText(ini, kOldText);
    fs::permissions(ini, static_cast<fs::perms>(0444));
    fs::permissions(dir.Path(), static_cast<fs::perms>(0777));
    std::optional<std::string> error;
    {
        Unprivileged user;
        error = SaveSettings(ini, SomeRecord(), nullptr);
    }
    EXPECT_EQ(error, ini + ": " + std::strerror(EACCES));
    EXPECT_EQ(ReadText(ini), kOldText);
    ExpectOnlyFile(dir.Path(), "z.ini");
}

TEST(SaveFailure, AnUnreadableFileIsNotReplacedByThePrograms) {
    TempFolder dir;
    const std::string ini = dir.File("z.ini");
    WriteText(ini, kOldText);
    fs::permissions(ini, fs::perms::owner_write);
    fs::permissions(dir.Path(), static_cast<fs::perms>(0777));
    std::optional<std::string> error;
    {
        Unprivileged user;
        error = SaveSettings(ini, SomeRecord(), nullptr);
    }
    EXPECT_EQ(error, ini + ": " + std::strerror(EACCES));
    fs::permissions(ini, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(ReadText(ini), kOldText);
}

} // namespace

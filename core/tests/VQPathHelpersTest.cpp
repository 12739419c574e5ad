/*
 * Exercises the path helpers on three levels: string functions run over tables of cases, file
 * functions work inside a ScopedTempDir, and a few calls are compared with the state of the
 * running process. A table row pairs an input with the complete expected result, so a new rule is
 * usually a new row. Several helpers edit the string passed to them and also return a bool or an
 * HRESULT, so the tests check both the answer and the text left behind. Mount-point rules are
 * tested on a parsed table written in the test, which keeps them independent of the machine; only
 * the last test reads the real table.
 */
#include "core/files/CVQTempFile.h"
#include "core/files/VQPathHelpers.h"
#include "core/desktop/VQLaunch.h"
#include "platform/drives/MountTable.h"
#include "platform/win/StrConv.h"
#include "testsupport/ScopedEnv.h"
#include "testsupport/ScopedTempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <cstdlib>
#include <sys/stat.h>
#include <thread>

namespace fs = std::filesystem;

TEST(VQPathHelpers, Separators)
{
    struct Case {
        std::wstring text;
        std::wstring separator;
        // Mode 0 appends the separator when it is missing, mode 1 removes a trailing one, and the
        // row with 7 leaves the text as it was.
        int mode;
        std::wstring expected;
    } cases[] = {
        {L"", L"\\", 0, L"\\"},
        {L"", L"\\", 1, L""},
        {L"a\\", L"\\", 0, L"a\\"},
        {L"a", L"\\", 0, L"a\\"},
        {L"a\\", L"\\", 1, L"a"},
        {L"a", L"\\", 1, L"a"},
        {L"a\\\\", L"\\\\", 0, L"a\\\\\\\\"}, // two characters: always appended
        {L"/x/", L"/", 0, L"/x/"},
        {L"/x/", L"/", 7, L"/x/"},
    };
    // Taken by value because EnsureTrailingSeparator edits c.text in place, and the table should
    // keep its inputs.
    for (Case c : cases) {
        EnsureTrailingSeparator(c.text, c.separator, c.mode);
        EXPECT_EQ(c.text, c.expected);
    }
    // Codes 2 and 3 give the doubled separators, and 4 gives an empty one.
    EXPECT_EQ(GetPathSeparator(2), L"//");
    EXPECT_EQ(GetPathSeparator(3), L"\\\\");
    EXPECT_EQ(GetPathSeparator(4), L"");
    std::wstring lead = L"x";
    // The second call finds the backslash already in front and adds nothing, so "x" becomes "\x"
    // and stays so.
    PathPrependSeparator(lead, 1, 0);
    PathPrependSeparator(lead, 1, 0);
    EXPECT_EQ(lead, L"\\x");
}

TEST(VQPathHelpers, SplitPathAndMakePath)
{
    // The root keeps its closing separator, the folder has none at either end, and the extension
    // includes its dot. In "/a/dir/" the last separator is dropped, so "dir" counts as the name.
    // "E:" gains the backslash it lacks. The tail of "my file.my doc" holds a space and therefore
    // stays in the name.
    struct Case {
        std::wstring path;
        wchar_t sep;
        std::wstring root, folder, name, ext;
    } cases[] = {
        {L"/media/disc/docs/sub/report.final.txt", L'/', L"/", L"media/disc/docs/sub", L"report.final", L".txt"},
        {L"/file.txt", L'/', L"/", L"", L"file", L".txt"},
        {L"/", L'/', L"/", L"", L"", L""},
        {L"/a/dir/", L'/', L"/", L"a", L"dir", L""},
        {L"rel/name", L'/', L"", L"rel", L"name", L""},
        {L"name.tar.gz", L'/', L"", L"", L"name.tar", L".gz"},
        {L"my file.my doc", L'/', L"", L"", L"my file.my doc", L""},
        {L"/a\\b.txt", L'/', L"/", L"", L"a\\b", L".txt"}, // a name may hold '\'
        {L"E:\\Folder\\Sub\\file.doc", L'\\', L"E:\\", L"Folder\\Sub", L"file", L".doc"},
        {L"E:\\", L'\\', L"E:\\", L"", L"", L""},
        {L"E:", L'\\', L"E:\\", L"", L"", L""},
        {L"\\\\server\\share\\dir\\f.txt", L'\\', L"\\\\server\\share\\", L"dir", L"f", L".txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(qbwin::WideToUtf8(c.path));
        std::wstring root, folder, name, ext;
        SplitPath(c.path, &root, &folder, &name, &ext, c.sep);
        EXPECT_EQ(root, c.root);
        EXPECT_EQ(folder, c.folder);
        EXPECT_EQ(name, c.name);
        EXPECT_EQ(ext, c.ext);
    }
    const std::wstring newRoot = L"/media/other/";
    const std::wstring newExt = L".bak";
    // A null part is taken from the source path. With '/' the source root is just "/", so the
    // folder "media/disc/docs" survives whole under the new root, and only ".txt" gives way to
    // ".bak".
    EXPECT_EQ(MakePath(L"/media/disc/docs/a.txt", &newRoot, nullptr, nullptr, &newExt),
              L"/media/other/media/disc/docs/a.bak");
    const std::wstring driveF = L"F:\\";
    EXPECT_EQ(MakePath(L"E:\\Folder\\file.doc", &driveF, nullptr, nullptr, nullptr, L'\\'), L"F:\\Folder\\file.doc");
    // With no folder or name to join, the new root comes back alone, without a second separator.
    EXPECT_EQ(MakePath(L"E:\\", &driveF, nullptr, nullptr, nullptr, L'\\'), L"F:\\");
}

TEST(VQPathHelpers, ParentNameAndShellOperations)
{
    // The root is its own parent, and a bare name has an empty one. A trailing separator means an
    // empty file name, yet the parent of "/a/b/" is "/a", not "/a/b".
    struct Case {
        std::wstring path, parent, fileName;
    } cases[] = {
        {L"/a/b/c.txt", L"/a/b", L"c.txt"},
        {L"/a/b/", L"/a", L""},
        {L"/a", L"/", L"a"},
        {L"/", L"/", L""},
        {L"name", L"", L"name"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PathGetParent(c.path), c.parent) << qbwin::WideToUtf8(c.path);
        EXPECT_EQ(PathGetFileName(c.path), c.fileName) << qbwin::WideToUtf8(c.path);
    }
    EXPECT_EQ(PathGetParent(L"E:\\dir", L'\\'), L"E:\\");
    // A dot in a folder name starts no extension. In "/a/c.txt" the dot is at index 4, counted
    // from zero.
    EXPECT_EQ(PathGetExtensionPos(L"/a.b/c"), -1);
    EXPECT_EQ(PathGetExtensionPos(L"/a/c.txt"), 4);

    // One string runs through all these calls, so their order matters: "/x/y" gains ".txt",
    // refuses a second extension, loses the first, takes "z" without a doubled slash, and drops it
    // again.
    std::wstring p = L"/x/y";
    EXPECT_TRUE(PathAddExtensionStr(p, L"txt"));
    EXPECT_FALSE(PathAddExtensionStr(p, L".doc"));
    EXPECT_EQ(p, L"/x/y.txt");
    EXPECT_TRUE(PathRemoveExtensionStr(p));
    EXPECT_TRUE(PathAppendStr(p, L"/z"));
    EXPECT_EQ(p, L"/x/y/z");
    EXPECT_TRUE(PathRemoveFileSpecStr(p));
    EXPECT_EQ(p, L"/x/y");
}

TEST(VQPathHelpers, ReservedDeviceNames)
{
    // The match ignores case and folders and looks at the name up to its first dot, so
    // "LPT9.tar.gz" is reserved. The whole part must match: "com10" and "console" merely begin
    // like device names, and "lpt0" is outside the numbered set.
    struct Case {
        const wchar_t* path;
        bool reserved;
    } cases[] = {
        {L"com1", true},       {L"/dir/Com1.txt", true}, {L"E:\\x\\LPT9.tar.gz", true}, {L"com10", false},
        {L"nul", true},        {L"console", false},      {L"/dir/aux", true},           {L"", false},
        {L"prn.", true},       {L"lpt0", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsReservedDeviceName(c.path), c.reserved) << qbwin::WideToUtf8(c.path);
}

TEST(VQPathHelpers, ObjectNamesTheUserGives)
{
    // Spaces around a name are accepted, but a name of spaces alone is refused like an empty one.
    // Reserved device names fail with an extension too.
    struct Case {
        const wchar_t* name;
        bool valid;
    } cases[] = {
        {L"Photos 2009", true}, {L"r\u00e9sum\u00e9", true}, {L" x ", true}, {L"a.b", true},
        {L"", false},          {L"   ", false},          {L"a:b", false},  {L"a\\b", false},
        {L"a/b", false},       {L"why?", false},         {L"*", false},    {L"say \"hi\"", false},
        {L"<x>", false},       {L"a|b", false},          {L"CON", false},  {L"com1.txt", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsValidObjectName(c.name), c.valid) << qbwin::WideToUtf8(c.name);
}

TEST(VQPathHelpers, CreateFolderTree)
{
    ScopedTempDir dir;
    // An existing folder is reported as an error code rather than S_OK, so a caller that only
    // needs the folder to be there has to accept ERROR_ALREADY_EXISTS as well.
    EXPECT_EQ(CreateFolderTree(L"/"), HRESULT_FROM_WIN32(ERROR_ALREADY_EXISTS));
    EXPECT_EQ(static_cast<std::uint32_t>(CreateFolderTree(dir.WPath("a/b/c/"))), 0u);
    EXPECT_TRUE(fs::is_directory(dir.Path() / "a/b/c"));
    // 0x800700B7 wraps error 183, ERROR_ALREADY_EXISTS. The 0x80070050 below wraps 80,
    // ERROR_FILE_EXISTS, which tells a file in the way from a folder already made.
    EXPECT_EQ(static_cast<std::uint32_t>(CreateFolderTree(dir.WPath("a/b"))), 0x800700B7u);

    dir.Write("file", "x");
    EXPECT_EQ(static_cast<std::uint32_t>(CreateFolderTree(dir.WPath("file"))), 0x80070050u);
    EXPECT_TRUE(FAILED(CreateFolderTree(dir.WPath("file/below"))));

    bool isFile = false;
    EXPECT_TRUE(PathExistsEx(dir.WPath("file"), &isFile));
    EXPECT_TRUE(isFile);
    EXPECT_TRUE(PathExistsEx(dir.WPath("a"), &isFile));
    EXPECT_FALSE(isFile);
    EXPECT_FALSE(PathExistsEx(dir.WPath("missing")));
}

TEST(VQPathHelpers, PathsHoldingANulNameNothing)
{
    // The system would end each path at the NUL and act on the part before it.
    ScopedTempDir dir;
    dir.Write("file", "x");
    const std::wstring nul(1, L'\0');
    EXPECT_FALSE(PathExistsEx(dir.WPath("file") + nul + L"tail"));
    EXPECT_FALSE(PathExistsEx(dir.WPath() + nul));

    // The name has to be refused before any folder is created; otherwise "made", the part ahead of
    // the NUL, would be left on disk.
    EXPECT_EQ(CreateFolderTree(dir.WPath("made") + nul + L"/below"), HRESULT_FROM_WIN32(ERROR_INVALID_NAME));
    EXPECT_FALSE(fs::exists(dir.Path() / "made"));
    EXPECT_EQ(CreateFolderTree(dir.WPath() + L"/" + nul), HRESULT_FROM_WIN32(ERROR_INVALID_NAME));

    std::string native;
    EXPECT_FALSE(ToNativePath(L"a" + nul, native));
    ASSERT_TRUE(ToNativePath(L"/tmp/\u00e9", native));
    // The native form is UTF-8, so the single character U+00E9 becomes the two bytes C3 A9.
    EXPECT_EQ(native, "/tmp/\xc3\xa9");
}

TEST(VQPathHelpers, MakeTempPathCreatesUniqueEntries)
{
    ScopedTempDir dir;
    std::wstring a, b, folder;
    ASSERT_EQ(MakeTempPath(dir.WPath(), L"RKtmp", L".dat", a), S_OK);
    ASSERT_EQ(MakeTempPath(dir.WPath(), L"RKtmp", L".dat", b), S_OK);
    EXPECT_NE(a, b);
    EXPECT_TRUE(fs::is_regular_file(qbwin::WideToUtf8(a))); // taken at once: no race for the name
    // rfind with position 0 can match only at the start, which makes this a prefix test.
    EXPECT_EQ(PathGetFileName(a).rfind(L"RKtmp", 0), 0u);
    EXPECT_EQ(a.substr(a.size() - 4), L".dat");

    ASSERT_EQ(MakeTempPath(dir.WPath(), L"RK7ZDrvTemp", L"", folder, ETempPathKind::Folder), S_OK);
    EXPECT_TRUE(fs::is_directory(qbwin::WideToUtf8(folder)));
    EXPECT_EQ(PathGetParent(folder), dir.WPath());

    // One string goes through three failing calls and must keep its text. The first two are
    // refused because a slash in the prefix or suffix would make the name reach into another
    // folder.
    std::wstring untouched = L"keep";
    EXPECT_EQ(MakeTempPath(dir.WPath(), L"../escape", L"", untouched), E_INVALIDARG);
    EXPECT_EQ(MakeTempPath(dir.WPath(), L"x", L"/.dat", untouched), E_INVALIDARG);
    EXPECT_TRUE(FAILED(MakeTempPath(dir.WPath("missing"), L"x", L"", untouched)));
    EXPECT_EQ(untouched, L"keep");
}

TEST(VQPathHelpers, TempFileHolderDeletesWhatItOwns)
{
    ScopedTempDir dir;
    std::wstring first, second;
    {
        CVQTempFile temp;
        ASSERT_TRUE(temp.Create(dir.WPath(), L"t", L".tmp"));
        first = temp.GetPath();
        ::chmod(qbwin::WideToUtf8(first).c_str(), 0400);
        // Creating again on the same holder removes the first file, although it was just made
        // read-only: on POSIX systems deleting needs write permission on the folder, not on the
        // file.
        ASSERT_TRUE(temp.Create(dir.WPath(), L"t", L".tmp"));
        second = temp.GetPath();
        EXPECT_FALSE(fs::exists(qbwin::WideToUtf8(first)));
        EXPECT_TRUE(fs::exists(qbwin::WideToUtf8(second)));
        EXPECT_FALSE(temp.Create(dir.WPath("missing"), L"t"));
        EXPECT_EQ(temp.GetPath(), second);
        EXPECT_TRUE(fs::exists(qbwin::WideToUtf8(second))); // a failed Create keeps the old file whole
    }
    // The holder's scope has ended, and its destructor has removed the file it still owned.
    EXPECT_FALSE(fs::exists(qbwin::WideToUtf8(second)));
}

TEST(VQPathHelpers, FileInfo)
{
    ScopedTempDir dir;
    dir.Write(".hidden", "12345");
    ::chmod((dir.Path() / ".hidden").c_str(), 0444);
    // The file is set up so that each field has a visible cause: five bytes of content, a leading
    // dot for hidden, and mode 0444 for read-only.
    SFileInfoEx info;
    ASSERT_EQ(GetFileInfoEx(dir.WPath(".hidden"), info), S_OK);
    EXPECT_EQ(info.size, 5u);
    EXPECT_TRUE(info.hidden);
    EXPECT_TRUE(info.readOnly);
    EXPECT_FALSE(info.directory);
    EXPECT_GT(info.lastWriteTime, 40000.0); // after 2009
    ASSERT_EQ(GetFileInfoEx(dir.WPath(), info), S_OK);
    EXPECT_TRUE(info.directory);
    EXPECT_EQ(GetFileInfoEx(dir.WPath("missing"), info), HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
}

TEST(VQPathHelpers, ModuleFolder)
{
    const std::wstring exeFolder = GetModuleFolder();
    ASSERT_FALSE(exeFolder.empty());
    // On Linux /proc/self/exe links to the running program, which gives the expected folder
    // independently of the helper.
    EXPECT_EQ(qbwin::WideToUtf8(exeFolder), fs::read_symlink("/proc/self/exe").parent_path().string());
    EXPECT_EQ(GetModuleFolder(nullptr, L"rcdll"), exeFolder + L"/rcdll");
}

// The opener is found on PATH: a stand-in script records the arguments it was given.
TEST(VQPathHelpers, ExploreFolderPassesThePathAsOneInertArgument)
{
    ScopedTempDir bin, data;
    const auto record = data.Path() / "args.txt";
    // The script writes the argument count and the first argument to a ".part" file and then
    // renames it. A rename within one folder is atomic, so the wait loop below can't find a
    // half-written record.
    bin.Write("xdg-open", "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" + record.string() + ".part'\nmv '" +
                              record.string() + ".part' '" + record.string() + "'\n");
    ::chmod((bin.Path() / "xdg-open").c_str(), 0755);
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    std::optional<ScopedEnv> path(std::in_place, "PATH", bin.Path().string() + ":" + oldPath);

    // If a shell ever parsed this folder name, its three touch commands would leave files behind;
    // passed as one plain argument, it does nothing.
    const std::string hostile = "x; touch pwned $(touch pwned2) `touch pwned3`";
    data.Write(hostile + "/inner.txt", "x");
    EXPECT_TRUE(ExploreFolder(data.WPath(hostile + "/inner.txt"))); // a file opens its folder

    // The script runs in its own process and may finish after ExploreFolder returns, so the test
    // polls for up to 500 times 10 ms, five seconds.
    for (int i = 0; i < 500 && !fs::exists(record); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    path.reset();
    EXPECT_EQ(ScopedTempDir::Read(record), "1|" + (data.Path() / hostile).string());
    // A command started from the name could run in either folder, so both are searched.
    for (const char* trap : {"pwned", "pwned2", "pwned3"}) {
        EXPECT_FALSE(fs::exists(data.Path() / trap));
        EXPECT_FALSE(fs::exists(fs::current_path() / trap));
    }
    EXPECT_FALSE(ExploreFolder(data.WPath("missing")));
}

TEST(VQPathHelpers, StripToRootTakesTheLongestMountPointOrTheShare)
{
    // The fifth field of a mountinfo line is the mount point, with a space written as the octal
    // escape \040. The entries nest on purpose: "/media/user/DISC/inner/a/b" lies under "/", DISC
    // and inner, and the longest must win.
    const std::vector<qbdrv::SMountEntry> mounts = qbdrv::ParseMountInfo(
        "22 1 8:2 / / rw - ext4 /dev/sda2 rw\n"
        "40 22 11:0 / /media/user/DISC ro - iso9660 /dev/sr0 ro\n"
        "41 40 8:17 / /media/user/DISC/inner rw - vfat /dev/sdb1 rw\n"
        "42 22 8:18 / /media/user/MY\\040STICK rw - vfat /dev/sdc1 rw\n"
        "43 22 0:50 / /mnt/nas rw - nfs4 server:/export rw\n");
    ASSERT_EQ(mounts.size(), 5u);
    struct Case {
        // A mount-point root ends in a slash, while a "//server/share" root does not. The row with
        // a NUL passes its length, 10 + 1 + 18 = 29, because a wstring built from the bare literal
        // would stop at the NUL.
        std::wstring path;
        bool ok;
        std::wstring root;
    } cases[] = {
        {L"/media/user/DISC/Music/track.mp3", true, L"/media/user/DISC/"},
        {L"/media/user/DISC", true, L"/media/user/DISC/"},
        {L"/media/user/DISC/inner/a/b", true, L"/media/user/DISC/inner/"},
        {L"/media/user/DISCO/a", true, L"/"},                      // a longer name is no mount point
        {L"/media/user/DISC/../DISCO/a", true, L"/"},             // ".." goes first
        {L"/media/user/./DISC//x", true, L"/media/user/DISC/"},
        {L"/media/user/MY STICK/x", true, L"/media/user/MY STICK/"},
        {L"/mnt/nas/share/file", true, L"/mnt/nas/"},
        {L"/home/user/x", true, L"/"},
        {L"/", true, L"/"},
        {std::wstring(L"/mnt/nas/x\0/media/user/DISC/y", 29), true, L"/mnt/nas/"}, // up to the NUL
        {L"//server/share/folder/file", true, L"//server/share"},
        {L"//server/share", true, L"//server/share"},
        {L"//server/", true, L"//server"},
        {L"//server", true, L"//server"},
        {L"relative/path", false, L""},
        {L"", false, L""},
    };
    for (Case c : cases) {
        std::wstring path = c.path;
        EXPECT_EQ(PathStripToRootStr(path, mounts), c.ok) << c.path;
        // For a path without a root the call returns false and also empties the string.
        EXPECT_EQ(path, c.root) << c.path;
    }
    // Without a table every absolute path has the root "/".
    std::wstring path = L"/media/user/DISC/x";
    EXPECT_TRUE(PathStripToRootStr(path, {}));
    EXPECT_EQ(path, L"/");
}

TEST(VQPathHelpers, StripToRootOverThisProcesssMountTable)
{
    // The root of a path in the temporary folder is a mount point that holds it.
    ScopedTempDir dir;
    // "a/b" is never created: the root is found from the path's text and the mount table.
    std::wstring root = dir.WPath("a/b");
    ASSERT_TRUE(PathStripToRootStr(root));
    const auto mounts = qbdrv::ReadMountTable();
    const qbdrv::SMountEntry* mount = qbdrv::FindMountFor(mounts, dir.Path().string());
    ASSERT_NE(mount, nullptr);
    // The mount point "/" already ends in a slash, so adding one would wrongly expect "//".
    EXPECT_EQ(root, qbwin::Utf8ToWide(mount->mountPoint == "/" ? "/" : mount->mountPoint + "/"));
}

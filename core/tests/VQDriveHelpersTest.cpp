/*
 * Runs the drive, URL, genre, buffer and clipboard helpers on fixed inputs and compares the
 * results. The drive tests need no hardware: each sets the fields of a CFakeDevice and passes it
 * as the helper's last argument. The helper then asks that object for a root, class, profile or
 * medium, and the answer comes straight from the fields, so they must be set before the call. The
 * medium test also uses a real temporary folder, because presence can depend on whether a path
 * exists.
 */
#include "core/drives/VQDriveHelpers.h"
#include "core/desktop/CClipboardHlpr.h"
#include "core/files/CVQMemBuffer.h"
#include "core/text/VQGenreList.h"
#include "core/text/VQUrlHelpers.h"
#include "testsupport/ScopedTempDir.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// A device layer answering from fields; the root of every path is "/media/d/".
class CFakeDevice : public qbdrv::CDriveDeviceI {
public:
    // An empty optional makes the matching query return false, so a case can tell "the device gave
    // no answer" apart from any real value.
    std::optional<qbdrv::EDeviceClass> deviceClass;
    std::optional<WORD> profile;
    UINT systemType = DRIVE_FIXED;
    // With this default and the fixed system type above, presence is decided by the path alone.
    qbdrv::EMediumState medium = qbdrv::EMediumState::RequestFailed;
    std::wstring root = L"/media/d/";
    int ejects = 0;
    std::vector<qbdrv::SDriveRoot> drives;

    bool GetRootOf(const std::wstring& path, std::wstring& r) override
    {
        // Accepts a path below the root, and the root written without its last slash: "/media/d"
        // plus "/" equals "/media/d/". "/media/dx" passes neither test, because the root's slash
        // takes part in the comparison. On failure r keeps its old value.
        if (path.rfind(root, 0) != 0 && path + L"/" != root)
            return false;
        r = root;
        return true;
    }
    bool GetDeviceClass(const std::wstring&, qbdrv::EDeviceClass& c) override
    {
        if (!deviceClass)
            return false;
        c = *deviceClass;
        return true;
    }
    bool GetCurrentProfile(const std::wstring&, WORD& p) override
    {
        if (!profile)
            return false;
        p = *profile;
        return true;
    }
    UINT GetSystemDriveType(const std::wstring&) override { return systemType; }
    qbdrv::EMediumState CheckMedium(const std::wstring&) override { return medium; }
    // Succeeds and counts the call, so a test can tell that the request really reached the device.
    bool Eject(const std::wstring&) override { return ++ejects > 0; }
    std::vector<qbdrv::SDriveRoot> ListDrives() override { return drives; }
};

using C = qbdrv::EDeviceClass;

} // namespace

TEST(VQDriveHelpers, DriveKindFromDeviceClassProfileAndSystemType)
{
    // The first three fields are what the device and the system answer, the last two what must
    // come out. The class is asked before the rest: a Disk stays a hard drive although the system
    // says removable. Without a class, profile 0x08 is ignored and the system type is itself the
    // kind. An optical class needs a profile from the table for an exact kind, otherwise the
    // general CD or DVD kind results.
    struct Case {
        std::optional<C> cls;
        std::optional<WORD> profile;
        UINT systemType;
        DWORD kind;
        const wchar_t* name;
    } cases[] = {
        {C::Dvd, 0x1B, DRIVE_CDROM, VQ_DRIVE_DVDR, L"DVD-R"},       // DVD+R reads as DVD-R
        {C::Dvd, 0x2B, DRIVE_CDROM, VQ_DRIVE_DVDPR_DL, L"DVD+R DL"},
        {C::CdRom, 0x0A, DRIVE_CDROM, VQ_DRIVE_CDRW, L"CD-RW"},
        {C::CdRom, 0x08, DRIVE_CDROM, VQ_DRIVE_CDROM, L"CD-ROM"},
        {C::Dvd, 0x40, DRIVE_CDROM, VQ_DRIVE_DVD, L"DVD Disc"},     // BD profile: not in the table
        {C::CdRom, std::nullopt, DRIVE_CDROM, VQ_DRIVE_CD, L"CD Disc"}, // no profile answer
        {C::Disk, 0x08, DRIVE_REMOVABLE, DRIVE_FIXED, L"Hard Drive"},   // the device's word counts
        {std::nullopt, 0x08, DRIVE_REMOVABLE, DRIVE_REMOVABLE, L"Removable Disk"},
        {std::nullopt, std::nullopt, DRIVE_REMOTE, DRIVE_REMOTE, L"Network Drive"},
        {std::nullopt, std::nullopt, DRIVE_RAMDISK, DRIVE_RAMDISK, L"RAM disc"},
    };
    for (const auto& c : cases) {
        CFakeDevice dev;
        dev.deviceClass = c.cls;
        dev.profile = c.profile;
        dev.systemType = c.systemType;
        const DWORD kind = GetDriveKind(L"/media/d/", dev);
        EXPECT_EQ(kind, c.kind) << std::hex << kind;
        // The name is looked up from the kind just computed, so a wrong kind shows up in both
        // checks.
        EXPECT_EQ(GetDriveKindName(kind), c.name);
    }
    // Numbers without an entry, zero included, get a name rather than an error. 5 is the system's
    // DRIVE_CDROM, whose name differs from the "CD-ROM" of VQ_DRIVE_CDROM.
    EXPECT_EQ(GetDriveKindName(7), L"Unknown");
    EXPECT_EQ(GetDriveKindName(0), L"Unknown");
    EXPECT_EQ(GetDriveKindName(5), L"Compact disc");
}

TEST(VQDriveHelpers, SameKindTreatsEveryOpticalKindAlike)
{
    // 5 is the plain system type DRIVE_CDROM; it counts as optical just like the finer kinds.
    // Other types match by equality, so fixed (3) and removable (2) differ.
    EXPECT_TRUE(IsSameDriveKind(5, VQ_DRIVE_CDR));
    EXPECT_TRUE(IsSameDriveKind(VQ_DRIVE_DVD, VQ_DRIVE_CDRW));
    EXPECT_TRUE(IsSameDriveKind(3, 3));
    EXPECT_FALSE(IsSameDriveKind(3, VQ_DRIVE_CDR));
    EXPECT_FALSE(IsSameDriveKind(2, 3));
}

TEST(VQDriveHelpers, MediumPresenceAndEject)
{
    ScopedTempDir dir;
    const std::wstring existing = dir.WPath();
    // For a CD drive the medium's answer wins even against the path: Present with a missing path
    // is true, NotReady with an existing path is false.
    struct Case {
        UINT systemType;
        qbdrv::EMediumState medium;
        bool pathExists;
        bool present;
    } cases[] = {
        {DRIVE_CDROM, qbdrv::EMediumState::Present, false, true},
        {DRIVE_CDROM, qbdrv::EMediumState::NotReady, true, false},
        {DRIVE_FIXED, qbdrv::EMediumState::RequestFailed, true, true}, // falls back to the path
        {DRIVE_FIXED, qbdrv::EMediumState::RequestFailed, false, false},
        {DRIVE_REMOTE, qbdrv::EMediumState::NotReady, true, true}, // network: only the path counts
        {DRIVE_REMOTE, qbdrv::EMediumState::Present, false, false},
    };
    for (const auto& c : cases) {
        CFakeDevice dev;
        dev.root = existing + L"/";
        dev.systemType = c.systemType;
        dev.medium = c.medium;
        // The missing path still lies below the root, so the root lookup succeeds and a false
        // result comes from the later checks.
        const std::wstring path = c.pathExists ? existing : existing + L"/missing";
        EXPECT_EQ(IsMediaPresent(path, dev), c.present) << c.systemType;
    }
    CFakeDevice dev;
    EXPECT_FALSE(IsMediaPresent(L"/elsewhere/x", dev)); // no root
    // A folder below the root is enough to find the drive to eject. A path outside it has no root,
    // so the call fails.
    EXPECT_TRUE(EjectMedia(L"/media/d/folder", dev));
    EXPECT_EQ(dev.ejects, 1);
    EXPECT_FALSE(EjectMedia(L"/elsewhere", dev));
}

TEST(VQDriveHelpers, LogicalDriveListFilteredByType)
{
    CFakeDevice dev;
    dev.drives = {{L"/", DRIVE_FIXED}, {L"/media/u/DISC/", DRIVE_CDROM}, {L"/data/", DRIVE_FIXED}};
    // The old entry must vanish: the list is replaced, not extended.
    std::vector<std::wstring> list = {L"stale"};
    GetLogicalDriveList(true, DRIVE_FIXED, list, dev);
    EXPECT_EQ(list, (std::vector<std::wstring>{L"/", L"/data/"}));
    // With false as the first argument the type is no filter; 0 would otherwise match none of the
    // three drives.
    GetLogicalDriveList(false, 0, list, dev);
    EXPECT_EQ(list.size(), 3u);
}

TEST(VQUrlHelpers, PlainTextSchemesAndApplyingOne)
{
    // Empty text is not plain, nor is text with a blank or a query part, while the marks in the
    // fourth address are accepted.
    EXPECT_FALSE(IsPlainUrlText(L""));
    EXPECT_FALSE(IsPlainUrlText(L"http://a b"));
    EXPECT_FALSE(IsPlainUrlText(L"http://x/?q=1"));
    EXPECT_TRUE(IsPlainUrlText(L"http://example.org/a_b-(c)*!~'.html"));
    EXPECT_FALSE(HasUrlScheme(L"www.example.org"));
    EXPECT_TRUE(HasUrlScheme(L"mailto:someone@example.org"));
    // The colon may stand at index 2088 at the latest. One more character before it and the text
    // no longer counts as having a scheme.
    EXPECT_FALSE(HasUrlScheme(std::wstring(2089, L'a') + L":x"));
    EXPECT_TRUE(HasUrlScheme(std::wstring(2088, L'a') + L":x"));
    int index = -1;
    // Lookup ignores case and wants the bare name: "http:" with its colon is not found.
    EXPECT_TRUE(UrlSchemeIndex(L"HTTPS", index));
    EXPECT_EQ(index, 3);
    EXPECT_TRUE(UrlSchemeIndex(L"socks", index));
    EXPECT_EQ(index, 7);
    EXPECT_FALSE(UrlSchemeIndex(L"ldap", index));
    EXPECT_FALSE(UrlSchemeIndex(L"http:", index));

    struct Case {
        const wchar_t* in;
        const wchar_t* out;
    } cases[] = {
        {L"www.example.org", L"http://www.example.org"},
        {L"ftp.example.org/pub", L"ftp://ftp.example.org/pub"},
        {L"someone@example.org", L"mailto:someone@example.org"},
        {L"https://x", L"https://x"},
        {L"", L""},
    };
    for (const auto& c : cases) {
        std::wstring t = c.in;
        UrlApplyScheme(t);
        EXPECT_EQ(t, c.out);
    }
    // At 255 characters the call refuses and leaves the text's length alone, instead of cutting it
    // to make room for a scheme.
    std::wstring longText(255, L'a');
    EXPECT_FALSE(UrlApplyScheme(longText));
    EXPECT_EQ(longText.size(), 255u);
}

TEST(VQGenreList, IdOrder)
{
    std::vector<std::wstring> list = {L"stale"};
    GetGenreList(list);
    // Stops the test on a wrong size, since the indexing below reaches up to 147, the last valid
    // position of 148.
    ASSERT_EQ(list.size(), 148u);
    EXPECT_EQ(list[0], L"Blues");
    EXPECT_EQ(list[17], L"Rock");
    EXPECT_EQ(list[32], L"Classical");
    EXPECT_EQ(list[80], L"Folk");
    EXPECT_EQ(list[100], L"Humour");
    EXPECT_EQ(list[147], L"Synthpop");
}

TEST(CVQMemBuffer, ResizeKeepsBytesAndCopiesDeep)
{
    CVQMemBuffer a;
    EXPECT_EQ(a.GetData(), nullptr);
    // A new buffer has no block, so memory must be requested before the first write. Growing from
    // 3 to 1000 keeps the first byte, and the last added byte reads as zero.
    a.Realloc(3);
    a.GetData()[0] = 7;
    a.Realloc(1000);
    EXPECT_EQ(a.GetData()[0], 7);
    EXPECT_EQ(a.GetData()[999], 0);
    // The copy gets its own block: writing 9 into b leaves the 7 in a.
    CVQMemBuffer b = a;
    b.GetData()[0] = 9;
    EXPECT_EQ(a.GetData()[0], 7);
}

TEST(CClipboardHlpr, WithoutAWindowSystemEveryOperationFails)
{
    CClipboardHlpr clip;
    // A failed read must not clear or overwrite the caller's text.
    std::wstring text = L"kept";
    EXPECT_FALSE(clip.GetText(text));
    EXPECT_EQ(text, L"kept");
    EXPECT_FALSE(clip.SetText(L"x"));
    EXPECT_FALSE(clip.SetBitmap(nullptr));
}

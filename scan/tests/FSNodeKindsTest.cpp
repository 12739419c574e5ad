// Entries that hold no data of their own (links, FIFOs, sockets) are typed by what they are,
// not by their name's extension, and keep surviving a save and a reopen; files are typed by
// their extension as the desktop names it.

#include "testsupport/model/ISAttrTestValue.h"
#include "testsupport/scan/ScannerFixture.h"

#include "catalog/catalog/CVQCatalog.h"

#include "model/attributes/CVQISAttrUInt64.h"
#include "model/collections/ISDriverLookups.h"

#include "platform/win/StrConv.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class FSNodeKindsTest : public CScannerFixture {};

} // namespace

TEST_F(FSNodeKindsTest, EntriesAreTypedByTheirKind)
{
    drive.Write("tree/page.html", "<html></html>");
    drive.Write("tree/notes.txt", "notes");
    drive.Write("tree/sub/inner.txt", "inner");
    fs::create_symlink("notes.txt", drive.Path() / "tree/song.mp3");
    fs::create_directory_symlink("sub", drive.Path() / "tree/to-folder");
    fs::create_symlink("nowhere.txt", drive.Path() / "tree/dangling.txt");
    ASSERT_EQ(::mkfifo((drive.Path() / "tree/pipe.txt").c_str(), 0600), 0);
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(sock, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = (drive.Path() / "tree/socket").string();
    ASSERT_LT(socketPath.size(), sizeof(address.sun_path));
    socketPath.copy(address.sun_path, socketPath.size());
    ASSERT_EQ(::bind(sock, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
    ::close(sock);

    std::uint64_t entryId = 0;
    ASSERT_EQ(Scan({At("tree")}, entryId), S_OK);
    ASSERT_EQ(catalog->Save(), S_OK);

    const struct {
        const wchar_t* name;
        const char* type;
        const wchar_t* driver; // beside the file driver; null: none of the special ones
        std::optional<std::uint64_t> size;
    } cases[] = {
        {L"page.html", "HTML document", nullptr, 13},
        {L"notes.txt", "plain text document", nullptr, 5},
        // A link is described as itself: its own size (what the update compares), never what
        // it leads to, which is not read, and never its name's type.
        {L"song.mp3", "symbolic link", L"DrvFSLink", std::string("notes.txt").size()},
        {L"to-folder", "symbolic link", L"DrvFSLink", std::string("sub").size()},
        {L"dangling.txt", "symbolic link", L"DrvFSLink", std::string("nowhere.txt").size()},
        {L"pipe.txt", "pipe", L"DrvFSFifo", 0},
        {L"socket", "socket", L"DrvFSSocket", 0},
    };
    const CVQISPtr tree = Walk(Item(entryId), {L"tree"});
    ASSERT_NE(tree, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(qbwin::WideToUtf8(c.name));
        const CVQISPtr item = Child(tree, c.name);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(qbwin::WideToUtf8(GetISTypeName(item)), c.type);
        EXPECT_TRUE(ItemHasDriver(item, L"DrvFSGenericFile"));
        for (const wchar_t* special : {L"DrvFSLink", L"DrvFSFifo", L"DrvFSSocket"})
            EXPECT_EQ(ItemHasDriver(item, special), c.driver && std::wstring(c.driver) == special);
        EXPECT_FALSE(ItemHasDriver(item, L"DrvMp3")) << "a link's content is never read";
        EXPECT_EQ(ISAttrTestValue<CVQISAttrUInt64>(item, L"FileSize"), c.size);
        EXPECT_TRUE(item->GetChildIDs().empty());
    }
}

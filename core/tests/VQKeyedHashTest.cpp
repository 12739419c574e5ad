#include "core/files/VQKeyedHash.h"
#include "core/settings/VQInstallationKey.h"
#include "testsupport/ScopedEnv.h"
#include "testsupport/ScopedTempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

std::vector<BYTE> Message(std::size_t size)
{
    std::vector<BYTE> bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<BYTE>(i * 7 + 3);
    return bytes;
}

std::vector<BYTE> Counting(std::size_t size)
{
    std::vector<BYTE> bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<BYTE>(i);
    return bytes;
}

std::string Hex(const BYTE* bytes, std::size_t size)
{
    std::string text;
    char pair[3];
    for (std::size_t i = 0; i < size; ++i) {
        std::snprintf(pair, sizeof pair, "%02x", bytes[i]);
        text += pair;
    }
    return text;
}

// Digests from another implementation of the hash; the message sizes straddle its 128-byte
// blocks, where the last block's handling goes wrong first.
TEST(KeyedHash, AnswersTheDigestsOfTheStandardHash)
{
    struct SCase {
        std::size_t keyBytes;
        std::size_t messageBytes;
        const char* digest;
    };
    const SCase cases[] = {
        {32, 0, "4e51e7a913fc80137da52880fecca175bf81e117d5c68126dc2774033517ea0d"},
        {32, 1, "5500a8ed696e45255a024afc49a57aa45ea21a254c30dcdea61da13552c6c0b1"},
        {32, 127, "c3253e55529ca7cb4a3a1002693e4619dbe2058b7adf354274208dc607a3870d"},
        {32, 128, "45b27f69ea3c381242d369fafdfc8cbd54e710c242bea80d0372c8df23776cda"},
        {32, 129, "b0534a69d4c565fa8c962fb05d0f2ce99f70dddad00a95a220abf0b2ea4f41c8"},
        {32, 255, "068b81fe7962997facc482936c6d5d026cdb7c833428aff87262eb31ce3001a1"},
        {32, 256, "80408e16e6976cfa903a875c075c9affc55d71dd0674fd02a279cab70a312a96"},
        {32, 257, "98bfc6a3d52e5cb525e045aab764641f05ae6821a04d4777112cd195fcbcb8c2"},
        {32, 1000, "eb07b428f1674f6598aaecf9b898c520824910d6f4c531e6f62f81b9d5946387"},
        {64, 200, "3209a7a35f3800b0b6d984eac8f87b7cd24ae848669d71436cf951008bf72c1b"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.keyBytes) + "-byte key, " + std::to_string(c.messageBytes) + " bytes");
        const std::vector<BYTE> key = Counting(c.keyBytes);
        const std::vector<BYTE> message = Message(c.messageBytes);
        const auto whole = KeyedDigest(key, message.data(), message.size());
        EXPECT_EQ(Hex(whole.data(), whole.size()), c.digest);
        // Fed in pieces of every awkward size, the digest is the same.
        for (std::size_t piece : {std::size_t{1}, std::size_t{7}, std::size_t{128}, std::size_t{200}}) {
            CKeyedHash hash(key);
            for (std::size_t at = 0; at < message.size(); at += piece)
                hash.Update(message.data() + at, std::min(piece, message.size() - at));
            CKeyedHash::Digest pieces{};
            hash.Final(pieces.data());
            EXPECT_EQ(Hex(pieces.data(), pieces.size()), c.digest) << "in pieces of " << piece;
        }
    }
    // The unkeyed hash of the standard's example, at its full length.
    CKeyedHash plain({}, 64);
    plain.Update("abc", 3);
    BYTE digest[64];
    plain.Final(digest);
    EXPECT_EQ(Hex(digest, sizeof digest),
              "ba80a53f981c4d0d6a2797b69f12f6e94c212f14685ac4b74b12bb6fdbffa2d1"
              "7d87c5392aab792dc252d5de4533cc9518d38aa8dbf1925ab92386edd4009923");
    EXPECT_TRUE(DigestsEqual(std::vector<BYTE>{1, 2, 3}, std::vector<BYTE>{1, 2, 3}));
    EXPECT_FALSE(DigestsEqual(std::vector<BYTE>{1, 2, 3}, std::vector<BYTE>{1, 2, 4}));
    EXPECT_FALSE(DigestsEqual(std::vector<BYTE>{1, 2, 3}, std::vector<BYTE>{1, 2}));
}

std::string FileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The key is made once, kept private, and a key file that others could have read or made
// is never trusted.
TEST(InstallationKey, IsKeptPrivateAndAnUntrustedKeyFileIsReplaced)
{
    const std::string known(32, 'k');
    struct SCase {
        const char* name;
        // What lies at the key's place before the first use; null: nothing.
        const char* content;
        mode_t mode;
        bool kept; // the key is the file's bytes
    };
    const SCase cases[] = {
        {"none", nullptr, 0, false},
        {"a private key file", "kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk", 0600, true},
        {"a key file others may read", "kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk", 0644, false},
        {"a key file others may write", "kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk", 0620, false},
        {"a short key file", "kkkkkkkkkkkkkkkk", 0600, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedTempDir dir;
        ScopedEnv config("XDG_CONFIG_HOME", (dir.Path() / "config").string());
        const std::filesystem::path path = GetInstallationKeyPath();
        EXPECT_EQ(path, dir.Path() / "config" / "quillbrook" / "checksum-key");
        if (c.content) {
            dir.Write("config/quillbrook/checksum-key", c.content);
            ::chmod(path.c_str(), c.mode);
        }
        const InstallationKey key = GetInstallationKey();
        EXPECT_EQ(std::string(key.begin(), key.end()) == known, c.kept);
        // What the file holds now is the key, readable by its owner only.
        EXPECT_EQ(FileBytes(path), std::string(key.begin(), key.end()));
        struct stat info {};
        ASSERT_EQ(::stat(path.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u);
        EXPECT_EQ(GetInstallationKey(), key);
        // No temporary file is left beside it.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(path.parent_path()),
                                std::filesystem::directory_iterator()),
                  1);
    }
    // A symbolic link in the key's place is not followed: a new key replaces the link.
    ScopedTempDir dir;
    ScopedEnv config("XDG_CONFIG_HOME", (dir.Path() / "config").string());
    const auto elsewhere = dir.Write("elsewhere", known);
    ::chmod(elsewhere.c_str(), 0600);
    std::filesystem::create_directories(GetInstallationKeyPath().parent_path());
    std::filesystem::create_symlink(elsewhere, GetInstallationKeyPath());
    const InstallationKey key = GetInstallationKey();
    EXPECT_NE(std::string(key.begin(), key.end()), known);
    EXPECT_FALSE(std::filesystem::is_symlink(GetInstallationKeyPath()));
    EXPECT_EQ(FileBytes(elsewhere), known);
}

// Where no key can be kept, one key serves the process: sums made now verify until it ends.
TEST(InstallationKey, AFolderThatCannotBeWrittenGivesAKeyOfTheProcess)
{
    ScopedTempDir dir;
    const auto blocker = dir.Write("not-a-folder", "x");
    ScopedEnv config("XDG_CONFIG_HOME", blocker.string());
    const InstallationKey key = GetInstallationKey();
    EXPECT_NE(key, InstallationKey{});
    EXPECT_EQ(GetInstallationKey(), key);
    EXPECT_FALSE(std::filesystem::exists(GetInstallationKeyPath()));
}

} // namespace

#pragma once
// The secret of this installation, per user: 32 random bytes in the user's settings folder
// ($XDG_CONFIG_HOME/quillbrook/checksum-key), readable and writable by the user only, made
// on first use. Checksums made with it (CKeyedHash) vouch that this installation wrote what
// they cover: a file from elsewhere, whatever sums it carries, does not verify.
//
// A key file that another user owns, that others may read, or that is not 32 bytes is not
// trusted: a new key replaces it (what the old one vouched for is then unknown, never
// trusted wrongly). Where no key can be kept (a settings folder that cannot be written), a
// key of this process serves: what it vouches for is unknown to the next process.
// Thread-safe.

#include "platform/win/WinTypes.h"

#include <array>
#include <filesystem>

using InstallationKey = std::array<BYTE, 32>;

// The key of the settings folder the environment names now.
InstallationKey GetInstallationKey();

// The key file's path in the settings folder.
std::filesystem::path GetInstallationKeyPath();

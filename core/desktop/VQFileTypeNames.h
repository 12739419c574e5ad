#pragma once
// The desktop's name of a file type ("JPEG image", "Plain text document"), as file managers
// show it: the shared-mime-info description of the type that the file name's extension gives,
// or of a type named outright ("inode/symlink").

#include <string>

// extension with its dot (".jpg"). False (and name untouched) when the desktop gives no
// text, and for an extension (or none) that names no type the desktop knows.
bool GetFileTypeName(const std::wstring& extension, std::wstring& name);
// The same for a media type ("inode/fifo").
bool GetContentTypeName(const std::string& contentType, std::wstring& name);

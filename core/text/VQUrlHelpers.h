#pragma once
// The tests a web-link editor applies to a URL.

#include <string>

// Not empty, and every character an ASCII letter or digit or one of ! ' ( ) * - . / : _ ~.
bool IsPlainUrlText(const std::wstring& text);
// True when a ':' occurs within the first 2089 characters.
bool HasUrlScheme(const std::wstring& text);
// The index of the scheme in "ftp", "gopher", "http", "https", "file", "news", "mailto",
// "socks", compared without case; false when it is not there.
bool UrlSchemeIndex(const std::wstring& scheme, int& index);
// Gives a text without a scheme one, guessed from its start ("www." http, "ftp." ftp, a
// mail address mailto), else "http". True when the text was changed; a text that has a
// scheme, is empty, or would grow beyond 260 characters stays as it is.
bool UrlApplyScheme(std::wstring& text);

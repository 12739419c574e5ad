#pragma once
// The audio genre names offered for MP3 tags.

#include <string>
#include <vector>

// Empties list, then fills it with the 148 genre names of ID3v1 with its common extension,
// in id order (0 "Blues" to 147 "Synthpop").
void GetGenreList(std::vector<std::wstring>& list);

#pragma once
// The entry points of the file layer: create a catalogue file, or recognise the engine
// version of an existing one and open it. Each throws CVQError.

#include "catalog/files/CDWSReadersTable.h"
#include "catalog/files/SCatFileInfo.h"

// Creates or opens; opening asks the readers given, else those of the catalogue registry.
void CatFileOpenOrCreate(const std::wstring& path, SCatFileInfo& info, bool create,
                         const CDWSReadersTable* readers = nullptr);
// A new file with a fresh catalogue GUID.
void CatFileCreateNew(const std::wstring& path, SCatFileInfo& info);
// An existing engine-2.0 file; the catalogue GUID comes with info.
void CatFileOpenExisting(const std::wstring& path, SCatFileInfo& info);
// A file of an older engine version. No older catalogue can be converted: an engine-1.2
// file is refused with its own message.
void CatFileConvert(const std::wstring& path, const CDWSReaderI& reader, SCatFileInfo& info);

#pragma once
// Recognising old catalogue files kept in Jet databases by their "CatEngineVersion".

#include "database/jet/CJetTableReaderI.h"

#include <functional>
#include <string>

namespace VQCatJet {

// Opens the settings table ("tblSettings": STR_Name, BIN_Value) of a Jet file.
using TableOpener = std::function<HRESULT(const std::wstring& path, RKDB::CJetTableReaderPtr& reader)>;

// The libmdb reader.
TableOpener DefaultTableOpener();

// True with 0x0101 for "VQMDBv1" and 0x0102 for "VQMDBv1_2"; false for any other value and
// for a file that cannot be read as a Jet catalogue.
bool ProbeJetCatalog(const std::wstring& path, WORD& version, const TableOpener& opener = DefaultTableOpener());

} // namespace VQCatJet

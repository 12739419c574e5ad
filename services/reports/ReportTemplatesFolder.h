#pragma once
// The folder of the shipped report templates, "stdreports" in the program's data folder
// beside the resource store ("rcdll"): beside the executable, else the installed one, else
// the source tree's data folder.

#include "core/storage/CVQStorageI.h"

#include <string>

inline constexpr const wchar_t* kReportTemplatesFolderName = L"stdreports";

std::wstring GetReportTemplatesFolder();

// Opens the folder for reading only: a missing folder is never created (0x80840065, with
// the reason in the last-error object).
HRESULT OpenReportTemplatesFolder(const std::wstring& folder, CVQStoragePtr& storage);

#pragma once
// The archive driver of the 7z family ("7Z", code "AR7Z"): archives of every type its
// option 1 lists ("7z, arj, bz2, cab, cpio, deb, gz, iso, lzh, rar, rpm, tar, z, zip" by
// default; types compared whole, without regard to case); the others are catalogued
// without children. Passwords are asked through the start-up's prompt. Switchable in a
// profile.

#include "scan/drivers/archives/CISPDArchiveBaseImpl.h"

namespace VQScan {

class CISPD7ZImpl : public CISPDArchiveBaseImpl {
public:
    static constexpr const wchar_t* kName = L"7Z";
    static constexpr PropID kOptTypes = 1;
    static constexpr const wchar_t* kDefaultTypes = L"7z, arj, bz2, cab, cpio, deb, gz, iso, lzh, rar, rpm, tar, z, zip";

    CISPD7ZImpl();

    // Whether an archive file of this name is listed (ListsArchive asks it of the item's name).
    bool ListsArchiveNamed(const std::wstring& name);

protected:
    bool ListsArchive(const CVQISPtr& item) override;
    bool GetOptionIDs(const PropID*& ids, std::size_t& count) override;
    void FillDefaultOptions(CVQPropSetI& props) override;
    void GetObjectFlags(bool& configurable, bool& switchable) override;
    bool GetObjectTexts(std::wstring& displayName, std::wstring& description) override;
};

} // namespace VQScan

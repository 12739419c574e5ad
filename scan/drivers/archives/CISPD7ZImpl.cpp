#include "scan/drivers/archives/CISPD7ZImpl.h"

#include "model/coreobjects/CoreObjectPools.h"
#include "model/drivers/ISPDCodes.h"
#include "model/helpers/ISAttrHelpers.h"

#include "core/archive/VQPropSetHelpers.h"
#include "core/resources/VQResources.h"

namespace VQScan {

namespace {

const wchar_t* const k7ZExtensions[] = {
    L".7z",  L".arj", L".bz2", L".cab", L".cpio", L".deb", L".gz",  L".iso",  L".lzh",  L".rar", L".rpm", L".tar",
    L".z",   L".zip",
    // The compressions and compressed tarballs libarchive reads besides them.
    L".xz",  L".lzma", L".lz", L".zst", L".tgz", L".tbz", L".tbz2", L".taz", L".txz", L".tlz", L".tzst", nullptr};
constexpr PropID kOptionIds[] = {CISPD7ZImpl::kOptTypes};

// Whether a driver, a document reader or a preview creator takes a file of this name.
bool IsReadByTheScan(const std::wstring& fileName)
{
    CVQISPDPtr driver;
    if (SUCCEEDED(GetISPDPool().FindForFile(fileName, driver)))
        return true;
    const auto& readers = GetDocReaderFactPool();
    for (std::size_t i = 0, n = readers.GetCount(); i < n; ++i)
        if (readers.GetAt(i)->Accepts(nullptr, fileName))
            return true;
    const auto& previews = GetISPreviewCrtPool();
    for (std::size_t i = 0, n = previews.GetCount(); i < n; ++i)
        if (previews.GetAt(i)->Accepts(nullptr, fileName))
            return true;
    return false;
}

} // namespace

CISPD7ZImpl::CISPD7ZImpl()
    : CISPDArchiveBaseImpl(kName, kISPDCode7Z, k7ZFamily, k7ZExtensions, L"CISPD7ZImpl::ScanChildrenInfo")
{
}

bool CISPD7ZImpl::ListsArchive(const CVQISPtr& item)
{
    return ListsArchiveNamed(GetISStringAttr(item, L"SDARPart"));
}

bool CISPD7ZImpl::ListsArchiveNamed(const std::wstring& name)
{
    std::wstring types;
    if (!GetPropString(GetProps(), kOptTypes, types))
        types = kDefaultTypes;
    if (!ArchiveTypeListed(types, name))
        return false;
    // A single compressed file is unpacked only when the scan reads what it holds (a
    // document, a picture, a tar): a manual page or a change log would cost its
    // decompression and give a member no reader looks into.
    const std::wstring content = CompressedStreamContentName(name);
    return content.empty() || IsReadByTheScan(content);
}

bool CISPD7ZImpl::GetOptionIDs(const PropID*& ids, std::size_t& count)
{
    ids = kOptionIds;
    count = std::size(kOptionIds);
    return true;
}

void CISPD7ZImpl::FillDefaultOptions(CVQPropSetI& props) { props.SetValue(kOptTypes, PropValue(std::wstring(kDefaultTypes))); }

void CISPD7ZImpl::GetObjectFlags(bool& configurable, bool& switchable)
{
    configurable = false;
    switchable = true;
}

bool CISPD7ZImpl::GetObjectTexts(std::wstring& displayName, std::wstring& description)
{
    displayName = LoadResStringOrThrow(10434);
    description = LoadResStringOrThrow(10435);
    return true;
}

} // namespace VQScan

#include "scan/drivers/archives/CISPD7ZImpl.h"

#include "model/drivers/ISPDCodes.h"
#include "model/helpers/ISAttrHelpers.h"

#include "core/archive/VQPropSetHelpers.h"
#include "core/resources/VQResources.h"

namespace VQScan {

namespace {

const wchar_t* const k7ZExtensions[] = {L".7z",  L".arj", L".bz2", L".cab", L".cpio", L".deb", L".gz", L".iso",
                                        L".lzh", L".rar", L".rpm", L".tar", L".z",    L".zip", nullptr};
constexpr PropID kOptionIds[] = {CISPD7ZImpl::kOptTypes};

} // namespace

CISPD7ZImpl::CISPD7ZImpl()
    : CISPDArchiveBaseImpl(kName, kISPDCode7Z, k7ZFamily, k7ZExtensions, L"CISPD7ZImpl::ScanChildrenInfo")
{
}

bool CISPD7ZImpl::ListsArchive(const CVQISPtr& item)
{
    std::wstring types;
    if (!GetPropString(GetProps(), kOptTypes, types))
        types = kDefaultTypes;
    return ArchiveTypeListed(types, GetISStringAttr(item, L"SDARPart"));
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

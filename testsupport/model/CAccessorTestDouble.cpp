/*
 * Implements accessors that choose their behaviour by comparing their own name with the known
 * codes, so one class serves all three. RegisterTestAccessors enters one creator per code in the
 * factory. To open a storage, the item's physical path is looked up, passed through the string
 * processor, recorded and then opened.
 */
#include "testsupport/model/CAccessorTestDouble.h"

#include "model/access/CAccessorFactory.h"
#include "model/access/ISPhysicalPath.h"
#include "model/origins/CVQVolumeServiceI.h"

#include "core/storage/CVQStorageFSImpl.h"
#include "core/text/VQPathText.h"

CAccessorTestDouble::CAccessorTestDouble(std::wstring code, CVQISPtr item, CVQStrProcPtr processor)
    : CVQCoreObjectBaseImpl<VQAcc::CAccessorI>(std::move(code), 0x0100), m_item(std::move(item)),
      m_processor(std::move(processor))
{
}

bool CAccessorTestDouble::GetSeparator(std::wstring& separator)
{
    const std::wstring name = GetName();
    if (name == VQAcc::kAccVirt)
        return false;
    separator = name == VQAcc::kAcc7Z ? L"\\" : L"/";
    return true;
}

bool CAccessorTestDouble::IsDirectMedium()
{
    return std::wstring(GetName()) == VQAcc::kAccFS;
}

HRESULT CAccessorTestDouble::OpenParentStorage(std::shared_ptr<CVQStorageI>& storage)
{
    const std::wstring name = GetName();
    if (name == VQAcc::kAccVirt)
        return E_UNEXPECTED;
    if (name != VQAcc::kAccFS)
        return E_FAIL;
    std::wstring path;
    HRESULT hr = GetISPhysicalPathChecked(m_item, nullptr, path);
    if (FAILED(hr))
        return hr;
    hr = m_processor->Process(path);
    if (FAILED(hr))
        return hr;
    // Recorded before the open, so a path whose open fails is listed too.
    OpenedPaths().push_back(path);
    std::wstring root;
    // The root may come back with a trailing slash, so path "/a" matches root "/a/" as well. A
    // root is opened itself instead of its parent, and the caller then sees a success code other
    // than S_OK.
    if (GetVolumeService()->GetRootOf(path, root) && (root == path || root == path + L'/')) {
        hr = OpenStorageFS(path, VQSTG_OPEN_EXISTING, storage);
        return FAILED(hr) ? hr : VQ_S_ACC_STORAGE_IS_ITEM;
    }
    return OpenStorageFS(PathGetParent(path), VQSTG_OPEN_EXISTING, storage);
}

void RegisterTestAccessors()
{
    for (const wchar_t* code : {VQAcc::kAccFS, VQAcc::kAccVirt, VQAcc::kAcc7Z}) {
        // The creator captures the pointer, not the text, so the code constants must outlive the
        // registration.
        VQAcc::CAccessorFactory::Instance().RegisterCreator(
            code, [code](const CVQISPtr& item, const CVQStrProcPtr& processor, VQAcc::CAccessorFactory&) {
                return std::make_shared<CAccessorTestDouble>(code, item, processor);
            });
    }
}

std::vector<std::wstring>& OpenedPaths()
{
    // One list for the whole process: it grows across tests until a caller clears it through the
    // reference.
    static std::vector<std::wstring> paths;
    return paths;
}

/*
 * Keeps the elements in a vector in the order they were made, with m_index mapping each name to
 * its place there. Elements are only ever appended, so a stored place stays right. An element
 * holds either a file or a storage, and which pointer is set tells its kind.
 */
#include "database/streams/CVQStorageMemImpl.h"

#include "core/files/CVQFileMemImpl.h"
#include "core/storage/VQStorageHelpers.h"

namespace {

// Archive member names end up here: neither separator may reach a name.
constexpr wchar_t kSeparators[] = L"\\/";

} // namespace

bool CVQStorageMemImpl::QueryInterface(const GUID& iid, std::shared_ptr<void>& out)
{
    out.reset();
    if (iid != IID_CVQStorageI)
        return false;
    // The weak pointer is empty when no shared_ptr owns the object; that answers false instead of
    // throwing.
    const std::shared_ptr<CVQStorageMemImpl> self = weak_from_this().lock();
    if (!self)
        return false;
    // A void pointer can only be cast back to the type it was made from, hence the cast to the
    // interface first.
    out = std::static_pointer_cast<CVQStorageI>(self);
    return true;
}

HRESULT CVQStorageMemImpl::CreateFile(const std::wstring& name, DWORD, DWORD, std::shared_ptr<CVQFileI>& file)
{
    file.reset();
    if (!IsValidStorageElementName(name, kSeparators))
        return E_INVALIDARG;
    if (m_index.count(name))
        return HRESULT_FROM_WIN32(ERROR_ALREADY_EXISTS);
    Element element{name, std::make_shared<CVQFileMemImpl>(1024), nullptr};
    // The place is taken before the append: with two elements present, the new one gets 2.
    m_index.emplace(name, m_elements.size());
    m_elements.push_back(element);
    file = element.file;
    return S_OK;
}

HRESULT CVQStorageMemImpl::CreateStorage(const std::wstring& name, DWORD disposition,
                                         std::shared_ptr<CVQStorageI>& storage)
{
    storage.reset();
    if (!IsValidStorageElementName(name, kSeparators))
        return E_INVALIDARG;
    const auto found = m_index.find(name);
    if (found != m_index.end()) {
        if (disposition == VQSTG_CREATE_NEW)
            return HRESULT_FROM_WIN32(ERROR_ALREADY_EXISTS);
        const Element& element = m_elements[found->second];
        // The name belongs to a file.
        if (!element.storage)
            return E_FAIL;
        storage = element.storage;
        return S_OK;
    }
    // Any other disposition makes the missing storage.
    if (disposition == VQSTG_OPEN_EXISTING)
        return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
    Element element{name, nullptr, std::make_shared<CVQStorageMemImpl>()};
    m_index.emplace(name, m_elements.size());
    m_elements.push_back(element);
    storage = element.storage;
    return S_OK;
}

void CVQStorageMemImpl::Describe(const Element& element, DWORD flags, SElementInfoEx& info) const
{
    info.name = element.name;
    info.kind = element.file ? VQSTG_ELEM_FILE : VQSTG_ELEM_STORAGE;
    LONGLONG size = 0;
    // The size is set only for a file and only when the flags ask for it; otherwise info.size
    // keeps what it held.
    if ((flags & VQSTG_INFO_SIZE) && element.file && SUCCEEDED(element.file->GetSize(size)))
        info.size = size;
}

void CVQStorageMemImpl::GetElementsInfo(DWORD flags, SElementInfoExList& list)
{
    list.clear();
    list.reserve(m_elements.size());
    for (const Element& element : m_elements) {
        SElementInfoEx info;
        Describe(element, flags, info);
        list.push_back(std::move(info));
    }
}

bool CVQStorageMemImpl::GetElementInfo(const std::wstring& name, DWORD flags, SElementInfoEx* info)
{
    const auto found = m_index.find(name);
    if (found == m_index.end())
        return false;
    // A null info just asks whether the name exists.
    if (info)
        Describe(m_elements[found->second], flags, *info);
    return true;
}

/*
 * Presents the audio tracks of an opened disc as a flat, read-only folder. No list of files is
 * stored: names are generated from track positions and parsed back into them, and the disc's track
 * count decides which names exist. Opening or creating an element always fails, with a code chosen
 * by the disposition and, for files, by whether the name is a track.
 */
#include "scan/cdaudio/CVQStorageCDAImpl.h"

#include "core/errors/VQError.h"
#include "core/text/VQStrHelpers.h"


namespace {

constexpr std::wstring_view kPrefix = L"track";
constexpr std::wstring_view kSuffix = L".cda";


const HRESULT kTrackNotAFile = HRESULT_FROM_WIN32(ERROR_NOT_SUPPORTED);

} // namespace

HRESULT CVQStorageCDAImpl::Open(const std::wstring& drivePath, std::shared_ptr<CVQStorageI>& storage)
{
    auto disc = std::make_shared<CVQCDAudioInfo>();
    const HRESULT hr = disc->Open(drivePath);
    // Even a success code other than S_OK becomes a failure, so storage is set only when the disc
    // was read.
    if (hr != S_OK)
        return FAILED(hr) ? hr : E_FAIL;
    storage = std::make_shared<CVQStorageCDAImpl>(std::move(disc));
    return S_OK;
}

CVQStorageCDAImpl::CVQStorageCDAImpl(CVQCDAudioInfoPtr disc) : m_disc(std::move(disc)) { VQVerifyNotNull(m_disc); }

std::wstring CVQStorageCDAImpl::TrackName(std::size_t number)
{
    std::wstring digits = std::to_wstring(number);
    // TrackNumber accepts exactly two digits, so 7 must become "07". Open in CVQCDAudioInfo caps a
    // disc at 99 tracks, so a third digit does not arise.
    if (digits.size() < 2)
        digits.insert(0, 1, L'0');
    return L"Track" + digits + L".cda";
}

std::size_t CVQStorageCDAImpl::TrackNumber(const std::wstring& name)
{
    const std::wstring_view view(name);
    // The length test (5 + 2 + 4 = 11 characters) must come first: it keeps the later substr and
    // the two digit positions inside the name.
    if (view.size() != kPrefix.size() + 2 + kSuffix.size() || !EqualsNoCase(view.substr(0, kPrefix.size()), kPrefix) ||
        !EqualsNoCase(view.substr(kPrefix.size() + 2), kSuffix))
        return 0;
    const wchar_t tens = view[kPrefix.size()];
    const wchar_t ones = view[kPrefix.size() + 1];
    if (tens < L'0' || tens > L'9' || ones < L'0' || ones > L'9')
        return 0;
    // "Track00.cda" also ends up as 0 and so counts as no track.
    return static_cast<std::size_t>((tens - L'0') * 10 + (ones - L'0'));
}

bool CVQStorageCDAImpl::QueryInterface(const GUID& iid, std::shared_ptr<void>& out)
{
    out.reset();
    // Locking the weak pointer yields null for an object no shared_ptr owns, where
    // shared_from_this would throw.
    const std::shared_ptr<CVQStorageCDAImpl> self = weak_from_this().lock();
    // Cast to the interface before the type is lost, so that a caller casting the void pointer
    // back to CVQStorageI gets the right address.
    if (self && iid == IID_CVQStorageI)
        out = std::static_pointer_cast<CVQStorageI>(self);
    return out != nullptr;
}

HRESULT CVQStorageCDAImpl::CreateFile(const std::wstring& name, DWORD, DWORD disposition, std::shared_ptr<CVQFileI>&)
{
    if (GetElementInfo(name, 0, nullptr))
        return CVQErrorGlobal::Store(CVQError(kTrackNotAFile, L"The audio track \"" + name +
                                                                  L"\" cannot be opened as a file."));
    return disposition == VQSTG_OPEN_EXISTING ? VQ_E_STG_ELEMENT_NOT_FOUND : E_ACCESSDENIED;
}

HRESULT CVQStorageCDAImpl::CreateStorage(const std::wstring&, DWORD disposition, std::shared_ptr<CVQStorageI>&)
{
    return disposition == VQSTG_OPEN_EXISTING ? VQ_E_STG_ELEMENT_NOT_FOUND : E_ACCESSDENIED;
}

void CVQStorageCDAImpl::GetElementsInfo(DWORD, SElementInfoExList& list)
{
    list.clear();
    const std::size_t count = m_disc->GetTrackCount();
    list.reserve(count);
    for (std::size_t number = 1; number <= count; ++number) {
        SElementInfoEx info;
        info.name = TrackName(number);
        info.kind = VQSTG_ELEM_FILE;
        list.push_back(std::move(info));
    }
}

bool CVQStorageCDAImpl::GetElementInfo(const std::wstring& name, DWORD, SElementInfoEx* info)
{
    const std::size_t number = TrackNumber(name);
    // "Track12.cda" is well formed but does not exist on a disc of ten audio tracks.
    if (number == 0 || number > m_disc->GetTrackCount())
        return false;
    if (info != nullptr) {
        *info = SElementInfoEx();
        // The name is rebuilt, so a query for "TRACK07.CDA" reports "Track07.cda".
        info->name = TrackName(number);
        info->kind = VQSTG_ELEM_FILE;
    }
    return true;
}

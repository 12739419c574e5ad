#pragma once
// The process-wide accessor factory: turns an accessor code into an accessor bound to an
// item. The accessors' subsystem enters one creator per code at start-up; the table is
// read afterwards from every thread without a lock.

#include "model/access/CAccessorI.h"
#include "model/access/CVQStrProcI.h"
#include "model/item/CVQISI.h"

#include "core/errors/CVQInstalledObject.h"
#include "core/uicontext/CRKGetPasswordI.h"

#include <functional>
#include <map>
#include <string>

namespace VQAcc {

// Accessor codes (compared case-sensitively).
inline constexpr const wchar_t* kAccVirt = L"AccVirt"; // virtual folders and web links
inline constexpr const wchar_t* kAccFS = L"AccFS";     // files and folders of volumes and shares
inline constexpr const wchar_t* kAccWNet = L"AccWNet"; // network neighbourhood containers
inline constexpr const wchar_t* kAcc7Z = L"Acc7Z";     // members of 7z archives
inline constexpr const wchar_t* kAccCDA = L"AccCDA";   // audio-CD tracks
inline constexpr const wchar_t* kAccCHM = L"AccCHM";   // members of CHM files

class CAccessorFactory;

using AccessorCreator =
    std::function<CAccessorPtr(const CVQISPtr& item, const CVQStrProcPtr& processor, CAccessorFactory& factory)>;

class CAccessorFactory {
public:
    // Created on first use; "Dead Reference Detected" after its destruction at exit.
    static CAccessorFactory& Instance();

    // Enters the creator of a code; a code already entered keeps its first creator
    // (false then).
    bool RegisterCreator(const std::wstring& code, AccessorCreator creator);
    // False when the code has no creator or the creator throws (any std::exception but
    // running out of memory) or makes none.
    bool CreateAccessor(const std::wstring& code, const CVQISPtr& item, const CVQStrProcPtr& processor,
                        CAccessorPtr& accessor);
    // The same with a processor that leaves paths as stored.
    bool CreateAccessor(const std::wstring& code, const CVQISPtr& item, CAccessorPtr& accessor);

    // The prompt that the accessors of archive members ask for passwords (a slot with no
    // default: the prompt is a window, above the engine); the start-up installs the
    // application's. Null until then, and again after null is put in place.
    void SetPasswordPrompt(const CRKGetPasswordPtr& prompt);
    CRKGetPasswordPtr GetPasswordPrompt() const;

private:
    std::map<std::wstring, AccessorCreator> m_creators;
    CVQInstalledObject<CRKGetPasswordI> m_prompt;
};

} // namespace VQAcc

#include "model/helpers/ISAttrHelpers.h"

#include "model/formatters/ISAttrConvert.h"
#include "model/item/VQISAttrNames.h"

#include "core/errors/VQError.h"

namespace {

// A fixed-size value goes in as the bytes its attribute would hold (its own bytes,
// little-endian), without an attribute object.
template <typename TAttr, typename TValue>
void PutTyped(CVQISImpl& item, const std::wstring& name, TValue value)
{
    const typename TAttr::ValueType stored = static_cast<typename TAttr::ValueType>(value);
    VQVerify(item.PutAttributeBytes(name, TAttr::kTypeCode, reinterpret_cast<const std::uint8_t*>(&stored),
                                    static_cast<std::uint32_t>(sizeof stored)));
}

template <typename TAttr>
bool AsTyped(const CVQISAttributePtr& attr, std::uint32_t type, std::shared_ptr<TAttr>& out)
{
    if (!attr || attr->GetType() != type)
        return false;
    auto typed = std::dynamic_pointer_cast<TAttr>(attr);
    if (!typed)
        return false;
    out = std::move(typed);
    return true;
}

} // namespace

bool SetISAttributeIfTaken(const CVQISPtr& item, const CVQISAttributePtr& attr)
{
    VQVerifyNotNull(item);
    // Cleared first, so that words left by an earlier failure are never taken for this one.
    CVQErrorGlobal::Store(CVQError());
    if (item->SetAttribute(attr))
        return true;
    const CVQError said = CVQErrorGlobal::Snapshot();
    // Nothing said: no group of the item takes the attribute.
    if (!FAILED(said.GetCode()))
        return false;
    if (!said.GetDescription().empty())
        throw said;
    throw CVQError(E_FAIL, kInternalErrorText);
}

void SetISAttribute(const CVQISPtr& item, const CVQISAttributePtr& attr)
{
    if (!SetISAttributeIfTaken(item, attr))
        throw CVQError(E_FAIL, kInternalErrorText);
}

std::wstring GetISStringAttr(const CVQISPtr& item, const std::wstring& name)
{
    VQVerifyNotNull(item);
    CVQISAttributePtr attr;
    VQVerify(item->GetAttribute(name, attr));
    std::shared_ptr<CVQISAttrString> text;
    VQVerify(AsISAttrString(attr, text));
    return text->IsNull() ? std::wstring() : text->GetValue();
}

bool FindISStringAttr(const CVQISPtr& item, const std::wstring& name, std::wstring& text)
{
    CVQISAttributePtr attr;
    std::shared_ptr<CVQISAttrString> typed;
    if (!item || !item->GetAttribute(name, attr) || !AsISAttrString(attr, typed))
        return false;
    text = typed->IsNull() ? std::wstring() : typed->GetValue();
    return true;
}

std::wstring GetISAttrText(const CVQISPtr& item, const std::wstring& name)
{
    VQVerifyNotNull(item);
    CVQISAttributePtr attr;
    if (!item->GetAttribute(name, attr) || !attr || attr->IsNull())
        return std::wstring();
    return ISAttrToText(attr);
}

HRESULT GetISAttrVariant(const CVQISPtr& item, const std::wstring& name, VARIANT* value)
{
    VQVerifyNotNull(item);
    CVQISAttributePtr attr;
    if (!item->GetAttribute(name, attr) || !attr)
        return E_INVALIDARG;
    ISAttrToVariant(attr, value);
    return S_OK;
}

HRESULT GetISAttrRKVariant(const CVQISPtr& item, const std::wstring& name, RKAttrVariant& value)
{
    VQVerifyNotNull(item);
    CVQISAttributePtr attr;
    if (!item->GetAttribute(name, attr) || !attr)
        return E_INVALIDARG;
    // A class without a tagged form gives no value rather than the caller's old one.
    return ISAttrToRKAttrVariant(attr, value) ? S_OK : E_FAIL;
}

void SetISStringAttr(const CVQISPtr& item, const std::wstring& name, const std::optional<std::wstring>& text)
{
    VQVerifyNotNull(item);
    auto attr = std::make_shared<CVQISAttrString>(name);
    if (text)
        attr->SetValue(*text);
    else
        attr->SetNull(true);
    SetISAttribute(item, attr);
}

void SetISWordAttr(const CVQISPtr& item, const std::wstring& name, WORD value)
{
    VQVerifyNotNull(item);
    auto attr = std::make_shared<CVQISAttrWord>(name);
    attr->SetValue(value);
    SetISAttribute(item, attr);
}

void SetISAlias(const CVQISPtr& item, const std::wstring& text)
{
    VQVerifyNotNull(item);
    CVQISAttributePtr attr;
    VQVerify(item->GetAttribute(kISAttrAlias, attr));
    VQVerify(attr != nullptr);
    // A copy: the item's own object keeps its value should the change be refused.
    std::shared_ptr<CVQISAttrString> alias;
    VQVerify(AsISAttrString(attr->Clone(), alias));
    alias->SetValue(text);
    alias->SetNull(false);
    SetISAttribute(item, alias);
}

void PutISStringAttr(CVQISImpl& item, const std::wstring& name, const std::wstring& value)
{
    // An ASCII text is its UTF-8 form and reads back as itself: it goes in as those bytes
    // with their terminating zero. Any other text keeps its attribute object, which reads
    // back as the very text stored (a text the UTF-8 form would change included).
    thread_local std::string bytes;
    bytes.clear();
    for (const wchar_t c : value) {
        if (c <= 0 || c >= 0x80) {
            auto attr = std::make_shared<CVQISAttrString>(name);
            attr->SetValue(value);
            VQVerify(item.PutAttribute(attr));
            return;
        }
        bytes += static_cast<char>(c);
    }
    VQVerify(item.PutAttributeBytes(name, ISATTR_STRING, reinterpret_cast<const std::uint8_t*>(bytes.c_str()),
                                    static_cast<std::uint32_t>(bytes.size() + 1)));
}
void PutISWordAttr(CVQISImpl& item, const std::wstring& name, WORD value)
{
    PutTyped<CVQISAttrWord>(item, name, value);
}
void PutISDwordAttr(CVQISImpl& item, const std::wstring& name, DWORD value)
{
    PutTyped<CVQISAttrDword>(item, name, value);
}
void PutISLongAttr(CVQISImpl& item, const std::wstring& name, LONG value)
{
    PutTyped<CVQISAttrLong>(item, name, value);
}
void PutISBoolAttr(CVQISImpl& item, const std::wstring& name, bool value)
{
    const std::uint8_t stored = value ? 1 : 0;
    VQVerify(item.PutAttributeBytes(name, ISATTR_BOOLEAN, &stored, 1));
}
void PutISUInt64Attr(CVQISImpl& item, const std::wstring& name, ULONGLONG value)
{
    PutTyped<CVQISAttrUInt64>(item, name, value);
}
void PutISDateAttr(CVQISImpl& item, const std::wstring& name, LONGLONG value)
{
    PutTyped<CVQISAttrDate>(item, name, value);
}
void PutISDoubleAttr(CVQISImpl& item, const std::wstring& name, double value)
{
    PutTyped<CVQISAttrDouble>(item, name, value);
}

bool AsISAttrString(const CVQISAttributePtr& attr, std::shared_ptr<CVQISAttrString>& out)
{
    return AsTyped(attr, ISATTR_STRING, out);
}
bool AsISAttrWord(const CVQISAttributePtr& attr, std::shared_ptr<CVQISAttrWord>& out)
{
    return AsTyped(attr, ISATTR_WORD, out);
}
bool AsISAttrBLOB(const CVQISAttributePtr& attr, std::shared_ptr<CVQISAttrBLOB>& out)
{
    return AsTyped(attr, ISATTR_BLOB, out);
}

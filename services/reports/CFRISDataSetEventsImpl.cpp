#include "services/reports/CFRISDataSetEventsImpl.h"

#include "model/attributes/ISAttributes.h"
#include "model/displayfields/CVQISFieldTextGenFmtImpl.h"
#include "model/formatters/ISAttrConvert.h"

#include "core/errors/VQError.h"

#include <new>

namespace ISReport {

namespace {

// The tagged value as the VARIANT a report takes. The text buffer of the VARIANT is kept
// (VariantClear would free it), so that a run does not allocate per cell.
void ToVariant(const RKAttrVariant& tagged, VARIANT& value)
{
    value.punkVal.reset();
    value.parray.reset();
    if (tagged.index() == RKAV_TEXT) {
        value.vt = VT_BSTR;
        value.bstrVal.assign(std::get<RKAV_TEXT>(tagged));
        return;
    }
    value.bstrVal.clear();
    switch (tagged.index()) {
    case RKAV_UINT64: value.vt = VT_UI8; value.ullVal = std::get<RKAV_UINT64>(tagged); break;
    case RKAV_UINT8: value.vt = VT_UI1; value.bVal = std::get<RKAV_UINT8>(tagged); break;
    case RKAV_UINT16: value.vt = VT_UI2; value.uiVal = std::get<RKAV_UINT16>(tagged); break;
    case RKAV_UINT32: value.vt = VT_UI4; value.ulVal = std::get<RKAV_UINT32>(tagged); break;
    case RKAV_DOUBLE: value.vt = VT_R8; value.dblVal = std::get<RKAV_DOUBLE>(tagged); break;
    case RKAV_TIME: {
        // A time the reader did not know (0) or that cannot be shown is no date: an empty
        // cell, never 1970 or 1899.
        DATE date = 0.0;
        if (std::get<RKAV_TIME>(tagged) == 0 || !UnixTimeToLocalOleDate(std::get<RKAV_TIME>(tagged), date)) {
            value.vt = VT_NULL;
            break;
        }
        value.vt = VT_DATE;
        value.date = date;
        break;
    }
    case RKAV_FLAG:
        value.vt = VT_BOOL;
        value.boolVal = std::get<RKAV_FLAG>(tagged) ? VARIANT_TRUE : VARIANT_FALSE;
        break;
    default: value.vt = VT_NULL; break;
    }
}

// An attribute field's value, read with one look-up: the generator's tagged value for the
// classes it has a form for; a Long as VT_I4 and a flag as VT_BOOL; a BLOB has none (E_FAIL).
// E_INVALIDARG, as the generator answers, when the item lacks the attribute.
HRESULT AttributeValue(const CVQISPtr& item, const std::wstring& name, RKAttrVariant& tagged, VARIANT& value)
{
    CVQISAttributePtr attr;
    if (!item->GetAttribute(name, attr) || !attr)
        return E_INVALIDARG;
    if (!attr->IsNull()) {
        switch (attr->GetType()) {
        case ISATTR_LONG:
            VariantClear(&value);
            value.vt = VT_I4;
            value.lVal = std::static_pointer_cast<CVQISAttrLong>(attr)->GetValue();
            return S_OK;
        case ISATTR_BOOLEAN:
            VariantClear(&value);
            value.vt = VT_BOOL;
            value.boolVal = std::static_pointer_cast<CVQISAttrBoolean>(attr)->GetValue() ? VARIANT_TRUE : VARIANT_FALSE;
            return S_OK;
        case ISATTR_BLOB:
            return E_FAIL;
        default:
            break;
        }
    }
    ISAttrToRKAttrVariant(attr, tagged);
    ToVariant(tagged, value);
    return S_OK;
}

} // namespace

void CFRISDataSetEventsImpl::Init(CVQISCursorPtr cursor, CFldTextGenFactCachePtr cache)
{
    m_cursor = std::move(cursor);
    m_cache = std::move(cache);
    m_item.reset();
}

const CVQISPtr& CFRISDataSetEventsImpl::CurrentItem()
{
    if (!m_item) {
        VQVerifyNotNull(m_cursor);
        CVQISPtr item;
        ThrowIfFailed(m_cursor->GetCurrent(item));
        VQVerifyNotNull(item);
        m_item = std::move(item);
    }
    return m_item;
}

HRESULT CFRISDataSetEventsImpl::OnGetValue(const VARIANT& fieldName, VARIANT* value)
{
    if (!value)
        return E_INVALIDARG;
    try {
        const CVQISPtr& item = CurrentItem();
        CVQISFieldTextGenPtr generator;
        if (fieldName.vt != VT_BSTR || !m_cache || !m_cache->GetGenerator(fieldName.bstrVal, generator) || !generator)
            return E_FAIL;
        if (const auto* attribute = dynamic_cast<const CVQISFieldTextGenFmtImpl*>(generator.get()))
            return AttributeValue(item, attribute->GetAttrName(), m_value, *value);
        const HRESULT hr = generator->GetValue(item, m_value);
        if (SUCCEEDED(hr))
            ToVariant(m_value, *value);
        return hr;
    } catch (const CVQError& error) {
        return error.GetCode();
    } catch (...) {
        return E_OUTOFMEMORY;
    }
}

HRESULT CFRISDataSetEventsImpl::OnCheckEOF(VARIANT_BOOL* eof)
{
    if (!eof)
        return E_INVALIDARG;
    try {
        *eof = !m_cursor || m_cursor->IsEOF() ? VARIANT_TRUE : VARIANT_FALSE;
        return S_OK;
    } catch (...) {
        return E_FAIL;
    }
}

template <typename Move>
HRESULT CFRISDataSetEventsImpl::Moved(Move&& move)
{
    try {
        m_item.reset();
        if (!m_cursor)
            return E_UNEXPECTED;
        return move(*m_cursor);
    } catch (...) {
        return E_FAIL;
    }
}

HRESULT CFRISDataSetEventsImpl::OnFirst()
{
    return Moved([](CVQISCursorI& cursor) { return cursor.MoveFirst(); });
}

HRESULT CFRISDataSetEventsImpl::OnNext()
{
    return Moved([](CVQISCursorI& cursor) { return cursor.MoveNext(); });
}

HRESULT CFRISDataSetEventsImpl::OnPrior()
{
    return Moved([](CVQISCursorI& cursor) { return cursor.MovePrev(); });
}

} // namespace ISReport

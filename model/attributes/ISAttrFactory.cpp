/*
 * Turns a type code and raw bytes into an attribute object, and tells beforehand whether that
 * object would return the same bytes. Numeric types share one template, while texts, booleans and
 * BLOBs are read through their own setters. CreateISAttribute and ISAttrKeepsBytes must agree: a
 * change to how a type is read or cloned into bytes in one needs a matching change in the other.
 */
#include "model/attributes/ISAttrFactory.h"

#include "model/attributes/CVQISAttrBLOB.h"
#include "model/attributes/CVQISAttrBoolean.h"
#include "model/attributes/CVQISAttrByte.h"
#include "model/attributes/CVQISAttrDate.h"
#include "model/attributes/CVQISAttrDouble.h"
#include "model/attributes/CVQISAttrDword.h"
#include "model/attributes/CVQISAttrLong.h"
#include "model/attributes/CVQISAttrString.h"
#include "model/attributes/CVQISAttrUInt64.h"
#include "model/attributes/CVQISAttrWord.h"

#include <cstring>

namespace {

// Reads exactly sizeof(T) bytes and ignores the rest: a DWORD given 6 bytes uses the first 4, and
// given 3 becomes null.
template <typename TAttr>
CVQISAttributePtr MakeFixed(const std::wstring& name, const void* data, std::uint32_t length)
{
    auto attr = std::make_shared<TAttr>(name);
    using T = typename TAttr::ValueType;
    if (!data || length < sizeof(T)) {
        attr->SetNull(true);
        return attr;
    }
    T value;
    std::memcpy(&value, data, sizeof(T)); // stored bytes need not be aligned
    attr->SetValue(value);
    return attr;
}

} // namespace

std::uint32_t GetISAttrTypeSize(std::uint32_t type)
{
    switch (type) {
    case ISATTR_LONG:
    case ISATTR_DWORD:
        return 4;
    case ISATTR_DATE:
    case ISATTR_DOUBLE:
    case ISATTR_UINT64:
        return 8;
    case ISATTR_BYTE:
    case ISATTR_BOOLEAN:
        return 1;
    case ISATTR_WORD:
        return 2;
    // Zero also marks an unknown code, which ISAttrKeepsBytes relies on to refuse it.
    default:
        return 0;
    }
}

CVQISAttributePtr CreateISAttribute(const std::wstring& name, std::uint32_t type, const void* data,
                                    std::uint32_t length)
{
    switch (type) {
    case ISATTR_STRING: {
        // A new text is already empty and non-null, so zero length needs no setter call.
        auto attr = std::make_shared<CVQISAttrString>(name);
        if (!data)
            attr->SetNull(true);
        else if (length != 0)
            attr->SetUTF8(static_cast<const std::uint8_t*>(data), length);
        return attr;
    }
    case ISATTR_LONG:
        return MakeFixed<CVQISAttrLong>(name, data, length);
    case ISATTR_DATE:
        return MakeFixed<CVQISAttrDate>(name, data, length);
    case ISATTR_DOUBLE:
        return MakeFixed<CVQISAttrDouble>(name, data, length);
    case ISATTR_BYTE:
        return MakeFixed<CVQISAttrByte>(name, data, length);
    case ISATTR_WORD:
        return MakeFixed<CVQISAttrWord>(name, data, length);
    case ISATTR_DWORD:
        return MakeFixed<CVQISAttrDword>(name, data, length);
    case ISATTR_UINT64:
        return MakeFixed<CVQISAttrUInt64>(name, data, length);
    // Handled apart from MakeFixed because the class has no ValueType and must keep the stored
    // byte as it is, for example 5 rather than 1.
    case ISATTR_BOOLEAN: {
        auto attr = std::make_shared<CVQISAttrBoolean>(name);
        if (!data || length < 1)
            attr->SetNull(true);
        else
            attr->SetRawByte(*static_cast<const std::uint8_t*>(data));
        return attr;
    }
    case ISATTR_BLOB: {
        auto attr = std::make_shared<CVQISAttrBLOB>(name);
        // Only a null pointer makes a null BLOB; a zero length with a valid pointer gives an
        // empty, non-null one.
        if (!data)
            attr->SetNull(true);
        else
            attr->SetData(static_cast<const std::uint8_t*>(data), length);
        return attr;
    }
    default:
        return nullptr;
    }
}

bool ISAttrKeepsBytes(std::uint32_t type, const std::uint8_t* data, std::uint32_t length, std::uint32_t& kept)
{
    // kept is written only when the answer is true, so callers must not read it after false.
    if (!data)
        return false;
    switch (type) {
    case ISATTR_STRING:
        // Any other text is decoded and encoded again, which may change its bytes.
        if (length == 0 || data[length - 1] != 0)
            return false;
        // Stops before the terminator: for "ab" plus its zero, length is 3, indexes 0 and 1 are
        // checked, and kept becomes 3. A lone zero byte skips the loop and is kept as an empty
        // text.
        for (std::uint32_t i = 0; i + 1 < length; ++i) {
            if (data[i] == 0 || data[i] >= 0x80)
                return false;
        }
        kept = length;
        return true;
    case ISATTR_BLOB:
        kept = length;
        return true;
    default: {
        const std::uint32_t size = GetISAttrTypeSize(type);
        if (size == 0 || length < size)
            return false;
        // Surplus bytes are left out: a WORD with 5 bytes gives 2.
        kept = size;
        return true;
    }
    }
}

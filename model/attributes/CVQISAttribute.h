#pragma once
// One named, typed fact about a catalogue item. The raw data (GetData/GetDataSize) is
// the byte form kept in attribute-group blocks: little-endian value bytes for the
// fixed-size types, UTF-8 with its terminating zero for texts, the bytes of a BLOB.
//
// Attributes are shared between an item, its groups and whoever read them; a holder
// that wants a private value clones it first. Not synchronised: the text class caches
// its UTF-8 form even on reads, so one thread at a time.

#include "model/attributes/CVQISAttrVisitor.h"

#include <cstdint>
#include <memory>
#include <string>

// Type codes, as stored in the attribute registry and in group blocks.
enum EVQISAttrType : std::uint32_t {
    ISATTR_STRING = 0,
    ISATTR_LONG = 1,
    ISATTR_DATE = 2,
    ISATTR_DOUBLE = 3,
    ISATTR_BYTE = 4,
    ISATTR_WORD = 5,
    ISATTR_DWORD = 6,
    ISATTR_UINT64 = 7,
    ISATTR_BOOLEAN = 8,
    ISATTR_BLOB = 9,
};

class CVQISAttribute;
using CVQISAttributePtr = std::shared_ptr<CVQISAttribute>;

class CVQISAttribute {
public:
    explicit CVQISAttribute(std::wstring name) : m_name(std::move(name)) {}
    virtual ~CVQISAttribute() = default;

    CVQISAttribute(const CVQISAttribute&) = delete;
    CVQISAttribute& operator=(const CVQISAttribute&) = delete;

    virtual const std::wstring& GetName() const { return m_name; }
    virtual std::uint32_t GetType() const = 0;
    // 0 / nullptr while the value is null. The pointer stays valid until the value
    // changes or the attribute is destroyed.
    virtual std::uint32_t GetDataSize() const = 0;
    virtual const std::uint8_t* GetData() const = 0;
    virtual bool IsNull() const { return m_isNull; }
    // Hides the value without dropping it: clearing the flag shows it again.
    virtual void SetNull(bool isNull) { m_isNull = isNull; }
    virtual CVQISAttributePtr Clone() const = 0;
    virtual bool Accept(CVQISAttrVisitor& visitor);

private:
    const std::wstring m_name;
    bool m_isNull = false;
};

#pragma once
// Building attributes from a type code and raw bytes, as stored in attribute-group
// blocks and handed over by imports.

#include "model/attributes/CVQISAttribute.h"

#include <cstdint>
#include <string>

// The fixed raw-data size of a type code; 0 for texts, BLOBs and unknown codes.
std::uint32_t GetISAttrTypeSize(std::uint32_t type);

// A new attribute of the type's class; empty for an unknown code.
// No data: the attribute is null. Otherwise the value is read from data:
// - text: UTF-8 through SetUTF8 (a zero length leaves an empty, non-null text);
// - BLOB: length bytes;
// - fixed-size types: GetISAttrTypeSize bytes; when length is shorter than that the
//   bytes are not read and the attribute is null (a damaged entry never reads past
//   what was handed over).
CVQISAttributePtr CreateISAttribute(const std::wstring& name, std::uint32_t type,
                                    const void* data = nullptr, std::uint32_t length = 0);

// Whether the attribute CreateISAttribute makes from these bytes gives the first `kept` of
// them back, unchanged, as its raw data: then a block can keep the bytes without making
// the attribute. True for a BLOB (all of them), a fixed-size type with at least its size,
// and a plain ASCII text with its terminating zero and no other; false for anything the
// attribute would turn into other bytes (a text to be converted, a value too short, no data).
bool ISAttrKeepsBytes(std::uint32_t type, const std::uint8_t* data, std::uint32_t length, std::uint32_t& kept);

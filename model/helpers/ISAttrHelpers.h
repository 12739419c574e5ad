#pragma once
// Typed reads and writes of an item's attributes. Reads that promise a value throw
// CVQError ("Internal error occured.") for a missing or mistyped attribute; reads that
// answer a question answer false instead. The writers throw a change the catalogue refuses
// (a read-only catalogue, an item deleted meanwhile) with the catalogue's own words, and an
// attribute no group of the item takes as an internal error.

#include "model/attributes/ISAttributes.h"
#include "model/attributes/RKAttrVariant.h"
#include "model/item/CVQISImpl.h"
#include "platform/win/Variant.h"

#include <memory>
#include <optional>
#include <string>

// The String attribute's text (empty for null); the attribute must exist and be a String.
std::wstring GetISStringAttr(const CVQISPtr& item, const std::wstring& name);
// True when the item has a String attribute of that name (text emptied for null); false,
// text untouched, otherwise.
bool FindISStringAttr(const CVQISPtr& item, const std::wstring& name, std::wstring& text);
// The display text: the registered formatter's, else the plain text; empty for an absent
// or null attribute.
std::wstring GetISAttrText(const CVQISPtr& item, const std::wstring& name);
// E_INVALIDARG when the item lacks the attribute; else S_OK (VT_NULL for a null value).
HRESULT GetISAttrVariant(const CVQISPtr& item, const std::wstring& name, VARIANT* value);
HRESULT GetISAttrRKVariant(const CVQISPtr& item, const std::wstring& name, RKAttrVariant& value);

// Writes through SetAttribute (events and dirty marks).
void SetISAttribute(const CVQISPtr& item, const CVQISAttributePtr& attr);
// As SetISAttribute, but false, nothing changed, for an attribute no group of the item takes
// (an item of another kind now); a refused change still throws.
bool SetISAttributeIfTaken(const CVQISPtr& item, const CVQISAttributePtr& attr);
void SetISStringAttr(const CVQISPtr& item, const std::wstring& name, const std::optional<std::wstring>& text);
void SetISWordAttr(const CVQISPtr& item, const std::wstring& name, WORD value);
// Sets the text into a copy of the existing "SDAAls" attribute object and stores it.
void SetISAlias(const CVQISPtr& item, const std::wstring& text);

// Writes straight into the groups, without events (scanning, before items are stored).
void PutISStringAttr(CVQISImpl& item, const std::wstring& name, const std::wstring& value);
void PutISWordAttr(CVQISImpl& item, const std::wstring& name, WORD value);
void PutISDwordAttr(CVQISImpl& item, const std::wstring& name, DWORD value);
void PutISLongAttr(CVQISImpl& item, const std::wstring& name, LONG value);
void PutISBoolAttr(CVQISImpl& item, const std::wstring& name, bool value);
void PutISUInt64Attr(CVQISImpl& item, const std::wstring& name, ULONGLONG value);
void PutISDateAttr(CVQISImpl& item, const std::wstring& name, LONGLONG value);
void PutISDoubleAttr(CVQISImpl& item, const std::wstring& name, double value);

// True and the typed attribute when the type code is String, Word or BLOB respectively.
bool AsISAttrString(const CVQISAttributePtr& attr, std::shared_ptr<CVQISAttrString>& out);
bool AsISAttrWord(const CVQISAttributePtr& attr, std::shared_ptr<CVQISAttrWord>& out);
bool AsISAttrBLOB(const CVQISAttributePtr& attr, std::shared_ptr<CVQISAttrBLOB>& out);

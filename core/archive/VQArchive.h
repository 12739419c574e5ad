#pragma once
// The typed binary archive: a flat little-endian byte stream of fixed-size values,
// UTF-8 strings and property sets over CVQCADataReadI / CVQCADataWriteI, and the buffer
// form of CVQBufSerializable records.
//
// Every short or failed read, failed write, negative string count and unknown value tag
// throws CVQBadArchiveError (E_FAIL, empty description). Nothing written is taken back;
// values read before the failure stay where they were put.

#include "core/archive/CVQBufSerializable.h"
#include "core/archive/CVQCADataReadI.h"
#include "core/archive/CVQCADataWriteI.h"
#include "core/archive/CVQPropSetI.h"
#include "core/archive/PropValue.h"
#include "core/errors/VQError.h"
#include "platform/win/Guid.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Type tags of a stored property value.
inline constexpr DWORD kPropTagInt = 19;
inline constexpr DWORD kPropTagBool = 11;
inline constexpr DWORD kPropTagString = 130;

CVQCADataReadI& ReadStreamByte(CVQCADataReadI& in, BYTE& value);
// Any byte other than 0 reads as true.
CVQCADataReadI& ReadStreamByte(CVQCADataReadI& in, bool& value);
CVQCADataReadI& ReadStreamWord(CVQCADataReadI& in, WORD& value);
CVQCADataReadI& ReadStreamDWord(CVQCADataReadI& in, DWORD& value);
CVQCADataReadI& ReadStreamDWord(CVQCADataReadI& in, LONG& value);
CVQCADataReadI& ReadStreamQWord(CVQCADataReadI& in, ULONGLONG& value);
CVQCADataReadI& ReadStreamQWord(CVQCADataReadI& in, LONGLONG& value);
CVQCADataReadI& ReadStreamGUID(CVQCADataReadI& in, GUID& value);

CVQCADataWriteI& WriteStreamByte(CVQCADataWriteI& out, const BYTE& value);
// Written as 0 or 1.
CVQCADataWriteI& WriteStreamByte(CVQCADataWriteI& out, const bool& value);
CVQCADataWriteI& WriteStreamWord(CVQCADataWriteI& out, const WORD& value);
CVQCADataWriteI& WriteStreamDWord(CVQCADataWriteI& out, const DWORD& value);
CVQCADataWriteI& WriteStreamDWord(CVQCADataWriteI& out, const LONG& value);
CVQCADataWriteI& WriteStreamQWord(CVQCADataWriteI& out, const ULONGLONG& value);
CVQCADataWriteI& WriteStreamQWord(CVQCADataWriteI& out, const LONGLONG& value);
CVQCADataWriteI& WriteStreamGUID(CVQCADataWriteI& out, const GUID& value);

// 32-bit byte count n, then n bytes of UTF-8 that end in a 0 byte ("" is 01 00 00 00 00).
CVQCADataWriteI& WriteStreamString(CVQCADataWriteI& out, std::wstring_view text);
// Count 0 gives the empty text. The text ends at the first 0 character.
CVQCADataReadI& ReadStreamString(CVQCADataReadI& in, std::wstring& text);

// The tag, then the value.
void WritePropValue(CVQCADataWriteI& out, const PropValue& value);
// Reads the value that tag (already read) announces.
void ReadPropValue(CVQCADataReadI& in, DWORD tag, PropValue& value);

// Count, then (id, tag, value) per entry.
void WritePropSet(CVQCADataWriteI& out, const CVQPropSetI& set);
// Sets every entry read in set (entries already there stay unless replaced).
void ReadPropSet(CVQCADataReadI& in, CVQPropSetI& set);

// The buffer form: code, length, data. buffer receives length + 8 bytes, size that number.
void SaveBufSerializable(const CVQBufSerializable& record, std::vector<BYTE>& buffer, std::size_t& size);
// False for a buffer under 8 bytes or one whose stated length passes its end, without
// calling the record; otherwise the record's answer.
bool LoadBufSerializable(CVQBufSerializable& record, const BYTE* buffer, std::size_t size);

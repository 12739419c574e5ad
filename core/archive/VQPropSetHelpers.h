#pragma once
// Free helpers over property sets: look-ups that never throw and the copy helpers.

#include "core/archive/CVQPropSetI.h"

#include <cstddef>

// Forwards to GetValue; false for a null set.
bool PropSetGetValue(const std::shared_ptr<CVQPropSetI>& set, PropID id, PropValue& out);

// False, with out untouched, when the id is missing or holds another kind.
bool GetPropBool(const CVQPropSetI& set, PropID id, bool& out);
bool GetPropInt(const CVQPropSetI& set, PropID id, LONG& out);
bool GetPropString(const CVQPropSetI& set, PropID id, std::wstring& out);
// The same for a shared set; a null set answers false.
bool GetPropBool(const std::shared_ptr<CVQPropSetI>& set, PropID id, bool& out);
bool GetPropInt(const std::shared_ptr<CVQPropSetI>& set, PropID id, LONG& out);
bool GetPropString(const std::shared_ptr<CVQPropSetI>& set, PropID id, std::wstring& out);

// Every (id, value) of source is set in dest.
void CopyAllPropSetValues(CVQPropSetI& dest, const CVQPropSetI& source);
// Each listed id that source holds is set in dest; ids missing in source are skipped.
void CopyPropSetValues(CVQPropSetI& dest, const CVQPropSetI& source, const PropID* ids, std::size_t count);

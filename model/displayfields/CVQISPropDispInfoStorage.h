#pragma once
// The display fields by number. Filled once at start-up (RegisterDisplayFields) and only
// read afterwards, from any thread, without a lock.
//
// A registration whose field cannot be made (an attribute that is not registered, for
// instance) leaves the field out; a title or description text missing from the resources
// raises a CVQError naming the string, so that a broken installation is reported instead
// of showing columns without titles.

#include "model/displayfields/SVQISPropDispInfo.h"
#include "platform/win/WinTypes.h"

#include <string>
#include <unordered_map>

class CVQISPropDispInfoStorage {
public:
    // False, info untouched, when no field has the number.
    bool Find(std::int32_t id, const SVQISPropDispInfo*& info) const;
    std::size_t GetCount() const { return m_fields.size(); }
    // Every field by number, in no particular order.
    const std::unordered_map<std::int32_t, SVQISPropDispInfo>& GetFields() const { return m_fields; }

    // The comparer compares texts without case when textCompare is set, values otherwise.
    // A description id of 0 gives an empty description. An existing field is replaced.
    void RegisterField(std::int32_t id, const CVQISFieldTextGenPtr& generator, bool textCompare, UINT titleId,
                       UINT descriptionId);
    void RegisterFieldCmp(std::int32_t id, const CVQISFieldTextGenPtr& generator,
                          const CVQISFieldComparePtr& comparer, UINT titleId, UINT descriptionId);
    // A field of the registered attribute, titled with the attribute's display name and
    // description: String attributes compare as texts without case, Longs by number,
    // the other types by value.
    void RegisterAttrField(std::int32_t id, const std::wstring& attrName);

private:
    void Store(SVQISPropDispInfo info);

    std::unordered_map<std::int32_t, SVQISPropDispInfo> m_fields;
};

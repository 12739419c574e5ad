/*
 * Keeps a title, description, text generator and comparer for each display field number.
 * RegisterField picks a comparer and passes on to RegisterFieldCmp, which takes its titles from
 * the resources; RegisterAttrField instead takes everything from the attribute's registration.
 * Both ways end in Store. A CVQError while a field is put together is logged and the field left
 * out, but one from loading a resource text goes to the caller.
 */
#include "model/displayfields/CVQISPropDispInfoStorage.h"

#include "model/attrinfo/CVQAttrInfoRegistry.h"
#include "model/displayfields/CVQISFieldCompareGenAttrImpl.h"
#include "model/displayfields/CVQISFieldCompareNumAttrImpl.h"
#include "model/displayfields/CVQISFieldCompareStrNoCaseImpl.h"
#include "model/displayfields/FieldTextGenCreators.h"

#include "core/errors/VQError.h"
#include "core/log/CRKLog.h"
#include "core/resources/VQResources.h"
#include "core/text/VQFormatHelpers.h"

namespace {

// Turns the resource error into a CVQError that names both the string and the field, as the string
// number alone would not tell which column is affected.
std::wstring LoadFieldText(UINT stringId, std::int32_t fieldId)
{
    try {
        return LoadResStringOrThrow(stringId);
    } catch (const CVQRCError&) {
        throw CVQError(E_FAIL, L"The text " + Int64ToString(stringId) + L" of display field " +
                                   FormatInt64(fieldId) + L" is missing from the program's resources.");
    }
}

// A field whose registration failed is left out of the lists' columns; the log says which.
void LogFieldLeftOut(std::int32_t fieldId, const CVQError& error)
{
    CRKLog::Instance().LogFormat(RKLOG_LEVEL_ERROR, L"Display field %d left out: %s", static_cast<int>(fieldId),
                                 error.GetDescription().c_str());
}

} // namespace

bool CVQISPropDispInfoStorage::Find(std::int32_t id, const SVQISPropDispInfo*& info) const
{
    const auto it = m_fields.find(id);
    if (it == m_fields.end())
        return false;
    // The pointer leads into the map. It outlasts later insertions, since an unordered_map does
    // not move its elements, but registering the same number again overwrites what it points to.
    info = &it->second;
    return true;
}

void CVQISPropDispInfoStorage::RegisterField(std::int32_t id, const CVQISFieldTextGenPtr& generator,
                                             bool textCompare, UINT titleId, UINT descriptionId)
{
    // The comparer shares the column's generator, so items are ordered by the same source that
    // fills the cells.
    CVQISFieldComparePtr comparer;
    if (textCompare)
        comparer = std::make_shared<CVQISFieldCompareStrNoCaseImpl>(generator);
    else
        comparer = std::make_shared<CVQISFieldCompareGenAttrImpl>(generator);
    // A null generator is not checked here but in RegisterFieldCmp, before anything is stored.
    RegisterFieldCmp(id, generator, comparer, titleId, descriptionId);
}

void CVQISPropDispInfoStorage::RegisterFieldCmp(std::int32_t id, const CVQISFieldTextGenPtr& generator,
                                                const CVQISFieldComparePtr& comparer, UINT titleId,
                                                UINT descriptionId)
{
    // The texts are loaded first: a missing one is an installation fault that reaches the
    // caller, while the rest of the registration only leaves a field out.
    SVQISPropDispInfo info;
    info.id = id;
    info.title = LoadFieldText(titleId, id);
    if (descriptionId != 0)
        info.description = LoadFieldText(descriptionId, id);
    try {
        VQVerifyNotNull(generator);
        VQVerifyNotNull(comparer);
        info.textGen = generator;
        info.comparer = comparer;
        Store(std::move(info));
    } catch (const CVQError& e) {
        LogFieldLeftOut(id, e);
    }
}

void CVQISPropDispInfoStorage::RegisterAttrField(std::int32_t id, const std::wstring& attrName)
{
    try {
        SAttrInfo attr;
        // Comes first because the title, the description and the choice of comparer all depend on
        // attr being filled.
        VQVerify(GetAttrInfoRegistry().GetAttrInfo(attrName, &attr));
        SVQISPropDispInfo info;
        info.id = id;
        info.textGen = CreateFieldTextGenFmt(attrName);
        // The number comparer gets the attribute's name instead of the generator, because it reads
        // the attribute from the item itself; the other two order by what the generator returns.
        if (attr.dwType == ISATTR_STRING)
            info.comparer = std::make_shared<CVQISFieldCompareStrNoCaseImpl>(info.textGen);
        else if (attr.dwType == ISATTR_LONG)
            info.comparer = std::make_shared<CVQISFieldCompareNumAttrImpl>(std::vector<std::wstring>{attrName});
        else
            info.comparer = std::make_shared<CVQISFieldCompareGenAttrImpl>(info.textGen);
        // Either pointer may be null, and a std::wstring must not be assigned from a null pointer.
        info.title = attr.pszDisplayName ? attr.pszDisplayName : L"";
        info.description = attr.pszDescription ? attr.pszDescription : L"";
        Store(std::move(info));
    } catch (const CVQError& e) {
        LogFieldLeftOut(id, e);
    }
}

void CVQISPropDispInfoStorage::Store(SVQISPropDispInfo info)
{
    // The number is copied out first, so the key does not refer into the object being moved.
    const std::int32_t id = info.id;
    m_fields.insert_or_assign(id, std::move(info));
}

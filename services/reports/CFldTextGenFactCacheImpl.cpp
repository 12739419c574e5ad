/*
 * Turns a field name into the generator that makes its values. GetGenerator looks in the run's map
 * first and goes to CreateGenerator only for a name the map does not hold; that one searches two
 * fixed tables, the attributes and then the computed fields. An unknown name is not remembered, so
 * it is searched for again each time.
 */
#include "services/reports/CFldTextGenFactCacheImpl.h"

#include "model/displayfields/FieldTextGenCreators.h"

#include <array>
#include <string_view>

namespace ISReport {

namespace {

// The size must match the list: a slot left over would be an empty view and would match an empty
// field name.
constexpr std::array<std::wstring_view, 13> kAttributeFields = {
    L"SDADesc", L"FileSize", L"ModDate", L"MpTitle", L"MpArt", L"MpAlb", L"MpGnr",
    L"MpYr",    L"MpCmt",    L"MpBtr",   L"MpLen",   L"WLnkURL", L"SDARPart"};

struct SComputedField {
    std::wstring_view name;
    // A plain function pointer: the lambdas below capture nothing, so numbers like the 0 and 1
    // handed to CreateFieldTextGenCatLocation are fixed in the entries.
    CVQISFieldTextGenPtr (*create)();
};

const std::array<SComputedField, 10> kComputedFields = {{
    // The name column: the alias the user gave, else the item's own name, as the lists show
    // it. Most items have no alias attribute at all; its value alone left their names out.
    {L"SDAAls", [] { return CreateFieldTextGenISAlias(); }},
    {L"SDACtg", [] { return CreateFieldTextGenISCtg(); }},
    {L"RptFldCustCatLocation", [] { return CreateFieldTextGenCatLocation(0); }},
    {L"RptFldCustCatParentLocation", [] { return CreateFieldTextGenCatLocation(1); }},
    {L"RptFldCustOriginalDisk", [] { return CreateFieldTextGenOrigDisc(1); }},
    {L"RptFldCustOriginalPath", [] { return CreateFieldTextGenOrigLocation(0); }},
    {L"RptFldCustOriginalParentPath", [] { return CreateFieldTextGenOrigLocation(1); }},
    {L"RptFldCustWLinkHyperlink", [] { return CreateFieldTextGenHyperLink(); }},
    {L"RptFldCustFileType", [] { return CreateFieldTextGenFileType(); }},
    {L"RptFldCustFileSize", [] { return CreateFieldTextGenFileSizeFmt(); }},
}};

} // namespace

CVQISFieldTextGenPtr CFldTextGenFactCacheImpl::CreateGenerator(const std::wstring& fieldName)
{
    for (const std::wstring_view name : kAttributeFields)
        if (name == fieldName)
            return CreateFieldTextGenFmt(fieldName);
    for (const SComputedField& field : kComputedFields)
        if (field.name == fieldName)
            return field.create();
    return nullptr;
}

bool CFldTextGenFactCacheImpl::GetGenerator(const std::wstring& fieldName, CVQISFieldTextGenPtr& generator)
{
    if (const auto found = m_generators.find(fieldName); found != m_generators.end()) {
        generator = found->second;
        return true;
    }
    CVQISFieldTextGenPtr made = CreateGenerator(fieldName);
    if (!made)
        return false;
    // The map gets its copy before the move below; the other way round it would keep an empty
    // pointer and later answer true with no generator.
    m_generators.emplace(fieldName, made);
    generator = std::move(made);
    return true;
}

} // namespace ISReport

/*
 * Holds the fixed table of attribute keys and feeds it, row by row, to a registry. The overload
 * without arguments picks the process-wide registry and forwards to the other, so both register
 * the same set.
 */
#include "model/attrinfo/AttrInfoRegistration.h"

#include "model/attrinfo/CVQAttrInfoRegistry.h"
#include "model/attributes/CVQISAttribute.h"

#include <iterator>

namespace {

// Rows are filled by position, and the last two fields share a type: swapping them would compile
// but exchange caption and description. For FileSize, 303 is the display name and 304 the
// description.
struct SAttrRegEntry {
    const wchar_t* key;
    // Attribute groups lay out stored values by type, so changing the type of an existing key
    // breaks the reading of stored blocks.
    std::uint32_t type;
    UINT displayNameId;
    UINT descriptionId;
};

// Order matters only for readers of this table; the ids are those of the string tables.
const SAttrRegEntry kISAttributes[] = {
    {L"FileSize", ISATTR_UINT64, 303, 304},
    {L"PackedSz", ISATTR_UINT64, 325, 326},
    {L"CrtDate", ISATTR_DATE, 305, 306},
    {L"ModDate", ISATTR_DATE, 361, 362},
    {L"RdOnly", ISATTR_BOOLEAN, 309, 310},
    {L"AHidden", ISATTR_BOOLEAN, 307, 308},
    {L"WLnkURL", ISATTR_STRING, 381, 382},
    {L"MpTr", ISATTR_WORD, 329, 330},
    {L"MpTitle", ISATTR_STRING, 331, 332},
    {L"MpArt", ISATTR_STRING, 333, 334},
    {L"MpAlb", ISATTR_STRING, 335, 336},
    {L"MpYr", ISATTR_WORD, 337, 338},
    {L"MpCmt", ISATTR_STRING, 339, 340},
    {L"MpGnr", ISATTR_STRING, 341, 342},
    {L"MpBtr", ISATTR_LONG, 343, 344},
    {L"MpLen", ISATTR_DWORD, 345, 346},
    {L"MpChan", ISATTR_WORD, 347, 348},
    {L"MpSPS", ISATTR_DWORD, 349, 350},
    {L"SDAAls", ISATTR_STRING, 311, 312},
    {L"SDADesc", ISATTR_STRING, 315, 316},
    {L"SDACtg", ISATTR_BLOB, 317, 318},
    {L"SDAIcon", ISATTR_WORD, 319, 320},
    {L"SDARPart", ISATTR_STRING, 321, 322},
    {L"SDAInfOr", ISATTR_BLOB, 323, 324},
    {L"SDAScanDate", ISATTR_DATE, 363, 364},
    {L"SDACRC", ISATTR_DWORD, 365, 366},
    {L"ImgX", ISATTR_WORD, 391, 392},
    {L"ImgY", ISATTR_WORD, 393, 394},
    {L"ImgBPP", ISATTR_WORD, 395, 396},
    {L"VidLen", ISATTR_DWORD, 401, 402},
    {L"VidBtr", ISATTR_DWORD, 403, 404},
    {L"VidFR", ISATTR_DOUBLE, 405, 406},
    // Stored files reserve 8 bytes per present value of these two, so their type
    // stays Double although they name codecs; no driver fills them.
    {L"VidACName", ISATTR_DOUBLE, 407, 408},
    {L"VidVCName", ISATTR_DOUBLE, 409, 410},
};

// Adding or removing a row stops the build until this count is changed too, which catches an
// accidental loss.
static_assert(std::size(kISAttributes) == 34);

} // namespace

void RegisterISAttributes(CVQAttrInfoRegistry& registry)
{
    // Passes string ids, not texts, in table order.
    for (const auto& e : kISAttributes)
        registry.Register(e.key, e.type, e.displayNameId, e.descriptionId);
}

void RegisterISAttributes()
{
    RegisterISAttributes(GetAttrInfoRegistry());
}

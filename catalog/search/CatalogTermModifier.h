#pragma once
// The term modifier of a catalogue's searches: a category name typed in the category field
// ("ctg:Music") becomes the id under which the catalogue's items are indexed.

#include "fulltext/parser/CQueryTermModifierI.h"

class CVQCatalog;

// Walks the catalogue's categories module at each search; a catalogue without one gives a
// modifier that finds no category.
RKIdx::CQueryTermModifierPtr MakeCategoryTermModifier(const CVQCatalog& catalog);

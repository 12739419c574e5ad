#pragma once
// The process's one search engine as the catalogue's indexing modules address it: it holds
// the indexes of one catalogue at a time, so a module names no catalogue (kNoCatalog).

#include "fulltext/service/CVQSearchEngine.h"
#include "platform/win/WinTypes.h"

inline const GUID kNoCatalog{};

inline CVQSearchEngine& SearchEngine() { return CVQSearchEngine::Instance(); }

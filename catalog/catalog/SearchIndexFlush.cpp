#include "catalog/catalog/SearchIndexFlush.h"

void FlushSearchIndexes() {}

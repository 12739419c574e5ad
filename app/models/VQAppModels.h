#pragma once
// The application's model list, in delivery order (catalogue, item view, item notes, item
// preview, catalogue search). The application fills the list at start-up and clears it at
// exit. GUI thread only.

#include "app/models/CVQAppModelI.h"

#include <vector>

void SetAppModels(std::vector<CVQAppModelPtr> models);
void ClearAppModels();
const std::vector<CVQAppModelPtr>& GetAppModels();
bool IsAnyModelModified();

// The first model of the list of the class, or empty.
template <typename T>
std::shared_ptr<T> FindAppModel()
{
    for (const CVQAppModelPtr& model : GetAppModels()) {
        if (auto typed = std::dynamic_pointer_cast<T>(model))
            return typed;
    }
    return nullptr;
}

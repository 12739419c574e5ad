#include "app/models/VQAppModels.h"

namespace {

std::vector<CVQAppModelPtr>& Models()
{
    static std::vector<CVQAppModelPtr> models;
    return models;
}

} // namespace

void SetAppModels(std::vector<CVQAppModelPtr> models) { Models() = std::move(models); }

void ClearAppModels()
{
    // Moved out first: a model that is destroyed here may look at the list.
    std::vector<CVQAppModelPtr> models = std::move(Models());
    Models().clear();
    models.clear();
}

const std::vector<CVQAppModelPtr>& GetAppModels() { return Models(); }

bool IsAnyModelModified()
{
    for (const CVQAppModelPtr& model : Models()) {
        if (model && model->IsModified())
            return true;
    }
    return false;
}

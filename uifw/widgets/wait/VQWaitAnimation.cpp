#include "uifw/widgets/wait/VQWaitAnimation.h"

#include "core/errors/VQError.h"
#include "core/resources/CResModules.h"
#include "core/resources/VQResources.h"

#include <QBuffer>
#include <QLabel>
#include <QMovie>

namespace {

// The animation's bytes from the common module; null when it has none.
std::shared_ptr<const ResBytes> LoadAnimation(UINT id)
{
    if (!GetResModules().IsLoaded()) {
        try {
            LoadResourceModules();
        } catch (const CVQError&) {
            return nullptr;
        }
    }
    auto module = GetResModules().GetModule(CResModules::SlotCommon);
    return module ? module->LoadResourceData(L"ANIMATION", id) : nullptr;
}

} // namespace

QMovie* PlayWaitAnimation(QLabel* label, UINT id)
{
    const auto bytes = LoadAnimation(id);
    if (!bytes)
        return nullptr;
    auto* buffer = new QBuffer;
    buffer->setData(reinterpret_cast<const char*>(bytes->data()), static_cast<qsizetype>(bytes->size()));
    auto* movie = new QMovie(buffer, QByteArray(), label);
    buffer->setParent(movie); // goes with the movie
    if (!movie->isValid()) {
        delete movie;
        return nullptr;
    }
    label->setMovie(movie);
    movie->start(); // a GIF repeats as its loop count says; ours loops for ever
    return movie;
}

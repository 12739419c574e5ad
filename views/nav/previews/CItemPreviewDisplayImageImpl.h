#pragma once
// The display of an item's stored image preview (id 2): the picture in a viewer with zoom,
// shown at 100 % when it fits the window and fitted otherwise. Its buttons copy the picture,
// save the stored preview, switch to the item's original file, zoom in and out, show the
// actual size and fit the window. The original file is read where the item's medium is and
// decoded on a worker thread; until then, and when it cannot be read or decoded, the stored
// preview stays shown.
//
// GUI thread only (the worker hands its picture back to it).

#include "views/nav/previews/CItemPreviewDisplayBase.h"

#include "model/item/CVQISI.h"

#include <QImage>

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

class CVQAppModelItemPreviewImpl;
class QFrame;

namespace QBUI {

class CPreviewImageViewer;

class CItemPreviewDisplayImageImpl : public CItemPreviewDisplayBase {
public:
    static constexpr UINT kNameId = 11055;
    static constexpr UINT kTemplateId = 11156;
    static constexpr int kFrameId = 10223;
    static constexpr UINT kCmdCopy = 241;
    static constexpr UINT kCmdSavePreview = 242;
    static constexpr UINT kCmdSourceFile = 243;
    static constexpr UINT kCmdZoomIn = 244;
    static constexpr UINT kCmdZoomOut = 245;
    static constexpr UINT kCmdActualSize = 246;
    static constexpr UINT kCmdFit = 247;

    // background: the viewer's colour (asked when the window is made).
    CItemPreviewDisplayImageImpl(QWidget* parent, std::shared_ptr<CVQAppModelItemPreviewImpl> model,
                                 const QColor& background);
    ~CItemPreviewDisplayImageImpl() override;

    // The model's image preview of its current item; E_FAIL when it has none or it does not
    // decode (the last picture is dropped then, kept when there is no image preview).
    HRESULT Load() override;
    bool IsApplicable() override;
    void ExecuteCommand(UINT id) override;
    void UpdateCommandUI(CCmdUI& ui) override;

    CPreviewImageViewer& Viewer() const { return *m_viewer; }
    bool IsSourceFileShown() const { return m_sourceFile; }
    // Runs when the worker's picture of the original file was shown (tests wait for it).
    void SetSourceShownHandler(std::function<void(bool shown)> handler) { m_onSourceShown = std::move(handler); }

protected:
    std::vector<UINT> ToolBarCommands() const override;

private:
    void ShowImage();
    void ShowPicture(const QImage& picture);
    void StartSourceDecode();
    void JoinWorker();
    void TakeSourceAnswer();
    CVQISPtr LoadCurrentItem() const;

    std::shared_ptr<CVQAppModelItemPreviewImpl> m_model;
    QFrame* m_frame = nullptr;
    CPreviewImageViewer* m_viewer = nullptr;
    QImage m_image;
    bool m_sourceFile = false;
    // The worker's answers (request, picture) wait here; the receiver, woken by the worker,
    // takes them on the GUI thread. A newer request makes an older answer stale.
    std::mutex m_answersMutex;
    std::deque<std::pair<unsigned, QImage>> m_answers;
    std::unique_ptr<QObject> m_receiver;
    unsigned m_request = 0;
    std::thread m_worker;
    std::function<void(bool)> m_onSourceShown;
};

} // namespace QBUI

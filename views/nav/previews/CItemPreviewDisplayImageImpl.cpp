/*
 * Shows the stored preview image of the current item and, when switched on, replaces it with the
 * picture decoded from the item's own file. Load decodes the stored image and ShowImage displays
 * it, then starts a worker thread for the original if wanted. The worker queues its result under a
 * mutex and wakes a receiver object, whose event handler takes the answer on the GUI thread. A
 * request number tells a current answer from a stale one.
 */
#include "views/nav/previews/CItemPreviewDisplayImageImpl.h"

#include "app/commands/ISCommandConditions.h"
#include "app/models/CVQAppModelItemPreviewImpl.h"
#include "app/models/VQISLoadHelpers.h"
#include "app/shell/items/VQItemOperations.h"
#include "core/errors/VQError.h"
#include "model/access/ISLocate.h"
#include "platform/ui/widgets/WidgetIds.h"
#include "uifw/routing/CCmdUI.h"
#include "uifw/routing/VQHandlerGuard.h"
#include "views/nav/previews/CPreviewImageViewer.h"
#include "views/nav/previews/PreviewImageDecode.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QVBoxLayout>

namespace QBUI {

namespace {

// The type is registered once, on first use. Initialisation of a local static is thread-safe,
// which matters because the worker calls this as well.
QEvent::Type SourceAnswerEvent()
{
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

// Made on the GUI thread: takes the worker's answers there when woken.
class CSourceAnswerReceiver : public QObject {
public:
    explicit CSourceAnswerReceiver(std::function<void()> take) : m_take(std::move(take)) {}

protected:
    bool event(QEvent* event) override
    {
        if (event->type() != SourceAnswerEvent())
            return QObject::event(event);
        m_take();
        return true;
    }

private:
    std::function<void()> m_take;
};

} // namespace

CItemPreviewDisplayImageImpl::CItemPreviewDisplayImageImpl(QWidget* parent,
                                                           std::shared_ptr<CVQAppModelItemPreviewImpl> model,
                                                           const QColor& background)
    : CItemPreviewDisplayBase(kPreviewImage, kNameId), m_model(std::move(model)),
      m_receiver(std::make_unique<CSourceAnswerReceiver>([this] { TakeSourceAnswer(); }))
{
    // The white window holds the frame, which holds the viewer. With the frame hidden, only the
    // white area shows until there is a picture.
    auto* window = new QWidget(parent);
    window->setAutoFillBackground(true);
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, Qt::white);
    window->setPalette(palette);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    m_frame = new QFrame(window);
    QBUI::SetWidgetId(m_frame, kFrameId);
    auto* frameLayout = new QVBoxLayout(m_frame);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    m_viewer = new CPreviewImageViewer(m_frame);
    QBUI::SetWidgetId(m_viewer, 1);
    m_viewer->setBackgroundBrush(background);
    frameLayout->addWidget(m_viewer);
    layout->addWidget(m_frame);
    m_frame->hide();
    SetWindow(window);
}

CItemPreviewDisplayImageImpl::~CItemPreviewDisplayImageImpl()
{
    // No answer reaches the display once it goes.
    JoinWorker();
}

// Raising the number makes an answer that is already queued stale, and the join waits until the
// decoding has finished. It must run before m_worker is assigned again, since assigning to a
// joinable std::thread ends the program. The worker also uses this object, so the destructor needs
// the join too.
void CItemPreviewDisplayImageImpl::JoinWorker()
{
    ++m_request;
    if (m_worker.joinable())
        m_worker.join();
}

std::vector<UINT> CItemPreviewDisplayImageImpl::ToolBarCommands() const
{
    return {kCmdCopy, kCmdSavePreview, kCmdSourceFile, 0, kCmdZoomIn, kCmdZoomOut, kCmdActualSize, kCmdFit};
}

bool CItemPreviewDisplayImageImpl::IsApplicable() { return m_model && m_model->FindPreview(0, nullptr); }

HRESULT CItemPreviewDisplayImageImpl::Load()
{
    VQISPreview::CISPreviewDataPtr preview;
    // Without a stored preview it returns before touching the present picture or a running worker.
    if (!m_model || !m_model->FindPreview(0, &preview) || !preview)
        return E_FAIL;
    CVQFilePtr file;
    QByteArray bytes;
    const QImage decoded = SUCCEEDED(preview->GetData(file)) && file && ReadPreviewBytes(*file, bytes)
                               ? DecodePreviewImage(bytes)
                               : QImage();
    m_image = decoded;
    if (m_image.isNull()) {
        // Stops a worker of the earlier item, whose original could otherwise appear in the emptied
        // display.
        JoinWorker();
        ShowPicture(QImage());
        return E_FAIL;
    }
    ShowImage();
    return S_OK;
}

// Null stands for no model, no current item or a failed read alike; callers need only test the
// pointer.
CVQISPtr CItemPreviewDisplayImageImpl::LoadCurrentItem() const
{
    CVQISPtr item;
    if (!m_model || !m_model->HasCurrentIS() || FAILED(LoadISByRef(m_model->GetCurrentISRef(), item)))
        return nullptr;
    return item;
}

void CItemPreviewDisplayImageImpl::ShowImage()
{
    JoinWorker();
    // The stored preview first; the original replaces it once decoded.
    ShowPicture(m_image);
    // The switch outlasts a load, so the next item gets its original as well.
    if (m_sourceFile)
        StartSourceDecode();
}

void CItemPreviewDisplayImageImpl::ShowPicture(const QImage& picture)
{
    m_viewer->SetImage(picture);
    m_frame->setVisible(!picture.isNull());
    if (picture.isNull())
        return;
    // The window may get its size only when shown: the viewer fits it again then.
    m_viewer->ShowFitted();
}

void CItemPreviewDisplayImageImpl::StartSourceDecode()
{
    // The file is opened where the item's medium is; only its decoding leaves the GUI thread.
    QByteArray bytes;
    // Any failure on the way to the bytes reports false to the handler and leaves the stored
    // preview on screen.
    try {
        const CVQISPtr item = LoadCurrentItem();
        VQAcc::CAccessorPtr accessor;
        std::shared_ptr<CVQFileI> file;
        if (!item || FAILED(OpenISFile(item, accessor, file)) || !file || !ReadPreviewBytes(*file, bytes)) {
            if (m_onSourceShown)
                m_onSourceShown(false);
            return;
        }
    } catch (const CVQError&) {
        if (m_onSourceShown)
            m_onSourceShown(false);
        return;
    }
    // The worker gets its number by value and so never reads m_request, which needs no lock. If
    // JoinWorker left 4, this decode is number 5; a further ShowImage raises it to 6, and answer 5
    // no longer counts.
    const unsigned request = ++m_request;
    QObject* receiver = m_receiver.get();
    m_worker = std::thread([this, receiver, request, bytes = std::move(bytes)] {
        // An undecodable file gives a null picture, which is still queued so that the handler
        // hears of the failure.
        QImage picture = DecodePreviewImage(bytes);
        {
            std::lock_guard lock(m_answersMutex);
            m_answers.emplace_back(request, std::move(picture));
        }
        // Only a wake-up crosses through the toolkit's event queue, whose lock the thread
        // checks of the tests cannot see; the answer itself crosses under our mutex.
        QCoreApplication::postEvent(receiver, new QEvent(SourceAnswerEvent()));
    });
}

void CItemPreviewDisplayImageImpl::TakeSourceAnswer()
{
    std::pair<unsigned, QImage> answer;
    {
        // The lock covers only the queue; showing the picture and calling the handler happen
        // outside it. Each worker adds one answer and one wake-up, so one answer is taken per
        // event.
        std::lock_guard lock(m_answersMutex);
        if (m_answers.empty())
            return;
        answer = std::move(m_answers.front());
        m_answers.pop_front();
    }
    // A newer load or a switched-off source makes the answer stale.
    const bool current = answer.first == m_request && m_sourceFile;
    if (current && !answer.second.isNull())
        ShowPicture(answer.second);
    // Called for stale and undecodable answers too, with false.
    if (m_onSourceShown)
        m_onSourceShown(current && !answer.second.isNull());
}

void CItemPreviewDisplayImageImpl::UpdateCommandUI(CCmdUI& ui)
{
    const bool hasImage = m_viewer->HasImage();
    switch (ui.GetID()) {
    case kCmdCopy:
        // Depends on the stored preview, because that is what gets copied, even while the original
        // is on screen.
        ui.Enable(!m_image.isNull());
        break;
    case kCmdSavePreview: {
        const CVQISPtr item = LoadCurrentItem();
        // Reads the item anew on each update, so the state follows the current item and not the
        // picture shown.
        ui.Enable(item && HasStoredPreview(item));
        break;
    }
    case kCmdSourceFile:
        ui.Enable(hasImage);
        ui.SetCheck(m_sourceFile ? 1 : 0);
        break;
    case kCmdZoomIn:
    case kCmdZoomOut:
    case kCmdActualSize:
    case kCmdFit:
        ui.Enable(hasImage);
        break;
    default:
        ui.Enable(false);
        break;
    }
}

void CItemPreviewDisplayImageImpl::ExecuteCommand(UINT id)
{
    // The cases test their conditions again, since a command can arrive without a preceding
    // UpdateCommandUI.
    RunUserActionGuarded(L"CItemPreviewDisplayImageImpl::ExecuteCommand", [&] {
        switch (id) {
        case kCmdCopy:
            if (!m_image.isNull())
                QGuiApplication::clipboard()->setImage(m_image);
            break;
        case kCmdSavePreview:
            if (const CVQISPtr item = LoadCurrentItem())
                SaveStoredPreview(item, std::wstring());
            break;
        case kCmdSourceFile:
            if (m_viewer->HasImage()) {
                m_sourceFile = !m_sourceFile;
                // Starts from the stored preview in both directions: switching off simply leaves
                // it there, switching on starts the decoding after it.
                ShowImage();
            }
            break;
        case kCmdZoomIn:
            if (m_viewer->HasImage())
                m_viewer->SetZoom(ZoomInStep(m_viewer->GetZoom()));
            break;
        case kCmdZoomOut:
            if (m_viewer->HasImage())
                m_viewer->SetZoom(ZoomOutStep(m_viewer->GetZoom()));
            break;
        case kCmdActualSize:
            if (m_viewer->HasImage())
                m_viewer->SetZoom(100);
            break;
        case kCmdFit:
            m_viewer->ZoomToFit();
            break;
        default:
            break;
        }
    });
}

} // namespace QBUI

/*
 * Shows a rendered HTML report held in memory and lets the user print it or save it. The
 * constructor builds the browser and the buttons, and OnInitDialog adds the localized texts later.
 * Printing and PDF share PrintTo and so come from the browser's parsed document, while saving as
 * HTML writes the original bytes kept in m_html. SavePdf and SaveHtml leave a failure's text in
 * the last-error object, where OnSave picks it up for the warning.
 */
#include "app/shell/common/CDlgReportPreview.h"

#include "core/errors/VQError.h"
#include "core/resources/VQResources.h"
#include "core/text/VQPathText.h"
#include "platform/ui/widgets/WidgetIds.h"
#include "uifw/widgets/dialogs/VQDialogTexts.h"
#include "uifw/widgets/errorboxes/VQAppErrorBoxes.h"
#include "uifw/widgets/wndhelpers/VQFileDialogs.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSaveFile>
#include <QTextBrowser>
#include <QTextDocument>
#include <QVBoxLayout>

namespace QBUI {

namespace {

// A preview that fits a page of a small catalogue on the screen.
constexpr int kInitialWidth = 820;
constexpr int kInitialHeight = 640;

// Stores the message and returns its code together, so a caller can fail in one return statement.
HRESULT SaveFailed(const std::wstring& path, const QString& reason)
{
    return CVQErrorGlobal::Store(
        CVQError(E_FAIL, L"The report could not be saved as " + path + L": " + reason.toStdWString()));
}

QPushButton* AddButton(QHBoxLayout& row, const char* name, UINT id, QWidget* parent)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    // Qt makes push buttons in a dialog auto-default, which would let Enter trigger a focused
    // print or save button. With this off, Enter stays with the default button, Close.
    button->setAutoDefault(false);
    QBUI::SetWidgetId(button, static_cast<int>(id));
    row.addWidget(button);
    return button;
}

} // namespace

CDlgReportPreview::CDlgReportPreview(QByteArray html, std::wstring title, QWidget* parent)
    : CRKDialog(kTemplateId, parent), m_html(std::move(html)), m_title(std::move(title)),
      m_browser(new QTextBrowser(this))
{
    setObjectName(QStringLiteral("reportPreview"));
    m_browser->setObjectName(QStringLiteral("reportView"));
    // The document is data: its links are shown, never followed.
    m_browser->setOpenLinks(false);
    m_browser->setOpenExternalLinks(false);
    // Must read the member: the html parameter has already been moved from and may be empty.
    m_browser->setHtml(QString::fromUtf8(m_html));

    auto* buttons = new QHBoxLayout;
    QPushButton* print = AddButton(*buttons, "printButton", kPrintButton, this);
    QPushButton* pdf = AddButton(*buttons, "pdfButton", kPdfButton, this);
    QPushButton* htmlButton = AddButton(*buttons, "htmlButton", kHtmlButton, this);
    buttons->addStretch(1);
    QPushButton* close = AddButton(*buttons, "closeButton", kCloseButton, this);
    close->setDefault(true);
    connect(print, &QPushButton::clicked, this, [this] { OnPrint(); });
    connect(pdf, &QPushButton::clicked, this, [this] { OnSave(true); });
    connect(htmlButton, &QPushButton::clicked, this, [this] { OnSave(false); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_browser, 1);
    layout->addLayout(buttons);
    resize(kInitialWidth, kInitialHeight);
}

// With a title "Stock" the caption becomes the resource text followed by " - Stock"; without a
// title it is the resource text alone. If the resource does not load, the window title is left as
// it was.
void CDlgReportPreview::OnInitDialog()
{
    CRKDialog::OnInitDialog();
    LocalizeDialogControls(this);
    std::wstring caption;
    if (LoadResString(kTemplateId, caption))
        setWindowTitle(QString::fromStdWString(m_title.empty() ? caption : caption + L" - " + m_title));
}

std::wstring CDlgReportPreview::ProposedFileName(const std::wstring& title, const std::wstring& extension)
{
    const std::wstring name = FileNameFromTitle(title);
    return (name.empty() ? std::wstring(L"Report") : name) + extension;
}

HRESULT CDlgReportPreview::SavePdf(const std::wstring& path)
{
    // QSaveFile writes to a temporary file and replaces the target only on commit, so leaving
    // early keeps an existing file intact.
    QSaveFile file(QString::fromStdWString(path));
    if (!file.open(QIODevice::WriteOnly))
        return SaveFailed(path, file.errorString());
    {
        QPdfWriter writer(&file);
        writer.setTitle(QString::fromStdWString(m_title));
        writer.setCreator(QString::fromStdWString(LoadStringFromCommonRC(101)));
        PrintTo(writer);
    }
    if (!file.commit())
        return SaveFailed(path, file.errorString());
    return S_OK;
}

HRESULT CDlgReportPreview::SaveHtml(const std::wstring& path)
{
    QSaveFile file(QString::fromStdWString(path));
    // The tests run in order and stop at the first failure, so a short write is never committed
    // over the target.
    if (!file.open(QIODevice::WriteOnly) || file.write(m_html) != m_html.size() || !file.commit())
        return SaveFailed(path, file.errorString());
    return S_OK;
}

void CDlgReportPreview::PrintTo(QPagedPaintDevice& device)
{
    m_browser->document()->print(&device);
}

void CDlgReportPreview::OnPrint()
{
    QPrinter printer;
    printer.setDocName(QString::fromStdWString(m_title));
    // The dialog puts the user's choices into this same printer object, which PrintTo then uses.
    // Cancelling prints nothing.
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() == QDialog::Accepted)
        PrintTo(printer);
}

void CDlgReportPreview::OnSave(bool pdf)
{
    QFileDialog dialog(this);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(pdf ? QStringLiteral("PDF (*.pdf)") : QStringLiteral("HTML (*.html *.htm)"));
    // Qt appends this suffix when the user types a name without an extension.
    dialog.setDefaultSuffix(pdf ? QStringLiteral("pdf") : QStringLiteral("html"));
    dialog.selectFile(QString::fromStdWString(ProposedFileName(m_title, pdf ? L".pdf" : L".html")));
    std::wstring path;
    if (!ExecFileDialogForPath(dialog, path))
        return;
    if (FAILED(pdf ? SavePdf(path) : SaveHtml(path)))
        ShowAppWarning(CVQErrorGlobal::Snapshot().GetDescription());
}

} // namespace QBUI

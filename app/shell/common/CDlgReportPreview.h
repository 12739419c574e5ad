#pragma once
// The preview window of a rendered report: the document in a text browser, with buttons
// to print it, to save it as PDF and to save the HTML document as it was rendered. The
// document is held in memory, so the rendered file may go while the window is open.

#include "uifw/widgets/dialogs/CRKDialog.h"

#include <QByteArray>

#include <string>

class QPagedPaintDevice;
class QTextBrowser;

namespace QBUI {

class CDlgReportPreview : public CRKDialog {
    Q_OBJECT
public:
    static constexpr UINT kTemplateId = 10310;
    static constexpr UINT kPrintButton = 10311;
    static constexpr UINT kPdfButton = 10312;
    static constexpr UINT kHtmlButton = 10313;
    static constexpr UINT kCloseButton = 10314;

    // html: the rendered UTF-8 document; title: the report's title (the caption and the
    // file name proposed when saving).
    CDlgReportPreview(QByteArray html, std::wstring title, QWidget* parent = nullptr);

    QTextBrowser* GetBrowser() const { return m_browser; }

    // Writes the document as PDF, or the HTML as rendered, to the path; S_OK, or the
    // failure with its text in the last-error object (nothing half-written is left).
    HRESULT SavePdf(const std::wstring& path);
    HRESULT SaveHtml(const std::wstring& path);
    // Lays the document out on the printer's pages.
    void PrintTo(QPagedPaintDevice& device);

    // The file name proposed when saving: the title without path separators and control
    // characters, "Report" when nothing is left, with the extension.
    static std::wstring ProposedFileName(const std::wstring& title, const std::wstring& extension);

protected:
    void OnInitDialog() override;

private:
    void OnPrint();
    void OnSave(bool pdf);

    QByteArray m_html;
    std::wstring m_title;
    QTextBrowser* m_browser;
};

} // namespace QBUI

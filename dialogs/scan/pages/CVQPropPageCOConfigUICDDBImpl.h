#pragma once
// The configuration page of the audio-CD service: the CDDB server, CGI path and port the
// profile keeps for it (options 2, 3 and 4). The mirror sites of the server entered can be
// fetched and one taken over, and the fields reset to the service's defaults; the profile is
// written only when the sheet is confirmed (all three options, changed or not).

#include "dialogs/scan/pages/CVQPropPageScanProfileBase.h"
#include "scan/cddb/CDDBReplyTypes.h"

#include <vector>

class QLineEdit;
class QPushButton;
class QSpinBox;
class QTreeWidget;

namespace QBUI {

class CVQPropPageCOConfigUICDDBImpl : public CVQCOConfigUIBaseImpl {
    Q_OBJECT
public:
    static constexpr UINT kTemplateId = 11148;
    static constexpr int kIdServer = 1029;
    static constexpr int kIdCgiPath = 1031;
    static constexpr int kIdPort = 1033;
    static constexpr int kIdSites = 1035;
    static constexpr int kIdFetchSites = 1036;
    static constexpr int kIdDefaults = 1037;
    static constexpr int kIdUseSite = 1038;

    // httpPort: the HTTP port every request goes to instead of the server's (0 in the
    // program; tests give their loopback server's).
    CVQPropPageCOConfigUICDDBImpl(const std::wstring& displayName, std::shared_ptr<VQScan::CProfile> profile,
                                  CVQPropPageScanProfileContextPtr context, WORD httpPort = 0);

    bool OnApply() override;

    void OnFetchSites();
    void OnResetToDefaults();
    void OnUseSite();
    const std::vector<VQCDDB::SSiteInfo>& GetSites() const { return m_sites; }

protected:
    void OnInitPage() override;

private:
    void FillSiteList();

    WORD m_httpPort;
    std::vector<VQCDDB::SSiteInfo> m_sites;
    QTreeWidget* m_list;
    QLineEdit* m_server;
    QLineEdit* m_cgiPath;
    QSpinBox* m_port;
    QPushButton* m_useSite;
};

} // namespace QBUI

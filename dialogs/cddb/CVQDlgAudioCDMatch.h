#pragma once
// The choice among the CDDB discs that match an audio CD: one line per disc ("artist -
// title"), and the title, genre, year and tracks of the selected one. Everything the CDDB
// server sent is shown as plain text. After OK, GetChosenIndex is the selected line (the
// index shown first when none is selected). GUI thread.

#include "scan/cddb/CDDBTypes.h"
#include "uifw/widgets/dialogs/CRKDialog.h"

#include <memory>
#include <string>
#include <vector>

class QLabel;
class QListWidget;
class QTreeWidget;

class CVQDlgAudioCDMatch : public CRKDialog {
    Q_OBJECT
public:
    static constexpr UINT kTemplateId = 11133;
    static constexpr UINT kMatchList = 1180;
    static constexpr UINT kTrackList = 1181;
    static constexpr UINT kTitleText = 1182;
    static constexpr UINT kGenreText = 1183;
    static constexpr UINT kYearText = 1184;
    // The track list's column headers.
    static constexpr UINT kArtistColumn = 1188;
    static constexpr UINT kTitleColumn = 1189;
    static constexpr UINT kNumberColumn = 1190;

    using CDiscs = std::shared_ptr<const std::vector<VQCDDB::SDiscInfo>>;

    CVQDlgAudioCDMatch(CDiscs discs, int shownFirst, QWidget* parent = nullptr);

    int GetChosenIndex() const { return m_chosen; }
    // The line of a disc in the list.
    static std::wstring MatchLine(const VQCDDB::SDiscInfo& disc);
    // Shows the disc's details and tracks.
    void ShowDisc(int index);

    void accept() override;

protected:
    void OnInitDialog() override;

private:
    void InitTrackList();
    void FillMatchList();

    CDiscs m_discs;
    int m_chosen;
    QListWidget* m_matches;
    QTreeWidget* m_tracks;
    QLabel* m_title;
    QLabel* m_genre;
    QLabel* m_year;
};

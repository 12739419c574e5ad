#pragma once
// The three pages of the search form: the common page (texts every item has and the chosen
// categories), the media page (tag texts of audio files) and the start page (start, clear,
// and the options the form search takes from the catalogue-search model). The pages only
// collect criteria; the form reads them when it searches. GUI thread only.

#include "app/shell/search/CSearchFormViewI.h"
#include "model/categories/CVQISCtgColWeak.h"

#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <string>

class CVQAppModelCatSearchImpl;
class CVQCatalog;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDialog;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace QBUI {

// What every page answers the form.
class CSearchFormPaneI {
public:
    virtual ~CSearchFormPaneI() = default;
    virtual bool HasCriteria() = 0;
    virtual void ClearCriteria() = 0;
};

// What the pages ask of the form that holds them.
class CSearchFormHostI {
public:
    virtual ~CSearchFormHostI() = default;
    virtual void UpdateStartButton() = 0;
    virtual void StartSearch() = 0;
    virtual void ClearAll() = 0;
};

// What the pages use of the program: the catalogue-search model, the open catalogue, and
// how a modal dialog runs. MakeAppSearchPagesEnv gives the running application's.
struct SSearchPagesEnv {
    std::function<std::shared_ptr<CVQAppModelCatSearchImpl>()> catSearch;
    std::function<std::shared_ptr<CVQCatalog>()> catalog;
    std::function<int(QDialog&)> runModal;
};
SSearchPagesEnv MakeAppSearchPagesEnv();

class CVQDlgISSearchCmn : public QWidget, public CSearchFormPaneI {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 11106;
    static constexpr int kCtlCategories = 753;
    static constexpr int kCtlChooseCategories = 754;
    // Name, description, document text, note, preview: the order of SSearchFormFields::common.
    static constexpr std::array<int, 5> kCtlTexts{757, 758, 770, 781, 782};

    CVQDlgISSearchCmn(CSearchFormHostI* form, SSearchPagesEnv env, QWidget* parent = nullptr);

    bool HasCriteria() override;
    void ClearCriteria() override;

    // The five texts, trimmed, in the order of kCtlTexts.
    std::array<std::wstring, 5> GetTexts() const;
    std::shared_ptr<CVQISCtgColWeak> GetCategories() const;
    // The ids of the chosen categories that still exist, ascending.
    std::vector<ULONGLONG> GetCategoryIds() const;

    // Runs the category selection over the chosen categories; OK merges its answer.
    void OnChooseCategories();
    void MergeCategorySelection(const CVQISCtgColWeak& added, const CVQISCtgColWeak& removed);

private:
    void FillCategoryList();

    CSearchFormHostI* m_form;
    SSearchPagesEnv m_env;
    std::array<QLineEdit*, 5> m_texts{};
    QListWidget* m_list;
    std::shared_ptr<CVQISCtgColWeak> m_categories = std::make_shared<CVQISCtgColWeak>();
};

class CVQDlgISSearchMusic : public QWidget, public CSearchFormPaneI {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 11111;
    static constexpr int kCtlGenre = 765;
    // Title, artist, album, year, comment: the order of SSearchFormFields::media (genre last).
    static constexpr std::array<int, 5> kCtlTexts{764, 760, 761, 762, 763};

    explicit CVQDlgISSearchMusic(CSearchFormHostI* form, QWidget* parent = nullptr);

    bool HasCriteria() override;
    void ClearCriteria() override;

    // The six texts, trimmed: title, artist, album, year, comment, genre.
    std::array<std::wstring, 6> GetTexts() const;

private:
    CSearchFormHostI* m_form;
    std::array<QLineEdit*, 5> m_texts{};
    QComboBox* m_genre;
    std::wstring m_genreText;
};

class CVQDlgISSearchStart : public QWidget, public CSearchFormPaneI {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 11139;
    static constexpr int kCtlStart = 767;
    static constexpr int kCtlReuse = 768;
    static constexpr int kCtlClear = 769;
    static constexpr int kCtlLimit = 772;
    static constexpr int kCtlFieldsAll = 779;
    static constexpr int kCtlFieldsAny = 778;
    static constexpr int kCtlTermsAll = 1754;
    static constexpr int kCtlTermsAny = 1753;
    static constexpr int kUnlimited = -1;

    CVQDlgISSearchStart(CSearchFormHostI* form, SSearchPagesEnv env, QWidget* parent = nullptr);

    bool HasCriteria() override { return false; }
    void ClearCriteria() override {}

    QPushButton* GetStartButton() const { return m_start; }
    // The options into the model: reuse, field kind, term kind, limit (-1: none); with save,
    // the model writes them into the settings.
    void ApplyOptionsToModel(bool save);
    // The reuse box follows the model.
    void UpdateReuse();

private:
    CSearchFormHostI* m_form;
    SSearchPagesEnv m_env;
    QPushButton* m_start;
    QCheckBox* m_reuse;
    QComboBox* m_limit;
    QButtonGroup* m_fieldKind;
    QButtonGroup* m_termKind;
};

} // namespace QBUI

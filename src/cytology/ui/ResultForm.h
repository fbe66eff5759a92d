// The cytology result form ("Cytologic Report"): tool bar, the request's header band, the
// Bethesda 2001 panel (adequacy, limiting factors, category with its sub-items, recommendation,
// comment, staff, dates) and the status bar, all showing ResultFormLogic and forwarding what
// the user does to it.
#pragma once

#include "cytology/ResultFormLogic.h"
#include "platform/ui/RecordFormOf.h"

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace velmora {

class ResultItemGrid;

class ResultForm : public RecordFormOf<ResultFormLogic> {
    Q_OBJECT
public:
    ResultForm(DataModule& dm, Interaction& ui, QWidget* parent = nullptr);

    QTableWidget* grid(BethesdaSelections::List list) const;
    QLineEdit* papNoBox() const { return m_papNo; }
    QLineEdit* nameBox() const { return m_name; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void command(int c) override;
    void paint() override;
    bool leaves(QWidget* w) const override;
    void leave(QWidget* w) override;
    void chose(const QString& column, const QString& code) override;

private:
    QWidget* buildToolBar();
    QWidget* buildHeader();
    QWidget* buildPanel();
    QWidget* buildAdequacy();
    QWidget* buildCategory();
    QWidget* buildStaff();

    QPlainTextEdit* memo(const QString& column);
    QComboBox* lookup(const QString& column);
    QGroupBox* choiceGroup(const QString& column, const QString& title, const QStringList& codes,
                           const QStringList& captions, Qt::Orientation orientation);

    void fillCombos();
    void afterCommand();

    DataModule& m_dm;
    QLineEdit *m_papNo = nullptr, *m_name = nullptr;
    QLineEdit *m_obtain = nullptr, *m_fullName = nullptr, *m_unit = nullptr, *m_age = nullptr;
    QLineEdit* m_labName = nullptr;
    QComboBox* m_laboratory = nullptr;
    QPushButton* m_labRegister = nullptr;
    QGroupBox *m_presence = nullptr, *m_reject = nullptr, *m_category = nullptr;
    ResultItemGrid* m_grids[2] = {};
    QLabel* m_hint = nullptr;
    QPlainTextEdit* m_ticked = nullptr;
    QString m_searched[2];  // the texts of the two request boxes last searched
};

}  // namespace velmora

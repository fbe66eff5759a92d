// The report selector window ("วิเคราะห์ข้อมูล/รายงาน"): the Pap smear, VIA, follow-up and quality,
// and HPV DNA report lists beside their criteria; "แสดงข้อมูล" opens the chosen report over it, and
// it stays for the next report.
#pragma once

#include "reports/ReportSelectorLogic.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QTabWidget;
class QVBoxLayout;

namespace velmora {

class ThaiDateEdit;

class ReportSelector : public QDialog {
    Q_OBJECT
public:
    ReportSelector(DataModule& dm, Interaction& ui, QWidget* parent = nullptr);

    ReportSelectorLogic& logic() { return m_logic; }
    QTabWidget* tabs() const { return m_tabs; }
    QListWidget* papList() const { return m_papList; }
    QListWidget* viaList() const { return m_viaList; }
    QListWidget* programmeList() const { return m_programmeList; }
    QListWidget* hpvList() const { return m_hpvList; }
    QPushButton* showButton() const { return m_show; }

private:
    struct DateRow {
        QWidget* row = nullptr;
        ThaiDateEdit* from = nullptr;
        ThaiDateEdit* to = nullptr;
        QCheckBox* all = nullptr;

        void show(const SelectorDates& dates);
        void read(SelectorDates& dates) const;
    };
    DateRow dateRow(QWidget* parent);
    QComboBox* picker(QWidget* parent);
    // A tab: the list of its reports beside the box of their criteria under its heading; the
    // layout of that box returned, the criteria to be added to it.
    QVBoxLayout* reportTab(QWidget* page, const QVector<SelectorReport>& reports,
                           QListWidget*& list);
    // A group of criteria: its dates on top, then a labelled picker a row (addPickerRow).
    static QGridLayout* criteriaGrid(QGroupBox* group, QWidget* dates);
    QComboBox* addPickerRow(QGridLayout* grid, const QString& label, QLabel** labelOut = nullptr);
    QWidget* buildPapTab();
    QWidget* buildViaTab();
    QWidget* buildProgrammeTab();
    QWidget* buildHpvTab();
    // What the user typed and picked, into the logic; and the logic's state back on screen.
    void readControls();
    void refresh();
    void runReport();

    Interaction& m_ui;
    ReportSelectorLogic m_logic;
    bool m_refreshing = false;

    QTabWidget* m_tabs = nullptr;
    QPushButton* m_show = nullptr;
    QListWidget* m_papList = nullptr;
    QListWidget* m_viaList = nullptr;

    QGroupBox* m_smearGroup = nullptr;
    QStackedWidget* m_smearDatesOrYear = nullptr;
    DateRow m_smear;
    QSpinBox* m_year = nullptr;
    QLabel* m_unitLabel = nullptr;
    QComboBox* m_unit = nullptr;
    QLabel* m_performLabel = nullptr;
    QComboBox* m_perform = nullptr;

    QGroupBox* m_readGroup = nullptr;
    DateRow m_read;
    QComboBox* m_lab = nullptr;
    QComboBox* m_screener = nullptr;
    QComboBox* m_cyto = nullptr;
    QComboBox* m_patho = nullptr;

    DateRow m_viaDates;
    QComboBox* m_provider = nullptr;

    QListWidget* m_programmeList = nullptr;
    QWidget* m_programmeYearRow = nullptr;
    QSpinBox* m_programmeYear = nullptr;
    QWidget* m_intervalRow = nullptr;
    QSpinBox* m_interval = nullptr;
    QWidget* m_daysRow = nullptr;
    QSpinBox* m_days = nullptr;
    QLabel* m_programmeDatesLabel = nullptr;
    DateRow m_programmeDates;
    QWidget* m_programmeUnitRow = nullptr;
    QComboBox* m_programmeUnit = nullptr;
    QWidget* m_programmeLabRow = nullptr;
    QComboBox* m_programmeLab = nullptr;

    QListWidget* m_hpvList = nullptr;
    DateRow m_hpvCollected;
    DateRow m_hpvReported;
    QComboBox* m_hpvUnit = nullptr;
    QComboBox* m_hpvMethod = nullptr;
    QComboBox* m_hpvLab = nullptr;
};

}  // namespace velmora

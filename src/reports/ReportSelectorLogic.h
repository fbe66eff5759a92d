// The report selector ("วิเคราะห์ข้อมูล/รายงาน"): the Pap smear, VIA, follow-up and quality, and
// HPV DNA report lists, the criteria
// that restrict a report, the changes items 11 to 13 make to them, the year check, and the
// hand-over that opens the chosen report's form. The selector stays open under the report form,
// so one report follows another.
#pragma once

#include "Screens.h"
#include "records/CodeLists.h"

#include <QDate>
#include <QString>
#include <QVector>

namespace velmora {

class Interaction;
class DataModule;

// An entry of a criteria picker; the first entry of every picker is "ทั้งหมด" with no code.
struct SelectorChoice {
    QString code;
    QString text;
};

// A report of a list: its text in the list, and what its run hands to the report form.
struct SelectorReport {
    QString text;
    QString key;
    QString title;
    QString order;
};

// A date range of the criteria; `all` is the "ทุกวันที่" box.
struct SelectorDates {
    QDate from, to;
    bool all = false;
};

class ReportSelectorLogic {
public:
    enum class Tab { Pap, Via, Programme, Hpv };

    // The Pap smear criteria as the controls hold them, and how the controls are shown.
    struct PapCriteriaState {
        int item = 0;  // from 0, in the list's order
        SelectorDates smear;
        SelectorDates read;
        QString unit, perform;               // first group's pickers
        QString lab, screener, cyto, patho;  // second group's pickers
        QString year;                        // the year box's text, Buddhist era

        QString firstGroupCaption;
        QString unitLabel;
        bool readingGroupShown = true;
        bool performShown = true;
        bool yearShown = false;  // the year panel, which covers the dates
    };
    struct ViaCriteriaState {
        int item = 0;
        SelectorDates dates;
        QString provider;
    };

    // The follow-up and quality tab ("ติดตามและคุณภาพ"): which controls its report takes.
    struct ProgrammeCriteriaState {
        int item = 0;
        QString year;         // the year box's text, Buddhist era
        int interval = 5;     // years; starts at the site's screening interval
        int days = 90;        // days a result may wait for its follow-up
        SelectorDates dates;  // report dates (safety net, laboratory) or smear dates
        QString unit, lab;

        QString datesCaption;
        bool yearShown = false, intervalShown = false, daysShown = false;
        bool datesShown = false, unitShown = false, labShown = false;
    };

    // The HPV DNA tab: collection and report dates, the collecting unit, the laboratory and the
    // collection method.
    struct HpvCriteriaState {
        int item = 0;
        SelectorDates collected;  // starts on today
        SelectorDates reported;   // starts on every date
        QString unit, lab;
        HpvMethod method = HpvMethod::All;
    };

    ReportSelectorLogic(DataModule& dm, Interaction& ui);

    static QString caption() { return QStringLiteral("วิเคราะห์ข้อมูล/รายงาน"); }
    static const QVector<SelectorReport>& papReports();
    static const QVector<SelectorReport>& viaReports();
    // The follow-up and quality reports; `key` is the screen each opens.
    static const QVector<SelectorReport>& programmeReports();
    static const QVector<SelectorReport>& hpvReports();
    // The collection method picker's entries: every test, self-sampled, by a health worker.
    static QVector<SelectorChoice> hpvMethods();

    // The pickers' entries, "ทั้งหมด" first: the local hospitals by name, the smear takers, and
    // the screeners, cytologists and pathologists of the laboratory staff list.
    QVector<SelectorChoice> units();
    QVector<SelectorChoice> performers();
    QVector<SelectorChoice> screeners();
    QVector<SelectorChoice> cytologists();
    QVector<SelectorChoice> pathologists();

    // On show: the Pap smear tab on its first report, every date today, the current year.
    void start();

    Tab tab() const { return m_tab; }
    void setTab(Tab tab) { m_tab = tab; }
    // The criteria; the screen writes what the user typed or picked into them.
    PapCriteriaState& pap() { return m_pap; }
    const PapCriteriaState& pap() const { return m_pap; }
    ViaCriteriaState& via() { return m_via; }
    const ViaCriteriaState& via() const { return m_via; }
    ProgrammeCriteriaState& programme() { return m_programme; }
    const ProgrammeCriteriaState& programme() const { return m_programme; }
    HpvCriteriaState& hpv() { return m_hpv; }
    const HpvCriteriaState& hpv() const { return m_hpv; }

    // A Pap smear report chosen in the list: the common state, then the changes of the summary,
    // referral and follow-up reports. A "ทุกวันที่" tick that one of those made is taken back when
    // another report is chosen, so a report meant for today does not silently cover every date;
    // a tick the user made stays.
    void choosePapReport(int item);
    // The user ticking or unticking a "ทุกวันที่" box of the Pap smear tab.
    void tickAllSmearDates(bool ticked);
    void tickAllReadingDates(bool ticked);
    void chooseViaReport(int item) { m_via.item = item; }
    void chooseHpvReport(int item) { m_hpv.item = item; }
    // A report of the follow-up and quality tab: the controls it takes are shown, the others
    // hidden (their values stay for the next report that takes them).
    void chooseProgrammeReport(int item);

    // What "แสดงข้อมูล" hands to the report form of the tab showing.
    screens::PapAnalysisForm::Args papArguments() const;
    screens::ViaAnalysisForm::Args viaArguments() const;
    // The arguments of the follow-up and quality screens: only the criteria the report takes;
    // dates left out with "ทุกวันที่"; an empty unit or laboratory means all.
    screens::ProgrammeReport::Args programmeArguments() const;
    // The HPV analyses' arguments: dates left out with "ทุกวันที่".
    screens::HpvAnalysisForm::Args hpvArguments() const;
    // "แสดงข้อมูล": the year check for the summary, then the chosen report's form, shown modally
    // until the user closes it. False (nothing opened) when the year is refused.
    bool run();

    // The summary's year (Buddhist era), or 0 when the year box holds no acceptable year.
    int year() const;
    // The same for the year box of the follow-up and quality tab.
    int programmeYear() const;

private:
    // The years the summary accepts: from 2500 (1957, before any record) to next year.
    static constexpr int kEarliestYear = 2500;
    static constexpr int kMinInterval = 1, kMaxInterval = 20, kMaxDays = 3650;
    int latestYear() const;
    int acceptedYear(const QString& text) const;
    bool yearRefused(int year);
    bool programmeCriteriaRefused();
    bool datesRefused(const SelectorDates& dates, const QString& caption);
    QVector<SelectorChoice> staff(CodeListId list);

    DataModule& m_dm;
    Interaction& m_ui;
    Tab m_tab = Tab::Pap;
    PapCriteriaState m_pap;
    ViaCriteriaState m_via;
    ProgrammeCriteriaState m_programme;
    HpvCriteriaState m_hpv;
    // "ทุกวันที่" ticks made by the chosen report rather than by the user.
    bool m_smearTickForced = false;
    bool m_readTickForced = false;
};

}  // namespace velmora

// The cytology result form ("Cytologic Report"): the screen logic the widget talks to. One
// request is loaded (read only) with its one result, which is created, numbered, checked, saved
// with its item rows in one transaction, cancelled or deleted here; the Bethesda choices are
// the BethesdaSelections part. Laboratory mode looks requests up; self-read mode enters the
// result of one request read by another unit and closes after a save or a cancel.
#pragma once

#include "BethesdaSelections.h"
#include "Screens.h"
#include "platform/RecordBuffer.h"
#include "records/DataModule.h"
#include "records/RecordViews.h"
#include "setup/Screens.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace velmora {

class Interaction;

class ResultFormLogic {
public:
    enum class Mode { Laboratory, SelfRead };
    enum class State { Closed, Browse, Insert, Edit };
    enum class Command {
        Edit,
        Delete,
        Save,
        Cancel,
        Find,
        Exit,
        ShowRequest,
        Print,
        AddRequest,
        History
    };
    using Staff = screens::LabStaffRegister::Staff;

    static const QString kCaption;  // "Cytologic Report"

    ResultFormLogic(DataModule& dm, Interaction& ui);

    // From the main menu: laboratory mode, nothing loaded.
    void open();
    // Self-read mode for one request without a result: a new result carrying the reading
    // unit's own number in CATE_100.
    void openSelfRead(const QString& trNo, const QString& readingUnitNo);
    Mode mode() const { return m_mode; }
    // Set in self-read mode after a save or a cancel: the screen closes.
    bool closeRequested() const { return m_closeRequested; }

    State state() const { return m_state; }
    bool editing() const { return m_state == State::Insert || m_state == State::Edit; }
    bool enabled(Command c) const;

    // The request (read only) and the result, by column; empty when not loaded.
    QString requestText(const QString& column) const;
    QDate requestDate(const QString& column) const;
    QString text(const QString& column) const;
    QDate date(const QString& column) const;
    // Typed values; nothing changes outside insert and edit.
    void setText(const QString& column, const QString& text);
    // "dd/mm/yyyy" with a Buddhist-era year; an empty text clears the date. A text that is
    // not a date shows a message and changes nothing (false).
    bool setDateText(const QString& column, const QString& text);
    QString dateText(const QString& column) const;

    // Computed texts.
    QString fullName() const;
    QString fullRequestNo() const;
    QString fullResultNo() const;
    QString labNameWithProvince() const;
    QString statusText(int panel) const;  // panels 0..3

    // Finding a request: by its number or a first-name prefix through the result search run
    // unseen (one row loads at once; none or several show the search), or the search itself.
    bool findByNumber(const QString& trNo);
    bool findByName(const QString& firstName);
    bool find();
    void loadRequest(const QString& trNo);

    // Commands.
    bool edit();
    bool saveEntry();
    void cancelEntry();
    bool remove();
    void viewRequest();  // the request view on its request tab
    void history();
    // The print choice with the caption "พิมพ์ Cytologic Report", then, when OK, the cytology
    // report printed with that choice (header variant) and the result's TR_NO. Returns what it
    // printed with, nothing when nothing was printed.
    std::optional<screens::PrintCytologyReport::Args> print();
    // A request for a slide that came without one: the request form in unit-choice mode with
    // the unit's number, then the search by the new request's number.
    bool addRequest();

    // Bethesda choices.
    BethesdaSelections& selections() { return m_selections; }
    const BethesdaSelections& selections() const { return m_selections; }
    void setAdequacy(const QString& code);
    void setCategory(const QString& code);
    void toggleItem(BethesdaSelections::List list, qsizetype row);
    void setItemOther(BethesdaSelections::List list, qsizetype row, const QString& text);
    // "คำแนะนำที่ควรให้", and on entering the recommendation while it is empty.
    void suggestRecommendation();
    void setRecommend(const QString& code);         // with RECOMMEND_DESC
    void setStaff(Staff who, const QString& code);  // with the name
    // Self-read mode: the reading laboratory from the local hospital list.
    void setLaboratory(const QString& code);

    // The registers opened from the form; the lists are read again afterwards.
    void defineStaff(Staff who);
    void defineRecommendations();
    void defineLaboratories();  // the local hospital register

private:
    void stepsOfHerHpvTests(const QString& requestNo);
    // The rows through their typed views; the request is only read.
    RequestView request() const { return RequestView(m_request); }
    ResultView result() { return ResultView(m_result); }
    ResultView result() const { return ResultView(m_result); }
    void set(const QString& column, const QVariant& value);
    bool findRequest(const QString& trNo, const QString& firstName);
    void addLab();
    void retrieveDetail();
    void closeResult();
    // Check 1 to 13 of the save: the message of the first that fails, or empty.
    QString firstFailedCheck() const;
    void copyPositions();

    DataModule& m_dm;
    Interaction& m_ui;
    Mode m_mode = Mode::Laboratory;
    State m_state = State::Closed;
    bool m_closeRequested = false;
    RecordBuffer m_request;
    RecordBuffer m_result;
    BethesdaSelections m_selections;
};

}  // namespace velmora

// Main menu: what happens each time it is shown (widening, site values, the site line) and
// the buttons with the screens they open, and the number of abnormal results awaiting follow-up
// that the follow-up button shows.
#pragma once

#include "platform/ScreenContract.h"

#include <QFuture>
#include <QString>
#include <QVector>
#include <optional>

namespace velmora {

class DataModule;

class MainMenuLogic {
public:
    struct Button {
        QString name;       // the button's own name
        QString caption;    // one or two lines
        ScreenLink screen;  // the screen it opens with its arguments; none for About and exit
        int group;          // 0 Pap smear, 1 cytology, 2 VIA, 3 lower rows, 4 corner, 5 HPV DNA
    };

    explicit MainMenuLogic(DataModule& dm);

    static QString initialSiteLine();
    // Every show: widen the columns, reload the site values, rebuild the site line.
    void show();
    const QString& siteLine() const { return m_siteLine; }
    // After the setup menu closes.
    void refreshSiteLine();

    static const QVector<Button>& buttons();
    // Whether a button can be pressed: on a file open for reading only, the buttons whose
    // screens only write (a new request, the settings and registers, an import) cannot.
    bool enabled(const QString& button) const;
    // A line under the site line: why nothing can be saved on a file open for reading only;
    // empty otherwise.
    QString notice() const;

    // The follow-up button and the number it shows: the women of the safety net with its
    // default days and every date and unit, counted again each time the menu is shown and
    // after each screen it opened has closed. Throws DbError (the number is then unchanged).
    static QString followUpButton() { return QStringLiteral("followUp"); }
    void countFollowUp();
    // The same number made in a worker thread, so that the menu answers meanwhile; empty when
    // it could not be made there (countFollowUp then counts, with its error).
    QFuture<std::optional<qint64>> countFollowUpInBackground() const;
    void setFollowUpCount(qint64 n) { m_followUp = n; }
    qint64 followUpCount() const { return m_followUp; }
    // A button's caption with the number after it ("... (12)"); the caption alone at 0.
    static QString countedCaption(const QString& caption, qint64 count);
    // The hint of the follow-up button while it shows a number; empty at 0.
    static QString followUpHint(qint64 count);

private:
    DataModule& m_dm;
    QString m_siteLine;
    qint64 m_followUp = 0;
};

}  // namespace velmora

// Main menu: what happens each time it is shown (widening, site values, the site line) and
// the buttons with the screens they open.
#pragma once

#include <QString>
#include <QVariantMap>
#include <QVector>

namespace velmora {

class Tdm;

class TfrpapmainLogic {
public:
    struct Button {
        QString name;     // the button's own name
        QString caption;  // one or two lines
        QString screen;   // the screen it opens (by class name), empty for About and exit
        QVariantMap args;
        int group;  // 0 Pap smear, 1 cytology, 2 VIA, 3 lower rows, 4 corner
    };

    explicit TfrpapmainLogic(Tdm& dm);

    static QString initialSiteLine();
    // Every show: widen the columns, reload the site values, rebuild the site line.
    void show();
    const QString& siteLine() const { return m_siteLine; }
    // After the setup menu closes.
    void refreshSiteLine();

    static const QVector<Button>& buttons();

private:
    Tdm& m_dm;
    QString m_siteLine;
};

}  // namespace velmora

// The request view: one request and its cytology result, read-only, on two tabs; every shown
// text is computed here.
#pragma once

#include "records/Screens.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

namespace velmora {

class Interaction;
class DataModule;

// One labelled value of the view. `key` names the value (a column or a computed text).
struct ViewField {
    QString key;
    QString caption;
    QString suffix;          // unit after the value ("ปี")
    bool multiline = false;  // several lines: item lists, notes, adequacy and category lines
};

class RequestViewDialogLogic {
public:
    using Mode = screens::RequestViewDialog::Mode;
    enum Tab { RequestTab = 0, ResultTab = 1 };

    static inline const QString kCaption = QStringLiteral("แสดงข้อมูลใบส่งตรวจ Pap Smear");
    static inline const QString kRequestTabCaption = QStringLiteral("ข้อมูลพื้นฐานการตรวจ Pap Smear");
    static inline const QString kResultTabCaption = QStringLiteral("ข้อมูลผลทางเซลล์วิทยา");

    RequestViewDialogLogic(DataModule& dm, Interaction& ui);

    // Reads the request and its result; a database failure is shown and leaves the view empty.
    // False when there is no such request.
    bool open(const QString& trNo, Mode mode);

    bool requestTabVisible() const { return m_mode != Mode::ResultOnly; }
    bool resultTabVisible() const { return m_mode != Mode::RequestOnly; }
    Tab firstTab() const { return m_mode == Mode::ResultOnly ? ResultTab : RequestTab; }
    bool hasResult() const { return m_hasResult; }

    static const QVector<ViewField>& requestFields();
    static const QVector<ViewField>& resultFields();

    // The shown text of a field by its key; empty for an unknown key.
    QString value(const QString& key) const { return m_values.value(key); }
    QStringList adequacyLines() const { return m_adequacyLines; }
    QStringList interpretationLines() const { return m_interpretationLines; }

private:
    void load(const QString& trNo);

    DataModule& m_dm;
    Interaction& m_ui;
    Mode m_mode = Mode::All;
    bool m_found = false;
    bool m_hasResult = false;
    QHash<QString, QString> m_values;
    QStringList m_adequacyLines, m_interpretationLines;
};

}  // namespace velmora

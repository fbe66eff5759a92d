// The entry boxes of a form bound to its record by column name: what is typed goes to the logic
// as it is typed (a date only when its box is left, by the form), and refresh() paints every box
// from the logic, editable or grey as the form says.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>

class QButtonGroup;
class QLineEdit;
class QObject;
class QPlainTextEdit;
class QWidget;

namespace velmora {

class RecordFields {
public:
    struct Binding {
        std::function<QString(const QString&)> text;      // the column's value as text
        std::function<QString(const QString&)> dateText;  // a date column as dd/mm/yyyy
        std::function<void(const QString&, const QString&)> setText;

        // Through a form logic's text(), dateText() and setText(); the logic may be built later.
        template <class Logic>
        static Binding to(Logic& logic) {
            return {[&logic](const QString& c) { return logic.text(c); },
                    [&logic](const QString& c) { return logic.dateText(c); },
                    [&logic](const QString& c, const QString& t) { logic.setText(c, t); }};
        }
    };

    // `eventFilter` receives the focus events of every box (the form's leave-rules).
    RecordFields(QWidget* owner, QObject* eventFilter, Binding binding, QStringList dateColumns);

    QLineEdit* lineEdit(const QString& column, int maxLength, int width = 0);
    QLineEdit* dateEdit(const QString& column);
    // The national ID: masked, kept as digits only, its text red while the check digit fails.
    QLineEdit* idEdit(const QString& column, std::function<bool(const QString&)> valid);
    QPlainTextEdit* memo(const QString& column, int maxLength = 0);
    // A control the form makes and fills itself (a drop-down list), painted by refresh().
    void add(const QString& column, QWidget* control);
    // Radio buttons for the codes, named column_code, laid out in `box`; a click runs `chosen`.
    QButtonGroup* group(const QString& column, QWidget* box, const QStringList& codes,
                        const QStringList& captions, bool vertical,
                        std::function<void(const QString&)> chosen);

    // A group the form lays out and wires itself, painted by refresh() like the others.
    void addGroup(const QString& column, QButtonGroup* group, const QStringList& codes);

    QWidget* field(const QString& column) const { return m_fields.value(column); }
    QButtonGroup* choice(const QString& column) const { return m_groups.value(column); }
    QString columnOf(QObject* control) const;
    bool isDate(const QString& column) const { return m_dates.contains(column); }
    bool refreshing() const { return m_refreshing; }

    // Paints every box and group; `open` tells which columns take input now.
    void refresh(const std::function<bool(const QString&)>& open);

private:
    QLineEdit* bind(QLineEdit* e, const QString& column);

    QWidget* m_owner;
    QObject* m_filter;
    Binding m_binding;
    QStringList m_dates, m_ids;
    QHash<QString, QWidget*> m_fields;
    QHash<QObject*, QString> m_columnOf;
    QHash<QString, QButtonGroup*> m_groups;
    QHash<QString, QStringList> m_groupCodes;
    bool m_refreshing = false;
};

}  // namespace velmora

/*
 * Makes a form's entry controls and keeps two maps between columns and controls, so the form can
 * find a box by its column and a column by the box that sent an event. Typed text goes to the
 * logic through Binding::setText as the user types. refresh goes the other way: it reads every
 * column from the binding and sets text, read-only state, ticks and edit colour while the
 * m_refreshing flag is set. Line edits and added controls get the form's event filter; memos do
 * not.
 */
#include "RecordFields.h"

#include "EditColor.h"
#include "FormParts.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QButtonGroup>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRegularExpression>

namespace velmora {

namespace {
QString digitsOf(QString text) {
    // Strips everything but 0 to 9, so a masked "1-2345-_____-__-_" becomes "12345".
    static const QRegularExpression other(QStringLiteral("[^0-9]"));
    return text.remove(other);
}
}  // namespace

RecordFields::RecordFields(QWidget* owner, QObject* eventFilter, Binding binding,
                           QStringList dateColumns)
    : m_owner(owner),
      m_filter(eventFilter),
      m_binding(std::move(binding)),
      m_dates(std::move(dateColumns)) {}

QLineEdit* RecordFields::bind(QLineEdit* e, const QString& column) {
    e->setObjectName(column);
    e->installEventFilter(m_filter);
    m_fields.insert(column, e);
    m_columnOf.insert(e, column);
    return e;
}

QLineEdit* RecordFields::lineEdit(const QString& column, int maxLength, int width) {
    auto* e = new QLineEdit(m_owner);
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    if (width > 0)
        e->setFixedWidth(width);
    // textEdited fires only for user edits, not for setText, so refresh writing a box never echoes
    // back into the logic.
    QObject::connect(e, &QLineEdit::textEdited, m_owner, [this, column](const QString& t) {
        if (!m_dates.contains(column))  // a date is read when its box is left
            m_binding.setText(column, t);
    });
    return bind(e, column);
}

QLineEdit* RecordFields::dateEdit(const QString& column) {
    QLineEdit* e = lineEdit(column, 0);
    makeDateBox(e);
    return e;
}

QLineEdit* RecordFields::idEdit(const QString& column, std::function<bool(const QString&)> valid) {
    auto* e = new QLineEdit(m_owner);
    // The mask takes thirteen digits in groups of 1-4-5-2-1 and shows blanks as underscores. The
    // box's text keeps the dashes and underscores, which digitsOf removes before validation and
    // storage.
    e->setInputMask(QStringLiteral("9-9999-99999-99-9;_"));
    e->setFixedWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("0-0000-00000-00-00")) + 16);
    m_ids << column;
    QObject::connect(e, &QLineEdit::textEdited, m_owner,
                     [this, column, e, valid](const QString& t) {
                         const QString digits = digitsOf(t);
                         QPalette p = e->palette();
                         p.setColor(QPalette::Text, valid(digits) ? Qt::black : Qt::red);
                         e->setPalette(p);
                         m_binding.setText(column, digits);
                     });
    return bind(e, column);
}

QPlainTextEdit* RecordFields::memo(const QString& column, int maxLength) {
    auto* m = new QPlainTextEdit(m_owner);
    m->setObjectName(column);
    m->setTabChangesFocus(true);
    // textChanged also fires on setPlainText, so the m_refreshing check stops refresh from writing
    // the box back. Text past maxLength stays in the box, but only the first maxLength characters
    // reach the logic.
    QObject::connect(m, &QPlainTextEdit::textChanged, m_owner, [this, column, m, maxLength] {
        if (!m_refreshing)
            m_binding.setText(column,
                              maxLength > 0 ? m->toPlainText().left(maxLength) : m->toPlainText());
    });
    // A memo is mapped but gets no event filter, so the form's filter sees no FocusOut from it.
    m_fields.insert(column, m);
    m_columnOf.insert(m, column);
    return m;
}

void RecordFields::add(const QString& column, QWidget* control) {
    control->setObjectName(column);
    control->installEventFilter(m_filter);
    m_fields.insert(column, control);
    m_columnOf.insert(control, column);
}

QButtonGroup* RecordFields::group(const QString& column, QWidget* box, const QStringList& codes,
                                  const QStringList& captions, bool vertical,
                                  std::function<void(const QString&)> chosen) {
    auto* group = new QButtonGroup(box);
    QBoxLayout* layout = vertical ? static_cast<QBoxLayout*>(new QVBoxLayout) : new QHBoxLayout;
    // Vertical groups get 6 px sides and 2 px top and bottom; horizontal groups get no margins.
    layout->setContentsMargins(vertical ? 6 : 0, vertical ? 2 : 0, vertical ? 6 : 0,
                               vertical ? 2 : 0);
    for (int i = 0; i < captions.size(); ++i) {
        auto* r = new QRadioButton(captions[i], box);
        // codes.value(i) gives an empty string when codes is shorter than captions.
        r->setObjectName(column + QLatin1Char('_') + codes.value(i));
        group->addButton(r, i);
        layout->addWidget(r);
    }
    layout->addStretch();
    // A box that already has a box layout gets the buttons as its first row; otherwise the new
    // layout becomes the box's layout.
    if (auto* existing = qobject_cast<QBoxLayout*>(box->layout()))
        existing->insertLayout(0, layout);
    else
        box->setLayout(layout);
    QObject::connect(group, &QButtonGroup::idClicked, m_owner, [this, codes, chosen](int id) {
        if (!m_refreshing)
            chosen(codes.value(id));
    });
    m_groups.insert(column, group);
    m_groupCodes.insert(column, codes);
    return group;
}

void RecordFields::addGroup(const QString& column, QButtonGroup* group, const QStringList& codes) {
    m_groups.insert(column, group);
    m_groupCodes.insert(column, codes);
}

QString RecordFields::columnOf(QObject* control) const {
    return m_columnOf.value(control);
}

void RecordFields::refresh(const std::function<bool(const QString&)>& open) {
    m_refreshing = true;
    for (auto it = m_fields.cbegin(); it != m_fields.cend(); ++it) {
        const QString& column = it.key();
        QWidget* w = it.value();
        const bool editable = open(column);
        if (auto* e = qobject_cast<QLineEdit*>(w)) {
            const QString text =
                m_dates.contains(column) ? m_binding.dateText(column) : m_binding.text(column);
            // The box being typed in keeps its text while it still says what the logic holds.
            // A date being typed is read when its box is left.
            const QString shown = m_ids.contains(column) ? digitsOf(e->text()) : e->text();
            // An ID box's text is cut to digits before the comparison. So "12345" from the logic
            // matches a box showing "1-2345-_____-__-_", the box is left alone, and its cursor
            // stays where it is.
            const bool typingDate = e->hasFocus() && m_dates.contains(column);
            if (!typingDate && shown != text)
                e->setText(text);
            e->setReadOnly(!editable);
        } else if (auto* m = qobject_cast<QPlainTextEdit*>(w)) {
            if (m->toPlainText() != m_binding.text(column))
                m->setPlainText(m_binding.text(column));
            m->setReadOnly(!editable);
        } else if (auto* c = qobject_cast<QComboBox*>(w)) {
            const int at = c->findData(m_binding.text(column));
            // A code with no matching item data selects the first entry.
            c->setCurrentIndex(at < 0 ? 0 : at);
            c->setEnabled(editable);
        }
        setEditColor(w, editable);
    }
    for (auto it = m_groups.cbegin(); it != m_groups.cend(); ++it) {
        const int id = m_groupCodes.value(it.key()).indexOf(m_binding.text(it.key()));
        const bool editable = open(it.key());
        // An exclusive group will not let every button be unticked, so exclusivity is lifted while
        // the ticks are set. A code not in the list gives id -1 and clears them all.
        it.value()->setExclusive(false);
        for (QAbstractButton* b : it.value()->buttons()) {
            b->setChecked(it.value()->id(b) == id);
            b->setEnabled(editable);
        }
        it.value()->setExclusive(true);
    }
    m_refreshing = false;
}

}  // namespace velmora

/*
 * Builds the small widgets the follow-up form and its two dialogs share: buttons that never act as
 * the Enter default, drop-downs over code lists or the local hospitals, the read-only band about
 * the woman, the save/cancel/close bar and a masked date box. The dialogs call these while
 * building themselves. They read values from FollowUpFormLogic or DataModule and pass user changes
 * back only through the callbacks they are given.
 */
#include "FollowUpParts.h"

#include "followup/FollowUpFormLogic.h"
#include "platform/SqlQuery.h"
#include "platform/ThaiCalendar.h"
#include "platform/ui/FormParts.h"
#include "records/Choices.h"
#include "records/Schema.h"

#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace velmora::followup {

// v_all_pt names its columns as its first part, the population register, does.
namespace person = db::pop_tran;

// In a QDialog an auto-default button becomes the default when it has focus, so Enter would press
// it; turning this off leaves Enter to the dialog's own key handling.
QPushButton* button(const QString& text, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setAutoDefault(false);
    return b;
}

QComboBox* combo(QWidget* parent, const QString& name,
                 const QVector<QPair<QString, QString>>& rows) {
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    fillCombo(c, QString(), rows);
    // Sizing to about 20 characters keeps long hospital or code names from widening the whole
    // dialog.
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    c->setMinimumContentsLength(20);
    return c;
}

QVector<QPair<QString, QString>> codes(DataModule& dm, CodeListId id) {
    return codeRows(dm.codes().list(id), false);
}

// Each local hospital becomes one row with its code as the data and its name and title joined by a
// space as the shown text.
QVector<QPair<QString, QString>> hospitals(DataModule& dm) {
    QVector<QPair<QString, QString>> rows;
    for (const LocalHospital& h : dm.localHospitals())
        rows.append({h.code, h.name + QLatin1Char(' ') + h.title});
    return rows;
}

// findData gives -1 for an unknown or empty code, so index 0, the first row, is shown instead.
void select(QComboBox* c, const QString& code) {
    const int at = c->findData(code);
    c->setCurrentIndex(at < 0 ? 0 : at);
}

// The four fields go two to a grid row: row i / 2, caption in column (i % 2) * 2 and its box just
// right of it. For example i = 3 lands in row 1, with the caption in column 2 and the box in
// column 3. Age (i = 2) gets the year suffix only when it has a value.
QWidget* personBand(FollowUpFormLogic& logic, QWidget* parent) {
    auto* box = new QGroupBox(parent);
    auto* g = new QGridLayout(box);
    const QString values[4] = {logic.fullName(), logic.view(person::BIRTH_STRING), logic.age(),
                               logic.view(person::ID_NO)};
    const char* captions[4] = {"ชื่อ-นามสกุล", "วันเดือนปีเกิด", "อายุ", "เลขประจำตัวประชาชน"};
    for (int i = 0; i < 4; ++i) {
        g->addWidget(boxLabel(QString::fromUtf8(captions[i]), box), i / 2, (i % 2) * 2);
        QLineEdit* e = shownBox(box);
        e->setText(i == 2 && !values[i].isEmpty() ? values[i] + QStringLiteral(" ปี") : values[i]);
        g->addWidget(e, i / 2, (i % 2) * 2 + 1);
    }
    return box;
}

QHBoxLayout* dialogBar(QDialog& d, const std::function<bool()>& save,
                       const std::function<void()>& cancel) {
    auto* row = new QHBoxLayout;
    auto* saveButton = button(QStringLiteral("เก็บข้อมูล"), &d);
    saveButton->setObjectName(QStringLiteral("save"));
    // Moving focus to the button first ends editing in any box that still has it, so that box's
    // editingFinished handler (as in dateBox) writes its text before save runs. The dialog stays
    // open when save returns false.
    QObject::connect(saveButton, &QPushButton::clicked, &d, [&d, saveButton, save] {
        saveButton->setFocus();
        if (save())
            d.accept();
    });
    auto* cancelButton = button(QStringLiteral("ยกเลิก"), &d);
    // Cancel and close behave the same: both run cancel, then reject the dialog.
    QObject::connect(cancelButton, &QPushButton::clicked, &d, [&d, cancel] {
        cancel();
        d.reject();
    });
    auto* closeButton = button(QStringLiteral("กลับหน้าจอหลัก"), &d);
    QObject::connect(closeButton, &QPushButton::clicked, &d, [&d, cancel] {
        cancel();
        d.reject();
    });
    row->addWidget(saveButton);
    row->addWidget(cancelButton);
    row->addWidget(closeButton);
    row->addStretch();
    return row;
}

QLineEdit* dateBox(QDialog& d, const QString& name, const QString& dbText,
                   const std::function<void(const QString&)>& typed) {
    auto* date = new QLineEdit(&d);
    date->setObjectName(name);
    // The mask allows only digits in dd/dd/dddd form, with '_' shown for unfilled places.
    date->setInputMask(QStringLiteral("99/99/9999;_"));
    date->setText(thaiDateText(dateFromDb(dbText)));
    // editingFinished fires on Enter or when focus leaves, so typed is given the whole date at
    // once rather than each keystroke.
    QObject::connect(date, &QLineEdit::editingFinished, &d, [typed, date] { typed(date->text()); });
    return date;
}

}  // namespace velmora::followup

/*
 * Builds the referral dialog over the form logic's ReferralDialogLogic. Each widget starts from
 * the logic's text for its refer_tran column and writes the user's changes back into it. After a
 * drop-down choice the matching leave method runs. Save and cancel are handled by the form logic
 * itself, and the dialog closes only when saveReferral returns true. The buttons for defining
 * hospitals or codes open the form logic's editors.
 */
#include "ReferralDialog.h"

#include "FollowUpParts.h"
#include "followup/FollowUpFormLogic.h"
#include "platform/ui/EnterMovesFocus.h"
#include "platform/ui/FormParts.h"
#include "records/Schema.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace velmora {

namespace refer = db::refer_tran;
using namespace followup;

ReferralDialog::ReferralDialog(DataModule& dm, FollowUpFormLogic& form, const QString& title,
                               QWidget* parent)
    : QDialog(parent) {
    // Lambdas below capture this logic and the form by reference, so the form logic must outlive
    // the dialog.
    ReferralDialogLogic& logic = form.referralDialog();
    setWindowTitle(title);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(dialogBar(
        *this, [&form] { return form.saveReferral(); }, [&form] { form.cancelReferral(); }));
    layout->addWidget(personBand(form, this));
    auto* g = new QGridLayout;
    QLineEdit* date = dateBox(*this, refer::TR_DATE, logic.text(refer::TR_DATE),
                              [&logic](const QString& text) { logic.setDateText(text); });
    g->addWidget(boxLabel(QStringLiteral("วันที่ส่งต่อ"), this), 0, 0);
    g->addWidget(date, 0, 1, Qt::AlignLeft);

    // One row per code list: its column, caption, the text of its define button, and the list that
    // fills the drop-down.
    struct Lookup {
        db::Column column;
        const char *caption, *define;
        CodeListId list;
    };
    QComboBox* hospital = combo(this, refer::REFER_TO_HOS, hospitals(dm));
    select(hospital, logic.text(refer::REFER_TO_HOS));
    // activated fires only on a user's choice, not on the select() call above, so building the
    // dialog writes nothing into the logic.
    connect(hospital, &QComboBox::activated, this, [&logic, hospital](int) {
        logic.setText(refer::REFER_TO_HOS, hospital->currentData().toString());
        logic.leaveHospital();
    });
    g->addWidget(boxLabel(QStringLiteral("ส่งไปที่"), this), 1, 0);
    g->addWidget(hospital, 1, 1);
    auto* hosButton = button(QStringLiteral("กำหนดสถานพยาบาลในจังหวัด"), this);
    connect(hosButton, &QPushButton::clicked, this, [&form] { form.defineLocalHospitals(); });
    g->addWidget(hosButton, 1, 2);
    const Lookup lookups[] = {
        {refer::REASON_CODE, "เหตุผลในการส่งต่อ", "กำหนดเหตุผลเพิ่ม", CodeListId::ReferReason},
        {refer::PATENT_CODE, "สิทธิการรักษา", "กำหนดสิทธิการรักษาเพิ่ม", CodeListId::Patent}};
    // Rows 0 and 1 hold the date and hospital, so the two lookups take rows 2 and 3 and the note
    // takes row 4.
    int row = 2;
    for (const Lookup& l : lookups) {
        QComboBox* c = combo(this, l.column, codes(dm, l.list));
        select(c, logic.text(l.column));
        // The column is copied because l refers into the local lookups array, which is gone once
        // the constructor returns and the lambda runs later.
        const db::Column column = l.column;
        connect(c, &QComboBox::activated, this, [&logic, c, column](int) {
            logic.setText(column, c->currentData().toString());
            // One handler serves both lookups and picks the leave check by column.
            if (column == refer::REASON_CODE)
                logic.leaveReason();
            else
                logic.leavePatent();
        });
        g->addWidget(boxLabel(QString::fromUtf8(l.caption), this), row, 0);
        g->addWidget(c, row, 1);
        auto* define = button(QString::fromUtf8(l.define), this);
        const QString type = CodeLists::type(l.list);
        connect(define, &QPushButton::clicked, this, [&form, type] { form.defineCodes(type); });
        g->addWidget(define, row, 2);
        ++row;
    }
    auto* note = new QPlainTextEdit(this);
    note->setObjectName(refer::TR_NOTE);
    note->setPlainText(logic.text(refer::TR_NOTE));
    // The box is three text lines tall, plus 12 pixels for its frame and margins.
    note->setFixedHeight(note->fontMetrics().height() * 3 + 12);
    // textChanged fires on every edit, so the logic always holds the current note when save runs.
    connect(note, &QPlainTextEdit::textChanged, this,
            [&logic, note] { logic.setText(refer::TR_NOTE, note->toPlainText()); });
    g->addWidget(boxLabel(QStringLiteral("รายละเอียดเพิ่มเติม"), this), row, 0,
                 Qt::AlignTop | Qt::AlignRight);
    g->addWidget(note, row, 1, 1, 2);
    layout->addLayout(g);
    EnterMovesFocus::install(this);
}

}  // namespace velmora

/*
 * Supplies the print choice dialog's fixed texts and turns its two selected indices into the
 * answer returned to whoever opened it.
 */
#include "PrintChoiceDialogLogic.h"

namespace velmora {

QString PrintChoiceDialogLogic::note() {
    return QStringLiteral("กรุณาใส่กระดาษ A4 (ไม่ใช่กระดาษต่อเนื่อง Letter)");
}

const QStringList& PrintChoiceDialogLogic::headerItems() {
    static const QStringList items = {
        QStringLiteral("แสดงชื่อโครงการคัดกรองมะเร็งปากมดลูก"),
        QStringLiteral("แสดงชื่อสถานพยาบาลของท่าน"),
    };
    return items;
}

const QStringList& PrintChoiceDialogLogic::contentItems() {
    static const QStringList items = {
        QStringLiteral("พิมพ์แบบฟอร์มพร้อมผลบันทึก"),
        QStringLiteral("พิมพ์แบบฟอร์ม"),
    };
    return items;
}

screens::PrintChoiceDialog::Answer PrintChoiceDialogLogic::choice() const {
    // Any header index other than kProgrammeHeader maps to the facility header, and only content
    // index 1 means blank.
    return {header == kProgrammeHeader ? PrintHeader::Programme : PrintHeader::Facility,
            content == 1};
}

}  // namespace velmora

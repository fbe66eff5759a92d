// Print choice for the request form and the cytology report: the page-header text (the
// screening programme's title or the facility's own name) and the form content.
#pragma once

#include "Screens.h"

#include <QString>
#include <QStringList>

namespace velmora {

class PrintChoiceDialogLogic {
public:
    static constexpr int kProgrammeHeader = 0;
    static constexpr int kFacilityHeader = 1;

    // Openers retitle it ("พิมพ์ Cytologic Report").
    QString caption = QStringLiteral("พิมพ์ฟอร์มใบ Request");
    int header = kProgrammeHeader;  // "ข้อความหัวกระดาษ"
    int content = 0;  // "เนื้อหาในฟอร์ม": 0 with the recorded data, 1 blank

    static QString note();
    static const QStringList& headerItems();
    static const QStringList& contentItems();

    // What the opener is answered: the header (any but the programme's is the facility's) and
    // whether the form is printed blank.
    screens::PrintChoiceDialog::Answer choice() const;
};

}  // namespace velmora

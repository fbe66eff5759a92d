// The print-choice dialog of the request form and the cytology report: header text and content.
#pragma once

#include "requests/PrintChoiceDialogLogic.h"

#include <QDialog>

class QButtonGroup;

namespace velmora {

class PrintChoiceDialog : public QDialog {
    Q_OBJECT
public:
    explicit PrintChoiceDialog(QWidget* parent = nullptr);

    PrintChoiceDialogLogic& logic() { return m_logic; }
    void setCaption(const QString& caption);
    QButtonGroup* headerGroup() const { return m_header; }

    void done(int result) override;

private:
    PrintChoiceDialogLogic m_logic;
    QButtonGroup *m_header, *m_content;
};

}  // namespace velmora

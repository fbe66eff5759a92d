// The VIA screening form: tool bar, the identity band, the three pages (examination with the
// cervix diagram, VIA result and referral, Pap smear report and diagnosis) and the status bar,
// all showing ViaFormLogic and forwarding what the user does to it.
#pragma once

#include "platform/ui/RecordFormOf.h"
#include "via/ViaFormLogic.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;

namespace velmora {

class CervixPlate;

class ViaForm : public RecordFormOf<ViaFormLogic> {
    Q_OBJECT
public:
    ViaForm(DataModule& dm, Interaction& ui, QWidget* parent = nullptr);

    QSpinBox* markBox(CervixDiagram::Mark m, int part) const { return m_marks[m][part]; }
    QTabWidget* pages() const { return m_pages; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void command(int c) override;
    void paint() override;
    void leave(QWidget* w) override;
    void chose(const QString& column, const QString& code) override;

private:
    QWidget* buildToolBar();
    QWidget* buildIdentity();
    QWidget* buildExamination();
    QWidget* buildResult();
    QWidget* buildReport();

    QComboBox* lookup(const QString& column);
    QWidget* choiceGroup(const QString& column, const QStringList& codes,
                         const QStringList& captions);

    void moveFocus(ViaFormLogic::Focus focus, QWidget* left);
    void fillCombos();

    DataModule& m_dm;
    QStringList m_referral;  // the columns the referral rule opens and closes
    QSpinBox* m_marks[CervixDiagram::kMarkCount][3] = {};
    CervixPlate* m_plate = nullptr;
    QLineEdit *m_hospital = nullptr, *m_areaNames[3] = {}, *m_position = nullptr;
    QPushButton *m_population = nullptr, *m_area = nullptr, *m_example = nullptr;
    QTabWidget* m_pages = nullptr;
    QLabel* m_hpvLine = nullptr;
};

}  // namespace velmora

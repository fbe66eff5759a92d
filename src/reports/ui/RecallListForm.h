// The recall list window: the heading band with print, CSV and close, the criteria band, and
// the women due for screening by moo and name, their number under the names.
#pragma once

#include "AnalysisWindow.h"

#include "reports/RecallListFormLogic.h"

#include <QDialog>

class QLabel;

namespace velmora {

class LazyRowGrid;
class LazyRowModel;

class RecallListForm : public QDialog {
public:
    RecallListForm(DataModule& dm, Interaction& ui, QWidget* parent = nullptr);

    RecallListFormLogic& logic() { return m_logic; }
    bool run(const RecallRun& run);
    QLabel* heading() const { return m_bands.heading; }
    QLabel* criteria() const { return m_bands.criteria; }
    LazyRowGrid* list() const { return m_list; }

private:
    RecallListFormLogic m_logic;
    AnalysisBands m_bands;
    LazyRowModel* m_model = nullptr;
    LazyRowGrid* m_list = nullptr;
};

}  // namespace velmora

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

class BackgroundRead;

class RecallListForm : public QDialog {
public:
    RecallListForm(DataModule& dm, Interaction& ui, QWidget* parent = nullptr);

    RecallListFormLogic& logic() { return m_logic; }
    // The heading at once, the list's first rows read in the background (the window closes
    // when that read is stopped or fails).
    bool run(const RecallRun& run);
    // The list is being read.
    bool busy() const;
    BackgroundRead* reportRead() const { return m_read; }
    QLabel* heading() const { return m_bands.heading; }
    QLabel* criteria() const { return m_bands.criteria; }
    LazyRowGrid* list() const { return m_list; }

private:
    void showList();

    DataModule& m_dm;
    RecallListFormLogic m_logic;
    AnalysisBands m_bands;
    LazyRowModel* m_model = nullptr;
    LazyRowGrid* m_list = nullptr;
    BackgroundRead* m_read = nullptr;
    bool m_listShown = false;
};

}  // namespace velmora

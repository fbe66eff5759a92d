// One item list of the request form as a grid: a tick that toggles with one click, the code's
// description (never edited) and a note edited in place.
#pragma once

#include "requests/RequestItems.h"

#include <QTableWidget>

namespace velmora {

class RequestFormLogic;

class RequestItemGrid : public QTableWidget {
    Q_OBJECT
public:
    RequestItemGrid(RequestFormLogic& logic, RequestItems::List list, const QStringList& titles,
                    QWidget* parent = nullptr);

    // Rows, ticks and notes from the logic; editable only in add and edit.
    void refresh();

private:
    RequestFormLogic& m_logic;
    RequestItems::List m_list;
    bool m_filling = false;
};

}  // namespace velmora

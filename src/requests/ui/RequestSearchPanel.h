// The criteria that the request search and the result search share: number, names, smear
// dates with "ทุกวันที่", smear-taking unit, result status and target group.
#pragma once

#include "records/DataModule.h"
#include "requests/RequestSearchCriteria.h"

#include <QWidget>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QLineEdit;

namespace velmora {

class ThaiDateEdit;

class RequestSearchPanel : public QWidget {
    Q_OBJECT
public:
    explicit RequestSearchPanel(QWidget* parent = nullptr);

    void setHospitals(const QVector<LocalHospital>& hospitals);
    void fill(const RequestSearchCriteria& c);
    void read(RequestSearchCriteria& c) const;
    void clearTexts();

    // Room for the result search's own criteria, below the shared ones.
    QGridLayout* grid() const { return m_grid; }

    QLineEdit *trNo, *firstName, *lastName;
    ThaiDateEdit *from, *to;
    QCheckBox* allDates;
    QComboBox* hospital;
    QButtonGroup *resultStatus, *targetGroup;

private:
    QGridLayout* m_grid;
};

}  // namespace velmora

// Name search: all known persons (the view v_all_pt) whose first name begins with the typed
// text; the activity form fills the text and searches before showing it.
#pragma once

#include "platform/SearchLogic.h"
#include "platform/SearchQuery.h"
#include "platform/SearchResult.h"

#include <QVariantMap>

namespace velmora {

class DataModule;
class Interaction;

class NameSearchDialogLogic : public SearchLogic {
public:
    NameSearchDialogLogic(DataModule& dm, Interaction& ui);

    static const QVector<SearchColumn>& columns();

    // Window caption; openers may retitle it ("ค้นหาชื่อ").
    QString caption = QStringLiteral("ค้นหารายการ");

    const QString& criterion() const { return m_criterion; }
    // Sets the first-name text and searches (what an opener does before showing the dialog).
    bool setCriterion(const QString& text);
    // Focus entering the box remembers its text; leaving it with another text searches. True
    // when a search ran and succeeded.
    void enterCriterion(const QString& text) { m_entered = text; }
    bool leaveCriterion(const QString& text);
    bool search() override;

private:
    QString m_criterion, m_entered;
    DataModule& m_dm;
};

}  // namespace velmora

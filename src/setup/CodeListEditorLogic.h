// The code-list editor: adds, renames and deletes the entries of one site code list (or of the
// recommendation list), opened from the small buttons beside drop-down lists.
#pragma once

#include "CodeListEditorBase.h"
#include "Screens.h"

namespace velmora {

class CodeListEditorLogic : public CodeListEditorBase {
public:
    CodeListEditorLogic(DataModule& dm, Interaction& ui, const CodeListArgs& args);

    QString caption() const;
    const QString& columnTitle() const { return m_args.columnTitle; }
    QString shownColumn() const;  // the column at the index, e.g. ID_DESC
    QString rowText(int row) const { return text(row, shownColumn()); }

    // The edit box: the current row's shown column.
    QString editText() const;
    void setEditText(const QString& text);

    void add();
    void edit();
    bool save();
    void remove();

private:
    bool inRecommendations() const;

    CodeListArgs m_args;
    QString m_table;
};

}  // namespace velmora

// The small parts the follow-up form and its two dialogs are built from.
#pragma once

#include "records/CodeLists.h"

#include <QPair>
#include <QString>
#include <QVector>
#include <functional>

class QComboBox;
class QDialog;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QWidget;

namespace velmora {

class DataModule;
class FollowUpFormLogic;

namespace followup {

// A button that never takes Enter as the default.
QPushButton* button(const QString& text, QWidget* parent);

// A drop-down over a code list or the local hospitals: "" first, then code -> shown text.
QComboBox* combo(QWidget* parent, const QString& name,
                 const QVector<QPair<QString, QString>>& rows);
QVector<QPair<QString, QString>> codes(DataModule& dm, CodeListId id);
QVector<QPair<QString, QString>> hospitals(DataModule& dm);
// Shows `code`, or the empty first row when the list has no such code.
void select(QComboBox* c, const QString& code);

// The read-only band of the woman both dialogs show.
QWidget* personBand(FollowUpFormLogic& logic, QWidget* parent);

// The tool bar of both dialogs: save (the dialog closes with OK when `save` says so), cancel and
// close (both run `cancel`, then the dialog closes).
QHBoxLayout* dialogBar(QDialog& d, const std::function<bool()>& save,
                       const std::function<void()>& cancel);

// The date of a referral or a treatment, a box named `name` showing the stored date `dbText`;
// `typed` is given the box's text when typing ends.
QLineEdit* dateBox(QDialog& d, const QString& name, const QString& dbText,
                   const std::function<void(const QString&)>& typed);

}  // namespace followup
}  // namespace velmora

// A RecordForm over its screen logic: the logic is the form's record and says which commands can
// run and what the status panels show. The logic class gives kCaption, a Command enum with Edit,
// Delete, Save, Cancel and Find, and text(), dateText(), setText(), enabled(), statusText(),
// edit(), remove(), saveEntry(), cancelEntry() and find().
#pragma once

#include "RecordForm.h"

class QPushButton;

namespace velmora {

class DataModule;
class Interaction;

template <class Logic>
class RecordFormOf : public RecordForm {
public:
    using Command = typename Logic::Command;

    Logic& logic() { return m_logic; }
    QPushButton* commandButton(Command c) const { return RecordForm::commandButton(int(c)); }

protected:
    RecordFormOf(DataModule& dm, Interaction& ui, QStringList dateColumns, Command newCommand,
                 QWidget* parent)
        : RecordForm(Logic::kCaption, RecordFields::Binding::to(m_logic), std::move(dateColumns),
                     int(newCommand), parent),
          m_logic(dm, ui) {}

    bool commandEnabled(int c) const override { return m_logic.enabled(Command(c)); }
    QString statusText(int panel) const override { return m_logic.statusText(panel); }

    // The commands every record form runs alike; false for the others, which are the form's own.
    bool entryCommand(Command c) {
        switch (c) {
            case Command::Edit:
                m_logic.edit();
                return true;
            case Command::Delete:
                m_logic.remove();
                return true;
            case Command::Save:
                leaveTypingBox(int(Command::Save));
                m_logic.saveEntry();
                return true;
            case Command::Cancel:
                m_logic.cancelEntry();
                return true;
            case Command::Find:
                m_logic.find();
                return true;
            default:
                return false;
        }
    }

    Logic m_logic;
};

}  // namespace velmora

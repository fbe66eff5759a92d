// Area picker window: groups, provinces, districts and sub-districts side by side, with the
// current sub-district shown in a read-only strip.
#pragma once

#include "setup/AreaPickerLogic.h"

#include <QDialog>

class QLineEdit;
class QListWidget;

namespace velmora {

class AreaPicker : public QDialog {
    Q_OBJECT
public:
    AreaPicker(DataModule& dm, QWidget* parent = nullptr);
    AreaPickerLogic& logic() { return m_logic; }

    // Positions the lists without showing (the window is then shown by the caller).
    void positionOn(const QString& code);

    QListWidget* subdistrictList() const { return m_lists[3]; }
    QString stripText() const;
    void done(int result) override;

private:
    void refill(int fromLevel);

    AreaPickerLogic m_logic;
    QListWidget* m_lists[4];
    QLineEdit* m_strip[4];
};

}  // namespace velmora

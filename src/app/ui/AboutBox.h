// About: product, version and the licences of the data the program ships.
#pragma once

#include <QDialog>

namespace velmora {

class AboutBox : public QDialog {
    Q_OBJECT
public:
    explicit AboutBox(QWidget* parent = nullptr);
    static QString text();
};

}  // namespace velmora

#include "FormParts.h"

#include "EditColor.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>

namespace velmora {

QLabel* boxLabel(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

QPushButton* smallButton(const QString& text, const QString& hint, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setToolTip(hint);
    b->setAutoDefault(false);
    b->setFixedWidth(b->fontMetrics().horizontalAdvance(text) + 24);
    return b;
}

QLineEdit* shownBox(QWidget* parent, int minimumWidth) {
    auto* e = new QLineEdit(parent);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    if (minimumWidth > 0)
        e->setMinimumWidth(minimumWidth);
    setEditColor(e, false);
    return e;
}

void makeDateBox(QLineEdit* box) {
    box->setInputMask(QStringLiteral("99/99/9999;_"));
    box->setFixedWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 16);
}

QWidget* commandBar(QWidget* owner, const QList<QPair<int, QString>>& commands,
                    const std::function<void(int)>& run, QHash<int, QPushButton*>& buttons) {
    auto* bar = new QWidget(owner);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    for (const auto& [command, caption] : commands) {
        auto* b = new QPushButton(caption, bar);
        b->setMinimumHeight(34);
        b->setAutoDefault(false);
        QObject::connect(b, &QPushButton::clicked, owner, [run, c = command] { run(c); });
        row->addWidget(b);
        buttons.insert(command, b);
    }
    row->addStretch();
    return bar;
}

QStatusBar* statusPanels(QWidget* owner, QLabel** panels, int count, int width) {
    auto* status = new QStatusBar(owner);
    status->setSizeGripEnabled(false);
    for (int i = 0; i < count; ++i) {
        panels[i] = new QLabel(owner);
        panels[i]->setMinimumWidth(i == count - 1 ? 40 : width);
        status->addWidget(panels[i], i == count - 1 ? 1 : 0);
    }
    return status;
}

}  // namespace velmora

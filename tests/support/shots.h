// Pictures of windows for a person to look at: written to the folder named by VELMORA_SHOTS
// when it is set, and nowhere otherwise. The window must always render.
#pragma once

#include <QDir>
#include <QPixmap>
#include <QString>
#include <QWidget>
#include <gtest/gtest.h>

namespace velmora::test {

inline void saveShot(QWidget& window, const QString& name) {
    const QPixmap picture = window.grab();
    EXPECT_FALSE(picture.isNull()) << name.toStdString();
    const QString folder = qEnvironmentVariable("VELMORA_SHOTS");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    EXPECT_TRUE(picture.save(folder + QLatin1Char('/') + name + QStringLiteral(".png")));
}

}  // namespace velmora::test

// One copy of the program per user session: a second start asks the running copy to come to
// the front and ends.
#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

namespace velmora {

class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(const QString& key = defaultKey(), QObject* parent = nullptr);
    ~SingleInstance() override;

    static QString defaultKey();

    // True when this is the first copy (it now listens); false when another copy answered and
    // was asked to come forward.
    bool claim();

signals:
    void raiseRequested();

private:
    QString m_key;
    QLocalServer* m_server = nullptr;
};

}  // namespace velmora

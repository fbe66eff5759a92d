// Times the request form on the default demo database: opening it (lists and a request
// loaded), adding a request with its item rows, saving it, and deleting it again.
//   bench_requestentry [DB] [ROUNDS]
// DB defaults to bench-requestentry.db in the working folder; when missing it is copied from
// bench-demo.db, or made with the default demo size when that is missing too. The
// requests added are deleted again, so the file keeps its size.
#include "core/database.h"
#include "core/datamodule.h"
#include "core/interaction.h"
#include "core/sqlquery.h"
#include "demodata.h"
#include "requests/TfrpapLogic.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace velmora;

namespace {

// Answers every question with OK and every screen with Cancel; counts what was shown.
class BenchInteraction : public Interaction {
public:
    int messages = 0;
    int ShowDlg1Button(const QString&, const QString& m, const QString&) override {
        ++messages;
        std::fprintf(stderr, "message: %s\n", m.toUtf8().constData());
        return 1;
    }
    int ShowDlg2Button(const QString&, const QString&, const QString&) override { return 1; }
    int ShowDlg2ButtonCaption(const QString&, const QString&, const QString&, const QString&,
                              const QString&) override {
        return 1;
    }
    void showMessage(const QString&) override {}
    void errorBox(const QString& t) override {
        ++messages;
        std::fprintf(stderr, "error: %s\n", t.toUtf8().constData());
    }
    bool confirmYesNo(const QString&, const QString&) override { return true; }
    std::optional<QString> inputBox(const QString&, const QString&, const QString&) override {
        return std::nullopt;
    }
    QString chooseOpenFile(const QString&, const QString&) override { return {}; }
    QString chooseSaveFile(const QString&, const QString&, const QString&) override { return {}; }
    QVariantMap openScreen(const QString&, const QVariantMap&) override { return {{"result", 2}}; }
};

struct Timing {
    std::vector<double> ms;
    void add(double v) { ms.push_back(v); }
    void print(const char* what) {
        std::sort(ms.begin(), ms.end());
        std::printf("%-34s median %7.2f ms   max %7.2f ms   (%zu rounds)\n", what,
                    ms[ms.size() / 2], ms.back(), ms.size());
    }
};

QString prepare(const QString& path) {
    if (QFileInfo::exists(path))
        return path;
    const QString demo = QStringLiteral("bench-demo.db");
    if (QFileInfo::exists(demo)) {
        std::printf("copying %s to %s\n", qPrintable(demo), qPrintable(path));
        QFile::copy(demo, path);
        QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        return path;
    }
    std::printf("making the demo database %s\n", qPrintable(path));
    {
        QSqlDatabase db = Database::open(path, QStringLiteral("make"));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("make"));
    make_demo(path, DemoSize{}, 2634);
    return path;
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    if (argc > 3 || (argc >= 2 && argv[1][0] == '-')) {
        std::fprintf(stderr, "usage: bench_requestentry [DATABASE] [ROUNDS]\n");
        return 2;
    }
    const QString path = prepare(argc > 1 ? QString::fromLocal8Bit(argv[1])
                                          : QStringLiteral("bench-requestentry.db"));
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 30;
    QSqlDatabase db = Database::open(path, QStringLiteral("bench"));
    Tdm dm(db);
    dm.site().reload();
    const QString performer =
        scalar(db, "SELECT min(ID_CODE) FROM id_setup WHERE ID_TYPE = 'PER_CODE'").toString();
    const QString someRequest = scalar(db, "SELECT max(TR_NO) FROM pap_tran").toString();
    std::printf("%s: %lld requests, %lld items\n", qPrintable(path),
                scalar(db, "SELECT count(*) FROM pap_tran").toLongLong(),
                scalar(db, "SELECT count(*) FROM pap_tr").toLongLong());

    BenchInteraction ui;
    Timing open, add, save, remove;
    QElapsedTimer t;
    for (int i = 0; i < rounds; ++i) {
        // A fresh form each round, as the menu makes one; the data module's lists are read again.
        dm.codes().reload();
        TfrpapLogic form(dm, ui);
        t.start();
        form.open();
        form.load(someRequest);
        open.add(t.nsecsElapsed() / 1e6);

        t.start();
        form.add();
        add.add(t.nsecsElapsed() / 1e6);
        // A woman with earlier requests, as most are.
        form.setText("ID_NO", "1101700203450");
        form.setText("FIRST_NAME", "ทดสอบ");
        form.setText("LAST_NAME", "ความเร็ว");
        form.setText("BIRTH_YEAR", "2522");
        form.setAgeText("45");
        form.setDateText("LMP", "01/01/2567");
        form.setText("PERFORM_CODE", performer);
        form.leavePerformer();
        form.setItemTicked(RequestItems::Specimen, 1, true);
        form.setItemTicked(RequestItems::CtrlCh, 0, true);
        form.setItemNote(RequestItems::CtrlCh, 0, "2 ปี");

        t.start();
        const bool saved = form.post_tran();
        save.add(t.nsecsElapsed() / 1e6);
        if (!saved) {
            std::fprintf(stderr, "save refused in round %d\n", i);
            return 1;
        }
        t.start();
        form.remove();
        remove.add(t.nsecsElapsed() / 1e6);
    }
    open.print("open (lists, one request loaded)");
    add.print("add (number, 19 item rows)");
    save.print("save (19 items + request, 1 tx)");
    remove.print("delete (items + request, 1 tx)");
    return ui.messages == 0 ? 0 : 1;
}

// The yardstick for opening the game's dialogs: a bare Qt main window of the game's size whose F2, Help >
// About and mouse press each open an empty fixed-size QDialog with exec(), as the game opens level
// options, About and the win dialog.
//
//   bare_dialogs [--options W H RRGGBB] [--about W H RRGGBB] [--win W H RRGGBB]
//
// Each dialog takes the client size and background colour given (those of the game's dialog it stands
// for, so that both fill as many pixels with one colour); Return closes it.
#include <QApplication>
#include <QColor>
#include <QDialog>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenuBar>
#include <QSize>
#include <QStringList>

#include <map>

namespace {

struct DialogLook {
    QSize size{300, 200};
    QColor background{Qt::lightGray};
};

class BareDialog : public QDialog {
public:
    explicit BareDialog(const DialogLook& look) {
        setWindowTitle(QStringLiteral("Bare dialog"));
        setFixedSize(look.size);
        QPalette palette = this->palette();
        palette.setColor(QPalette::Window, look.background);
        setPalette(palette);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) accept();
        else QDialog::keyPressEvent(event);
    }
};

void OpenDialog(const DialogLook& look) {
    BareDialog dialog(look);
    dialog.exec();
}

// The client area: a press anywhere opens the dialog that stands for the win dialog.
class Client : public QWidget {
public:
    Client(QWidget* parent, DialogLook look) : QWidget(parent), look_(std::move(look)) {}

protected:
    void mousePressEvent(QMouseEvent*) override { OpenDialog(look_); }

private:
    DialogLook look_;
};

std::map<QString, DialogLook> ReadLooks(const QStringList& arguments) {
    std::map<QString, DialogLook> looks{{"options", {}}, {"about", {}}, {"win", {}}};
    for (qsizetype i = 1; i + 3 < arguments.size(); ++i) {
        const QString name = arguments[i].mid(2);
        if (!arguments[i].startsWith(QLatin1String("--")) || !looks.count(name)) continue;
        looks[name] = {QSize(arguments[i + 1].toInt(), arguments[i + 2].toInt()),
                       QColor(QLatin1Char('#') + arguments[i + 3])};
        i += 3;
    }
    return looks;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const std::map<QString, DialogLook> looks = ReadLooks(QApplication::arguments());
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Bare dialogs"));
    QMenu* file = window.menuBar()->addMenu(QStringLiteral("&File"));
    QAction* newGame = file->addAction(QStringLiteral("&New Game"));
    newGame->setShortcut(Qt::Key_F2);
    QObject::connect(newGame, &QAction::triggered, [&looks] { OpenDialog(looks.at(QStringLiteral("options"))); });
    window.menuBar()->addMenu(QStringLiteral("&Levels"))->addAction(QStringLiteral("Item"));
    QMenu* help = window.menuBar()->addMenu(QStringLiteral("&Help"));
    QObject::connect(help->addAction(QStringLiteral("&About")), &QAction::triggered,
                     [&looks] { OpenDialog(looks.at(QStringLiteral("about"))); });
    auto* client = new Client(&window, looks.at(QStringLiteral("win")));
    client->setFixedSize(397, 410);
    window.setCentralWidget(client);
    window.show();
    return QApplication::exec();
}

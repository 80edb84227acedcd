// The yardstick for the game's start-up and memory: a bare Qt Widgets main
// window of the game's size (a 397 x 410 client under a menu bar with the
// game's three menus), nothing else.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Bare window"));
    for (const char* title : {"&File", "&Levels", "&Help"}) {
        QMenu* menu = window.menuBar()->addMenu(QString::fromLatin1(title));
        menu->addAction(QStringLiteral("Item"));
    }
    auto* client = new QWidget(&window);
    client->setFixedSize(397, 410);
    window.setCentralWidget(client);
    window.show();
    return QApplication::exec();
}

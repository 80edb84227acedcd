// The yardstick for a move: a bare Qt window of the game's size whose one label moves a cell on a press.
//
// The label stands where the target piece of Beginner 1 stands in the game
// (column 0, row 2: 32, 152 in the client, 105 x 49) and moves 56 pixels,
// one cell, with setGeometry: right for the right button, left for the left,
// so that bench/press_bench.sh presses both programs at the same places.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPixmap>

namespace {

constexpr int kCell = 56;

class MovingLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void mousePressEvent(QMouseEvent* event) override {
        const int step = event->button() == Qt::RightButton ? kCell : event->button() == Qt::LeftButton ? -kCell : 0;
        setGeometry(geometry().translated(step, 0));
    }
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Bare press"));
    for (const char* title : {"&File", "&Levels", "&Help"}) {
        QMenu* menu = window.menuBar()->addMenu(QString::fromLatin1(title));
        menu->addAction(QStringLiteral("Item"));
    }
    auto* client = new QWidget(&window);
    client->setFixedSize(397, 410);
    window.setCentralWidget(client);
    QPixmap picture(105, 49);
    picture.fill(QColor(128, 32, 32));
    auto* label = new MovingLabel(client);
    label->setPixmap(picture);
    label->setGeometry(32, 152, 105, 49);
    window.show();
    return QApplication::exec();
}

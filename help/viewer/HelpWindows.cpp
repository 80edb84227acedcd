// Building the help viewer's main, secondary and popup windows, and showing a topic in each.
#include "help/viewer/HelpWindows.h"

#include "help/viewer/TopicDocument.h"
#include "help/viewer/Utf8.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace slidora::help {
namespace {

constexpr int kMainWidth = 560;
constexpr int kMainHeight = 600;
constexpr int kPopupWidth = 360;

// Qt reads "[*]" in a window title as the place of the unsaved-changes mark
// and drops it; "[*][*]" shows as "[*]".
QString LiteralWindowTitle(QString title) { return title.replace(QLatin1String("[*]"), QLatin1String("[*][*]")); }

// A title wraps between its words; a word too long for any window (a run of
// letters without a blank) may also wrap between any two of its characters,
// rather than widen the window to fit it.
QString BreakableAnywhere(const QString& title) {
    constexpr qsizetype kLongestWord = 20;
    constexpr QChar kZeroWidthSpace(0x200B);
    QString breakable;
    breakable.reserve(title.size());
    qsizetype start = 0;
    while (start < title.size()) {
        qsizetype end = start;
        while (end < title.size() && !title[end].isSpace()) ++end;
        if (end - start <= kLongestWord) {
            breakable += QStringView(title).sliced(start, end - start);
        } else {
            for (qsizetype i = start; i < end; ++i) {
                // Never inside a character written as two UTF-16 units, nor before a mark.
                if (i > start && !title[i].isLowSurrogate() && !title[i].isMark()) breakable += kZeroWidthSpace;
                breakable += title[i];
            }
        }
        for (start = end; start < title.size() && title[start].isSpace(); ++start) breakable += title[start];
    }
    return breakable;
}

// Topics bring text, formatting and links to other topics, nothing else: the
// browser loads no picture, style sheet or page, whatever a topic names.
class TopicBrowser : public QTextBrowser {
public:
    using QTextBrowser::QTextBrowser;
    QVariant loadResource(int, const QUrl&) override { return {}; }
};

}  // namespace

TopicPane::TopicPane(FollowLink follow, QWidget* parent)
    : QWidget(parent), title_(new QLabel(this)), browser_(new TopicBrowser(this)) {
    QFont titleFont = title_->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.4);
    title_->setFont(titleFont);
    title_->setWordWrap(true);
    title_->setTextFormat(Qt::PlainText);
    // Links are ours to follow: the browser never opens a file or a web page.
    browser_->setOpenLinks(false);
    browser_->setOpenExternalLinks(false);
    connect(browser_, &QTextBrowser::anchorClicked, this, [follow = std::move(follow)](const QUrl& url) {
        if (const auto link = LinkFromUrl(url)) follow(*link);
    });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(title_);
    layout->addWidget(browser_, 1);
}

void TopicPane::ShowTopic(const help::Topic& topic) {
    title_->setText(BreakableAnywhere(FromUtf8(topic.title)));
    title_->setAccessibleName(FromUtf8(topic.title));
    WriteTopic(topic, *browser_->document());
}

QString TopicPane::Title() const { return title_->accessibleName(); }

QString TopicPane::Text() const { return browser_->toPlainText(); }

MainHelpWindow::MainHelpWindow(Actions actions) : pane_(nullptr) {
    auto* buttonRow = new QHBoxLayout;
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttonRow);
    auto addButton = [&](const QString& text, const std::function<void()>& action) {
        auto* button = new QPushButton(text, this);
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, action);
        buttonRow->addWidget(button);
        return button;
    };
    addButton(tr("&Contents"), actions.contents);
    addButton(tr("&Search"), actions.search);
    back_ = addButton(tr("&Back"), actions.back);
    addButton(tr("&Help on Help"), actions.helpOnHelp);
    buttonRow->addStretch(1);
    pane_ = new TopicPane(std::move(actions.follow), this);
    layout->addWidget(pane_, 1);
    resize(kMainWidth, kMainHeight);
    // Beside the game, which stands in the middle of the screen, as far as it goes.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect free = screen->availableGeometry();
        move(std::max(free.left(), free.right() - kMainWidth - 24), free.top() + 24);
    }
}

void MainHelpWindow::ShowTopic(const QString& fileTitle, const help::Topic& topic, bool canGoBack) {
    pane_->ShowTopic(topic);
    back_->setEnabled(canGoBack);
    setWindowTitle(LiteralWindowTitle(FromUtf8(topic.title) + QStringLiteral(" - ") + fileTitle));
}

SecondaryHelpWindow::SecondaryHelpWindow(FollowLink follow) : pane_(new TopicPane(std::move(follow), this)) {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pane_);
}

void SecondaryHelpWindow::ShowTopic(const help::WindowDef& window, const help::Topic& topic) {
    setWindowTitle(LiteralWindowTitle(FromUtf8(window.caption)));
    if (!isVisible()) resize(window.width, window.height);
    pane_->ShowTopic(topic);
}

PopupTopic::PopupTopic(FollowLink follow) : QFrame(nullptr, Qt::Popup), pane_(new TopicPane(std::move(follow), this)) {
    setFrameStyle(QFrame::Box | QFrame::Plain);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(pane_);
    pane_->Browser().setFrameStyle(QFrame::NoFrame);
    pane_->Browser().setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

void PopupTopic::ShowTopic(const help::Topic& topic, const QPoint& at) {
    pane_->ShowTopic(topic);
    QTextDocument& document = *pane_->Browser().document();
    document.setTextWidth(kPopupWidth);
    const int textHeight = static_cast<int>(document.size().height()) + 8;
    pane_->Browser().setFixedSize(kPopupWidth + 8, std::min(textHeight, 400));
    adjustSize();
    move(at);
    show();
}

FinderDialog::FinderDialog(std::function<void(std::uint32_t)> display)
    : display_(std::move(display)), search_(new QLineEdit(this)), list_(new QListWidget(this)) {
    setWindowTitle(tr("Help Topics"));
    auto* prompt = new QLabel(tr("&Type a word to look for:"), this);
    prompt->setBuddy(search_);
    auto* show = new QPushButton(tr("&Display"), this);
    auto* cancel = new QPushButton(tr("Cancel"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(show);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(prompt);
    layout->addWidget(search_);
    layout->addWidget(list_, 1);
    layout->addLayout(buttons);
    connect(search_, &QLineEdit::textChanged, this, &FinderDialog::Search);
    connect(list_, &QListWidget::itemActivated, this, &FinderDialog::DisplayCurrent);
    connect(show, &QPushButton::clicked, this, &FinderDialog::DisplayCurrent);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(380, 420);
}

void FinderDialog::SetFile(const help::HelpFile& file) {
    list_->clear();
    for (const auto& topic : file.topics()) {
        auto* item = new QListWidgetItem(FromUtf8(topic.title), list_);
        item->setData(Qt::UserRole, topic.id);
        item->setData(Qt::UserRole + 1, FromUtf8(help::PlainText(topic)));
    }
    search_->clear();
    Search({});
}

void FinderDialog::Search(const QString& words) {
    const QString wanted = words.simplified();
    for (int row = 0; row < list_->count(); ++row) {
        QListWidgetItem* item = list_->item(row);
        const QString text = item->data(Qt::UserRole + 1).toString().simplified();
        item->setHidden(!text.contains(wanted, Qt::CaseInsensitive));
    }
    for (int row = 0; row < list_->count(); ++row) {
        if (!list_->item(row)->isHidden()) {
            list_->setCurrentRow(row);
            break;
        }
    }
}

int FinderDialog::VisibleTopics() const {
    int visible = 0;
    for (int row = 0; row < list_->count(); ++row) visible += list_->item(row)->isHidden() ? 0 : 1;
    return visible;
}

void FinderDialog::DisplayCurrent() {
    const QListWidgetItem* item = list_->currentItem();
    if (!item || item->isHidden()) return;
    accept();
    display_(item->data(Qt::UserRole).toUInt());
}

}  // namespace slidora::help

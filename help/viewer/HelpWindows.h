// The help viewer's windows: the main one, the secondary ones and the popup topics.
#pragma once

// They only show things and report clicks; the HelpViewer decides what each click leads to.

#include "help/format/HelpFile.h"

#include <QDialog>
#include <QFrame>
#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTextBrowser;

namespace slidora::help {

using FollowLink = std::function<void(const help::Link&)>;

// A topic's title above its text.
class TopicPane : public QWidget {
public:
    TopicPane(FollowLink follow, QWidget* parent);
    void ShowTopic(const help::Topic& topic);
    QString Title() const;
    QString Text() const;
    QTextBrowser& Browser() { return *browser_; }

private:
    QLabel* title_;
    QTextBrowser* browser_;
};

class MainHelpWindow : public QWidget {
public:
    struct Actions {
        std::function<void()> contents, search, back, helpOnHelp;
        FollowLink follow;
    };
    explicit MainHelpWindow(Actions actions);
    void ShowTopic(const QString& fileTitle, const help::Topic& topic, bool canGoBack);
    TopicPane& Pane() { return *pane_; }
    QPushButton& BackButton() { return *back_; }

private:
    QPushButton* back_;
    TopicPane* pane_;
};

// A secondary window: size and caption come from the help file.
class SecondaryHelpWindow : public QWidget {
public:
    explicit SecondaryHelpWindow(FollowLink follow);
    void ShowTopic(const help::WindowDef& window, const help::Topic& topic);
    TopicPane& Pane() { return *pane_; }

private:
    TopicPane* pane_;
};

// A small window without a title that closes on the next click or Esc.
class PopupTopic : public QFrame {
public:
    explicit PopupTopic(FollowLink follow);
    void ShowTopic(const help::Topic& topic, const QPoint& at);
    TopicPane& Pane() { return *pane_; }

private:
    TopicPane* pane_;
};

// Every topic of a file, narrowed down by a search word.
class FinderDialog : public QDialog {
public:
    explicit FinderDialog(std::function<void(std::uint32_t)> display);
    void SetFile(const help::HelpFile& file);
    void Search(const QString& words);
    int VisibleTopics() const;
    QListWidget& List() { return *list_; }

private:
    void DisplayCurrent();

    std::function<void(std::uint32_t)> display_;
    QLineEdit* search_;
    QListWidget* list_;
};

}  // namespace slidora::help
